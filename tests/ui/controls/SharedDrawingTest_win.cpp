// The gradient fill on a real device context.
#include "ui/controls/SharedDrawing.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

// Paints gradients and discs into small off-screen surfaces and reads single pixels back. Surfaces
// are first filled with a known colour wherever a test must prove that something was left
// unpainted. Expected gradient colours come either from BlendColors or from literal values, so the
// fill is tied to the same rounding as the blend.
TEST(SharedDrawingWinTest, FillGradientRectVerticalAndClipped)
{
    const COLORREF a = RGB(0, 0, 0), b = RGB(200, 100, 40);
    DibSurface full(8, 10);
    FillGradientRect(nullptr, &full.dc, CRect(0, 0, 8, 10), a, b, FALSE);
    EXPECT_EQ(full.Pixel(3, 0), a);  // first row is A exactly
    EXPECT_EQ(full.Pixel(3, 5), BlendColors(a, b, 0.5f));
    EXPECT_EQ(full.Pixel(3, 9), BlendColors(a, b, 0.1f));  // one step short of B

    // Clipped to the lower half: the same colours where painted, nothing above.
    DibSurface clipped(8, 10);
    clipped.dc.FillSolidRect(CRect(0, 0, 8, 10), RGB(1, 2, 3));
    // The clip goes in after the solid fill, so rows 0 to 4 hold a known colour. The gradient
    // still gets the whole rectangle: its colours must depend on that rectangle and not on the
    // visible part.
    clipped.dc.IntersectClipRect(0, 5, 8, 10);
    FillGradientRect(nullptr, &clipped.dc, CRect(0, 0, 8, 10), a, b, FALSE);
    EXPECT_EQ(clipped.Pixel(3, 4), RGB(1, 2, 3));
    for (int y = 5; y < 10; ++y)
        EXPECT_EQ(clipped.Pixel(3, y), full.Pixel(3, y)) << y;
}

TEST(SharedDrawingWinTest, FillGradientRectPanelShadeOverThirtyRows)
{
    DibSurface s(4, 30);
    FillGradientRect(nullptr, &s.dc, CRect(0, 0, 4, 30), RGB(172, 177, 190), RGB(132, 137, 150), FALSE);
    EXPECT_EQ(s.Pixel(2, 0), RGB(172, 177, 190));
    EXPECT_EQ(s.Pixel(2, 15), RGB(152, 157, 170));
    // Row 29 of 30 has gone 29/30 of the way: 172 - 40 * 29 / 30 = 133.3, which is stored as 133,
    // one above the end colour.
    EXPECT_EQ(s.Pixel(2, 29), RGB(133, 138, 151));
}

TEST(SharedDrawingWinTest, DrawPixelDiscOfDiameterZeroSetsNothing)
{
    DibSurface s(8, 8);
    s.dc.FillSolidRect(CRect(0, 0, 8, 8), RGB(0, 0, 0));
    DrawPixelDisc(&s.dc, 0, 4, 4, RGB(255, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(s.Pixel(x, y), RGB(0, 0, 0)) << x << "," << y;
    DrawPixelDisc(&s.dc, 2, 4, 4, RGB(255, 255, 255));  // even: the top-left pixel at (x - 1, y - 1)
    EXPECT_EQ(s.Pixel(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(s.Pixel(4, 4), RGB(255, 255, 255));
    // Diameter 2 around (4, 4) covers columns 3 and 4 only, so the neighbours on both sides stay
    // black.
    EXPECT_EQ(s.Pixel(2, 3), RGB(0, 0, 0));
    EXPECT_EQ(s.Pixel(5, 4), RGB(0, 0, 0));
}

TEST(SharedDrawingWinTest, FillGradientRectHorizontalAndDegenerate)
{
    DibSurface s(10, 4);
    s.dc.FillSolidRect(CRect(0, 0, 10, 4), RGB(9, 9, 9));
    // TRUE runs the colours along x: column 5 of 10 is the even mix, whatever the row.
    FillGradientRect(nullptr, &s.dc, CRect(0, 0, 10, 4), RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
    EXPECT_EQ(s.Pixel(0, 2), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(5, 2), BlendColors(RGB(255, 0, 0), RGB(0, 0, 255), 0.5f));

    DibSurface one(4, 4);
    one.dc.FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 9, 9));
    FillGradientRect(nullptr, &one.dc, CRect(0, 1, 4, 2), RGB(10, 20, 30), RGB(200, 200, 200), FALSE);
    EXPECT_EQ(one.Pixel(1, 1), RGB(10, 20, 30));  // height 1: colour A
    // Left equals right, so the width is zero although the height is 2. The pixel read below lies
    // on that edge, where a stray column would show.
    FillGradientRect(nullptr, &one.dc, CRect(2, 2, 2, 4), RGB(10, 20, 30), RGB(200, 200, 200), FALSE);
    EXPECT_EQ(one.Pixel(2, 3), RGB(9, 9, 9));  // empty: nothing painted
}

TEST(SharedDrawingWinTest, DrawPixelDiscSetsTheDisc)
{
    DibSurface s(16, 16);
    s.dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(0, 0, 0));
    // Diameter 4 around (8, 8) spans 6 to 9 both ways. Its first row is 2 wide, columns 7 and 8,
    // and the next row is the full 4.
    DrawPixelDisc(&s.dc, 4, 8, 8, RGB(255, 255, 255));
    EXPECT_EQ(s.Pixel(6, 6), RGB(0, 0, 0));  // corner left out
    EXPECT_EQ(s.Pixel(7, 6), RGB(255, 255, 255));
    EXPECT_EQ(s.Pixel(6, 7), RGB(255, 255, 255));
}
