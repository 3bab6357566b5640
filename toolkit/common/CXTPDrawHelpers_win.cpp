// Gradients, corners, pixel blending and the work areas.
#include "toolkit/common/CXTPDrawHelpers.h"

#include "toolkit/common/XTPSystemServices.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

#include <algorithm>
#include <vector>

// Draws gradients, trims and softens corners, and answers questions about work areas and fonts.
// GradientFill uses the system function looked up by the constructor and otherwise paints line by
// line. The work-area queries take their functions from a shared table, find a monitor and pass it
// to WorkAreaOf, which falls back to the primary work area. The font functions meet in FontExists,
// whose answer can be overridden for the whole process.
CXTPDrawHelpers::CXTPDrawHelpers()
{
    m_module = ::LoadLibraryA("msimg32.dll");
    if (m_module)
        m_gradientFill = reinterpret_cast<XTPGradientFillProc>(
            reinterpret_cast<void*>(::GetProcAddress(m_module, "GradientFill")));
}

CXTPDrawHelpers::~CXTPDrawHelpers()
{
    if (m_module)
        ::FreeLibrary(m_module);
}

XTPGradientFillProc CXTPDrawHelpers::SetGradientFillProc(XTPGradientFillProc proc)
{
    XTPGradientFillProc old = m_gradientFill;
    m_gradientFill = proc;
    return old;
}

BOOL IsLowColor(HDC dc)
{
    const int bits = XTPDisplayBitsPerPixel(dc);
    return bits >= 1 && bits <= 8;
}

void CXTPDrawHelpers::GradientFill(CDC* dc, const RECT* rect, COLORREF from, COLORREF to,
                                   BOOL horizontal)
{
    if (!rect || ::IsRectEmpty(rect))
        return;
    // With few colours or equal ends the whole rectangle takes the from colour.
    if (IsLowColor(dc->GetSafeHdc()) || from == to) {
        dc->FillSolidRect(*rect, from);
        return;
    }
    if (m_gradientFill) {
        // TRIVERTEX channels have 16 bits, so each byte moves to the high half: 0xD4 becomes
        // 0xD400.
        TRIVERTEX v[2] = {
            {rect->left, rect->top, static_cast<COLOR16>(GetRValue(from) << 8),
             static_cast<COLOR16>(GetGValue(from) << 8), static_cast<COLOR16>(GetBValue(from) << 8),
             0},
            {rect->right, rect->bottom, static_cast<COLOR16>(GetRValue(to) << 8),
             static_cast<COLOR16>(GetGValue(to) << 8), static_cast<COLOR16>(GetBValue(to) << 8), 0},
        };
        // Indices into v of the upper left and lower right corners.
        GRADIENT_RECT r = {0, 1};
        m_gradientFill(dc->GetSafeHdc(), v, 2, &r, 1,
                       horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        return;
    }
    // Only the visible part, one line at a time, in the colours of the whole gradient.
    CRect area(*rect);
    CRect clip;
    dc->GetClipBox(&clip);
    // An empty clip box does not stop the drawing; the full rectangle is then painted.
    if (!clip.IsRectEmpty() && !area.IntersectRect(&area, &clip))
        return;
    // Measured on the full rectangle, not the clipped area, so a partial repaint matches its
    // surroundings. The minimum of 1 keeps the divisor from being zero.
    const float w = static_cast<float>(std::max<LONG>(rect->right - rect->left, 1));
    const float h = static_cast<float>(std::max<LONG>(rect->bottom - rect->top, 1));
    if (horizontal) {
        // The weight falls from 1 at the left edge: in a rectangle 100 wide, column 25 gets 0.75
        // and the last column 0.01.
        for (int x = area.left; x < area.right; ++x)
            dc->FillSolidRect(x, area.top, 1, area.Height(),
                              BlendColors(from, to, 1.0f - (x - rect->left) / w));
    } else {
        for (int y = area.top; y < area.bottom; ++y)
            dc->FillSolidRect(area.left, y, area.Width(), 1,
                              BlendColors(from, to, 1.0f - (y - rect->top) / h));
    }
}

void CXTPDrawHelpers::GradientFillPair(CDC* dc, const RECT* rect, const CXTPGradientColor& pair,
                                       BOOL horizontal)
{
    GradientFill(dc, rect, pair.GetLight(), pair.GetDark(), horizontal);
}

// The exclusions stay in the device context's clip region, so call this before the fill it should
// shape and restore the clipping afterwards.
void CXTPDrawHelpers::ExcludeCorners(CDC* dc, RECT r)
{
    dc->ExcludeClipRect(r.left, r.top, r.left + 1, r.top + 1);
    dc->ExcludeClipRect(r.right - 1, r.top, r.right, r.top + 1);
    dc->ExcludeClipRect(r.left, r.bottom - 1, r.left + 1, r.bottom + 1);
    dc->ExcludeClipRect(r.right - 1, r.bottom - 1, r.right, r.bottom + 1);
}

void CXTPDrawHelpers::BlendPixels(CDC* dc, const POINT* points, int count)
{
    if (!points || count <= 0)
        return;
    // A trailing point without a partner is ignored. Pairs are handled in order, so a later pair
    // may read a pixel already blended by an earlier one.
    for (int i = 0; i + 1 < count; i += 2) {
        const POINT p = points[i];
        // The second point is relative: {10, 10} with {1, 0} blends pixel (10, 10) with (11, 10)
        // and changes only the first.
        const POINT partner = {p.x + points[i + 1].x, p.y + points[i + 1].y};
        const COLORREF a = dc->GetPixel(p.x, p.y);
        const COLORREF b = dc->GetPixel(partner.x, partner.y);
        dc->SetPixelV(p.x, p.y,
                      RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                          (GetBValue(a) + GetBValue(b)) / 2));
    }
}

