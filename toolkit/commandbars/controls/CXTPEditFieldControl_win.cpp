// The edit window handling of the edit and combo-box controls.
#include "toolkit/commandbars/controls/CXTPEditFieldControl.h"

#include "toolkit/commandbars/controls/CXTPControlEdit.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/ControlRowLayout.h"

namespace XTPEditWindows {

// Ties a real edit window to a control on a bar. The field control owns one window object whose
// handle may come and go: AttachEditWindow creates it on demand, losing the parent destroys it,
// and m_editText carries the text across the gap. Taking the focus records where it came from,
// turns on bar tracking and locks mouse moves; losing it undoes the lock, and ReturnFocus gives
// the focus back. The window is shown only while the control has no hide flag set.
BOOL CreateOn(CXTPEdit* edit, CXTPControl* control, const CString& text)
{
    CXTPCommandBar* bar = control->GetParent();
    if (!bar || !bar->GetSafeHwnd())
        return FALSE;
    // Created invisible and with an empty rectangle; Place later gives it its position and shows
    // it.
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
    // The remembered window may be gone by now. SetFocus then gets null, which takes the keyboard
    // focus away from the edit window without giving it to another.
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
    // Recorded only when nothing is remembered yet, so moving from one edit box to another on the
    // bar still returns to the window used before the first.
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
    // Paired with UnlockMouseMove in OnKillFocus; without that call mouse moves would stay locked.
    XTPMouseManager()->LockMouseMove();
    // Posted rather than sent, so the text is selected after the current message is done. A click
    // that brought the focus would otherwise set the caret and drop the selection.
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

template <class Base>
CXTPEditFieldControl<Base>::~CXTPEditFieldControl()
{
    DeleteEditWindow();
}

template <class Base>
void CXTPEditFieldControl<Base>::DeleteEditWindow()
{
    if (!m_editWnd)
        return;
    // The link to the control is cut before the window is destroyed, so the window does not refer
    // to a control that may itself be in its destructor.
    m_editWnd->SetControl(nullptr);
    if (m_editWnd->GetSafeHwnd())
        m_editWnd->DestroyWindow();
    delete m_editWnd;
    m_editWnd = nullptr;
}

template <class Base>
HWND CXTPEditFieldControl<Base>::GetEditWindow() const
{
    return m_editWnd ? m_editWnd->GetSafeHwnd() : nullptr;
}

// The live window is the source while it exists, and reading it also refreshes the stored copy,
// hence the const_cast. Without a window the last kept text is returned.
template <class Base>
CString CXTPEditFieldControl<Base>::GetEditText() const
{
    if (GetEditWindow())
        m_editWnd->GetWindowText(const_cast<CXTPEditFieldControl*>(this)->m_editText);
    return m_editText;
}

template <class Base>
void CXTPEditFieldControl<Base>::SetEditText(const CString& text)
{
    m_editText = text;
    if (HWND window = GetEditWindow())
        ::SetWindowTextA(window, text);
}

template <class Base>
void CXTPEditFieldControl<Base>::SetLabelWidth(int width)
{
    m_labelWidth = width;
    m_recreate = TRUE;
}

// The m_editWnd object must exist already; only its window is made here. Creation needs a bar with
// a live window, so null is a normal result before the bar is created. An existing window is moved
// to the current bar instead of being made again.
template <class Base>
HWND CXTPEditFieldControl<Base>::AttachEditWindow()
{
    HWND window = m_editWnd->GetSafeHwnd();
    if (!window) {
        if (!XTPEditWindows::CreateOn(m_editWnd, this, m_editText))
            return nullptr;
        window = m_editWnd->GetSafeHwnd();
    }
    ::SetParent(window, this->m_parent ? this->m_parent->GetSafeHwnd() : nullptr);
    ::SendMessageA(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    return window;
}

template <class Base>
void CXTPEditFieldControl<Base>::SetEnabled(BOOL enabled)
{
    if (this->m_enabled == enabled)
        return;
    // Calls CXTPControl directly, passing over any version in Base, then brings the window in
    // line, so that a disabled control cannot be typed into.
    this->CXTPControl::SetEnabled(enabled);
    if (HWND window = GetEditWindow())
        ::EnableWindow(window, enabled);
}

// Any single flag hides the window; it shows again only when the value is 0. The layout is
// requested because a hidden control gives up its place.
template <class Base>
void CXTPEditFieldControl<Base>::SetHideFlags(int hideFlags)
{
    if (this->m_hideFlags == hideFlags)
        return;
    this->m_hideFlags = hideFlags;
    if (HWND window = GetEditWindow())
        XTPEditWindows::Show(window, hideFlags == 0);
    this->DelayLayoutParent();
}

template <class Base>
void CXTPEditFieldControl<Base>::SetParent(CXTPCommandBar* parent)
{
    // Destroyed while m_parent is still set, so a loss of focus during destruction can still find
    // the bar. The window object stays, and AttachEditWindow can create a new window from it.
    if (!parent && m_editWnd && m_editWnd->GetSafeHwnd())
        m_editWnd->DestroyWindow();
    this->CXTPControl::SetParent(parent);
}

template <class Base>
BOOL CXTPEditFieldControl<Base>::SetSelected(int selected)
{
    if (!this->CXTPControl::SetSelected(selected))
        return FALSE;
    // Deselecting the control also takes the focus out of its window, but only if the window holds
    // it, so that focus elsewhere is not disturbed.
    if (selected == kSelectedNone && GetEditWindow() && ::GetFocus() == GetEditWindow())
        XTPEditWindows::ReturnFocus(this, FALSE);
    return TRUE;
}

template <class Base>
BOOL CXTPEditFieldControl<Base>::OnCustomizeClick(CPoint point)
{
    if (!this->IsCustomizeMode())
        return FALSE;
    if (this->m_parent) {
        this->m_parent->SetPopuped(-1);
        this->m_parent->SetSelected(-1);
    }
    this->OnCustomizeMouseDown(point);
    return TRUE;
}

template <class Base>
int CXTPEditFieldControl<Base>::ReturnFocusOnEscape()
{
    HWND window = GetEditWindow();
    if (!window || ::GetFocus() != window)
        return 0;
    XTPEditWindows::ReturnFocus(this, TRUE);
    return 1;
}

// Runs during layout, so it changes the flags directly: SetHideFlags would ask for another layout.
// On a vertical bar the field is hidden. Turning horizontal clears only that one flag, so a
// control also hidden by kHideGeneric keeps its window hidden.
template <class Base>
void CXTPEditFieldControl<Base>::OnCalcDynamicSize(DWORD mode)
{
    int& hideFlags = this->m_hideFlags;
    const int before = hideFlags;
    if (mode & kLayoutVertical)
        hideFlags |= kHideDockingPosition;
    else
        hideFlags &= ~kHideDockingPosition;
    if (hideFlags != before)
        if (HWND window = GetEditWindow())
            XTPEditWindows::Show(window, hideFlags == 0);
}

template <class Base>
void CXTPEditFieldControl<Base>::SetWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    this->DelayLayoutParent();
}

template <class Base>
void CXTPEditFieldControl<Base>::OnEditSetFocus(HWND previous)
{
    XTPEditWindows::OnSetFocus(this, GetEditWindow(), previous);
}

template <class Base>
void CXTPEditFieldControl<Base>::OnEditKillFocus()
{
    XTPEditWindows::OnKillFocus(this);
}

// The template bodies are in a source file, so the two supported bases are instantiated here;
// using another base needs its own line, or linking fails.
template class CXTPEditFieldControl<CXTPControl>;
template class CXTPEditFieldControl<CXTPControlPopup>;
