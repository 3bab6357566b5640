// The main frame: creation, placement, layout, closing and the end of the session, the View
// commands and the pane notifications.
#include "frame/CMainFrame.h"

#include "frame/CAlignDialogPaneEditor.h"
#include "frame/CMeasureDialogUnits.h"
#include "frame/CPaneHDR2Dlg.h"
#include "frame/CXTPDockingPaneOffice2003BlackTheme.h"
#include "frame/CXTPOffice2003BlackTheme.h"
#include "frame/FrameIcons.h"
#include "frame/FrameRules.h"
#include "app/CZELIMDoc.h"
#include "app/HelpPageRules.h"
#include "platform/base/WorkOnStack.h"
#include "platform/fw/CCmdUI.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CView.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/ShutOut.h"
#include "platform/fw/ShutdownReason.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/CSplashWnd.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CMainFrame, CXTPFrameWnd)

namespace {

constexpr UINT kMsgFilterAdd = 1;
constexpr UINT kWmCopyGlobalData = 0x49;

const char* const kStepLabels[kStepCount] = {"1. Load Files", "2. Align", "3. HDR Tuning",
                                             "4. Tone-Mapping", "5. Effects"};

CString FrameString(UINT id, const char* fallback)
{
    char text[256] = "";
    if (::LoadStringA(::GetModuleHandleA(nullptr), id, text, sizeof(text)) > 0)
        return text;
    return fallback;
}

DWORD FrameTickCount()
{
    return ::GetTickCount();
}

// The placement's screen: the primary monitor's work area and every monitor's.
BOOL CALLBACK CollectMonitorWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoA(monitor, &info))
        reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcWork);
    return TRUE;
}

PlacementScreen CurrentPlacementScreen()
{
    PlacementScreen screen;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen.workArea, 0);
    screen.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    screen.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    screen.iconWidth = ::GetSystemMetrics(SM_CXICON);
    screen.iconHeight = ::GetSystemMetrics(SM_CYICON);
    ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitorWorkArea,
                          reinterpret_cast<LPARAM>(&screen.monitorWorkAreas));
    return screen;
}

void SaveLayoutAs(CXTPDockingPaneManager& manager, const char* name)
{
    CXTPDockingPaneLayout* layout = manager.CreateLayout();
    manager.GetLayout(layout);
    layout->Save(name);
    delete layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_WM_CLOSE()
    ON_WM_ENABLE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
    ON_MESSAGE(WM_DROPFILES, OnDropFiles)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
    ON_MESSAGE(DockingNotifyMessage, OnDockingPaneNotify)
    ON_MESSAGE(UWM_CONTROL_CREATING, OnInitCommandsPopup)
    ON_COMMAND(kStepBarCommand, OnStepBar)
    ON_COMMAND(32790, OnResetLayout)
    ON_COMMAND(32792, OnShowObjectsPanel)
    ON_COMMAND(32794, OnQuickHelp)
    ON_COMMAND(32795, OnShowAdjustmentPanel)
    ON_COMMAND(32888, OnLockLayout)
    ON_UPDATE_COMMAND_UI(32792, OnUpdateShowObjectsPanel)
    ON_UPDATE_COMMAND_UI(32794, OnUpdateQuickHelp)
    ON_UPDATE_COMMAND_UI(32795, OnUpdateShowAdjustmentPanel)
    ON_UPDATE_COMMAND_UI(32888, OnUpdateLockLayout)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : HelpPane(nullptr)
{
    CreatePages();
}

CMainFrame::~CMainFrame()
{
    if (GetDocWindows().frame == this)
        GetDocWindows().frame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    CWinApp* app = AfxGetApp();
    StoredPlacement stored;
    if (app) {
        stored.status = static_cast<int>(app->GetProfileInt("Frame", "Status", -1));
        stored.top = static_cast<int>(app->GetProfileInt("Frame", "Top", -10));
        stored.left = static_cast<int>(app->GetProfileInt("Frame", "Left", -10));
        stored.bottom = static_cast<int>(app->GetProfileInt("Frame", "Bottom", -10));
        stored.right = static_cast<int>(app->GetProfileInt("Frame", "Right", -10));
    }
    const FramePlacement placed = ComputeFramePlacement(stored, CurrentPlacementScreen());
    if (app)
        app->m_nCmdShow = placed.showCommand;
    if (!placed.useDefaults) {
        cs.x = placed.x;
        cs.y = placed.y;
        cs.cx = placed.cx;
        cs.cy = placed.cy;
    }
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE);
    // The system gives an overlapped window its caption back.
    cs.style &= ~WS_CAPTION;
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs)
{
    // Known before the view and the document ask for it.
    GetDocWindows().frame = this;
    GetDocWindows().alignEditorOpened = LinkAlignEditorToPanes;
    CPaneHDR2Dlg::GhostDetection() = IdentifyGhostsInMainView;
    CString versionName;
    int versionCode = 0;
    GetWindowsVersionName(versionName, versionCode);
    if (versionCode != kWindowsXpCode)
        CSplashWnd::ShowSplashScreen(this);

    if (CXTPFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!CreateStatusBar())
        return -1;
    if (!CXTPPaintManager::Instance())
        CXTPPaintManager::SetTheme(1);
    if (!CreateCommandBars())
        return -1;

    PaneManager.SetSiteRecalc([this](BOOL now) {
        if (now)
            RecalcLayout();
        else
            DelayRecalcLayout();
    });
    PaneManager.InstallDockingPanes(this);
    LayoutLocked = 1;
    return CreatePanesAndBars();
}

