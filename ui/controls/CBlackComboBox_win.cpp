#include "ui/controls/CBlackComboBox.h"

#include "ui/controls/SharedDrawing.h"
#include "platform/fw/CDC.h"
#include "platform/fw/ShutOut.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

namespace {
// Posted at close-up: a list closed by a click on an entry reports the choice after CBN_CLOSEUP.
constexpr UINT kSyncFaceMessage = WM_APP + 0x2C0;
}  // namespace

BEGIN_MESSAGE_MAP(CBlackComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_MOUSELEAVE()
    ON_WM_CTLCOLOR()
    ON_CONTROL_REFLECT(CBN_SETFOCUS, OnSetFocusReflect)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusReflect)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUpReflect)
    ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdateReflect)
    // Watched on the way to the parent, which acts on them.
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDownReflect)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChangeReflect)
    ON_CONTROL_REFLECT_EX(CBN_SELENDOK, OnSelEndOkReflect)
    ON_CONTROL_REFLECT_EX(CBN_SELENDCANCEL, OnSelEndCancelReflect)
    ON_MESSAGE(kSyncFaceMessage, OnSyncFace)
    ON_MESSAGE(CB_SETCURSEL, OnSetCurSel)
END_MESSAGE_MAP()

void DrawComboButton(CDC* dc, const RECT& inner, int buttonWidth, COLORREF fill, BOOL line, BOOL deflate)
{
    CRect button(inner.right - buttonWidth + 2, inner.top, inner.right, inner.bottom);
    if (deflate)
        button.DeflateRect(1, 1);
    dc->FillSolidRect(button, fill);
    if (line)
        dc->FillSolidRect(button.left - 1, button.top, 1, button.Height(), RGB(57, 69, 82));
}

void DrawComboArrow(CDC* dc, const RECT& b, COLORREF color)
{
    const int x0 = (b.left + b.right - 4) / 2, y0 = (b.top + b.bottom - 2) / 2;
    for (int k = 0; k < 5; ++k)
        dc->SetPixelV(x0 + k, y0, color);
    for (int k = 1; k < 4; ++k)
        dc->SetPixelV(x0 + k, y0 + 1, color);
    dc->SetPixelV(x0 + 2, y0 + 2, color);
}

void KeepFloatingWindowsOverBeforeTheList(HWND combo)
{
    if (const HWND main = ::GetAncestor(combo, GA_ROOTOWNER))
        KeepFloatingWindowsOverIfDue(main);
}

BOOL AnswerComboColor(UINT msg, HDC dc, COLORREF background, HBRUSH brush, LRESULT* result)
{
    if (msg != WM_CTLCOLORMSGBOX && msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORLISTBOX)
        return FALSE;
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, background);
    *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
}

CBlackComboBox::CBlackComboBox() : m_buttonWidth(::GetSystemMetrics(SM_CXVSCROLL) + 1)
{
    m_backgroundBrush.CreateSolidBrush(m_backgroundColor);
}

CBlackComboBox::~CBlackComboBox() = default;

BOOL CBlackComboBox::IsCursorOver() const
{
    POINT p;
    ::GetCursorPos(&p);
    CRect rc;
    GetWindowRect(&rc);
    return ::PtInRect(&rc, p);
}

void CBlackComboBox::GetTextArea(RECT* rect) const
{
    ::InflateRect(rect, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
    ::InflateRect(rect, -::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER));
    rect->right -= ::GetSystemMetrics(SM_CXHTHUMB);
}

void CBlackComboBox::DrawDisabledFrame(CDC* dc, const RECT&, const RECT& inner, CRect& button,
                                       int state)
{
    dc->FillSolidRect(inner, CXTPColorManager::Instance()->GetColor(51));
    DrawStateButton(dc, inner, button, state);
}

