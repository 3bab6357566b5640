// Pane dialogs and panels: keys pumped through the framework, wheel forwarding, notifications,
// the scroll strip and band, the double panel's layout and the continue button.
#include "tests/ui/controls/TestDialogs.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "ui/controls/CBlackPaneDlg.h"

#include <gtest/gtest.h>

namespace {

// Drives real pane windows inside a recorder frame and checks what reaches them, where they sit
// and which pixels the panel paints. TestPane stands in as a page: it answers notifications for
// one chosen target and counts the wheel messages the panel forwards. The switch panel tests add
// pages before Create, place the panel at a fixed 200 x 400, then send input and compare page
// visibility, page position and colours. The last two tests cover the stacked pair of panes and
// the footer, whose button calls a handler installed globally.
class TestPane : public CBlackPaneDlg {
public:
    explicit TestPane(UINT templateId, int pane = 0, int answer = -1)
        : CBlackPaneDlg(templateId), m_pane(pane), m_answer(answer)
    {
    }
    // -1 means no answer. With the default arguments a page gives -1 for any target, so it never
    // influences NotifyPages.
    int OnPaneNotify(int target, int, int) override { return target == m_pane ? m_answer : -1; }
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint) override
    {
        ++wheels;
        lastDelta = delta;
        (void)flags;
        return 1;
    }
    int wheels = 0;
    short lastDelta = 0;

private:
    int m_pane, m_answer;
};

// The panels' place in the tests: 200 x 400 at the frame's corner, shown.
void Place(CWnd& panel)
{
    panel.MoveWindow(0, 0, 200, 400);
    // IsWindowVisible also looks at the parent windows, so the page visibility checks only mean
    // something once the panel itself is shown.
    panel.ShowWindow(SW_SHOW);
}

// Top of the page in the panel's client coordinates, which is the negated scroll offset: 0 when
// unscrolled, -100 after scrolling down by 100 pixels.
int PageTop(CWnd& page, CWnd& panel)
{
    CRect rc;
    page.GetWindowRect(&rc);
    panel.ScreenToClient(&rc);
    return rc.top;
}

TEST(CBlackSwitchPanelTest, EscAndEnterInAPaneEditCloseNothing)
{
    NotificationRecorder frame(400, 500);
    CBlackSwitchPanel panel;
    TestPane page(IDD_TEST_PANE_EDIT);
    panel.AddPage(&page, IDD_TEST_PANE_EDIT);
    ASSERT_TRUE(panel.Create(&frame));
    Place(panel);
    HWND edit = ::GetDlgItem(page.m_hWnd, IDC_TEST_PANE_EDIT);
    ASSERT_NE(edit, nullptr);
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(key);
        ::PostMessageA(edit, WM_KEYDOWN, key, 1);
        // The key is posted, not sent, because the framework's PreTranslateMessage handling only
        // sees messages taken from the queue; a sent key would go straight to the edit's window
        // procedure.
        PumpFramework();
        EXPECT_TRUE(page.IsWindowVisible());
        EXPECT_TRUE(panel.IsWindowVisible());
        char text[16];
        ::GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ(text, "");  // no line break either
    }
    // Other keys still reach the field.
    ::PostMessageA(edit, WM_CHAR, 'a', 1);
    PumpFramework();
    char text[16];
    ::GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "a");
}

