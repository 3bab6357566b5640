// Navigate buttons of a tab strip: placement, hot state, the held-press loop and the glyphs.
#include "toolkit/docking/CXTPTabManagerNavigateButton.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"
#include "toolkit/docking/XTPTabNavigateButtonsInternal.h"
#include "platform/base/WorkOnStack.h"

#include <windowsx.h>

namespace xtp_tab_navigate {

// Places, tracks, presses and draws the scroll and close buttons of a tab strip. AdjustRect gives
// a button the rectangle that hover, press and drawing then rely on, and an empty rectangle means
// the button is hidden. A press runs a modal loop in PerformClick, which sends ticks while the
// button is held and one final call after a release over it. The arrows use the ticks to move the
// manager's scroll offset, while the base OnExecute reports the final click to the manager. The
// loop's wait goes through one procedure shared by all buttons.
DWORD WaitForTabMessage(DWORD timeoutMs)
{
    return ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_ALLINPUT);
}

// Must not be null, since the press loop calls it unchecked; XTPSetTabMessageWait keeps to this.
XTPTabMessageWaitProc g_waitProc = WaitForTabMessage;

}  // namespace xtp_tab_navigate

XTPTabMessageWaitProc XTPSetTabMessageWait(XTPTabMessageWaitProc proc)
{
    XTPTabMessageWaitProc old = xtp_tab_navigate::g_waitProc;
    // Null puts the standard wait back. The procedure returned can be passed in again to undo a
    // replacement.
    xtp_tab_navigate::g_waitProc = proc ? proc : xtp_tab_navigate::WaitForTabMessage;
    return old;
}

CXTPTabManagerNavigateButton::CXTPTabManagerNavigateButton(CXTPTabManager* manager, int id,
                                                           int displayMode)
    : m_id(id), m_displayMode(displayMode), m_manager(manager)
{
}

void CXTPTabManagerNavigateButton::AdjustRect(CRect& rect)
{
    PlaceNavigateButton(rect, m_rect,
                        m_displayMode == kTabNavigateAutomatic || m_displayMode == kTabNavigateAlways,
                        m_manager->GetPosition());
}

// Buttons other than the arrows act once, on the final click.
void CXTPTabManagerNavigateButton::OnExecute(BOOL tick)
{
    if (!tick)
        m_manager->OnNavigateButtonClick(m_id, this);
}

void CXTPTabManagerNavigateButton::AdjustArrowRect(CRect& rect)
{
    const int position = m_manager->GetPosition();
    const int marginLeft = m_manager->GetPaintManager()->GetAppearanceSet()->GetHeaderMargin().left;
    // The length is measured before PlaceNavigateButton takes this button's place off rect, so the
    // test sees the room as it is without the button.
    const BOOL shown =
        IsArrowNeeded(m_manager->GetLayout(), m_manager->GetItemsLength(),
                      m_manager->GetScrollOffset(), marginLeft, TabLengthAlong(rect, position));
    PlaceNavigateButton(rect, m_rect, shown, position);
}

void CXTPTabManagerNavigateButton::AdjustWidth(int& available)
{
    available -= NavigateButtonReserve(m_displayMode, m_manager->GetPosition());
}

// Holding the button repeats OnExecute(TRUE) every scroll period; the loop sleeps in the
// message wait between periods instead of spinning.
void CXTPTabManagerNavigateButton::PerformClick(HWND window, CPoint point)
{
    // A capture already held on this thread means another drag or press is running, and a second
    // loop must not start inside it.
    if (::GetCapture() || !m_enabled)
        return;
    ::SetCapture(window);
    DWORD lastTick = ::GetTickCount();
    BOOL click = FALSE;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        for (;;) {
            // Checked on each pass because a tick can cause a layout, and PlaceArrow then disables
            // an arrow that has reached its end.
            if (m_enabled) {
                const DWORD now = ::GetTickCount();
                // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to
                // 0x00000010 it gives 32 ms.
                if (now - lastTick > kTabScrollTickMs) {
                    lastTick = now;
                    OnExecute(TRUE);
                }
            }
            // The point is the last one seen, but it is tested again on each pass because a scroll
            // tick may have moved or emptied the rectangle.
            const BOOL pressed = m_rect.PtInRect(point);
            if (pressed != m_pressed) {
                m_pressed = pressed;
                m_manager->RedrawControl();
            }
            MSG msg;
            // Waiting starts only once the queue is empty: MsgWaitForMultipleObjects doesn't wake
            // for messages that were already there at an earlier look.
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                xtp_tab_navigate::g_waitProc(kTabScrollTickMs);
                continue;
            }
            // The quit message has been taken off the queue, so it is posted again for the outer
            // message loop to end on.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // Something else took the capture. The message already removed is still delivered, and
            // the press ends without a click.
            if (::GetCapture() != window) {
                ::DispatchMessageA(&msg);
                break;
            }
            if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN ||
                (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
                break;
            // Other key presses are swallowed while the button is held.
            if (msg.message == WM_KEYDOWN)
                continue;
            if (msg.message == WM_MOUSEMOVE) {
                point = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
                continue;
            }
            if (msg.message == WM_LBUTTONUP) {
                // m_pressed was set at the top of this pass, so a release after the pointer has
                // left the button doesn't count as a click.
                click = m_pressed;
                break;
            }
            ::DispatchMessageA(&msg);
        }
    }
    // If the capture was lost, it may belong to another window by now and must be left alone.
    if (::GetCapture() == window)
        ::ReleaseCapture();
    m_pressed = FALSE;
    PerformMouseMove(window, point);
    m_manager->RedrawControl();
    // Comes last, after the capture and the gesture scope have ended, so a handler starts with no
    // press pending and no member is read once it returns.
    if (click)
        OnExecute(FALSE);
}

