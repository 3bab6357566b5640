// The HDR pages' backdrop tables against the values the merge's curves give at chosen entries.
#include "frame/PaneCurveTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct CurveProbe {
    int entry;
    int expected;
};

struct ShapeCase {
    const char* name;
    int shape;
    std::vector<CurveProbe> probes;
};

// A refused shape ends the test at the ASSERT, because the probes would otherwise read a table
// that was never filled.
TEST(PaneCurveTables, WeightingShapesGiveTheirBackdropBytes)
{
    // Tri-linear gives twice the entry on the way up and twice the distance to 255 on the way
    // down: 64 gives 128, and 192 gives 2 * 63 = 126. Flat is symmetric, with entries 1 and 254
    // both at 22.
    const ShapeCase cases[] = {
        {"tri-linear", kShapeTriLinear, {{0, 0}, {64, 128}, {127, 254}, {128, 254}, {192, 126}, {255, 0}}},
        {"gaussian", kShapeGaussian, {{64, 35}, {127, 255}, {128, 254}, {192, 31}}},
        {"flat", kShapeFlat, {{0, 0}, {1, 22}, {64, 254}, {127, 255}, {254, 22}, {255, 0}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE table[256];
        ASSERT_TRUE(WeightingBackdrop(c.shape, table));
        for (const CurveProbe& p : c.probes)
            EXPECT_EQ(table[p.entry], p.expected) << "entry " << p.entry;
    }
}

TEST(PaneCurveTables, GaussianTailsAreCutToZero)
{
    float values[256];
    ASSERT_TRUE(FillWeightingShape(kShapeGaussian, values));
    BYTE table[256];
    ASSERT_TRUE(WeightingBackdrop(kShapeGaussian, table));
    // Both pairs of limits are symmetric about entry 127, not about the table's middle at 127.5: 8
    // and 246 are each 119 away from it, 21 and 233 each 106.
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // Values below 0.001 are cut, so the first and last entries are exactly 0.
        if (i <= 8 || i >= 246)
            EXPECT_EQ(values[i], 0.0f);
        else
            EXPECT_GT(values[i], 0.0f);
        // Below 1/255 the byte is 0 too.
        if (i <= 21 || i >= 233)
            EXPECT_EQ(table[i], 0);
        else
            EXPECT_GT(table[i], 0);
    }
}

TEST(PaneCurveTables, UnknownShapeFillsNothing)
{
    // Only entry 0 starts as 7, the rest as 0, so a refused call that still wrote or cleared the
    // first byte would show.
    BYTE table[256] = {7};
    EXPECT_FALSE(WeightingBackdrop(3, table));
    EXPECT_EQ(table[0], 7);
}

TEST(PaneCurveTables, ResponseLines)
{
    BYTE film[256];
    FilmResponseBackdrop(film);
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(film[i], 0) << i;
    const CurveProbe filmProbes[] = {{10, 1}, {128, 78}, {250, 244}, {255, 253}};
    for (const CurveProbe& p : filmProbes)
        EXPECT_EQ(film[p.entry], p.expected) << "film entry " << p.entry;

    BYTE linear[256];
    LinearResponseBackdrop(linear);
    // Entries that come out one too low. The gap between them doubles along the table: 4 up to 61,
    // 8 from 66 to 122, 16 from 132 to 244, with eight entries in each run.
    const int shortEntries[] = {33, 37,  41,  45,  49,  53,  57,  61,  66,  74,  82,  90,
                                98, 106, 114, 122, 132, 148, 164, 180, 196, 212, 228, 244};
    int below = 0;
    for (int i = 0; i < 256; ++i) {
        const bool isShort = std::find(std::begin(shortEntries), std::end(shortEntries), i) !=
                             std::end(shortEntries);
        EXPECT_EQ(linear[i], isShort ? i - 1 : i) << "linear entry " << i;
        below += linear[i] != i;
    }
    EXPECT_EQ(below, 24);
    EXPECT_EQ(linear[32], 32);
    EXPECT_EQ(linear[33], 32);
    EXPECT_EQ(linear[255], 255);
}

}  // namespace
