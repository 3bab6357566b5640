// The main frame under Wine: first start, placement, the View commands, the wheel window, the
// send-to menu, the pane notifications and the step display.
#include "frame/CMainFrame.h"

#include "app/SendToList.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kFrameTestProfile = "ZELIM6-frame-tests";

// The test profile's key, or one of its sub-keys.
std::string FrameTestKey(const char* sub = nullptr)
{
    char path[256];
    std::snprintf(path, sizeof(path), "Software\\Kestrelvane\\%s%s%s", kFrameTestProfile,
                  sub ? "\\" : "", sub ? sub : "");
    return path;
}

// A page that answers notifications as told and counts them and the wheel.
class RecordingPage : public CBlackPaneDlg {
public:
    explicit RecordingPage(int answer = -1) : CBlackPaneDlg(334), answer(answer) {}
    BOOL CreatePane(UINT, CWnd* parent) override { return CBlackPaneDlg::CreatePane(334, parent); }
    int OnPaneNotify(int target, int code, int argument) override
    {
        notes.push_back({target, code, argument});
        return answer;
    }
    BOOL OnPaneMouseWheel(UINT, short, CPoint) override
    {
        ++wheels;
        return TRUE;
    }
    int answer;
    int wheels = 0;
    std::vector<std::vector<int>> notes;
};

class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        savedProfile = app->m_pszProfileName;
        savedShow = app->m_nCmdShow;
        app->m_pszProfileName = kFrameTestProfile;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, FrameTestKey().c_str());
    }
    void TearDown() override
    {
        CloseFrame();
        GetDocWindows() = DocWindows{};
        ::RegDeleteTreeA(HKEY_CURRENT_USER, FrameTestKey().c_str());
        app->m_pszProfileName = savedProfile;
        app->m_nCmdShow = savedShow;
    }

    // A new frame whose pages are recording pages, made and shown as the program does.
    CMainFrame* Make(bool recordingPages = true)
    {
        auto* made = new CMainFrame;
        if (recordingPages)
            for (int i = 0; i < kStepCount; ++i) {
                left[i] = new RecordingPage;
                right[i] = new RecordingPage;
                made->LeftPages[i].reset(left[i]);
                made->RightPages[i].reset(right[i]);
            }
        if (!made->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, nullptr))
            return nullptr;  // the window is gone and took the object with it
        frame = made;
        frame->ShowWindow(app->m_nCmdShow);
        frame->UpdateWindow();
        PumpPending();
        return frame;
    }
    void CloseFrame()
    {
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        frame = nullptr;
    }
    CRect PaneRect(CWnd& content)
    {
        CRect rc;
        content.GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    bool KeyExists(const char* sub)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, FrameTestKey(sub).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }
    CXTPDockingPane* Pane(int id) { return frame->PaneManager.FindPane(id); }

    CWinApp* app = nullptr;
    CString savedProfile;
    int savedShow = 1;
    CMainFrame* frame = nullptr;
    RecordingPage* left[kStepCount] = {};
    RecordingPage* right[kStepCount] = {};
};

