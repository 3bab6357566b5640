// Popup shadow strips: created beside a bar, joined to their neighbours, cut around bars, and
// hidden, shown and destroyed with their bar through its hook.
#include "toolkit/commandbars/CXTPShadowsManager.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/XTPPopupShadowRules.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPWindowClass.h"
#include "toolkit/common/XTShadowRules.h"

#include <algorithm>

namespace {

CRect ScreenRectOf(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    return r;
}

// Without a paint manager the style counts as not flat.
BOOL PaintIsFlat()
{
    CXTPPaintManager* paint = XTPPaintManager();
    return paint && paint->IsFlatStyle();
}

COLORREF ShadowColour()
{
    CXTPPaintManager* paint = XTPPaintManager();
    return paint ? paint->GetShadowColor() : 0;
}

// The flag starts as FALSE, so a failed query reads as drop shadows switched off.
BOOL SystemDropShadow()
{
    BOOL on = FALSE;
    ::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &on, 0);
    return on;
}

}  // namespace

// ---- one strip

CXTPShadowsManager::CShadowWnd::CShadowWnd(CXTPShadowsManager* manager, BOOL horizontal,
                                           BOOL theme, CXTPCommandBar* bar)
    : m_horizontal(horizontal), m_theme(theme), m_bar(bar), m_manager(manager)
{
}

CXTPShadowsManager::CShadowWnd::~CShadowWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

// The window is made once with an empty rectangle and reused on later calls, which clear its old
// region first. Its real size arrives with the SetWindowPos call, whose WM_SIZE makes WindowProc
// build the layered image.
BOOL CXTPShadowsManager::CShadowWnd::Create(BOOL horizontal, const CRect& barRect)
{
    const BOOL alpha = m_manager->IsAlphaShadow();
    if (!m_hWnd) {
        const DWORD ex = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (alpha ? WS_EX_LAYERED : 0);
        if (!CreateEx(ex, XTPRegisterPlainClass("XTPShadow"), "", WS_POPUP, CRect(0, 0, 0, 0),
                      CWnd::FromHandle(::GetDesktopWindow()), 0))
            return FALSE;
    }
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    m_cuts.clear();
    const CRect r =
        XTPPopupShadowStrip(horizontal, barRect, XTPPopupShadowThickness(alpha));
    ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

// SetWindowRgn replaces the old region and does not add to it, so each new cut rebuilds the region
// from the whole client rectangle. When XTShadowCutOut finds nothing to cut, the current region is
// left alone.
void CXTPShadowsManager::CShadowWnd::ExcludeRect(const CRect& screenRect)
{
    const CRect window = ScreenRectOf(m_hWnd);
    CRect cut;
    if (!XTShadowCutOut(window, screenRect, cut))
        return;
    // Every cut stays: the region is the client less the union of all of them.
    m_cuts.push_back(screenRect);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    HRGN region = ::CreateRectRgnIndirect(&client);
    for (const CRect& rect : m_cuts) {
        CRect part;
        if (!XTShadowCutOut(window, rect, part))
            continue;
        HRGN hole = ::CreateRectRgnIndirect(&part);
        ::CombineRgn(region, region, hole, RGN_DIFF);
        ::DeleteObject(hole);
    }
    // After a successful call the system owns the region, so it may be deleted here only on
    // failure.
    if (!::SetWindowRgn(m_hWnd, region, FALSE))
        ::DeleteObject(region);
}

// Draws the strip into a temporary 32-bit bitmap and passes it to the layered window procedure.
// Without that procedure, or with an empty size, the window keeps what it had.
void CXTPShadowsManager::CShadowWnd::BuildLayeredImage(int cx, int cy)
{
    XTPUpdateLayeredWindowProc update = m_manager->GetUpdateLayeredWindow();
    if (!update || cx <= 0 || cy <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP section = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) {
        ::ReleaseDC(nullptr, screen);
        return;
    }
    const COLORREF colour = ShadowColour();
    auto* pixels = static_cast<DWORD*>(bits);
    for (int row = 0; row < cy; ++row) {
        DWORD* line = pixels + static_cast<size_t>(row) * cx;
        // Row 0 of a bottom-up bitmap is the lowest one, while the pixel rule counts from the top.
        // With cy 4, row 0 becomes yTop 3 and row 3 becomes yTop 0.
        const int yTop = cy - 1 - row;
        for (int x = 0; x < cx; ++x)
            line[x] = XTPPopupShadowPixel(m_horizontal, m_theme, x, yTop, cx, cy, colour);
    }
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, section);
    POINT source{0, 0};
    SIZE size{cx, cy};
    // Constant alpha 255 leaves the per-pixel alpha in charge. AC_SRC_ALPHA expects colours
    // already multiplied by their alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The null destination point keeps the window where it is; only size and picture are given.
    update(m_hWnd, nullptr, nullptr, &size, memory, &source, 0, &blend, ULW_ALPHA);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(section);
    ::ReleaseDC(nullptr, screen);
}

