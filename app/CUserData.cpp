// Per-user data folder: sub-folders synchronised with the program folder's default content.
#include "app/CUserData.h"

namespace {

// Builds the user and program folder paths and fills user sub-folders with default files.
// GetSubfolderPath first lets SyncSubfolder compare versions, then PrepareSubfolder creates and
// copies as needed; the system work is left to UserDataOs.
CString WithoutTrailingSeparator(CString path)
{
    const int n = path.GetLength();
    // Dropped because the caller adds a separator: "/" becomes empty and then /Name, not //Name.
    if (n > 0 && path[n - 1] == kPathSeparator)
        path = path.Left(n - 1);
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
    // For /opt/app/run the cut is 8, which leaves /opt/app.
    CString path = cut >= 0 ? program.Left(cut) : CString();
    path += kPathSeparator;
    path += name;
    return path;
}

// The documents folder is asked anew every time, as the user may move it.
CString CUserData::UserFolder() const
{
    CString path = WithoutTrailingSeparator(UserDataOs::DocumentsFolder());
    path += kPathSeparator;
    path += FolderName;
    return path;
}

CString CUserData::GetSubfolderPath(const char* name)
{
    SyncSubfolder(ContentVersion, name);
    // Runs even when the version is current, so a folder deleted since the last sync is created
    // and filled again.
    return PrepareSubfolder(name, false);
}

int CUserData::SyncSubfolder(int version, const char* name)
{
    // A recorded 3 skips version 3, while version 4 copies again.
    if (UserDataOs::ReadSyncValue(name) >= version)
        return 0;
    UserDataOs::WriteSyncValue(name, version);
    PrepareSubfolder(name, true);
    return 1;
}

CString CUserData::PrepareSubfolder(const char* name, bool copy)
{
    const CString user = UserFolder();
    CString sub = user;
    sub += kPathSeparator;
    sub += name;
    const bool exists = UserDataOs::PathExists(sub);
    if (!exists) {
        // CreateFolder makes a single level, so the parent has to come first.
        if (!UserDataOs::PathExists(user))
            UserDataOs::CreateFolder(user);
        UserDataOs::CreateFolder(sub);
    }
    if (!exists || copy)
        UserDataOs::CopyFolderFiles(GetProgramFolderPath(name), sub);
    return sub;
}