int CMainFrame::CreatePanesAndBars()
{
    {
        CMeasureDialogUnits measure;
        if (measure.CreateHidden(this)) {
            PanelWidth = std::max(240, measure.DialogUnitsToPixelsX(159));
            FooterHeight = std::max(35, measure.DialogUnitsToPixelsY(22));
            measure.DestroyWindow();
        }
    }
    const int w = PanelWidth;
    CXTPDockingPane* left = PaneManager.CreatePane(kLeftPanelPane, RECT{0, 0, w, 500}, 0);
    CXTPDockingPane* right = PaneManager.CreatePane(kRightPanelPane, RECT{0, 0, w, 250}, 1);
    CXTPDockingPane* help = PaneManager.CreatePane(kHelpPanePane, RECT{0, 0, w, 80}, 3, right);
    if (left) {
        left->SetOptions(3);
        left->SetTitle(FrameString(kLeftPanelPane, "Images"));
    }
    if (right) {
        right->SetOptions(3);
        right->SetTitle(FrameString(kRightPanelPane, "Adjustment"));
    }
    if (help)
        help->SetTitle(FrameString(kHelpPanePane, "Quick Help"));

    // A frame without its step bar is not a working frame.
    if (!StepBar.Create(this, 0x2808, kStepBarId))
        return -1;
    for (int i = 0; i < kStepCount; ++i)
        StepBar.AddTab(kStepLabels[i], kStepBarCommand, -1, i);
    // The layout pass serves the children in window order: the step bar takes its strip right
    // after the top dock bar, across the whole width above the panes.
    if (CXTPDockBar* top = m_pCommandBars->GetDockBarAt(kBarTop))
        ::SetWindowPos(StepBar.m_hWnd, top->GetSafeHwnd(), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    PaneManager.ShowPane(kLeftPanelPane);
    PaneManager.ShowPane(kRightPanelPane);

    XTPImageManager()->SetIcons(243);
    CWinApp* app = AfxGetApp();
    if (app && app->GetProfileInt("Settings", "Layoutsave", 0) == 0) {
        SaveLayoutAs(PaneManager, "Default");
        app->WriteProfileInt("Settings", "Layoutsave", 1);
    }
    for (UINT id : {128u, 306u, 243u})
        LoadToolbarIcons(id);

    CXTPPaintManager::SetCustomTheme(new CXTPOffice2003BlackTheme);
    PaneManager.SetCustomTheme(new CXTPDockingPaneOffice2003BlackTheme);
    PaneManager.SetThemedFloatingFrames(TRUE);
    PaneManager.GetPaintManager()->m_showCaption = FALSE;

    ::DragAcceptFiles(m_hWnd, TRUE);
    if (HMODULE user = ::LoadLibraryA("user32.dll")) {
        using FilterProc = BOOL(WINAPI*)(UINT, DWORD);
        if (auto filter =
                reinterpret_cast<FilterProc>(reinterpret_cast<void*>(
                    ::GetProcAddress(user, "ChangeWindowMessageFilter")))) {
            filter(WM_DROPFILES, kMsgFilterAdd);
            filter(WM_COPYDATA, kMsgFilterAdd);
            filter(kWmCopyGlobalData, kMsgFilterAdd);
        }
        ::FreeLibrary(user);
    }
    RecalcLayout();
    return 0;
}

void CMainFrame::OnDestroy()
{
    if (GetDocWindows().frame == this) {
        GetDocWindows().frame = nullptr;
        GetDocWindows().alignEditorOpened = nullptr;
        CPaneHDR2Dlg::GhostDetection() = nullptr;
    }
    PaneManager.SetSiteRecalc(nullptr);
    CXTPFrameWnd::OnDestroy();
}

void CMainFrame::OnClose()
{
    // In print preview the close box ends the preview; the program stays, so nothing is saved.
    if (IsInPrintPreview()) {
        EndPrintPreview();
        return;
    }
    // A run or a modal box shuts the frame out, and only another program can ask it to
    // close then: closing would pull the windows from under the work still on the stack. A
    // close made before the box was on the screen was meant for the frame, and waits with the
    // other requests. Sent from another thread, the close is as old as its arrival.
    if (IsShutOut(m_hWnd)) {
        const DWORD made = ::InSendMessage() ? ::GetTickCount() : DWORD(::GetMessageTime());
        if (IsWorkOnStack() && MadeBeforeTheBoxShowed(made, false))
            HoldUntilWorkEnds({m_hWnd, WM_CLOSE, 0, 0});
        return;
    }
    // Work on the stack lets messages through while it goes on (a step's drawing, the browser
    // waiting for its loader): the close box or Alt+F4 there would destroy the windows and the
    // document under it. The request is carried out once the work is done.
    if (IsWorkOnStack()) {
        HoldUntilWorkEnds({m_hWnd, WM_CLOSE, 0, 0});
        return;
    }
    SaveClosingState();
    CXTPFrameWnd::OnCloseMessage(0, 0);
}

// The system answers Alt+F4 by posting the close anew, with the time of now, which a shut-out
// frame refuses: the keys were pressed before the box over it showed, so the close was taken,
// and waits for the work with the other requests. Keys pressed at a run's box on the screen were
// its Cancel, even when the run ended before it looked at them: they close nothing once it went.
bool CMainFrame::HoldCloseMadeBeforeShutOut(const MSG& msg)
{
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    if (msg.message != WM_SYSKEYDOWN || msg.wParam != VK_F4 || !(msg.lParam & kAltDown))
        return false;
    if (!IsShutOut(m_hWnd))
        return !CProgressDlg::IsAnyInSight() && CProgressDlg::WasOnScreenAt(msg.time);
    if (!IsWorkOnStack() || !MadeBeforeTheBoxShowed(msg.time, true))
        return false;
    HoldUntilWorkEnds({m_hWnd, WM_CLOSE, 0, 0});
    return true;
}

bool CMainFrame::MadeBeforeTheBoxShowed(DWORD time, bool byTheUser) const
{
    // A run's box is seen once it has drawn itself; another box counts from the shutting out.
    if (CProgressDlg::IsAnyInSight())
        return !CProgressDlg::WasOnScreenAt(time, byTheUser ? CProgressDlg::kUnseenMs : 0);
    return LONG(time - ShutOutTick) <= LONG(byTheUser ? kBoxUnseenMs : 0);
}

// A click on a frame that a box shuts out reaches no window: the system only tells the frame where
// the mouse went, as an error. The close box pressed and let go there before the box over the
// frame was drawn was the frame's close box, all the user saw: the close waits for the work.
BOOL CMainFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (short(hitTest) == HTERROR && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP))
        TakeCloseBoxClickWhileShutOut(message == WM_LBUTTONDOWN);
    return CXTPFrameWnd::OnSetCursor(wnd, hitTest, message);
}