TEST_F(MainFrameFixture, FirstStartDocksThePanelsAndSavesTheDefaultLayoutOnce)
{
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(SW_SHOWMAXIMIZED, app->m_nCmdShow);
    EXPECT_TRUE(::IsZoomed(frame->m_hWnd));
    EXPECT_EQ(1, frame->LayoutLocked);
    EXPECT_GE(frame->PanelWidth, 240);

    CRect client;
    frame->GetClientRect(&client);
    ASSERT_NE(frame->LeftPanelHost.m_hWnd, nullptr);
    ASSERT_NE(frame->RightPanel.m_hWnd, nullptr);
    const CRect l = PaneRect(frame->LeftPanelHost), r = PaneRect(frame->RightPanel);
    EXPECT_LE(l.left, 8);
    EXPECT_GE(r.right, client.right - 8);
    EXPECT_NEAR(frame->PanelWidth, l.Width(), 12);
    EXPECT_NEAR(frame->PanelWidth, r.Width(), 12);
    EXPECT_GT(r.left, l.right);
    // The command bars on top, the step bar right under them across the whole width, the
    // status bar along the bottom; the panels lie between.
    CXTPCommandBars* bars = frame->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    CXTPDockBar* topDock = bars->GetDockBarAt(kBarTop);
    ASSERT_NE(topDock, nullptr);
    const CRect dock = PaneRect(*topDock);
    EXPECT_EQ(0, dock.top);
    EXPECT_GT(dock.Height(), 20);  // menu bar and toolbar
    const CRect bar = PaneRect(frame->StepBar);
    EXPECT_EQ(CRect(0, dock.bottom, client.right, dock.bottom + 25), bar);
    const CRect status = PaneRect(frame->StatusBar);
    EXPECT_EQ(client.bottom, status.bottom);
    EXPECT_EQ(client.right, status.right);
    EXPECT_GE(l.top, bar.bottom);
    EXPECT_GE(r.top, bar.bottom);
    EXPECT_LE(l.bottom, status.top);

    // The quick help lies under the right panel.
    ASSERT_NE(frame->HelpPane.m_hWnd, nullptr);
    const CRect h = PaneRect(frame->HelpPane);
    EXPECT_GE(h.top, r.bottom);
    EXPECT_NEAR(r.left, h.left, 4);
    EXPECT_EQ(3, Pane(kLeftPanelPane)->GetOptions());
    EXPECT_EQ(3, Pane(kRightPanelPane)->GetOptions());

    EXPECT_EQ(1u, app->GetProfileInt("Settings", "Layoutsave", 0));
    EXPECT_TRUE(KeyExists("DockingPaneLayouts\\Default"));
    EXPECT_TRUE(left[0]->m_hWnd && right[0]->m_hWnd);

    // A second start leaves "Default" alone; closing saves the normal layout and the placement.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, FrameTestKey("DockingPaneLayouts\\Default").c_str());
    frame->SendMessage(WM_CLOSE);
    frame = nullptr;
    EXPECT_TRUE(KeyExists("DockingPaneLayouts\\NormalLayout"));
    EXPECT_EQ(SW_SHOWMAXIMIZED, static_cast<int>(app->GetProfileInt("Frame", "Status", -1)));
    ASSERT_NE(Make(), nullptr);
    EXPECT_FALSE(KeyExists("DockingPaneLayouts\\Default"));
}

TEST_F(MainFrameFixture, StoredPlacementAndRemovedMonitor)
{
    app->WriteProfileInt("Frame", "Status", SW_SHOWNORMAL);
    app->WriteProfileInt("Frame", "Left", 40);
    app->WriteProfileInt("Frame", "Top", 30);
    app->WriteProfileInt("Frame", "Right", 840);
    app->WriteProfileInt("Frame", "Bottom", 630);
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(SW_SHOWNORMAL, app->m_nCmdShow);
    EXPECT_FALSE(::IsZoomed(frame->m_hWnd));
    CRect rc;
    frame->GetWindowRect(&rc);
    EXPECT_EQ(800, rc.Width());
    EXPECT_EQ(600, rc.Height());
    CloseFrame();

    // Left of every monitor: the monitor it was on is gone.
    app->WriteProfileInt("Frame", "Left", -3000);
    app->WriteProfileInt("Frame", "Right", -2200);
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(SW_SHOWMAXIMIZED, app->m_nCmdShow);
    EXPECT_TRUE(::IsZoomed(frame->m_hWnd));
}

