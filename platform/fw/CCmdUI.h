// Update-UI routing: a menu item or window asks the command targets whether its command is
// enabled, checked or renamed, through the CN_UPDATE_COMMAND_UI handlers of their maps.
#pragma once

#include "WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

// Code of an update query; the CCmdUI travels as the handler's extra argument.
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    UINT m_nID = 0;
    UINT m_nIndex = 0;          // position in m_pMenu
    CMenu* m_pMenu = nullptr;   // the menu being updated, or null
    CWnd* m_pOther = nullptr;   // the window being updated when there is no menu
    UINT m_nIndexMax = 0;       // item count while a menu is walked
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char* text);
    // Lets the query go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target; with no update handler and disableIfNoHandler, enabled only when target has
    // a command handler for the id. TRUE when a handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// Runs the update query for every command item of popup, against target (WM_INITMENUPOPUP).
// Submenus take the state of their first item's query when they have no id of their own.
void UpdateMenuCommandUI(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler);
