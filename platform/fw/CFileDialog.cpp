// File dialogs: the filter and name buffers, the chosen files in the system's form, the script.
#include "platform/fw/CFileDialog.h"

#include "platform/base/EngineServices.h"
#include "platform/base/ExtensionSpellings.h"

#include <cstdint>
#include <cstring>

namespace {

// Asks for file names through the system's dialog or, while a script is installed, through that
// script. DoModal repeats AskOnce until there is a final result, and for saving PutTypeOnName
// completes the name in between. The path getters then read the buffer behind m_ofn.lpstrFile,
// which holds one path or a folder followed by names. Scripts chain through this one global
// pointer, so they must be destroyed in the reverse order of their creation.
FileDialogScript* g_fileDialogScript = nullptr;

bool IsDialogPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Gives -1 without a separator, so adding one to the result yields the name's start in either
// case.
int LastDialogPathSeparator(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsDialogPathSeparator(path[i]))
            return i;
    return -1;
}

// Folder and name joined by the separator the folder already uses (a slash only natively).
CString JoinChosenFolder(const CString& folder, const char* name)
{
    CString path = folder;
    const int n = folder.GetLength();
    // "C:\" already ends in a separator and gets no second one; "/home/a" holds only slashes and
    // gets a slash.
    if (n > 0 && !IsDialogPathSeparator(folder[n - 1]))
        path += (folder.Find('\\') < 0 && folder.Find('/') >= 0) ? '/' : '\\';
    path += name;
    return path;
}

// Shifted by one because a null POSITION means the end: offset 0 becomes 1.
POSITION OffsetToDialogPosition(size_t offset)
{
    return reinterpret_cast<POSITION>(static_cast<uintptr_t>(offset + 1));
}

size_t DialogPositionToOffset(POSITION pos)
{
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(pos)) - 1;
}

// The extensions of each type of a filter ("*.jpg;*.jpeg" gives jpg and jpeg); a type that takes
// every name ("*.*", "*") gives "*".
std::vector<std::vector<CString>> FilterTypes(const CString& filter)
{
    std::vector<CString> parts;
    int start = 0;
    // Runs one step past the last character so that the final part is stored without a closing
    // bar.
    for (int i = 0; i <= filter.GetLength(); ++i)
        if (i == filter.GetLength() || filter[i] == '|') {
            parts.push_back(filter.Mid(start, i - start));
            start = i + 1;
        }
    std::vector<std::vector<CString>> types;
    // Parts alternate between label and patterns: "Images|*.jpg;*.jpeg|All|*.*||" gives types from
    // parts 1 and 3, then stops at the empty pair 4 and 5.
    for (size_t i = 1; i < parts.size(); i += 2) {
        if (parts[i - 1].IsEmpty() && parts[i].IsEmpty())
            break;  // the closing empty pair
        std::vector<CString> extensions;
        const CString& patterns = parts[i];
        int from = 0;
        for (int j = 0; j <= patterns.GetLength(); ++j) {
            if (j < patterns.GetLength() && patterns[j] != ';')
                continue;
            CString pattern = patterns.Mid(from, j - from);
            pattern.Trim();
            from = j + 1;
            const int dot = pattern.ReverseFind('.');
            const CString extension = dot >= 0 ? pattern.Mid(dot + 1) : pattern;
            // An empty pattern, as after the last semicolon of "*.jpg;", also counts as "*", so
            // the type then takes every name.
            if (extension.IsEmpty() || extension.FindOneOf("*?") >= 0)
                extensions.push_back("*");
            else
                extensions.push_back(extension);
        }
        types.push_back(extensions);
    }
    return types;
}

