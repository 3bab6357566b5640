// Where popups go on a given work area, and the scrolled layout of tall popups.
#include "toolkit/commandbars/PopupPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks where a popup is put, how a popup too tall for its space scrolls, and which animation it
// uses, all as calculations on a fixed 800 by 600 work area. Placement cases give a wanted
// position, a size, a direction and the rectangle the popup must not cover. Scrolling cases lay
// out plain item heights and read back the tops, the hidden marks and the two scroll areas. The
// usable bottom of 595 enters the expected vertical positions and heights.
const CRect kWork(0, 0, 800, 600);  // usable bottom 595

}  // namespace

TEST(PopupPlacement, AdjustPosition)
{
    struct Case {
        const char* name;
        int x, y, cx, cy, direction;
        // The title or item the popup belongs to. For a context menu it is an empty rectangle at
        // the point itself, which selects different rules.
        CRect exclude;
        // The direction is part of the result because a submenu that had to flip reports its new
        // side, and a submenu opened from it can carry on that way.
        PopupPlacement expected;
    };
    // At 780 a submenu of 100 would end at 880, so it opens left of its item at 680 - 100 = 580. A
    // menu under 500 has 95 below and 480 above, so one of height 300 starts at 480 - 300 = 180.
    // If neither side is enough, the larger one is used in full and scrolling turned on: 595 - 120
    // = 475 below. A popup beside an item moves up instead, to 595 - 80 = 515. Right alignment
    // ends at the control's right edge: 350 - 100 = 250.
    const Case cases[] = {
        {"menu below a title fits", 10, 20, 100, 200, kPopupDown, CRect(10, 0, 50, 20),
         {10, 20, 100, 200, kPopupDown, FALSE}},
        {"submenu beside an item fits", 200, 50, 100, 80, 0, CRect(100, 50, 200, 70),
         {200, 50, 100, 80, 0, FALSE}},
        {"submenu at the right edge opens to the left", 780, 50, 100, 80, 0,
         CRect(680, 50, 780, 70), {580, 50, 100, 80, kPopupLeft, FALSE}},
        {"left-opening submenu continues left", 580, 50, 100, 80, kPopupLeft,
         CRect(480, 50, 580, 70), {380, 50, 100, 80, kPopupLeft, FALSE}},
        {"left-opening submenu flips back at the left edge", 30, 50, 100, 80, kPopupLeft,
         CRect(10, 50, 30, 70), {30, 50, 100, 80, 0, FALSE}},
        {"menu with more room above opens above", 10, 500, 100, 300, kPopupDown,
         CRect(10, 480, 50, 500), {10, 180, 100, 300, kPopupDown, FALSE}},
        {"menu taller than both sides scrolls below", 10, 120, 100, 700, kPopupDown,
         CRect(10, 100, 50, 120), {10, 120, 100, 475, kPopupDown, TRUE}},
        {"menu taller than both sides near the bottom scrolls above", 10, 500, 100, 700,
         kPopupDown, CRect(10, 480, 50, 500), {10, 0, 100, 480, kPopupDown, TRUE}},
        {"beside an item too low moves up", 200, 550, 100, 80, 0, CRect(100, 550, 200, 570),
         {200, 515, 100, 80, 0, FALSE}},
        {"context point in the lower half opens upwards", 300, 400, 100, 300, 0,
         CRect(300, 400, 300, 400), {300, 100, 100, 300, 0, FALSE}},
        {"context point in the upper half moves up to fit", 300, 250, 100, 400, 0,
         CRect(300, 250, 300, 250), {300, 195, 100, 400, 0, FALSE}},
        {"context point right of the screen opens leftwards", 850, 10, 100, 50, 0,
         CRect(850, 10, 850, 10), {750, 10, 100, 50, 0, FALSE}},
        {"context point near the right edge is pushed in", 750, 10, 100, 50, 0,
         CRect(750, 10, 750, 10), {700, 10, 100, 50, 0, FALSE}},
        {"right-aligned under the control", 10, 20, 100, 50, kPopupLeft | kPopupDown,
         CRect(300, 0, 350, 20), {250, 20, 100, 50, kPopupLeft | kPopupDown, FALSE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PopupPlacement p =
            AdjustPopupPosition(c.x, c.y, c.cx, c.cy, c.direction, c.exclude, kWork);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.cx, c.expected.cx);
        EXPECT_EQ(p.cy, c.expected.cy);
        EXPECT_EQ(p.direction, c.expected.direction);
        EXPECT_EQ(p.scrolling, c.expected.scrolling);
    }
}

TEST(PopupPlacement, ScrolledLayoutFromTheTopAndFromTheBottom)
{
    // Ten 20-pixel items in a 150-pixel client with 4-pixel top and bottom margins.
    std::vector<ScrollItem> items(10);
    for (ScrollItem& item : items)
        item.height = 20;
    // The order is left, top, right, bottom, so content runs from 4 to 146 down and from 2 to 98
    // across.
    const CRect margins(2, 4, 2, 4);
    const CSize client(100, 150);

    ScrollLayout top = LayoutScrolledItems(items, 0, 0, FALSE, client, margins, 6);
    // Room under an item must stay at least 4 + 16: items end by 130.
    EXPECT_EQ(top.first, 0);
    // The end is exclusive. Six items from 4 end at 124; a seventh would end at 144, past the
    // limit of 130 that leaves 16 pixels for the scroll area.
    EXPECT_EQ(top.end, 6);
    EXPECT_TRUE(top.scrollUp.IsRectEmpty());
    EXPECT_EQ(top.scrollDown, CRect(2, 130, 98, 146));
    EXPECT_EQ(items[5].top, 104);
    EXPECT_TRUE(items[6].scrolledOut);
    EXPECT_FALSE(items[5].scrolledOut);

    // A first position of 1 is taken as 0.
    EXPECT_EQ(LayoutScrolledItems(items, 1, 0, FALSE, client, margins, 6).first, 0);

    // Each call rewrites the tops and hidden marks in the same items, so checks on them must come
    // before the next call.
    ScrollLayout mid = LayoutScrolledItems(items, 3, 0, FALSE, client, margins, 6);
    EXPECT_EQ(mid.scrollUp, CRect(2, 4, 98, 20));
    // The upper scroll area takes the 16 pixels from 4 to 20, and the first shown item starts
    // right under it.
    EXPECT_EQ(items[3].top, 20);
    EXPECT_TRUE(items[2].scrolledOut);

    // Scrolled to the end: items are stacked up from the bottom margin.
    ScrollLayout bottom = LayoutScrolledItems(items, 0, 10, TRUE, client, margins, 6);
    EXPECT_EQ(bottom.end, 10);
    EXPECT_TRUE(bottom.scrollDown.IsRectEmpty());
    // The last item ends at the bottom margin: 146 - 20 = 126.
    EXPECT_EQ(items[9].top, 126);
    EXPECT_EQ(bottom.first, 4);
    // Six items fit going up: 126 - 5 * 20 = 26. Item 3 would start at 6, inside the upper scroll
    // area that ends at 20, so it is left out.
    EXPECT_EQ(items[4].top, 26);
    EXPECT_TRUE(items[3].scrolledOut);
    EXPECT_EQ(bottom.scrollUp, CRect(2, 4, 98, 20));
    // An end one below the count is taken as the count.
    EXPECT_EQ(LayoutScrolledItems(items, 0, 9, TRUE, client, margins, 6).end, 10);
}

TEST(PopupPlacement, ScrolledLayoutSeparatorsBeforeGroups)
{
    std::vector<ScrollItem> items(3);
    for (ScrollItem& item : items)
        item.height = 20;
    items[0].group = TRUE;
    items[2].group = TRUE;
    LayoutScrolledItems(items, 0, 0, FALSE, CSize(100, 400), CRect(0, 0, 0, 0), 6);
    EXPECT_EQ(items[0].top, 0) << "no separator before the first";
    EXPECT_EQ(items[1].top, 20);
    // Two items of 20 and one separator of 6, the last argument, give 46. Item 0 also starts a
    // group but adds nothing.
    EXPECT_EQ(items[2].top, 46);
}

TEST(PopupPlacement, AnimationKindFromTheOption)
{
    struct Case {
        const char* name;
        // The random number is passed in rather than drawn inside, so the random choice can be
        // tested with fixed answers.
        int option, random;
        BOOL animation, fade;
        int expected;
    };
    // Option 0 follows the two system settings, with fade consulted only if animation is on.
    // Option 1 ignores them and maps the random values 0, 1 and 2 to kinds 4, 3 and 2. An option
    // outside the known range gives 5, the same as none.
    const Case cases[] = {
        {"system without menu animation", 0, 0, FALSE, TRUE, 5},
        {"system fade", 0, 0, TRUE, TRUE, 4},
        {"system slide", 0, 0, TRUE, FALSE, 3},
        {"random 0", 1, 0, FALSE, FALSE, 4},
        {"random 1", 1, 1, FALSE, FALSE, 3},
        {"random 2", 1, 2, FALSE, FALSE, 2},
        {"slide", 2, 0, FALSE, FALSE, 2},
        {"none", 5, 0, TRUE, TRUE, 5},
        {"unknown", 9, 0, TRUE, TRUE, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PopupAnimationType(c.option, c.random, c.animation, c.fade), c.expected);
    }
}
