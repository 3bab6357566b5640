/*
 * Checks folder paths and creates their missing levels, reporting problems in message boxes.
 * EnsureFolderExists tidies the ending of a path and passes it to CheckFolder, which runs
 * CreateFolderPath once as a pure check and, if the folder is absent, again to create it.
 * Malformed names are thus refused before anything reaches the disk.
 */
#include "ui/controls/CPathDialog.h"

#include "platform/base/EngineServices.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDriveRootLength = 3;
constexpr const char* kInvalidFolderChars = "\"*/:<>?\\|";

bool StartsWithDrive(const char* path)
{
    return std::isalpha((unsigned char)path[0]) && path[1] == ':' && path[2] == '\\';
}

void ShowFolderMessage(const char* path, int code)
{
    CString text;
    text.Format(code == kFolderInvalid
                    ? "The folder:\n\n%s\n\nis invalid. Please reenter."
                    : "The folder:\n\n%s\n\ncan not be created. Please double check.",
                path);
    ShowEngineMessage(text, MB_ICONWARNING);
}

}  // namespace

// Judges a single path component, not a path: "a.b" passes, while "a.", " a" and "C:" are refused.
int CPathDialog::IsValidFolderName(const char* name)
{
    if (!name || !*name)
        return 0;
    const size_t length = std::strlen(name);
    for (char edge : {name[0], name[length - 1]})
        if (edge == '\t' || edge == ' ' || edge == '.')
            return 0;
    for (const char* p = name; *p; ++p)
        if (std::strchr(kInvalidFolderChars, *p))
            return 0;
    return 1;
}

int CPathDialog::CreateFolderPath(const char* path, int checkOnly)
{
    if (!path || !*path)
        return kFolderInvalid;
    const size_t length = std::strlen(path);
    // Longer paths are outside what the system calls take: refused, never cut.
    if (length >= size_t(kPathDialogMaxPath))
        return kFolderInvalid;
    if (!(length >= 3 && StartsWithDrive(path)) && path[0] != '\\' && path[1] != '\\')
        return kFolderInvalid;
    // A drive root cannot be created, so outside the check it merely has to exist.
    if (length == kDriveRootLength) {
        if (checkOnly)
            return kFolderOk;
        return PathDialogOs::FolderExists(path) ? kFolderOk : kFolderCannotCreate;
    }
    const CString whole(path);
    int start = kDriveRootLength;
    // Works from the root down, since a folder needs its parent first: "C:\a\b" gives "C:\a", then
    // "C:\a\b". A trailing backslash leaves an empty last component, which counts as invalid.
    for (;;) {
        const int end = start <= int(length) ? whole.Find('\\', start) : -1;
        const int stop = end < 0 ? int(length) : end;
        const CString component = start < int(length) ? whole.Mid(start, stop - start) : CString();
        if (!IsValidFolderName(component))
            return kFolderInvalid;
        if (!checkOnly && !PathDialogOs::CreateFolder(whole.Left(stop)))
            return kFolderCannotCreate;
        if (end < 0)
            return kFolderOk;
        start = end + 1;
    }
}

int CPathDialog::CheckFolder(const char* path, int ask)
{
    int code = CreateFolderPath(path, 1);
    if (code == kFolderOk) {
        if (PathDialogOs::FolderExists(path))
            return kFolderOk;
        // With ask at 0 the folder is created without a question. Declining returns at once, with
        // no error message.
        if (ask) {
            CString question;
            question.Format(
                "The folder:\n\n%s\n\ndoes not exist. Do you want the folder to be created?", path);
            if (ShowEngineMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return kFolderDeclined;
        }
        code = CreateFolderPath(path, 0);
        if (code == kFolderOk)
            return kFolderOk;
    }
    ShowFolderMessage(path ? path : "", code);
    return code;
}

int CPathDialog::EnsureFolderExists(CString path)
{
    // "D:\Data\" becomes "D:\Data", as CreateFolderPath requires. "C:\" is cut to "C:" and gets
    // its backslash back below.
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    if (path.GetLength() < kDriveRootLength)
        path += "\\";
    return CheckFolder(path, 0);
}
