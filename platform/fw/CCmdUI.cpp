/*
 * Carries the answer to an update query into a menu item or, without a menu, into a window.
 * UpdateMenuCommandUI walks a popup and sets the position and id for each item; DoUpdate then
 * sends the object through the target's OnCmdMsg, where a handler can call Enable, SetCheck,
 * SetRadio or SetText on it. Menu items are changed by position, so m_nIndex must name the item to
 * change, whatever id is being asked about. Enable marks m_bEnableChanged, which keeps DoUpdate
 * from overruling the handler.
 */
#include "platform/fw/CCmdUI.h"

#include "platform/fw/CMenu.h"
#include "platform/fw/CWnd.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex,
                         MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther && m_pOther->m_hWnd) {
        // A control losing its enabled state while it has the focus would trap the keyboard.
        if (!on && ::GetFocus() == m_pOther->m_hWnd) {
            // The focus is moved on before the control is disabled; a zero WPARAM with FALSE asks
            // the parent for the next control in tab order.
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            if (parent)
                ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex,
                        MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && m_pOther->m_hWnd) {
        // Only buttons have a check state.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, (WPARAM)check);
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    if (m_pMenu) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        // Only the type is read and written back, so the item's text, id and state stay. The radio
        // bit just picks the bullet as the mark; SetCheck below turns the mark on or off.
        info.fMask = MIIM_FTYPE;
        if (::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info)) {
            info.fType = on ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
        }
    }
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const char* text)
{
    if (m_pMenu) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<char*>(text ? text : "");
        ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    } else if (m_pOther && m_pOther->m_hWnd) {
        m_pOther->SetWindowText(text ? text : "");
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target || m_nID == 0)
        return TRUE;  // separators and null targets are left as they are
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A target may call Enable and still return FALSE; its choice then stands.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // Asked with handler info, OnCmdMsg only reports whether a command handler exists.
        int found = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &found));
    }
    return handled;
}

void UpdateMenuCommandUI(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!popup || !popup->m_hMenu)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = (UINT)popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0)
            continue;  // separator
        // GetMenuItemID gives -1 for an entry that opens a submenu.
        if (state.m_nID == (UINT)-1) {
            // A submenu: it follows its first item's command.
            HMENU sub = popup->GetSubMenu((int)state.m_nIndex);
            UINT first = sub ? ::GetMenuItemID(sub, 0) : 0;
            if (first == 0 || first == (UINT)-1)
                continue;
            // m_nIndex still points at the submenu's own entry, so the answer for its first
            // command lands there. Passing FALSE leaves the entry as it is when no handler
            // answers.
            state.m_nID = first;
            state.DoUpdate(target, FALSE);
            continue;
        }
        state.m_bContinueRouting = FALSE;
        state.DoUpdate(target, disableIfNoHandler);
        // A handler may have added or removed items.
        state.m_nIndexMax = (UINT)popup->GetMenuItemCount();
    }
}
