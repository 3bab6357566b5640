// The drawing arithmetic: colour mixing, the hue table, slider-bar geometry and the pixel
// loops on a memory surface.
#include "ui/controls/MultiControlDraw.h"

#include "hdr/tonemap/HueToRgbComponent.h"
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace MultiControlDraw;

// Checks the drawing helpers by calling them directly and comparing the numbers, pixels or images
// they give back, with no window or device context. Surface supplies the memory for the pixel
// tests: it owns a buffer of four bytes per pixel and a view into it, filled with one colour
// before any drawing. A test hands the view to a helper and reads the result with Get, so
// untouched pixels still show the fill colour. The view points into its own Surface's buffer, so a
// Surface is used in place and not copied.
struct Surface {
    std::vector<BYTE> bytes;
    PixelView view;
    Surface(int w, int h, COLORREF fill) : bytes((size_t)w * h * 4)
    {
        // The member initializer has already sized the buffer, so the address taken here stays
        // valid; resizing it later would leave the view dangling.
        view = PixelView{bytes.data(), w, h, w * 4, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                view.Set(x, y, fill);
    }
};

TEST(MultiControlDraw, MixColorsPerChannel)
{
    EXPECT_EQ(MixColors(RGB(200, 100, 0), RGB(0, 100, 200), 1.0), RGB(200, 100, 0));
    EXPECT_EQ(MixColors(RGB(200, 100, 0), RGB(0, 100, 200), 0.0), RGB(0, 100, 200));
    // The weight belongs to the first colour. Blue is 0 x 0.5 + 201 x 0.5 = 100.5 and must give
    // 100, so the odd 201 shows that the fraction is dropped.
    EXPECT_EQ(MixColors(RGB(200, 100, 0), RGB(0, 100, 201), 0.5), RGB(100, 100, 100));
    EXPECT_EQ(MixColors(RGB(255, 255, 255), RGB(255, 255, 255), 1.5), RGB(255, 255, 255));  // capped
}

TEST(MultiControlDraw, HueTableBuildsOncePerWidthAndNotBelowTen)
{
    HueTable table;
    EXPECT_FALSE(table.Build(9));
    EXPECT_TRUE(table.Empty());
    EXPECT_TRUE(table.Build(200));
    // False means nothing was rebuilt: the table already has this width, and the build count below
    // stays at 1.
    EXPECT_FALSE(table.Build(200));
    EXPECT_EQ(table.Builds(), 1);
    EXPECT_FALSE(table.Build(5));  // an existing table stays
    EXPECT_EQ(table.Entries(), 200);
    EXPECT_TRUE(table.Build(100));
    EXPECT_EQ(table.Entries(), 100);

    // Entry 0 is hue 0 (red) at lightness 220, saturation 300, 60 percent over the background.
    HueTable reds;
    reds.Build(12);
    const COLORREF red = reds.Entry(0);
    EXPECT_GT(GetRValue(red), GetGValue(red));
    EXPECT_GT(GetRValue(red), GetBValue(red));
    EXPECT_GE(GetBValue(red), 60);  // the background part alone
    // HueToRgbComponent keeps the half of its divisor: (360 x 30 + 30) / 60.
    EXPECT_FLOAT_EQ(HueToRgbComponent(0, 360, 30), 180.5f);
    // Hue 420 is one turn past 60. The rising formula would give (360 x 60 + 30) / 60 = 360.5
    // there, so the plain 360 shows that 60 already lies past the ramp.
    EXPECT_FLOAT_EQ(HueToRgbComponent(0, 360, 420), 360.0f);
}

TEST(MultiControlDraw, SliderBarThumbAndCentreBar)
{
    struct Case {
        double value, minimum, maximum;
        bool enabled;
        int style;
        bool centre;
        COLORREF span;
    };
    // In style 0 the range that goes below zero has a centre bar and 0..100 has none. The span
    // colour differs for a value above, below and at zero, and again for a disabled slider.
    const Case cases[] = {
        {50, -100, 100, true, 0, true, RGB(100, 116, 82)},
        {-50, -100, 100, true, 0, true, RGB(116, 97, 97)},
        {0, -100, 100, true, 0, true, RGB(82, 89, 105)},
        {50, -100, 100, false, 0, true, RGB(98, 105, 121)},
        {50, 0, 100, true, 0, false, 0},
        {50, -100, 100, true, 2, false, 0},  // the hue spectrum has none
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        const SliderBarGeometry g = SliderBar(0, 20, 202, k.value, k.minimum, k.maximum, k.enabled, k.style);
        EXPECT_EQ(g.bar.top, 20);
        EXPECT_EQ(g.bar.bottom, 35);
        EXPECT_EQ(g.middle, 101);
        EXPECT_EQ(g.centreBar, k.centre);
        // Without a centre bar the span colour has no expected value; the 0 in those cases only
        // fills the field.
        if (k.centre) {
            EXPECT_EQ(g.spanColor, k.span);
        }
    }
    // Thumb: integer part of 200 / range x (v - minimum) + 1, kept inside the bar.
    EXPECT_EQ(SliderBar(10, 0, 202, 50, 0, 100, true, 0).thumb, 10 + 100 + 1);
    // 200 / 100 x -5 + 1 = -9 lies left of the bar, so the thumb is held at one pixel inside it:
    // 10 + 1.
    EXPECT_EQ(SliderBar(10, 0, 202, -5, 0, 100, true, 0).thumb, 11);
    // The formula gives 200 + 1 = 201 at the maximum, which is held to 200, two less than the
    // width of 202.
    EXPECT_EQ(SliderBar(10, 0, 202, 100, 0, 100, true, 0).thumb, 10 + 200);
    // Style 1 starts one pixel higher and is 11 rows high instead of 15.
    const SliderBarGeometry compact = SliderBar(0, 20, 100, 0, 0, 1, true, 1);
    EXPECT_EQ(compact.bar.top, 19);
    EXPECT_EQ(compact.bar.bottom, 30);
}

TEST(MultiControlDraw, RidgesRollWithTheDrag)
{
    const std::vector<Ridge> still = SliderRidges(0, 200, 0);
    const std::vector<Ridge> rolled = SliderRidges(0, 200, 13);  // 13 mod 10 = 3
    ASSERT_FALSE(still.empty());
    std::vector<int> stillColumns, rolledColumns;
    for (const Ridge& r : still)
        stillColumns.push_back(r.left);
    for (const Ridge& r : rolled)
        rolledColumns.push_back(r.left);
    EXPECT_NE(stillColumns, rolledColumns);
    for (const Ridge& r : still) {
        EXPECT_GT(r.left, 0);
        EXPECT_LT(r.left, 200);
        EXPECT_GE(r.grey, 0);
        EXPECT_LE(r.grey, 128);
    }
    // 23 mod 10 is 3 as well, so the first ridge stands where it does for 13: the pattern repeats
    // every ten pixels of drag.
    EXPECT_EQ(SliderRidges(0, 200, 23)[0].left, rolled[0].left);
}

TEST(MultiControlDraw, HueShiftBarMovesItsUpperHalfByHalfTheWidth)
{
    const RECT bar{0, 0, 40, 15};
    HueTable table;
    table.Build(40);
    for (double value : {180.0, -180.0, 0.0}) {
        SCOPED_TRACE(value);
        Surface s(40, 15, 0);
        FillHueBar(s.view, bar, table, value, true);
        // Half a turn is half the width, 40 / 2 = 20. Both signs give the same picture, because 20
        // columns either way around 40 meet: column 30 shows entry 10.
        const int shift = value == 0 ? 0 : 20;
        for (int c = 0; c < 40; ++c) {
            EXPECT_EQ(s.view.Get(c, 0), table.Entry((c + shift) % 40));
            // Row 7 of the 15 is the dividing line between the shifted upper half and the
            // unshifted lower half.
            EXPECT_EQ(s.view.Get(c, 7), RGB(80, 85, 100));
            EXPECT_EQ(s.view.Get(c, 14), table.Entry(c));
        }
    }
    Surface plain(40, 15, 0);
    // With the last argument false the value 90 has no effect: there is no shift and no dividing
    // line, so rows 0 and 7 both show the column's own entry.
    FillHueBar(plain.view, bar, table, 90, false);
    EXPECT_EQ(plain.view.Get(3, 0), table.Entry(3));
    EXPECT_EQ(plain.view.Get(3, 7), table.Entry(3));
    // A table of another width is not read.
    Surface other(40, 15, RGB(1, 2, 3));
    HueTable narrow;
    narrow.Build(20);
    FillHueBar(other.view, bar, narrow, 0, true);
    EXPECT_EQ(other.view.Get(30, 0), RGB(1, 2, 3));
}

TEST(MultiControlDraw, HighlightTintAndCheckMarkOnMemory)
{
    Surface s(30, 30, RGB(100, 100, 100));
    WheelHighlight(s.view, RECT{5, 5, 10, 10}, 0);
    // The highlight reaches two pixels beyond the rectangle: (3, 3) is tinted and (2, 2) is not.
    // Red becomes (24700 + 2040) / 256 = 104.
    EXPECT_EQ(s.view.Get(3, 3), RGB((100 * 247 + 8 * 255) / 256, 100, 100));
    EXPECT_EQ(s.view.Get(2, 2), RGB(100, 100, 100));
    // The old colour's weight falls by 8 per step, 247 - 10 x 8 = 167, and the rest up to 255 goes
    // to red: (16700 + 22440) / 256 = 152.
    WheelHighlight(s.view, RECT{20, 20, 25, 25}, 10);  // t = 167
    EXPECT_EQ(s.view.Get(20, 20), RGB((100 * 167 + 88 * 255) / 256, 100, 100));
    LinkTint(s.view, RECT{0, 20, 3, 23});
    // Row 24 lies below the rectangle's bottom of 23, so this tint also reaches outside it. Only
    // blue changes: 37125 / 256 = 145.
    EXPECT_EQ(s.view.Get(0, 24), RGB(100, 100, (100 * 180 + 19125) / 256));
    // Clipped at the surface's edges.
    WheelHighlight(s.view, RECT{-10, -10, 40, 40}, 0);

    Surface m(14, 14, RGB(255, 255, 255));
    CheckMark(m.view, 0, 0, RGB(30, 31, 32));
    int marked = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
            marked += m.view.Get(x, y) == RGB(30, 31, 32);
    // The count catches lost or extra pixels, and the two positions below catch a mark of the
    // right size in the wrong place.
    EXPECT_EQ(marked, 21);
    EXPECT_EQ(m.view.Get(3, 4), RGB(30, 31, 32));
    EXPECT_EQ(m.view.Get(9, 2), RGB(30, 31, 32));
}

TEST(MultiControlDraw, DimmedImagesOfAnyDepth)
{
    CISImageEx rgb;
    ASSERT_EQ(rgb.Create(2, 1, 24), kImageOk);
    const BYTE px[6] = {255, 255, 255, 0, 30, 60};
    std::copy(px, px + 6, rgb.GetPixels());
    CISImageEx dim;
    ASSERT_TRUE(DimImage(rgb, dim));
    ASSERT_EQ(dim.BitsPerPixel, 24u);
    const BYTE* d = dim.GetPixels();
    EXPECT_EQ(d[0], 132);  // white is capped at the background
    EXPECT_EQ(d[1], 137);
    EXPECT_EQ(d[2], 150);
    // The bytes 0, 30, 60 come down to one grey of 30, their average, which is then averaged with
    // each background channel: 81, 83 and 90.
    EXPECT_EQ(d[3], (30 + 132) / 2);
    EXPECT_EQ(d[4], (30 + 137) / 2);
    EXPECT_EQ(d[5], (30 + 150) / 2);

    CISImageEx grey;
    ASSERT_EQ(grey.Create(3, 2, 8), kImageOk);
    grey.SetGreyPalette();
    std::fill(grey.GetPixels(), grey.GetPixels() + 6, BYTE(90));
    // The same output image is used again, so it must take the new size, and an 8-bit source must
    // still give three bytes per pixel.
    ASSERT_TRUE(DimImage(grey, dim));
    EXPECT_EQ(dim.Width, 3u);
    EXPECT_EQ(dim.Height, 2u);
    EXPECT_EQ(dim.GetPixels()[0], (90 + 132) / 2);
    // Byte 17 is the third channel of the sixth and last pixel. The offset counts on rows of 9
    // bytes with no padding.
    EXPECT_EQ(dim.GetPixels()[5 * 3 + 2], (90 + 150) / 2);

    CISImageEx empty;
    EXPECT_FALSE(DimImage(empty, dim));
}

}  // namespace
