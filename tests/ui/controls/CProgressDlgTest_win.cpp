// Progress dialog: dark frame, percentage, cancel, owner, message pumping and the engine seam.
#include "tests/ui/FloatingPaneSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/DarkColors.h"
#include "platform/base/EngineServices.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

CString PercentShown(const CProgressDlg& dlg)
{
    char text[32] = {};
    ::GetDlgItemTextA(dlg.m_hWnd, IDC_PROGRESS_PERCENT, text, sizeof text);
    return text;
}

TEST(CProgressDlgTest, PercentText)
{
    struct Case {
        int pos, lower, upper;
        const char* shown;
    } cases[] = {
        {1, 0, 3, "33%"}, {3, 0, 3, "100%"}, {0, 0, 100, "0%"}, {50, 0, 100, "50%"},
        {150, 0, 100, "50%"}, {200, 0, 100, "0%"}, {-5, 0, 100, "0%"}, {7, 5, 5, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_STREQ(CProgressDlg::PercentText(c.pos, c.lower, c.upper), c.shown);
    }
}

TEST(CProgressDlgTest, DarkFrameCaptionBandAndCloseBox)
{
    NotificationRecorder owner;
    CProgressDlg dlg("Loading files", &owner);
    ASSERT_TRUE(dlg.Create(&owner));
    ASSERT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_EQ(dlg.GetStyle() & WS_CAPTION, 0u);
    auto px = CaptureClient(dlg.m_hWnd);
    const int w = px->width;
    EXPECT_EQ(px->Pixel(w / 2, 40), kPaneBackground) << RgbText(px->Pixel(w / 2, 40));
    EXPECT_EQ(px->Pixel(3, 40), kFooterBackground);              // frame left of the panel
    EXPECT_EQ(px->Pixel(5, 10), kFooterBackground);              // title strip
    EXPECT_EQ(px->Pixel(w / 2, 0), RGB(0, 0, 0));                // frame of the title strip
    EXPECT_EQ(px->Pixel(5, 20), RGB(53, 59, 73));                // gradient band starts
    EXPECT_EQ(px->Pixel(w / 2, 30), RGB(0, 0, 0));               // panel edge
    // Close box: the X crosses its centre.
    const int cx = (w - 20 + w - 5) / 2, cy = 10;
    EXPECT_EQ(px->Pixel(cx, cy), RGB(217, 220, 226)) << RgbText(px->Pixel(cx, cy));
    EXPECT_EQ(px->Pixel(cx - 6, cy), kFooterBackground);
}

TEST(CProgressDlgTest, CaptionBandPressDragsAndCloseBoxCancels)
{
    NotificationRecorder owner;
    CProgressDlg dlg("Run", &owner);
    ASSERT_TRUE(dlg.Create(&owner));
    CRect client;
    dlg.GetClientRect(&client);
    auto hit = [&](int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(dlg.m_hWnd, &p);
        return dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    // The band is client area, so the dialog sees the pointer move there (close-box hover).
    EXPECT_EQ(hit(40, 29), HTCLIENT);
    EXPECT_EQ(hit(client.right - 12, 10), HTCLIENT);

    // A press at y = 29 drags like a caption, from its screen point; at y = 30 nothing happens.
    MSG msg;
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 29));
    ASSERT_TRUE(::PeekMessageA(&msg, dlg.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)HTCAPTION);
    POINT pressed{40, 29};
    ::ClientToScreen(dlg.m_hWnd, &pressed);
    EXPECT_EQ(msg.lParam, MAKELPARAM(pressed.x, pressed.y));
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    EXPECT_FALSE(::PeekMessageA(&msg, dlg.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));

    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 12, 10));
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));  // stays open
    EXPECT_TRUE(dlg.CheckCancelButton());
    EXPECT_FALSE(dlg.CheckCancelButton());
}

TEST(CProgressDlgTest, LoopShowsPercentagesAndReportsCancelOnce)
{
    NotificationRecorder owner;
    CProgressDlg dlg("Merging", &owner);
    ASSERT_TRUE(dlg.Create(&owner));
    EXPECT_FALSE(owner.IsWindowEnabled());
    dlg.SetRange(0, 100);
    std::vector<CString> seen;
    int cancels = 0;
    for (int pos = 0; pos <= 100; pos += 50) {
        dlg.SetPos(pos);
        seen.push_back(PercentShown(dlg));
        if (pos == 50) {
            // Two presses before the next check are one cancellation.
            PressButton(dlg.m_hWnd, IDCANCEL);
            PressButton(dlg.m_hWnd, IDCANCEL);
        }
        cancels += dlg.CheckCancelButton() ? 1 : 0;
    }
    EXPECT_EQ(seen, (std::vector<CString>{"0%", "50%", "100%"}));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    dlg.DestroyWindow();
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(CProgressDlgTest, OwnerDisabledBeforeStaysDisabled)
{
    NotificationRecorder owner;
    owner.EnableWindow(FALSE);
    {
        CProgressDlg dlg("x", &owner);
        ASSERT_TRUE(dlg.Create(&owner));
        dlg.DestroyWindow();
    }
    EXPECT_FALSE(owner.IsWindowEnabled());
}

// With the program in the background no window of it is active; a dialog without a parent still
// shuts out the main window, or a click there would run a command in the middle of the work. It
// is owned by that window, or it could fall behind the window that it shuts out.
TEST(CProgressDlgTest, WithoutParentOrActiveWindowTheMainWindowIsDisabled)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    NotificationRecorder main;
    {
        ScopedMainWindow mainWindow(&main);
        ::SetActiveWindow(nullptr);
        ASSERT_EQ(::GetActiveWindow(), nullptr);
        CProgressDlg dlg("Auto-Aligning MTB...", nullptr);
        ASSERT_TRUE(dlg.Create(nullptr));
        // The front given up to no window may still be passing on: the box waits for the moment
        // to end, then shows with the program alone.
        EXPECT_TRUE(PumpUntil([&] { return dlg.IsWindowVisible() != FALSE; }, 3000));
        EXPECT_FALSE(main.IsWindowEnabled());
        EXPECT_EQ(::GetWindow(dlg.m_hWnd, GW_OWNER), main.m_hWnd);
        dlg.SetPos(50);
        EXPECT_FALSE(main.IsWindowEnabled());
        dlg.DestroyWindow();
        EXPECT_TRUE(main.IsWindowEnabled());
    }
    // No main window, or a hidden one: nothing to disable, the dialog still opens.
    NotificationRecorder hidden(400, 300, false);
    for (CWnd* none : {static_cast<CWnd*>(nullptr), static_cast<CWnd*>(&hidden)}) {
        SCOPED_TRACE(none ? "hidden main window" : "no main window");
        ScopedMainWindow mainWindow(none);
        ::SetActiveWindow(nullptr);
        CProgressDlg dlg("x", nullptr);
        ASSERT_TRUE(dlg.Create(nullptr));
        EXPECT_TRUE(main.IsWindowEnabled());
        EXPECT_TRUE(hidden.IsWindowEnabled());
        EXPECT_EQ(::GetWindow(dlg.m_hWnd, GW_OWNER), nullptr);
        dlg.DestroyWindow();
    }
}