// The extension of the name at the end of a path: empty without one, or when the only point
// starts the name.
CString NameExtension(const CString& path)
{
    const int name = LastDialogPathSeparator(path) + 1;
    const int dot = path.ReverseFind('.');
    // In "C:\a.b\file" the point at 4 lies before the name at 7, so it belongs to the folder and
    // the result is empty.
    return dot > name ? path.Mid(dot + 1) : CString();
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : m_open(openFileDialog), m_filterText(filter)
{
    (void)parent;  // the owner is found when the dialog opens; hwndOwner may be set directly
    // "|" separates the pairs; the system wants zeros and a closing empty pair.
    if (!m_filterText.IsEmpty()) {
        m_filter.assign(m_filterText.GetString(), m_filterText.GetString() + m_filterText.GetLength());
        for (char& c : m_filter)
            if (c == '|')
                c = '\0';
        m_filter.push_back('\0');
        m_filter.push_back('\0');
        // Points into m_filter, which must not be resized while m_ofn is in use; lpstrDefExt and
        // lpstrFile likewise point into this object.
        m_ofn.lpstrFilter = m_filter.data();
    }
    // The program passes "*.zelim" where the system expects "zelim".
    m_defExt = defaultExt;
    while (!m_defExt.IsEmpty() && (m_defExt[0] == '*' || m_defExt[0] == '.'))
        m_defExt = m_defExt.Mid(1);
    if (!m_defExt.IsEmpty())
        m_ofn.lpstrDefExt = m_defExt.GetString();
    if (fileName)
        std::strncpy(m_fileBuffer, fileName, sizeof m_fileBuffer - 1);
    m_ofn.lpstrFile = m_fileBuffer;
    m_ofn.nMaxFile = sizeof m_fileBuffer;
    m_ofn.Flags = flags;
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    // Only a No to the replace question gives IDRETRY and another round; a script is then asked
    // again too.
    for (;;) {
        INT_PTR result = AskOnce();
        if (result == IDOK && !m_open)
            result = PutTypeOnName();
        if (result != IDRETRY)
            return result;
    }
}

// Adds a type's extension to a saved name that matches none in the filter. IDOK accepts the name
// in the buffer, IDRETRY reopens the dialog and IDCANCEL gives up.
INT_PTR CFileDialog::PutTypeOnName()
{
    if (m_anyExtension || m_filterText.IsEmpty())
        return IDOK;
    const std::vector<std::vector<CString>> types = FilterTypes(m_filterText);
    const CString path = GetPathName();
    const CString typed = NameExtension(path);
    // An extension of any type will do, not just of the chosen one, and a "*" anywhere accepts
    // even a name without an extension.
    for (const std::vector<CString>& extensions : types)
        for (const CString& extension : extensions)
            if (extension == "*" || (!typed.IsEmpty() && SameFormatExtension(typed, extension)))
                return IDOK;
    CString extension = m_defExt;
    // The index counts from one, so 2 selects types[1]; zero or an index past the end leaves the
    // default extension.
    const size_t chosen = m_ofn.nFilterIndex;
    if (chosen >= 1 && chosen <= types.size() && !types[chosen - 1].empty())
        extension = types[chosen - 1][0];
    if (extension.IsEmpty() || path.IsEmpty())
        return IDOK;
    // "name." is "name" to the system: the point goes with the type's.
    CString named = path;
    named.TrimRight('.');
    named += '.';
    // Appended, not substituted: with only "*.jpg" in the filter, "plan.v2" becomes "plan.v2.jpg".
    named += extension;
    if (!StoreAnswer({named}))
        return IDCANCEL;
    // The name has just changed, so the file it now denotes needs its own check.
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT) || !ChosenFileExists(named))
        return IDOK;
    CString question = "Confirm Save As\n";
    question += named.Mid(LastDialogPathSeparator(named) + 1);
    question += " already exists.\nDo you want to replace it?";
    switch (ShowEngineMessage(question, MB_YESNO | MB_ICONWARNING)) {
    case IDYES: return IDOK;
    case IDNO: return IDRETRY;  // the dialog again, the name with its type in the box
    default: return IDCANCEL;
    }
}

INT_PTR CFileDialog::AskOnce()
{
    m_neededBuffer = 0;
    // Even the shortest answer StoreAnswer writes takes two bytes, its closing zeros.
    if (!m_ofn.lpstrFile || m_ofn.nMaxFile < 2)
        return IDCANCEL;
    FileDialogScript* script = FileDialogScript::Current();
    if (!script)
        return RunSystemDialog() ? IDOK : IDCANCEL;
    FileDialogRequest request;
    request.open = m_open;
    request.title = m_ofn.lpstrTitle;
    request.filter = m_filterText;
    request.defaultExt = m_ofn.lpstrDefExt;
    // The length is bounded by the buffer's size, so a missing terminator can't lead the read past
    // its end.
    request.fileName = CString(m_ofn.lpstrFile, int(strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile)));
    request.initialFolder = m_ofn.lpstrInitialDir;
    request.flags = m_ofn.Flags;
    request.owner = m_ofn.hwndOwner;
    request.bufferSize = m_ofn.nMaxFile;
    const FileDialogAnswer answer = script->Answer(request);
    if (answer.result != IDOK || answer.paths.empty())
        return IDCANCEL;
    // Zero keeps the earlier index, which PutTypeOnName reads afterwards.
    if (answer.filterIndex != 0)
        m_ofn.nFilterIndex = answer.filterIndex;
    return StoreAnswer(answer.paths) ? IDOK : IDCANCEL;
}