TEST_F(MainFrameFixture, LockLayoutFlipsOptionsAndCaptions)
{
    ASSERT_NE(Make(), nullptr);
    CXTPDockingPanePaintManager* paint = frame->PaneManager.GetPaintManager();
    ASSERT_NE(paint, nullptr);
    EXPECT_FALSE(paint->m_showCaption);
    frame->SendMessage(WM_COMMAND, 32888);
    EXPECT_EQ(0, frame->LayoutLocked);
    EXPECT_TRUE(paint->m_showCaption);
    for (int id : {kLeftPanelPane, kRightPanelPane, kHelpPanePane})
        EXPECT_EQ(1, Pane(id)->GetOptions()) << id;
    frame->SendMessage(WM_COMMAND, 32888);
    EXPECT_EQ(1, frame->LayoutLocked);
    EXPECT_FALSE(paint->m_showCaption);
    for (int id : {kLeftPanelPane, kRightPanelPane, kHelpPanePane})
        EXPECT_EQ(3, Pane(id)->GetOptions()) << id;
}

TEST_F(MainFrameFixture, SystemColourChangeKeepsTheDarkPanes)
{
    ASSERT_NE(Make(), nullptr);
    CXTPDockingPanePaintManager* paint = frame->PaneManager.GetPaintManager();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(4, paint->GetThemeNumber());
    EXPECT_EQ(RGB(19, 20, 23), paint->GetColor(43));
    const int index = 43;
    const COLORREF grey = RGB(212, 208, 200);
    paint->SetColors(1, &index, &grey);  // as a plain refresh from the system colours leaves it
    frame->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(RGB(19, 20, 23), paint->GetColor(43));
}

TEST_F(MainFrameFixture, QuickHelpTwiceAndResetLayout)
{
    ASSERT_NE(Make(), nullptr);
    CXTPDockingPaneManager& panes = frame->PaneManager;
    ASSERT_FALSE(panes.IsPaneClosed(Pane(kHelpPanePane)));
    EXPECT_TRUE(frame->IsCommandEnabled(32794));
    frame->SendMessage(WM_COMMAND, 32794);
    EXPECT_TRUE(panes.IsPaneClosed(Pane(kHelpPanePane)));
    frame->SendMessage(WM_COMMAND, 32794);
    EXPECT_FALSE(panes.IsPaneClosed(Pane(kHelpPanePane)));
    // The pane asks for its place at idle time.
    PumpPending();
    frame->SendMessage(WM_IDLEUPDATECMDUI);
    EXPECT_GE(PaneRect(frame->HelpPane).top, PaneRect(frame->RightPanel).bottom);

    // The right panel floated away comes back to the right edge.
    const CRect docked = PaneRect(frame->RightPanel);
    panes.FloatPane(Pane(kRightPanelPane), CRect(100, 100, 400, 500));
    PumpPending();
    EXPECT_NE(frame->m_hWnd, ::GetParent(frame->RightPanel.m_hWnd));
    frame->SendMessage(WM_COMMAND, 32790);
    PumpPending();
    frame->SendMessage(WM_IDLEUPDATECMDUI);
    frame->RecalcLayout();
    const CRect back = PaneRect(frame->RightPanel);
    EXPECT_EQ(docked.right, back.right);
    EXPECT_EQ(docked.Width(), back.Width());
}

DWORD g_fakeTick = 0;
DWORD FakeFrameTick()
{
    return g_fakeTick;
}

TEST_F(MainFrameFixture, WheelReachesThePanelsOncePer30Ms)
{
    ASSERT_NE(Make(), nullptr);
    frame->TickSource = FakeFrameTick;
    CRect panel;
    frame->RightPanel.GetWindowRect(&panel);
    const LPARAM at = MAKELPARAM(panel.CenterPoint().x, panel.CenterPoint().y);
    auto wheel = [&](DWORD tick) {
        g_fakeTick = tick;
        frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at);
    };
    wheel(1000);
    EXPECT_EQ(1, right[0]->wheels);
    EXPECT_EQ(0, left[0]->wheels);  // the pointer is over the right panel only
    wheel(1020);  // too soon, but it moves the window on
    EXPECT_EQ(1, right[0]->wheels);
    wheel(1045);
    EXPECT_EQ(1, right[0]->wheels);
    wheel(1080);
    EXPECT_EQ(2, right[0]->wheels);
    // The tick count wrapping round still counts the difference.
    frame->LastWheelTick = 0xFFFFFFF0u;
    wheel(0x20);
    EXPECT_EQ(3, right[0]->wheels);
}

