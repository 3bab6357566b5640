// The system side of the per-user paths on Windows: module path, shell folder, profile, copies.
#include "platform/userdata/CUserData.h"

#include "platform/base/ScopedGuards.h"
#include "platform/fw/CWinApp.h"

#include <windows.h>

namespace {

// Answers the per-user path questions with Win32 calls and the application's profile. Library and
// search handles are held by scoped guards, so the early returns release them as well. Failures
// come back as an empty text, false, 0 or an empty list, and no error code is passed on.
struct UserDataLibraryFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ScopedUserDataLibrary = ScopedResource<HMODULE, UserDataLibraryFreer>;

struct UserDataFindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};

using GetFolderPathProc = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

}  // namespace

namespace UserDataOs {

CString ProgramFilePath()
{
    // Zeroed and one byte longer than the size passed below, so the text is terminated even when a
    // long path is cut.
    char path[256] = {};
    GetModuleFileNameA(nullptr, path, 255);
    return CString(path);
}

bool ShellFolderPath(const char* library, int csidl, CString& result)
{
    ScopedUserDataLibrary module(LoadLibraryA(library));
    if (!module)
        return false;
    auto proc = reinterpret_cast<GetFolderPathProc>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "SHGetFolderPathA")));
    if (!proc)
        return false;
    char path[MAX_PATH + 1] = {};
    // Only negative HRESULTs are failures; S_FALSE is positive and goes on.
    if (proc(nullptr, csidl, nullptr, 0, path) < 0)
        return false;
    // The only write to result: a false return leaves the caller's text as it was.
    result = path;
    return true;
}

// Without an application object there is no profile: every sub-folder counts as never synced.
int ReadSyncValue(const char* name)
{
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt("Sync", name, 0)) : 0;
}

void WriteSyncValue(const char* name, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Sync", name, value);
}

bool PathExists(const char* path)
{
    // Files and folders both have attributes, so a file with the folder's name counts as existing
    // too.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void CreateFolder(const char* path)
{
    CreateDirectoryA(path, nullptr);
}

std::vector<FolderEntry> FindEntries(const char* folder, const char* extension)
{
    std::vector<FolderEntry> entries;
    // C:\Data and jpg give C:\Data\*.jpg. An extension of * gives *.*, which Windows also matches
    // to names without a dot.
    CString pattern = folder;
    pattern += "\\*.";
    pattern += extension;
    WIN32_FIND_DATAA found;
    ScopedResource<HANDLE, UserDataFindCloser> find(FindFirstFileA(pattern, &found));
    if (find.get() == INVALID_HANDLE_VALUE) {
        // Gives up the invalid handle so the guard does not pass it to FindClose.
        find.release();
        return entries;
    }
    // FindFirstFileA has already filled in the first entry, so it is stored before the next is
    // asked for.
    do {
        entries.push_back({CString(found.cFileName),
                           (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(find.get(), &found));
    return entries;
}

bool CopyOneFile(const char* from, const char* to, bool replace)
{
    // The last argument of CopyFileA means fail if the destination exists, the reverse of replace.
    return CopyFileA(from, to, replace ? FALSE : TRUE) != FALSE;
}

}  // namespace UserDataOs
