// The slide-out window of an auto-hidden container: the animation from the panel's edge, the
// mouse watch that slides it back, and its resizable edge.
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTPResourceManager.h"

#include <algorithm>

namespace {

// Slides an auto-hidden container out from its panel's edge and back again, and lets the user drag
// its inner edge. The constructor computes the full rectangle, creates the window, moves the
// container into it and starts the timers whose ticks reach OnSlideTimer. Both directions share
// m_step, so a reversal continues from the present position; CheckMouse sets m_slidingIn to choose
// the direction. CloseWindow gives the container back and lets go of the panel, then posts the
// close, and PostNcDestroy frees the object.
constexpr UINT kSlideInterval = 16;
// Divided by kSlideInterval this gives the step count, 128 / 16 = 8. MoveToAnimationStep divides
// by that count, so the duration must not fall below the interval.
constexpr int kSlideDuration = 128;
constexpr UINT kMouseWatchInterval = 100;
constexpr int kTicksOutsideBeforeSlideIn = 6;
constexpr int kSlideCursorHorizontal = 9970;
constexpr int kSlideCursorVertical = 9971;

}  // namespace

CXTPDockingPaneAutoHideWnd::CXTPDockingPaneAutoHideWnd(CXTPDockingPaneAutoHidePanel* panel,
                                                       CXTPDockingPaneTabbedContainer* container)
    : m_container(container), m_panel(panel)
{
    m_side = panel->GetDirection();
    m_vertical = m_side == kDockTop || m_side == kDockBottom;
    const CRect area = DockingArea();
    MINMAXINFO info;
    GetMinMaxInfo(&info, TRUE);
    CXTPDockingPane* pane = container->GetSelected();
    const CSize docking = pane ? pane->GetDockingSize() : CSize(0, 0);
    int size = m_vertical ? docking.cy : docking.cx;
    const int maximum = m_vertical ? info.ptMaxTrackSize.y : info.ptMaxTrackSize.x;
    const int minimum = m_vertical ? info.ptMinTrackSize.y : info.ptMinTrackSize.x;
    // The minimum is applied last and wins if the limits conflict. With limits of 100 and 300, a
    // docking size of 500 becomes 300 and one of 0 becomes 100.
    size = std::max(std::min(size, maximum), minimum);

    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    // The rectangle is still in screen coordinates, so the mirrored side decides which edge stays
    // fixed. m_side stays unmirrored for the later work in client coordinates.
    const int side = manager ? manager->MirrorDirection(m_side) : m_side;
    CRect target = area;
    switch (side) {
    case kDockLeft: target.right = target.left + size; break;
    case kDockRight: target.left = target.right - size; break;
    case kDockTop: target.bottom = target.top + size; break;
    default: target.top = target.bottom - size; break;
    }
    CWnd* site = Site();
    if (site)
        site->ScreenToClient(&target);
    m_targetRect = target;

    CRect limits, bar = target;
    m_cursor = GetSplitterLimits(&limits, &bar)
                   ? ::LoadCursorA(XTPResourceHandle(),
                                   MAKEINTRESOURCEA(m_vertical ? kSlideCursorVertical
                                                               : kSlideCursorHorizontal))
                   : ::LoadCursorA(nullptr, IDC_ARROW);

    if (site && site->GetSafeHwnd()) {
        site->UpdateWindow();
        site->SendMessage(WM_SETREDRAW, FALSE, 0);
        const DWORD exStyle = manager && manager->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
        // Created without WS_VISIBLE: the first animation step shows the window, already cut to a
        // strip, so the full rectangle does not flash up.
        CWnd::CreateEx(exStyle, MiniFrameClassName(), "",
                       WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, target, site, 0);
        site->SendMessage(WM_SETREDRAW, TRUE, 0);
    }
    if (m_hWnd)
        m_container->SetDockingSite(this);
    // The first tick raises m_step to 1 before drawing, so the window first appears at 2/8 of its
    // size.
    m_step = 0;
    m_steps = kSlideDuration / kSlideInterval;
    m_slidingIn = FALSE;
    if (m_hWnd) {
        SetTimer(kTimerSlideOut, kSlideInterval);
        SetTimer(kTimerWatch, kMouseWatchInterval);
    }
    // From 0, a first watch tick that finds the cursor outside and the container inactive asks for
    // the collapse at once. The grace period applies after a tick has found it inside.
    m_countdown = 0;
}

CWnd* CXTPDockingPaneAutoHideWnd::Site() const
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    return manager ? manager->GetSite() : nullptr;
}

CXTPDockingPaneManager* CXTPDockingPaneAutoHideWnd::GetDockingPaneManager() const
{
    return m_panel ? m_panel->GetDockingPaneManager() : nullptr;
}

