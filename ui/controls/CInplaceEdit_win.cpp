/*
 * Runs two editors that live until they lose the focus. Each reports from OnKillFocus by sending
 * its parent a message, unless Escape has set m_cancelled first. Closing is posted as WM_CLOSE, so
 * the handler that asks for it can finish before the window goes and PostNcDestroy deletes the
 * object. Both must therefore be created with new and not touched after they close. The edit field
 * also corrects numbers during typing, while the list ends by handing the focus to its parent.
 */
#include "ui/controls/CInplaceEdit.h"

#include "ui/controls/CBlackComboBox.h"
#include "ui/controls/KitFonts.h"
#include "ui/controls/KitLayoutModel.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

BEGIN_MESSAGE_MAP(CInplaceEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChangeReflect)
END_MESSAGE_MAP()

CInplaceEdit::CInplaceEdit()
{
    // The brush is made once from the initial colour; CtlColor returns it for the field's
    // background.
    m_backgroundBrush.CreateSolidBrush(m_backgroundColor);
}

BOOL CInplaceEdit::Create(const RECT& rect, CWnd* parent, const char* text)
{
    return CreateStyled(rect, parent, text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, FALSE);
}

BOOL CInplaceEdit::CreateMultiLine(const RECT& rect, CWnd* parent, const char* text)
{
    return CreateStyled(rect, parent, text,
                        WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, TRUE);
}

BOOL CInplaceEdit::CreateStyled(const RECT& rect, CWnd* parent, const char* text, DWORD style, BOOL multiLine)
{
    if (!CWnd::Create("EDIT", "", style, rect, parent, 0xFFFF))
        return FALSE;
    m_multiLine = multiLine;
    // In a single-line field this already raises EN_CHANGE, so m_numeric and the limits have to be
    // set before creation.
    SetWindowText(text);
    m_initialText = text;
    SetFocus();
    LOGFONTA lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FF_SWISS;
    lstrcpyA(lf.lfFaceName, "Arial");
    m_font.CreateFontIndirect(&lf);
    SetFont(m_font, TRUE);
    // Either everything is selected, so typing replaces it, or the caret goes to the end of the
    // text.
    if (m_selectAll) {
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
    } else if (const int n = (int)strlen(text); n > 0) {
        SetSel(n, n);
        SendMessage(EM_SCROLLCARET);
    }
    // The limit applies to what the user enters, not to text already set.
    if (!multiLine && m_textLimit > 0)
        SendMessage(EM_LIMITTEXT, m_textLimit);
    return TRUE;
}

HBRUSH CInplaceEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(m_backgroundColor);
    return m_backgroundBrush;
}

BOOL CInplaceEdit::EndingKey(UINT key)
{
    // In a multi-line field Enter belongs to the text and doesn't end the editing.
    if (key == VK_RETURN && !m_multiLine) {
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    if (key == VK_ESCAPE) {
        // Set before the close is processed, because destroying the window takes the focus away
        // and OnKillFocus then checks this flag.
        m_cancelled = 1;
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return FALSE;
}

BOOL CInplaceEdit::PreTranslateMessage(MSG* msg)
{
    // Taken here, before any dialog or panel on the way up sees these keys.
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && EndingKey((UINT)msg->wParam))
        return TRUE;
    // Alt must be up, since AltGr arrives as Ctrl and Alt together and may be typing a character.
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && msg->wParam == 'A' &&
        ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0) {
        SetSel(0, -1);
        return TRUE;
    }
    // Dispatched straight to the field so that a dialog can't take Enter for its default button;
    // TranslateMessage produces the character that breaks the line.
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && msg->wParam == VK_RETURN && m_multiLine) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void CInplaceEdit::OnKeyDown(UINT key, UINT, UINT)
{
    // Also catches the ending keys when the message loop doesn't go through PreTranslateMessage.
    if (!EndingKey(key))
        Default();
}

