// A control in customise mode: the press that starts its drag and the drag of its width.
#include "toolkit/commandbars/controls/CXTPControl.h"

#include "platform/fw/CWnd.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "platform/base/WorkOnStack.h"

namespace {

// Handles a press on a control in customise mode, either as a width drag or as a drag and drop of
// the whole control. OnCustomizeMouseDown tries TrackCustomizeResize first, and only for the
// control already marked as the bar's drag control; otherwise it marks this one and runs the drop.
// The width drag has its own message loop under mouse capture and draws an inverted frame on the
// locked screen, so each frame must be erased at exactly the place it was drawn. Layout is
// recalculated only after the drag has ended.
constexpr int kTrackingFrame = 2;

// Inverted, so drawing it twice at the same place erases it.
void XTPDrawWidthTrackingFrame(HDC dc, const CRect& r)
{
    // The side strips leave out the corners, which would otherwise be inverted twice and vanish. A
    // 100x20 frame has two 100x2 strips and two 2x16 ones.
    const int w = r.Width(), h = r.Height();
    ::PatBlt(dc, r.left, r.top, w, kTrackingFrame, DSTINVERT);
    ::PatBlt(dc, r.left, r.bottom - kTrackingFrame, w, kTrackingFrame, DSTINVERT);
    ::PatBlt(dc, r.left, r.top + kTrackingFrame, kTrackingFrame, h - 2 * kTrackingFrame,
             DSTINVERT);
    ::PatBlt(dc, r.right - kTrackingFrame, r.top + kTrackingFrame, kTrackingFrame,
             h - 2 * kTrackingFrame, DSTINVERT);
}

HCURSOR XTPWidthDragCursor()
{
    return ::LoadCursorA(XTPResourceHandle(), MAKEINTRESOURCEA(kCursorWidthDrag));
}

}  // namespace

void CXTPControl::OnCustomizeMouseDown(CPoint point)
{
    CXTPCommandBar* bar = m_parent;
    if (!bar)
        return;
    if (XTPGetDragControl(bar) == this && IsCustomizeResizeAllowed() &&
        TrackCustomizeResize(point))
        return;
    XTPSetDragControl(bar, this);
    CXTPCustomizeDragSource* source = XTPGetDragSource(bar);
    if (!source)
        return;
    // The bar and the drop may both let go of this control.
    InternalAddRef();
    bar->InternalAddRef();
    const DWORD effect = source->DoDragDrop(this, FALSE);
    // The drop may already have taken the control out of its collection or put it on another bar;
    // it is removed here only while it still belongs to this one.
    if ((effect == kDropEffectDelete || effect == kDropEffectMove) && m_controls &&
        m_parent == bar) {
        bar->SetPopuped(-1);
        bar->SetSelected(-1);
        if (XTPGetDragControl(bar) == this)
            XTPSetDragControl(bar, nullptr);
        CXTPControls* controls = m_controls;
        const int count = controls->GetCount();
        // Hands the group start to the next control so the separator survives the removal. This
        // must precede Remove, which changes the positions. For the first of three controls with a
        // group start, the next one gets TRUE here and then FALSE below, since a bar's first
        // control needs no separator.
        if (m_beginGroup && m_index < count - 1)
            controls->GetAt(m_index + 1)->SetBeginGroup(TRUE);
        if (m_index == 0 && count > 1)
            controls->GetAt(1)->SetBeginGroup(FALSE);
        controls->Remove(this);
        bar->OnRecalcLayout();
    }
    // Refreshes the marks of the bars.
    XTPSetDragControl(bar, XTPGetDragControl(bar));
    bar->InternalRelease();
    // This may be the last reference, so no member is touched after it.
    InternalRelease();
}

void CXTPControl::UpdateCustomizeCursor(CPoint point)
{
    if (IsCustomizeResizeAllowed() && InWidthDragZone(m_controlRect, point))
        ::SetCursor(XTPWidthDragCursor());
}

// Returns TRUE once a drag has run, even if it was cancelled or changed nothing, so that the
// caller does not go on to a drag and drop with the same press.
BOOL CXTPControl::TrackCustomizeResize(CPoint point)
{
    CXTPCommandBar* bar = m_parent;
    if (!bar || !bar->GetSafeHwnd() || !InWidthDragZone(m_controlRect, point))
        return FALSE;
    XTPSetDragControl(bar, nullptr);
    bar->Invalidate(FALSE);
    // Paints the bar without its mark now, because the lock taken below holds back normal
    // painting.
    bar->UpdateWindow();
    const HWND barWindow = bar->GetSafeHwnd();
    CRect start = m_controlRect;
    bar->ClientToScreen(&start);
    ::SetCapture(barWindow);
    ::SetCursor(XTPWidthDragCursor());

    const HWND desktop = ::GetDesktopWindow();
    const BOOL locked = ::LockWindowUpdate(desktop);
    // DCX_LOCKWINDOWUPDATE lets this DC draw although the screen is locked.
    const HDC dc = ::GetDCEx(desktop, nullptr,
                             DCX_WINDOW | DCX_CACHE | (locked ? DCX_LOCKWINDOWUPDATE : 0));
    CRect current = start;
    if (dc)
        XTPDrawWidthTrackingFrame(dc, current);

    const int minWidth = GetCustomizeMinWidth();
    const BOOL rightEdge = WidthDragTakesRightEdge(m_controlRect, point.x);
    CPoint screen = point;
    bar->ClientToScreen(&screen);
    // Keeps the distance between pointer and edge, so the edge does not jump to the pointer: with
    // the edge at 200 and a press at 197 it is 3.
    const int offset = (rightEdge ? start.right : start.left) - screen.x;
    BOOL accepted = FALSE;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        // Losing the capture, for example to another window, ends the drag without accepting it.
        while (::GetCapture() == barWindow) {
            MSG msg;
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            // WM_QUIT was taken from the queue here, so it is posted again for the outer message
            // loop to end as well.
            if (got == 0) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            if (got == -1)
                break;
            if (msg.message == WM_MOUSEMOVE) {
                CPoint at = FW_POINT(msg.lParam);
                ::ClientToScreen(msg.hwnd, &at);
                const int edge = WidthDragEdge(start, rightEdge, at.x, offset, minWidth);
                // Redrawn only when the edge moves. The frame is erased at the old position before
                // current changes, then drawn at the new one.
                if (edge != (rightEdge ? current.right : current.left)) {
                    if (dc)
                        XTPDrawWidthTrackingFrame(dc, current);
                    (rightEdge ? current.right : current.left) = edge;
                    if (dc)
                        XTPDrawWidthTrackingFrame(dc, current);
                }
                continue;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                break;
            if (msg.message == WM_LBUTTONUP) {
                accepted = TRUE;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    // Erases the last frame while the screen is still locked, so nothing can have painted over it
    // in between.
    if (dc)
        XTPDrawWidthTrackingFrame(dc, current);
    if (::GetCapture() == barWindow)
        ::ReleaseCapture();
    if (locked)
        ::LockWindowUpdate(nullptr);
    if (dc)
        ::ReleaseDC(desktop, dc);
    XTPSetDragControl(bar, this);
    if (accepted && current.Width() != start.Width()) {
        SetWidth(current.Width());
        bar->OnRecalcLayout();
    }
    bar->m_pending &= ~CXTPCommandBar::kPendingRedraw;
    if (bar->m_redrawLock == 0)
        bar->Invalidate(FALSE);
    return TRUE;
}
