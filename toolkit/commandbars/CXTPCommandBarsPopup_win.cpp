// The host's popups: modal popup bars and menus anywhere in the program, the bars' context
// menu, and the lists the toolbar's expand button shows.
#include "toolkit/commandbars/CXTPCommandBars.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlToolbars.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/MessagePump.h"

namespace {

// The loop drops this message unprocessed, before pre-translation and dispatch.
constexpr UINT kMsgKickIdle = 0x036A;

// The thread's pre-translation: the application's, or the windows' own without one.
BOOL PreTranslateForThread(MSG* msg)
{
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(msg);
    return FwPreTranslateMessage(msg);
}

void RepostMessage(const MSG& msg)
{
    // A message without a window was posted to the thread, so it goes back to the thread's queue.
    if (msg.hwnd)
        ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    else
        ::PostThreadMessageA(::GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
}

// Runs the popup's modal loop; a quit request ends it and is posted again for the program's
// own loop.
void RunPopupLoop(CXTPPopupBar* popup)
{
    // Tracking is tested before the wait and again after it, because a message sent by another
    // window can end tracking while GetMessageA blocks. The message fetched then no longer belongs
    // to the popup and goes back to the queue for the program's own loop.
    while (popup->IsTrackingMode()) {
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        // Zero means WM_QUIT, whose wParam is the exit code; posting it again with that code lets
        // the outer loop end as well.
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // On failure msg holds nothing usable, so it must not reach the dispatch below.
        if (got == -1)
            break;
        if (!popup->IsTrackingMode()) {
            RepostMessage(msg);
            break;
        }
        if (msg.message == kMsgKickIdle)
            continue;
        if (!PreTranslateForThread(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The quit and failure exits leave the popup still tracking, so it is switched off here; after
    // a normal end this does nothing.
    if (popup->IsTrackingMode())
        popup->SetTrackingMode(kTrackingOff);
}

}  // namespace

// Without TPM_RETURNCMD the result is 1 when the popup was shown and 0 when it was not. With it,
// the result starts at 0 and becomes whatever the popup stores through the chosen-command pointer,
// so 0 also stands for no choice.
int CXTPCommandBars::TrackPopupBar(CXTPCommandBar* bar, UINT flags, int x, int y, CWnd* owner,
                                   LPCRECT exclude, CWnd* commandWindow)
{
    auto* popup = dynamic_cast<CXTPPopupBar*>(bar);
    if (!popup)
        return 0;
    // The modal loop dispatches arbitrary messages, and a handler may drop the caller's reference;
    // this one keeps the popup alive until the last call below.
    popup->InternalAddRef();
    popup->SetOwner(owner);
    popup->SetCommandWindow(commandWindow);
    int result = 1;
    if (flags & TPM_RETURNCMD) {
        result = 0;
        // The popup now points at a local variable, so the pointer has to be cleared before this
        // function returns.
        popup->SetChosenCommand(&result);
    }
    popup->SetTracksRightButton((flags & TPM_RIGHTBUTTON) != 0);
    popup->SetNoCommandUpdates((flags & TPM_NONOTIFY) != 0);
    popup->SetDirection((flags & TPM_RIGHTALIGN) ? kPopupLeft : 0);
    // Other tracking is ended and the mouse capture released before this popup opens, unless the
    // popup asks to keep them.
    if (!popup->GetKeepOtherTracking()) {
        XTPMouseManager()->SendTrackLost();
        XTPMouseManager()->SetIgnoreNextButtonUp(TRUE);
        ::ReleaseCapture();
    }
    popup->SetPopupOrigin(CPoint(x, y));
    // Without an exclude rectangle an empty one at the origin is used: x 10 and y 20 give (10, 20,
    // 10, 20).
    popup->SetExcludeRect(exclude ? CRect(*exclude) : CRect(x, y, x, y));
    if (!popup->Popup(nullptr))
        result = FALSE;
    else
        RunPopupLoop(popup);
    popup->SetChosenCommand(nullptr);
    popup->InternalRelease();
    return result;
}

// Builds a temporary popup bar from the menu and runs it through TrackPopupBar, whose result it
// returns. An invalid menu or a failed load gives 0, the same as no choice.
int CXTPCommandBars::TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner,
                                    LPCRECT exclude, CWnd* commandWindow, CXTPCommandBars* host)
{
    if (!menu || !::IsMenu(menu->GetSafeHmenu()))
        return 0;
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(host);
    popup->SetOwner(owner);
    popup->SetCommandWindow(commandWindow);
    int result = 0;
    if (popup->LoadMenu(menu, TRUE))
        result = TrackPopupBar(popup, flags, x, y, owner, exclude, commandWindow);
    // Gives up the creation reference; TrackPopupBar has already balanced its own.
    popup->InternalRelease();
    return result;
}

void CXTPCommandBars::ContextMenu(CPoint screenPoint)
{
    if (IsCustomizeMode())
        return;
    CXTPPopupBar* popup = GetToolbarsPopup();
    // The list can be empty when no bar qualifies and the frame has no customise command; nothing
    // is shown then.
    if (popup->GetControlCount() > 0) {
        // In a mirrored frame the menu opens to the left of the point.
        const BOOL rtl = m_site && m_site->GetSafeHwnd() &&
                         (m_site->GetExStyle() & WS_EX_LAYOUTRTL);
        popup->SetDirection(rtl ? kPopupLeft : 0);
        popup->SetPopupOrigin(screenPoint);
        popup->SetExcludeRect(CRect(screenPoint.x, screenPoint.y, screenPoint.x, screenPoint.y));
        if (popup->Popup(nullptr)) {
            while (popup->IsTrackingMode()) {
                // The pump posts a quit request again; the menu must not outlive it.
                if (!FwPumpMessage()) {
                    popup->SetTrackingMode(kTrackingOff);
                    break;
                }
            }
        }
    }
    // GetToolbarsPopup hands over one reference, which is released on the empty path too.
    popup->InternalRelease();
}

// The caller owns one reference to the returned popup.
CXTPPopupBar* CXTPCommandBars::GetToolbarsPopup()
{
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(this);
    for (int i = 0; i < GetCount(); ++i) {
        CXTPToolBar* bar = GetAt(i);
        if (bar->GetType() != kBarTypeNormal || !bar->GetContextMenuPresent() ||
            !bar->GetCloseable())
            continue;
        auto* entry = new CXTPControlToolbars::CXTPControlToolbar;
        popup->GetControls()->AddControl(entry, 0, CString(), -1, TRUE);
        entry->SetCaption(bar->GetTitle());
        // The tag is the position in the host's bar list, not in the popup: if bar 1 of three is
        // not closeable, the entries carry 0 and 2. It is valid only while the list stays
        // unchanged.
        entry->SetTag(static_cast<ULONG_PTR>(i));
        entry->SetFlags(kFlagNoUpdate);
        entry->SetChecked(bar->IsVisible());
    }
    // The count covers all bars, listed or not, so this entry can stand alone in the popup.
    if (m_customizeCommand && GetCount() > 0) {
        if (CXTPControl* customize = popup->GetControls()->Add(kControlButton, kXTPIdCustomize)) {
            customize->SetCaption(CString());
            customize->SetBeginGroup(TRUE);
        }
    }
    return popup;
}

namespace {

// The bars of a docked bar's row, or the bar alone.
void RowOf(CXTPToolBar* bar, CArray<CXTPToolBar*, CXTPToolBar*>& row)
{
    // A bar that is floating, unknown to its dock bar or in a row with no visible bars ends up as
    // the only member.
    CXTPDockBar* dock = bar->GetDockBar();
    const int index = dock ? dock->FindBar(bar) : -1;
    if (index >= 0)
        dock->GetVisibleRow(index, row);
    if (row.GetSize() == 0)
        row.Add(bar);
}

}  // namespace

void CXTPCommandBars::GetHiddenControls(CXTPToolBar* bar, CXTPCommandBar* popup)
{
    if (!bar || !popup || !bar->GetDockBar())
        return;
    CArray<CXTPToolBar*, CXTPToolBar*> row;
    RowOf(bar, row);
    for (INT_PTR r = 0; r < row.GetSize(); ++r) {
        CXTPControls* controls = row[r]->GetControls();
        for (int i = 0; i < controls->GetCount(); ++i) {
            CXTPControl* control = controls->GetAt(i);
            // An exact comparison, not a bit test: a control hidden for a further reason besides
            // wrapping is left out.
            if (control->GetHideFlags() != kHideWrap)
                continue;
            if (CXTPControl* copy = popup->GetControls()->AddCopy(control)) {
                // The copy takes over the hide flag that selected it, so it has to be cleared for
                // the copy to show.
                copy->SetHideFlags(0);
                copy->SetBeginGroup(FALSE);
            }
        }
    }
}

// Adds one popup entry for each bar of the row, titled after the bar, and then the customise
// command if the frame handles it.
void CXTPCommandBars::AddCustomizeButtons(CXTPToolBar* bar, CXTPCommandBar* popup)
{
    if (!bar || !popup)
        return;
    CArray<CXTPToolBar*, CXTPToolBar*> row;
    RowOf(bar, row);
    for (INT_PTR r = 0; r < row.GetSize(); ++r) {
        CXTPToolBar* member = row[r];
        CXTPControl* item = popup->GetControls()->Add(kControlPopup, 0, CString(), -1, TRUE);
        if (!item)
            continue;
        item->SetFlags(kFlagNoUpdate);
        item->SetCaption(member->GetTitle());
        // Bars that fail one of these tests are still listed, but disabled and with an unfilled
        // submenu.
        const BOOL enabled = m_customizeCommand && member->IsBuiltIn() && member->IsCustomizable();
        item->SetEnabled(enabled);
        if (enabled && item->GetCommandBar())
            member->FillCustomizePopup(item->GetCommandBar());
    }
    if (m_customizeCommand) {
        if (CXTPControl* customize = popup->GetControls()->Add(kControlButton, kXTPIdCustomize)) {
            customize->SetCaption(CString());
            customize->SetBeginGroup(TRUE);
        }
    }
}