CRect CXTPDockingPaneAutoHideWnd::DockingArea() const
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    CXTPDockingPaneLayout* layout = manager ? manager->GetCurrentLayout() : nullptr;
    return layout && layout->GetTopContainer() ? layout->GetTopContainer()->GetWindowRect() : CRect();
}

// Combines the selected pane's limits, the container's adjustment and, on request, the splitter's
// thickness along the sliding axis. Without a selected pane the range stays 0 to 32000.
void CXTPDockingPaneAutoHideWnd::GetMinMaxInfo(MINMAXINFO* info, BOOL addSplitter) const
{
    *info = MINMAXINFO{};
    info->ptMaxTrackSize = POINT{32000, 32000};
    if (!m_container || !m_container->GetSelected())
        return;
    XTPMinMax limits;
    m_container->GetSelected()->GetMinMaxInfo(limits);
    m_container->AdjustMinMaxInfo(limits, TRUE);
    info->ptMinTrackSize = limits.minTrack;
    info->ptMaxTrackSize = limits.maxTrack;
    if (!addSplitter)
        return;
    if (m_vertical) {
        info->ptMinTrackSize.y += kSplitterWidth;
        info->ptMaxTrackSize.y += kSplitterWidth;
    } else {
        info->ptMinTrackSize.x += kSplitterWidth;
        info->ptMaxTrackSize.x += kSplitterWidth;
    }
}

// The edge at the panel stays put and the opposite one moves. For a width of 200 and 8 steps,
// m_step 1 gives 200 * 2 / 8 = 50 and m_step 7 the full 200. Multiplying before dividing keeps the
// fraction that integer division would drop.
void CXTPDockingPaneAutoHideWnd::MoveToAnimationStep()
{
    const CRect& t = m_targetRect;
    const int width = t.Width() * (m_step + 1) / m_steps;
    const int height = t.Height() * (m_step + 1) / m_steps;
    CRect r = t;
    switch (m_side) {
    case kDockLeft: r.right = t.left + width; break;
    case kDockRight: r.left = t.right - width; break;
    case kDockTop: r.bottom = t.top + height; break;
    default: r.top = t.bottom - height; break;
    }
    if (!m_hWnd)
        return;
    SetWindowPos(HWND_TOP, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

// Lays the container out at the full target size even while the window is a strip, so the content
// travels with the moving edge instead of being resized at each step. On the left, with a target
// width of 200 and a client width of 50, it starts at 50 - 200 = -150 and ends where the splitter
// begins.
void CXTPDockingPaneAutoHideWnd::RecalcLayout()
{
    m_layoutPending = FALSE;
    if (!m_container || !m_hWnd)
        return;
    if (HWND window = m_container->GetSafeHwnd())
        ::ShowWindow(window, SW_SHOWNA);
    CRect client;
    GetClientRect(&client);
    const int w = m_targetRect.Width(), h = m_targetRect.Height();
    CRect r;
    switch (m_side) {
    case kDockLeft: r = CRect(client.right - w, 0, client.right - kSplitterWidth, h); break;
    case kDockRight: r = CRect(kSplitterWidth, 0, w, h); break;
    case kDockTop: r = CRect(0, client.bottom - h, w, client.bottom - kSplitterWidth); break;
    default: r = CRect(0, kSplitterWidth, w, h); break;
    }
    XTPSizeParentParams params;
    params.rect = r;
    params.hDWP = ::BeginDeferWindowPos(8);
    m_container->OnSizeParent(this, r, &params);
    if (params.hDWP)
        ::EndDeferWindowPos(params.hDWP);
}

// The destruction is only posted, so a caller such as OnSlideTimer can still return into a live
// object. The manager is reached through m_panel, so the container has to go back to the manager's
// site before m_panel is cleared.
void CXTPDockingPaneAutoHideWnd::CloseWindow()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_HIDE);
    if (m_container) {
        const HWND window = m_container->GetSafeHwnd();
        // A container whose window has another parent by now is left alone. One that is still a
        // child must leave, because destroying this window destroys its children too.
        if (window && ::GetParent(window) == m_hWnd) {
            ::ShowWindow(window, SW_HIDE);
            if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
                m_container->SetDockingSite(manager->GetSite());
        }
    }
    m_container = nullptr;
    if (m_panel)
        m_panel->OnWindowGone(this);
    // The panel may go before the close arrives.
    m_panel = nullptr;
    PostMessage(WM_CLOSE);
}

// The object deletes itself, so it must come from new and not be touched afterwards. m_panel is
// still set here only if the window was destroyed without CloseWindow, so the panel is told once
// either way.
void CXTPDockingPaneAutoHideWnd::PostNcDestroy()
{
    if (m_panel)
        m_panel->OnWindowGone(this);
    delete this;
}

