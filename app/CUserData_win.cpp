// The system side of the per-user paths on Windows: module path, shell folder, profile, copies.
#include "app/CUserData.h"

#include "platform/base/ScopedGuards.h"
#include "platform/fw/CWinApp.h"

#include <windows.h>

namespace {

// Answers the path, profile and file requests through Win32 and the application object.
// DocumentsFolder goes through FolderFromLibrary, which loads a library and looks up its export at
// run time. Guards built on the small functors here free the library and close the file search on
// return. CreateFolder and CopyFolderFiles report no failure to their callers.
struct LibraryFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ScopedLibrary = ScopedResource<HMODULE, LibraryFreer>;

struct FindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};

constexpr int kCsidlPersonal = 5;
constexpr int kCsidlFlagCreate = 0x8000;
using GetFolderPathProc = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// SHGetFolderPathA of the given library; false when the library or the export is missing.
bool FolderFromLibrary(const char* library, int folder, CString& result)
{
    ScopedLibrary module(LoadLibraryA(library));
    if (!module)
        return false;
    auto proc = reinterpret_cast<GetFolderPathProc>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "SHGetFolderPathA")));
    if (!proc)
        return false;
    char path[MAX_PATH + 1] = {};
    // A negative HRESULT means failure; result is written only after success.
    if (proc(nullptr, folder, nullptr, 0, path) < 0)
        return false;
    result = path;
    return true;
}

}  // namespace

namespace UserDataOs {

CString ProgramFilePath()
{
    // The array starts zeroed and is one longer than the size passed on, so its last byte stays a
    // terminator.
    char path[256] = {};
    GetModuleFileNameA(nullptr, path, 255);
    return CString(path);
}

CString DocumentsFolder()
{
    CString result = "C:\\";
    FolderFromLibrary("SHFOLDER.DLL", kCsidlPersonal | kCsidlFlagCreate, result);
    if (result.IsEmpty())
        FolderFromLibrary("shell32.dll", kCsidlPersonal, result);
    if (result.IsEmpty())
        result = "C:\\";
    return result;
}

// Without an application object there is no profile: every sub-folder counts as never synced.
int ReadSyncValue(const char* name)
{
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt("Sync", name, 0)) : 0;
}

void WriteSyncValue(const char* name, int value)
{
    // Without an application object the version is not recorded, so the next sync copies again.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Sync", name, value);
}

bool PathExists(const char* path)
{
    // Holds for files and folders alike.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void CreateFolder(const char* path)
{
    CreateDirectoryA(path, nullptr);
}

void CopyFolderFiles(const char* source, const char* destination)
{
    CString pattern = source;
    pattern += "\\*.*";
    WIN32_FIND_DATAA found;
    ScopedResource<HANDLE, FindCloser> find(FindFirstFileA(pattern, &found));
    if (find.get() == INVALID_HANDLE_VALUE) {
        // Takes the handle out of the guard so that FindClose is not called on
        // INVALID_HANDLE_VALUE.
        find.release();
        return;
    }
    do {
        // The continue jumps to the loop condition, so the next file is still fetched. The
        // directory test also drops the . and .. entries.
        if (found.cFileName[0] == 0 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        CString from = source;
        from += "\\";
        from += found.cFileName;
        CString to = destination;
        to += "\\";
        to += found.cFileName;
        // TRUE makes the copy fail when the target exists, which keeps the user's own file.
        CopyFileA(from, to, TRUE);
    } while (FindNextFileA(find.get(), &found));
}

}  // namespace UserDataOs
