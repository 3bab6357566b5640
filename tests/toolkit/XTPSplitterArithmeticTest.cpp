// Sharing a row by weights, limits and the client child; bar bounds and released bars.
#include "toolkit/docking/XTPSplitterArithmetic.h"

#include <gtest/gtest.h>

namespace {

// The weight and the limits go into both axes, so the same child serves in a row and in a column.
// A test that must tell the axes apart overwrites one of them.
XTPSplitterChild Child(int weight, int minLength = 0, int maxLength = kXTPMaxTrackSize,
                       BOOL client = FALSE)
{
    XTPSplitterChild c;
    c.dockingSize = SIZE{weight, weight};
    c.minMax.minTrack = POINT{minLength, minLength};
    c.minMax.maxTrack = POINT{maxLength, maxLength};
    c.containsClient = client;
    return c;
}

// The order matters: the first call works out lengths in the children and the totals, and the
// second turns them into rectangles. The children come by value, so these working values stay out
// of the caller's list. Only widths are returned, without the gaps.
std::vector<int> Lengths(std::vector<XTPSplitterChild> children, int area, int gap,
                         BOOL hideClient = FALSE, std::vector<CRect>* bars = nullptr)
{
    const XTPSplitterTotals t =
        XTPComputeSplitterLengths(children, area, gap, TRUE, hideClient, FALSE);
    std::vector<int> out;
    for (const CRect& r : XTPLayoutSplitterRow(children, t, CRect(0, 0, area, 50), gap, TRUE, bars))
        out.push_back(r.Width());
    return out;
}

}  // namespace

// Gaps come off the area before anything is shared. In the second case 304 - 2 * 2 = 300 would
// give each child 100; the first is held at 150 and the others split the remaining 150. A client
// gets what the other weights leave: 500 - 8 - 100 - 50 = 342. Fixed lengths of 300 + 300 exceed
// 400 by 200, which comes off the last child alone.
TEST(XTPSplitterArithmeticTest, RowLengths)
{
    const int kClientOnly = 9;  // marker: the child holds the client placeholder
    struct Case {
        const char* name;
        std::vector<std::vector<int>> children;  // weight, min, max, client
        int area, gap;
        BOOL hideClient;
        std::vector<int> lengths;
    } cases[] = {
        {"weights 100/300 in 404 with gap 4", {{100, 0, 32000, 0}, {300, 0, 32000, 0}}, 404, 4,
         FALSE, {100, 300}},
        {"a share under the minimum gets the minimum",
         {{100, 150, 32000, 0}, {100, 0, 32000, 0}, {100, 0, 32000, 0}}, 304, 2, FALSE,
         {150, 75, 75}},
        {"a share over the maximum gets the maximum", {{100, 0, 60, 0}, {100, 0, 32000, 0}},
         300, 0, FALSE, {60, 240}},
        {"the client child takes the rest",
         {{100, 0, 32000, 0}, {0, 0, 32000, kClientOnly}, {50, 0, 32000, 0}}, 500, 4, FALSE,
         {100, 342, 50}},
        {"weights above the row leave the client nothing",
         {{300, 0, 32000, 0}, {80, 0, 32000, kClientOnly}, {300, 0, 32000, 0}}, 400, 0, FALSE,
         {200, 0, 200}},
        {"unless its minimum is larger",
         {{300, 0, 32000, 0}, {80, 50, 32000, kClientOnly}, {300, 0, 32000, 0}}, 400, 0, FALSE,
         {175, 50, 175}},
        {"hidden client with a size is an ordinary child",
         {{100, 0, 32000, 0}, {100, 0, 32000, kClientOnly}}, 300, 0, TRUE, {150, 150}},
        {"hidden client of size 0 still takes the rest",
         {{100, 0, 32000, 0}, {0, 0, 32000, kClientOnly}}, 300, 0, TRUE, {100, 200}},
        {"fixed lengths beyond the row shrink by the overflow",
         {{100, 300, 32000, 0}, {100, 300, 32000, 0}}, 400, 0, FALSE, {300, 100}},
        {"weights near the int limit do not overflow",
         {{2000000000, 0, 2100000000, 0}, {2000000000, 0, 2100000000, 0}}, 200, 0, FALSE,
         {100, 100}},
    };
    // In the last case the weights add up to 4000000000, and one weight times 200 is larger still.
    // Neither fits a 32-bit int, so the sharing needs wider arithmetic.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<XTPSplitterChild> children;
        for (const auto& v : c.children) {
            children.push_back(Child(v[0], v[1], v[2], v[3] == kClientOnly));
            if (v[3] == kClientOnly && v[0] == 0)
                children.back().dockingSize = SIZE{0, 0};
        }
        EXPECT_EQ(Lengths(children, c.area, c.gap, c.hideClient), c.lengths);
    }
}

