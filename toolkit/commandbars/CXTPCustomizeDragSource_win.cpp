// The drag loop of a customised control and the choice of the bar under the cursor.
#include "toolkit/commandbars/CXTPCustomizeDragSource.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CWnd.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "platform/base/WorkOnStack.h"

namespace {

// Runs a modal mouse loop that drags one control over the registered bars and ends in a drop, a
// copy, a deletion or a cancel. DoDragDrop takes the capture and a reference to the control,
// RunLoop reads messages until the button is released or the capture is lost, and DoDragDrop then
// undoes both. On each mouse move UpdateTarget picks the bar under the cursor and sends it enter,
// over and leave calls. m_target holds the bar that accepted the drag, and it decides both the
// cursor and the result.
CPoint XTPDragMessagePoint(const MSG& msg)
{
    CPoint point = FW_POINT(msg.lParam);
    // Mouse messages carry client coordinates of their window, while the loop compares screen
    // positions across bars.
    if (msg.hwnd)
        ::ClientToScreen(msg.hwnd, &point);
    return point;
}

HCURSOR XTPLoadDragCursor(UINT id)
{
    return ::LoadCursorA(XTPResourceHandle(), MAKEINTRESOURCEA(id));
}

}  // namespace

CXTPCustomizeDragSource::CXTPCustomizeDragSource(CXTPCommandBars* commandBars)
    : m_commandBars(commandBars)
{
    m_cursorDelete = XTPLoadDragCursor(kCursorDragDelete);
    m_cursorMove = XTPLoadDragCursor(kCursorDragMove);
    m_cursorCopy = XTPLoadDragCursor(kCursorDragCopy);
}

// Cursors from LoadCursor are shared resources and must not be destroyed, so nothing is freed
// here.
CXTPCustomizeDragSource::~CXTPCustomizeDragSource() = default;

void CXTPCustomizeDragSource::AddTarget(CXTPCommandBar* bar)
{
    if (bar)
        m_targets.Add(bar);
}

void CXTPCustomizeDragSource::RemoveTarget(CXTPCommandBar* bar)
{
    // Walks from the end, so RemoveAt doesn't shift entries that are still to be checked. A bar
    // added twice has two entries.
    for (INT_PTR i = m_targets.GetSize() - 1; i >= 0; --i)
        if (m_targets[i] == bar)
            m_targets.RemoveAt(i);
    // Forgotten without a leave call, so a bar removed during a drag is not called again as the
    // target.
    if (m_target == bar)
        m_target = nullptr;
}

CWnd* CXTPCustomizeDragSource::CaptureOwner() const
{
    if (m_customizeWnd)
        return m_customizeWnd;
    CXTPCommandBar* bar = m_control ? m_control->GetParent() : nullptr;
    return bar ? bar->GetSite() : nullptr;
}

DWORD CXTPCustomizeDragSource::DoDragDrop(CXTPControl* control, BOOL copyOnly)
{
    // Set before CaptureOwner, which falls back on the site of this control's bar when there is no
    // customisation window.
    m_control = control;
    CWnd* owner = CaptureOwner();
    m_captureWnd = owner ? owner->GetSafeHwnd() : nullptr;
    if (!control || !m_captureWnd) {
        m_control = nullptr;
        return kDropEffectCancel;
    }
    // The control may leave its bar during the drag (a move onto the same bar).
    control->InternalAddRef();
    ::SetCapture(m_captureWnd);
    m_move = FALSE;
    m_copyOnly = copyOnly;
    m_target = nullptr;
    ::GetCursorPos(&m_startPoint);

    const DWORD effect = RunLoop();

    // Tells the bar of a cancelled drag to end its feedback. After a drop m_target is already null
    // and nothing is sent.
    LeaveTarget();
    // Another window may have taken the capture, which ended the loop; that capture is not ours to
    // release.
    if (::GetCapture() == m_captureWnd)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    m_control = nullptr;
    // Balances the reference taken before the loop; the control may be gone afterwards, so it is
    // not touched again.
    control->InternalRelease();
    return effect;
}

