// The toolbar's window messages: floating captions and activation, hit tests of a floating
// bar's borders, the gestures that start docking, the context menu and the embedded layout.
#include "toolkit/commandbars/CXTPToolBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPDockContext.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPToolBarHost.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CMiniFrameWnd.h"

#include <algorithm>

namespace {

// Turns the toolbar's window messages into showing and hiding while floating, docking gestures and
// layout inside a parent. A new floating bar sends itself kMsgFloatStatus, and OnFloatStatus then
// matches its visibility to the activation of the top-level window. OnNcHitTestBar names the
// border under the mouse, and that code comes back in OnNcLButtonDownBar to start a resize. In the
// client area, presses on a control go to the command bar, while presses beside the controls go to
// m_dockContext, if there is one.
constexpr UINT kMsgFloatStatus = 0x036D;
constexpr WPARAM kFloatShow = 0x01;
constexpr WPARAM kFloatHide = 0x02;
constexpr WPARAM kFloatActivate = 0x04;
constexpr WPARAM kFloatDeactivate = 0x08;
constexpr WPARAM kFloatEnable = 0x10;
constexpr WPARAM kFloatDisable = 0x20;
constexpr WPARAM kFloatSyncActive = 0x40;
constexpr int kFloatingEdge = 3;

// The top-level window above a window, through parents and owners.
HWND ToolBarTopLevel(HWND window)
{
    // A child climbs to its parent, any other window to its owner. The window that has neither is
    // returned, which may be the starting window itself.
    for (;;) {
        const BOOL child = (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0;
        HWND up = child ? ::GetParent(window) : ::GetWindow(window, GW_OWNER);
        if (!up)
            return window;
        window = up;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPToolBar, CXTPCommandBar)
    ON_MESSAGE(WM_NCCREATE, OnNcCreateBar)
    ON_MESSAGE(kMsgFloatStatus, OnFloatStatus)
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateBar)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivateBar)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestBar)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownBar)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDownBar)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkBar)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownBar)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocusBar)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorBar)
    ON_MESSAGE(WM_CLOSE, OnCloseBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

LRESULT CXTPToolBar::OnNcCreateBar(WPARAM, LPARAM)
{
    const LRESULT created = Default();
    if (!created)
        return created;
    if (GetStyle() & XTP_FLOATING_STYLE_BIT) {
        HWND top = ToolBarTopLevel(m_hWnd);
        HWND foreground = ::GetForegroundWindow();
        BOOL active = foreground == top;
        // The foreground window may be a popup owned by the same top-level window, such as another
        // floating bar. It is asked whether it counts as active along with its owner; a window
        // that does not know the message answers 0 and the new bar starts as inactive.
        if (!active && foreground && ::GetLastActivePopup(top) == foreground)
            active = ::SendMessageA(foreground, kMsgFloatStatus, kFloatSyncActive, 0) != 0;
        SendMessage(kMsgFloatStatus, active ? kFloatActivate : kFloatDeactivate, 0);
    }
    return TRUE;
}

LRESULT CXTPToolBar::OnFloatStatus(WPARAM wParam, LPARAM)
{
    // Worked out before the early return, so a floating-style bar answers the kFloatSyncActive
    // question even while it is hidden.
    const LRESULT result =
        (GetStyle() & XTP_FLOATING_STYLE_BIT) && (wParam & kFloatSyncActive) ? TRUE : FALSE;
    if (m_barPosition != kBarFloating || !m_visible)
        return result;
    CXTPCommandBars* host = GetCommandBars();
    if (!host || XTPHostSyncFloatingBars(host)) {
        // The flags are checked against the real state: a deactivation is ignored while the
        // top-level window is still active, and an activation while it is not.
        const BOOL topActive = CXTPMouseManager::IsTopParentActive(m_hWnd);
        if ((wParam & kFloatDeactivate) && !topActive)
            ShowWindow(SW_HIDE);
        if ((wParam & kFloatActivate) && !(GetStyle() & WS_VISIBLE) && topActive) {
            HWND foreground = ::GetForegroundWindow();
            // With the foreground window minimized or hidden, the bar stays hidden too. SW_SHOWNA
            // shows it without taking the activation from the frame.
            if (foreground && ::IsWindowVisible(foreground) && !::IsIconic(foreground))
                ShowWindow(SW_SHOWNA);
        }
    }
    // These requests apply whatever the host's syncing says. Show wins if both bits are set: 0x03
    // gives SWP_SHOWWINDOW. Enable wins over disable in the same way below.
    if (wParam & (kFloatShow | kFloatHide))
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         ((wParam & kFloatShow) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (wParam & (kFloatEnable | kFloatDisable))
        EnableWindow((wParam & kFloatEnable) != 0);
    return result;
}

LRESULT CXTPToolBar::OnMouseActivateBar(WPARAM, LPARAM)
{
    // The click is still delivered, but the frame keeps its activation.
    if (m_barPosition == kBarFloating)
        return MA_NOACTIVATE;
    if (CXTPMouseManager::IsTopParentActive(m_hWnd)) {
        // Climbs from the focus window; if a mini frame holds the focus, clicking this bar must
        // not take the activation from it.
        for (HWND w = ::GetFocus(); w; w = ::GetParent(w)) {
            CWnd* wnd = CWnd::FromHandlePermanent(w);
            if (wnd && dynamic_cast<CMiniFrameWnd*>(wnd))
                return MA_NOACTIVATE;
        }
    }
    return Default();
}

LRESULT CXTPToolBar::OnNcActivateBar(WPARAM wParam, LPARAM)
{
    // For activation the system ignores the result, so default caption drawing can be skipped. For
    // deactivation the result decides whether the change goes ahead, hence Default.
    if (wParam)
        return 0;
    return Default();
}

LRESULT CXTPToolBar::OnNcHitTestBar(WPARAM, LPARAM lParam)
{
    if (m_barPosition == kBarFloating) {
        const CPoint point(FW_POINT(lParam));
        CRect rect;
        GetWindowRect(&rect);
        // Hit-test points are in screen coordinates, as is the window rectangle. For a window from
        // (100,100) to (300,160) the inside is (103,103) to (297,157): x = 297 is already HTRIGHT,
        // and the corner point (101,101) gives HTTOP because top and bottom are tested first.
        rect.DeflateRect(kFloatingEdge, kFloatingEdge);
        if (point.y < rect.top)
            return HTTOP;
        if (point.y >= rect.bottom)
            return HTBOTTOM;
        if (point.x < rect.left)
            return HTLEFT;
        if (point.x >= rect.right)
            return HTRIGHT;
    }
    return Default();
}

LRESULT CXTPToolBar::OnLButtonDownBar(WPARAM wParam, LPARAM lParam)
{
    const CPoint point(FW_POINT(lParam));
    if (m_barPosition == kBarFloating)
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_controls->HitTest(point)) {
        OnLButtonDown((UINT)wParam, point);
        return 0;
    }
    // Beside the controls, any running tracking is ended before a drag can start.
    XTPMouseManager()->SendTrackLost();
    if (m_dockContext && IsDraggable()) {
        CPoint screen = point;
        // This message carries client coordinates, while StartDrag is given screen coordinates.
        ClientToScreen(&screen);
        m_dockContext->StartDrag(screen);
    }
    return 0;
}

LRESULT CXTPToolBar::OnNcLButtonDownBar(WPARAM wParam, LPARAM lParam)
{
    if (!m_dockContext)
        return 0;
    const UINT hit = (UINT)wParam;
    // The range spans the sizing borders and corners, including the four codes OnNcHitTestBar
    // returns.
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        HWND foreground = ::GetForegroundWindow();
        // If neither the bar nor a window containing it is in the foreground, the top-level window
        // is brought forward before the resize starts.
        if (foreground != m_hWnd && !::IsChild(foreground, m_hWnd))
            ::SetForegroundWindow(ToolBarTopLevel(m_hWnd));
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        XTPMouseManager()->SendTrackLost();
        // Non-client messages already carry screen coordinates, so no conversion is needed here,
        // unlike in OnLButtonDownBar.
        m_dockContext->StartResize((int)hit, CPoint(FW_POINT(lParam)));
        return 0;
    }
    return Default();
}

