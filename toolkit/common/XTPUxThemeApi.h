// The process's table of UxTheme functions, resolved by name on first use from a module loaded
// at run time, and the common-controls version. Tests put a table of their own in its place.
#pragma once

#include "WinTypes.h"

struct XTPUxThemeApi {
    using Lookup = void* (*)(HMODULE module, const char* name);
    using OpenThemeDataFn = HANDLE (*)(HWND window, LPCWSTR classList);
    using CloseThemeDataFn = HRESULT (*)(HANDLE theme);
    using DrawThemeBackgroundFn = HRESULT (*)(HANDLE theme, HDC dc, int part, int state,
                                              const RECT* rect, const RECT* clip);
    using GetThemeColorFn = HRESULT (*)(HANDLE theme, int part, int state, int property,
                                        COLORREF* colour);
    using GetCurrentThemeNameFn = HRESULT (*)(LPWSTR fileName, int fileChars, LPWSTR colourName,
                                              int colourChars, LPWSTR sizeName, int sizeChars);
    using IsAppThemedFn = BOOL (*)();
    using IsThemeActiveFn = BOOL (*)();

    HMODULE module = nullptr;  // null: UxTheme is missing
    Lookup lookup = nullptr;  // GetProcAddress, or the test's own
    DWORD comCtlVersion = 0;  // major << 16 | minor, 0 when unknown
    // Cached on first use, never cleared.
    OpenThemeDataFn openThemeData = nullptr;
    CloseThemeDataFn closeThemeData = nullptr;
    DrawThemeBackgroundFn drawThemeBackground = nullptr;
    GetThemeColorFn getThemeColor = nullptr;
    GetCurrentThemeNameFn getCurrentThemeName = nullptr;
    IsAppThemedFn isAppThemed = nullptr;
    IsThemeActiveFn isThemeActive = nullptr;
};

// Loads "UxTheme.dll" and reads the common-controls version (a missing table natively).
void XTPLoadUxThemeApi(XTPUxThemeApi& api);
// The table in use: the process's one, built on first use, unless a test set another.
XTPUxThemeApi& XTPGetUxThemeApi();
// Puts a table in place (null: the process's one again); returns the one it replaces.
XTPUxThemeApi* XTPSetUxThemeApi(XTPUxThemeApi* api);

// The common-controls version as major << 16 | minor from its DllGetVersion, 0 when the library,
// the export or the call fails. Tests may put their own reader in place (null: the system's).
using XTPComCtlVersionReader = DWORD (*)();
DWORD XTPReadComCtlVersion();
XTPComCtlVersionReader XTPSetComCtlVersionReader(XTPComCtlVersionReader reader);