// On entry bar holds the window's rectangle, on return the splitter strip along its inner edge;
// limits receives the range for that strip. FALSE means there is no manager or no room to move.
BOOL CXTPDockingPaneAutoHideWnd::GetSplitterLimits(CRect* limits, CRect* bar) const
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    if (!manager)
        return FALSE;
    const CRect d = DockingArea();
    const int m = manager->GetSplitterMinimum() + kSplitterWidth;
    MINMAXINFO info;
    // The limits fit the strip's left or top edge. On the left and top sides that edge lies one
    // content size from the area's border; on the other two it is the window's own edge, so the
    // splitter's thickness counts as well.
    GetMinMaxInfo(&info, m_side == kDockRight || m_side == kDockBottom);
    *limits = d;
    const CRect window = *bar;
    switch (m_side) {
    // With an area from 0 to 1000, m = 40, a minimum of 100 and a maximum of 300, left becomes
    // max(40, 100) = 100 and right drops from 960 to 300. A maximum of 32000 is not below 960 and
    // leaves right at 960.
    case kDockLeft:
        limits->right = d.right - m;
        limits->left = d.left + std::max<int>(m, info.ptMinTrackSize.x);
        if (info.ptMaxTrackSize.x < d.right - m - d.left)
            limits->right = d.left + info.ptMaxTrackSize.x;
        *bar = CRect(window.right - kSplitterWidth, window.top, window.right, window.bottom);
        return limits->left < limits->right;
    case kDockRight:
        limits->left = d.left + m;
        limits->right = d.right - std::max<int>(m, info.ptMinTrackSize.x);
        if (info.ptMaxTrackSize.x < d.right - m - d.left)
            limits->left = d.right - info.ptMaxTrackSize.x;
        *bar = CRect(window.left, window.top, window.left + kSplitterWidth, window.bottom);
        return limits->left < limits->right;
    case kDockTop:
        limits->bottom = d.bottom - m;
        limits->top = d.top + std::max<int>(m, info.ptMinTrackSize.y);
        if (info.ptMaxTrackSize.y < d.bottom - m - d.top)
            limits->bottom = d.top + info.ptMaxTrackSize.y;
        *bar = CRect(window.left, window.bottom - kSplitterWidth, window.right, window.bottom);
        return limits->top < limits->bottom;
    default:
        limits->top = d.top + m;
        limits->bottom = d.bottom - std::max<int>(m, info.ptMinTrackSize.y);
        if (info.ptMaxTrackSize.y < d.bottom - m - d.top)
            limits->top = d.bottom - info.ptMaxTrackSize.y;
        *bar = CRect(window.left, window.top, window.right, window.top + kSplitterWidth);
        return limits->top < limits->bottom;
    }
}

// rect arrives as the moved strip and is stretched to the area's border: a strip from 296 to 300
// in an area starting at 0 gives a width of 300. That size, splitter included, goes into the pane,
// where the constructor finds it at the next slide-out.
void CXTPDockingPaneAutoHideWnd::MoveSplitter(CRect rect, const CRect& area)
{
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    const int side = manager ? manager->MirrorDirection(m_side) : m_side;
    switch (side) {
    case kDockLeft: rect.left = area.left; break;
    case kDockRight: rect.right = area.right; break;
    case kDockTop: rect.top = area.top; break;
    default: rect.bottom = area.bottom; break;
    }
    if (m_container && m_container->GetSelected()) {
        CXTPDockingPane* pane = m_container->GetSelected();
        CSize size = pane->GetDockingSize();
        (m_vertical ? size.cy : size.cx) = m_vertical ? rect.Height() : rect.Width();
        pane->SetDockingSize(size);
    }
    if (CWnd* site = Site())
        site->ScreenToClient(&rect);
    m_targetRect = rect;
    if (m_hWnd) {
        MoveWindow(rect);
        Invalidate(FALSE);
    }
}

void CXTPDockingPaneAutoHideWnd::CheckMouse()
{
    // A resize can take the cursor outside the window, and a collapse would then interrupt the
    // drag.
    if (m_resizing)
        return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    CRect window, panel;
    CWnd::GetWindowRect(&window);
    if (m_panel && m_panel->GetSafeHwnd())
        m_panel->CWnd::GetWindowRect(&panel);
    const BOOL inside = (m_container && m_container->IsActive()) || window.PtInRect(cursor) ||
                        panel.PtInRect(cursor);
    if (inside) {
        m_countdown = kTicksOutsideBeforeSlideIn;
        if (m_slidingIn) {
            m_slidingIn = FALSE;
            KillTimer(kTimerSlideIn);
            SetTimer(kTimerSlideOut, kSlideInterval);
        }
        return;
    }
    if (m_slidingIn)
        return;
    // Starting from 6, the sixth tick in a row outside reaches 0 and goes on, after roughly 600
    // ms.
    if (--m_countdown > 0)
        return;
    m_countdown = 0;
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    CXTPDockingPane* pane = m_container ? m_container->GetSelected() : nullptr;
    // A non-zero answer refuses the collapse. Restarting the count delays the next request by six
    // ticks instead of repeating it at each one.
    if (manager && manager->NotifyAction(kActionCollapsing, pane) != 0) {
        m_countdown = kTicksOutsideBeforeSlideIn;
        return;
    }
    m_slidingIn = TRUE;
    SetTimer(kTimerSlideIn, kSlideInterval);
}

