// Shaded progress bar: its shades, an empty bar, and the filled part with its bevel and shadow.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CMacProgressCtrl.h"
#include "ui/controls/DarkColors.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

// Compares pixels of a real painted bar with the shades held by CMacProgressCtrl. The fixture has
// the system make a plain progress window, attaches the control to it and drives it with ordinary
// PBM_ messages; the window tests then capture its client area and read fixed places, while the
// shade test needs no window. With 200 by 20 client pixels and a range of 0 to 100, one step of
// the position is two columns of fill.
struct BarFixture {
    NotificationRecorder parent;
    CMacProgressCtrl bar;
    BarFixture()
    {
        HWND h = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, parent.m_hWnd,
                                   (HMENU)101, nullptr, nullptr);
        bar.SubclassWindow(h);
        bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    }
};

TEST(CMacProgressCtrlTest, ShadesOfTheBarColour)
{
    CMacProgressCtrl bar;
    EXPECT_EQ(bar.m_light1, RGB(51, 51, 255));
    EXPECT_EQ(bar.m_light2, RGB(102, 102, 255));
    EXPECT_EQ(bar.m_light3, RGB(153, 153, 255));
    EXPECT_EQ(bar.m_dark1, RGB(0, 0, 204));
    EXPECT_EQ(bar.m_dark2, RGB(0, 0, 153));
    // The width is cut to a whole pixel: 200 / 3 is 66.67 and gives 66.
    EXPECT_EQ(CMacProgressCtrl::FilledWidth(1, 3, 200), 66);
    EXPECT_EQ(CMacProgressCtrl::FilledWidth(5, 0, 200), 1000);  // an upper limit of 0 counts as 1
}

TEST(CMacProgressCtrlTest, EmptyBarIsTheClientAndItsFrame)
{
    BarFixture f;
    f.bar.SendMessage(PBM_SETPOS, 0);
    auto px = CaptureClient(f.bar.m_hWnd);
    ASSERT_EQ(px->width, 200);
    // The inside leaves out the one-pixel frame, which takes columns 0 and 199 and rows 0 and 19.
    for (int x = 1; x < 199; ++x)
        for (int y = 1; y < 19; ++y)
            ASSERT_EQ(px->Pixel(x, y), kPaneBackground) << x << "," << y;
    for (int x = 0; x < 200; x += 7) {
        EXPECT_EQ(px->Pixel(x, 0), kBlack);
        EXPECT_EQ(px->Pixel(x, 19), kBlack);
    }
    EXPECT_EQ(px->Pixel(0, 10), kBlack);
    EXPECT_EQ(px->Pixel(199, 10), kBlack);
}

TEST(CMacProgressCtrlTest, FilledPartWithBevelAndShadow)
{
    BarFixture f;
    f.bar.SendMessage(PBM_SETPOS, 30);  // R = 60
    auto px = CaptureClient(f.bar.m_hWnd);
    // 30 of 100 over 200 columns fills columns 0 to 59, so r is the first column past the fill:
    // the two shadow columns are 60 and 61, and the empty part starts at 62.
    const int r = 60, b = 20;
    struct Spot {
        int x, y;
        COLORREF color;
        const char* what;
    } spots[] = {
        {30, 10, f.bar.m_light3, "fill"},
        {30, 0, f.bar.m_dark1, "top row"},
        {30, 1, f.bar.m_barColor, "second row"},
        {30, b - 1, f.bar.m_dark2, "bottom row"},
        {0, 10, f.bar.m_barColor, "left column"},
        {r - 1, 10, f.bar.m_dark2, "right edge"},
        {r, 10, f.bar.m_middleShadow, "shadow"},
        {r + 1, 10, f.bar.m_buttonShadow, "outer shadow"},
        {r + 2, 10, kPaneBackground, "empty part"},
        {1, b - 1, f.bar.m_dark1, "corner pixel"},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(px->Pixel(s.x, s.y), s.color) << s.what << " " << RgbText(px->Pixel(s.x, s.y));
}

}  // namespace
