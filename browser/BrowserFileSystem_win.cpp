// The browser's file system on Win32.
#include "browser/BrowserFileSystem.h"

#include <windows.h>

namespace {

class Win32FileSystem : public BrowserFileSystem {
public:
    bool List(const CString& folder, std::vector<FolderEntry>& entries) override
    {
        WIN32_FIND_DATAA found;
        // The pattern is appended directly, so folder must end in a backslash. On Win32 "*.*" also
        // matches names without a dot.
        HANDLE find = FindFirstFileA(folder + "*.*", &found);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        // FindFirstFileA has already delivered the first entry, so it is stored before the next
        // one is asked for.
        do {
            entries.push_back({CString(found.cFileName),
                               (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileA(find, &found));
        FindClose(find);
        return true;
    }
    bool IsFolder(const CString& path) override
    {
        const DWORD attributes = GetFileAttributesA(path);
        // The failure value has every bit set and would pass the folder test by itself, so it is
        // ruled out first.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    UINT DriveType(const CString& root) override { return GetDriveTypeA(root); }
    CString VolumeLabel(const CString& root) override
    {
        char name[MAX_PATH + 1] = {};
        // A drive without a readable volume fails here and gets an empty label.
        if (!GetVolumeInformationA(root, name, sizeof(name), nullptr, nullptr, nullptr, nullptr, 0))
            return CString();
        return CString(name);
    }
};

}  // namespace

BrowserFileSystem& SystemFileSystem()
{
    static Win32FileSystem system;
    return system;
}
