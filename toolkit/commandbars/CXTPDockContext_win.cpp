// The docking context: live dragging, docking and floating of a toolbar, resizing a floating
// bar from its borders, and the double-click toggle.
#include "toolkit/commandbars/CXTPDockContext.h"

#include "toolkit/commandbars/CXTPDialogBar.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPToolBarHost.h"
#include "platform/fw/CFrameWnd.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDockingContextArithmetic.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>

namespace {

constexpr DWORD kDockingFloatMode = XTP_LM_HORZ | XTP_LM_MRUWIDTH | XTP_LM_COMMIT;

BOOL DockPositionAllowed(DWORD flags, int position)
{
    // In the order of CXTPDockBar::GetPosition: top, bottom, left, right. The range test must stay
    // ahead of the lookup.
    static const DWORD kAllowed[4] = {xtpFlagAlignTop, xtpFlagAlignBottom, xtpFlagAlignLeft,
                                      xtpFlagAlignRight};
    return position >= 0 && position < 4 && (flags & kAllowed[position]) != 0;
}

CRect DockContextWindowRect(CWnd* window)
{
    CRect rect;
    if (window->GetSafeHwnd())
        window->GetWindowRect(&rect);
    return rect;
}

// Where a docked bar lies now, in its dock bar's client coordinates; empty when not docked.
CRect CurrentDockedPlace(CXTPToolBar* bar)
{
    CXTPDockBar* dockBar = bar->GetDockBar();
    if (!dockBar || !dockBar->GetSafeHwnd() || !bar->GetSafeHwnd())
        return CRect();
    CRect rect = DockContextWindowRect(bar);
    dockBar->ScreenToClient(&rect);
    return rect;
}

}  // namespace

CXTPDockContext::CXTPDockContext(CXTPToolBar* bar) : m_bar(bar)
{
    // Null when the site is not a frame window, which is why the layout calls during a drag test
    // it.
    m_siteFrame = dynamic_cast<CFrameWnd*>(XTPHostSite(bar ? bar->GetCommandBars() : nullptr));
}

CXTPDockContext::~CXTPDockContext() = default;

void CXTPDockContext::StartDrag(CPoint point)
{
    m_siteFrame = dynamic_cast<CFrameWnd*>(XTPHostSite(m_bar->GetCommandBars()));
    m_mode = kModeMove;
    const BOOL wasDocked = m_bar->GetDockBar() != nullptr;
    // A bar docked without a rectangle has no place of its own yet: a later toggle must bring
    // it back to its row, not to a new row in front of the others.
    if (wasDocked && m_dockedRect.IsRectEmpty())
        m_dockedRect = CurrentDockedPlace(m_bar);
    // Docking along the way overwrites both values, through DockCommandBar and LayoutRow, so they
    // are kept for a drag that ends in floating.
    const int savedPosition = m_dockedPosition;
    const CRect savedRect = m_dockedRect;
    m_dockingRect = DockContextWindowRect(m_bar);
    XTPAdjustRectangle(m_dockingRect, point);
    m_floatingRect = m_dockingRect;
    m_lastPoint = point;
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    XTPMouseManager()->LockMouseMove();
    // Returns when the gesture is over. The mouse lock around it has to be released in step.
    Track();
    XTPMouseManager()->UnlockMouseMove();
    if (m_bar->IsFloating()) {
        m_floatingPosition = m_floatingRect.TopLeft();
        // A later toggle docks it where it came from.
        if (wasDocked) {
            m_dockedPosition = savedPosition;
            m_dockedRect = savedRect;
        }
    }
}

void CXTPDockContext::StartResize(int hitTest, CPoint point)
{
    m_siteFrame = dynamic_cast<CFrameWnd*>(XTPHostSite(m_bar->GetCommandBars()));
    // The border's hit code serves as the mode; Track sends a mode other than kModeMove to the
    // resizing methods.
    m_mode = hitTest;
    m_lastPoint = point;
    m_floatingRect = DockContextWindowRect(m_bar);
    Track();
    // Read again because Resize lets m_floatingRect follow the mouse, while the window takes the
    // sizes its layout gives. The MRU width must be that of the real window.
    m_floatingRect = DockContextWindowRect(m_bar);
    if (m_bar->IsFloating())
        m_floatingPosition = m_floatingRect.TopLeft();
    m_bar->SetMRUWidth(m_floatingRect.Width());
}

