// Forwarding of the UxTheme calls, each resolved by name on first use.
#include "toolkit/common/CXTPWinThemeWrapper.h"

#include "platform/base/CException.h"
#include "toolkit/common/XTPUxThemeApi.h"

namespace {

// Borrowed, not owned: a table set here must stay alive until it is replaced.
XTPUxThemeApi* g_override = nullptr;

// Runs a UxTheme call; a failure inside it answers the fallback. The framework's exceptions
// are thrown by pointer and freed here, so a failing theme call never leaks one.
template <class Result, class Call> Result Guarded(Result fallback, Call call)
{
    try {
        return call();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return fallback;
}

// The cached address, looked up when the module is there and the slot still empty.
template <class Fn> Fn Resolve(XTPUxThemeApi& api, Fn& slot, const char* name)
{
    // A null result sends the caller to its fallback value, which is how a system without UxTheme
    // is handled.
    if (!api.module || !api.lookup)
        return nullptr;
    // A failed lookup leaves the slot null, so the name is looked up again at the next call.
    if (!slot)
        slot = Guarded<Fn>(nullptr,
                           [&] { return reinterpret_cast<Fn>(api.lookup(api.module, name)); });
    return slot;
}

}  // namespace

XTPUxThemeApi& XTPGetUxThemeApi()
{
    // Tested before the static below, so the real library is not loaded while an override is in
    // place from the start.
    if (g_override)
        return *g_override;
    // The initialiser runs once, at the first call that gets here, and the language makes that
    // hold across threads as well.
    static XTPUxThemeApi process = [] {
        XTPUxThemeApi api;
        XTPLoadUxThemeApi(api);
        return api;
    }();
    return process;
}

// Returns the previous table so the caller can put it back. Swap only while no theme data is open,
// because a handle is closed through whichever table is current at that time.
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
    // CloseThemeData has already cleared m_theme, so a missing function or a failed call leaves
    // the wrapper without a handle.
    if (auto fn = Resolve(api, api.openThemeData, "OpenThemeData"))
        m_theme = Guarded<HANDLE>(nullptr, [&] { return fn(window, classList); });
}

void CXTPWinThemeWrapper::CloseThemeData()
{
    if (m_theme) {
        XTPUxThemeApi& api = XTPGetUxThemeApi();
        if (auto fn = Resolve(api, api.closeThemeData, "CloseThemeData"))
            Guarded<HRESULT>(E_FAIL, [&] { return fn(m_theme); });
    }
    // Cleared even when the close function is missing or fails, so the same handle is not closed
    // twice.
    m_theme = nullptr;
}

HRESULT CXTPWinThemeWrapper::DrawThemeBackground(HDC dc, int part, int state, const RECT* rect,
                                                 const RECT* clip)
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    // E_FAIL covers both a function that cannot be found and an exception inside it; otherwise the
    // caller gets the function's own result.
    if (auto fn = Resolve(api, api.drawThemeBackground, "DrawThemeBackground"))
        return Guarded<HRESULT>(E_FAIL, [&] { return fn(m_theme, dc, part, state, rect, clip); });
    return E_FAIL;
}

HRESULT CXTPWinThemeWrapper::GetThemeColor(int part, int state, int property, COLORREF* colour)
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.getThemeColor, "GetThemeColor"))
        return Guarded<HRESULT>(E_FAIL, [&] { return fn(m_theme, part, state, property, colour); });
    return E_FAIL;
}

HRESULT CXTPWinThemeWrapper::GetCurrentThemeName(LPWSTR fileName, int fileChars, LPWSTR colourName,
                                                 int colourChars, LPWSTR sizeName, int sizeChars)
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.getCurrentThemeName, "GetCurrentThemeName"))
        return Guarded<HRESULT>(E_FAIL, [&] {
            return fn(fileName, fileChars, colourName, colourChars, sizeName, sizeChars);
        });
    return E_FAIL;
}

BOOL CXTPWinThemeWrapper::IsAppThemed()
{
    // Makes the answer depend on this wrapper: OpenThemeData must have succeeded before it can be
    // TRUE.
    if (!m_theme)
        return FALSE;
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.isAppThemed, "IsAppThemed"))
        return Guarded<BOOL>(FALSE, [&] { return fn(); });
    return FALSE;
}

BOOL CXTPWinThemeWrapper::IsThemeActive()
{
    XTPUxThemeApi& api = XTPGetUxThemeApi();
    if (auto fn = Resolve(api, api.isThemeActive, "IsThemeActive"))
        return Guarded<BOOL>(FALSE, [&] { return fn(); });
    return FALSE;
}

BOOL CXTPWinThemeWrapper::IsAppThemeReady()
{
    // The high word of the version is the major number: 0x00060000 gives 6 and passes, while
    // 0x00050052 (5.82) gives 5 and does not.
    return XTPGetUxThemeApi().module && IsThemeActive() && IsAppThemed() &&
           HIWORD(XTPGetUxThemeApi().comCtlVersion) > 5;
}