POINT ClientMiddle(HWND hwnd)
{
    RECT r;
    ::GetClientRect(hwnd, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(hwnd, &p);
    return p;
}

// Floating frames are windows of their own that disabling the main window leaves enabled: a
// click in one must do nothing while the box runs, and work again after it, and a frame some
// other box holds disabled stays so.
TEST(CProgressDlgTest, ARunningBoxShutsOutTheOwnersFloatingFramesToo)
{
    NotificationRecorder main;
    FloatingPane pane(&main, CRect(860, 120, 1100, 420));
    FloatingPane heldPane(&main, CRect(860, 500, 1100, 700));
    ASSERT_TRUE(pane.m_hWnd && heldPane.m_hWnd);
    heldPane.EnableWindow(FALSE);
    {
        CProgressDlg dlg("Loading files", &main);
        ASSERT_TRUE(dlg.Create(&main));
        EXPECT_FALSE(main.IsWindowEnabled());
        EXPECT_FALSE(pane.IsWindowEnabled());
        // A click on the pane, then one on Cancel: once the box saw Cancel, the pane's click
        // has been handled too.
        SendLeftClick(ClientMiddle(pane.m_hWnd));
        SendLeftClick(ClientMiddle(::GetDlgItem(dlg.m_hWnd, IDCANCEL)));
        EXPECT_TRUE(PumpUntil([&] { return dlg.CheckCancelButton() != FALSE; }));
        EXPECT_EQ(pane.input, 0);
        dlg.DestroyWindow();
    }
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_TRUE(pane.IsWindowEnabled());
    EXPECT_FALSE(heldPane.IsWindowEnabled());
    SendLeftClick(ClientMiddle(pane.m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return pane.input == 1; }));
}

TEST(CProgressDlgTest, QuitPostedDuringRunEndsTheProgramLoopAfterwards)
{
    NotificationRecorder owner;
    CProgressDlg dlg("x", &owner);
    ASSERT_TRUE(dlg.Create(&owner));
    ::PostQuitMessage(7);
    for (int i = 0; i <= 10; ++i)
        dlg.SetPos(i * 10);
    EXPECT_FALSE(dlg.CheckCancelButton());
    dlg.DestroyWindow();
    // The program's loop sees the quit with its exit code.
    MSG msg;
    int got = -1;
    for (int i = 0; i < 1000; ++i) {
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            got = static_cast<int>(msg.wParam);
            break;
        }
        ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(got, 7);
}

// The visible dialog of this thread that the window owns, or null.
HWND OwnedDialog(HWND owner)
{
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char cls[16] = {};
            ::GetClassNameA(hwnd, cls, sizeof cls);
            if (::GetWindow(hwnd, GW_OWNER) == s->owner && ::IsWindowVisible(hwnd) && !strcmp(cls, "#32770")) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A merge-like engine loop that only knows the seam.
int RunEngineLoop(IProgressDialogFactory& factory, HWND parent, int steps, int cancelAt, int& done)
{
    std::unique_ptr<IProgressSink> sink = factory.Open("Calculating Full Fusion", parent);
    if (!sink)
        return -1;
    sink->SetRange(0, steps);
    sink->SetFileName("Status:");
    sink->SetStatus("Merging HDR");
    for (done = 0; done < steps; ++done) {
        sink->SetPos(done);
        if (done == cancelAt) {
            // The dialog is found by its owner: which window is active depends on every other
            // program of the session.
            HWND dlg = OwnedDialog(parent);
            EXPECT_NE(dlg, nullptr);
            PressButton(dlg, IDCANCEL);
        }
        if (sink->CheckCancelButton())
            return 1;
    }
    return 0;
}

TEST(CProgressDlgTest, EngineLoopThroughTheSeamIsCancelledFromTheDialog)
{
    NotificationRecorder owner;
    CProgressDlgFactory factory;
    Services().progressDialogs = &factory;
    int done = 0;
    EXPECT_EQ(RunEngineLoop(*Services().progressDialogs, owner.m_hWnd, 20, 5, done), 1);
    EXPECT_EQ(done, 5);
    EXPECT_TRUE(owner.IsWindowEnabled());  // the dialog is gone with its sink
    Services().progressDialogs = nullptr;
}

}  // namespace
