// Paths of the per-user data folder and of the program folder.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

#include <vector>

// The separator the paths are joined with: a backslash on Windows, a slash in the native build.
#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

class CUserData {
public:
    CUserData(const char* folderName, int contentVersion);
    virtual ~CUserData();
    CUserData(const CUserData&) = delete;
    CUserData& operator=(const CUserData&) = delete;

    // The running program's folder, a separator and name; creates nothing.
    CString GetProgramFolderPath(const char* name) const;
    // The user sub-folder, filled with the program folder's defaults on first use of this
    // content version (and again when it has been deleted since).
    CString GetSubfolderPath(const char* name);
    // The user sub-folder, made when missing; no copy, no "Sync" value. An empty name gives the
    // user data folder with a final separator.
    CString GetUserFilePath(const char* name);
    // GetSubfolderPath, then the folder's files with that extension appended to files, sorted.
    CString ListSubfolderFiles(const char* name, const char* extension, CStringArray& files);

    int SyncSubfolder(int version, const char* name);
    CString PrepareSubfolder(const char* name, bool copy);

    // The user's documents folder from the shell's libraries; "C:\" when neither answers.
    static CString GetDocumentsFolder();
    // Appends the full path of every file (not folder) of folder matching "*.<extension>";
    // with sort, the whole array is then ordered by upper-case copies, ties kept in order.
    static void ListFiles(const char* folder, const char* extension, CStringArray& files,
                          BOOL sort);
    // Copies every file of source into destination; existing files stay unless replace.
    static void CopyFolderFiles(const char* source, const char* destination, BOOL replace);
    static CString RemoveTrailingBackslash(const char* path);
    static CString FileNameOf(const char* path);

    int ContentVersion;
    CString FolderName;

private:
    CString UserFolder() const;
};

// What the per-user paths need of the system: one implementation per build.
namespace UserDataOs {

// Full path of the running program file.
CString ProgramFilePath();
// The shell's folder of csidl from the library's SHGetFolderPathA; false when the library,
// its export or the folder is missing.
bool ShellFolderPath(const char* library, int csidl, CString& path);
// The "Sync" values of the application's profile.
int ReadSyncValue(const char* name);
void WriteSyncValue(const char* name, int value);
bool PathExists(const char* path);
void CreateFolder(const char* path);

struct FolderEntry {
    CString name;
    bool isFolder = false;
};
// The entries of folder matching "*.<extension>" ("*" matches every name), as the system's
// search finds them: names compare without regard to case.
std::vector<FolderEntry> FindEntries(const char* folder, const char* extension);
// False when the copy failed or, without replace, the destination exists.
bool CopyOneFile(const char* from, const char* to, bool replace);

}  // namespace UserDataOs
