// The main window: command bars, the status bar, the step bar and three docking panes around the
// image view. The left and right step panels hold one page per workflow step; the document
// reaches them only through the frame's calls.
#pragma once

#include "frame/CDockPaneWnd.h"
#include "app/CHelpPaneDlg.h"
#include "app/CZELIMApp.h"
#include "app/IDocWindows.h"
#include "toolkit/commandbars/CXTPFrameWnd.h"
#include "toolkit/commandbars/CXTPStatusBar.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CTabBar.h"

#include <memory>

// Workflow steps: Files, Align, HDR, Tonemap, Effect; page n of both panels is step n.
constexpr int kStepCount = 5;
// The step pages' dialog templates, in step order.
constexpr UINT kLeftPageTemplates[kStepCount] = {233, 335, 337, 339, 351};
constexpr UINT kRightPageTemplates[kStepCount] = {234, 336, 338, 340, 352};

// Pane ids of the pane manager.
constexpr int kLeftPanelPane = 253;
constexpr int kRightPanelPane = 254;
constexpr int kHelpPanePane = 259;
constexpr int kSpareLockedPane = 255;  // locked with the others when it exists
constexpr UINT kStepBarId = 260;
constexpr UINT kStepBarCommand = 1124;
// The status bar: bottom-aligned with a top border.
constexpr UINT kStatusBarId = 59393;
constexpr DWORD kStatusBarStyle = 0x50008200;
// Menu 128 goes to the menu bar, toolbar 128 to the "Standard" bar.
constexpr UINT kMainMenuResource = 128;
constexpr UINT kMainToolBarResource = 128;

class CMainFrame : public CXTPFrameWnd, public IDocFrame, public IMainFrameKeys {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    // IDocFrame.
    CZELIMDoc* GetActiveDocument() override;
    int NotifyPanes(int target, int code, int argument) override;
    void ShowStep(int step) override;
    void SetContinueText(const char* text) override;
    void ShowHelpPage(const char* page, const char* title, const char* text, int flag) override;
    void BlinkStepBar() override;
    RECT GetCurrentStepRect() override;

    // IMainFrameKeys.
    int OnAppKeyDown(UINT key) override;
    HMENU ReloadMenuBar(UINT menuId) override;

    // Makes the ten step pages, LeftPages[n] and RightPages[n] for step n (CMainFramePages_win.cpp,
    // one line per page class), at construction. The panels take them when their pane is first
    // shown and create their windows from the templates above (through CBlackDlg::CreatePane),
    // so a page may still be replaced before the frame's window is made.
    void CreatePages();

    void ToggleLayoutLock(int locked);
    // Accelerators of the template, then the bars' keys (Alt+letter); typing keys of a focused
    // bar edit box stay with it.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Members in the order they are built; destroyed the other way round.
    CDockPaneWnd<CBlackDoublePanel> LeftPanelHost;
    CBlackSwitchPanel LeftPanel;
    CRightPanelApply Footer;
    std::unique_ptr<CBlackPaneDlg> LeftPages[kStepCount];
    CDockPaneWnd<CBlackSwitchPanel> RightPanel;
    std::unique_ptr<CBlackPaneDlg> RightPages[kStepCount];
    CDockPaneWnd<CHelpPaneDlg> HelpPane;
    int FooterHeight = 35;
    DWORD LastWheelTick = 0;
    CTabBar StepBar;
    int LayoutLocked = 0;
    CXTPStatusBar StatusBar;
    CXTPDockingPaneManager PaneManager;

    // The panel width measured at creation (at least 240 pixels).
    int PanelWidth = 240;
    // The step clicked on the step bar while work was on the stack, for when the work is over.
    int HeldStep = -1;
    // When a run or a box last shut the frame out: a close made before it was taken.
    DWORD ShutOutTick = 0;
    // How long after a box other than a run's shut the frame out keys count as pressed before it.
    static constexpr DWORD kBoxUnseenMs = 500;
    // The close box was pressed, shut out, before the box over the frame was drawn.
    bool CloseBoxPressed = false;
    // Tests replace the tick source of the wheel's 30 ms window.
    DWORD (*TickSource)() = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCTA cs);
    void OnClose();
    void OnEnable(BOOL enable);
    // Alt+F4 pressed before a run shut the frame out, reaching it only through the run's loop, or
    // pressed at a run's box that has gone since. True when taken.
    bool HoldCloseMadeBeforeShutOut(const MSG& msg);
    // Made before the box that shuts the frame out was on the screen: a run's box until it has
    // drawn itself, another box until the shutting out. What the user did counts as made before
    // for a moment longer: nobody answers a box the moment it shows.
    bool MadeBeforeTheBoxShowed(DWORD time, bool byTheUser) const;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // A press (true) or release on the frame while it is shut out, which the system refuses.
    void TakeCloseBoxClickWhileShutOut(bool press);
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSession(WPARAM ending, LPARAM lParam);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    // A pane that a double-click floats opens over the view (FloatedPaneRect).
    void OnPaneAction(const DockingActionRecord& record);
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    // A menu item or button about to become a control: the "&Edit" menu of the menu bar gets
    // the send-to entries first. Never supplies the control.
    LRESULT OnInitCommandsPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    void OnStepBar();
    void OnResetLayout();
    void OnShowObjectsPanel();
    void OnQuickHelp();
    void OnShowAdjustmentPanel();
    void OnLockLayout();
    void OnUpdateShowObjectsPanel(CCmdUI* ui);
    void OnUpdateQuickHelp(CCmdUI* ui);
    void OnUpdateShowAdjustmentPanel(CCmdUI* ui);
    void OnUpdateLockLayout(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The pane whose floating was asked for by a toggle, until it floated.
    CXTPDockingPane* PaneToggling = nullptr;
    BOOL IsPaneOpen(int id);
    void SaveClosingState();
    BOOL CreateStatusBar();
    BOOL CreateCommandBars();
    // Step 9 and on of the creation: panes, step bar, icons, layout and themes.
    int CreatePanesAndBars();
};
