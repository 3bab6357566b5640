// Shaped tabs turned to their strip, stacked-bar places and frame-wide gradient weights.
#include "toolkit/docking/XTPTabShapes.h"

#include "toolkit/docking/XTPTabGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool ShapeRectsEqual(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(XTPTabShapesTest, PointsTurnToTheStripSide)
{
    const RECT item{10, 20, 50, 80};
    struct Case {
        int position;
        POINT expected;  // of along 3, across 1
    } cases[] = {
        {kTabPositionTop, {13, 21}},
        {kTabPositionLeft, {11, 23}},
        {kTabPositionBottom, {13, 78}},
        {kTabPositionRight, {48, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const POINT p = TabTurnPoint(item, c.position, 3, 1);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    EXPECT_EQ(TabItemLengthAlong(item, kTabPositionTop), 40);
    EXPECT_EQ(TabItemLengthAlong(item, kTabPositionLeft), 60);
    EXPECT_EQ(TabItemDepth(item, kTabPositionRight), 40);
}

TEST(XTPTabShapesTest, TrapezoidOverlapsItsNeighbourByHalfASlant)
{
    const TabTrapezoidShape s = TabTrapezoid(60, 21);
    EXPECT_EQ(s.base, 20);
    EXPECT_EQ(s.slant, 10);
    EXPECT_EQ(s.left, 5);
    EXPECT_EQ(s.right, 55);
    const POINT expected[4] = {{5, 20}, {15, 0}, {55, 0}, {65, 20}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.face[i].x, expected[i].x);
        EXPECT_EQ(s.face[i].y, expected[i].y);
    }
    // The trailing foot lies half a slant past the item's end.
    EXPECT_EQ(s.face[3].x - 60, s.slant / 2);
}

TEST(XTPTabShapesTest, SlantedTabReachesBeforeItsRectangle)
{
    const TabSlantedShape s = TabSlantedOutline(60, 21);
    const int H = 20;
    // The 45-degree leading edge ends H - 7 before the item at the bottom.
    EXPECT_EQ(s.face[3].x, 7 - H);
    EXPECT_EQ(s.outline.back().x, 3 - H);
    EXPECT_EQ(s.outline.front().x, 60);
    // The slant rises one pixel per pixel.
    EXPECT_EQ(s.outline[5].y - s.outline[4].y, -(s.outline[5].x - s.outline[4].x));
}

TEST(XTPTabShapesTest, StackedBarsGatherBelowTheSelectedOne)
{
    const RECT area{0, 0, 100, 200};
    struct Case {
        int count, selected;
        BOOL frameNone;
        std::vector<RECT> bars;
        RECT client;
    } cases[] = {
        // The middle one selected: the third bar sits at the bottom edge.
        {3, 1, FALSE, {{1, 1, 99, 21}, {1, 21, 99, 41}, {1, 180, 99, 200}}, {1, 41, 99, 180}},
        // The first selected: both followers at the bottom.
        {3, 0, FALSE, {{1, 1, 99, 21}, {1, 160, 99, 180}, {1, 180, 99, 200}}, {1, 21, 99, 160}},
        // The last selected: the client ends one pixel above the frame.
        {3, 2, FALSE, {{1, 1, 99, 21}, {1, 21, 99, 41}, {1, 41, 99, 61}}, {1, 61, 99, 199}},
        // Without a frame the bars and the client take the full width.
        {2, 0, TRUE, {{0, 1, 100, 21}, {0, 180, 100, 200}}, {0, 21, 100, 180}},
        // Nothing selected: the bars stack, the client is the area less the frame.
        {2, -1, FALSE, {{1, 1, 99, 21}, {1, 21, 99, 41}}, {1, 0, 99, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.selected);
        const std::vector<RECT> bars = TabStackedBarPlaces(area, 20, c.count, c.selected, c.frameNone);
        ASSERT_EQ(bars.size(), c.bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(ShapeRectsEqual(bars[i], c.bars[i]));
        }
        EXPECT_TRUE(ShapeRectsEqual(TabStackedClientRect(area, 20, c.count, c.selected, c.frameNone), c.client));
    }
}

TEST(XTPTabShapesTest, StackedBarsInTooSmallAnAreaKeepTheClientOneBarHigh)
{
    const RECT area{0, 0, 100, 50};
    const std::vector<RECT> bars = TabStackedBarPlaces(area, 20, 3, 0, FALSE);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[1].top, 41);
    EXPECT_EQ(bars[2].top, 61);
    const RECT client = TabStackedClientRect(area, 20, 3, 0, FALSE);
    EXPECT_EQ(client.top, 21);
    EXPECT_EQ(client.bottom, 41);
}

TEST(XTPTabShapesTest, TurnedPixelsKeepTheOuterEdgeOutside)
{
    // 3 x 2: the outer (top) row 1 2 3, the client-side row 4 5 6.
    const unsigned image[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        int position;
        std::vector<unsigned> expected;
    } cases[] = {
        {kTabPositionTop, {1, 2, 3, 4, 5, 6}},
        {kTabPositionBottom, {4, 5, 6, 1, 2, 3}},   // rows mirrored
        {kTabPositionLeft, {1, 4, 2, 5, 3, 6}},     // 2 wide, outer edge left
        {kTabPositionRight, {4, 1, 5, 2, 6, 3}},    // 2 wide, outer edge right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        std::vector<unsigned> out(6, 0);
        TurnTabPixels(image, 3, 2, c.position, out.data());
        EXPECT_EQ(out, c.expected);
        int w = 0, h = 0;
        TabUnturnedSize(IsHorizontalTabPosition(c.position) ? 3 : 2,
                        IsHorizontalTabPosition(c.position) ? 2 : 3, c.position, &w, &h);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
    }
}

TEST(XTPTabShapesTest, FrameGradientRunsOnAcrossNeighbours)
{
    // A frame wider than half the screen spans itself.
    const TabFrameGradientEnds a = TabFrameGradientWeights(0, 100, 0, 1000, 1280);
    const TabFrameGradientEnds b = TabFrameGradientWeights(100, 300, 0, 1000, 1280);
    EXPECT_FLOAT_EQ(a.first, 0.0f);
    EXPECT_FLOAT_EQ(a.second, 0.1f);
    EXPECT_FLOAT_EQ(b.first, a.second);
    EXPECT_FLOAT_EQ(b.second, 0.3f);
    // A narrow frame spans half the screen; bars are measured from the frame's left edge.
    const TabFrameGradientEnds c = TabFrameGradientWeights(-20, 300, -20, 300, 1280);
    EXPECT_FLOAT_EQ(c.first, 0.0f);
    EXPECT_FLOAT_EQ(c.second, 320.0f / 640.0f);
    // No screen and no frame: nothing to spread over.
    const TabFrameGradientEnds d = TabFrameGradientWeights(0, 10, 0, 0, 0);
    EXPECT_FLOAT_EQ(d.first, 0.0f);
    EXPECT_FLOAT_EQ(d.second, 0.0f);
}
