// The edit control of the bars and its window.
#include "CXTPControlEdit.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/ControlRowLayout.h"

IMPLEMENT_RUNTIMECLASS(CXTPControlEdit, CXTPControl, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlEdit::CreateObject)
CObject* CXTPControlEdit::CreateObject()
{
    return new CXTPControlEdit;
}

namespace XTPEditWindows {

BOOL CreateOn(CXTPEdit* edit, CXTPControl* control, const CString& text)
{
    CXTPCommandBar* bar = control->GetParent();
    if (!bar || !bar->GetSafeHwnd())
        return FALSE;
    if (!edit->CreateEx(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), bar, 0))
        return FALSE;
    if (CXTPPaintManager* paint = control->GetPaintManager())
        edit->SendMessage(WM_SETFONT, (WPARAM)paint->GetIconFont()->GetSafeHandle(), FALSE);
    if (!text.IsEmpty())
        edit->SetWindowText(text);
    if (!control->GetEnabled())
        edit->EnableWindow(FALSE);
    return TRUE;
}

void Place(HWND window, const CRect& rc, BOOL show)
{
    ::SetWindowPos(window, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void Show(HWND window, BOOL show)
{
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void ReturnFocus(CXTPControl* control, BOOL refreshCommands)
{
    CXTPCommandBar* bar = control->GetParent();
    if (!bar)
        return;
    HWND remembered = bar->GetRememberedFocus();
    ::SetFocus(remembered && ::IsWindow(remembered) ? remembered : nullptr);
    if (bar->GetSafeHwnd()) {
        bar->Invalidate(FALSE);
        if (refreshCommands)
            bar->OnUpdateCmdUI(TRUE);
    }
}

void OnSetFocus(CXTPControl* control, HWND window, HWND previous)
{
    CXTPCommandBar* bar = control->GetParent();
    if (!bar)
        return;
    if (!bar->GetRememberedFocus()) {
        HWND remembered = previous;
        if (!remembered)
            if (CWnd* site = bar->GetSite())
                remembered = site->GetSafeHwnd();
        bar->SetRememberedFocus(remembered);
    }
    bar->SetPopuped(-1);
    bar->SetTrackingMode(kTrackingOn, FALSE);
    bar->SetSelected(control->GetIndex(), FALSE);
    XTPMouseManager()->LockMouseMove();
    bar->SetActiveEdit(control);
    ::PostMessageA(window, EM_SETSEL, 0, -1);
}

void OnKillFocus(CXTPControl* control)
{
    XTPMouseManager()->UnlockMouseMove();
    if (CXTPCommandBar* bar = control->GetParent())
        if (bar->GetActiveEdit() == control)
            bar->SetActiveEdit(nullptr);
}

}  // namespace XTPEditWindows

// The window.

void CXTPControlEditCtrl::OnOwnerSetFocus(HWND previous)
{
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(m_control))
        edit->OnEditSetFocus(previous);
}

void CXTPControlEditCtrl::OnOwnerKillFocus()
{
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(m_control))
        edit->OnEditKillFocus();
}

void CXTPControlEditCtrl::SaveText()
{
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(m_control))
        GetWindowText(edit->m_editText);
}

HBRUSH CXTPControlEditCtrl::OwnerEditBrush(HDC dc)
{
    auto* edit = dynamic_cast<CXTPControlEdit*>(m_control);
    return edit ? edit->GetEditBrush(dc) : nullptr;
}

BOOL CXTPControlEditCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
        HBRUSH brush = OwnerEditBrush((HDC)wParam);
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
    CXTPBufferDC buffer(paint.GetSafeHdc(), client);
    if (fill >= 0)
        if (CXTPPaintManager* manager = m_control ? m_control->GetPaintManager() : nullptr)
            buffer.FillSolidRect(client, manager->GetColor(fill));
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
        const LRESULT result = CXTPEdit::WindowProc(msg, wParam, lParam);
        if (m_control)
            OnOwnerSetFocus((HWND)wParam);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CXTPEdit::WindowProc(msg, wParam, lParam);
        if (m_control)
            OnOwnerKillFocus();
        return result;
    }
    case WM_DESTROY:
        if (m_control)
            SaveText();
        break;
    case WM_PAINT:
        if (m_control) {
            // The buffer starts as the field the reflected colour message asks for.
            PaintBuffered(m_control->GetEnabled() ? COLOR_WINDOW : -1);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_MOUSEMOVE: {
        const LRESULT result = CXTPEdit::WindowProc(msg, wParam, lParam);
        if (bar && bar->GetSafeHwnd()) {
            CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
            ::MapWindowPoints(m_hWnd, bar->GetSafeHwnd(), &point, 1);
            bar->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(point.x, point.y));
        }
        return result;
    }
    case WM_LBUTTONDOWN:
        if (customize) {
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
        ClientToScreen(&point);
        if (TryContextMenu(point))
            return 0;
        break;
    }
    case WM_CONTEXTMENU:
        if (!customize && bar && bar->GetPosition() != kBarPopup)
            TryContextMenu(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        return 0;
    default:
        break;
    }
    return CXTPEdit::WindowProc(msg, wParam, lParam);
}

// The control.

CXTPControlEdit::CXTPControlEdit()
{
    m_type = kControlEdit;
}

CXTPControlEdit::~CXTPControlEdit()
{
    if (m_editWnd) {
        m_editWnd->SetControl(nullptr);
        if (m_editWnd->GetSafeHwnd())
            m_editWnd->DestroyWindow();
        delete m_editWnd;
    }
}

