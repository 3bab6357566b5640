// The browser's file system natively: backslashes become slashes; there are no drives.
#include "browser/BrowserFileSystem.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Works on a copy and keeps a trailing separator, so List can append an entry's name directly to
// the converted folder.
CString ToNative(const CString& path)
{
    CString native = path;
    native.Replace('\\', '/');
    return native;
}

class PosixFileSystem : public BrowserFileSystem {
public:
    bool List(const CString& folder, std::vector<FolderEntry>& entries) override
    {
        const CString native = ToNative(folder);
        DIR* dir = opendir(native);
        if (!dir)
            return false;
        while (const dirent* entry = readdir(dir)) {
            struct stat info {};
            const CString name(entry->d_name);
            // stat follows symbolic links, so a link to a folder counts as a folder. An entry
            // whose stat fails, such as a dangling link, is still listed, as a file.
            const bool isFolder = stat(native + name, &info) == 0 && S_ISDIR(info.st_mode);
            entries.push_back({name, isFolder});
        }
        closedir(dir);
        return true;
    }
    bool IsFolder(const CString& path) override
    {
        struct stat info {};
        return stat(ToNative(path), &info) == 0 && S_ISDIR(info.st_mode);
    }
    // Code 1 is not among the kinds IsListedDrive accepts, so a scan over the drive letters adds
    // nothing here.
    UINT DriveType(const CString&) override { return 1; }   // no root directory
    CString VolumeLabel(const CString&) override { return CString(); }
};

}  // namespace

BrowserFileSystem& SystemFileSystem()
{
    static PosixFileSystem system;
    return system;
}
