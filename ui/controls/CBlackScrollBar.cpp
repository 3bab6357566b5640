// Dark scroll bar: notifications and the tracking loop.
#include "ui/controls/CBlackScrollBar.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>

#include <commctrl.h>

BEGIN_MESSAGE_MAP(CBlackScrollBar, CScrollBar)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(SBM_SETSCROLLINFO, OnSetScrollInfo)
    ON_MESSAGE(SBM_GETSCROLLINFO, OnGetScrollInfo)
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kRepeatTimer = 23345;
constexpr UINT_PTR kHookTimer = 23346;
}  // namespace

// Destroying the bar also destroys m_alive, and that is how methods still running further up the
// stack learn of it through their weak pointers.
CBlackScrollBar::~CBlackScrollBar() = default;

BOOL CBlackScrollBar::GetScrollInfo(SCROLLINFO* info)
{
    // Size and mask are set here, so the caller may pass an unprepared structure. The track
    // position is not requested.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

RECT* CBlackScrollBar::GetControlRect(RECT* rc)
{
    GetClientRect(rc);
    return rc;
}

int CBlackScrollBar::Metric() const
{
    return ::GetSystemMetrics(IsVertical() ? SM_CYVSCROLL : SM_CXHSCROLL);
}

int CBlackScrollBar::ThumbMetric() const
{
    return ::GetSystemMetrics(IsVertical() ? SM_CYVTHUMB : SM_CXHTHUMB);
}

int CBlackScrollBar::CalcLayout(const RECT& client, ScrollBarLayout& layout, const SCROLLINFO& info)
{
    return CalcScrollBarLayout(client, IsVertical(), Metric(), info, layout);
}

void CBlackScrollBar::NotifyParent(int code, int position)
{
    // Sent, not posted: the parent's code runs to its end before this returns. The position is cut
    // to 16 bits, so 70000 arrives as 4464; a parent with larger ranges can ask for SIF_TRACKPOS,
    // which OnGetScrollInfo answers in full.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                       MAKEWPARAM(code & 0xFFFF, position & 0xFFFF), reinterpret_cast<LPARAM>(m_hWnd));
}

void CBlackScrollBar::OnEnable(BOOL enable)
{
    CScrollBar::OnEnable(enable);
    RedrawBar();
}

void CBlackScrollBar::OnContextMenu(CWnd* wnd, CPoint pt)
{
    CScrollBar::OnContextMenu(wnd, pt);
    RedrawBar();
}

void CBlackScrollBar::OnMouseMove(UINT, CPoint pt)
{
    int hit = ScrollBarHitTest(m_layout, pt);
    // Repaints just when the pointer enters another part; each such change also renews the request
    // for WM_MOUSELEAVE.
    if (hit == m_layout.hitCode)
        return;
    m_layout.hitCode = hit;
    Invalidate(FALSE);
    if (hit != kHitNone) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        _TrackMouseEvent(&tme);
    }
}

void CBlackScrollBar::OnMouseLeave()
{
    // A point outside the client area sends the leave through the same path as a move, which
    // clears the highlight.
    OnMouseMove(0, CPoint(-1, -1));
}

LRESULT CBlackScrollBar::OnSetScrollInfo(WPARAM wParam, LPARAM lParam)
{
    // The redraw flag is withheld from the system control, which would otherwise paint its own
    // bar; the caller's wish in wParam is then met with this class's painting.
    LRESULT result = DefWindowProc(SBM_SETSCROLLINFO, FALSE, lParam);
    if (wParam) {
        Invalidate(FALSE);
        UpdateWindow();
    }
    return result;
}

LRESULT CBlackScrollBar::OnGetScrollInfo(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProc(SBM_GETSCROLLINFO, wParam, lParam);
    auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
    // The drag runs in this class's own loop, so the system control has no current track position.
    // MoveThumbTo sets newValue before it notifies, so a parent asking from inside SB_THUMBTRACK
    // gets the new value.
    if (info && (info->fMask & SIF_TRACKPOS) && m_tracking)
        info->nTrackPos = m_tracking->newValue;
    return result;
}

void CBlackScrollBar::MoveThumbTo(int a)
{
    if (!m_tracking || a == m_tracking->lastThumbPixel)
        return;
    const std::weak_ptr<int> alive = m_alive;
    ScrollBarLayout& l = m_layout;
    // The second pass is for a thumb at the end of its travel. The notification may alter the
    // layout, so the end is read again: with trackStart 17 and travel 100, a is 117, and if travel
    // has become 80 the thumb finishes at 97. A position short of the end takes one pass.
    for (int pass = 0; pass < 2; ++pass) {
        const int value = ScrollBarValueAt(l, a);
        m_tracking->newValue = value;
        // Several pixels can map to one value, so the parent hears of changed values while the
        // thumb still follows each pixel.
        if (value != m_tracking->value) {
            NotifyParent(SB_THUMBTRACK, value);
            // The parent may have destroyed the bar, or its window, in the notification.
            if (alive.expired() || !m_tracking)
                return;
            m_tracking->value = value;
        }
        if (a < l.trackStart + l.travel || pass == 1)
            break;
        a = l.trackStart + l.travel;
    }
    l.thumbStart = a;
    l.thumbEnd = a + l.thumbLength;
    m_tracking->lastThumbPixel = a;
    RedrawBar();
}

