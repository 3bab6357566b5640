// The toolbar that replaces a frame's Windows menu: built from a menu resource, it takes the
// frame's menu keys and, in an MDI frame, shows a maximised child's window buttons and follows
// the menus switched per document type.
#pragma once

#include "platform/base/CMap.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"

class CXTPControls;

class CXTPMenuBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CXTPMenuBar)

public:
    class CXTPControlMDIButton;
    class CXTPControlMDISysMenuPopup;

    // Menu-bar bits of the bar's flags.
    static constexpr DWORD kNoMinimizeButton = 0x100;
    static constexpr DWORD kNoRestoreButton = 0x200;
    static constexpr DWORD kIgnoreMenuSwitch = 0x400;
    static constexpr DWORD kNoCloseButton = 0x1000;
    static constexpr DWORD kShowSysMenuIcon = 0x2000;
    // The controls of a maximised child, and the bitmap of the system commands' icons.
    static constexpr UINT kIdClose = 9403;
    static constexpr UINT kIdRestore = 9404;
    static constexpr UINT kIdMinimize = 9405;
    static constexpr UINT kIdSysMenu = 9406;
    static constexpr UINT kSysCommandIcons = 9407;
    // Posted to itself so the framework finishes with the child before the buttons change.
    static constexpr UINT_PTR kTimerRefreshMdi = 12223;

    CXTPMenuBar();
    ~CXTPMenuBar() override;

    // Rebuilds the controls from the menu resource (0 keeps them), hooks the site and takes
    // the frame's own menu away. FALSE when the menu cannot be loaded.
    BOOL LoadMenuBar(UINT menuId);
    void UpdateMDIButtons();
    void RefreshMDIChild();
    void SwitchMDIMenu(HMENU menu);
    // Back to the menu resource, after the user's confirmation for a changed menu.
    void ResetToolBar() override;
    void Copy(CXTPCommandBar* source, BOOL recursive = FALSE) override;
    CXTPCommandBar* Clone(BOOL recursive = FALSE) override;
    // The toolbar's keys, the menu resource id and the saved control sets of the MDI menus.
    void DoPropExchange(CXTPPropExchange* px) override;
    void GenerateCommandBarList(DWORD& counter, XTPCommandBarsExchangeContext* context) override;
    void RestoreCommandBarList(XTPCommandBarsExchangeContext* context) override;
    CXTPControl* InsertTemporaryControl(CXTPControl* control, int id, const CString& parameter,
                                        int before);
    int OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                      LRESULT& result) override;

    BOOL IsMDIFrame() const { return m_mdiFrame; }
    HWND GetMDIClient() const;
    HWND GetHookedMDIChild() const { return m_hookedChild; }
    HMENU GetFrameMenu() const { return m_frameMenu; }
    UINT GetResourceId() const { return m_resourceId; }
    UINT GetCurrentMenuId() const { return m_currentMenuId; }
    // Saved control sets of the menus not shown, by menu resource id.
    CMap<UINT, UINT, CXTPControls*, CXTPControls*>& GetMDIMenus() { return m_mdiMenus; }

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    // The controls of the menu resource, in a fresh collection of this bar.
    BOOL RebuildFromMenu(UINT menuId);
    BOOL OnKeyMenu();

    BOOL m_mdiFrame = FALSE;
    HWND m_hookedChild = nullptr;
    HMENU m_frameMenu = nullptr;  // owned
    UINT m_resourceId = 0;
    UINT m_currentMenuId = 0;
    CMap<UINT, UINT, CXTPControls*, CXTPControls*> m_mdiMenus;  // owned sets
    BOOL m_mdiMenusSaved = FALSE;
};

// A window button of a maximised MDI child: minimise, restore or close, drawn as a glyph.
class CXTPMenuBar::CXTPControlMDIButton : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlMDIButton)

public:
    CXTPControlMDIButton();
    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void OnExecute() override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};

// The maximised child's icon at the start of the bar, opening its system menu.
class CXTPMenuBar::CXTPControlMDISysMenuPopup : public CXTPControlPopup {
    DECLARE_DYNCREATE(CXTPControlMDISysMenuPopup)

public:
    class CXTPSysMenuPopupBar;

    CXTPControlMDISysMenuPopup();
    ~CXTPControlMDISysMenuPopup() override;
    // Takes the child's icon and rebuilds the popup from its system menu.
    void SetMDISysMenu(HWND child, HMENU menu);
    HMENU GetSysMenu() const { return m_sysMenu; }
    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void AdjustExcludeRect(CRect& rect) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;

protected:
    HICON m_icon = nullptr;  // owned
    HMENU m_sysMenu = nullptr;
};

// The child's system menu: no shortcut texts of its own, never customised.
class CXTPMenuBar::CXTPControlMDISysMenuPopup::CXTPSysMenuPopupBar : public CXTPPopupBar {
    DECLARE_DYNCREATE(CXTPSysMenuPopupBar)

public:
    CXTPSysMenuPopupBar();
    void UpdateShortcuts() override {}
};