void CMainFrame::TakeCloseBoxClickWhileShutOut(bool press)
{
    // The refused click leaves the message's place as it was; the pointer is where it went.
    POINT at{};
    ::GetCursorPos(&at);
    const bool onCloseBox = IsShutOut(m_hWnd) && IsWorkOnStack() &&
                            ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLOSE;
    if (press) {
        CloseBoxPressed = onCloseBox && MadeBeforeTheBoxShowed(DWORD(::GetMessageTime()), true);
        return;
    }
    if (std::exchange(CloseBoxPressed, false) && onCloseBox)
        HoldUntilWorkEnds({m_hWnd, WM_CLOSE, 0, 0});
}

void CMainFrame::OnEnable(BOOL enable)
{
    if (!enable)
        ShutOutTick = ::GetTickCount();
    Default();
}

// What the next start takes up again: the pane arrangement and the window placement.
void CMainFrame::SaveClosingState()
{
    if (PaneManager.GetSafeHwnd())
        SaveLayoutAs(PaneManager, "NormalLayout");
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (CWinApp* app = AfxGetApp(); app && ::GetWindowPlacement(m_hWnd, &placement)) {
        app->WriteProfileInt("Frame", "Status", static_cast<int>(placement.showCmd));
        app->WriteProfileInt("Frame", "Top", placement.rcNormalPosition.top);
        app->WriteProfileInt("Frame", "Left", placement.rcNormalPosition.left);
        app->WriteProfileInt("Frame", "Bottom", placement.rcNormalPosition.bottom);
        app->WriteProfileInt("Frame", "Right", placement.rcNormalPosition.right);
    }
}

