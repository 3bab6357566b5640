// Progress strip: its rectangle, hidden start, filled width and painting.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CThreadProgressWnd.h"
#include "ui/controls/DarkColors.h"

#include <gtest/gtest.h>

namespace {

// Checks the progress strip through a real child window, from creation and placement to the pixels
// it paints. Create derives the bar from the box it is given, SetPercent turns a percentage into a
// filled width, and ShowBar resets that width, so a percentage has to be set after showing. This
// helper reads the strip's screen rectangle and maps both corners into parent coordinates, which
// lets it be compared with the rectangles passed in.
CRect RectInParent(const CWnd& wnd)
{
    RECT rc;
    ::GetWindowRect(wnd.m_hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(wnd.m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

TEST(CThreadProgressWndTest, CreateTakesTheLowestSixRowsAndStartsHidden)
{
    NotificationRecorder parent(200, 100);
    CThreadProgressWnd strip;
    EXPECT_FALSE(strip.IsCreated());
    // The bar is inset 3 pixels left and right and keeps the bottom 6 rows: left 1 + 3 = 4, right
    // 10 - 3 = 7, top 10 - 6 = 4.
    ASSERT_TRUE(strip.Create(CRect(1, 1, 10, 10), &parent));
    EXPECT_TRUE(strip.IsCreated());
    EXPECT_EQ(strip.m_barRect, CRect(4, 4, 7, 10));
    EXPECT_EQ(RectInParent(strip), CRect(4, 4, 7, 10));
    EXPECT_EQ(strip.GetDlgCtrlID(), (int)kRuntimeControlId);
    EXPECT_NE(strip.GetStyle() & WS_CHILD, 0u);
    EXPECT_FALSE(strip.IsWindowVisible());
    EXPECT_EQ(strip.m_shown, 0);
    strip.SetPercent(50);
    EXPECT_EQ(strip.m_filledWidth, 1);  // trunc(3 x 0.5)

    strip.Reposition(CRect(10, 20, 110, 26));
    // Unlike Create, Reposition uses the rectangle as given, with no inset.
    EXPECT_EQ(RectInParent(strip), CRect(10, 20, 110, 26));
    strip.SetPercent(33);
    EXPECT_EQ(strip.m_filledWidth, 33);
    strip.ShowBar(SW_SHOW);
    EXPECT_TRUE(strip.IsWindowVisible());
    EXPECT_EQ(strip.m_shown, SW_SHOW);
    EXPECT_EQ(strip.m_filledWidth, 0);  // showing starts from empty
    strip.ShowBar(SW_HIDE);
    EXPECT_FALSE(strip.IsWindowVisible());
    // SW_HIDE is 0, so a hidden strip holds the same value as one never shown.
    EXPECT_EQ(strip.m_shown, SW_HIDE);
    strip.DestroyWindow();
    EXPECT_FALSE(strip.IsCreated());
}

TEST(CThreadProgressWndTest, PaintsTheFilledWidth)
{
    NotificationRecorder parent(300, 100);
    CThreadProgressWnd strip;
    ASSERT_TRUE(strip.Create(CRect(0, 0, 206, 40), &parent));  // bar 200 x 6
    strip.ShowBar(SW_SHOW);
    IProgressStrip& seam = strip;
    seam.SetPercent(25);
    EXPECT_EQ(strip.m_filledWidth, 50);
    auto px = CaptureClient(strip.m_hWnd);
    ASSERT_EQ(px->width, 200);
    ASSERT_EQ(px->height, 6);
    const COLORREF fill = RGB(86, 152, 223), groove = RGB(90, 105, 121), frame = RGB(61, 66, 78);
    EXPECT_EQ(px->Pixel(0, 3), frame);
    EXPECT_EQ(px->Pixel(20, 0), frame);
    EXPECT_EQ(px->Pixel(20, 5), frame);
    EXPECT_EQ(px->Pixel(1, 3), fill);
    // The fill starts at column 1, inside the frame, so a width of 50 covers columns 1 to 50 and
    // the groove begins at 51.
    EXPECT_EQ(px->Pixel(50, 1), fill);
    EXPECT_EQ(px->Pixel(50, 4), fill);
    EXPECT_EQ(px->Pixel(51, 3), groove) << RgbText(px->Pixel(51, 3));
    EXPECT_EQ(px->Pixel(198, 3), groove);
    EXPECT_EQ(px->Pixel(199, 3), frame);
    seam.SetPercent(100);
    px = CaptureClient(strip.m_hWnd);
    EXPECT_EQ(px->Pixel(198, 3), fill);
    EXPECT_EQ(px->Pixel(199, 3), fill);  // the full width runs over the right frame pixel
}

}  // namespace
