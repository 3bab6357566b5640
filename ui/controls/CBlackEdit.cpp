// Dark edit: typed text moves the buddy slider at once.
#include "ui/controls/CBlackEdit.h"

#include "ui/controls/CBlackSlider.h"
#include "ui/controls/DarkColors.h"
#include "params/NumberText.h"

#include <algorithm>
#include <cmath>

// Keeps an edit field and its slider in step. Each typed character moves the slider to number *
// m_factor + m_offset; Enter or losing the focus ends the entry, holding the number in the
// slider's range and rewriting the text. m_shownText keeps the last text set by WM_SETTEXT, which
// Escape and entries without a number go back to. The edit control's modify flag tells typed text
// from set text, since setting the text clears it.
BEGIN_MESSAGE_MAP(CBlackEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_SETCURSOR()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CBlackEdit::CBlackEdit() : m_backgroundBrush(kListBackground), m_backgroundColor(kListBackground) {}

void CBlackEdit::PreSubclassWindow()
{
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_NOSIZE | SWP_FRAMECHANGED);
    ModifyStyle(0, WS_BORDER, SWP_NOSIZE | SWP_FRAMECHANGED);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    // The flat border leaves the client area as wide as it was and one pixel lower.
    MoveWindow(window.left, window.top, client.Width(), client.Height() - 1);
    // The style is swapped for m_readOnly, which the key, mouse and cursor handlers test. This
    // file sets the flag nowhere else, so the style must be there before subclassing.
    if (GetStyle() & ES_READONLY) {
        m_readOnly = 1;
        SetReadOnly(FALSE);
    }
    m_shownText = GetWindowText();
}

void CBlackEdit::SetBuddySlider(CBlackSlider* slider, double factor, int offset)
{
    m_buddySlider = slider;
    m_factor = factor;
    m_offset = offset;
    m_fractional = 0;
}

void CBlackEdit::SetBuddySliderFractional(CBlackSlider* slider, double factor, int offset)
{
    // This call clears m_fractional, so the flag has to be set after it.
    SetBuddySlider(slider, factor, offset);
    m_fractional = 1;
}

void CBlackEdit::UpdateBuddySlider()
{
    if (!m_buddySlider || !::IsWindow(m_buddySlider->m_hWnd))
        return;
    CString text = GetWindowText();
    const double n = m_fractional ? LeadingDecimal(text) : LeadingInteger(text);
    double position = n * m_factor + m_offset;
    // A typed decimal names its position exactly, but its product can land a hair under it
    // (0.57 x 100 is 56.99999... in binary), where truncating would take the position below.
    const double nearest = std::round(position);
    // At position 57 the tolerance is 5.7e-8: enough for a rounding error, far too small to lift a
    // real 56.9.
    if (std::fabs(position - nearest) <= 1e-9 * std::max(1.0, std::fabs(nearest)))
        position = nearest;
    m_buddySlider->SetPosFromEdit(TruncateToInt(position));
}

void CBlackEdit::FinishEntry()
{
    // Text that was not typed is left alone, so tabbing through the field changes nothing.
    if (m_readOnly || !m_hWnd || !SendMessage(EM_GETMODIFY) || !m_buddySlider ||
        !::IsWindow(m_buddySlider->m_hWnd))
        return;
    const CString typed = GetWindowText();
    const char* start = typed.GetString();
    while (*start == ' ' || *start == '\t')
        ++start;
    const char* digits = start + (*start == '-' || *start == '+');
    // For whole numbers one digit after an optional sign is enough: "-5" and "12abc" count, "-"
    // and "abc" bring back m_shownText.
    const bool number = m_fractional ? DecimalNumberLength(start) > 0 : (*digits >= '0' && *digits <= '9');
    const double value =
        m_buddySlider->ClampEditValue(m_fractional ? LeadingDecimal(start) : LeadingInteger(start));
    const CString shown = number && std::isfinite(value) ? m_buddySlider->EditText(value) : m_shownText;
    // Text already in its final form is not set again, which spares the parent a change notice.
    // The modify flag then has to be cleared by hand.
    if (shown == typed) {
        SendMessage(EM_SETMODIFY, FALSE);
        return;
    }
    // The new text reaches the parent as a change like any other, and the slider follows it.
    SetWindowText(shown);
    // Setting text sends no WM_CHAR, so the slider must be moved explicitly.
    UpdateBuddySlider();
}

BOOL CBlackEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd || m_readOnly)
        return CEdit::PreTranslateMessage(msg);
    // AltGr reads as Ctrl plus Alt, so the shortcuts require Alt to be up.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, alt = ::GetKeyState(VK_MENU) < 0;
    if (msg->wParam == 'A' && ctrl && !alt) {
        SetSel(0, -1);
        return TRUE;
    }
    if (msg->wParam == VK_RETURN && !ctrl && !alt && m_buddySlider) {
        FinishEntry();
        SetSel(0, -1);
        return TRUE;
    }
    // Taken only while the text is modified. Restoring it clears the flag, so a second Escape goes
    // on to the base class.
    if (msg->wParam == VK_ESCAPE && !ctrl && !alt && m_buddySlider &&
        ::IsWindow(m_buddySlider->m_hWnd) && SendMessage(EM_GETMODIFY)) {
        // The typed entry is taken back: the text from before, and the slider with it.
        SetWindowText(m_shownText);
        UpdateBuddySlider();
        SetSel(0, -1);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void CBlackEdit::OnKillFocus(CWnd*)
{
    // The edit control handles the focus loss first, so the parent's EN_KILLFOCUS comes before any
    // rewriting of the text.
    Default();
    FinishEntry();
}

// Typing does not pass through here, so m_shownText stays at the text from before the entry.
LRESULT CBlackEdit::OnSetText(WPARAM, LPARAM text)
{
    const LRESULT result = Default();
    m_shownText = text ? reinterpret_cast<const char*>(text) : "";
    return result;
}

// Returns 1 whenever the point is over the enabled, visible edit, even with no slider to move.
int CBlackEdit::OnWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowEnabled() || !IsWindowVisible())
        return 0;
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(screenPoint))
        return 0;
    if (m_buddySlider && ::IsWindow(m_buddySlider->m_hWnd)) {
        CRect sliderRect;
        m_buddySlider->GetWindowRect(&sliderRect);
        // The pointer is over the edit, so the slider is handed a point inside its own window
        // instead.
        m_buddySlider->OnWheel(flags, delta, CPoint(sliderRect.left + 5, sliderRect.top + 1));
    }
    return 1;
}

void CBlackEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (m_readOnly)
        return;
    // The base class goes first, so the slider reads the text with the new character in it.
    CEdit::OnChar(ch, repeat, flags);
    UpdateBuddySlider();
}

void CBlackEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!m_readOnly)
        CEdit::OnKeyDown(key, repeat, flags);
}

void CBlackEdit::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (!m_readOnly)
        CEdit::OnKeyUp(key, repeat, flags);
}

void CBlackEdit::OnLButtonDown(UINT flags, CPoint pt)
{
    if (!m_readOnly)
        CEdit::OnLButtonDown(flags, pt);
}

BOOL CBlackEdit::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // TRUE ends the cursor handling, so the text cursor is not set over a read-only field.
    if (m_readOnly)
        return TRUE;
    return CEdit::OnSetCursor(wnd, hitTest, message);
}

HBRUSH CBlackEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(kBlack);
    dc->SetBkColor(m_backgroundColor);
    return m_backgroundBrush;
}
