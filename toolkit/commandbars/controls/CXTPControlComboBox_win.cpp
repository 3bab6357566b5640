// The combo box of the bars, its list popup and its edit window.
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/ControlNavigation.h"
#include "toolkit/commandbars/ControlRowLayout.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_RUNTIMECLASS(CXTPControlComboBoxList, CXTPPopupBar, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlComboBoxList::CreateObject)
CObject* CXTPControlComboBoxList::CreateObject()
{
    return new CXTPControlComboBoxList;
}

IMPLEMENT_RUNTIMECLASS(CXTPControlComboBox, CXTPControlPopup, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlComboBox::CreateObject)
CObject* CXTPControlComboBox::CreateObject()
{
    return new CXTPControlComboBox;
}

// The list.

CXTPControlComboBoxList::CXTPControlComboBoxList()
{
    m_barPosition = kBarListBox;
    // Zero makes Popup fall back to the width of the control that opens the list.
    m_mruWidth = 0;
}

BOOL CXTPControlComboBoxList::CreateListWindow()
{
    // Safe to call repeatedly: the methods that need the window call this first, and an existing
    // window is kept.
    if (GetSafeHwnd())
        return TRUE;
    // The items live in the list box itself, so the window exists before it is ever shown; it
    // starts empty in size and without WS_VISIBLE. There is no LBS_SORT, so items keep the order
    // in which they are added, and no LBS_NOTIFY, so this class detects selection changes itself.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_STATICEDGE, "LISTBOX", "",
                    WS_POPUP | WS_BORDER | WS_VSCROLL | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                    nullptr, 0);
}

int CXTPControlComboBoxList::AddString(const char* text)
{
    // Adding the first item may create the window. The -1 on failure equals LB_ERR, so callers
    // have one error value to test.
    if (!CreateListWindow())
        return -1;
    return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text);
}

int CXTPControlComboBoxList::GetCount() const
{
    return m_hWnd ? (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0) : 0;
}

CString CXTPControlComboBoxList::GetText(int index) const
{
    CString text;
    if (!m_hWnd)
        return text;
    const int length = (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, (WPARAM)index, 0);
    // An invalid index gives LB_ERR (-1) and an empty item gives 0; both return an empty string.
    if (length <= 0)
        return text;
    // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, hence the extra
    // byte.
    char* buffer = text.GetBuffer(length + 1);
    ::SendMessageA(m_hWnd, LB_GETTEXT, (WPARAM)index, (LPARAM)buffer);
    text.ReleaseBuffer(length);
    return text;
}

void CXTPControlComboBoxList::ResetContent()
{
    if (m_hWnd)
        SendMessage(LB_RESETCONTENT);
}

CXTPControlComboBox* CXTPControlComboBoxList::GetOwnerCombo() const
{
    // Null while the list is not open, since SetTrackingMode clears the control on closing, and
    // also when another kind of popup control opened it.
    return dynamic_cast<CXTPControlComboBox*>(m_controlPopup);
}

BOOL CXTPControlComboBoxList::Popup(CXTPControlPopup* control, BOOL keyboard)
{
    if (!CreateListWindow())
        return FALSE;
    CXTPPaintManager* paint = GetPaintManager();
    // The font goes in before the item height is read below, so the popup is sized for the font it
    // shows.
    if (paint)
        SendMessage(WM_SETFONT, (WPARAM)paint->GetIconFont()->GetSafeHandle(), FALSE);
    // Set before the message below, so that its receiver can already reach the owner through the
    // list.
    m_controlPopup = control;
    // The receiver may fill or change the list here, so the message has to precede the count of
    // rows.
    if (CWnd* target = GetCommandWindow(); target && target->GetSafeHwnd())
        target->SendMessage(UWM_POPUP_INITIALIZING, 0, (LPARAM)this);
    SetTrackingMode(kTrackingOn, FALSE, keyboard);
    UpdateDirection();
    const int itemHeight = (int)SendMessage(LB_GETITEMHEIGHT, 0, 0);
    // An empty list still gets one row and a long one scrolls. With items 13 high, 5 items give a
    // height of 5 * 13 + 4 = 69, and 30 items are cut to 12 rows, 160.
    const int rows = std::clamp(GetCount(), 1, kMaxRows);
    const int width = m_mruWidth > 0 ? m_mruWidth : (control ? control->GetRect().Width() : 0);
    AdjustPosition(CSize(width, itemHeight * rows + 4));
    EnableWindow(TRUE);
    return TRUE;
}

