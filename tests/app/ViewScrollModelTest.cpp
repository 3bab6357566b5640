// The main view's zoom steps, scroll slack and clamping, scroll-bar codes and pointer animation.
#include "app/ViewScrollModel.h"

#include <gtest/gtest.h>

#include <vector>

// These tests check the view's arithmetic with plain numbers and no window. The zoom functions
// take a zoom and give the next one or the one that fits; ScrollAxis derives its slack from image
// size, client size and zoom, and clamps offsets to it. For the pointer animation, a countdown
// value gives a position, the position gives a rectangle, and the rectangle gives the arrow's
// outline.
TEST(ViewScrollModelTest, ZoomStepsPassTheirLimitOnceThenStop)
{
    // The limit is tested on the zoom before the step of 1.5, so 15.0 may still pass to 22.5,
    // which then stays.
    EXPECT_DOUBLE_EQ(ZoomInStep(15.0), 22.5);
    EXPECT_DOUBLE_EQ(ZoomInStep(22.5), 22.5);
    EXPECT_DOUBLE_EQ(ZoomInStep(1.0), 1.5);
    EXPECT_DOUBLE_EQ(ZoomOutStep(0.1), 0.1);
    EXPECT_DOUBLE_EQ(ZoomOutStep(0.11), 0.11 * 0.6666666666666666);
    // The first step gives about 0.073, already below 0.1, so the second changes nothing.
    EXPECT_DOUBLE_EQ(ZoomOutStep(ZoomOutStep(0.11)), 0.11 * 0.6666666666666666);
}

TEST(ViewScrollModelTest, FitZoomKeepsTheZoomWithoutPixelsOrClientArea)
{
    struct Case {
        int w, h, cw, ch;
        bool fits;
        double zoom;
    } cases[] = {
        {400, 200, 200, 200, true, 0.5},  {100, 400, 1000, 200, true, 0.5},
        {10, 10, 0, 0, false, 3.0},       {10, 10, 100, 0, false, 3.0},
        {0, 10, 100, 100, false, 3.0},    {100, 100, 300, 400, true, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch);
        // Preset to 3.0 to show that a refused fit leaves the caller's zoom alone. The smaller
        // ratio wins: 400x200 in 200x200 gives 0.5 from the width. The last case also computes
        // 3.0, so only its return value sets it apart.
        double zoom = 3.0;
        EXPECT_EQ(FitZoomValue(c.w, c.h, c.cw, c.ch, zoom), c.fits);
        EXPECT_DOUBLE_EQ(zoom, c.zoom);
    }
}

TEST(ViewScrollModelTest, SlackTruncatesTowardZeroAndClampsOffsets)
{
    struct Case {
        int image, client;
        double zoom;
        int slack, clampedHigh, clampedLow;
    } cases[] = {
        {100, 101, 1.0, 0, 0, 0},        // client one pixel wider
        {101, 100, 1.0, 0, 0, 0},        // image one pixel wider
        {50, 400, 2.0, 0, 0, 0},         // smaller than the client after zooming
        {1000, 400, 1.0, 300, 300, -300},
        {333, 100, 1.5, 199, 199, -199},  // int(499.5) = 499
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image << " in " << c.client << " at " << c.zoom);
        ScrollAxis axis{c.image, c.client, c.zoom};
        // Slack is half of what the zoomed image has beyond the client: 333 at 1.5 is cut to 499,
        // less 100 is 399, halved to 199. An image smaller than the client gets 0, not a negative
        // slack.
        EXPECT_EQ(axis.Slack(), c.slack);
        EXPECT_EQ(axis.Clamp(100000), c.clampedHigh);
        EXPECT_EQ(axis.Clamp(-100000), c.clampedLow);
    }
}

TEST(ViewScrollModelTest, OriginAndClientToImageAgree)
{
    ScrollAxis axis{1000, 400, 2.0};
    EXPECT_EQ(axis.Origin(0), (400 - 2000) / 2);
    // A positive offset moves the image toward lower coordinates, here from -800 to -900.
    EXPECT_EQ(axis.Origin(100), -800 - 100);
    // The client point over the image origin is image pixel 0 at any offset.
    for (int offset : {-300, 0, 250}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(axis.ClientToImage(axis.Origin(offset), offset), 0);
        // At zoom 2, 200 client pixels cover 100 image pixels.
        EXPECT_EQ(axis.ClientToImage(axis.Origin(offset) + 200, offset), 100);
    }
}

