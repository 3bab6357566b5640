// The status bar: indicators, its minimum height, the size grip and the framework look with
// the themed flag off; pane windows.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/CXTPStatusBar.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};

// A sizable frame-like window with a status bar set up as the main frame does.
struct StatusFixture : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ::SetCursorPos(1270, 1010);
        frame.CreateEx(0, CWnd::DefaultClassName(), "frame",
                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 1040, 440), nullptr, 0);
    }
    void SetUpBar(CStatusBar& bar)
    {
        ASSERT_TRUE(bar.Create(&frame));
        ASSERT_TRUE(bar.SetIndicators(kIndicators, 5));
        bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 500);
        bar.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 200);
        Place(bar);
    }
    // The frame's layout for the one bar: the bottom of the client area.
    void Place(CStatusBar& bar)
    {
        CRect client;
        frame.GetClientRect(&client);
        const CSize size = bar.CalcFixedLayout(TRUE, TRUE);
        bar.MoveWindow(CRect(0, client.bottom - size.cy, client.right, client.bottom));
        bar.Invalidate(TRUE);
        bar.UpdateWindow();
    }
    void TearDown() override { frame.DestroyWindow(); }

    CWnd frame;
};

}  // namespace

TEST_F(StatusFixture, FiveIndicatorsWithTwoSeparatorPanes)
{
    CXTPStatusBar bar;
    SetUpBar(bar);
    ASSERT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(std::string(bar.GetPaneText(0)), "");
    EXPECT_EQ(std::string(bar.GetPaneText(1)), "");
    EXPECT_EQ(std::string(bar.GetPaneText(2)), "CAP");
    EXPECT_EQ(std::string(bar.GetPaneText(3)), "NUM");
    EXPECT_EQ(std::string(bar.GetPaneText(4)), "SCRL");
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 3);
    EXPECT_EQ(bar.CommandToIndex(12345), -1);
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(style, SBPS_STRETCH | SBPS_NOBORDERS);
    EXPECT_EQ(width, 500);
    // The status window's parts follow the panes: the stretched first takes the spare room.
    CRect first, second, last, client;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &second);
    bar.GetItemRect(4, &last);
    bar.GetClientRect(&client);
    EXPECT_GE(second.left, first.right);
    EXPECT_GE(first.Width(), 500);
    EXPECT_LE(last.right, client.right);
    // Its font is the system's status font; its height at least the minimum.
    EXPECT_EQ(bar.GetFontHandle(), (HFONT)bar.GetStatusFont()->GetSafeHandle());
    EXPECT_EQ(bar.GetMinHeight(), CXTPStatusBar::kMinHeight);
    EXPECT_GE(bar.CalcFixedLayout(TRUE, TRUE).cy, 20);
    // A bad indicator list is refused and sets no minimum height.
    CXTPStatusBar other;
    ASSERT_TRUE(other.Create(&frame));
    EXPECT_FALSE(other.SetIndicators(nullptr, 3));
    EXPECT_EQ(other.GetMinHeight(), 0);
}

TEST_F(StatusFixture, LockKeyPanesShowTheirTextWhileTheKeyIsOn)
{
    CXTPStatusBar bar;
    SetUpBar(bar);
    bar.SendMessage(0x0363, TRUE, 0);  // the idle update
    const int caps = bar.CommandToIndex(ID_INDICATOR_CAPS);
    const BOOL on = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_EQ((bar.GetPaneStyle(caps) & SBPS_DISABLED) == 0, on != 0);
    XTPStatusPaneInfo pane;
    ASSERT_TRUE(bar.GetPaneForPaint(caps, pane));
    EXPECT_EQ(std::string(pane.text), "CAP");
    EXPECT_FALSE(bar.GetPaneForPaint(5, pane));
}