BOOL CXTPControlComboBoxList::SetTrackingMode(int mode, BOOL selectFirst, BOOL keyboard)
{
    // Closing runs code in the bar and the control that may release this list; the extra reference
    // keeps it alive until the end of the method.
    InternalAddRef();
    const BOOL changed = CXTPCommandBar::SetTrackingMode(mode, selectFirst, keyboard);
    // The mouse lock moves only when the base reports a change, so each lock is paired with one
    // unlock even if the same mode is set twice.
    if (changed) {
        if (mode != kTrackingOff) {
            XTPMouseManager()->LockMouseMove();
        } else {
            XTPMouseManager()->UnlockMouseMove();
            if (GetSafeHwnd())
                ShowWindow(SW_HIDE);
            if (m_controlPopup)
                if (CXTPCommandBar* bar = m_controlPopup->GetParent())
                    bar->SetPopuped(-1);
            // Cleared last, because the bar above is reached through it. From here on
            // GetOwnerCombo returns null.
            m_controlPopup = nullptr;
        }
    }
    InternalRelease();
    return changed;
}

int CXTPControlComboBoxList::OnHookKeyDown(UINT key)
{
    CXTPControlComboBox* combo = GetOwnerCombo();
    if (key == VK_ESCAPE)
        return CXTPCommandBar::OnHookKeyDown(key);
    // Tab is left to the caller, with the list untouched.
    if (key == VK_TAB)
        return 0;
    // Return chooses the current item; it is consumed even when there is no owner to execute.
    if (key == VK_RETURN) {
        if (combo)
            combo->OnExecute();
        return 1;
    }
    // The list box moves its own selection for arrow, page and letter keys. Comparing the index
    // before and after shows whether the combo's text has to follow.
    const int before = (int)SendMessage(LB_GETCURSEL);
    SendMessage(WM_KEYDOWN, key, 0);
    if (combo && (int)SendMessage(LB_GETCURSEL) != before)
        combo->OnSelChanged();
    return 1;
}

// Empty because the list box paints its items in WindowProc and DrawBorder paints the frame.
void CXTPControlComboBoxList::DrawCommandBar(CDC*) {}

void CXTPControlComboBoxList::DrawBorder()
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return;
    // The window DC is needed to reach the border, which a client DC excludes.
    CDC dc;
    if (!dc.Attach(::GetWindowDC(m_hWnd)))
        return;
    CRect rc;
    GetWindowRect(&rc);
    // A window DC has its origin at the window's own corner, so the screen rectangle is shifted to
    // (0,0).
    rc.OffsetRect(-rc.left, -rc.top);
    dc.Draw3dRect(rc, paint->GetColor(43), paint->GetColor(43));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(rc, paint->GetColor(COLOR_WINDOW), paint->GetColor(COLOR_WINDOW));
    ::ReleaseDC(m_hWnd, dc.Detach());
}

