// Tag colours, colour mixing and the pixel disc shapes.
#include "ui/controls/SharedDrawing.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

// Checks the arithmetic of the shared drawing helpers without a window or a device context.
// Colours are compared as exact COLORREF values, so a different rounding shows up as a failure.
// The disc is observed through the callback of ForEachDiscPixel, whose pixels are regrouped into
// row widths.
TEST(SharedDrawingTest, BlendTagColorMixesPaletteWithBaseAndWraps)
{
    const COLORREF base = RGB(144, 151, 161);
    EXPECT_EQ(BlendTagColor(0, base), RGB((138 + 144) / 2, (168 + 151) / 2, (228 + 161) / 2));
    EXPECT_EQ(BlendTagColor(18, base), BlendTagColor(4, base));  // 14 apart share a colour
    EXPECT_EQ(BlendTagColor(-3, base), BlendTagColor(0, base));
    EXPECT_EQ(BlendTagColor(13, RGB(0, 0, 0)), RGB(123, 76, 65));
    EXPECT_EQ(BlendTagColor(18, base), RGB(165, 158, 193));
    EXPECT_EQ(BlendTagColor(0, base), RGB(141, 159, 194));
}

TEST(SharedDrawingTest, BlendColorsEndsAtBothColours)
{
    EXPECT_EQ(BlendColors(RGB(10, 20, 30), RGB(200, 100, 0), 1.0f), RGB(10, 20, 30));
    EXPECT_EQ(BlendColors(RGB(10, 20, 30), RGB(200, 100, 0), 0.0f), RGB(200, 100, 0));
    // The weight belongs to the first colour, and a half is cut off: 255 * 0.5 = 127.5 gives 127.
    EXPECT_EQ(BlendColors(RGB(0, 0, 0), RGB(255, 255, 255), 0.5f), RGB(127, 127, 127));
}

TEST(SharedDrawingTest, PixelDiscShapes)
{
    struct Case {
        int diameter;
        std::vector<int> rows;
    } cases[] = {
        {1, {1}},
        {2, {2, 2}},
        {3, {3, 3, 3}},
        {4, {2, 4, 4, 2}},
        {6, {4, 6, 6, 6, 6, 4}},
        {8, {4, 6, 8, 8, 8, 8, 6, 4}},
        {10, {4, 8, 8, 10, 10, 10, 10, 8, 8, 4}},
        {12, {4, 8, 10, 10, 12, 12, 12, 12, 10, 10, 8, 4}},
    };
    int none = 0;
    // Diameter 0 stays out of the table because the loop below dereferences rows.begin(), which
    // needs at least one pixel.
    ForEachDiscPixel(0, 50, 60, [&](int, int) { ++none; });
    EXPECT_EQ(none, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        std::set<std::pair<int, int>> pixels;
        // The set drops a pixel reported twice, so the widths count distinct pixels.
        ForEachDiscPixel(c.diameter, 50, 60, [&](int x, int y) { pixels.insert({y, x}); });
        std::map<int, int> rows;
        for (auto [y, x] : pixels)
            ++rows[y];
        std::vector<int> widths;
        for (auto [y, n] : rows)
            widths.push_back(n);
        EXPECT_EQ(widths, c.rows);
        // The halving rounds down: diameter 3 around y = 60 starts at row 59.
        EXPECT_EQ(rows.begin()->first, 60 - (c.diameter >> 1));
    }
}