// A log-off or shutdown asks as closing does; non-zero lets the session end.
LRESULT CMainFrame::OnQueryEndSession(WPARAM, LPARAM)
{
    // A run or a modal box shuts the frame out. Its work cannot be cut off half done, nor
    // a question stacked over a box still waiting for its own answer. Work that lets messages
    // through without shutting the frame out is answered at once too: a question asked under it
    // would wait for the work, and the system takes a program that does not answer as hung. A
    // short look at the queue with nothing under it is no such work: it is answered as idle, and
    // so is a menu left open, which closes first as a click elsewhere would close it.
    if (!IsShutOut(m_hWnd))
        EndMenusOnStack();
    if (IsShutOut(m_hWnd) || IsWorkBeyondShortLooksOnStack()) {
        UpdateShutdownReason(m_hWnd);  // what the system's shutdown screen says of the program
        return FALSE;
    }
    // Ended as Escape ends it, so that the question comes over the frame's own windows.
    if (IsInPrintPreview())
        EndPrintPreview();
    // A number still being typed is an edit the question must know of.
    AfxFinishFocusedEdit();
    CZELIMDoc* doc = GetActiveDocument();
    if (!doc || !doc->IsModified())
        return TRUE;
    // The log-off is the user's own act, made while another program is in front: its question
    // must not wait hidden until the user comes back, where the system refuses the program the
    // front as it does a program in the background.
    const AnsweringTheUser answering(m_hWnd);
    return doc->SaveModified();
}

// The system may end the process as soon as this returns, so everything a normal exit keeps is
// done here. The project was asked about in the query and goes without a second question.
LRESULT CMainFrame::OnEndSession(WPARAM ending, LPARAM)
{
    if (!ending)
        return 0;  // another program refused the log-off: the program runs on
    CWinApp* app = AfxGetApp();
    CDocTemplate* docTemplate = m_pTemplate;
    if (!app || !docTemplate)
        return 0;
    SaveClosingState();
    // A forced end can come inside a run, a modal box or a step's work, whose document and
    // windows are in use further down this stack: only the settings are written, the system
    // ends the rest.
    if (IsShutOut(m_hWnd) || IsWorkOnStack()) {
        app->SaveStdProfileSettings();
        return 0;
    }
    docTemplate->CloseAllDocuments();  // destroys this frame, then the document
    app->ExitInstance();
    return 0;
}

