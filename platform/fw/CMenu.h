// The menu object: owns a menu handle from a resource or made empty.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <utility>

class CMenu {
public:
    CMenu() = default;
    virtual ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    // FALSE for a null handle or when a menu is already attached.
    BOOL Attach(HMENU menu)
    {
        if (!menu || m_hMenu)
            return FALSE;
        m_hMenu = menu;
        return TRUE;
    }
    HMENU Detach() { return std::exchange(m_hMenu, nullptr); }
    BOOL DestroyMenu()
    {
        HMENU menu = Detach();
        return menu && ::DestroyMenu(menu);
    }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT id)
    {
        return Attach(::LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
    }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
    HMENU GetSubMenu(int pos) const { return ::GetSubMenu(m_hMenu, pos); }

    // Item queries by position (byPosition TRUE) or by command.
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition = FALSE) const
    {
        return ::GetMenuItemInfoA(m_hMenu, item, byPosition, info);
    }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    // The item's text (up to 511 characters); empty when it has none.
    CString GetMenuString(UINT item, UINT flags) const
    {
        char text[512] = {};
        ::GetMenuStringA(m_hMenu, item, text, sizeof(text), flags);
        return CString(text);
    }
    // The default item's position or command (byPosition), disabled items included; -1 none.
    UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE) const
    {
        return ::GetMenuDefaultItem(m_hMenu, byPosition, flags);
    }
    static BOOL IsMenu(HMENU menu) { return ::IsMenu(menu); }
};
