// Per-user data folder: sub-folders synchronised with the program folder's default content.
#include "platform/userdata/CUserData.h"

#include <algorithm>
#include <cstring>

namespace {

// Resolves folders under the user's documents folder and fills them with defaults from beside the
// program. A request for a sub-folder first compares its stored sync value with ContentVersion and
// copies the defaults if it is older, then prepares the folder once more to obtain its path. Those
// copies never replace an existing file, so the user's changes outlive a new content version.
// GetUserFilePath only creates folders and leaves the sync values alone. Everything asked of the
// system goes through UserDataOs.
constexpr int kCsidlPersonal = 5;
constexpr int kCsidlFlagCreate = 0x8000;

CString JoinUserPath(const CString& folder, const char* name)
{
    CString path = folder;
    path += kPathSeparator;
    path += name;
    return path;
}

}  // namespace

CUserData::CUserData(const char* folderName, int contentVersion)
    : ContentVersion(contentVersion), FolderName(folderName)
{
}

CUserData::~CUserData() = default;

CString CUserData::GetProgramFolderPath(const char* name) const
{
    CString program = UserDataOs::ProgramFilePath();
    const int cut = program.ReverseFind(kPathSeparator);
    // The program's file name is cut off together with its separator, which the join puts back:
    // C:\App\x.exe and Data give C:\App\Data.
    return JoinUserPath(cut >= 0 ? program.Left(cut) : CString(), name);
}

CString CUserData::GetDocumentsFolder()
{
    CString result = "C:\\";
    UserDataOs::ShellFolderPath("SHFOLDER.DLL", kCsidlPersonal | kCsidlFlagCreate, result);
    if (result.IsEmpty())
        UserDataOs::ShellFolderPath("shell32.dll", kCsidlPersonal, result);
    if (result.IsEmpty())
        result = "C:\\";
    return result;
}

// The documents folder is asked anew every time, as the user may move it.
CString CUserData::UserFolder() const
{
    return JoinUserPath(RemoveTrailingBackslash(GetDocumentsFolder()), FolderName);
}

CString CUserData::GetSubfolderPath(const char* name)
{
    // The sync must come first. If it copied, the folder exists and the next call only returns the
    // path; if the value was current but the folder is gone, the next call makes and refills it.
    SyncSubfolder(ContentVersion, name);
    return PrepareSubfolder(name, false);
}

CString CUserData::GetUserFilePath(const char* name)
{
    const CString user = UserFolder();
    // CreateFolder makes a single level, so the parent has to exist before the sub-folder.
    if (!UserDataOs::PathExists(user))
        UserDataOs::CreateFolder(user);
    const CString path = JoinUserPath(user, name);
    if (name && *name && !UserDataOs::PathExists(path))
        UserDataOs::CreateFolder(path);
    return path;
}

CString CUserData::ListSubfolderFiles(const char* name, const char* extension,
                                      CStringArray& files)
{
    const CString folder = GetSubfolderPath(name);
    ListFiles(folder, extension, files, TRUE);
    return folder;
}

int CUserData::SyncSubfolder(int version, const char* name)
{
    // A stored value above the version also counts as synced: with 3 stored, a program asking for
    // 2 copies nothing.
    if (UserDataOs::ReadSyncValue(name) >= version)
        return 0;
    UserDataOs::WriteSyncValue(name, version);
    PrepareSubfolder(name, true);
    return 1;
}

CString CUserData::PrepareSubfolder(const char* name, bool copy)
{
    const CString user = UserFolder();
    const CString sub = JoinUserPath(user, name);
    // Remembered before the folder is made, because the copy below depends on whether it was there
    // at the start.
    const bool exists = UserDataOs::PathExists(sub);
    if (!exists) {
        if (!UserDataOs::PathExists(user))
            UserDataOs::CreateFolder(user);
        UserDataOs::CreateFolder(sub);
    }
    if (!exists || copy)
        CopyFolderFiles(GetProgramFolderPath(name), sub, FALSE);
    return sub;
}

void CUserData::ListFiles(const char* folder, const char* extension, CStringArray& files,
                          BOOL sort)
{
    const CString base = RemoveTrailingBackslash(folder);
    for (const UserDataOs::FolderEntry& entry : UserDataOs::FindEntries(base, extension)) {
        // Folders are skipped, so copying through this list takes only the top level of the
        // source.
        if (entry.name.IsEmpty() || entry.name == "." || entry.name == ".." || entry.isFolder)
            continue;
        files.Add(JoinUserPath(base, entry.name));
    }
    if (!sort || files.GetSize() < 2)
        return;
    // Ascending by upper-case copies; equal keys keep their order.
    std::vector<CString> items(size_t(files.GetSize()));
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        items[size_t(i)] = files[i];
    std::stable_sort(items.begin(), items.end(), [](const CString& a, const CString& b) {
        // MakeUpper changes the string it is called on, so the comparison works on copies. Without
        // it, B.txt (66) would sort before a.txt (97).
        CString ua = a, ub = b;
        return std::strcmp(ua.MakeUpper(), ub.MakeUpper()) < 0;
    });
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        files[i] = items[size_t(i)];
}

void CUserData::CopyFolderFiles(const char* source, const char* destination, BOOL replace)
{
    CStringArray files;
    ListFiles(source, "*", files, FALSE);
    const CString target = RemoveTrailingBackslash(destination);
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        UserDataOs::CopyOneFile(files[i], JoinUserPath(target, FileNameOf(files[i])),
                                replace != FALSE);
}

CString CUserData::RemoveTrailingBackslash(const char* path)
{
    CString result = path;
    const int n = result.GetLength();
    // The length test keeps an empty path from being indexed at -1. Just one separator is removed,
    // even if several follow each other.
    if (n > 0 && (result[n - 1] == '\\' || result[n - 1] == kPathSeparator))
        result = result.Left(n - 1);
    return result;
}

CString CUserData::FileNameOf(const char* path)
{
    const CString text = path;
    // The later of the two separators decides: in a\b/c.txt they stand at 1 and 3, so the name
    // starts at 4. With neither found both are -1 and the whole text is the name.
    const int cut = std::max(text.ReverseFind('\\'), text.ReverseFind(kPathSeparator));
    return cut >= 0 ? text.Mid(cut + 1) : text;
}