TEST(XTPSplitterArithmeticTest, ClientSizeAndBarsFollowTheLayout)
{
    std::vector<XTPSplitterChild> row = {Child(100), Child(70, 0, kXTPMaxTrackSize, TRUE),
                                         Child(50)};
    // The last argument makes the results replace the docking sizes; Lengths passes FALSE there.
    // The client's own 70 plays no part in its length.
    const XTPSplitterTotals t = XTPComputeSplitterLengths(row, 500, 4, TRUE, FALSE, TRUE);
    EXPECT_EQ(t.client, 1);
    EXPECT_EQ(row[1].dockingSize.cx, 342);  // the rest, written back with set sizes
    // The whole size is replaced, not just the row's axis: the 70 that Child put into cy is gone.
    EXPECT_EQ(row[1].dockingSize.cy, 0);

    std::vector<CRect> bars;
    Lengths({Child(100), Child(300)}, 404, 4, FALSE, &bars);
    // The list has as many entries as children, though two children have just one gap between
    // them. The first bar fills that gap.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0], CRect(100, 0, 104, 50));

    // Vertical rows use heights.
    std::vector<XTPSplitterChild> column = {Child(100), Child(300)};
    // Makes the axes differ: with widths as weights, 5 to 300 would give the first child about 6
    // instead of 100.
    column[0].dockingSize.cx = 5;
    const XTPSplitterTotals v = XTPComputeSplitterLengths(column, 404, 4, FALSE, FALSE, FALSE);
    const std::vector<CRect> rects =
        XTPLayoutSplitterRow(column, v, CRect(0, 0, 50, 404), 4, FALSE);
    EXPECT_EQ(rects[0], CRect(0, 0, 50, 100));
    EXPECT_EQ(rects[1], CRect(0, 104, 50, 404));
}

