// Paths of the per-user data folder and of the program folder.
#pragma once

#include "platform/base/CString.h"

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

    int SyncSubfolder(int version, const char* name);
    CString PrepareSubfolder(const char* name, bool copy);

    int ContentVersion;
    CString FolderName;

private:
    CString UserFolder() const;
};

// What the per-user paths need of the system: one implementation per build.
namespace UserDataOs {

// Full path of the running program file.
CString ProgramFilePath();
// The user's documents folder.
CString DocumentsFolder();
// The "Sync" values of the application's profile.
int ReadSyncValue(const char* name);
void WriteSyncValue(const char* name, int value);
bool PathExists(const char* path);
void CreateFolder(const char* path);
// Copies every file (not sub-folders) of source into destination, keeping existing files.
void CopyFolderFiles(const char* source, const char* destination);

}  // namespace UserDataOs