TEST_F(StatusFixture, NoGripWhenTheParentIsMaximised)
{
    CXTPStatusBar bar;
    SetUpBar(bar);
    EXPECT_TRUE(bar.GetStyle() & SBARS_SIZEGRIP);
    EXPECT_TRUE(bar.HasGripper());
    frame.ShowWindow(SW_MAXIMIZE);
    PumpPending();
    EXPECT_FALSE(bar.HasGripper());
    frame.ShowWindow(SW_RESTORE);
    PumpPending();
    EXPECT_TRUE(bar.HasGripper());
}

TEST_F(StatusFixture, UnthemedLooksLikeTheFrameworkBar)
{
    CXTPStatusBar themed, plain;
    EXPECT_NE(themed.GetPaintManager(), nullptr);
    plain.SetThemed(FALSE);
    EXPECT_EQ(plain.GetPaintManager(), nullptr);
    SetUpBar(plain);
    auto unthemed = CaptureClient(plain.GetSafeHwnd());
    plain.DestroyWindow();
    // The framework's bar with the same font and minimum height.
    CStatusBar framework;
    ASSERT_TRUE(framework.Create(&frame));
    framework.SendMessage(WM_SETFONT, (WPARAM)plain.GetStatusFont()->GetSafeHandle(), FALSE);
    ASSERT_TRUE(framework.SetIndicators(kIndicators, 5));
    framework.SendMessage(SB_SETMINHEIGHT, 20, 0);
    framework.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 500);
    framework.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 200);
    Place(framework);
    auto reference = CaptureClient(framework.GetSafeHwnd());
    ASSERT_EQ(reference->width, unthemed->width);
    ASSERT_EQ(reference->height, unthemed->height);
    // Every pixel is the framework's: background, pane borders and the indicator texts.
    int differing = 0;
    for (int y = 0; y < reference->height; ++y)
        for (int x = 0; x < reference->width; ++x)
            differing += reference->Pixel(x, y) != unthemed->Pixel(x, y);
    EXPECT_EQ(0, differing);
    // Not a blank bar: the pane borders and texts drew something besides the background.
    const COLORREF background = reference->Pixel(reference->width / 2, reference->height / 2);
    int drawn = 0;
    for (int x = 0; x < reference->width; ++x)
        drawn += reference->Pixel(x, reference->height / 2) != background;
    EXPECT_GT(drawn, 0);
    framework.DestroyWindow();
}

TEST_F(StatusFixture, PaneWindowsFollowTheirPanes)
{
    auto* bar = new CXTPStatusBar;
    SetUpBar(*bar);
    auto* edit = new CWnd;
    edit->CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar, 5);
    CWnd kept;
    kept.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar, 6);
    EXPECT_FALSE(bar->AddControl(edit, 4242));
    ASSERT_TRUE(bar->AddControl(edit, ID_INDICATOR_NUM, TRUE));
    ASSERT_TRUE(bar->AddControl(nullptr, ID_INDICATOR_CAPS, FALSE));  // skipped by the placing
    CRect pane, placed;
    bar->GetItemRect(bar->CommandToIndex(ID_INDICATOR_NUM), &pane);
    edit->GetWindowRect(&placed);
    bar->ScreenToClient(&placed);
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(placed.left, pane.left + edge);
    EXPECT_EQ(placed.right, pane.right - edge);
    // Growing the frame moves the panes and their windows with them.
    frame.MoveWindow(40, 40, 1100, 440);
    Place(*bar);
    bar->SendMessage(WM_SIZE, 0, 0);
    bar->GetItemRect(bar->CommandToIndex(ID_INDICATOR_NUM), &pane);
    edit->GetWindowRect(&placed);
    bar->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, pane.left + edge);
    EXPECT_EQ(placed.right, pane.right - edge);
    // The auto-destroy window goes with the bar.
    const HWND editWindow = edit->GetSafeHwnd();
    kept.DestroyWindow();
    delete bar;
    EXPECT_FALSE(::IsWindow(editWindow));
}
