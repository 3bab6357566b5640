// Tracking mode, selection, opened popups and the keys of a tracking bar.
#include "toolkit/commandbars/CXTPCommandBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPShortcutManager.h"
#include "toolkit/commandbars/ControlNavigation.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCustomizeInternal.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"

#include <vector>

namespace {

// Takes a bar into and out of tracking and routes key presses to its controls. Entering tracking
// registers the bar with the mouse manager and hooks the keyboard; hooked keys then pass through
// OnHookMessage and OnHookKeyDown to ProcessSpecialKey or FindAccelControl, and from there to a
// selection, a popup or a click. The shared state is m_tracking, m_selected and m_popuped, where
// -1 in the last two means none. Opening a popup starts tracking by itself, and leaving tracking
// closes the open popup.
constexpr DWORD kEventObjectFocus = 0x8005;
constexpr LONG kObjectIdMenu = -3;

}  // namespace

void CXTPCommandBar::RaiseFocusEvent(int index)
{
    // Accessibility child ids count from 1, because 0 stands for the object itself: control 0 is
    // reported as child 1.
    XTPNotifyWinEvent(kEventObjectFocus, m_hWnd, kObjectIdMenu, index + 1);
}

BOOL CXTPCommandBar::SetTrackingMode(int mode, BOOL selectFirst, BOOL keyboard)
{
    // A change between two tracking modes only stores the new mode. The hooks and the hidden caret
    // stay as the first entry set them, so one exit undoes them.
    if ((m_tracking != kTrackingOff && mode != kTrackingOff) || mode == m_tracking) {
        m_tracking = mode;
        return FALSE;
    }
    CXTPMouseManager* mouse = XTPMouseManager();
    if (mode != kTrackingOff) {
        CWnd* site = GetSite();
        if (m_barType == kBarTypeMenuBar && site && site->GetSafeHwnd())
            site->SendMessage(UWM_MENUBAR_TRACKING, (WPARAM)this, 0);
        m_animateNextPopup = !(selectFirst || keyboard);
        // HideCaret calls add up, so the window is remembered and its caret hidden once; the exit
        // below pairs it with one ShowCaret.
        if (!m_caretWindow) {
            m_caretWindow = ::GetFocus();
            if (!m_caretWindow && site)
                m_caretWindow = site->GetSafeHwnd();
            ::HideCaret(m_caretWindow);
        }
        m_tracking = mode;
        mouse->SetTrack(this);
        XTPKeyboardManager()->HookKeyboard(this);
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        if (selectFirst)
            SetSelected(m_controls->GetNext(-1, 1), TRUE);
        return TRUE;
    }
    m_animateNextPopup = FALSE;
    // The mode is cleared before the popup closes, so a nested call with kTrackingOff made while
    // it closes returns at the first test.
    m_tracking = kTrackingOff;
    mouse->RemoveTrack(this);
    XTPKeyboardManager()->UnhookKeyboard(this);
    SetPopuped(-1);
    // On the way out selectFirst has another meaning: it clears the selection.
    if (selectFirst)
        SetSelected(-1);
    if (m_caretWindow) {
        ::ShowCaret(m_caretWindow);
        m_caretWindow = nullptr;
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
    if (mouse->IsTrackedEmpty())
        mouse->SetExpandedPeriod(FALSE);
    // A bar that holds the focus itself hands it to the next tab stop of its parent.
    if (GetSafeHwnd() && ::GetFocus() == m_hWnd) {
        if (HWND parent = ::GetParent(m_hWnd))
            if (HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE))
                ::SetFocus(next);
    }
    return TRUE;
}

BOOL CXTPCommandBar::SetSelected(int selected, BOOL keyboard)
{
    if (selected == m_selected)
        return FALSE;
    m_keyboardSelection = keyboard;
    if (!GetSafeHwnd())
        return FALSE;
    XTPRedrawLock lock(this);
    // The old control is deselected while m_selected still names it; the index moves only
    // afterwards.
    if (CXTPControl* previous = GetControl(m_selected))
        previous->SetSelected(kSelectedNone);
    m_selected = selected;
    CXTPControl* control = GetControl(selected);
    if (!control) {
        KillTimer(kTimerHover);
        return TRUE;
    }
    if (keyboard) {
        // A hover pending from an earlier mouse selection must not act on this one.
        KillTimer(kTimerHover);
        RaiseFocusEvent(selected);
    }
    control->SetSelected(keyboard ? kSelectedByKeyboard : kSelectedByMouse);
    XTPMouseManager()->SetHotBar(this);
    if (!keyboard)
        SetTimer(kTimerHover, kHoverDelay);
    return TRUE;
}

// Closes the open popup before it looks at the new index. An index without an enabled popup
// control therefore returns FALSE with the old popup already closed.
BOOL CXTPCommandBar::SetPopuped(int index, BOOL keyboard)
{
    if (index == m_popuped)
        return FALSE;
    XTPRedrawLock lock(this);
    CXTPControl* previous = GetControl(m_popuped);
    // Cleared before the control is told, so a nested SetPopuped(-1) finds nothing open and
    // returns.
    m_popuped = -1;
    if (previous)
        previous->OnSetPopup(FALSE);
    if (index == -1) {
        // Nothing is left to expand: a timer still running would wake the program for nothing.
        if (GetSafeHwnd())
            KillTimer(kTimerExpand);
        return TRUE;
    }
    CXTPControl* control = GetControl(index);
    if (!control || !control->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)) || !control->GetEnabled())
        return FALSE;
    m_popuped = index;
    SetTrackingMode(kTrackingPopups, FALSE, keyboard);
    SetSelected(index, keyboard);
    // OnSetPopup may change m_popuped through nested calls, so the index is reset, or the expand
    // timer started, only while it still names this control.
    if (!control->OnSetPopup(TRUE) && m_popuped == index)
        m_popuped = -1;
    else if (m_popuped == index && GetSafeHwnd() && XTPGetExpandOptions(this).showFullAfterDelay)
        SetTimer(kTimerExpand, kExpandDelay);
    return TRUE;
}

