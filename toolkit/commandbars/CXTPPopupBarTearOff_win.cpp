// Tear-off popups: the gripper above the items, its hover, and the drag that turns the popup's
// controls into a floating toolbar of the host.
#include "toolkit/commandbars/CXTPPopupBar.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/CXTPShadowsManager.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "platform/fw/CDC.h"
#include "platform/base/WorkOnStack.h"

namespace {

// Pending paints are bounded so that a window that never validates cannot hold the drag.
constexpr int kMaxPaintsPerStep = 64;

}  // namespace

// The flag alone turns the gripper on. The other values wait for TearOff, which looks for a host
// bar with this id and uses the caption and width only if it has to add one.
void CXTPPopupBar::SetTearOffPopup(const CString& caption, UINT barId, int width)
{
    m_tearOffPopup = TRUE;
    m_tearOffCaption = caption;
    m_tearOffId = barId;
    m_tearOffWidth = width;
}

// Height, drawing, hover and drag all ask here, so customizing switches the whole feature off
// without touching the stored settings.
BOOL CXTPPopupBar::HasTearOffGripper() const
{
    return m_tearOffPopup && !IsCustomizeMode();
}

// Returns 0 when there is no gripper, so the layouts can add the result to the margin and also use
// it as a test.
int CXTPPopupBar::TearOffGripperHeight(CDC* dc)
{
    if (!HasTearOffGripper())
        return 0;
    CXTPPaintManager* paint = GetPaintManager();
    return paint ? paint->DrawTearOffGripper(dc, CRect(), FALSE, FALSE).cy : 0;
}

// Only starts the timer; the gripper turns hot on a tick that still finds the cursor over it. Once
// it is hot the timer is already running and is left alone.
void CXTPPopupBar::TrackTearOffGripper(CPoint point)
{
    if (!HasTearOffGripper() || m_gripperHot || !m_tearOffGripper.PtInRect(point))
        return;
    SetSelected(-1);
    SetPopuped(-1);
    SetTimer(kTimerTearOffGripper, kTearOffGripperDelay);
}

// Polls the cursor's real position, because a window without the capture gets no mouse move once
// the pointer has left it.
void CXTPPopupBar::OnTearOffTimer()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (m_tearOffGripper.PtInRect(cursor)) {
        if (!m_gripperHot) {
            m_gripperHot = TRUE;
            Invalidate(FALSE);
        }
    } else if (!m_tearOffDragging) {
        // The timer is stopped here and not while hot, so the highlight is sure to be removed.
        // During a drag neither happens, and the gripper stays hot.
        m_gripperHot = FALSE;
        Invalidate(FALSE);
        KillTimer(kTimerTearOffGripper);
    }
}

void CXTPPopupBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (!HasTearOffGripper() || !m_tearOffGripper.PtInRect(point)) {
        CXTPCommandBar::OnLButtonDown(flags, point);
        return;
    }
    // The drag may end the tracking that holds the popup.
    InternalAddRef();
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    CXTPMouseManager* mouse = XTPMouseManager();
    mouse->LockMouseMove();
    m_tearOffDragging = TRUE;
    TrackTearOff();
    m_tearOffDragging = FALSE;
    mouse->UnlockMouseMove();
    // The drag may have destroyed the window, in which case the base class has nothing left to
    // handle.
    if (GetSafeHwnd())
        CXTPCommandBar::OnLButtonDown(flags, point);
    InternalRelease();
}

