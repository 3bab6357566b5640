// The one object per frame that owns its bars: the menu bar, the toolbars and the four edge
// dock bars, the shared options, the customisation state, and the frame's two hooks. Its two
// static entry points show popup bars and menus as context menus anywhere in the program.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "toolkit/commandbars/XTPCommandBarDefs.h"

class CFrameWnd;
class CMenu;
class CWnd;
class CXTPCommandBar;
class CXTPCommandBarsOptions;
class CXTPControl;
class CXTPCustomizeDragSource;
class CXTPDockBar;
class CXTPImageManager;
class CXTPMenuBar;
class CXTPPaintManager;
class CXTPPopupBar;
class CXTPPropExchange;
class CXTPToolBar;
struct CRuntimeClass;

// The site's customise command.
constexpr UINT kXTPIdCustomize = 35001;
// Framework ids of the dock bars, in the host's order top, bottom, left, right.
constexpr UINT kXTPIdDockBarTop = 0xE81B;
constexpr UINT kXTPIdDockBarBottom = 0xE81E;
constexpr UINT kXTPIdDockBarLeft = 0xE81C;
constexpr UINT kXTPIdDockBarRight = 0xE81D;
// A framework rebar child of the site.
constexpr UINT kXTPIdReBar = 0xE804;

// Sent to the customisation window (or the site) when the drag control changed.
constexpr UINT UWM_DRAGCONTROL_CHANGED = 0x0532;

class CXTPCommandBars : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPCommandBars)