TEST_F(MainFrameFixture, EditMenuListsTheSendToEntries)
{
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    const std::string file = std::string(path) + "zelim-frame-sendto.lib";
    SendToList written;
    written.SetFilePath(file.c_str());
    written.MenuLabels.Add("Paint Program");
    written.ProgramPaths.Add("C:\\paint.exe");
    written.MenuLabels.Add("Viewer");
    written.ProgramPaths.Add("C:\\viewer.exe");
    ASSERT_TRUE(written.LoadOrSave(0));
    SendToList list;
    list.SetFilePath(file.c_str());
    GetDocWindows().sendTo = &list;

    ASSERT_NE(Make(), nullptr);
    // The menu bar took the frame's menu over.
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_TRUE(::IsWindowVisible(menuBar->GetSafeHwnd()));

    // "&Edit" > "Send Output to..." holds the list's entries as controls of its own.
    auto popupOf = [](CXTPCommandBar* bar, const char* caption) -> CXTPCommandBar* {
        CXTPControls* controls = bar ? bar->GetControls() : nullptr;
        for (int i = 0; controls && i < controls->GetCount(); ++i)
            if (controls->GetAt(i)->GetCaption() == caption)
                return controls->GetAt(i)->GetCommandBar();
        return nullptr;
    };
    CXTPCommandBar* sendTo = popupOf(popupOf(menuBar, "&Edit"), "Send Output to...");
    ASSERT_NE(sendTo, nullptr);
    std::vector<std::string> items;
    CXTPControls* controls = sendTo->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i)
        items.push_back(static_cast<const char*>(controls->GetAt(i)->GetCaption()));
    EXPECT_EQ((std::vector<std::string>{"Manage...", "Paint Program", "Viewer"}), items);
    EXPECT_EQ(kSendToFirstCommand + 1, controls->GetAt(2)->GetID());

    // A changed list rebuilds the bar from the menu resource, with the new entries.
    list.MenuLabels.Add("Printer");
    list.ProgramPaths.Add("C:\\print.exe");
    ASSERT_TRUE(list.LoadOrSave(0));
    ASSERT_NE(nullptr, frame->ReloadMenuBar(kSendToMenuResource));
    sendTo = popupOf(popupOf(menuBar, "&Edit"), "Send Output to...");
    ASSERT_NE(sendTo, nullptr);
    EXPECT_EQ(4, sendTo->GetControls()->GetCount());
    ::DeleteFileA(file.c_str());
}

TEST_F(MainFrameFixture, StatusBarHasTheTextAndLockKeyPanes)
{
    ASSERT_NE(Make(), nullptr);
    CXTPStatusBar& status = frame->StatusBar;
    ASSERT_NE(status.m_hWnd, nullptr);
    EXPECT_EQ(static_cast<int>(kStatusBarId), ::GetDlgCtrlID(status.m_hWnd));
    ASSERT_EQ(5, status.GetCount());
    const UINT ids[] = {0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ids[i], status.GetItemID(i)) << i;
    UINT id = 0, style = 0;
    int width = 0;
    status.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(SBPS_STRETCH | SBPS_NOBORDERS, style);
    status.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(SBPS_NORMAL, style);
    EXPECT_EQ(200, width);
}