void CXTPTabManagerNavigateButton::PerformMouseMove(HWND window, CPoint point)
{
    const BOOL inside = m_rect.PtInRect(point);
    if (!inside && m_hot) {
        m_hot = FALSE;
        m_manager->RedrawControl();
    } else if (inside && m_enabled && !m_hot) {
        m_hot = TRUE;
        m_manager->RedrawControl();
        // TME_LEAVE asks for a single WM_MOUSELEAVE, so it is requested again on each entry.
        // Without it, a pointer that goes straight out of the window would leave the button hot,
        // as no further move arrives.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        ::TrackMouseEvent(&track);
    }
}

void CXTPTabManagerNavigateButton::Draw(CDC* dc)
{
    if (m_rect.IsRectEmpty())
        return;
    CRect rect = m_rect;
    m_manager->GetPaintManager()->GetColorSet()->FillNavigateButton(dc, this, rect);
    // Read after the fill, so the text colour that the colour set leaves in the DC becomes the
    // glyph's colour.
    const COLORREF glyph = ::GetTextColor(*dc);
    CXTPPenDC pen(*dc, glyph);
    if (m_enabled) {
        CXTPBrushDC brush(*dc, glyph);
        DrawGlyph(dc, rect);
    } else {
        // A disabled arrow is drawn as an outline only.
        ScopedSelect hollow(*dc, ::GetStockObject(NULL_BRUSH));
        DrawGlyph(dc, rect);
    }
}

void CXTPTabManager::CNavigateButtonArrow::PlaceArrow(CRect& rect, BOOL enabled)
{
    m_enabled = enabled;
    // Outside automatic mode the base rule applies, which shows the arrow only in the always mode,
    // whether or not the items need scrolling.
    if (m_displayMode == kTabNavigateAutomatic)
        AdjustArrowRect(rect);
    else
        CXTPTabManagerNavigateButton::AdjustRect(rect);
}

void CXTPTabManager::CNavigateButtonArrowLeft::AdjustRect(CRect& rect)
{
    PlaceArrow(rect, IsLeftArrowEnabled(m_manager->GetScrollOffset()));
}

void CXTPTabManager::CNavigateButtonArrowRight::AdjustRect(CRect& rect)
{
    // The length is taken while rect still includes this button's place; PlaceArrow cuts it off
    // afterwards.
    PlaceArrow(rect, IsRightArrowEnabled(m_manager->GetItemsLength(), m_manager->GetScrollOffset(),
                                         TabLengthAlong(rect, m_manager->GetPosition())));
}

void CXTPTabManager::CNavigateButtonArrowLeft::OnExecute(BOOL tick)
{
    // The offset is zero or negative and SetScrollOffset turns positive values into 0, so the last
    // step back to the start may be a shorter one.
    if (tick)
        m_manager->SetScrollOffset(m_manager->GetScrollOffset() + kTabScrollStep);
}

void CXTPTabManager::CNavigateButtonArrowRight::OnExecute(BOOL tick)
{
    // SetScrollOffset sets no limit at this end; the ticks stop when a layout disables the arrow.
    if (tick)
        m_manager->SetScrollOffset(m_manager->GetScrollOffset() - kTabScrollStep);
}

void CXTPTabManager::CNavigateButtonArrowLeft::DrawGlyph(CDC* dc, CRect rect)
{
    const CPoint c = rect.CenterPoint();
    POINT pts[3];
    // Around a centre of (10, 10) the points are (12, 5), (8, 9) and (12, 13), a triangle pointing
    // left. On a vertical strip it points up.
    if (IsHorizontalTabPosition(m_manager->GetPosition()))
        pts[0] = {c.x + 2, c.y - 5}, pts[1] = {c.x - 2, c.y - 1}, pts[2] = {c.x + 2, c.y + 3};
    else
        pts[0] = {c.x - 5, c.y + 2}, pts[1] = {c.x - 1, c.y - 2}, pts[2] = {c.x + 3, c.y + 2};
    ::Polygon(*dc, pts, 3);
}

void CXTPTabManager::CNavigateButtonArrowRight::DrawGlyph(CDC* dc, CRect rect)
{
    const CPoint c = rect.CenterPoint();
    POINT pts[3];
    // Mirror image of the left arrow: it points right, or down on a vertical strip.
    if (IsHorizontalTabPosition(m_manager->GetPosition()))
        pts[0] = {c.x - 2, c.y - 5}, pts[1] = {c.x + 2, c.y - 1}, pts[2] = {c.x - 2, c.y + 3};
    else
        pts[0] = {c.x - 5, c.y - 2}, pts[1] = {c.x - 1, c.y + 2}, pts[2] = {c.x + 3, c.y - 2};
    ::Polygon(*dc, pts, 3);
}

// Four one-pixel lines make a cross two pixels wide.
void CXTPTabManager::CNavigateButtonClose::DrawGlyph(CDC* dc, CRect r)
{
    // LineTo leaves out its end pixel. In a 14 by 15 rectangle at the origin the first line runs
    // from (3, 3) towards (10, 10) and stops at (9, 9), and the third runs from (3, 9) up to (9,
    // 3), so both strokes cover rows 3 to 9.
    dc->MoveTo(r.left + 3, r.top + 3);
    dc->LineTo(r.right - 4, r.bottom - 5);
    dc->MoveTo(r.left + 4, r.top + 3);
    dc->LineTo(r.right - 3, r.bottom - 5);
    dc->MoveTo(r.left + 3, r.bottom - 6);
    dc->LineTo(r.right - 4, r.top + 2);
    dc->MoveTo(r.left + 4, r.bottom - 6);
    dc->LineTo(r.right - 3, r.top + 2);
}
