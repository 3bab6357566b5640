// Histogram windows: bars, scales, the empty picture and the editing notifications.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CHistoWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Creates real histogram windows under a recording parent and checks them by captured pixels,
// notification codes and the offset curve. These arrays feed the scaling and editing tests:
// constant red 10, green 5, blue 0 and a fourth channel of 10, so expected bar heights can be
// worked out by hand. The editing test changes the window's model between identical drags to show
// what each setting adds.
struct HistogramArrays {
    std::vector<DWORD> r = std::vector<DWORD>(256, 10), g = std::vector<DWORD>(256, 5),
                       b = std::vector<DWORD>(256, 0), l = std::vector<DWORD>(256, 10);
};

TEST(CHistoWndTest, EmptyWindowShowsCheckerboardAndFrame)
{
    NotificationRecorder parent;
    CHistoWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(10, 10, 266, 110), &parent));
    auto px = CaptureClient(wnd.m_hWnd);
    EXPECT_EQ(px->Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(px->Pixel(255, 99), RGB(0, 0, 0));
    // The two samples fall on squares of different shade.
    EXPECT_EQ(px->Pixel(5, 5), RGB(113, 113, 113)) << RgbText(px->Pixel(5, 5));
    EXPECT_EQ(px->Pixel(40, 5), RGB(105, 105, 105)) << RgbText(px->Pixel(40, 5));
}

TEST(CHistoWndTest, ImageShownCentredInsteadOfTheHistogram)
{
    NotificationRecorder parent;
    CHistoWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(0, 0, 100, 60), &parent));
    CQuickBitmap image;
    image.Create(20, 10);
    image.Fill(RGB(10, 200, 30), 255);
    wnd.m_image = &image;
    // Setting the field alone asks for no repaint.
    wnd.Invalidate();
    auto px = CaptureClient(wnd.m_hWnd);
    EXPECT_EQ(px->Pixel(2, 2), RGB(64, 64, 64)) << RgbText(px->Pixel(2, 2));
    EXPECT_EQ(px->Pixel(50, 30), RGB(10, 200, 30)) << RgbText(px->Pixel(50, 30));
    EXPECT_EQ(px->Pixel(39, 30), RGB(64, 64, 64));  // the image spans columns 40..59
    // The top left corner of the centred image: (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25.
    EXPECT_EQ(px->Pixel(40, 25), RGB(10, 200, 30));
    // The image was declared after the window and is destroyed before it, so the pointer must not
    // stay behind.
    wnd.m_image = nullptr;
}

TEST(CHistoWndTest, FirstWindowScalesEachChannelSecondOnlyTheLargest)
{
    NotificationRecorder parent;
    HistogramArrays a1, a2;
    CHistoWnd first;
    CHistoWnd2 second;
    ASSERT_TRUE(first.Create(CRect(0, 0, 256, 100), &parent));
    ASSERT_TRUE(second.Create(CRect(0, 120, 256, 220), &parent));
    first.SetHistogram(a1.r.data(), a1.g.data(), a1.b.data(), a1.l.data(), 255);
    second.SetHistogram(a2.r.data(), a2.g.data(), a2.b.data(), a2.l.data(), 255);

    auto p1 = CaptureClient(first.m_hWnd);
    const COLORREF top1 = p1->Pixel(40, 1);
    // Scaled by its own maximum, green's 5 fills the height just as red's 10 does.
    EXPECT_EQ(GetRValue(top1), GetGValue(top1)) << RgbText(top1);  // both bars reach the top
    EXPECT_GT(GetRValue(top1), GetBValue(top1) + 50) << RgbText(top1);

    auto p2 = CaptureClient(second.m_hWnd);
    const COLORREF top2 = p2->Pixel(40, 1);
    EXPECT_GT(GetRValue(top2), GetGValue(top2) + 80) << RgbText(top2);  // only red reaches the top
    EXPECT_EQ(GetGValue(top2), GetBValue(top2));
    // Against the shared maximum of 10, green's 5 fills half of the 100 rows, so its bar starts
    // near row 49.
    EXPECT_EQ(p2->Pixel(40, 49), RGB(0, 64, 0)) << RgbText(p2->Pixel(40, 49));  // green's top row
}

TEST(CHistoWndTest, MouseEditsOnlyWithEditingAndACurve)
{
    NotificationRecorder parent;
    HistogramArrays a;
    CHistoWnd2 wnd;
    ASSERT_TRUE(wnd.Create(CRect(0, 0, 255, 100), &parent));
    wnd.SetHistogram(a.r.data(), a.g.data(), a.b.data(), a.l.data(), 255);
    // One complete drag; clearing the notes first lets every call be judged by its own codes.
    auto drag = [&] {
        parent.notes.clear();
        wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 50));
        wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));
        wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
        PumpPending();
        return parent.Codes(WM_HSCROLL);
    };
    EXPECT_TRUE(drag().empty());
    EXPECT_EQ(::GetCapture(), nullptr);

    wnd.Model().Editing = TRUE;
    wnd.Model().DisplayMode = 4;
    EXPECT_EQ(drag(), std::vector<int>{8});  // no curve: nothing changes, the release still reports

    // The parentheses zero the array, so any value found later comes from the drag.
    wnd.Model().OffsetCurve = new int[256]();
    EXPECT_EQ(drag(), (std::vector<int>{5, 8}));
    // With 10 counts over 100 rows, row 50 is 5 counts and row 30 is 7. Column 15 is halfway
    // between the two points, so 6, and 6 - 5 = 1.
    EXPECT_EQ(wnd.Model().OffsetCurve[15], 1);  // on the line from 5 to 7 counts, less the bar of 5
    ASSERT_FALSE(parent.notes.empty());
    EXPECT_EQ((HWND)parent.notes.back().lParam, wnd.m_hWnd);
}

}  // namespace
