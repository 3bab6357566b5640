// The application's services over the shell, the registry and the library loader.
#include "app/AppServices.h"

#include "app/HelpPageRules.h"
#include "platform/base/EngineServices.h"

#include <shellapi.h>

#include <vector>

namespace {

constexpr int kShellAssocIncomplete = 27;
constexpr int kShellNoAssoc = 31;
constexpr int kCsidlCommonAppData = 0x23;

using CommonFolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// SHGetFolderPathA of one library; empty when it or the export is missing or fails.
CString CommonFolderFromLibrary(const char* library)
{
    AppSystemHooks& sys = AppSystem();
    HMODULE module = sys.loadLibrary(library);
    if (!module)
        return CString();
    CString folder;
    auto fn = reinterpret_cast<CommonFolderPathFn>(
        reinterpret_cast<void*>(sys.getProcAddress(module, "SHGetFolderPathA")));
    char buffer[MAX_PATH + 1] = {};
    // The path is copied into folder before the library is released, and a failing HRESULT, being
    // negative, leaves folder empty.
    if (fn && fn(nullptr, kCsidlCommonAppData, nullptr, 0, buffer) >= 0)
        folder = buffer;
    sys.freeLibrary(module);
    return folder;
}

// Reads the unnamed value of a key under HKEY_CLASSES_ROOT. False means only that the key could
// not be opened; a missing value, or one that is not text, gives true with an empty string.
bool ReadClassDefault(const char* subKey, CString& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    std::vector<char> buffer;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Registry text may lack its final zero. The extra byte, zeroed by resize, ends the string
        // in any case.
        buffer.resize(size_t(size) + 1);
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                             &size) != ERROR_SUCCESS)
            buffer.clear();
    }
    RegCloseKey(key);
    value = buffer.empty() ? CString() : CString(buffer.data());
    return true;
}

}  // namespace

// Built on first use and handed out by reference, so a replaced hook serves all later callers in
// the process.
AppSystemHooks& AppSystem()
{
    static AppSystemHooks hooks{LoadLibraryA, GetProcAddress, FreeLibrary, ShellExecuteA};
    return hooks;
}

CString GetProgramFolder()
{
    // Long program paths are read whole: the buffer grows until the name fits.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        // A cut-off name returns the full buffer size, so the buffer doubles, 260 to 520 and on. A
        // failure returns 0, which also ends the loop and leaves an empty path.
        if (n < buffer.size())
            break;
        buffer.resize(buffer.size() * 2);
    }
    CString path(buffer.data());
    const int slash = path.ReverseFind('\\');
    // "C:\Z\a.exe" has its last backslash at 4 and gives "C:\Z".
    return slash >= 0 ? path.Left(slash) : path;
}

INT_PTR OpenHelpPdf(HWND owner)
{
    const CString path = GetProgramFolder() + "\\help.pdf";
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        AppSystem().shellExecute(owner, "open", path, nullptr, nullptr, SW_SHOW));
    if (result == kShellAssocIncomplete || result == kShellNoAssoc)
        ShowEngineMessage(kNoPdfViewerMessage, MB_OK);
    return result;
}

CString GetCommonAppDataFolderPath()
{
    // SHFOLDER.DLL is asked first; shell32.dll is loaded only when that gave nothing.
    CString folder = CommonFolderFromLibrary("SHFOLDER.DLL");
    if (folder.IsEmpty())
        folder = CommonFolderFromLibrary("shell32.dll");
    return folder;
}

INT_PTR OpenUrlInBrowser(CWnd*, const char* address)
{
    // Supplies OpenUrlWith with its three system calls. Only the shell's open goes through the
    // replaceable hooks; the registry read and WinExec reach the system directly. The owner window
    // is not used.
    UrlOpenerSystem system;
    system.shellOpen = [](const char* a) {
        return intptr_t(AppSystem().shellExecute(nullptr, "open", a, nullptr, nullptr, SW_SHOW));
    };
    system.readClassDefault = ReadClassDefault;
    system.run = [](const char* line) { return intptr_t(WinExec(line, SW_SHOW)); };
    return OpenUrlWith(address, system);
}