LRESULT CXTPControlComboBoxList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CXTPControlComboBox* combo = GetOwnerCombo();
    switch (msg) {
    case WM_PAINT: {
        // The list paints its items itself.
        return DefWindowProc(msg, wParam, lParam);
    }
    case WM_ERASEBKGND: {
        CXTPPaintManager* paint = GetPaintManager();
        CRect client;
        GetClientRect(&client);
        if (paint)
            ::SetBkColor((HDC)wParam, paint->GetColor(COLOR_WINDOW));
        return DefWindowProc(msg, wParam, lParam);
    }
    case WM_NCPAINT:
        DrawBorder();
        return 0;
    // Swallowed so that the list box does not take the focus and capture the mouse as it does by
    // default. The selection follows the pointer instead, and the button-up chooses.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_MOUSEMOVE: {
        // The low word is the nearest item and the high word is nonzero when the point is outside
        // the client area. The selection is set only if the item differs, which avoids needless
        // repainting while the mouse moves within one row.
        const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        if (HIWORD(hit) == 0 && (int)LOWORD(hit) != (int)SendMessage(LB_GETCURSEL))
            SendMessage(LB_SETCURSEL, LOWORD(hit));
        return CXTPPopupBar::WindowProc(msg, wParam, lParam);
    }
    case WM_LBUTTONUP:
        // The text is updated first, so that a command handler reading the combo sees the new
        // choice. Without an owner the release does nothing.
        if (combo) {
            combo->OnSelChanged();
            combo->OnExecute();
        }
        return 0;
    // Goes straight to the list box, which scrolls itself, and bypasses the popup bar's handling.
    case WM_MOUSEWHEEL:
        return DefWindowProc(msg, wParam, lParam);
    default:
        return CXTPPopupBar::WindowProc(msg, wParam, lParam);
    }
}

void CXTPControlComboBoxList::Copy(CXTPCommandBar* source, BOOL recursive)
{
    CXTPPopupBar::Copy(source, recursive);
    auto* list = dynamic_cast<CXTPControlComboBoxList*>(source);
    // A source of another class contributes only what the base copies. Items are appended to those
    // already in this list.
    if (!list || !CreateListWindow())
        return;
    for (int i = 0; i < list->GetCount(); ++i)
        AddString(list->GetText(i));
}

CXTPCommandBar* CXTPControlComboBoxList::Clone(BOOL recursive)
{
    auto* copy = new CXTPControlComboBoxList;
    // The host is set before Copy, so that it is already in place while the contents are copied.
    // The caller receives the reference held since construction.
    copy->SetCommandBars(GetCommandBars());
    copy->Copy(this, recursive);
    return copy;
}

void CXTPControlComboBoxList::DoPropExchange(CXTPPropExchange* px)
{
    CXTPPopupBar::DoPropExchange(px);
    // The section object belongs to this method, which deletes it at the end.
    CXTPPropExchange* items = px->GetSection("Items");
    if (!items)
        return;
    char name[32];
    if (px->IsLoading()) {
        // Made even when no items follow, so that a loaded empty list has a window too.
        CreateListWindow();
        const DWORD count = items->ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CString text;
            std::snprintf(name, sizeof(name), "Item%i", (int)i);
            ExchangeStringDefault(items, name, &text, "");
            AddString(text);
        }
    } else {
        // A list without a window has no items and is stored with a count of 0. Three items are
        // stored as Item0 to Item2, the names the loading loop rebuilds from the count.
        const int count = GetSafeHwnd() ? GetCount() : 0;
        items->WriteCount((DWORD)count);
        for (int i = 0; i < count; ++i) {
            CString text = GetText(i);
            std::snprintf(name, sizeof(name), "Item%i", i);
            ExchangeStringDefault(items, name, &text, "");
        }
    }
    delete items;
}

// The edit window of an editable combo.

LRESULT CXTPControlComboBoxEditCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Until SetControl has run there is no control to ask for its state, and the base class
    // handles the paint.
    if (msg == WM_PAINT && m_control) {
        PaintBuffered(m_control->GetEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
        return 0;
    }
    return CXTPControlEditCtrl::WindowProc(msg, wParam, lParam);
}

// The control.

CXTPControlComboBox::CXTPControlComboBox() : CXTPEditFieldControl(FALSE)
{
    m_type = kControlComboBox;
    auto* list = new CXTPControlComboBoxList;
    // The window is made at once because GetCurSel and SetCurSel need it to hold a selection.
    list->CreateListWindow();
    SetCommandBar(list);
    // Drops the reference from construction; SetCommandBar has given the control its own hold on
    // the list.
    list->InternalRelease();
}

CXTPControlComboBoxList* CXTPControlComboBox::GetList() const
{
    // Null when there is no popup bar or it is not a combo list, so callers test the result.
    return dynamic_cast<CXTPControlComboBoxList*>(m_popupBar);
}

