// The native build has no dialogs and no registry: tests install their own.
#include "app/OutputServices.h"

#include <sys/stat.h>

OutputServices& GetOutputServices()
{
    static OutputServices services;
    return services;
}

namespace OutputOs {

bool FileExists(const char* path)
{
    struct stat info {};
    return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsReadOnlyFile(const char* path)
{
    struct stat info {};
    return path && stat(path, &info) == 0 && !(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

}  // namespace OutputOs