// Runs its own message loop until the button is released, Escape is pressed, or the window or its
// capture is lost. Escape undoes nothing: a bar already torn off stays where it is.
void CXTPPopupBar::TrackTearOff()
{
    const HWND captured = ::GetCapture();
    if (captured && captured != m_hWnd)
        return;
    // A copy of the handle, since m_hWnd no longer names the window if it is destroyed during the
    // loop.
    const HWND self = m_hWnd;
    m_tornOffBar = nullptr;
    // The popup's area is fixed in screen coordinates before the drag, because the popup itself
    // may be hidden while points are compared with it.
    CRect reference;
    GetClientRect(&reference);
    ClientToScreen(&reference);
    SetCapture();
    BOOL inside = TRUE;
    // No real point equals this one, so the first mouse move is always handled.
    CPoint last(INT_MIN, INT_MIN);
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        while (::IsWindow(self) && ::GetCapture() == self) {
            MSG msg;
            // GetMessage hands out paints only when nothing else is queued, so a steady stream of
            // mouse moves would leave the screen stale.
            for (int i = 0; i < kMaxPaintsPerStep &&
                            ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
                 ++i)
                ::DispatchMessageA(&msg);
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            if (got == -1 || msg.message == WM_LBUTTONUP)
                break;
            if (msg.message == WM_KEYDOWN) {
                if (msg.wParam == VK_ESCAPE)
                    break;
                // Other keys are swallowed, so that they cannot act on the menu in the middle of a
                // drag.
                continue;
            }
            if (msg.message != WM_MOUSEMOVE) {
                ::DispatchMessageA(&msg);
                continue;
            }
            CPoint point = FW_POINT(msg.lParam);
            ::ClientToScreen(msg.hwnd, &point);
            // Windows also posts mouse moves without any movement, for example after a window is
            // shown or hidden; these must not move the bar again.
            if (point == last) {
                ::DispatchMessageA(&msg);
                continue;
            }
            last = point;
            const BOOL now = TearOffInside(reference, point);
            // TearOff runs only when the pointer crosses the border, while the bar follows every
            // real move.
            if (now != inside) {
                inside = now;
                TearOff(inside, point);
                // Hiding the popup may have taken the capture with it.
                if (::IsWindow(self) && ::GetCapture() != self)
                    SetCapture();
            }
            if (m_tornOffBar)
                MoveTornOffBar(point);
        }
    }
    if (::GetCapture() == self)
        ::ReleaseCapture();
    // The bar belongs to the host from now on.
    CXTPToolBar* torn = m_tornOffBar;
    m_tornOffBar = nullptr;
    // With its items torn off the menu has done its work, so tracking ends. Dropped back inside,
    // the popup stays open.
    if (torn)
        XTPMouseManager()->SendTrackLost();
}

// Switches between the two forms: inside, the popup is shown again and the bar hidden; outside,
// the popup is hidden and the bar shown at the pointer.
void CXTPPopupBar::TearOff(BOOL inside, CPoint screenPoint)
{
    if (inside) {
        if (GetSafeHwnd()) {
            ShowWindow(SW_SHOWNA);
            CastShadow();
        }
        if (CXTPToolBar* bar = m_tornOffBar) {
            m_tornOffBar = nullptr;
            // A tear-off bar leaves the host when hidden.
            bar->SetVisible(FALSE);
        }
        return;
    }
    if (GetSafeHwnd()) {
        XTPShadowsManager()->RemoveShadows(this);
        ShowWindow(SW_HIDE);
    }
    if (m_tornOffBar)
        return;
    CXTPCommandBars* host = GetCommandBars();
    if (!host)
        return;
    // A bar with this id may exist from an earlier tear-off; using it again keeps the host from
    // collecting duplicates.
    CXTPToolBar* bar = host->GetToolBar(m_tearOffId);
    if (bar) {
        if (!bar->IsFloating())
            bar->SetPosition(kBarFloating);
        bar->SetVisible(TRUE);
        host->RecalcFrameLayout();
    } else {
        bar = host->AddCustomBar(m_tearOffCaption, m_tearOffId, TRUE);
        if (!bar)
            return;
        bar->SetMRUWidth(m_tearOffWidth);
        for (int i = 0; i < GetControlCount(); ++i) {
            CXTPControl* control = GetControl(i);
            if (control->GetID() == kIdExpandButton)
                continue;
            CXTPControl* copy = bar->GetControls()->AddCopy(control);
            // Scrolled-out and collapsed states belong to the popup; the copies on the toolbar
            // must not inherit them.
            copy->SetHideFlags(copy->GetHideFlags() & ~(kHideScroll | kHideExpand));
        }
    }
    m_tornOffBar = bar;
    // Measured once and kept, so that following the pointer needs no new layout.
    m_tornOffSize =
        bar->CalcDynamicLayout(-1, XTP_LM_HORZ | XTP_LM_MRUWIDTH | XTP_LM_COMMIT);
    MoveTornOffBar(screenPoint);
    bar->OnUpdateCmdUI(TRUE);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CXTPPopupBar::MoveTornOffBar(CPoint screenPoint)
{
    if (!m_tornOffBar || !m_tornOffBar->GetSafeHwnd())
        return;
    const CPoint origin = TornOffBarOrigin(screenPoint, m_tornOffSize);
    m_tornOffBar->SetWindowPos(nullptr, origin.x, origin.y, m_tornOffSize.cx, m_tornOffSize.cy,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    m_tornOffBar->Invalidate(FALSE);
}
