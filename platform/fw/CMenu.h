// The menu object: owns a menu handle from a resource or made empty.
#pragma once

#include "WinTypes.h"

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
};
