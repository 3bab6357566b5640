// Dark scroll bar: layout, painted thumb, and the notifications of arrows and track clicks.
#include "ui/WindowTestSupport.h"
#include "ui/controls/CBlackScrollBar.h"
#include "ui/controls/DarkColors.h"

#include <gtest/gtest.h>

namespace {

SCROLLINFO Info(int minimum, int maximum, int page, int pos)
{
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum, (UINT)page, pos, 0};
    return si;
}

TEST(CBlackScrollBarTest, LayoutOfRangeAndPage)
{
    const int metric = 17;
    ScrollBarLayout l;
    CalcScrollBarLayout(RECT{0, 0, 17, 200}, true, metric, Info(0, 100, 10, 0), l);
    EXPECT_EQ(l.firstArrowEnd, 17);
    EXPECT_EQ(l.secondArrowStart, 183);
    EXPECT_EQ(l.thumbLength, std::max(MulDiv(200 - 34, 10, 101), metric));
    EXPECT_EQ(l.thumbStart, 17);
    CalcScrollBarLayout(RECT{0, 0, 17, 200}, true, metric, Info(0, 100, 10, 91), l);
    EXPECT_EQ(l.thumbEnd, 183);
    EXPECT_EQ(ScrollBarValueAt(l, l.trackStart + l.travel), 91);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 5}), kHitFirstArrow);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 190}), kHitSecondArrow);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 50}), kHitTrackBefore);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 170}), kHitThumb);
    // Shorter than two arrows: half-length arrows and no thumb room.
    CalcScrollBarLayout(RECT{0, 0, 17, 20}, true, metric, Info(0, 100, 10, 0), l);
    EXPECT_EQ(l.firstArrowEnd, 10);
    EXPECT_EQ(l.secondArrowStart, 10);
}

struct BarFixture {
    NotificationRecorder parent;
    CBlackScrollBar bar;
    // The parent moves the bar as a scroll-bar owner does.
    BarFixture()
    {
        bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 0);
        SCROLLINFO si = Info(0, 100, 10, 0);
        bar.SetScrollInfo(&si, TRUE);
    }
};

TEST(CBlackScrollBarTest, ThumbPaintedForRangeAndPage)
{
    BarFixture f;
    const int metric = ::GetSystemMetrics(SM_CYVSCROLL);
    auto px = CaptureClient(f.bar.m_hWnd);
    const int len = std::max(MulDiv(200 - 2 * metric, 10, 101), metric);
    EXPECT_EQ(px->Pixel(3, metric + 2), kThumbBlue) << RgbText(px->Pixel(3, metric + 2));
    EXPECT_EQ(px->Pixel(0, metric + 5), RGB(57, 69, 82));  // thumb frame
    EXPECT_NE(px->Pixel(3, metric + len + 3), kThumbBlue);  // track below it
    SCROLLINFO si = Info(0, 100, 10, 91);
    f.bar.SetScrollInfo(&si, TRUE);
    px = CaptureClient(f.bar.m_hWnd);
    EXPECT_EQ(px->Pixel(3, 200 - metric - 3), kThumbBlue);
    EXPECT_NE(px->Pixel(3, metric + 3), kThumbBlue);
}

TEST(CBlackScrollBarTest, ArrowAndTrackClicksNotifyTheParent)
{
    BarFixture f;
    // The release is already queued, so the bar's own loop ends at once.
    f.bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(f.parent.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
    f.parent.notes.clear();

    // A click in the track jumps the thumb there and drags it; a bar never moves itself.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 150));
    std::vector<int> codes = f.parent.Codes(WM_VSCROLL);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_GT(f.parent.notes.front().Value(), 0);
    EXPECT_EQ(f.bar.GetScrollPos(), 0);
}

}  // namespace