TEST(CBlackSwitchPanelTest, WheelNotificationsAndPages)
{
    NotificationRecorder frame(400, 500);
    CBlackSwitchPanel panel;
    TestPane first(IDD_TEST_PANE, 3, 4), second(IDD_TEST_PANE, 3, 9), third(IDD_TEST_PANE, 5, 2);
    panel.AddPage(&first, IDD_TEST_PANE);
    panel.AddPage(&second, IDD_TEST_PANE);
    panel.AddPage(&third, IDD_TEST_PANE);
    EXPECT_EQ(panel.OnPaneMouseWheel(0, 120, CPoint(0, 0)), 0);  // no window yet
    ASSERT_TRUE(panel.Create(&frame));
    Place(panel);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());

    // For target 3 the pages answer 4, 9 and -1. The hidden second page is asked as well, and the
    // third page's -1 does not replace the 9.
    EXPECT_EQ(panel.NotifyPages(3, 5, 0), 9);  // the last non-negative answer
    EXPECT_EQ(panel.NotifyPages(5, 5, 0), 2);
    EXPECT_EQ(panel.NotifyPages(7, 5, 0), 0);  // nobody answers

    // Wheel points are screen coordinates, hence the conversion. In client terms (350, 450) lies
    // beyond the 200 x 400 panel but still within the 400 x 500 size given to the frame.
    CPoint inside(50, 50), outside(350, 450);
    panel.ClientToScreen(&inside);
    panel.ClientToScreen(&outside);
    // The return value is 1 with or without a page under the pointer, so only the page's own
    // counter shows whether the wheel was forwarded.
    EXPECT_EQ(panel.OnPaneMouseWheel(0, -120, outside), 1);
    EXPECT_EQ(first.wheels, 0);
    EXPECT_EQ(panel.OnPaneMouseWheel(0, -120, inside), 1);
    EXPECT_EQ(first.wheels, 1);
    EXPECT_EQ(first.lastDelta, -120);

    panel.ShowPage(1);
    EXPECT_EQ(panel.GetCurrentPage(), 1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    panel.ShowPage(7);  // out of range: none shown
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_FALSE(third.IsWindowVisible());
}

TEST(CBlackSwitchPanelTest, StripThumbAndBand)
{
    NotificationRecorder frame(400, 500);
    CBlackSwitchPanel panel;
    TestPane page(IDD_TEST_PANE);
    panel.AddPage(&page, IDD_TEST_PANE);
    ASSERT_TRUE(panel.Create(&frame));
    Place(panel);

    // The height is written straight into the panel to replace the one from the template, and
    // ShowPage then runs with it. At 412 the page is 12 pixels taller than the 400-pixel client
    // area, which is not yet enough for the strip.
    panel.m_contentHeight[0] = 412;
    panel.ShowPage(0);
    EXPECT_FALSE(panel.Scroll().StripShown);
    auto px = CaptureClient(panel.m_hWnd);
    EXPECT_EQ(px->Pixel(196, 100), RGB(142, 149, 159)) << RgbText(px->Pixel(196, 100));

    panel.m_contentHeight[0] = 1000;
    panel.ShowPage(0);
    ASSERT_TRUE(panel.Scroll().StripShown);
    // The band takes the bottom 11 rows of the 400, so 389 to 399; the clicks at y = 395 land in
    // it.
    EXPECT_EQ(panel.Scroll().BandHeight, 11);
    px = CaptureClient(panel.m_hWnd);
    EXPECT_EQ(px->Pixel(196, 10), RGB(162, 167, 180)) << RgbText(px->Pixel(196, 10));   // 20-pixel thumb
    EXPECT_EQ(px->Pixel(196, 30), RGB(99, 105, 124)) << RgbText(px->Pixel(196, 30));    // column
    EXPECT_EQ(px->Pixel(20, 395), RGB(141, 147, 161)) << RgbText(px->Pixel(20, 395));   // band
    EXPECT_EQ(px->Pixel(96, 394), RGB(99, 105, 124)) << RgbText(px->Pixel(96, 394));    // down arrow's top row

    // The band jumps to the end, then back to the top.
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 395));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 395));
    // The end position is 400 - 1000 = -600: the full client height counts, without subtracting
    // the band.
    EXPECT_EQ(PageTop(page, panel), -600);
    px = CaptureClient(panel.m_hWnd);
    EXPECT_EQ(px->Pixel(196, 390), RGB(162, 167, 180)) << RgbText(px->Pixel(196, 390));  // thumb at the end
    // A down arrow is widest in its top row, so x = 96 was covered at row 394. An up arrow has its
    // narrow tip there, which leaves band colour at 394 and arrow colour only further down, at
    // 396.
    EXPECT_EQ(px->Pixel(96, 394), RGB(141, 147, 161)) << RgbText(px->Pixel(96, 394));    // arrows now point up
    EXPECT_EQ(px->Pixel(96, 396), RGB(99, 105, 124));
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 395));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 395));
    EXPECT_EQ(PageTop(page, panel), 0);

    // Dragging the thumb scrolls with the pointer, clamped at the end; the thumb is hit where it
    // was last painted.
    CaptureClient(panel.m_hWnd);
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(196, 10));
    panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(196, 110));
    // The pointer moved from 10 to 110 and the page moved by the same 100 pixels: the drag is one
    // to one, not scaled by the ratio of content to track.
    EXPECT_EQ(PageTop(page, panel), -100);
    panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(196, 5000));
    EXPECT_EQ(panel.Scroll().Offset, -600);
    EXPECT_EQ(PageTop(page, panel), -600);
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(196, 0));
    // A resize shows the page from its top again.
    panel.MoveWindow(0, 0, 200, 390);
    // The panel was still scrolled to -600 before the resize, so a 0 here can only come from the
    // reset.
    EXPECT_EQ(PageTop(page, panel), 0);
}