CXTPControlEditCtrl* CXTPControlEdit::CreateEditControl()
{
    return new CXTPControlEditCtrl;
}

HWND CXTPControlEdit::GetEditWindow() const
{
    return m_editWnd ? m_editWnd->GetSafeHwnd() : nullptr;
}

CString CXTPControlEdit::GetEditText() const
{
    if (GetEditWindow()) {
        auto* self = const_cast<CXTPControlEdit*>(this);
        m_editWnd->GetWindowText(self->m_editText);
    }
    return m_editText;
}

void CXTPControlEdit::SetEditText(const CString& text)
{
    m_editText = text;
    if (HWND window = GetEditWindow())
        ::SetWindowTextA(window, text);
}

void CXTPControlEdit::SetReadOnly(BOOL readOnly)
{
    m_readOnly = readOnly;
    if (HWND window = GetEditWindow())
        ::SendMessageA(window, EM_SETREADONLY, readOnly, 0);
}

void CXTPControlEdit::SetLabelWidth(int width)
{
    m_labelWidth = width;
    m_recreate = TRUE;
}

void CXTPControlEdit::SetRect(const CRect& rect)
{
    if (!m_editWnd) {
        m_editWnd = CreateEditControl();
        m_editWnd->SetControl(this);
    }
    HWND barWindow = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    HWND window = m_editWnd->GetSafeHwnd();
    if (rect == m_controlRect && !m_recreate && window && ::GetParent(window) == barWindow)
        return;
    m_controlRect = rect;
    if (!window) {
        if (!XTPEditWindows::CreateOn(m_editWnd, this, m_editText))
            return;
        window = m_editWnd->GetSafeHwnd();
    }
    ::SetParent(window, barWindow);
    ::SendMessageA(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ::SendMessageA(window, EM_SETREADONLY, m_readOnly, 0);
    const int x = rect.left + m_labelWidth + 4;
    const int y = rect.top + 3;
    XTPEditWindows::Place(window, CRect(x, y, rect.right - 3, rect.bottom - 3), m_hideFlags == 0);
    m_recreate = FALSE;
}

void CXTPControlEdit::SetEnabled(BOOL enabled)
{
    if (m_enabled == enabled)
        return;
    CXTPControl::SetEnabled(enabled);
    if (HWND window = GetEditWindow())
        ::EnableWindow(window, enabled);
}

void CXTPControlEdit::SetHideFlags(int hideFlags)
{
    if (m_hideFlags == hideFlags)
        return;
    m_hideFlags = hideFlags;
    if (HWND window = GetEditWindow())
        XTPEditWindows::Show(window, hideFlags == 0);
    DelayLayoutParent();
}

void CXTPControlEdit::SetParent(CXTPCommandBar* parent)
{
    if (!parent && m_editWnd && m_editWnd->GetSafeHwnd())
        m_editWnd->DestroyWindow();
    CXTPControl::SetParent(parent);
}

BOOL CXTPControlEdit::SetSelected(int selected)
{
    if (!CXTPControl::SetSelected(selected))
        return FALSE;
    if (selected == kSelectedNone && GetEditWindow() && ::GetFocus() == GetEditWindow())
        XTPEditWindows::ReturnFocus(this, FALSE);
    return TRUE;
}

void CXTPControlEdit::OnClick(BOOL keyboard, CPoint point)
{
    if (IsCustomizeMode()) {
        if (m_parent) {
            m_parent->SetPopuped(-1);
            m_parent->SetSelected(-1);
        }
        OnCustomizeMouseDown(point);
        return;
    }
    HWND window = GetEditWindow();
    if (keyboard && window && ::GetFocus() == window) {
        OnExecute();
        return;
    }
    if (window)
        ::SetFocus(window);
}

int CXTPControlEdit::OnHookKeyDown(UINT key)
{
    if (key != VK_ESCAPE)
        return 2;
    HWND window = GetEditWindow();
    if (!window || ::GetFocus() != window)
        return 0;
    XTPEditWindows::ReturnFocus(this, TRUE);
    return 1;
}

void CXTPControlEdit::OnMouseHover()
{
    if (XTPMouseManager()->GetDragLock() == 0)
        CXTPControl::OnMouseHover();
}

void CXTPControlEdit::OnCalcDynamicSize(DWORD mode)
{
    const int before = m_hideFlags;
    if (mode & kLayoutVertical)
        m_hideFlags |= kHideDockingPosition;
    else
        m_hideFlags &= ~kHideDockingPosition;
    if (m_hideFlags != before)
        if (HWND window = GetEditWindow())
            XTPEditWindows::Show(window, m_hideFlags == 0);
}

int CXTPControlEdit::GetCustomizeMinWidth() const
{
    return m_hasLabel ? m_labelWidth + 10 : 10;
}

void CXTPControlEdit::SetWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    DelayLayoutParent();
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
        BOOL readOnly = m_readOnly;
        ExchangeBool(px, "ReadOnly", &readOnly, FALSE);
        if (px->IsLoading())
            SetReadOnly(readOnly);
    }
}

void CXTPControlEdit::OnEditSetFocus(HWND previous)
{
    XTPEditWindows::OnSetFocus(this, GetEditWindow(), previous);
}

void CXTPControlEdit::OnEditKillFocus()
{
    XTPEditWindows::OnKillFocus(this);
}

HBRUSH CXTPControlEdit::GetEditBrush(HDC dc)
{
    if (!m_enabled)
        return nullptr;
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}