TEST(ViewScrollModelTest, ScrollCodesStepAndClampToTheRange)
{
    struct Case {
        int code, position, notified;
        bool changes;
        int offset;
    } cases[] = {
        {0, 10, 0, true, 5},    {1, 10, 0, true, 15},   {2, 10, 0, true, -10},
        {3, 10, 0, true, 30},   {4, 10, 35, true, 35},  {5, 10, -7, true, -7},
        {4, 10, 999, true, 50}, {5, 10, -999, true, -50}, {0, -48, 0, true, -50},
        {3, 40, 0, true, 50},   {8, 10, 0, false, 0},   {6, 10, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.position);
        int offset = 0;
        // Codes 0 and 1 step by 5, 2 and 3 by 20, and 4 and 5 take the notified position; the
        // result is then held within the range, so -48 less 5 gives -50. Codes 6 and 8 report no
        // change.
        EXPECT_EQ(ScrollCodeOffset(c.code, c.position, c.notified, -50, 50, offset), c.changes);
        if (c.changes) {
            EXPECT_EQ(offset, c.offset);
        }
    }
}

TEST(ViewScrollModelTest, PointerCountdownRunsToMinus62)
{
    // Each step is a quarter of the value's size, cut to a whole number but at least 5: 57 loses
    // 14, 19 loses 5, and -50 loses 12.
    const std::vector<int> expected = {100, 75, 57, 43, 33, 25, 19, 14, 9, 4, -1,
                                       -6, -11, -16, -21, -26, -32, -40, -50, -62};
    std::vector<int> ticks = {kPointerStartTicks};
    // Tested before the push, so the list ends with the first value below kPointerLastTicks.
    while (ticks.back() >= kPointerLastTicks)
        ticks.push_back(NextPointerTicks(ticks.back()));
    EXPECT_EQ(ticks, expected);
}

TEST(ViewScrollModelTest, PointerMovesToItsEndAndRests)
{
    const POINT from{150, 30}, to{2, 30};
    EXPECT_EQ(PointerPosition(from, to, 100).x, 150);
    // Ticks act as the percentage of the way still to go: 2 + 148 * 50 / 100 = 76. Below zero the
    // pointer stays at its end.
    EXPECT_EQ(PointerPosition(from, to, 50).x, 76);
    EXPECT_EQ(PointerPosition(from, to, 0).x, 2);
    EXPECT_EQ(PointerPosition(from, to, -40).x, 2);
    bool left = false;
    // A horizontal path gives a left arrow, 50 long and 40 high, with its tip at the position; the
    // vertical path below gives one 40 wide and 50 high.
    RECT rc = PointerArrowRect(from, to, POINT{2, 30}, left);
    EXPECT_TRUE(left);
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right, 52);
    EXPECT_EQ(rc.bottom, 50);
    rc = PointerArrowRect(POINT{300, 50}, POINT{300, 0}, POINT{300, 0}, left);
    EXPECT_FALSE(left);
    EXPECT_EQ(rc.left, 280);
    EXPECT_EQ(rc.bottom, 50);
}

TEST(ViewScrollModelTest, ArrowOutlinesHaveTheirHeadsAndShafts)
{
    POINT p[7];
    UpArrowPoints(RECT{0, 0, 40, 50}, p);
    // The points run clockwise from the tip: a head 20 deep over the full width of 40, then a
    // centred shaft 16 wide, from 12 to 28.
    const POINT up[7] = {{20, 0}, {40, 20}, {28, 20}, {28, 50}, {12, 50}, {12, 20}, {0, 20}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].x, up[i].x);
        EXPECT_EQ(p[i].y, up[i].y);
    }
    LeftArrowPoints(RECT{2, 10, 52, 50}, p);
    const POINT left[7] = {{2, 30}, {22, 10}, {22, 22}, {52, 22}, {52, 38}, {22, 38}, {22, 50}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].x, left[i].x);
        EXPECT_EQ(p[i].y, left[i].y);
    }
}
