/*
 * Checks text drawn as dot-matrix characters straight into a 32-bit pixel buffer. The tests fill a
 * FontCanvas with a known colour, call DrawBitmapFontText() on its raw bytes and read pixels back,
 * mostly through At(), against the expected lit, unlit and black colours. The last argument
 * selects the mode: 0 paints a black box behind the text, 1 blends the cells onto what is already
 * there. The fill differs from the expected colours wherever a test must prove that a pixel was
 * left alone.
 */
#include "ui/controls/BitmapFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bottom-up 32-bit buffer filled with one colour and a marker in the fourth byte.
struct FontCanvas {
    FontCanvas(int w, int h, BYTE fill) : width(w), height(h), bits(size_t(w) * h * 4, fill)
    {
        for (size_t i = 3; i < bits.size(); i += 4)
            bits[i] = 0x5A;
    }
    // Blue, green, red of the pixel at column x, top-down row y.
    std::vector<int> At(int x, int y) const
    {
        // Rows are stored bottom-up, so y is flipped: with height 50, row 10 is stored row 39. y
        // must be below height and x below width, as nothing is checked here.
        const BYTE* p = &bits[(size_t(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Fails if drawing overwrites the marker in any pixel, inside or outside the text; colours are
    // not looked at.
    bool FourthBytesKept() const
    {
        for (size_t i = 3; i < bits.size(); i += 4)
            if (bits[i] != 0x5A)
                return false;
        return true;
    }
    int width, height;
    std::vector<BYTE> bits;
};

constexpr COLORREF kLabel = 0xE79B52;  // red 0x52, green 0x9B, blue 0xE7
// Blue first, the order At() returns, not the red-first order of the COLORREF arguments.
const std::vector<int> kLit = {0xE7, 0x9B, 0x52};
// The casts truncate, giving 46, 31, 16; rounding differently in the drawing code could break the
// exact comparisons.
const std::vector<int> kUnlit = {int(0.2 * 0xE7), int(0.2 * 0x9B), int(0.2 * 0x52)};
const std::vector<int> kBlack = {0, 0, 0};

// "A" as dot rows, top first.
const char* const kGlyphA[7] = {".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#"};

}  // namespace

TEST(BitmapFont, GlyphDotsAndBoxAtScaleOne)
{
    FontCanvas canvas(80, 50, 200);
    // At scale 1 a cell is 16 x 22 pixels and dots are 2 x 2, starting every 3 pixels.
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, 10, 10, 1.0, "A", kLabel, 0);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "dot " << c << ", " << r);
            const auto& want = kGlyphA[r][c] == '#' ? kLit : kUnlit;
            // d walks the four pixels of a dot: d % 2 is the column and d / 2 the row.
            for (int d = 0; d < 4; ++d)
                EXPECT_EQ(canvas.At(10 + 3 * c + d % 2, 10 + 3 * r + d / 2), want);
            EXPECT_EQ(canvas.At(10 + 3 * c + 2, 10 + 3 * r), kBlack);  // the gap after a dot
        }
    // Box: columns x - 4 .. x + 15, rows y - 3 .. y + 22; outside it the buffer is untouched.
    EXPECT_EQ(canvas.At(6, 7), kBlack);
    // The box ends with the cell's last column, 10 + 15, but reaches one row below the cell, 10 +
    // 22.
    EXPECT_EQ(canvas.At(25, 32), kBlack);
    const std::vector<int> untouched = {200, 200, 200};
    EXPECT_EQ(canvas.At(5, 12), untouched);
    EXPECT_EQ(canvas.At(26, 12), untouched);
    EXPECT_EQ(canvas.At(12, 6), untouched);
    EXPECT_EQ(canvas.At(12, 33), untouched);
    EXPECT_TRUE(canvas.FourthBytesKept());
}

TEST(BitmapFont, CharactersFollowEachOtherByOneCell)
{
    FontCanvas canvas(100, 40, 0);
    // Cells are 16 wide, so the three characters start at columns 4, 20 and 36.
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, 4, 4, 1.0, "0A\x7F", kLabel, 0);
    // "0" starts with an unlit dot, "A" too; character 127 is every dot lit.
    EXPECT_EQ(canvas.At(4, 4), kUnlit);
    EXPECT_EQ(canvas.At(4 + 3, 4), kLit);
    EXPECT_EQ(canvas.At(20 + 3, 4), kLit);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(canvas.At(36 + 3 * c, 4 + 3 * r), kLit);
}

TEST(BitmapFont, ScaleHalfSamplesEverySecondAtlasPixel)
{
    FontCanvas canvas(60, 30, 50);
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, 5, 5, 0.5, "AA", kLabel, 0);
    const BYTE* atlas = BitmapFontAtlas();
    const int glyphLeft = 16 * ('A' - 64);  // band 1
    for (int cell = 0; cell < 2; ++cell)
        for (int v = 0; v < 11; ++v)
            for (int u = 0; u < 8; ++u) {
                SCOPED_TRACE(testing::Message() << "cell " << cell << " u " << u << " v " << v);
                // Pixel (u, v) takes atlas pixel (2u, 2v) of the glyph without averaging. For u =
                // 0, 1, 2 that is glyph column 0 (first dot), 2 (gap) and 4 (second dot).
                const BYTE e = atlas[size_t(2 * v + 22) * kFontAtlasWidth + glyphLeft + 2 * u];
                const auto& want = e == kFontLitDot ? kLit : e == kFontUnlitDot ? kUnlit : kBlack;
                EXPECT_EQ(canvas.At(5 + 8 * cell + u, 5 + v), want);
            }
    // The box is 8 x 11 cells plus a margin of 2: the next column after it is untouched.
    EXPECT_EQ(canvas.At(2, 6), std::vector<int>(3, 50));
    EXPECT_EQ(canvas.At(3, 6), kBlack);
}