TEST_F(MainFrameFixture, NotificationsReachEveryCreatedPage)
{
    ASSERT_NE(Make(), nullptr);
    // Nobody answers: the left panel's 0 stands.
    EXPECT_EQ(0, frame->NotifyPanes(3, 5, 0));
    for (RecordingPage* page : left)
        EXPECT_EQ(1u, page->notes.size());  // hidden pages too
    for (RecordingPage* page : right)
        EXPECT_EQ((std::vector<int>{3, 5, 0}), page->notes.at(0));

    // A left page answering wins over a right one; the last answering page of a panel counts.
    right[1]->answer = 9;
    left[2]->answer = 4;
    EXPECT_EQ(4, frame->NotifyPanes(5, 5, 0));
    left[4]->answer = 0;
    EXPECT_EQ(0, frame->NotifyPanes(5, 5, 0));
}

TEST_F(MainFrameFixture, ShowStepAndBlink)
{
    ASSERT_NE(Make(), nullptr);
    frame->ShowStep(2);
    EXPECT_EQ(2, frame->StepBar.GetCurSel());
    EXPECT_EQ(2, frame->LeftPanel.GetCurrentPage());
    EXPECT_EQ(2, frame->RightPanel.GetCurrentPage());
    EXPECT_TRUE(left[2]->IsWindowVisible());
    EXPECT_FALSE(left[0]->IsWindowVisible());

    for (int step : {5, -1}) {
        frame->ShowStep(step);
        EXPECT_EQ(step, frame->StepBar.GetCurSel());
        EXPECT_EQ(2, frame->LeftPanel.GetCurrentPage());
        EXPECT_EQ(2, frame->RightPanel.GetCurrentPage());
        EXPECT_TRUE(left[2]->IsWindowVisible());
    }

    // A second blink starts the ten ticks again; a step change stops it.
    CTabBar& bar = frame->StepBar;
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i)
            bar.SendMessage(WM_TIMER, 2);
    };
    frame->BlinkStepBar();
    EXPECT_TRUE(bar.IsBlinking());
    tick(6);
    frame->BlinkStepBar();
    tick(9);
    EXPECT_TRUE(bar.IsBlinking());
    tick(1);
    EXPECT_FALSE(bar.IsBlinking());
    frame->BlinkStepBar();
    frame->ShowStep(1);
    EXPECT_FALSE(bar.IsBlinking());
    EXPECT_EQ(1, bar.GetCurSel());
}

TEST_F(MainFrameFixture, HelpPageNamesAndClosedPane)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "zelim-frame-help";
    ::CreateDirectoryA(root.c_str(), nullptr);
    ::CreateDirectoryA((root + "\\help").c_str(), nullptr);
    for (const char* name : {"index.htm", "index_full.htm", "index_error.htm", "align.htm"}) {
        FILE* f = std::fopen((root + "\\help\\" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<html><body>page</body></html>", f);
        std::fclose(f);
    }
    ASSERT_NE(Make(), nullptr);
    frame->HelpPane.HelpRoot = root.c_str();
    auto shown = [&] { return std::string(frame->HelpPane.ShownPage.GetString()); };
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    frame->ShowHelpPage("index.htm", "", "", 0);
    EXPECT_TRUE(endsWith(shown(), "\\index_full.htm")) << shown();
    frame->ShowHelpPage("ALIGN.htm", "", "", 0);
    EXPECT_TRUE(endsWith(shown(), "\\align.htm")) << shown();
    frame->ShowHelpPage("INDEX.htm", "", "", 0);
    EXPECT_TRUE(endsWith(shown(), "\\index.htm")) << shown();

    frame->SendMessage(WM_COMMAND, 32794);  // quick help closed
    const std::string before = shown();
    frame->ShowHelpPage("align.htm", "", "", 0);
    EXPECT_EQ(before, shown());
    for (const char* name : {"index.htm", "index_full.htm", "index_error.htm", "align.htm"})
        ::DeleteFileA((root + "\\help\\" + name).c_str());
    ::RemoveDirectoryA((root + "\\help").c_str());
    ::RemoveDirectoryA(root.c_str());
}

// Refuses the creation of the step bar (child id 260) of any window.
HHOOK g_stepBarHook = nullptr;
LRESULT CALLBACK RefuseStepBar(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        if ((cs->style & WS_CHILD) && reinterpret_cast<UINT_PTR>(cs->hMenu) == kStepBarId)
            return 1;
    }
    return ::CallNextHookEx(g_stepBarHook, code, wParam, lParam);
}

