// Forwarding of the UxTheme calls, each resolved by name on first use.
#include "toolkit/common/CXTPWinThemeWrapper.h"

#include "toolkit/common/XTPUxThemeApi.h"

namespace {

XTPUxThemeApi* g_override = nullptr;

// The cached address, looked up when the module is there and the slot still empty.
template <class Fn> Fn Resolve(XTPUxThemeApi& api, Fn& slot, const char* name)
{
    if (!api.module || !api.lookup)
        return nullptr;
    if (!slot) {
        try {
            slot = reinterpret_cast<Fn>(api.lookup(api.module, name));
        } catch (...) {
            return nullptr;
        }
    }
    return slot;
}

}  // namespace

XTPUxThemeApi& XTPGetUxThemeApi()
{
    if (g_override)
        return *g_override;
    static XTPUxThemeApi process = [] {
        XTPUxThemeApi api;
        XTPLoadUxThemeApi(api);
        return api;
    }();
    return process;
}

XTPUxThemeApi* XTPSetUxThemeApi(XTPUxThemeApi* api)
{
    XTPUxThemeApi* old = g_override;
    g_override = api;
    return old;
}

void CXTPWinThemeWrapper::OpenThemeData(HWND window, LPCWSTR classList)
{
    CloseThemeData();
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.openThemeData, "OpenThemeData")) {
        try {
            m_theme = fn(window, classList);
        } catch (...) {
            m_theme = nullptr;
        }
    }
}

void CXTPWinThemeWrapper::CloseThemeData()
{
    if (m_theme) {
        XTPUxThemeApi& api = XTPGetUxThemeApi();
        if (auto fn = Resolve(api, api.closeThemeData, "CloseThemeData")) {
            try {
                fn(m_theme);
            } catch (...) {
            }
        }
    }
    m_theme = nullptr;
}

HRESULT CXTPWinThemeWrapper::DrawThemeBackground(HDC dc, int part, int state, const RECT* rect,
                                                 const RECT* clip)
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.drawThemeBackground, "DrawThemeBackground")) {
        try {
            return fn(m_theme, dc, part, state, rect, clip);
        } catch (...) {
        }
    }
    return E_FAIL;
}

HRESULT CXTPWinThemeWrapper::GetThemeColor(int part, int state, int property, COLORREF* colour)
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.getThemeColor, "GetThemeColor")) {
        try {
            return fn(m_theme, part, state, property, colour);
        } catch (...) {
        }
    }
    return E_FAIL;
}

HRESULT CXTPWinThemeWrapper::GetCurrentThemeName(LPWSTR fileName, int fileChars, LPWSTR colourName,
                                                 int colourChars, LPWSTR sizeName, int sizeChars)
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.getCurrentThemeName, "GetCurrentThemeName")) {
        try {
            return fn(fileName, fileChars, colourName, colourChars, sizeName, sizeChars);
        } catch (...) {
        }
    }
    return E_FAIL;
}

BOOL CXTPWinThemeWrapper::IsAppThemed()
{
    if (!m_theme)
        return FALSE;
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.isAppThemed, "IsAppThemed")) {
        try {
            return fn();
        } catch (...) {
        }
    }
    return FALSE;
}

BOOL CXTPWinThemeWrapper::IsThemeActive()
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.isThemeActive, "IsThemeActive")) {
        try {
            return fn();
        } catch (...) {
        }
    }
    return FALSE;
}

BOOL CXTPWinThemeWrapper::IsAppThemeReady()
{
    return XTPGetUxThemeApi().module && IsThemeActive() && IsAppThemed() &&
           HIWORD(XTPGetUxThemeApi().comCtlVersion) > 5;
}