CXTPControlComboBoxEditCtrl* CXTPControlComboBox::CreateEditControl()
{
    return new CXTPControlComboBoxEditCtrl;
}

void CXTPControlComboBox::SetDropDownStyle(BOOL dropDown)
{
    m_dropDown = dropDown;
    // An existing edit object is kept, with its text. Only the object is made here; SetRect
    // attaches its window once the control has a place on a bar.
    if (dropDown && !m_editWnd) {
        m_editWnd = CreateEditControl();
        m_editWnd->SetControl(this);
    } else if (!dropDown) {
        DeleteEditWindow();
    }
}

int CXTPControlComboBox::GetCurSel() const
{
    CXTPControlComboBoxList* list = GetList();
    // The same -1 that the list box returns when nothing is selected.
    if (!list || !list->GetSafeHwnd())
        return -1;
    return (int)list->SendMessage(LB_GETCURSEL);
}

void CXTPControlComboBox::SetCurSel(int index)
{
    CXTPControlComboBoxList* list = GetList();
    // Setting the current index again stops here, so OnSelChanged runs only for a different one.
    // OnSetPopup relies on this when a choice has just been executed.
    if (!list || !list->GetSafeHwnd() || index == GetCurSel())
        return;
    list->SendMessage(LB_SETCURSEL, (WPARAM)index);
    OnSelChanged();
}

int CXTPControlComboBox::AddString(const char* text)
{
    CXTPControlComboBoxList* list = GetList();
    return list ? list->AddString(text) : -1;
}

int CXTPControlComboBox::GetCount() const
{
    CXTPControlComboBoxList* list = GetList();
    return list ? list->GetCount() : 0;
}

void CXTPControlComboBox::ResetContent()
{
    if (CXTPControlComboBoxList* list = GetList())
        list->ResetContent();
}

CString CXTPControlComboBox::GetListBoxText() const
{
    CXTPControlComboBoxList* list = GetList();
    const int selected = GetCurSel();
    if (!list || selected < 0)
        return CString();
    return list->GetText(selected);
}

BOOL CXTPControlComboBox::GetDroppedState() const
{
    CXTPControlComboBoxList* list = GetList();
    // Being in tracking mode is not enough: the list must also have been opened by this control.
    return list && list->IsTrackingMode() && list->GetControlPopup() == this;
}

void CXTPControlComboBox::SetDropButtonWidth(int width)
{
    // The button width moves the right edge of the edit window while the control's rectangle may
    // stay the same. The mark gets the next SetRect past its early return.
    if (width != m_buttonWidth)
        m_recreate = TRUE;
    m_buttonWidth = width;
}

void CXTPControlComboBox::OnSelChanged()
{
    const CString text = GetListBoxText();
    // The text lives in the edit window when there is one, otherwise in m_editText, which is then
    // what gets drawn.
    if (HWND window = GetEditWindow())
        ::SetWindowTextA(window, text);
    else
        m_editText = text;
    InvalidateParent();
}

void CXTPControlComboBox::SetRect(const CRect& rect)
{
    HWND barWindow = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    HWND window = GetEditWindow();
    // An unchanged rectangle is not enough to skip the work: if the bar's window has changed, the
    // edit window still sits on the old parent and has to be attached again.
    if (rect == m_controlRect && !m_recreate && (!m_editWnd || (window && ::GetParent(window) == barWindow)))
        return;
    m_controlRect = rect;
    m_recreate = FALSE;
    if (!m_editWnd)
        return;
    window = AttachEditWindow();
    if (!window)
        return;
    // The edit window leaves room for the label, the button and the frame. A control at
    // (0,0)-(150,22) with a label of 40 and a button of 12 gets (44,3)-(135,19).
    const int x = rect.left + m_labelWidth + 4;
    const int y = rect.top + 3;
    XTPEditWindows::Place(window, CRect(x, y, rect.right - m_buttonWidth - 3, rect.bottom - 3),
                          m_hideFlags == 0);
}