// The drop-down button by frame state; state 1 leaves the arrow's rectangle deflated.
void CBlackComboBox::DrawStateButton(CDC* dc, const RECT& inner, CRect& button, int state)
{
    if (state == 1) {
        DrawComboButton(dc, inner, m_buttonWidth, RGB(80, 85, 100), FALSE, TRUE);
        button.DeflateRect(1, 1);
    } else {
        DrawComboButton(dc, inner, m_buttonWidth, state == 2 ? RGB(86, 152, 233) : RGB(132, 168, 199), TRUE, FALSE);
    }
}

void CBlackComboBox::DrawFrame(CDC* dc, int state)
{
    m_lastFrameState = state;
    CRect client;
    GetClientRect(&client);
    CRect inner = client;
    inner.DeflateRect(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    const BOOL enabled = IsWindowEnabled();
    CRect button(inner.right - m_buttonWidth + 2, inner.top, inner.right, inner.bottom);
    if (!enabled) {
        DrawDisabledFrame(dc, client, inner, button, state);
        DrawComboArrow(dc, button, DisabledArrowColor());
        return;
    }
    dc->FillSolidRect(inner, m_backgroundColor);
    dc->FrameSolidRect(client, state == 1 ? RGB(57, 69, 82) : RGB(0, 0, 0));
    DrawStateButton(dc, inner, button, state);
    DrawComboArrow(dc, button, state == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

int CBlackComboBox::CurrentState() const
{
    const BOOL hot = HasFocus() || IsCursorOver();
    if (hot && GetDroppedState())
        return 3;
    return hot ? 2 : 1;
}

void CBlackComboBox::DrawOverlay(CDC* target)
{
    if (!m_flatLook)
        return;
    CRect client;
    GetClientRect(&client);
    CRect text = client;
    GetTextArea(&text);
    ::SaveDC(target->m_hDC);
    ::ExcludeClipRect(target->m_hDC, text.left, text.top, text.right, text.bottom);
    {
        CXTPBufferDC dc(target->m_hDC, client);
        dc.FillSolidRect(client, OverlayBackground());
        DrawFrame(&dc, CurrentState());
    }
    ::RestoreDC(target->m_hDC, -1);
}

int CBlackComboBox::OnCreate(LPCREATESTRUCTA)
{
    return Default() == -1 ? -1 : 0;
}

void CBlackComboBox::OnPaint()
{
    Default();
    CClientDC dc(this);
    DrawOverlay(&dc);
}

LRESULT CBlackComboBox::OnPrintClient(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    DrawOverlay(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return result;
}

// The hot look follows the pointer as the system tells it: a move over the control (or over its
// edit field, whose pointer messages come here too) shows it, and the leave notice of the window
// under the pointer takes it away. No timer looks for the pointer meanwhile.
BOOL CBlackComboBox::OnSetCursor(CWnd* wnd, UINT, UINT message)
{
    if (m_flatLook && message == WM_MOUSEMOVE && IsCursorOver()) {
        if (!m_hovering && m_lastFrameState != 2)
            RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        m_hovering = 1;
        // The notice goes to the window the pointer is on: the control, or its edit field.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, wnd ? wnd->m_hWnd : m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    return (BOOL)Default();
}

void CBlackComboBox::OnMouseLeave()
{
    OnPointerLeft();
    Default();
}

// The pointer left the control or its edit field. Over the other of the two it is still on the
// control, whose next move watches that one.
void CBlackComboBox::OnPointerLeft()
{
    if (!m_hovering || IsCursorOver())
        return;
    m_hovering = 0;
    if (m_lastFrameState != (HasFocus() ? 2 : 1))
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

HBRUSH CBlackComboBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    LRESULT brush = 0;
    if (AnswerComboColor(WM_CTLCOLORMSGBOX + ctlColor, dc->m_hDC, m_backgroundColor, m_backgroundBrush, &brush))
        return reinterpret_cast<HBRUSH>(brush);
    return CComboBox::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CBlackComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Reflected requests: the message-box (old style) and edit kinds.
    if (msg != WM_CTLCOLORLISTBOX &&
        AnswerComboColor(msg, reinterpret_cast<HDC>(wParam), m_backgroundColor, m_backgroundBrush, result))
        return TRUE;
    return CComboBox::OnChildNotify(msg, wParam, lParam, result);
}

void CBlackComboBox::OnSetFocusReflect()
{
    if (!m_flatLook)
        return;
    m_hasFocus = 1;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CBlackComboBox::OnKillFocusReflect()
{
    if (!m_flatLook)
        return;
    m_hasFocus = 0;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CBlackComboBox::OnCloseUpReflect()
{
    if (m_flatLook)
        Invalidate(TRUE);
    PostMessage(kSyncFaceMessage);
    // Wine shows the list by raising the main window under it on the screen, over the floating
    // windows, and no raise of theirs gets past a list on top: they come back once it has gone.
    if (const HWND main = ::GetAncestor(m_hWnd, GA_ROOTOWNER))
        AskToKeepFloatingOver(main);
}

BOOL CBlackComboBox::OnDropDownReflect()
{
    m_appliedSel = GetCurSel();
    m_closedOk = 0;
    KeepFloatingWindowsOverBeforeTheList(m_hWnd);
    return FALSE;
}

BOOL CBlackComboBox::OnSelChangeReflect()
{
    m_appliedSel = GetCurSel();
    return FALSE;
}

BOOL CBlackComboBox::OnSelEndOkReflect()
{
    m_closedOk = 1;
    return FALSE;
}

BOOL CBlackComboBox::OnSelEndCancelReflect()
{
    m_closedOk = 0;
    return FALSE;
}

// After the list closed, the face shows what the parent last took. The list applies each
// entry it moves to (the parent acts on CBN_SELCHANGE), but a cancelled list puts its entry
// from the drop back without a word, and an accepted one may end on an entry the pointer
// only passed over. Cancelled: the face goes back to the applied entry. Accepted: the parent
// is told of the entry it shows. A combo with an edit field keeps what was typed.
LRESULT CBlackComboBox::OnSyncFace(WPARAM, LPARAM)
{
    if (!m_hWnd || (GetStyle() & 3) != CBS_DROPDOWNLIST || GetDroppedState() || m_appliedSel == CB_ERR)
        return 0;
    const int shown = GetCurSel();
    if (shown == m_appliedSel)
        return 0;
    if (m_closedOk && shown != CB_ERR) {
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(m_hWnd));
        m_appliedSel = shown;
    } else {
        SetCurSel(m_appliedSel);
    }
    return 0;
}

// The parent sets the entry it holds, also while the list is open (an undo puts back the mode
// Down had applied): that is the entry the face must come back to when the list closes.
LRESULT CBlackComboBox::OnSetCurSel(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    m_appliedSel = GetCurSel();
    return result;
}

void CBlackComboBox::OnEditUpdateReflect()
{
    if (!m_autoComplete || m_deleteKeyDown)
        return;
    const CString text = GetWindowText();
    const int n = text.GetLength();
    if (n <= 0)
        return;
    const DWORD sel = GetEditSel();
    const bool hasEdit = sel != static_cast<DWORD>(CB_ERR);
    if (SelectString(-1, text) == CB_ERR) {
        SetWindowText(text);
        if (hasEdit)
            SetEditSel(LOWORD(sel), HIWORD(sel));
    }
    if (hasEdit && HIWORD(sel) < n)
        SetEditSel(LOWORD(sel), HIWORD(sel));
    else
        SetEditSel(n, -1);
}

BOOL CBlackComboBox::PreTranslateMessage(MSG* msg)
{
    // The edit field's own leave notice: the field is no window of ours to handle it.
    if (msg->message == WM_MOUSELEAVE && msg->hwnd != m_hWnd && ::IsChild(m_hWnd, msg->hwnd))
        OnPointerLeft();
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)
        return CComboBox::PreTranslateMessage(msg);
    const WPARAM key = msg->wParam;
    if ((key == VK_BACK || key == VK_DELETE) && m_autoComplete)
        m_deleteKeyDown = msg->message == WM_KEYDOWN;
    // An open list takes Escape and Enter, as in any dialog: they close it and go no further
    // (the step panels swallow them, a dialog would end).
    if ((key == VK_ESCAPE || key == VK_RETURN) && msg->message == WM_KEYDOWN && GetDroppedState()) {
        SendMessage(WM_KEYDOWN, key, msg->lParam);
        return TRUE;
    }
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
        return CComboBox::PreTranslateMessage(msg);
    if (GetEditSel() != (DWORD)CB_ERR) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CBlackComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if ((int)dis->itemID == -1)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const CXTPColorManager* colors = CXTPColorManager::Instance();
    COLORREF text, fill;
    if (dis->itemState & ODS_DISABLED) {
        text = colors->GetColor(17);
        fill = RGB(132, 139, 149);
        dc->SetBkColor(fill);
    } else if (dis->itemState & ODS_SELECTED) {
        text = colors->GetColor(14);
        dc->SetBkColor(colors->GetColor(5));
        fill = colors->GetColor(13);
    } else {
        text = colors->GetColor(8);
        fill = m_backgroundColor;
        dc->SetBkColor(fill);
    }
    dc->FillSolidRect(dis->rcItem, fill);
    const CString label = GetLBText((int)dis->itemID);
    if (label.IsEmpty())
        return;
    dc->SetTextColor(text);
    const int oldMode = ::SetBkMode(dis->hDC, TRANSPARENT);
    CRect rc(dis->rcItem);
    rc.left += 3;
    ::DrawTextA(dis->hDC, label, -1, &rc, DT_SINGLELINE | DT_VCENTER);
    ::SetBkMode(dis->hDC, oldMode);
}

COLORREF CBlackComboLayerBox::OverlayBackground() const
{
    return IsWindowEnabled() ? m_backgroundColor : RGB(160, 160, 160);
}

void CBlackComboLayerBox::DrawDisabledFrame(CDC* dc, const RECT& client, const RECT& inner, CRect& button,
                                            int)
{
    dc->FillSolidRect(inner, RGB(132, 137, 150));
    dc->FrameSolidRect(client, CXTPColorManager::Instance()->GetColor(52));
    DrawComboButton(dc, inner, m_buttonWidth, RGB(112, 119, 129), FALSE, TRUE);
    button.DeflateRect(1, 1);
}

void CBlackComboLayerBox::ItemColors(int item, BOOL disabled, BOOL selected, COLORREF& fill, COLORREF& text)
{
    if (disabled) {
        fill = RGB(132, 137, 150);
        text = RGB(128, 128, 128);
    } else if (selected) {
        fill = RGB(65, 134, 206);
        text = RGB(255, 255, 255);
    } else {
        fill = item == 0 ? RGB(209, 208, 210) : BlendTagColor(item, RGB(144, 151, 161));
        text = RGB(16, 16, 16);
    }
}

void CBlackComboLayerBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if ((int)dis->itemID < 0)
        return;
    const CRect item(dis->rcItem);
    HDC mem = ::CreateCompatibleDC(dis->hDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dis->hDC, item.Width(), item.Height());
    HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);
    COLORREF fill, text;
    ItemColors((int)dis->itemID, (dis->itemState & ODS_DISABLED) != 0, (dis->itemState & ODS_SELECTED) != 0, fill,
               text);
    CRect local(0, 0, item.Width(), item.Height());
    CDC::FromHandle(mem)->FillSolidRect(local, fill);
    CString label = GetLBTextLen((int)dis->itemID) < 1 ? CString("none") : GetLBText((int)dis->itemID);
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = 340;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0);
    HFONT font = ::CreateFontIndirectA(&ncm.lfMenuFont);
    HGDIOBJ oldFont = ::SelectObject(mem, font);
    ::SetBkMode(mem, TRANSPARENT);
    ::SetTextColor(mem, text);
    ::DrawTextA(mem, label, -1, &local, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::BitBlt(dis->hDC, item.left, item.top, item.Width(), item.Height(), mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, oldFont);
    ::DeleteObject(font);
    ::SelectObject(mem, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
}