void CXTPDockingPaneAutoHideWnd::OnSlideTimer(UINT_PTR id)
{
    if (id == kTimerClose) {
        KillTimer(id);
        CloseWindow();
        return;
    }
    if (!m_panel) {
        // Closing: nothing is left to animate or watch.
        KillTimer(id);
        return;
    }
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    CXTPDockingPane* pane = m_container ? m_container->GetSelected() : nullptr;
    switch (id) {
    case kTimerWatch: CheckMouse(); break;
    case kTimerSlideOut:
        if (m_slidingIn)
            break;
        if (++m_step < m_steps) {
            MoveToAnimationStep();
        } else {
            // m_step has run past the end to 8. Set back to 7, the full size, it lets a later
            // slide-in begin by drawing step 6.
            m_step = m_steps - 1;
            KillTimer(kTimerSlideOut);
            if (manager)
                manager->NotifyAction(kActionExpanded, pane);
        }
        break;
    case kTimerSlideIn:
        if (!m_slidingIn)
            break;
        // Step 0 is still drawn, at 1/8 of the size; the tick after it ends the slide.
        if (--m_step < 0) {
            m_slidingIn = FALSE;
            KillTimer(kTimerSlideIn);
            if (manager)
                manager->NotifyAction(kActionCollapsed, pane);
            CloseWindow();
        } else {
            MoveToAnimationStep();
        }
        break;
    default: break;
    }
}

// BeginPaint and EndPaint run even without a paint manager, because a window that is not validated
// keeps receiving WM_PAINT. The fill covers the whole client area, which is why WM_ERASEBKGND is
// answered without erasing.
void CXTPDockingPaneAutoHideWnd::OnPaintWindow()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    CXTPDockingPanePaintManager* paint = manager ? manager->GetPaintManager() : nullptr;
    if (paint) {
        auto fill = [&](const RECT& r, int colour) {
            HBRUSH brush = ::CreateSolidBrush(paint->GetColor(colour));
            ::FillRect(dc, &r, brush);
            ::DeleteObject(brush);
        };
        fill(client, 51);
        switch (m_side) {
        case kDockLeft:
            fill(CRect(client.right - 1, client.top, client.right, client.bottom), 18);
            fill(CRect(client.right - 2, client.top, client.right - 1, client.bottom), 16);
            break;
        case kDockRight: fill(CRect(client.left + 1, client.top, client.left + 2, client.bottom), 20); break;
        case kDockTop:
            fill(CRect(client.left, client.bottom - 1, client.right, client.bottom), 18);
            fill(CRect(client.left, client.bottom - 2, client.right, client.bottom - 1), 16);
            break;
        default: fill(CRect(client.left, client.top + 1, client.right, client.top + 2), 20); break;
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

void CXTPDockingPaneAutoHideWnd::OnEdgePress(CPoint point)
{
    CRect limits, bar;
    CWnd::GetWindowRect(&bar);
    if (!GetDockingPaneManager() || !GetSplitterLimits(&limits, &bar))
        return;
    m_resizing = TRUE;
    CPoint start = point;
    ClientToScreen(&start);
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        start = bar.TopLeft();
    CXTPDragTracker tracker;
    RECT moved = bar;
    if (tracker.Track(this, limits, moved, start, !m_vertical))
        MoveSplitter(moved, DockingArea());
    m_resizing = FALSE;
}

LRESULT CXTPDockingPaneAutoHideWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER: OnSlideTimer(wParam); return 0;
    case WM_PAINT: OnPaintWindow(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        // Child windows pass this message up to their parent; comparing wParam keeps the edge's
        // cursor off the container's content.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd && m_cursor) {
            ::SetCursor(m_cursor);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        OnEdgePress(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_MOUSEMOVE:
        // Lets a returning cursor reverse the slide without waiting for the next watch tick.
        if (m_slidingIn)
            CheckMouse();
        break;
    default: break;
    }
    return CMiniFrameWnd::WindowProc(msg, wParam, lParam);
}