TEST_F(MainFrameFixture, StepBarThatCannotBeMadeFailsTheFrame)
{
    g_stepBarHook = ::SetWindowsHookExA(WH_CBT, RefuseStepBar, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_stepBarHook, nullptr);
    CMainFrame* made = Make();
    ::UnhookWindowsHookEx(g_stepBarHook);
    EXPECT_EQ(nullptr, made);
    ASSERT_NE(Make(), nullptr);  // the same start without the hook works
}

// Not a check: the frame locked and unlocked for scripts/screenshot-frame.
TEST_F(MainFrameFixture, Screenshot)
{
    // A normal window of a known size: the maximised one does not copy from this desktop.
    app->WriteProfileInt("Frame", "Status", SW_SHOWNORMAL);
    app->WriteProfileInt("Frame", "Left", 0);
    app->WriteProfileInt("Frame", "Top", 0);
    app->WriteProfileInt("Frame", "Right", 1100);
    app->WriteProfileInt("Frame", "Bottom", 760);
    ASSERT_NE(Make(), nullptr);
    frame->ShowStep(0);
    PumpPending();
    SaveScreenshot(frame->m_hWnd, "main_frame_locked");
    frame->SendMessage(WM_COMMAND, 32888);
    frame->RecalcLayout();
    PumpPending();
    SaveScreenshot(frame->m_hWnd, "main_frame_unlocked");
}

// The menu row: the menu bar docked on top across the whole width with its captions laid out
// and drawn, the toolbar under it, the step bar right under the dock bar; maximised and in a
// small window.
TEST_F(MainFrameFixture, MenuRowAboveTheToolbarAndTheStepBarBelow)
{
    struct Case {
        const char* name;
        int status;  // stored placement; -1 none (maximised)
        int width, height;
    };
    const Case cases[] = {{"maximised", -1, 0, 0}, {"small", SW_SHOWNORMAL, 640, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status >= 0) {
            app->WriteProfileInt("Frame", "Status", c.status);
            app->WriteProfileInt("Frame", "Left", 20);
            app->WriteProfileInt("Frame", "Top", 20);
            app->WriteProfileInt("Frame", "Right", 20 + c.width);
            app->WriteProfileInt("Frame", "Bottom", 20 + c.height);
        }
        ASSERT_NE(Make(), nullptr);
        CRect client;
        frame->GetClientRect(&client);
        CXTPCommandBars* bars = frame->GetCommandBars();
        CXTPMenuBar* menuBar = bars->GetMenuBar();
        ASSERT_NE(menuBar, nullptr);
        CXTPDockBar* topDock = bars->GetDockBarAt(kBarTop);
        ASSERT_NE(topDock, nullptr);
        CXTPToolBar* standard = nullptr;
        for (int i = 0; i < bars->GetCount(); ++i)
            if (bars->GetAt(i)->GetTitle() == "Standard")
                standard = dynamic_cast<CXTPToolBar*>(bars->GetAt(i));
        ASSERT_NE(standard, nullptr);

        ASSERT_EQ(topDock->m_hWnd, ::GetParent(menuBar->m_hWnd));
        EXPECT_TRUE(::IsWindowVisible(menuBar->m_hWnd));
        const CRect menu = PaneRect(*menuBar), tools = PaneRect(*standard);
        const CRect dock = PaneRect(*topDock), step = PaneRect(frame->StepBar);
        // A row of its own across the frame, at the very top.
        EXPECT_EQ(CRect(0, 0, client.right, menu.bottom), menu);
        EXPECT_GE(menu.Height(), 18);
        // The toolbar in the next row; the dock bar holds both, the step bar follows it.
        EXPECT_EQ(menu.bottom, tools.top);
        EXPECT_GT(tools.Height(), 20);
        EXPECT_GT(tools.Width(), 100);
        EXPECT_EQ(CRect(0, 0, client.right, tools.bottom), dock);
        EXPECT_EQ(CRect(0, dock.bottom, client.right, dock.bottom + 25), step);
        EXPECT_GE(PaneRect(frame->LeftPanelHost).top, step.bottom);
        EXPECT_GE(PaneRect(frame->RightPanel).top, step.bottom);

        // The four captions side by side inside the row, each drawn: printing the dock bar puts
        // text pixels into every caption's box.
        CXTPControls* controls = menuBar->GetControls();
        std::vector<std::string> captions;
        std::vector<CRect> boxes;
        for (int i = 0; i < controls->GetCount(); ++i) {
            CXTPControl* control = controls->GetAt(i);
            if (control->IsTemporary() || control->GetHideFlags() != 0)
                continue;
            captions.push_back(static_cast<const char*>(control->GetCaption()));
            boxes.push_back(control->GetRect());
        }
        EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&View", "&Help"}), captions);
        DibSurface printed(dock.Width(), dock.Height());
        topDock->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(printed.dc.m_hDC),
                             PRF_CLIENT | PRF_CHILDREN);
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(captions[i]);
            const CRect box = boxes[i];
            EXPECT_GT(box.Width(), 10);
            EXPECT_GT(box.Height(), 10);
            EXPECT_GE(box.top, 0);
            EXPECT_LE(box.bottom, menu.Height());
            if (i > 0) {
                EXPECT_GE(box.left, boxes[i - 1].right);
            }
            const COLORREF background = printed.Pixel(box.left + 1, box.top + 1);
            int ink = 0;
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x)
                    ink += printed.Pixel(x, y) != background;
            EXPECT_GT(ink, 10);
        }
        CloseFrame();
    }
}