void CBlackScrollBar::OnLButtonDown(UINT flags, CPoint pt)
{
    StartTracking(pt, (flags & MK_SHIFT) != 0);
}

void CBlackScrollBar::OnLButtonDblClk(UINT flags, CPoint pt)
{
    // A quick second press arrives as a double click instead of a button-down; without this
    // handler it would start no tracking.
    StartTracking(pt, (flags & MK_SHIFT) != 0);
}

// Every notification runs the parent's code, which may destroy the bar: after each one the bar
// checks that it still exists (alive) before it touches any member.
void CBlackScrollBar::StartTracking(CPoint pt, bool shift)
{
    const std::weak_ptr<int> alive = m_alive;
    ScrollBarLayout& l = m_layout;
    const int c = l.vertical ? pt.y : pt.x;
    m_tracking = std::make_unique<Tracking>();
    m_tracking->window = m_hWnd;
    m_tracking->layout = &l;
    m_tracking->partRect = l.clientRect;
    RECT& part = m_tracking->partRect;
    if (c < l.firstArrowEnd) {
        l.hitCode = kHitFirstArrow;
        // The part number is also the notification code sent later: 0 is SB_LINEUP and 1 is
        // SB_LINEDOWN. The part rectangle shrinks to the arrow, so sliding off it pauses the
        // repeat.
        m_tracking->part = 0;
        (l.vertical ? part.bottom : part.right) = l.firstArrowEnd;
    } else if (c >= l.secondArrowStart) {
        l.hitCode = kHitSecondArrow;
        m_tracking->part = 1;
        (l.vertical ? part.top : part.left) = l.secondArrowStart;
    } else {
        if (c < l.thumbStart || c >= l.thumbEnd) {
            // A press on the track brings the thumb to the pointer and goes on as a drag.
            // MoveThumbTo compares against these two fields, so they are set first. With c 80, a
            // thumb metric of 17, trackStart 17 and travel 100, the thumb moves to 63.
            m_tracking->value = l.position;
            m_tracking->lastThumbPixel = l.thumbStart;
            MoveThumbTo(std::clamp(c - ThumbMetric(), l.trackStart, l.trackStart + l.travel));
            if (alive.expired())
                return;
            if (!m_tracking || !::IsWindow(m_hWnd)) {
                m_tracking.reset();
                return;
            }
        }
        l.hitCode = kHitThumb;
        // A thumb that fills the whole track has nowhere to go, so no drag begins.
        if (l.thumbLength >= l.secondArrowStart - l.firstArrowEnd) {
            m_tracking.reset();
            return;
        }
        m_tracking->part = 4;
        // The drag tolerates a wide margin around the bar: for a bar 17 across, 136 pixels on each
        // side. Beyond it DragMessage puts the thumb back at dragOrigin.
        const int cross = l.crossEnd - l.crossStart;
        const int s = ThumbMetric();
        if (l.vertical)
            part = {l.crossStart - 8 * cross, l.start - 2 * s, l.crossEnd + 8 * cross, l.end + 2 * s};
        else
            part = {l.start - 2 * s, l.crossStart - 8 * cross, l.end + 2 * s, l.crossEnd + 8 * cross};
        // Taken after a possible jump, so leaving the margin returns the thumb to where the jump
        // put it, not to its place before the press.
        l.dragOrigin = l.thumbStart;
        m_tracking->lastThumbPixel = l.thumbStart;
        m_tracking->value = m_tracking->newValue = l.position;
        // Keeps the grip point under the pointer: thumb start 63 and press at 80 give -17, so a
        // move to 90 puts the thumb at 73. With Shift the offset is half the thumb's length, which
        // centres it on the pointer.
        m_tracking->dragOffset = l.dragOrigin - c;
        m_tracking->dragging = 1;
        if (shift)
            m_tracking->dragOffset = -(l.thumbLength / 2);
        SetCapture();
        NotifyParent(SB_THUMBTRACK, m_tracking->value);
        if (alive.expired())
            return;
    }
    // Copied because the loop must still compare and test the handle when the bar's members can no
    // longer be read.
    HWND self = m_hWnd;
    if (!m_tracking || !::IsWindow(self)) {
        m_tracking.reset();
        return;
    }
    // The loop runs while this window holds the capture, so it is taken here for the arrows, and
    // again for a drag whose notification may have lost it.
    SetCapture();
    if (m_tracking->dragging)
        DragMessage(WM_LBUTTONDOWN, pt);
    else
        ArrowMessage(WM_LBUTTONDOWN, pt);
    if (alive.expired())
        return;
    if (m_tracking && m_tracking->dragging)
        RedrawBar();
    RunTrackingLoop(self, alive);
}