DWORD CXTPCustomizeDragSource::RunLoop()
{
    // Stays at cancel until the first mouse move, so a plain click without movement returns cancel
    // and deletes nothing.
    DWORD effect = kDropEffectCancel;
    BOOL dragging = FALSE;
    CPoint last = m_startPoint;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        while (::GetCapture() == m_captureWnd) {
            MSG msg;
            // GetMessage hands out paint messages last, so pending ones are drawn first to keep
            // the bars up to date during a fast drag.
            while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
                ::DispatchMessageA(&msg);
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program's own loop must still see the quit request.
                ::PostQuitMessage((int)msg.wParam);
                return kDropEffectCancel;
            }
            // -1 is a GetMessage error. The capture is tested again because it can be lost while
            // GetMessage waits.
            if (got == -1 || ::GetCapture() != m_captureWnd)
                return kDropEffectCancel;
            // A break inside the switch leaves only the switch, so this flag carries the wish to
            // end the loop.
            BOOL leave = FALSE;
            switch (msg.message) {
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE)
                    return kDropEffectCancel;
                // Auto-repeat sends the key again and again; testing m_move updates the cursor
                // only on a real change.
                if (msg.wParam == VK_CONTROL && m_move) {
                    m_move = FALSE;
                    UpdateCursor();
                }
                break;
            case WM_KEYUP:
                if (msg.wParam == VK_CONTROL && !m_move) {
                    m_move = TRUE;
                    UpdateCursor();
                }
                break;
            case WM_MOUSEMOVE:
                if (!dragging) {
                    if (m_control->GetParent()) {
                        DWORD ignored = 0;
                        m_control->OnCustomizeDragOver(m_control, CPoint(0, 0), ignored);
                    }
                    dragging = TRUE;
                }
                // Each move reads the Ctrl state afresh: held means copy, released means move.
                m_move = (msg.wParam & MK_CONTROL) == 0;
                last = XTPDragMessagePoint(msg);
                UpdateTarget(last);
                // From the first move on, ending the drag without an accepting bar means delete.
                effect = kDropEffectDelete;
                // A move without the left button means its release went unseen, so the drag ends
                // here as a drop.
                leave = (msg.wParam & MK_LBUTTON) == 0;
                break;
            case WM_LBUTTONUP:
                // Only the drop point is updated; the target remains the one chosen by the last
                // move.
                last = XTPDragMessagePoint(msg);
                leave = TRUE;
                break;
            case WM_RBUTTONDOWN:
                return kDropEffectCancel;
            default:
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
                break;
            }
            if (leave)
                break;
        }
    }
    if (!m_target)
        return effect;
    effect = m_move ? kDropEffectMove : kDropEffectCopy;
    CXTPCommandBar* target = m_target;
    // Cleared before the drop, so that LeaveTarget in DoDragDrop doesn't send a leave to a bar
    // that has already taken the drop.
    m_target = nullptr;
    // The drop happens where the button was released.
    CPoint point = last, start = m_startPoint;
    target->ScreenToClient(&point);
    target->ScreenToClient(&start);
    target->OnCustomizeDrop(m_control, effect, point, start);
    return effect;
}

void CXTPCustomizeDragSource::LeaveTarget()
{
    // The member is cleared before the call, so a nested LeaveTarget finds no target and the bar
    // is told only once.
    if (CXTPCommandBar* target = m_target) {
        m_target = nullptr;
        target->OnCustomizeDragLeave();
    }
}

void CXTPCustomizeDragSource::UpdateTarget(CPoint screen)
{
    CXTPCommandBar* found = nullptr;
    // Searched from the end, so where bars overlap the one registered last wins. Bars without a
    // visible window are passed over.
    for (INT_PTR i = m_targets.GetSize() - 1; i >= 0 && !found; --i) {
        CXTPCommandBar* bar = m_targets[i];
        if (!bar->GetSafeHwnd() || !::IsWindowVisible(bar->GetSafeHwnd()))
            continue;
        CRect window;
        bar->GetWindowRect(&window);
        if (window.PtInRect(screen))
            found = bar;
    }
    if (!found) {
        LeaveTarget();
    } else {
        CPoint client = screen;
        found->ScreenToClient(&client);
        if (found == m_target) {
            found->OnCustomizeDragOver(m_control, client);
        } else {
            LeaveTarget();
            // A bar that returns 0 does not become the target, so the next move over it asks again
            // with another enter call.
            if (found->OnCustomizeDragEnter(m_control, client) != 0)
                m_target = found;
        }
    }
    UpdateCursor();
}

void CXTPCustomizeDragSource::UpdateCursor() const
{
    const UINT id = DragCursorId(m_target != nullptr, m_move, m_copyOnly);
    // Any id other than delete and move shows the copy cursor.
    HCURSOR cursor = id == kCursorDragDelete ? m_cursorDelete
                     : id == kCursorDragMove ? m_cursorMove
                                             : m_cursorCopy;
    ::SetCursor(cursor);
}