// Docks a floating bar at its remembered place or floats a docked one. FALSE means that the flags,
// the host or a missing dock bar ruled it out, and the host is then not marked as customized.
BOOL CXTPDockContext::ToggleDocking()
{
    CXTPCommandBars* host = m_bar->GetCommandBars();
    const DWORD flags = m_bar->GetFlags();
    if (m_bar->IsFloating()) {
        if (!(flags & xtpFlagAlignAny))
            return FALSE;
        CXTPDockBar* dockBar = XTPHostDockBar(host, m_dockedPosition);
        if (!dockBar)
            return FALSE;
        CRect rect = m_dockedRect;
        // The remembered rectangle is in the dock bar's client coordinates, but docking expects a
        // screen rectangle.
        dockBar->ClientToScreen(&rect);
        XTPHostDock(host, m_bar, &rect, dockBar);
        XTPFrameRecalcLayout(XTPHostSite(host), TRUE);
    } else {
        if (!(flags & xtpFlagFloating) || !XTPHostDblClickFloat(host))
            return FALSE;
        // Has to be read while the bar is still docked; CurrentDockedPlace is empty without a dock
        // bar.
        if (m_dockedRect.IsRectEmpty())
            m_dockedRect = CurrentDockedPlace(m_bar);
        CPoint corner = m_floatingPosition;
        if (corner.x <= 0 || corner.y <= 0) {
            // With no usable floating position the bar floats over its docked place. A corner at
            // 10,2 in a dock bar whose client area starts at 100,50 becomes 110,52.
            corner = m_dockedRect.TopLeft();
            if (CXTPDockBar* dockBar = m_bar->GetDockBar())
                dockBar->ClientToScreen(&corner);
        }
        if (!XTPHostFloat(host, m_bar))
            return FALSE;
        const CSize size = m_bar->CalcDynamicLayout(0, kDockingFloatMode);
        m_bar->SetWindowPos(nullptr, corner.x, corner.y, size.cx, size.cy,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    XTPHostSetCustomized(host);
    return TRUE;
}

void CXTPDockContext::FlushDelayedLayout()
{
    if (m_siteFrame && XTPFrameTakeDelayedLayout(m_siteFrame))
        XTPFrameRecalcLayout(m_siteFrame, FALSE);
}

void CXTPDockContext::Track()
{
    // Does nothing while this thread already has a window with the mouse captured, so a second
    // gesture can't start inside a first.
    if (::GetCapture() || !m_bar->GetSafeHwnd())
        return;
    ::SetCapture(m_bar->GetSafeHwnd());
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        // Losing the capture to another window ends the gesture as well.
        while (::GetCapture() == m_bar->GetSafeHwnd()) {
            MSG msg;
            // GetMessage hands out WM_PAINT after other messages, so a stream of mouse moves would
            // hold up painting. Waiting paints are therefore done first.
            while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
                ::DispatchMessageA(&msg);
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // The program is ending: the loop that asked for it gets the request again.
                if (got == 0)
                    ::PostQuitMessage((int)msg.wParam);
                break;
            }
            BOOL done = FALSE;
            switch (msg.message) {
            case WM_LBUTTONUP:
                done = TRUE;
                break;
            case WM_MOUSEMOVE: {
                // The coordinates are relative to the window that got the message. That window
                // moves during the drag, so the comparison with m_lastPoint has to be made on
                // screen.
                CPoint point(FW_POINT(msg.lParam));
                ::ClientToScreen(msg.hwnd, &point);
                // Windows can send WM_MOUSEMOVE without a real movement; such a message must not
                // start another docking step.
                if (point == m_lastPoint) {
                    ::DispatchMessageA(&msg);
                    break;
                }
                if (m_mode == kModeMove)
                    Move(point);
                else if (auto* dialogBar = dynamic_cast<CXTPDialogBar*>(m_bar))
                    ResizeFree(dialogBar, point);
                else
                    Resize(point);
                break;
            }
            case WM_KEYDOWN:
                // Escape ends the gesture where it is: the bar keeps the place or size of the last
                // step. Other keys are swallowed.
                if (msg.wParam == VK_ESCAPE)
                    done = TRUE;
                break;
            default:
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
                break;
            }
            if (done)
                break;
            // A layout delayed by this message is carried out before the next one, so the next
            // step measures up-to-date windows.
            FlushDelayedLayout();
        }
    }
    // Released only if still held, so that a capture taken over by another window stays with it.
    if (::GetCapture() == m_bar->GetSafeHwnd())
        ::ReleaseCapture();
    XTPHostSetCustomized(m_bar->GetCommandBars());
}

