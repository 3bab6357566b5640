// Temporary folder and exclusive creation through KERNEL32.
#include "platform/base/TempFiles.h"

bool CreateFileExclusive(const char* path)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

bool GetTempFolder(CString& folder)
{
    char buffer[256];
    const DWORD n = GetTempPathA(255, buffer);
    if (n == 0 || n > 255)
        return false;
    folder = buffer;
    return true;
}

bool MoveFileOver(const char* from, const char* to)
{
    // The move keeps attributes: the temporary's own must not stay on the finished file.
    SetFileAttributesA(from, FILE_ATTRIBUTE_NORMAL);
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