// Our own modal loop while the mouse is held; it ends when the capture goes, the window or the
// bar is destroyed, or WM_QUIT arrives (which is posted again for the program's own loop).
void CBlackScrollBar::RunTrackingLoop(HWND self, const std::weak_ptr<int>& alive)
{
    MSG msg;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        // The alive test stands first because the operands after it read members of the bar.
        while (!alive.expired() && m_tracking && ::GetCapture() == self) {
            if (!::GetMessageA(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (alive.expired() || !::IsWindow(self))
                break;
            if (msg.message == WM_TIMER && msg.hwnd == self && msg.wParam == kRepeatTimer) {
                RepeatTick();
            } else if (msg.message == WM_TIMER && msg.hwnd == self && msg.wParam == kHookTimer) {
                TimerHook();
            } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                // Mouse messages are handled here without being dispatched. The position is taken
                // from the screen point, so it does not depend on which window the message was
                // for.
                POINT p = msg.pt;
                ::ScreenToClient(self, &p);
                if (m_tracking && m_tracking->dragging)
                    DragMessage(msg.message, p);
                else
                    ArrowMessage(msg.message, p);
            } else {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    if (alive.expired())
        return;
    // The object can outlive its window, so this is tested apart from alive; the timer and the
    // final repaint need a living window.
    const bool windowLives = ::IsWindow(self) != FALSE;
    if (windowLives && m_tracking && m_tracking->repeatTimer)
        KillTimer(kRepeatTimer);
    m_tracking.reset();
    if (!windowLives)
        return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(self, &cursor);
    // hitCode was fixed to the pressed part during tracking, so the highlight is worked out again
    // from where the cursor is now.
    m_layout.hitCode = ScrollBarHitTest(m_layout, cursor);
    RedrawBar();
}

void CBlackScrollBar::DragMessage(UINT msg, CPoint pt)
{
    if (!m_tracking || msg < 0x200 || msg > 0x2FF)
        return;
    const std::weak_ptr<int> alive = m_alive;
    ScrollBarLayout& l = m_layout;
    if (::PtInRect(&m_tracking->partRect, pt)) {
        int along = l.vertical ? pt.y : pt.x;
        MoveThumbTo(std::clamp(along + m_tracking->dragOffset, l.trackStart, l.trackStart + l.travel));
    } else {
        MoveThumbTo(l.dragOrigin);
    }
    if (alive.expired() || !m_tracking)
        return;
    // The key state also ends a drag whose release message did not arrive.
    if (msg == WM_LBUTTONUP || ::GetKeyState(VK_LBUTTON) >= 0)
        EndTracking();
}

void CBlackScrollBar::ArrowMessage(UINT msg, CPoint pt)
{
    if (!m_tracking || msg < 0x200 || msg > 0x2FF)
        return;
    int inside = ::PtInRect(&m_tracking->partRect, pt) ? 1 : 0;
    bool changed = inside != m_tracking->inside;
    if (changed) {
        m_tracking->inside = inside;
        RedrawBar();
    }
    UINT period;
    if (msg == WM_MOUSEMOVE) {
        // With a double-click time of 500 ms the first repeat comes 400 ms after the press, but 50
        // ms after sliding back onto the arrow.
        period = ::GetDoubleClickTime() / 10;
    } else if (msg == WM_LBUTTONDOWN) {
        m_tracking->repeatTimer = 0;
        period = ::GetDoubleClickTime() * 4 / 5;
    } else if (msg == WM_LBUTTONUP) {
        EndTracking();
        return;
    } else {
        return;
    }
    // Only entering the arrow steps and starts the timer. Leaving does not stop it: RepeatTick
    // sends nothing while the cursor is outside.
    if (inside && changed) {
        m_tracking->repeatTimer = SetTimer(kRepeatTimer, period);
        NotifyParent(m_tracking->part, 0);  // last: nothing of the bar is touched after it
    }
}

void CBlackScrollBar::RepeatTick()
{
    if (!m_tracking)
        return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    int inside = ::PtInRect(&m_tracking->partRect, cursor) ? 1 : 0;
    if (inside != m_tracking->inside) {
        m_tracking->inside = inside;
        RedrawBar();
    }
    if (inside) {
        // Setting the same timer id replaces the running timer, which shortens the long first
        // delay to the repeat rate. It precedes the notification because the bar may be gone
        // afterwards.
        m_tracking->repeatTimer = SetTimer(kRepeatTimer, ::GetDoubleClickTime() / 10);
        NotifyParent(m_tracking->part, 0);  // last
    }
}

void CBlackScrollBar::EndTracking()
{
    ::ReleaseCapture();
    // Releasing the capture sends messages at once, so the tracking state is tested after it. The
    // lost capture ends the loop, and RunTrackingLoop then discards that state.
    if (!m_tracking)
        return;
    if (m_tracking->dragging) {
        const std::weak_ptr<int> alive = m_alive;
        // A drag finishes with SB_THUMBPOSITION followed by SB_ENDSCROLL; an arrow press sends
        // just the latter.
        NotifyParent(SB_THUMBPOSITION, m_tracking->value);
        if (alive.expired())
            return;
        RedrawBar();
    } else if (m_tracking->repeatTimer) {
        KillTimer(kRepeatTimer);
        m_tracking->repeatTimer = 0;
    }
    NotifyParent(SB_ENDSCROLL, 0);  // last
}
