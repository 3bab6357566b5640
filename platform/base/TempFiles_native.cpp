// Temporary folder and exclusive creation with POSIX calls.
#include "platform/base/TempFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

bool CreateFileExclusive(const char* path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool GetTempFolder(CString& folder)
{
    const char* dir = std::getenv("TMPDIR");
    folder = dir && *dir ? dir : "/tmp";
    if (folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return true;
}

bool MoveFileOver(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}