TEST(CBlackDoublePanelTest, LayoutAndSeparator)
{
    NotificationRecorder frame(400, 500);
    CBlackDoublePanel panel;
    TestPane upper(IDD_TEST_PANE);
    CRightPanelApply lower;
    panel.EnableScrolling(FALSE);
    ASSERT_TRUE(panel.CreatePanes(&frame, &upper, IDD_TEST_PANE, &lower, 333, 40));
    panel.MoveWindow(0, 0, 200, 300);
    panel.ShowWindow(SW_SHOW);
    CRect up, low;
    upper.GetWindowRect(&up);
    lower.GetWindowRect(&low);
    panel.ScreenToClient(&up);
    panel.ScreenToClient(&low);
    // The upper pane gets 300 - 40 = 260 rows. The separator takes rows 260 to 262, so the lower
    // pane starts at 263 and, keeping its height of 40, ends at 303.
    EXPECT_EQ(up, CRect(0, 0, 200, 260));
    EXPECT_EQ(low, CRect(0, 263, 200, 303));
    auto px = CaptureClient(panel.m_hWnd);
    // The three separator rows each have their own colour, checked from top to bottom.
    EXPECT_EQ(px->Pixel(50, 260), RGB(61, 66, 78)) << RgbText(px->Pixel(50, 260));
    EXPECT_EQ(px->Pixel(50, 261), RGB(72, 77, 90));
    EXPECT_EQ(px->Pixel(50, 262), RGB(160, 160, 160));
}

class CountingHandler : public IContinueStepHandler {
public:
    void ContinueActiveDocument() override { ++calls; }
    int calls = 0;
};

TEST(CRightPanelApplyTest, ContinueButtonCallsTheHandlerOnce)
{
    NotificationRecorder frame(400, 200);
    CRightPanelApply footer;
    ASSERT_TRUE(footer.CreatePane(333, &frame));
    footer.ShowWindow(SW_SHOW);
    char text[64];
    ::GetDlgItemTextA(footer.m_hWnd, 140, text, sizeof text);
    EXPECT_STREQ(text, "Continue To Align >>");
    footer.SetButtonText("Continue to HDR >>");
    ::GetDlgItemTextA(footer.m_hWnd, 140, text, sizeof text);
    EXPECT_STREQ(text, "Continue to HDR >>");

    PressButton(footer.m_hWnd, 140);  // nothing installed: nothing happens
    PumpPending();
    CountingHandler handler;
    SetContinueStepHandler(&handler);
    PressButton(footer.m_hWnd, 140);
    // Pending messages are drained before the count is read, so that a second, queued call would
    // show up as well.
    PumpPending();
    // The handler is a local object known to the footer code only by pointer, so it is uninstalled
    // before it goes out of scope.
    SetContinueStepHandler(nullptr);
    EXPECT_EQ(handler.calls, 1);
}

}  // namespace