LRESULT CXTPToolBar::OnLButtonDblClkBar(WPARAM wParam, LPARAM lParam)
{
    const CPoint point(FW_POINT(lParam));
    // Beside the controls a double click toggles docking; on a control, or without a dock context,
    // it is handled as an ordinary one.
    if (!m_controls->HitTest(point) && m_dockContext) {
        m_dockContext->ToggleDocking();
        return 0;
    }
    OnLButtonDblClk((UINT)wParam, point);
    return 0;
}

LRESULT CXTPToolBar::OnRButtonDownBar(WPARAM wParam, LPARAM lParam)
{
    CXTPCommandBars* host = GetCommandBars();
    if (!host)
        return 0;
    if (IsCustomizeMode())
        return CXTPCommandBar::OnRButtonDown(wParam, lParam);
    // Tracking and the selection are cleared before the menu opens, so no control stays
    // highlighted behind it.
    SetTrackingMode(kTrackingOff);
    SetSelected(-1);
    Invalidate(FALSE);
    CPoint screen(FW_POINT(lParam));
    ClientToScreen(&screen);
    XTPHostContextMenu(host, screen);
    return 0;
}

LRESULT CXTPToolBar::OnSetFocusBar(WPARAM wParam, LPARAM)
{
    // The window that lost the focus is the one whose caret tracking hides; when tracking ends
    // the focus goes on to the parent's next tab item, not back to it.
    if (!GetRememberedFocus())
        SetRememberedFocus((HWND)wParam);
    Default();
    // Receiving the focus starts keyboard tracking only for a bar without a dock context, that is,
    // one for which EnableDocking has not created it.
    if (!m_dockContext)
        SetTrackingMode(kTrackingOn, TRUE, TRUE);
    return 0;
}