LRESULT CInplaceEdit::OnGetDlgCode(WPARAM, LPARAM lParam)
{
    const UINT code = CEdit::OnGetDlgCode();
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // The dialog passes the key message it is asking about, or null for a general query, hence the
    // test.
    if (!m_multiLine && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
        return code & ~DLGC_WANTALLKEYS;
    return code | DLGC_WANTALLKEYS;
}

LRESULT CInplaceEdit::OnRButtonDown(WPARAM, LPARAM)
{
    // Closing takes the place of the field's context menu, as Default isn't called. m_cancelled
    // stays clear, so the text is still reported.
    PostMessage(WM_CLOSE);
    return 0;
}

void CInplaceEdit::OnKillFocus(CWnd*)
{
    Default();
    PostMessage(WM_CLOSE);
    if (m_cancelled)
        return;
    const CString text = GetWindowText();
    // Sent, not posted: the pointer leads into the local string, so the parent has to copy the
    // text before it returns.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, UWM_INPLACE_EDIT_DONE, m_itemIndex, reinterpret_cast<LPARAM>(text.GetString()));
}

void CInplaceEdit::OnChangeReflect()
{
    // The SetWindowText below raises EN_CHANGE again; the flag absorbs that one notification and
    // stops the correction from calling itself.
    if (m_updating) {
        m_updating = 0;
        return;
    }
    if (!m_numeric)
        return;
    CString replacement;
    if (!CorrectWholeNumber(GetWindowText(), m_minimum, m_maximum, replacement))
        return;
    m_updating = 1;
    SetWindowText(replacement);
    // Selects the corrected number so that the next key replaces it.
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

BEGIN_MESSAGE_MAP(CInPlaceComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_CTLCOLOR()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUpReflect)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDownReflect)
END_MESSAGE_MAP()

CInPlaceComboBox::CInPlaceComboBox(CWnd* parent, const RECT& rect, const CStringArray& choices, int value)
    : m_buttonWidth(::GetSystemMetrics(SM_CXVSCROLL) + 1)
{
    m_backgroundBrush.CreateSolidBrush(m_backgroundColor);
    CRect rc(rect);
    // A combo box's created height includes its dropped list, so a field 20 high is created 220
    // high.
    rc.bottom += 200;
    // A constructor can't return failure; the caller has to ask IsCreated.
    if (!CWnd::Create("COMBOBOX", m_text, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rc, parent, 103))
        return;
    ModifyStyle(WS_BORDER, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    for (INT_PTR i = 0; i < choices.GetSize(); ++i) {
        AddString(choices[i]);
        // Compares lengths in characters; AutoSize later measures the winner in pixels.
        if (choices[i].GetLength() > m_longest.GetLength())
            m_longest = choices[i];
    }
    LOGFONTA lf = MenuLogFont(-11, FW_NORMAL);
    m_font.CreateFontIndirect(&lf);
    SetFont(m_font, TRUE);
    SetCurSel(value >= 0 && value < GetCount() ? value : -1);
    ShowWindow(SW_SHOWNORMAL);
    ShowDropDown(TRUE);
    // The report depends on losing the focus, so the list has to hold it first.
    SetFocus();
}

int CInPlaceComboBox::OnCreate(LPCREATESTRUCTA)
{
    // The combo box does its own creation first; the calls below need it to be complete.
    if (Default() == -1)
        return -1;
    if (HWND parent = ::GetParent(m_hWnd))
        SetFont((HFONT)::SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
    SetWindowText(m_text);
    SetFocus();
    return 0;
}

void CInPlaceComboBox::AutoSize()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CRect rc;
    // The rectangle goes through screen coordinates into the parent's, which MoveWindow expects
    // for a child.
    GetClientRect(&rc);
    ClientToScreen(&rc);
    parent->ScreenToClient(&rc);
    CRect bounds;
    parent->GetClientRect(&bounds);
    CClientDC dc(parent);
    ScopedSelect font(dc.m_hDC, parent->GetFontHandle());
    SIZE text{};
    ::GetTextExtentPoint32A(dc.m_hDC, m_longest, m_longest.GetLength(), &text);
    CRect wanted = rc;
    // Allows 25 pixels beyond the text: a 60-wide field with 50-wide text grows to 75, but stops
    // two pixels inside the parent's right edge.
    if (rc.Width() < text.cx + 25)
        wanted.right = std::min<LONG>(rc.left + text.cx + 25, bounds.right - 2);
    if (rc.Height() < text.cy) {
        wanted.bottom = rc.top + text.cy;
        if (wanted.bottom >= bounds.bottom - 2) {
            wanted.bottom = bounds.bottom - 2;
            ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
        }
    }
    if (wanted != rc)
        MoveWindow(wanted, TRUE);
}

void CInPlaceComboBox::DrawFrame(CDC* dc, int state)
{
    CRect client;
    GetClientRect(&client);
    CRect inner = client;
    inner.DeflateRect(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    CRect button(inner.right - m_buttonWidth + 2, inner.top, inner.right, inner.bottom);
    const BOOL enabled = IsWindowEnabled();
    const CXTPColorManager* colors = CXTPColorManager::Instance();
    if (enabled) {
        dc->FillSolidRect(inner, m_backgroundColor);
        dc->FrameSolidRect(client, state == 1 ? RGB(57, 69, 82) : RGB(0, 0, 0));
    } else {
        dc->FillSolidRect(inner, colors->GetColor(51));
        dc->FrameSolidRect(client, colors->GetColor(52));
    }
    // The button shows in every state, enabled or not; only the arrow greys out.
    DrawComboButton(dc, inner, m_buttonWidth, state == 2 ? RGB(86, 152, 233) : RGB(132, 168, 199), TRUE, FALSE);
    const COLORREF arrow = !enabled ? RGB(190, 192, 199) : state == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    DrawComboArrow(dc, button, arrow);
}

void CInPlaceComboBox::OnPaint()
{
    // The combo box paints itself first. The text area is then cut out of the clipping region, so
    // the frame and button cover only what surrounds the text drawn here.
    Default();
    CClientDC target(this);
    CRect client;
    GetClientRect(&client);
    CRect text = client;
    ::InflateRect(&text, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
    ::InflateRect(&text, -::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER));
    text.right -= ::GetSystemMetrics(SM_CXHTHUMB);
    ::ExcludeClipRect(target.m_hDC, text.left, text.top, text.right, text.bottom);
    POINT p;
    ::GetCursorPos(&p);
    CRect window;
    GetWindowRect(&window);
    const BOOL over = ::PtInRect(&window, p);
    // 3 is the pointer over an open list's field, 2 the pointer over a closed one, 1 anything
    // else. The pointer is read at painting time.
    const int state = over && GetDroppedState() ? 3 : over ? 2 : 1;
    CXTPBufferDC dc(target.m_hDC, client);
    dc.FillSolidRect(client, m_backgroundColor);
    DrawFrame(&dc, state);
}

HBRUSH CInPlaceComboBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    LRESULT brush = 0;
    // Colour codes count from WM_CTLCOLORMSGBOX, so the sum restores the message: 0x132 + 2 gives
    // 0x134, WM_CTLCOLORLISTBOX.
    if (AnswerComboColor(WM_CTLCOLORMSGBOX + ctlColor, dc->m_hDC, m_backgroundColor, m_backgroundBrush, &brush))
        return reinterpret_cast<HBRUSH>(brush);
    return CComboBox::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CInPlaceComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != WM_CTLCOLORLISTBOX &&
        AnswerComboColor(msg, reinterpret_cast<HDC>(wParam), m_backgroundColor, m_backgroundBrush, result))
        return TRUE;
    return CComboBox::OnChildNotify(msg, wParam, lParam, result);
}

BOOL CInPlaceComboBox::EndingKey(UINT key)
{
    if (key != VK_RETURN && key != VK_ESCAPE)
        return FALSE;
    // Must come before SetFocus, which runs OnKillFocus before it returns.
    if (key == VK_ESCAPE)
        m_cancelled = 1;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SetFocus(parent);
    return TRUE;
}

BOOL CInPlaceComboBox::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && EndingKey((UINT)msg->wParam))
        return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}

void CInPlaceComboBox::OnKeyDown(UINT key, UINT, UINT)
{
    if (!EndingKey(key))
        Default();
}

void CInPlaceComboBox::OnChar(UINT ch, UINT, UINT)
{
    // Enter and Escape have the same values as characters and as virtual keys, 13 and 27, so
    // EndingKey serves both messages.
    if (ch == VK_ESCAPE || ch == VK_RETURN)
        EndingKey(ch);
    else
        Default();
}

void CInPlaceComboBox::OnDropDownReflect()
{
    KeepFloatingWindowsOverBeforeTheList(m_hWnd);
}

void CInPlaceComboBox::OnCloseUpReflect()
{
    // Closing the list by a choice or otherwise moves the focus away, which makes OnKillFocus
    // report.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SetFocus(parent);
}

void CInPlaceComboBox::OnKillFocus(CWnd*)
{
    Default();
    PostMessage(WM_CLOSE);
    // The window still exists here because the close is only posted. With nothing selected the
    // parent receives -1.
    const int selection = GetCurSel();
    if (m_cancelled)
        return;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, UWM_INPLACE_COMBO_DONE, 0, selection);
}