public:
    // Docking flags the host gives its bars.
    static constexpr DWORD kMenuBarDocking = 0x5F;
    static constexpr DWORD kToolBarDocking = 0x3F;

    // The classes the host makes; nothing in the program changes them.
    static CRuntimeClass* m_pMenuBarClass;
    static CRuntimeClass* m_pToolBarClass;
    static CRuntimeClass* m_pPopupBarClass;

    CXTPCommandBars();
    ~CXTPCommandBars() override;

    // Virtual operations in their fixed order.
    virtual BOOL IsCommandHidden(UINT id);
    virtual BOOL IsControlHidden(CXTPControl* control);
    virtual UINT GetActiveDocTemplate();
    virtual void ContextMenu(CPoint screenPoint);
    virtual CXTPPopupBar* GetToolbarsPopup();
    virtual void GetHiddenControls(CXTPToolBar* bar, CXTPCommandBar* popup);
    virtual void AddCustomizeButtons(CXTPToolBar* bar, CXTPCommandBar* popup);
    virtual void OnToolBarAdded(CXTPToolBar* bar);
    virtual void OnToolBarRemoved(CXTPToolBar* bar);

    // Creation and bars.
    void SetSite(CFrameWnd* frame);
    // Throws the framework's resource exception when a dock bar cannot be made.
    void EnableDocking();
    CXTPMenuBar* SetMenu(const CString& title, UINT menuId);
    CXTPToolBar* Add(const CString& title, XTPBarPosition position,
                     CRuntimeClass* barClass = nullptr);
    CXTPToolBar* AddCustomBar(const CString& title, UINT id, BOOL tearOff = FALSE);
    void RemoveToolBar(CXTPToolBar* bar);
    CXTPToolBar* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_bars.GetSize()); }
    int FindIndex(const CXTPCommandBar* bar) const;
    CXTPToolBar* GetToolBar(UINT barId) const;
    void ToggleVisible(int index);
    CXTPMenuBar* GetMenuBar() const { return m_menuBar; }
    CFrameWnd* GetSite() const { return m_site; }
    CXTPCommandBarsOptions* GetCommandBarsOptions() const { return m_options; }
    CXTPCommandBarsOptions* GetOptions() const { return m_options; }
    UINT GetMenuResourceId() const { return m_menuId; }
    CXTPPaintManager* GetPaintManager() const;
    CXTPImageManager* GetImageManager() const;
    // The caller's reference passes to the host; none returns to the process-wide one.
    void SetPaintManager(CXTPPaintManager* manager);
    void SetImageManager(CXTPImageManager* manager);

    // Frame layout: nothing while locked or without a frame site; delay waits for idle time.
    void RecalcFrameLayout(BOOL delay = FALSE);
    void LockRecalcLayout() { ++m_layoutLock; }
    void UnlockRecalcLayout() { --m_layoutLock; }

    // Docking of bars.
    BOOL DockCommandBar(CXTPToolBar* bar, LPCRECT rect, CXTPDockBar* dockBar);
    BOOL DockCommandBar(CXTPToolBar* bar, XTPBarPosition position);
    BOOL FloatCommandBar(CXTPToolBar* bar);
    CXTPDockBar* CanDock(CPoint screenPoint, CXTPDockBar* current = nullptr) const;
    // 0 top, 1 bottom, 2 left, 3 right; none before EnableDocking.
    CXTPDockBar* GetDockBar(int index) const;
    CXTPDockBar* GetDockBarAt(XTPBarPosition position) const;

    // Customisation state.
    void SetDragControl(CXTPControl* control);
    CXTPControl* GetDragControl() const { return m_dragControl; }
    void SetQuickCustomizeMode(BOOL on);
    BOOL IsQuickCustomizeMode() const { return m_quickCustomize; }
    BOOL IsCustomizeMode() const { return m_customize; }
    void SetCustomizeMode(BOOL on) { m_customize = on; }
    // The customise dialog registers itself here; none when no dialog is open.
    void SetCustomizeWindow(CWnd* window);
    CWnd* GetCustomizeWindow() const;
    CXTPCustomizeDragSource* GetDragSource() const { return m_dragSource; }
    // Whether the site has a handler for the customise command (asked by SetSite).
    BOOL IsCustomizeAvail() const { return m_customizeCommand; }

    // Usage hiding.
    void SetCommandUsed(UINT id);

    // Saving and loading the bars of the list with every popup bar their controls reach.
    // Loading replaces the list by the saved bars, placed where they were saved; a section
    // that cannot be read leaves the host's bars as they were (the archive exception passes).
    void SaveCommandBars(CXTPPropExchange* px, BOOL saveOriginalControls = TRUE);
    void LoadCommandBars(CXTPPropExchange* px);

    // The frame's hooks; TRUE when the message was consumed.
    BOOL PreTranslateFrameMessage(MSG* msg);
    BOOL OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Shows a popup bar modally at a screen point: with TPM_RETURNCMD the chosen id (0 none),
    // else 1 (FALSE when the popup could not show).
    static int TrackPopupBar(CXTPCommandBar* popup, UINT flags, int x, int y, CWnd* owner,
                             LPCRECT exclude = nullptr, CWnd* commandWindow = nullptr);
    // The same for a menu loaded into a fresh popup bar; 0 for a handle that is not a menu.
    static int TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner,
                              LPCRECT exclude = nullptr, CWnd* commandWindow = nullptr,
                              CXTPCommandBars* host = nullptr);

protected:
    // Takes a new bar into the list and links it to the host.
    void AppendBar(CXTPToolBar* bar);
    BOOL IsBarsTracking() const;
    BOOL IsSiteForeground() const;
    BOOL OnAltKey(MSG* msg);

    CXTPPaintManager* m_paintManager = nullptr;  // own reference or none
    CXTPImageManager* m_imageManager = nullptr;  // own reference or none
    CXTPCustomizeDragSource* m_dragSource = nullptr;  // owned
    CXTPControl* m_dragControl = nullptr;        // counted
    BOOL m_customize = FALSE;
    BOOL m_quickCustomize = FALSE;
    BOOL m_customizeCommand = FALSE;
    UINT m_menuId = 0;
    CXTPCommandBarsOptions* m_options = nullptr;  // counted
    CArray<CXTPToolBar*, CXTPToolBar*> m_bars;    // counted
    CXTPDockBar* m_dockBars[4] = {nullptr, nullptr, nullptr, nullptr};
    CFrameWnd* m_site = nullptr;
    CXTPMenuBar* m_menuBar = nullptr;
    int m_layoutLock = 0;
};
