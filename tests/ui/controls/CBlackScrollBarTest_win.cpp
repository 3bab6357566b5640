// Dark scroll bar: layout, painted thumb, and the notifications of arrows and track clicks.
#include "ui/WindowTestSupport.h"
#include "ui/controls/CBlackScrollBar.h"
#include "ui/controls/DarkColors.h"

#include <climits>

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

// Rows (or columns) of the glyph colour inside a rectangle, from the glyph's tip to its base.
struct GlyphLines {
    std::vector<int> widths, centres2;  // pixels per line, and twice the line's middle
};

GlyphLines Glyph(const DibSurface& px, const CRect& r, COLORREF color, bool rows, bool fromEnd)
{
    GlyphLines g;
    const int lines = rows ? r.Height() : r.Width();
    const int across = rows ? r.Width() : r.Height();
    for (int i = 0; i < lines; ++i) {
        const int line = fromEnd ? lines - 1 - i : i;
        int count = 0, lo = INT_MAX, hi = INT_MIN;
        for (int j = 0; j < across; ++j) {
            const int x = rows ? r.left + j : r.left + line, y = rows ? r.top + line : r.top + j;
            if (px.Pixel(x, y) == color) {
                ++count;
                lo = std::min(lo, j);
                hi = std::max(hi, j);
            }
        }
        if (count) {
            EXPECT_EQ(count, hi - lo + 1) << "gaps in line " << line;
            g.widths.push_back(count);
            g.centres2.push_back(lo + hi);
        }
    }
    return g;
}

void ExpectTriangle(const GlyphLines& g, int across)
{
    ASSERT_GE(g.widths.size(), 3u);
    for (size_t i = 0; i < g.widths.size(); ++i) {
        EXPECT_EQ(g.widths[i], 2 * (int)i + 1) << "line " << i;
        EXPECT_EQ(g.centres2[i], g.centres2[0]);
    }
    EXPECT_NEAR(g.centres2[0], across - 1, 2);  // centred across the bar
}

TEST(CBlackScrollBarTest, ArrowsAreTrianglesPointingAlongTheBar)
{
    NotificationRecorder parent;
    struct Case {
        const char* what;
        DWORD style;
        CRect rect;
        SCROLLINFO info;
        COLORREF color;
    } cases[] = {
        {"vertical", SBS_VERT, CRect(10, 10, 27, 210), Info(0, 100, 10, 0), kScrollArrowColor},
        {"horizontal", SBS_HORZ, CRect(10, 10, 210, 27), Info(0, 100, 10, 0), kScrollArrowColor},
        {"vertical, nothing to scroll", SBS_VERT, CRect(10, 10, 27, 210), Info(0, 9, 10, 0),
         kScrollArrowDisabledColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlackScrollBar bar;
        bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | c.style, c.rect, &parent, 0);
        SCROLLINFO si = c.info;
        bar.SetScrollInfo(&si, TRUE);
        auto px = CaptureClient(bar.m_hWnd);
        const bool vertical = c.style == SBS_VERT;
        const int metric = ::GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
        const int length = vertical ? px->height : px->width;
        const int across = vertical ? px->width : px->height;
        CRect first = vertical ? CRect(0, 0, across, metric) : CRect(0, 0, metric, across);
        CRect second = vertical ? CRect(0, length - metric, across, length) : CRect(length - metric, 0, length, across);
        // Tip first: the first arrow points to the start of the bar, the second to its end.
        ExpectTriangle(Glyph(*px, first, c.color, vertical, false), across);
        ExpectTriangle(Glyph(*px, second, c.color, vertical, true), across);
        bar.DestroyWindow();
    }
}

}  // namespace
