// The edit control of the bars and its window.
#include "toolkit/commandbars/controls/CXTPControlEdit.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/ControlRowLayout.h"

// Puts a real edit window on a bar and keeps it in step with its control. SetRect creates the
// window object on first use, attaches it to the bar and places it behind the label. From then on
// CXTPControlEditCtrl sends events back: focus changes, text and colours go through
// IXTPEditWindowOwner, while mouse moves go to the bar in the bar's coordinates. In customise mode
// mouse presses are kept from the edit window and serve the control or the bar instead. Text and
// the read-only state are also held outside the window, as it may be destroyed and made again.
IMPLEMENT_RUNTIMECLASS(CXTPControlEdit, CXTPControl, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlEdit::CreateObject)
CObject* CXTPControlEdit::CreateObject()
{
    return new CXTPControlEdit;
}

// The window.

BOOL CXTPControlEditCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Disabled and read-only edit windows ask with WM_CTLCOLORSTATIC, others with WM_CTLCOLOREDIT,
    // so both are answered. Without a brush, FALSE leaves the colours to the default handling.
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
        IXTPEditWindowOwner* owner = Owner();
        HBRUSH brush = owner ? owner->GetEditBrush((HDC)wParam) : nullptr;
        if (!brush)
            return FALSE;
        if (result)
            *result = (LRESULT)brush;
        return TRUE;
    }
    return CXTPEdit::OnChildNotify(msg, wParam, lParam, result);
}

void CXTPControlEditCtrl::PaintBuffered(int fill)
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paint and therefore destroyed before it, while the paint DC is still valid.
    CXTPBufferDC buffer(paint.GetSafeHdc(), client);
    if (fill >= 0)
        if (CXTPPaintManager* manager = m_control ? m_control->GetPaintManager() : nullptr)
            buffer.FillSolidRect(client, manager->GetColor(fill));
    // The edit window procedure accepts a DC in wParam and draws into it instead of starting its
    // own paint.
    DefWindowProc(WM_PAINT, (WPARAM)buffer.GetSafeHdc(), 0);
}

BOOL CXTPControlEditCtrl::TryContextMenu(CPoint screenPoint)
{
    CXTPCommandBar* bar = m_control ? m_control->GetParent() : nullptr;
    if (!bar || bar->GetPosition() == kBarPopup)
        return FALSE;
    return ShowContextMenu(screenPoint, bar->GetCommandBars());
}

LRESULT CXTPControlEditCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CXTPCommandBar* bar = m_control ? m_control->GetParent() : nullptr;
    const BOOL customize = m_control && m_control->IsCustomizeMode();
    switch (msg) {
    case WM_SETFOCUS: {
        // The edit window handles the focus change first, so the owner is told once its state is
        // up to date.
        const LRESULT result = CXTPEdit::WindowProc(msg, wParam, lParam);
        if (IXTPEditWindowOwner* owner = Owner())
            owner->OnEditSetFocus((HWND)wParam);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CXTPEdit::WindowProc(msg, wParam, lParam);
        if (IXTPEditWindowOwner* owner = Owner())
            owner->OnEditKillFocus();
        return result;
    }
    case WM_DESTROY:
        // The last moment the text can be read from the window; the owner keeps it, then the base
        // class handles the message as usual.
        if (IXTPEditWindowOwner* owner = Owner()) {
            CString text;
            GetWindowText(text);
            owner->KeepEditText(text);
        }
        break;
    case WM_PAINT:
        if (m_control) {
            // The buffer starts as the field the reflected colour message asks for.
            PaintBuffered(m_control->GetEnabled() ? COLOR_WINDOW : -1);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker, as painting fills it in the
        // buffer.
        return TRUE;
    case WM_MOUSEMOVE: {
        const LRESULT result = CXTPEdit::WindowProc(msg, wParam, lParam);
        if (bar && bar->GetSafeHwnd()) {
            // The point is relative to the edit window and must be mapped: if the window sits at
            // (34, 3) on the bar, (5, 5) becomes (39, 8).
            CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
            ::MapWindowPoints(m_hWnd, bar->GetSafeHwnd(), &point, 1);
            bar->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(point.x, point.y));
        }
        return result;
    }
    case WM_LBUTTONDOWN:
        if (customize) {
            // The press is swallowed even when the control may not be selected, so the window
            // neither takes the focus nor moves its caret in customise mode.
            if (bar && bar->IsCustomizable() && !(m_control->GetFlags() & kFlagNoMouseSelect)) {
                CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
                ::MapWindowPoints(m_hWnd, bar->GetSafeHwnd(), &point, 1);
                m_control->OnClick(FALSE, point);
            }
            return 0;
        }
        break;
    case WM_RBUTTONDOWN: {
        CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
        if (customize) {
            if (bar && bar->GetSafeHwnd()) {
                ::MapWindowPoints(m_hWnd, bar->GetSafeHwnd(), &point, 1);
                bar->SendMessage(WM_RBUTTONDOWN, wParam, MAKELPARAM(point.x, point.y));
            }
            return 0;
        }
        if (bar && bar->GetPosition() == kBarPopup)
            return 0;
        // Only the local point becomes a screen position; if no menu shows, the base class still
        // gets the original client coordinates in lParam.
        ClientToScreen(&point);
        if (TryContextMenu(point))
            return 0;
        break;
    }
    case WM_CONTEXTMENU:
        if (!customize && bar && bar->GetPosition() != kBarPopup)
            TryContextMenu(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        // Returning without the base class in every case keeps the edit window's built-in menu
        // from appearing.
        return 0;
    default:
        break;
    }
    return CXTPEdit::WindowProc(msg, wParam, lParam);
}