TEST(XTPSplitterArithmeticTest, ChildAndSplitRectangles)
{
    std::vector<XTPSplitterChild> row = {Child(100), Child(300)};
    EXPECT_EQ(XTPComputeSplitterChildRect(TRUE, row, CRect(10, 0, 414, 30), 1, 4, FALSE),
              CRect(114, 0, 414, 30));
    // An index past the last child yields an empty rectangle.
    EXPECT_EQ(XTPComputeSplitterChildRect(TRUE, row, CRect(0, 0, 404, 30), 2, 4, FALSE), CRect());
    EXPECT_EQ(row[0].work, 0);  // the caller's children are left alone

    const CRect area(0, 0, 400, 300);
    struct {
        int direction;
        CRect rect;
    } cases[] = {
        {0, CRect(0, 0, 132, 300)},
        {1, CRect(268, 0, 400, 300)},
        {2, CRect(0, 0, 400, 98)},
        {3, CRect(0, 201, 400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // The result is the place of the second argument, weight 100 of 300. Across, 396 * 100 /
        // 300 = 132. Down, 296 does not divide evenly: the child that comes first is rounded down
        // and the last takes the rest, so direction 2 gives 98 and direction 3 gives 296 - 197 =
        // 99.
        EXPECT_EQ(XTPComputeSplitRect(Child(200), Child(100), area, c.direction, 4), c.rect);
    }
}

TEST(XTPSplitterArithmeticTest, MinMaxMerging)
{
    XTPMinMax a, b;
    a.minTrack = POINT{10, 20};
    a.maxTrack = POINT{100, 200};
    b.minTrack = POINT{30, 5};
    b.maxTrack = POINT{50, 300};
    // Along the row the limits add up with the gap: 10 + 30 + 4 = 44 and 100 + 50 + 4 = 154.
    // Across it the children share one height, so the largest minimum and the smallest maximum
    // count.
    const XTPMinMax row = XTPMergeSplitterMinMax({a, b}, TRUE, 4);
    EXPECT_EQ(row.minTrack.x, 44);
    EXPECT_EQ(row.maxTrack.x, 154);
    EXPECT_EQ(row.minTrack.y, 20);
    EXPECT_EQ(row.maxTrack.y, 200);
    const XTPMinMax column = XTPMergeSplitterMinMax({a, b}, FALSE, 4);
    EXPECT_EQ(column.minTrack.y, 29);
    EXPECT_EQ(column.maxTrack.y, 504);
    EXPECT_EQ(column.minTrack.x, 30);

    const XTPMinMax none = XTPMergeSplitterMinMax({}, TRUE, 4);
    EXPECT_EQ(none.maxTrack.x, kXTPMaxTrackSize);
    EXPECT_EQ(none.minTrack.x, 0);

    // Stacked children share one place, so nothing is added: both axes take the largest minimum
    // and the smallest maximum.
    const XTPMinMax stacked = XTPMergeStackedMinMax({a, b});
    EXPECT_EQ(stacked.minTrack.x, 30);
    EXPECT_EQ(stacked.minTrack.y, 20);
    EXPECT_EQ(stacked.maxTrack.x, 50);
    EXPECT_EQ(stacked.maxTrack.y, 200);
}

TEST(XTPSplitterArithmeticTest, TrackBounds)
{
    const CRect r1(0, 0, 100, 50), r2(104, 0, 404, 50);
    XTPMinMax free, m1max, m2min, big;
    m1max.maxTrack.x = 150;
    m2min.minTrack.x = 300;
    big.minTrack = POINT{250, 250};
    CRect bounds, u;
    EXPECT_TRUE(XTPSplitterTrackBounds(r1, r2, free, free, 22, 4, TRUE, &bounds, &u));
    EXPECT_EQ(u, CRect(0, 0, 404, 50));
    EXPECT_EQ(bounds, CRect(22, 0, 382, 50));
    // The first pane's maximum of 150 stops the bar before the general bound of 404 - 22 = 382. In
    // the next call the second pane needs 300, which leaves 404 - 300 - 4 = 100.
    EXPECT_TRUE(XTPSplitterTrackBounds(r1, r2, m1max, free, 22, 4, TRUE, &bounds, &u));
    EXPECT_EQ(bounds.right, 150);
    EXPECT_TRUE(XTPSplitterTrackBounds(r1, r2, free, m2min, 22, 4, TRUE, &bounds, &u));
    EXPECT_EQ(bounds.right, 100);
    // Two minimums of 250 and the gap need 504 of the 404 there are, so no bar position exists.
    EXPECT_FALSE(XTPSplitterTrackBounds(r1, r2, big, big, 22, 4, TRUE, &bounds, &u));
    // Vertical: heights, top and bottom.
    EXPECT_TRUE(XTPSplitterTrackBounds(CRect(0, 0, 50, 100), CRect(0, 104, 50, 404), free, free,
                                       22, 4, FALSE, &bounds, &u));
    EXPECT_EQ(bounds, CRect(0, 22, 50, 382));
}

TEST(XTPSplitterArithmeticTest, ReleasedBarBecomesWeights)
{
    const CRect u(0, 0, 404, 50);
    struct {
        int barLeft;
        BOOL rtl;
        int first, second;
    } cases[] = {{200, FALSE, 200, 200}, {202, FALSE, 202, 198}, {202, TRUE, 198, 202}};
    // The space before the bar and the space after it become the weights: 202 and 404 - 202 - 4 =
    // 198. With rtl the two change places.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.barLeft);
        SIZE first{100, 7}, second{300, 9};
        XTPApplyTrackRect(CRect(c.barLeft, 0, c.barLeft + 4, 50), u, 4, TRUE, c.rtl, &first,
                          &second);
        EXPECT_EQ(first.cx, c.first);
        EXPECT_EQ(second.cx, c.second);
        EXPECT_EQ(first.cy, 7);  // the other axis is untouched
    }
    SIZE first{5, 100}, second{5, 300};
    XTPApplyTrackRect(CRect(0, 202, 50, 206), CRect(0, 0, 50, 404), 4, FALSE, FALSE, &first,
                      &second);
    EXPECT_EQ(first.cy, 202);
    EXPECT_EQ(second.cy, 198);
}