BOOL CMainFrame::OnEraseBkgnd(CDC* dc)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        return TRUE;
    return static_cast<BOOL>(Default());
}

LRESULT CMainFrame::OnDropFiles(WPARAM wParam, LPARAM)
{
    // The frame takes no files; the view and the panes have their own drops.
    ::DragFinish(reinterpret_cast<HDROP>(wParam));
    return 0;
}

LRESULT CMainFrame::OnSysColorChange(WPARAM wParam, LPARAM lParam)
{
    // The themes set their dark colours again over the new system colours.
    if (CXTPPaintManager* paint = CXTPPaintManager::Instance())
        paint->RefreshMetrics();
    ::SendMessageA(PaneManager.GetSafeHwnd(), WM_SYSCOLORCHANGE, wParam, lParam);
    if (CXTPDockingPanePaintManager* panes = PaneManager.GetPaintManager())
        panes->RefreshMetrics();
    PaneManager.RedrawPanes();
    return Default();
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The document has the frame's one view; the framework's routing serves it.
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMainFrame::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    const DWORD now = TickSource ? TickSource() : FrameTickCount();
    if (static_cast<DWORD>(now - LastWheelTick) > 30) {
        if (LeftPanel.m_hWnd)
            LeftPanel.OnPaneMouseWheel(flags, delta, point);
        if (RightPanel.m_hWnd)
            RightPanel.OnPaneMouseWheel(flags, delta, point);
    }
    LastWheelTick = now;
    return static_cast<BOOL>(Default());
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == DockingNotifyAction && lParam)
        OnPaneAction(*reinterpret_cast<const DockingActionRecord*>(lParam));
    if (wParam != DockingNotifyShowWindow)
        return 0;
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    if (!pane)
        return 0;
    if (pane->GetHwnd())
        return 1;
    switch (pane->GetID()) {
    case kLeftPanelPane:
        if (!LeftPanel.m_hWnd) {
            for (int i = 0; i < kStepCount; ++i)
                LeftPanel.AddPage(LeftPages[i].get(), kLeftPageTemplates[i]);
            LeftPanelHost.EnableScrolling(0);
            LeftPanelHost.CreatePanes(this, &LeftPanel, 332, &Footer, 333, FooterHeight);
        }
        pane->Attach(&LeftPanelHost);
        break;
    case kRightPanelPane:
        if (!RightPanel.m_hWnd) {
            for (int i = 0; i < kStepCount; ++i)
                RightPanel.AddPage(RightPages[i].get(), kRightPageTemplates[i]);
            RightPanel.Create(this);
        }
        pane->Attach(&RightPanel);
        break;
    case kHelpPanePane:
        if (!HelpPane.m_hWnd)
            HelpPane.Create(this);
        pane->Attach(&HelpPane);
        break;
    default:
        break;
    }
    return 1;
}

void CMainFrame::OnPaneAction(const DockingActionRecord& record)
{
    // Only a toggle asks before it floats a pane; a drag floats it where the user dropped it.
    if (record.action == kActionFloating) {
        PaneToggling = record.pane;
        return;
    }
    const bool toggled = record.action == kActionFloated && record.pane && record.pane == PaneToggling;
    PaneToggling = nullptr;
    if (!toggled)
        return;
    auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(record.pane->GetDockingSite());
    const HWND view = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (!frame || !frame->GetSafeHwnd() || !view || !::IsWindowVisible(view))
        return;
    RECT docked{}, area{};
    ::GetWindowRect(frame->m_hWnd, &docked);
    ::GetWindowRect(view, &area);
    frame->MoveWindow(FloatedPaneRect(docked, area));
}

void CMainFrame::ToggleLayoutLock(int locked)
{
    const int options = locked ? 1 : 3;
    for (int id : {kSpareLockedPane, kLeftPanelPane, kRightPanelPane, kHelpPanePane})
        if (CXTPDockingPane* pane = PaneManager.FindPane(id))
            pane->SetOptions(options);
    LayoutLocked = locked ? 0 : 1;
    if (CXTPDockingPanePaintManager* paint = PaneManager.GetPaintManager())
        paint->m_showCaption = locked ? TRUE : FALSE;
    PaneManager.RedrawPanes();
}

