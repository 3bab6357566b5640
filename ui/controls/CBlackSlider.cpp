// Dark slider: value, buddy edit, mouse, keys and wheel.
#include "ui/controls/CBlackSlider.h"

#include "ui/controls/CBlackEdit.h"
#include "ui/controls/SliderGeometry.h"
#include "params/NumberText.h"

#include <algorithm>
#include <cmath>

// Turns mouse, key, wheel and edit input into a position held in the slider's own fields, not in
// the trackbar underneath. Most input goes through SetPos, which limits the value, writes the
// buddy edit and repaints; the handler then posts a scroll notice to the parent. A drag runs from
// button down through moves to button up, sharing the drag state, the press position and the
// changed flag. A press on the tick band follows a separate path that jumps between ticks. The
// wheel has no release, so a timer ends its scrolling.
BEGIN_MESSAGE_MAP(CBlackSlider, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kGlowTimer = 0;
constexpr UINT kGlowPeriodMs = 80;
// The test is "greater than", so the glow ends on the eleventh timer tick, about 880 ms after the
// last wheel step.
constexpr int kGlowTicks = 10;
// Ticks are 6 pixels high; a press above this y counts as aimed at them even when it misses.
constexpr int kTickBand = 7;
}  // namespace

// Posts instead of sending, so the parent handles the notice after the current handler has moved
// on. MAKEWPARAM keeps only 16 bits of the position: -1 arrives as 0xFFFF and has to be read as a
// signed short.
void CBlackSlider::NotifyParent(int code)
{
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, m_position), reinterpret_cast<LPARAM>(m_hWnd));
}

// Only stores the range: the position is not limited to it until the next SetPos, and nothing is
// repainted.
void CBlackSlider::SetRange(int minimum, int maximum, int displayMode)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_displayMode = displayMode;
}

void CBlackSlider::SetPos(int position, BOOL)
{
    // std::clamp needs its low bound not to exceed its high one, so a maximum below the minimum is
    // treated as equal to the minimum.
    m_position = m_unbounded ? position : std::clamp(position, m_minimum, std::max(m_minimum, m_maximum));
    if (m_buddyEdit && ::IsWindow(m_buddyEdit->m_hWnd)) {
        // The edit shows its own units: position 30 with offset 10 and factor 0.5 is written as
        // 10.
        m_buddyEdit->SetWindowText(EditText((m_position - m_offset) * m_factor));
        m_buddyEdit->RedrawNow();
    }
    if (m_hWnd)
        RedrawNow();
}

CString CBlackSlider::EditText(double value) const
{
    CString text;
    if (m_fractional) {
        CString pattern;
        // The format is built in two steps: with 2 decimals the pattern becomes "%.2f", and 1.5 is
        // written as "1.50".
        pattern.Format("%%.%df", m_decimals);
        text.Format(pattern, value);
    } else {
        text.Format("%d", TruncateToInt(value));
    }
    return text;
}