// The control.

CXTPControlEdit::CXTPControlEdit() : CXTPEditFieldControl(TRUE)
{
    m_type = kControlEdit;
}

CXTPControlEditCtrl* CXTPControlEdit::CreateEditControl()
{
    return new CXTPControlEditCtrl;
}

void CXTPControlEdit::SetReadOnly(BOOL readOnly)
{
    // The flag is kept even without a window; SetRect sends it once there is one.
    m_readOnly = readOnly;
    if (HWND window = GetEditWindow())
        ::SendMessageA(window, EM_SETREADONLY, readOnly, 0);
}

void CXTPControlEdit::SetRect(const CRect& rect)
{
    if (!m_editWnd) {
        m_editWnd = CreateEditControl();
        // Set before the window is attached, since the messages of its creation already look for
        // m_control.
        m_editWnd->SetControl(this);
    }
    HWND barWindow = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    HWND window = m_editWnd->GetSafeHwnd();
    // Even with the same rectangle, work remains if the window is missing, is due to be recreated
    // or belongs to another bar.
    if (rect == m_controlRect && !m_recreate && window && ::GetParent(window) == barWindow)
        return;
    m_controlRect = rect;
    window = AttachEditWindow();
    if (!window)
        return;
    ::SendMessageA(window, EM_SETREADONLY, m_readOnly, 0);
    // With a rectangle of 120x22 at the origin and a label 30 wide, the window spans 34 to 117
    // across and 3 to 19 down.
    const int x = rect.left + m_labelWidth + 4;
    const int y = rect.top + 3;
    XTPEditWindows::Place(window, CRect(x, y, rect.right - 3, rect.bottom - 3), m_hideFlags == 0);
    m_recreate = FALSE;
}

void CXTPControlEdit::OnClick(BOOL keyboard, CPoint point)
{
    if (OnCustomizeClick(point))
        return;
    HWND window = GetEditWindow();
    // A keyboard click executes the control only when its window already has the focus; otherwise
    // it just moves the focus there.
    if (keyboard && window && ::GetFocus() == window) {
        OnExecute();
        return;
    }
    if (window)
        ::SetFocus(window);
}

int CXTPControlEdit::OnHookKeyDown(UINT key)
{
    return key == VK_ESCAPE ? ReturnFocusOnEscape() : 2;
}

void CXTPControlEdit::OnMouseHover()
{
    if (XTPMouseManager()->GetDragLock() == 0)
        CXTPControl::OnMouseHover();
}

int CXTPControlEdit::GetCustomizeMinWidth() const
{
    // Keeps at least 10 pixels beyond the label: a 30 pixel label gives a minimum of 40.
    return m_hasLabel ? m_labelWidth + 10 : 10;
}

BOOL CXTPControlEdit::IsEqual(CXTPControl* other) const
{
    if (!CXTPControl::IsEqual(other))
        return FALSE;
    auto* edit = dynamic_cast<CXTPControlEdit*>(other);
    return edit && edit->m_width == m_width;
}

void CXTPControlEdit::Copy(CXTPControl* source, BOOL recursive)
{
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(source); edit && edit != this) {
        m_width = edit->m_width;
        SetEditText(edit->GetEditText());
        m_hasLabel = edit->m_hasLabel;
        // Goes through the setter so that an existing window changes too, not just the flag.
        SetReadOnly(edit->m_readOnly);
    }
    CXTPControl::Copy(source, recursive);
}

void CXTPControlEdit::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControl::DoPropExchange(px);
    if (px->m_schema > 5) {
        ExchangeBool(px, "HasLabel", &m_hasLabel, FALSE);
        ExchangeIntDefault(px, "Width", &m_width, 0);
    }
    if (px->m_schema > 7) {
        // Exchanged through a local so that loading can apply the value with SetReadOnly. Data of
        // schema 6 or 7 carries label and width but leaves the read-only state as it is.
        BOOL readOnly = m_readOnly;
        ExchangeBool(px, "ReadOnly", &readOnly, FALSE);
        if (px->IsLoading())
            SetReadOnly(readOnly);
    }
}

HBRUSH CXTPControlEdit::GetEditBrush(HDC dc)
{
    // Null makes OnChildNotify return FALSE, so a disabled field gets the system's default
    // colours.
    if (!m_enabled)
        return nullptr;
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}