// Carries out one step of a drag: dock at the point if a dock bar there is allowed, otherwise
// float if the flags permit, otherwise leave the bar where it is. The rectangles and the last
// point advance in each case, so the next step's delta stays right.
void CXTPDockContext::Move(CPoint point)
{
    const CSize delta = point - m_lastPoint;
    m_dockingRect.OffsetRect(delta);
    m_floatingRect.OffsetRect(delta);
    CXTPCommandBars* host = m_bar->GetCommandBars();
    const DWORD flags = m_bar->GetFlags();
    CXTPDockBar* current = m_bar->GetDockBar();
    CXTPDockBar* found = XTPHostCanDock(host, point, current);
    if (found && DockPositionAllowed(flags, found->GetPosition())) {
        XTPHostDock(host, m_bar, &m_dockingRect, found);
        // On entering another dock bar the layout runs at once, and the rectangle is taken from
        // the window, whose size may have changed. Within the same dock bar it goes on following
        // the mouse.
        if (found != current) {
            if (m_siteFrame)
                XTPFrameRecalcLayout(m_siteFrame, FALSE);
            m_dockingRect = DockContextWindowRect(m_bar);
        }
    } else if (flags & xtpFlagFloating) {
        // The first step out of a dock bar: the docked size no longer fits, so a floating size is
        // computed and the rectangle is adjusted to the mouse.
        if (!m_bar->IsFloating()) {
            XTPHostFloat(host, m_bar);
            const CSize size = m_bar->CalcDynamicLayout(0, kDockingFloatMode);
            m_floatingRect = CRect(m_floatingRect.TopLeft(), size);
            XTPAdjustRectangle(m_floatingRect, point);
        }
        // Tested again because the call to float the bar may not have succeeded.
        if (m_bar->IsFloating())
            m_bar->SetWindowPos(nullptr, m_floatingRect.left, m_floatingRect.top,
                                m_floatingRect.Width(), m_floatingRect.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_lastPoint = point;
}

void CXTPDockContext::ResizeFree(CXTPDialogBar* bar, CPoint point)
{
    // The rectangle follows the mouse; the bar follows it while it stays above its minimum.
    const CSize delta = point - m_lastPoint;
    // A corner code moves two edges: HTTOPLEFT with a delta of -5,3 moves left by -5 and top by 3.
    if (m_mode == HTLEFT || m_mode == HTTOPLEFT || m_mode == HTBOTTOMLEFT)
        m_floatingRect.left += delta.cx;
    if (m_mode == HTRIGHT || m_mode == HTTOPRIGHT || m_mode == HTBOTTOMRIGHT)
        m_floatingRect.right += delta.cx;
    if (m_mode == HTTOP || m_mode == HTTOPLEFT || m_mode == HTTOPRIGHT)
        m_floatingRect.top += delta.cy;
    if (m_mode == HTBOTTOM || m_mode == HTBOTTOMLEFT || m_mode == HTBOTTOMRIGHT)
        m_floatingRect.bottom += delta.cy;
    m_lastPoint = point;
    // Only the copy is normalized. m_floatingRect may turn inside out when an edge is dragged past
    // its opposite, and must stay so for later deltas to apply to the right edge.
    CRect rect = m_floatingRect;
    rect.NormalizeRect();
    // A move of the mouse along the grabbed edge, or out of every monitor, changes nothing.
    CRect overlap;
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfWindow(bar);
    if (rect.Size() == DockContextWindowRect(bar).Size() || !overlap.IntersectRect(&rect, &work))
        return;
    bar->MoveResize(rect, m_mode);
    bar->Invalidate(FALSE);
}

// The mouse sets one dimension and CalcDynamicLayout finds the size that goes with it. The window
// therefore changes in steps, while m_floatingRect follows the mouse exactly and collects small
// moves until the next size fits.
void CXTPDockContext::Resize(CPoint point)
{
    const CSize delta = point - m_lastPoint;
    int length = 0;
    DWORD mode = XTP_LM_HORZ | XTP_LM_COMMIT;
    switch (m_mode) {
    case HTLEFT:
        m_floatingRect.left += delta.cx;
        length = m_floatingRect.Width();
        break;
    case HTRIGHT:
        m_floatingRect.right += delta.cx;
        length = m_floatingRect.Width();
        break;
    case HTTOP:
        m_floatingRect.top += delta.cy;
        length = m_floatingRect.Height();
        // Tells the layout that length is a height and not a width.
        mode |= XTP_LM_LENGTHY;
        break;
    // The bottom border and the corner codes end up here and change the height.
    default:
        m_floatingRect.bottom += delta.cy;
        length = m_floatingRect.Height();
        mode |= XTP_LM_LENGTHY;
        break;
    }
    // Dragging an edge past its opposite gives a negative length: a width of 120 moved by -150 is
    // -30, passed on as 0.
    const CSize size = m_bar->CalcDynamicLayout(std::max(length, 0), mode);
    const CRect window = DockContextWindowRect(m_bar);
    if (size != window.Size()) {
        CRect target(window.TopLeft(), size);
        // The edge opposite the grabbed one stays fixed. A window from x 100 to 300 dragged at its
        // left to a width of 160 spans 140 to 300.
        if (m_mode == HTLEFT)
            target = CRect(window.right - size.cx, window.top, window.right, window.top + size.cy);
        else if (m_mode == HTTOP)
            target =
                CRect(window.left, window.bottom - size.cy, window.left + size.cx, window.bottom);
        CRect work = CXTPDrawHelpers::GetWorkAreaOfWindow(m_bar);
        CRect overlap;
        // A target wholly outside the work area is not applied, so the bar can't be lost off
        // screen by resizing.
        if (overlap.IntersectRect(&target, &work)) {
            m_bar->SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
            m_bar->Invalidate(FALSE);
        }
    }
    m_lastPoint = point;
}