TEST(BitmapFont, ScaleTwoCoversTwoByTwo)
{
    FontCanvas canvas(80, 70, 0);
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, 8, 9, 2.0, "A", kLabel, 0);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            const auto& want = kGlyphA[r][c] == '#' ? kLit : kUnlit;
            for (int d = 0; d < 16; ++d)  // a 2 x 2 dot becomes 4 x 4
                EXPECT_EQ(canvas.At(8 + 6 * c + d % 4, 9 + 6 * r + d / 4), want) << c << "," << r;
            EXPECT_EQ(canvas.At(8 + 6 * c + 4, 9 + 6 * r), kBlack);
        }
}

TEST(BitmapFont, ClipsEveryPixelToTheBuffer)
{
    struct Case {
        int x, y;
    } cases[] = {{-7, 3}, {20, -10}, {-500, -500}, {30, 20}, {1000, 5}, {5, 1000}, {-3, 19}};
    // Seven characters need 112 columns, so the text is wider than the 32-pixel buffer wherever it
    // starts. Some positions lie wholly outside, such as -500, where the text ends before column
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        FontCanvas canvas(32, 24, 77);
        DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, c.x, c.y, 1.0,
                           "ZELIM 6", kLabel, 0);
        EXPECT_TRUE(canvas.FourthBytesKept());
    }
    // Partly outside on the left: the second dot column of "A" lands on column 0.
    FontCanvas canvas(32, 30, 77);
    // The first dot covers columns -3 and -2 and the gap is column -1. Row 2 is the top dot row,
    // row 5 the second.
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, -3, 2, 1.0, "A", kLabel, 0);
    EXPECT_EQ(canvas.At(0, 2), kLit);
    EXPECT_EQ(canvas.At(0, 5), kUnlit);
}

TEST(BitmapFont, BlendOnWhiteDarkensCellsAndLightsDots)
{
    FontCanvas canvas(40, 40, 255);
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, 10, 10, 1.0, "A", kLabel, 1);
    // 48705 >> 8 is 190.
    const int background = (255 * 191) >> 8;  // about 75 %
    EXPECT_EQ(canvas.At(10 + 2, 10), std::vector<int>(3, background));
    // Lit dots replace the background instead of blending with it.
    EXPECT_EQ(canvas.At(10 + 3, 10), kLit);
    std::vector<int> unlit;
    // Unlit dots weigh 64 against 191 for the white background, giving 201, 198, 194.
    for (int k : kUnlit)
        unlit.push_back((k * 64 + 255 * 191) >> 8);
    EXPECT_EQ(canvas.At(10, 10), unlit);
    // No box in this mode: outside the cell nothing changes.
    EXPECT_EQ(canvas.At(8, 10), std::vector<int>(3, 255));
}

TEST(BitmapFont, CharactersWithoutGlyphsAndDegenerateInput)
{
    FontCanvas canvas(60, 40, 99);
    // Characters without a glyph still take up a cell each, so 32 columns turn black.
    DrawBitmapFontText(canvas.bits.data(), canvas.width, canvas.height, 5, 5, 1.0, "\t\xC8", kLabel, 0);
    for (int v = 0; v < 22; ++v)
        for (int u = 0; u < 32; ++u)
            ASSERT_EQ(canvas.At(5 + u, 5 + v), kBlack) << u << "," << v;

    // When blending, the same characters leave the whole buffer as it was.
    FontCanvas blended(60, 40, 99);
    DrawBitmapFontText(blended.bits.data(), blended.width, blended.height, 5, 5, 1.0, "\t\xC8", kLabel, 1);
    EXPECT_EQ(blended.bits, FontCanvas(60, 40, 99).bits);

    FontCanvas same(20, 20, 99);
    // Empty text must not even paint the box margin, and a null text or null buffer must return
    // without drawing.
    DrawBitmapFontText(same.bits.data(), same.width, same.height, 0, 0, 1.0, "", kLabel, 0);
    DrawBitmapFontText(same.bits.data(), same.width, same.height, 0, 0, 1.0, nullptr, kLabel, 0);
    DrawBitmapFontText(nullptr, same.width, same.height, 0, 0, 1.0, "A", kLabel, 0);
    EXPECT_EQ(same.bits, FontCanvas(20, 20, 99).bits);

    // Scale 0 becomes 0.1: one-pixel cells two pixels high, margin 1.
    FontCanvas tiny(20, 20, 99);
    // The two cells cover columns 5 and 6, rows 5 and 6. The box adds a column on the left and a
    // row below but no column on the right, so column 7 keeps its fill.
    DrawBitmapFontText(tiny.bits.data(), tiny.width, tiny.height, 5, 5, 0.0, "AA", kLabel, 0);
    EXPECT_EQ(tiny.At(4, 5), kBlack);
    EXPECT_EQ(tiny.At(6, 7), kBlack);
    EXPECT_EQ(tiny.At(7, 5), std::vector<int>(3, 99));
    EXPECT_EQ(tiny.At(5, 8), std::vector<int>(3, 99));
}
