// Folder existence and creation for the picker's checks.
#include "ui/controls/CPathDialog.h"

namespace PathDialogOs {

bool FolderExists(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolder(const char* path)
{
    ::CreateDirectoryA(path, nullptr);
    return FolderExists(path);
}

}  // namespace PathDialogOs