int CXTPShadowsManager::CShadowWnd::OnHookMessage(HWND, UINT message, WPARAM& wParam, LPARAM&,
                                                  LRESULT&)
{
    // SW_SHOWNA shows the strip without activating it, so the bar does not lose activation to its
    // own shadow.
    if (message == WM_SHOWWINDOW) {
        ::ShowWindow(m_hWnd, wParam ? SW_SHOWNA : SW_HIDE);
    } else if (message == WM_DESTROY) {
        // DestroyShadow deletes this object, so no member may be touched after the call.
        m_manager->DestroyShadow(this);
    }
    return 0;
}

LRESULT CXTPShadowsManager::CShadowWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        // Strips without alpha get their whole look from this fill, a solid button shadow colour.
        const COLORREF fill =
            m_manager->IsAlphaShadow() ? RGB(0, 0, 0) : GetXtremeColor(COLOR_BTNSHADOW);
        ::SetBkColor(dc, fill);
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area, so erasing first would only add flicker.
        return TRUE;
    case WM_NCHITTEST:
        // Mouse hits pass through to the window below, so the strip never takes a click meant for
        // it.
        return HTTRANSPARENT;
    case WM_SIZE:
        // The image is built only for a strip tied to a bar and with both dimensions nonzero, so
        // the empty rectangle used at creation draws nothing.
        if (m_manager->IsAlphaShadow() && (m_bar || m_barWindow) && LOWORD(lParam) &&
            HIWORD(lParam))
            BuildLayeredImage(LOWORD(lParam), HIWORD(lParam));
        break;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- manager

CXTPShadowsManager::CXTPShadowsManager()
{
    m_shadows.reserve(10);
    // The procedure is looked up at run time so that a system without it still gets solid strips.
    // GetModuleHandle adds no reference, so there is nothing to release.
    HMODULE user = ::GetModuleHandleA("USER32");
    if (user)
        m_updateLayered = reinterpret_cast<XTPUpdateLayeredWindowProc>(
            reinterpret_cast<void*>(::GetProcAddress(user, "UpdateLayeredWindow")));
    m_alpha = m_updateLayered != nullptr;
}

CXTPShadowsManager::~CXTPShadowsManager()
{
    // DestroyShadow erases the entry from the list, which is what ends this loop.
    while (!m_shadows.empty())
        DestroyShadow(m_shadows.back());
}

XTPUpdateLayeredWindowProc CXTPShadowsManager::SetUpdateLayeredWindow(
    XTPUpdateLayeredWindowProc proc)
{
    XTPUpdateLayeredWindowProc old = m_updateLayered;
    m_updateLayered = proc;
    // The flag must change with the procedure, since it selects the window style, the thickness
    // and the way a strip is drawn. Strips that already exist keep the extended style they were
    // created with.
    m_alpha = proc != nullptr;
    return old;
}

void CXTPShadowsManager::SetShadow(CXTPCommandBar* bar, const CRect& exclude)
{
    if (!bar || !bar->GetSafeHwnd() || bar->IsCustomizeMode())
        return;
    // A flat style is enough by itself. Any other style needs both layered windows and the
    // system's drop shadow setting, so one of them missing means no shadow.
    if (!PaintIsFlat() && (!m_alpha || !SystemDropShadow()))
        return;
    CreateShadows(bar, bar->GetSafeHwnd(), ScreenRectOf(bar->GetSafeHwnd()), exclude);
}

