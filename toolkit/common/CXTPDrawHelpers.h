// The toolkit's drawing and geometry helpers: gradients with a system fast path and a fallback,
// corner exclusion, pixel blending, rectangle and work-area queries, the modal drag tracker and
// the standard font face.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "toolkit/common/BlendColors.h"
#include "toolkit/common/CXTPColorManager.h"

class CDC;
class CWnd;

using XTPGradientFillProc = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

class CXTPDrawHelpers {
public:
    // Loads "msimg32.dll" and looks up its GradientFill.
    CXTPDrawHelpers();
    virtual ~CXTPDrawHelpers();
    CXTPDrawHelpers(const CXTPDrawHelpers&) = delete;
    CXTPDrawHelpers& operator=(const CXTPDrawHelpers&) = delete;

    void GradientFill(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal);
    void GradientFillPair(CDC* dc, const RECT* rect, const CXTPGradientColor& pair,
                          BOOL horizontal);
    static void ExcludeCorners(CDC* dc, RECT r);
    // points holds {pixel, offset} pairs; count counts POINTs.
    static void BlendPixels(CDC* dc, const POINT* points, int count);

    static CRect GetWorkAreaOfRect(const RECT& rect);
    static CRect GetWorkAreaOfWindow(CWnd* window);
    static CRect GetWorkAreaAtCursor();

    // The system's fast gradient, or null; tests set null to run the fallback.
    XTPGradientFillProc GetGradientFillProc() const { return m_gradientFill; }
    XTPGradientFillProc SetGradientFillProc(XTPGradientFillProc proc);

private:
    HMODULE m_module = nullptr;
    XTPGradientFillProc m_gradientFill = nullptr;
};

// The process's helper object (built with the toolkit's globals).
CXTPDrawHelpers* XTPDrawHelpers();

// The multi-monitor functions, resolved once from USER32; all null when any is missing.
struct XTPMultiMonitorApi {
    int(WINAPI* getSystemMetrics)(int) = nullptr;
    HMONITOR(WINAPI* monitorFromWindow)(HWND, DWORD) = nullptr;
    HMONITOR(WINAPI* monitorFromRect)(LPCRECT, DWORD) = nullptr;
    HMONITOR(WINAPI* monitorFromPoint)(POINT, DWORD) = nullptr;
    BOOL(WINAPI* getMonitorInfo)(HMONITOR, LPMONITORINFO) = nullptr;
    BOOL resolved = FALSE;
};
// The table in use, resolved on first use; tests may put their own (null: the process's).
XTPMultiMonitorApi& XTPMultiMonitor();
XTPMultiMonitorApi* XTPSetMultiMonitor(XTPMultiMonitorApi* api);
void XTPResolveMultiMonitor(XTPMultiMonitorApi& api);

// TRUE for 1-8 bits per pixel; for null, the desktop's (FALSE without one).
BOOL IsLowColor(HDC dc);
CRect& MakeEmptyRect(CRect& rect);
CRect GetHwndWindowRect(HWND hwnd);
CRect GetWndWindowRect(CWnd* window);
CRect GetWndClientRect(CWnd* window);

CString GetStandardFontFaceName(CString& face, BOOL allowTahoma);
BOOL FontExists(const char* name);
// Tests answer FontExists themselves to reach the fallbacks for missing faces (null: the
// system's answer again); returns the one it replaces.
using FontExistsProc = BOOL (*)(const char* name);
FontExistsProc SetFontExistsOverride(FontExistsProc proc);

// Moves a rectangle along one axis with the mouse until the button is released (TRUE) or the
// drag is cancelled (FALSE); draws an inverted outline on the screen meanwhile.
class CXTPDragTracker {
public:
    explicit CXTPDragTracker(BOOL solid = FALSE) : m_solid(solid) {}
    BOOL Track(CWnd* owner, const RECT& bounds, RECT& rect, POINT start, BOOL horizontal);
    void InvertTracker(const RECT& r);
    // Drawn once at the start and once at the end when not empty.
    CRect m_rcSecond;

private:
    CDC* m_dc = nullptr;
    BOOL m_solid;
};