double CBlackSlider::ClampEditValue(double value) const
{
    if (m_unbounded)
        return value;
    const double a = (m_minimum - m_offset) * m_factor;
    const double b = (std::max(m_minimum, m_maximum) - m_offset) * m_factor;
    // A negative factor swaps the ends. Range 0 to 100 with offset 50 and factor -0.5 gives a = 25
    // and b = -25, so the bounds are sorted first.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// The edit is not owned, and SetPos reads its window handle through this pointer, so the object
// must outlive the link.
void CBlackSlider::LinkEdit(CBlackEdit* edit, double factor, int offset)
{
    m_buddyEdit = edit;
    m_factor = factor;
    m_offset = offset;
    m_fractional = 0;
}

void CBlackSlider::LinkEditInverse(CBlackEdit* edit, double divisor, int offset)
{
    m_buddyEdit = edit;
    // A divisor of 10 makes position 25 read "2.50" with offset 0 and two decimals; a zero divisor
    // falls back to factor 1.
    m_factor = divisor == 0 ? 1.0 : 1.0 / divisor;
    m_offset = offset;
    m_fractional = 1;
}

void CBlackSlider::SetDragMode(BOOL relative, BOOL unbounded, float sensitivity)
{
    m_relativeDrag = relative;
    m_unbounded = unbounded;
    m_dragSensitivity = sensitivity;
}

void CBlackSlider::SetActive(BOOL active)
{
    if (active == m_active)
        return;
    KillTimer(kGlowTimer);
    m_glow = 0;
    m_active = active;
    Invalidate(TRUE);
}

void CBlackSlider::AddTick(int position, BOOL marked)
{
    // The mark is folded into the number: 50 becomes 10050 and -50 becomes -10050. TickValue
    // undoes this, so plain positions must stay between -9999 and 9999.
    m_ticks.push_back(marked ? (position < 0 ? position - 10000 : position + 10000) : position);
}

void CBlackSlider::SetEndLabels(const char* left, const char* right)
{
    m_leftCaption = left;
    m_rightCaption = right;
}

// Bypasses SetPos so that the text being typed in the edit is not rewritten, and reports the
// change as already finished.
void CBlackSlider::SetPosFromEdit(int position)
{
    m_position = m_unbounded ? position : std::clamp(position, m_minimum, std::max(m_minimum, m_maximum));
    RedrawNow();
    NotifyParent(SB_ENDSCROLL);
    m_changed = 0;
}

int CBlackSlider::ClientWidth() const
{
    CRect rc;
    GetClientRect(&rc);
    return rc.Width();
}

bool CBlackSlider::SetValueAt(int x)
{
    int v = SliderValueAt(x, m_minimum, m_maximum, ClientWidth());
    if (v == m_position)
        return false;
    int before = m_position;
    SetPos(v, TRUE);
    // SetPos may limit the value back to where it was, so the result is compared again before a
    // change is reported.
    return m_position != before;
}

int CBlackSlider::TickAt(CPoint pt) const
{
    const int w = ClientWidth();
    for (size_t i = 0; i < m_ticks.size(); ++i) {
        int t = TickValue(m_ticks[i]);
        if (t < m_minimum || t > m_maximum)
            continue;
        int x = SliderThumbX(t, m_minimum, m_maximum, w);
        // The hit box is centred on the 20 pixel thumb that starts at x, and is the same rectangle
        // the painting uses. Where ticks overlap, the first in the list wins.
        if (CRect(x + 8, 0, x + 12, 6).PtInRect(pt))
            return static_cast<int>(i);
    }
    return -1;
}

void CBlackSlider::OnLButtonDown(UINT flags, CPoint pt)
{
    if (!m_active)
        return;
    m_tickPress = 0;
    if (m_dragState) {
        CSliderCtrl::OnLButtonDown(flags, pt);
        return;
    }
    m_dragState = 1;
    m_changed = 0;
    m_pressPosition = m_position;
    m_pressPoint = m_currentPoint = pt;
    SetCapture();
    SetFocus();
    // A relative drag starts from the current value, so the press itself moves nothing.
    if (m_relativeDrag)
        return;
    if (!m_ticks.empty()) {
        int tick = TickAt(pt);
        if (tick >= 0 || pt.y < kTickBand) {
            if (tick >= 0) {
                SetPos(TickValue(m_ticks[tick]), TRUE);
                m_changed = 1;
                NotifyParent(SB_THUMBTRACK);
            }
            // The trackbar underneath is not told: its own paging and end-of-tracking notices
            // would reach the parent as values the dark slider never had.
            m_dragState = 0;
            m_tickPress = 1;
            return;
        }
    }
    if (SetValueAt(pt.x)) {
        m_changed = 1;
        NotifyParent(SB_THUMBTRACK);
    }
    RedrawNow();
}

void CBlackSlider::OnMouseMove(UINT flags, CPoint pt)
{
    if (!m_active)
        return;
    if (m_dragState) {
        if (m_relativeDrag) {
            m_currentPoint = pt;
            // Measured from the press and not from the last move, so rounding does not add up.
            // With range 0 to 99, client width 199 and sensitivity 1, moving 20 pixels adds 100 /
            // 200 * 20 = 10.
            int v = m_pressPosition +
                    static_cast<int>(static_cast<float>(m_maximum + 1 - m_minimum) * m_dragSensitivity /
                                     static_cast<float>(std::max(ClientWidth() + 1, 1)) *
                                     static_cast<float>(pt.x - m_pressPoint.x));
            if (v != m_position) {
                SetPos(v, FALSE);
                m_changed = 1;
                NotifyParent(SB_THUMBTRACK);
                RedrawNow();
            }
            return;
        }
        if (SetValueAt(pt.x)) {
            m_changed = 1;
            NotifyParent(SB_THUMBTRACK);
            m_hoveredTick = -1;
            // The value span of one pixel: 1000 values over 200 pixels light a tick within 5 of
            // the position.
            double closeBy = static_cast<double>(m_maximum - m_minimum) / std::max(ClientWidth(), 1);
            for (size_t i = 0; i < m_ticks.size(); ++i) {
                if (std::abs(TickValue(m_ticks[i]) - m_position) <= closeBy) {
                    m_hoveredTick = static_cast<int>(i);
                    break;
                }
            }
            RedrawNow();
        }
        return;
    }
    if (!m_ticks.empty()) {
        int tick = TickAt(pt);
        if (m_tickPress && tick >= 0 && TickValue(m_ticks[tick]) != m_position) {
            SetPos(TickValue(m_ticks[tick]), TRUE);
            NotifyParent(SB_THUMBTRACK);
        }
        if (tick != m_hoveredTick) {
            m_hoveredTick = tick;
            Invalidate(TRUE);
        }
    }
    CSliderCtrl::OnMouseMove(flags, pt);
}

void CBlackSlider::OnLButtonUp(UINT flags, CPoint pt)
{
    if (!m_active) {
        ::ReleaseCapture();
        return;
    }
    m_tickPress = 0;
    m_hoveredTick = -1;
    if (!m_dragState) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate(TRUE);
        CSliderCtrl::OnLButtonUp(flags, pt);
        return;
    }
    m_pressPosition = -1;
    m_currentPoint = pt;
    ::ReleaseCapture();
    // A relative drag reports its end even if the mouse never moved; an absolute one does so only
    // after a change.
    if (m_relativeDrag) {
        m_changed = 1;
    } else if (SetValueAt(pt.x)) {
        NotifyParent(SB_THUMBTRACK);
        m_changed = 1;
    }
    if (m_changed) {
        NotifyParent(SB_ENDSCROLL);
        m_changed = 0;
    }
    m_dragState = 0;
    RedrawNow();
}