// Needs at least one path. The text is built aside and copied only when it fits, so a failure
// leaves the caller's buffer as it was.
bool CFileDialog::StoreAnswer(const std::vector<CString>& paths)
{
    std::vector<char> text;
    // Without the multiselect flag only the first path is kept.
    const bool several = paths.size() > 1 && (m_ofn.Flags & OFN_ALLOWMULTISELECT);
    if (!several) {
        text.assign(paths[0].GetString(), paths[0].GetString() + paths[0].GetLength());
        text.push_back('\0');
    } else {
        // Several files come back as the folder, then each name, every one zero-ended.
        const int cut = LastDialogPathSeparator(paths[0]);
        if (cut < 0)
            return false;
        const CString folder = paths[0].Left(cut);
        text.assign(folder.GetString(), folder.GetString() + folder.GetLength());
        text.push_back('\0');
        for (const CString& path : paths) {
            const int at = LastDialogPathSeparator(path);
            if (at != cut || path.Left(at) != folder)
                return false;  // the system offers one folder at a time
            const CString name = path.Mid(at + 1);
            text.insert(text.end(), name.GetString(), name.GetString() + name.GetLength());
            text.push_back('\0');
        }
    }
    // The second zero ends the list; after a single path it is also what tells GetNextPathName
    // that no names follow.
    text.push_back('\0');
    if (text.size() > m_ofn.nMaxFile) {
        // Records the size that would have sufficed, closing zeros included.
        m_neededBuffer = DWORD(text.size());
        return false;
    }
    std::memcpy(m_ofn.lpstrFile, text.data(), text.size());
    return true;
}

// Tests only for text in the buffer, so before DoModal it leads to the initial name, if one was
// given.
POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile && m_ofn.lpstrFile[0] ? OffsetToDialogPosition(0) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    if (!pos || !m_ofn.lpstrFile) {
        pos = nullptr;
        return CString();
    }
    const char* buffer = m_ofn.lpstrFile;
    const size_t first = std::strlen(buffer);
    const bool several = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && first + 1 < m_ofn.nMaxFile &&
                         buffer[first + 1] != '\0';
    if (!several) {
        pos = nullptr;
        return CString(buffer);
    }
    // For "C:\a", "x.png", "y.png" the folder's zero is at 4, so the names start at 5 and 11; the
    // zero at 17 ends the walk.
    size_t offset = DialogPositionToOffset(pos);
    if (offset == 0)
        offset = first + 1;  // the first name follows the folder
    const char* name = buffer + offset;
    const size_t length = std::strlen(name);
    const size_t next = offset + length + 1;
    pos = next < m_ofn.nMaxFile && buffer[next] != '\0' ? OffsetToDialogPosition(next) : nullptr;
    return JoinChosenFolder(CString(buffer), name);
}

// With several files chosen, this is the first of them.
CString CFileDialog::GetPathName() const
{
    POSITION pos = GetStartPosition();
    return pos ? GetNextPathName(pos) : CString();
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(LastDialogPathSeparator(path) + 1);
}

FileDialogScript::FileDialogScript(std::vector<FileDialogAnswer> answers)
    : m_answers(std::move(answers)), m_previous(g_fileDialogScript)
{
    g_fileDialogScript = this;
}

FileDialogScript::FileDialogScript(Responder responder)
    : m_responder(std::move(responder)), m_previous(g_fileDialogScript)
{
    g_fileDialogScript = this;
}

FileDialogScript::~FileDialogScript()
{
    g_fileDialogScript = m_previous;
}

FileDialogScript* FileDialogScript::Current()
{
    return g_fileDialogScript;
}

// Each request is recorded before it is answered. A responder takes precedence; otherwise the
// listed answers are used in order, and once they run out every request is cancelled.
FileDialogAnswer FileDialogScript::Answer(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (m_responder)
        return m_responder(request);
    if (m_next < m_answers.size())
        return m_answers[m_next++];
    return FileDialogAnswer::Cancel();
}