void CXTPControlComboBox::SetParent(CXTPCommandBar* parent)
{
    // The list window is created without an owner. For a top-level window GWLP_HWNDPARENT sets the
    // owner, which keeps the list above the site's window. This comes before the base call, which
    // may change the m_parent compared here.
    if (parent && parent != m_parent)
        if (CXTPControlComboBoxList* list = GetList(); list && list->GetSafeHwnd())
            if (CWnd* site = parent->GetSite())
                ::SetWindowLongPtrA(list->GetSafeHwnd(), GWLP_HWNDPARENT,
                                    (LONG_PTR)site->GetSafeHwnd());
    CXTPEditFieldControl::SetParent(parent);
}

void CXTPControlComboBox::OnClick(BOOL keyboard, CPoint point)
{
    if (OnCustomizeClick(point))
        return;
    // The first keyboard activation moves the focus into the edit window; with the focus already
    // there, it executes the typed text. A mouse click goes on to open the list.
    if (keyboard && m_dropDown && GetEditWindow()) {
        if (::GetFocus() == GetEditWindow())
            OnExecute();
        else
            ::SetFocus(GetEditWindow());
        return;
    }
    CXTPControlPopup::OnClick(keyboard, point);
}

int CXTPControlComboBox::OnHookKeyDown(UINT key)
{
    if (!m_dropDown)
        return 1;
    if (key == VK_ESCAPE)
        return ReturnFocusOnEscape();
    // Drops the list as a mouse click at the control's centre would, since a keyboard click would
    // only go to the edit window.
    if (key == VK_F4) {
        CXTPControlPopup::OnClick(FALSE, m_controlRect.CenterPoint());
        return 2;
    }
    return 2;
}

void CXTPControlComboBox::OnMouseHover()
{
    if (XTPMouseManager()->GetDragLock() > 0)
        return;
    // With a list present the popup class's hover handling is bypassed in favour of the plain
    // control's.
    if (GetList())
        CXTPControl::OnMouseHover();
    else
        CXTPControlPopup::OnMouseHover();
}

BOOL CXTPControlComboBox::OnSetPopup(BOOL popup)
{
    // For a combo without an edit box, pointing at items is only a preview. Opened at item 2 and
    // moved to 5, it returns to 2 when dismissed; if 5 is executed, OnExecute has saved 5 and
    // closing changes nothing.
    if (!m_dropDown) {
        if (popup)
            m_savedSelection = GetCurSel();
        else
            SetCurSel(m_savedSelection);
    }
    return CXTPControlPopup::OnSetPopup(popup);
}

void CXTPControlComboBox::OnExecute()
{
    // Saved before the command runs, because closing the list during execution restores this
    // index.
    m_savedSelection = GetCurSel();
    CXTPControl::OnExecute();
}

BOOL CXTPControlComboBox::IsEqual(CXTPControl* other) const
{
    if (!CXTPControlPopup::IsEqual(other))
        return FALSE;
    auto* combo = dynamic_cast<CXTPControlComboBox*>(other);
    // Beyond the popup's own comparison only the width counts; items and selection are not
    // compared here.
    return combo && combo->m_width == m_width;
}

void CXTPControlComboBox::Copy(CXTPControl* source, BOOL recursive)
{
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(source); combo && combo != this) {
        m_comboStyle = combo->m_comboStyle;
        m_width = combo->m_width;
        const CString text = combo->GetEditText();
        // The style comes before the text, because it may create or delete the edit object that
        // holds the text.
        SetDropDownStyle(combo->m_dropDown);
        SetEditText(text);
    }
    CXTPControlPopup::Copy(source, recursive);
}

void CXTPControlComboBox::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControlPopup::DoPropExchange(px);
    // Read into a local, so that on loading SetDropDownStyle applies it and makes or removes the
    // edit object along with the flag.
    BOOL dropDown = m_dropDown;
    ExchangeBool(px, "DropDown", &dropDown, TRUE);
    ExchangeIntDefault(px, "Width", &m_width, 0);
    int style = (int)m_comboStyle;
    ExchangeIntDefault(px, "ComboStyle", &style, 0);
    m_comboStyle = (DWORD)style;
    if (px->IsLoading())
        SetDropDownStyle(dropDown);
}
