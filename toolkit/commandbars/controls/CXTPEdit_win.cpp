// The bars' edit window: its commands and their context menu.
#include "toolkit/commandbars/controls/CXTPEdit.h"

#include "platform/fw/CCmdUI.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/controls/CXTPControl.h"

// Gives the bars' edit boxes cut, copy and paste, both as routed commands and from a context menu.
// RouteCommandToFocus offers a host command to the focused box, whose OnCmdMsg answers state
// queries through IsCommandEnabled and runs the command through RunCommand. The context menu uses
// the box as its command window, so its entries take the same state check.
BOOL CXTPEdit::IsCommandEnabled(UINT id) const
{
    if (!m_hWnd)
        return FALSE;
    switch (id) {
    case kIdEditCopy:
    case kIdEditCut: {
        DWORD start = 0, end = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return start != end;
    }
    case kIdEditPaste:
        return ::IsClipboardFormatAvailable(CF_TEXT);
    default:
        return FALSE;
    }
}

void CXTPEdit::RunCommand(UINT id)
{
    // Any id other than copy and cut ends as a paste, so callers must pass one of the three.
    const UINT message = id == kIdEditCopy ? WM_COPY : id == kIdEditCut ? WM_CUT : WM_PASTE;
    SendMessage(message, 0, 0);
}

BOOL CXTPEdit::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (id == kIdEditCopy || id == kIdEditCut || id == kIdEditPaste) {
        if (code == CN_UPDATE_COMMAND_UI && extra) {
            static_cast<CCmdUI*>(extra)->Enable(IsCommandEnabled(id));
            return TRUE;
        }
        if (code == CN_COMMAND) {
            // With handlerInfo set the framework only asks whether a handler exists; the answer is
            // TRUE and nothing runs.
            if (!handlerInfo)
                RunCommand(id);
            return TRUE;
        }
    }
    return CEdit::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CXTPEdit::ShowContextMenu(CPoint screenPoint, CXTPCommandBars* host)
{
    CString probe;
    if (!CXTPResourceManager::Instance()->LoadString(&probe, kIdEditCut))
        return FALSE;
    const BOOL hadFocus = ::GetFocus() == m_hWnd;
    // Without the focus the whole text is selected, so that copy and cut have something to act on.
    if (!hadFocus) {
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
    }
    XTPMouseManager()->SendTrackLost();

    CXTPPopupBar* menu = CXTPPopupBar::CreatePopupBar(host);
    for (UINT id : {kIdEditCut, kIdEditCopy, kIdEditPaste})
        menu->GetControls()->Add(kControlButton, (int)id);
    menu->SetCommandWindow(this);
    int chosen = 0;
    // Points to a local variable that OnExecute fills; it must be cleared before this method
    // returns. The value stays 0 if the menu closes without a choice.
    menu->SetChosenCommand(&chosen);
    menu->SetPopupOrigin(screenPoint);
    menu->SetExcludeRect(CRect(screenPoint, screenPoint));
    if (menu->Popup(nullptr))
        menu->PumpTrackingMessages();
    menu->SetChosenCommand(nullptr);
    // The window may have been destroyed while the menu pumped messages.
    if (chosen != 0 && m_hWnd) {
        if (hadFocus || (UINT)chosen == kIdEditPaste)
            SetFocus();
        RunCommand((UINT)chosen);
    }
    menu->InternalRelease();
    if (CWnd* parent = GetParent()) {
        parent->Invalidate(FALSE);
        parent->UpdateWindow();
    }
    return TRUE;
}

BOOL CXTPEdit::RouteCommandToFocus(WPARAM wParam, LPARAM lParam)
{
    // Only window objects already attached to a handle are found; any other focus window gives
    // null, and the command goes its normal way.
    auto* edit = dynamic_cast<CXTPEdit*>(CWnd::FromHandlePermanent(::GetFocus()));
    return edit && edit->OnCommand(wParam, lParam);
}

BOOL CXTPEdit::KeepsKeyFromBars(const MSG* msg)
{
    if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // Tab, Enter and Escape have the same values as key codes and as characters, so this test also
    // covers WM_CHAR.
    if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
        return FALSE;
    return dynamic_cast<CXTPEdit*>(CWnd::FromHandlePermanent(::GetFocus())) != nullptr;
}