BOOL CMainFrame::IsPaneOpen(int id)
{
    CXTPDockingPane* pane = PaneManager.FindPane(id);
    return pane && !PaneManager.IsPaneClosed(pane);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A command taken while work is on the stack would run on a document halfway through that
    // work (a step half entered, a save before the merge it needs): it runs once the work is
    // over, as the user gave it.
    if (IsWorkOnStack()) {
        if (LOWORD(wParam) == kStepBarCommand)
            HeldStep = StepBar.GetCurSel();  // the work may still set the bar to its own step
        HoldUntilWorkEnds({m_hWnd, WM_COMMAND, wParam, lParam});
        return TRUE;
    }
    return CXTPFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::OnStepBar()
{
    const int step = HeldStep >= 0 ? std::exchange(HeldStep, -1) : StepBar.GetCurSel();
    if (CZELIMDoc* doc = GetActiveDocument())
        doc->GoToStep(step);
}

void CMainFrame::OnResetLayout()
{
    CXTPDockingPaneLayout* layout = PaneManager.CreateLayout();
    if (layout->Load("Default"))
        PaneManager.SetLayout(layout);
    delete layout;
}

void CMainFrame::OnShowObjectsPanel()
{
    PaneManager.ShowPane(kLeftPanelPane);
}

void CMainFrame::OnQuickHelp()
{
    if (IsPaneOpen(kHelpPanePane))
        PaneManager.ClosePane(kHelpPanePane);
    else
        PaneManager.ShowPane(kHelpPanePane);
}

void CMainFrame::OnShowAdjustmentPanel()
{
    PaneManager.ShowPane(kRightPanelPane);
}

void CMainFrame::OnLockLayout()
{
    ToggleLayoutLock(LayoutLocked);
}

void CMainFrame::OnUpdateShowObjectsPanel(CCmdUI* ui)
{
    ui->SetCheck(IsPaneOpen(kLeftPanelPane) ? 1 : 0);
}

void CMainFrame::OnUpdateQuickHelp(CCmdUI* ui)
{
    ui->SetCheck(IsPaneOpen(kHelpPanePane) ? 1 : 0);
}

void CMainFrame::OnUpdateShowAdjustmentPanel(CCmdUI* ui)
{
    ui->SetCheck(IsPaneOpen(kRightPanelPane) ? 1 : 0);
}

void CMainFrame::OnUpdateLockLayout(CCmdUI* ui)
{
    ui->SetCheck(LayoutLocked ? 1 : 0);
}

// ---- the document's calls ----

CZELIMDoc* CMainFrame::GetActiveDocument()
{
    return dynamic_cast<CZELIMDoc*>(CFrameWnd::GetActiveDocument());
}

int CMainFrame::NotifyPanes(int target, int code, int argument)
{
    const int left = LeftPanel.NotifyPages(target, code, argument);
    const int right = RightPanel.NotifyPages(target, code, argument);
    return CombinePanelAnswers(left, right);
}

void CMainFrame::ShowStep(int step)
{
    StepBar.SetCurSel(step);
    if (step < 0 || step >= kStepCount)
        return;
    if (LeftPanel.m_hWnd)
        LeftPanel.ShowPage(step);
    if (RightPanel.m_hWnd)
        RightPanel.ShowPage(step);
}

void CMainFrame::SetContinueText(const char* text)
{
    if (Footer.m_hWnd)
        Footer.SetButtonText(text);
}

void CMainFrame::ShowHelpPage(const char* page, const char* title, const char* text, int flag)
{
    if (!IsPaneOpen(kHelpPanePane))
        return;
    HelpPane.LoadPage(FrameHelpPageName(page), title, text, flag);
}

void CMainFrame::BlinkStepBar()
{
    if (StepBar.m_hWnd)
        StepBar.StartBlink();
}

RECT CMainFrame::GetCurrentStepRect()
{
    RECT rc{0, 0, 0, 0};
    StepBar.GetCurTabRect(&rc);
    return rc;
}

int CMainFrame::OnAppKeyDown(UINT)
{
    GetActiveDocument();
    return 0;
}
