// Loading UxTheme and reading the common-controls version.
#include "toolkit/common/XTPUxThemeApi.h"

#include <shlwapi.h>

namespace {

// Connects the theme table to the real system: UxTheme is loaded by name, GetProcAddress becomes
// the table's lookup, and the common-controls version is stored beside them. While a reader is set
// here, its answer replaces the DLL query.
XTPComCtlVersionReader g_reader = nullptr;

void* LookupProc(HMODULE module, const char* name)
{
    return reinterpret_cast<void*>(::GetProcAddress(module, name));
}

}  // namespace

XTPComCtlVersionReader XTPSetComCtlVersionReader(XTPComCtlVersionReader reader)
{
    XTPComCtlVersionReader old = g_reader;
    g_reader = reader;
    return old;
}

DWORD XTPReadComCtlVersion()
{
    if (g_reader)
        return g_reader();
    HMODULE comctl = ::LoadLibraryA("comctl32.dll");
    if (!comctl)
        return 0;
    // Stays 0 unless the export exists and succeeds; version 6.10 gives 6 << 16 | 10, which is
    // 0x6000A.
    DWORD version = 0;
    auto get = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(::GetProcAddress(comctl, "DllGetVersion")));
    if (get) {
        DLLVERSIONINFO info{};
        info.cbSize = sizeof(info);  // 20
        if (SUCCEEDED(get(&info)))
            version = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
    }
    ::FreeLibrary(comctl);
    return version;
}

void XTPLoadUxThemeApi(XTPUxThemeApi& api)
{
    // Resetting first drops function pointers cached from an earlier module.
    api = XTPUxThemeApi{};
    api.module = ::LoadLibraryA("UxTheme.dll");
    api.lookup = LookupProc;
    api.comCtlVersion = XTPReadComCtlVersion();
}