CRect& MakeEmptyRect(CRect& rect)
{
    rect.SetRectEmpty();
    return rect;
}

CRect GetHwndWindowRect(HWND hwnd)
{
    CRect rect;
    if (hwnd && ::IsWindow(hwnd))
        ::GetWindowRect(hwnd, &rect);
    return rect;
}

CRect GetWndWindowRect(CWnd* window)
{
    return window ? GetHwndWindowRect(window->GetSafeHwnd()) : CRect();
}

CRect GetWndClientRect(CWnd* window)
{
    CRect rect;
    if (window && ::IsWindow(window->GetSafeHwnd()))
        ::GetClientRect(window->GetSafeHwnd(), &rect);
    return rect;
}

void XTPResolveMultiMonitor(XTPMultiMonitorApi& api)
{
    if (api.resolved)
        return;
    // Set before the lookup, so a failed attempt is not repeated, and a table that arrives already
    // marked is left as it is.
    api.resolved = TRUE;
    HMODULE user = ::GetModuleHandleA("USER32");
    auto find = [&](auto& slot, const char* name) {
        slot = user ? reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
                          reinterpret_cast<void*>(::GetProcAddress(user, name)))
                    : nullptr;
        return slot != nullptr;
    };
    bool all = find(api.getSystemMetrics, "GetSystemMetrics");
    // find stands left of the && so that every lookup runs even after a miss.
    all = find(api.monitorFromWindow, "MonitorFromWindow") && all;
    all = find(api.monitorFromRect, "MonitorFromRect") && all;
    all = find(api.monitorFromPoint, "MonitorFromPoint") && all;
    all = find(api.getMonitorInfo, "GetMonitorInfoA") && all;
    if (!all) {
        // Clearing the table also clears the flag, which is why it is set again.
        api = XTPMultiMonitorApi{};
        api.resolved = TRUE;
    }
}

namespace {

CRect PrimaryWorkArea()
{
    CRect rect;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0);
    return rect;
}

CRect WorkAreaOf(HMONITOR monitor)
{
    XTPMultiMonitorApi& api = XTPMultiMonitor();
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size is filled in first.
    info.cbSize = sizeof(info);  // 40
    if (monitor && api.getMonitorInfo && api.getMonitorInfo(monitor, &info))
        return CRect(info.rcWork);
    return PrimaryWorkArea();
}

}  // namespace

// MONITOR_DEFAULTTONULL gives null for a rectangle that touches no monitor, and WorkAreaOf then
// answers with the primary work area instead of the nearest monitor's.
CRect CXTPDrawHelpers::GetWorkAreaOfRect(const RECT& rect)
{
    XTPMultiMonitorApi& api = XTPMultiMonitor();
    return WorkAreaOf(api.monitorFromRect ? api.monitorFromRect(&rect, MONITOR_DEFAULTTONULL)
                                          : nullptr);
}

CRect CXTPDrawHelpers::GetWorkAreaOfWindow(CWnd* window)
{
    XTPMultiMonitorApi& api = XTPMultiMonitor();
    // A null window stays a null handle, which matches no monitor and so leads to the primary work
    // area.
    HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    return WorkAreaOf(api.monitorFromWindow ? api.monitorFromWindow(hwnd, MONITOR_DEFAULTTONULL)
                                            : nullptr);
}

CRect CXTPDrawHelpers::GetWorkAreaAtCursor()
{
    XTPMultiMonitorApi& api = XTPMultiMonitor();
    POINT pt{};
    ::GetCursorPos(&pt);
    return WorkAreaOf(api.monitorFromPoint ? api.monitorFromPoint(pt, MONITOR_DEFAULTTONULL)
                                           : nullptr);
}

namespace {

int CALLBACK FontFaceEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM wanted)
{
    // Returning 0 stops the enumeration, and EnumFontFamiliesEx hands back the last callback
    // value; FontExists therefore reads 0 as found. Case is ignored.
    return ::lstrcmpiA(font->lfFaceName, reinterpret_cast<const char*>(wanted)) == 0 ? 0 : 1;
}

FontExistsProc g_fontExistsOverride = nullptr;

}  // namespace

FontExistsProc SetFontExistsOverride(FontExistsProc proc)
{
    FontExistsProc old = g_fontExistsOverride;
    g_fontExistsOverride = proc;
    return old;
}

BOOL FontExists(const char* name)
{
    if (g_fontExistsOverride)
        return g_fontExistsOverride(name);
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return FALSE;
    LOGFONTA font{};
    // With this character set and an empty face name the system lists every font, leaving the name
    // test to the callback.
    font.lfCharSet = DEFAULT_CHARSET;
    int result =
        ::EnumFontFamiliesExA(screen, &font, FontFaceEnumProc, reinterpret_cast<LPARAM>(name), 0);
    ::ReleaseDC(nullptr, screen);
    return result == 0;
}

// The chosen name is both stored in face and returned. Arial is the normal answer, and Tahoma
// replaces it only when allowed and installed.
CString GetStandardFontFaceName(CString& face, BOOL allowTahoma)
{
    LOGFONTA gui{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExA(&version);
    // True for character sets above SYMBOL_CHARSET (2) on NT systems from major version 5.
    // Shift-JIS, 128, qualifies and keeps the system's own GUI face, since Arial may lack its
    // characters; ANSI, 0, does not.
    const bool nonWestern = gui.lfCharSet > SYMBOL_CHARSET &&
                            version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                            version.dwMajorVersion > 4;
    face = "Arial";
    if (nonWestern || !FontExists("Arial"))
        face = gui.lfFaceName;
    else if (allowTahoma && FontExists("Tahoma"))
        face = "Tahoma";
    return face;
}