// The strips run along the control's rectangle but are tied to the popup's window, so they hide
// and die with the popup and not with the bar that holds the control.
void CXTPShadowsManager::SetControlShadow(CXTPControl* control)
{
    CXTPCommandBar* parent = control ? control->GetParent() : nullptr;
    if (!parent || !parent->GetSafeHwnd() || control->IsCustomizeMode() || !PaintIsFlat())
        return;
    CXTPCommandBar* popup = control->GetCommandBar();
    if (!popup || !popup->GetSafeHwnd())
        return;
    // The rectangle is in the parent's client coordinates; mapping it as two points turns both
    // corners into screen coordinates, which CreateShadows expects.
    CRect rect = control->GetRect();
    ::MapWindowPoints(parent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    CreateShadows(popup, popup->GetSafeHwnd(), rect, CRect(0, 0, 0, 0));
}

void CXTPShadowsManager::CreateShadows(CXTPCommandBar* bar, HWND barWindow, const CRect& barRect,
                                       const CRect& exclude)
{
    // The horizontal strip goes first so that the vertical one finds it in the list and can be
    // joined to it.
    CreateShadow(TRUE, barRect, exclude, bar, barWindow);
    CreateShadow(FALSE, barRect, exclude, bar, barWindow);
}

void CXTPShadowsManager::CreateShadow(BOOL horizontal, const CRect& barRect,
                                      const CRect& exclude, CXTPCommandBar* bar, HWND barWindow)
{
    auto* shadow = new CShadowWnd(this, horizontal, PaintIsFlat(), bar);
    // This must be set before Create: the WM_SIZE sent there builds the image only when the strip
    // already has a bar or a bar window.
    shadow->m_barWindow = barWindow;
    if (!shadow->Create(horizontal, barRect)) {
        delete shadow;
        return;
    }
    // Only strips of the other orientation are joined, whichever bar they belong to.
    for (CShadowWnd* other : m_shadows) {
        if (other->m_horizontal == horizontal || !other->GetSafeHwnd())
            continue;
        // The rectangle is read again on each pass because an earlier join may have moved or
        // resized the strip.
        const CRect mine = ScreenRectOf(shadow->GetSafeHwnd());
        const CRect joined = XTPPopupShadowJoin(horizontal, mine, ScreenRectOf(other->GetSafeHwnd()));
        if (joined != mine)
            ::SetWindowPos(shadow->GetSafeHwnd(), nullptr, joined.left, joined.top, joined.Width(),
                           joined.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // The strip is listed before the cuts are made, so the loop below also meets its own entry and
    // cuts out its own bar along with the bars of the other strips.
    m_shadows.push_back(shadow);
    if (shadow->m_theme)
        shadow->ExcludeRect(exclude);
    for (CShadowWnd* listed : m_shadows) {
        // A strip may have no bar window, or one that is already gone; neither has a rectangle to
        // cut.
        if (listed->m_barWindow && ::IsWindow(listed->m_barWindow))
            shadow->ExcludeRect(ScreenRectOf(listed->m_barWindow));
    }
    ::SetWindowPos(shadow->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // From here on the bar's show and destroy messages reach the strip's OnHookMessage.
    if (barWindow)
        XTPHookManager()->SetHook(barWindow, shadow);
}

void CXTPShadowsManager::RemoveShadows(CXTPCommandBar* bar)
{
    const HWND window = bar ? bar->GetSafeHwnd() : nullptr;
    // GetShadows returns a separate list, so DestroyShadow can erase from m_shadows while this
    // loop runs. A null bar gives an empty list.
    for (CShadowWnd* shadow : GetShadows(window))
        DestroyShadow(shadow);
}

CXTPShadowsManager::CShadowList CXTPShadowsManager::GetShadows(HWND barWindow) const
{
    CShadowList found;
    // Strips made without a bar window are not found by passing null; they go through
    // DestroyShadow or the manager's destructor.
    for (CShadowWnd* shadow : m_shadows)
        if (barWindow && shadow->m_barWindow == barWindow)
            found.push_back(shadow);
    return found;
}

// The order matters: the hook is removed while m_barWindow still names the hooked window, the
// pointer leaves the list before it dangles, and the delete comes last. The strip's destructor
// then destroys its window.
void CXTPShadowsManager::DestroyShadow(CShadowWnd* shadow)
{
    if (shadow->GetSafeHwnd())
        ::ShowWindow(shadow->GetSafeHwnd(), SW_HIDE);
    if (shadow->m_barWindow && XTPHookManager())
        XTPHookManager()->RemoveHook(shadow->m_barWindow, shadow);
    shadow->m_bar = nullptr;
    shadow->m_barWindow = nullptr;
    m_shadows.erase(std::remove(m_shadows.begin(), m_shadows.end(), shadow), m_shadows.end());
    delete shadow;
}