LRESULT CXTPToolBar::OnSetCursorBar(WPARAM, LPARAM)
{
    return Default();
}

LRESULT CXTPToolBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* params = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A hidden bar takes no room from its parent.
    if (!params || !(GetStyle() & WS_VISIBLE))
        return 0;
    DWORD mode = XTP_LM_HORZ | XTP_LM_HORZDOCK | XTP_LM_COMMIT;
    if (m_flags & xtpFlagStretched)
        mode |= XTP_LM_STRETCH;
    if (m_flags & xtpFlagHideWrap)
        mode |= XTP_LM_HIDEWRAP;
    if (!params->hDWP)
        mode &= ~XTP_LM_COMMIT;
    // A copy, because params->rect is changed below while the bar's own place is still needed.
    CRect avail(params->rect);
    CSize size = CalcDockingLayout(avail.Width(), mode);
    size.cx = std::min<LONG>(size.cx, avail.Width());
    size.cy = std::min<LONG>(size.cy, avail.Height());
    // Takes a strip off the top and leaves the rest for the windows laid out next. With a free
    // area of 600 by 400 at (0,0) and a size of 500 by 26, the top moves to 26, the total height
    // grows by 26, and the bar lands at (0,0) to (500,26).
    params->rect.top += size.cy;
    params->sizeTotal.cy += size.cy;
    params->sizeTotal.cx = std::max<LONG>(params->sizeTotal.cx, size.cx);
    const CRect target(avail.TopLeft(), size);
    // DeferWindowPos may return a different handle, so the result has to be stored for the next
    // window.
    if (params->hDWP)
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, target.left, target.top,
                                        target.Width(), target.Height(),
                                        SWP_NOACTIVATE | SWP_NOZORDER);
    else
        MoveWindow(target);
    return 0;
}