int CXTPCommandBar::OnHookMessage(HWND, UINT message, WPARAM& wParam, LPARAM&, LRESULT&)
{
    if (message != WM_KEYDOWN || m_tracking == kTrackingOff)
        return 0;
    // The answer 0 is also what an unhandled message gets, so a FALSE from ProcessSpecialKey
    // counts as not handled.
    return OnHookKeyDown((UINT)wParam);
}

int CXTPCommandBar::OnHookKeyDown(UINT key)
{
    if (IsCustomizeMode())
        return 0;
    // Tab and Return are taken before the active edit is asked, so they act on the bar even while
    // an edit is active.
    if (key == VK_TAB)
        return ProcessSpecialKey(::GetKeyState(VK_SHIFT) < 0 ? kKeyPrevious : kKeyNext);
    if (key == VK_RETURN)
        return ProcessSpecialKey(kKeyReturn);
    if (m_activeEdit) {
        // Answers 1 and 2 end the matter; after anything else the key goes on to navigation and
        // accelerators.
        const int answer = m_activeEdit->OnHookKeyDown(key);
        if (answer == 1 || answer == 2)
            return answer;
    }
    const BOOL horizontal =
        m_barPosition == kBarTop || m_barPosition == kBarBottom || m_barPosition == kBarFloating;
    const int action = NavigationKeyAction(key, horizontal, IsRTL());
    if (action >= 0)
        return ProcessSpecialKey(action);
    // The mask drops the high bits, where Windows flags dead keys. A key without a character, such
    // as a function key, gives 0 and is swallowed.
    const UINT mapped = ::MapVirtualKeyA(key, MAPVK_VK_TO_CHAR) & 0xFFFF;
    if (mapped == 0)
        return 1;
    const char upper = CXTPShortcutManager::ToUpper((char)mapped);
    // With Ctrl held no accelerator is looked up, and the key ends in the beep.
    if (::GetKeyState(VK_CONTROL) >= 0) {
        BOOL ambiguous = FALSE;
        const int index = FindAccelControl(upper, ambiguous);
        if (index >= 0) {
            SetSelected(index, TRUE);
            // An ambiguous letter only selects. The search starts after the selection, so pressing
            // it again moves on to the next match.
            if (!ambiguous)
                if (CXTPControl* control = GetControl(index))
                    control->OnClick(TRUE);
            return 1;
        }
    }
    ::MessageBeep(0);
    return 1;
}

BOOL CXTPCommandBar::ProcessSpecialKey(int action)
{
    switch (action) {
    case kKeyNext:
    case kKeyPrevious:
        SetSelected(m_controls->GetNext(m_selected, action == kKeyNext ? 1 : -1), TRUE);
        return TRUE;
    case kKeyHome:
        SetSelected(m_controls->GetNext(-1, 1), TRUE);
        return TRUE;
    case kKeyEnd:
        // Starts one past the last index and walks back, which finds the last control GetNext
        // accepts.
        SetSelected(m_controls->GetNext(GetControlCount(), -1), TRUE);
        return TRUE;
    case kKeyPopupClose:
        if (m_popuped == -1)
            return FALSE;
        SetPopuped(-1);
        return TRUE;
    case kKeyPopupOpen: {
        CXTPControl* control = GetControl(m_selected);
        if (!control)
            return FALSE;
        if (m_selected == m_popuped) {
            // A submenu opened by hovering has no selection yet: the key enters it. One with a
            // selection already had the key and passed it on (a plain item: the next menu).
            CXTPCommandBar* submenu = control->GetCommandBar();
            if (!submenu || !submenu->IsTrackingMode() || submenu->GetSelectedIndex() != -1)
                return FALSE;
            const int first = submenu->GetControls()->GetNext(-1, 1);
            if (first == -1)
                return FALSE;
            submenu->SetSelected(first, TRUE);
            return TRUE;
        }
        // The mark is written directly because SetPopuped passes the index already selected, and
        // SetSelected returns early for that.
        control->m_selected = kSelectedByKeyboard;
        return SetPopuped(m_selected, FALSE);
    }
    case kKeyEscape:
        SetTrackingMode(kTrackingOff, TRUE);
        return TRUE;
    case kKeyReturn:
        if (CXTPControl* control = GetControl(m_selected)) {
            control->m_selected = kSelectedByKeyboard;
            control->OnClick(TRUE);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Lists the controls from the one after the selection onward, so the current one is tried last.
// With four eligible controls and 1 selected the order is 2, 3, 0, 1; a match at place 2 of that
// list returns control 0.
int CXTPCommandBar::FindAccelControl(char character, BOOL& ambiguous) const
{
    ambiguous = FALSE;
    const int start = m_controls->GetNext(m_selected, 1);
    if (start == -1)
        return -1;
    std::vector<int> order;
    std::vector<CString> captions;
    int index = start;
    do {
        order.push_back(index);
        captions.push_back(GetControl(index)->GetCaption());
        index = m_controls->GetNext(index, 1);
    } while (index != start && index != -1 && (int)order.size() < GetControlCount());
    const int found = FindAccelIndex(captions, character, &CXTPShortcutManager::ToUpper, ambiguous);
    return found < 0 ? -1 : order[found];
}
