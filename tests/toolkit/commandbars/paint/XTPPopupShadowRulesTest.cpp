// Popup shadow strips without windows: placement, joining and the alpha ramp.
#include "toolkit/commandbars/XTPPopupShadowRules.h"

#include <gtest/gtest.h>

TEST(XTPPopupShadowRulesTest, StripsSitBesideTheBarByThickness)
{
    const CRect bar(100, 50, 200, 150);
    EXPECT_EQ(XTPPopupShadowThickness(TRUE), 4);
    EXPECT_EQ(XTPPopupShadowThickness(FALSE), 2);
    EXPECT_EQ(XTPPopupShadowStrip(TRUE, bar, 4), CRect(104, 150, 204, 154));
    EXPECT_EQ(XTPPopupShadowStrip(FALSE, bar, 4), CRect(200, 54, 204, 150));
    EXPECT_EQ(XTPPopupShadowStrip(TRUE, bar, 2), CRect(102, 150, 202, 152));
    EXPECT_EQ(XTPPopupShadowStrip(FALSE, bar, 2), CRect(200, 52, 202, 150));
}

TEST(XTPPopupShadowRulesTest, StripsJoinTheirNeighbourOnlyWhereTheyMeet)
{
    // The parent popup (100, 50)-(200, 250) and its right strip.
    const CRect parentRight = XTPPopupShadowStrip(FALSE, CRect(100, 50, 200, 250), 4);
    // A submenu at the parent's right edge, one pixel over it, ending above its bottom.
    const CRect subBottom = XTPPopupShadowStrip(TRUE, CRect(199, 80, 300, 180), 4);
    ASSERT_EQ(subBottom.left, parentRight.right - 1);
    EXPECT_EQ(XTPPopupShadowJoin(TRUE, subBottom, parentRight),
              CRect(subBottom.left - 9, subBottom.top, subBottom.right, subBottom.bottom));
    // Below the parent's strip: no join.
    const CRect lowBottom = XTPPopupShadowStrip(TRUE, CRect(199, 200, 300, 260), 4);
    EXPECT_EQ(XTPPopupShadowJoin(TRUE, lowBottom, parentRight), lowBottom);

    // A menu-bar control's bottom strip and the popup opened one pixel over its bottom edge.
    const CRect controlBottom = XTPPopupShadowStrip(TRUE, CRect(10, 0, 60, 20), 4);
    const CRect popupRight = XTPPopupShadowStrip(FALSE, CRect(10, 19, 50, 120), 4);
    ASSERT_EQ(popupRight.top, controlBottom.bottom - 1);
    EXPECT_EQ(XTPPopupShadowJoin(FALSE, popupRight, controlBottom),
              CRect(popupRight.left, popupRight.top - 8, popupRight.right, popupRight.bottom));
    // A popup wider than the control: its right edge is outside the strip, no join.
    const CRect wideRight = XTPPopupShadowStrip(FALSE, CRect(10, 19, 90, 120), 4);
    EXPECT_EQ(XTPPopupShadowJoin(FALSE, wideRight, controlBottom), wideRight);
}

TEST(XTPPopupShadowRulesTest, AlphaRampsFromTheBarOutwards)
{
    struct Case {
        const char* name;
        BOOL horizontal, theme;
        int x, yTop, cx, cy;
        int alpha;
    };
    const Case cases[] = {
        // Right strip 4 x 100: the corner rows, then bands by column.
        {"right corner top, next to bar", FALSE, FALSE, 0, 0, 4, 100, 6 * 4 * 1},
        {"right corner row 3, next to bar", FALSE, FALSE, 0, 3, 4, 100, 6 * 4 * 4},
        {"right corner row 3, outermost", FALSE, FALSE, 3, 3, 4, 100, 6 * 1 * 4},
        {"right body next to bar", FALSE, FALSE, 0, 50, 4, 100, 15 * 2 * 4},
        {"right body outermost", FALSE, FALSE, 3, 50, 4, 100, 15 * 2 * 1},
        {"right body, theme", FALSE, TRUE, 0, 50, 4, 100, 15 * 1 * 4},
        {"right corner, theme", FALSE, TRUE, 0, 3, 4, 100, 3 * 4 * 4},
        // Bottom strip 100 x 4: row 0 from the bottom is outermost.
        {"bottom left corner, inner row", TRUE, FALSE, 3, 0, 100, 4, 6 * 4 * 4},
        {"bottom left corner, outer row", TRUE, FALSE, 0, 3, 100, 4, 6 * 1 * 1},
        {"bottom right corner, last column", TRUE, FALSE, 99, 0, 100, 4, 6 * 1 * 4},
        {"bottom right corner, fourth from end", TRUE, FALSE, 96, 0, 100, 4, 6 * 4 * 4},
        {"bottom middle, inner row", TRUE, FALSE, 50, 0, 100, 4, 15 * 2 * 4},
        {"bottom middle, outer row, theme", TRUE, TRUE, 50, 3, 100, 4, 15 * 1 * 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD black = XTPPopupShadowPixel(c.horizontal, c.theme, c.x, c.yTop, c.cx, c.cy, 0);
        EXPECT_EQ(static_cast<int>(black >> 24), c.alpha);
        EXPECT_EQ(black & 0xFFFFFF, 0u);
    }
    // A coloured shadow scales each channel by the same factor, (4 - 0) x (3 + 1) / 20, red in
    // the third byte and blue in the first, as the layered window reads them.
    const DWORD tinted = XTPPopupShadowPixel(FALSE, TRUE, 0, 3, 4, 100, RGB(22, 30, 54));
    EXPECT_EQ((tinted >> 16) & 0xFF, 22u * 16 / 20);
    EXPECT_EQ((tinted >> 8) & 0xFF, 30u * 16 / 20);
    EXPECT_EQ(tinted & 0xFF, 54u * 16 / 20);
    // Full factor in the body next to the bar.
    const DWORD body = XTPPopupShadowPixel(FALSE, TRUE, 0, 50, 4, 100, RGB(22, 30, 54));
    EXPECT_EQ(body & 0xFFFFFF, 22u << 16 | 30u << 8 | 54u);
}
