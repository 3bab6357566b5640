// Following the mouse with a rectangle, the nearest edge to dock at, the attach frame's shape
// and the floating rectangle kept below the screen's top.
#include "toolkit/common/XTPDockingContextArithmetic.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of rectangles and points through the docking arithmetic and compares the results
// edge by edge; no window is needed. Two of the functions change the rectangle they are given, so
// those tests pass a copy or a local, while the others return a number or fill two output
// rectangles. RECT is a plain structure without an equality operator, hence the helper used by the
// rectangle tests.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(XTPDockingContextArithmeticTest, AdjustRectangleBringsThePointInside)
{
    const RECT base = {100, 100, 200, 150};
    struct Case {
        const char* name;
        POINT point;
        RECT expected;
    } cases[] = {
        {"inside", {150, 120}, {100, 100, 200, 150}},
        {"right edge counts as inside", {200, 120}, {100, 100, 200, 150}},
        {"bottom edge counts as inside", {150, 150}, {100, 100, 200, 150}},
        {"top-left corner", {100, 100}, {100, 100, 200, 150}},
        {"left of it", {90, 120}, {90, 100, 190, 150}},
        {"right of it", {230, 120}, {130, 100, 230, 150}},
        {"above it", {150, 40}, {100, 40, 200, 90}},
        {"below and right", {205, 160}, {105, 110, 205, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = base;
        // The rectangle keeps its size and moves by the smallest step that reaches the point: x =
        // 230 is 30 past the right edge of 200, so left and right become 130 and 230. Points on
        // the right and bottom edges already count as inside, unlike in PtInRect.
        XTPAdjustRectangle(r, c.point);
        EXPECT_TRUE(Same(r, c.expected))
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(XTPDockingContextArithmeticTest, NearestEdgeInsideAndOutside)
{
    const RECT area = {0, 0, 200, 100};
    // Directions are 0 left, 1 right, 2 top, 3 bottom and -1 for none. With inside true only a
    // point in the area can dock, with false only one outside it. The distance must be below 20,
    // and on a tie the order top, bottom, left, right decides.
    struct Case {
        const char* name;
        POINT point;
        bool inside;
        int direction;
    } cases[] = {
        {"near the top", {100, 5}, true, 2},
        {"near the bottom", {100, 95}, true, 3},
        {"near the left", {3, 50}, true, 0},
        {"near the right", {196, 50}, true, 1},
        {"the middle is no edge", {100, 50}, true, -1},
        {"exactly 20 away is too far", {100, 20}, true, -1},
        {"19 away docks", {100, 19}, true, 2},
        {"top beats left at equal distance", {10, 10}, true, 2},
        {"bottom beats left", {10, 90}, true, 3},
        {"nearer edge wins over the earlier one", {2, 10}, true, 0},
        {"outside the area is not inside", {100, -5}, true, -1},
        {"outside, above the top edge", {100, -5}, false, 2},
        {"outside, right of the right edge", {210, 50}, false, 1},
        {"outside, below", {100, 110}, false, 3},
        {"outside but 20 away is beyond reach", {100, -21}, false, -1},
        {"outside mode ignores the inside", {100, 5}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XTPNearestDockingEdge(area, c.point, c.inside), c.direction);
    }

    // A square where a point is equally near all four edges keeps the top.
    const RECT square = {0, 0, 20, 20};
    EXPECT_EQ(XTPNearestDockingEdge(square, POINT{10, 10}, true), 2);
    // Equal distance to bottom and left, nothing nearer: bottom.
    const RECT tall = {0, 0, 30, 30};
    // Left and bottom are both 12 away, top and right both 18.
    EXPECT_EQ(XTPNearestDockingEdge(tall, POINT{12, 18}, true), 3);
    // Equal to left and right: left.
    EXPECT_EQ(XTPNearestDockingEdge(RECT{0, 0, 24, 100}, POINT{12, 50}, true), 0);
}

TEST(XTPDockingContextArithmeticTest, AttachFrameShape)
{
    struct Case {
        RECT rect;
        int tab;
        RECT main, tabPart;
    } cases[] = {
        {{0, 0, 200, 300}, 20, {0, 0, 200, 280}, {5, 276, 55, 300}},
        {{10, 10, 40, 30}, 10, {10, 10, 40, 20}, {15, 16, 40, 30}},
        {{0, 0, 100, 41}, 20, {0, 0, 100, 21}, {5, 17, 55, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.bottom);
        // The tab takes 20, but no more than half the height, rounded down: a height of 20 gives
        // 10 and one of 41 gives 20.
        EXPECT_EQ(XTPAttachTabHeight(c.rect), c.tab);
        RECT mainPart, tabPart;
        // The main part ends one tab height above the bottom. The tab part starts 4 higher than
        // that, so 280 gives 276. It begins 5 right of the left edge and is 50 wide, cut at the
        // rectangle's right edge: 15 to 40 in the second case.
        XTPAttachFrameParts(c.rect, mainPart, tabPart);
        EXPECT_TRUE(Same(mainPart, c.main));
        EXPECT_TRUE(Same(tabPart, c.tabPart)) << tabPart.left << "," << tabPart.top << ","
                                               << tabPart.right << "," << tabPart.bottom;
    }
}

TEST(XTPDockingContextArithmeticTest, FloatingRectangleKeptBelowTheScreenTop)
{
    // The top is 30 too high, so both top and bottom move down by 30 and the height stays 150.
    RECT above = {50, -30, 250, 120};
    XTPClampFloatingTop(above);
    EXPECT_TRUE(Same(above, RECT{50, 0, 250, 150}));
    RECT below = {50, 10, 250, 160};
    XTPClampFloatingTop(below);
    EXPECT_TRUE(Same(below, RECT{50, 10, 250, 160}));
}