// The Files step's right page in the real panel: the green "Best Results" badge lies inside the
// part of the page the panel shows, and its caption fits the badge (no text on its edges).
TEST_F(MainFrameFixture, FilesRightPageShowsTheWholeBestResultsBadge)
{
    ASSERT_NE(Make(false), nullptr);
    frame->ShowStep(0);
    PumpPending();
    CBlackPaneDlg* page = frame->RightPages[0].get();
    ASSERT_TRUE(page && page->IsWindowVisible());
    HWND badge = ::GetDlgItem(page->m_hWnd, 211);
    ASSERT_TRUE(badge && ::IsWindowVisible(badge));
    // What the page shows: its client cut by every window above it up to the frame.
    CRect shown;
    page->GetClientRect(&shown);
    page->ClientToScreen(&shown);
    for (HWND w = ::GetParent(page->m_hWnd); w && w != frame->m_hWnd; w = ::GetParent(w)) {
        CRect client;
        ::GetClientRect(w, &client);
        ::MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&client), 2);
        shown &= client;
    }
    CRect box;
    ::GetWindowRect(badge, &box);
    EXPECT_EQ(box & shown, box) << "the badge reaches past the panel";
    // It does not cover the radio button beside it.
    CRect radio;
    ::GetWindowRect(::GetDlgItem(page->m_hWnd, 180), &radio);
    EXPECT_TRUE((radio & box).IsRectEmpty());

    auto shot = CaptureClient(badge);
    const COLORREF fill = RGB(125, 182, 134);
    int ink = 0;
    for (int y = 0; y < shot->height; ++y) {
        EXPECT_EQ(shot->Pixel(0, y), fill) << "text on the left edge, row " << y;
        EXPECT_EQ(shot->Pixel(shot->width - 1, y), fill) << "text on the right edge, row " << y;
        for (int x = 0; x < shot->width; ++x)
            ink += shot->Pixel(x, y) != fill;
    }
    EXPECT_GT(ink, 20);  // the caption is drawn
}

}  // namespace