void CBlackSlider::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const int lo = m_minimum;
    const int hi = m_maximum + 1;
    int step = 0;
    int code = 0;
    switch (key) {
    case VK_PRIOR: step = -GetPageSize(); code = SB_PAGEUP; break;
    case VK_NEXT: step = GetPageSize(); code = SB_PAGEDOWN; break;
    case VK_LEFT:
    case VK_UP: step = -GetLineSize(); code = SB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: step = GetLineSize(); code = SB_LINEDOWN; break;
    case VK_HOME:
    // Swallowed here, so the trackbar underneath does not move its own position.
    case VK_END: return;
    default: CSliderCtrl::OnKeyDown(key, repeat, flags); return;
    }
    SetPos(SliderWrap(m_position + step, lo, hi), FALSE);
    RedrawNow();
    NotifyParent(code);
}

void CBlackSlider::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    // A held key repeats key-down, so the end of scrolling is reported once, on release.
    case VK_DOWN: NotifyParent(SB_ENDSCROLL); return;
    case VK_HOME:
    case VK_END: return;
    default: CSliderCtrl::OnKeyUp(key, repeat, flags);
    }
}

int CBlackSlider::OnWheel(UINT, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowVisible() || !m_active)
        return 0;
    CRect window;
    GetWindowRect(&window);
    // Both the window rectangle and the point are in screen coordinates.
    if (!window.PtInRect(screenPoint))
        return 0;
    if (delta == 0)
        return 1;
    // One step per message whatever the size of delta; turning the wheel forward lowers the value.
    int v = m_position + (delta > 0 ? -1 : 1);
    if (!(m_relativeDrag && m_unbounded))
        v = std::clamp(v, m_minimum, m_maximum + 1);
    SetPos(v, FALSE);
    RedrawNow();
    m_changed = 1;
    NotifyParent(SB_THUMBTRACK);
    RedrawNow();
    // Setting the same timer again restarts it, so a run of wheel steps produces one end notice,
    // after the last step.
    SetTimer(kGlowTimer, kGlowPeriodMs);
    m_glow = 0;
    return 1;
}

BOOL CBlackSlider::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(pt))
        OnWheel(flags, delta, pt);
    else if (HWND parent = ::GetParent(m_hWnd))
        ::SetFocus(parent);
    return CSliderCtrl::OnMouseWheel(flags, delta, pt);
}

void CBlackSlider::OnTimer(UINT_PTR id)
{
    if (id == kGlowTimer) {
        if (++m_glow > kGlowTicks) {
            KillTimer(kGlowTimer);
            NotifyParent(SB_ENDSCROLL);
            m_changed = 0;
            m_glow = 0;
        }
        RedrawNow();
    }
    CSliderCtrl::OnTimer(id);
}

void CBlackSlider::OnSetFocus(CWnd* old)
{
    CSliderCtrl::OnSetFocus(old);
    if (!m_hasFocus) {
        m_hasFocus = 1;
        RedrawNow();
    }
}

void CBlackSlider::OnKillFocus(CWnd* next)
{
    CSliderCtrl::OnKillFocus(next);
    if (m_hasFocus) {
        m_hasFocus = 0;
        RedrawNow();
    }
}
