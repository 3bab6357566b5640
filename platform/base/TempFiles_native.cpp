// Temporary folder and exclusive creation with POSIX calls.
#include "platform/base/TempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    // The temporary was made private; the finished file gets the usual mode under the umask.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(from, 0666 & ~mask);
    return std::rename(from, to) == 0;
}
