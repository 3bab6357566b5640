// The bump curve's control points, its table and lookups; the float plane.
#include "hdr/CThreePointLut.h"
#include "hdr/FloatPlane.h"

#include <gtest/gtest.h>

// The feet lie half the width either side of the centre, and one that leaves 0..1 comes back in at
// the other end. For centre 0.05 and width 0.2 the left foot at -0.05 becomes 0.95, and both ends
// sit at 0.5, halfway up the flank. The points stay ordered by x, so the peak is not at a fixed
// index: it is 2, 1 or 3 here.
TEST(CThreePointLutTest, SetCurvePlacesTheFivePoints)
{
    const struct {
        double centre, amount, width;
        double xs[5], ys[5];
    } cases[] = {
        {0.5, 1.0, 0.4, {0.0, 0.3, 0.5, 0.7, 1.0}, {0.0, 0.0, 1.0, 0.0, 0.0}},
        {0.05, 1.0, 0.2, {0.0, 0.05, 0.15, 0.95, 1.0}, {0.5, 1.0, 0.0, 0.0, 0.5}},
        {0.9, 1.0, 0.4, {0.0, 0.1, 0.7, 0.9, 1.0}, {0.5, 0.0, 0.0, 1.0, 0.5}},
        {0.5, 0.5, 3.0, {0.0, 0.0, 0.5, 1.0, 1.0}, {0.0, 0.0, 0.5, 0.0, 0.0}},  // width 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre << " " << c.width);
        CThreePointLut lut;
        lut.SetCurve(c.centre, c.amount, c.width);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(lut.GetPointX(i), c.xs[i], 1e-12);
            EXPECT_NEAR(lut.GetPointY(i), c.ys[i], 1e-12);
        }
    }
}

TEST(CThreePointLutTest, TableAndLookup)
{
    CThreePointLut lut;
    lut.SetCurve(0.5, 1.0, 0.4);
    const BYTE* t = lut.GetTable();
    EXPECT_EQ(t[128], 255);  // the peak
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 0);
    EXPECT_EQ(t[40], 0);
    EXPECT_GT(t[110], t[90]);

    // Wrapping bump: the peak near the left end, its flank rising again at the right end.
    CThreePointLut wrap;
    wrap.SetCurve(0.05, 1.0, 0.2);
    const BYTE* w = wrap.GetTable();
    EXPECT_EQ(w[0], 128);
    EXPECT_EQ(w[11], 255);
    EXPECT_EQ(w[128], 0);
    // The wrapped foot at 0.95 is near entry 243, so 240 is still before the rise and 255 is on
    // it.
    EXPECT_GT(w[255], w[240]);
    EXPECT_EQ(w[200], 0);

    EXPECT_EQ(lut.Lookup(100.0, 0.0, 100.0), t[255]);
    EXPECT_EQ(lut.Lookup(-5.0, 0.0, 100.0), t[0]);
    // Lookup scales low..high to 0..255 and blends neighbouring entries, so 110.5 is the mean of
    // entries 110 and 111. Values outside the range take the end entry.
    EXPECT_DOUBLE_EQ(lut.Lookup(110.5, 0.0, 255.0), (t[110] + t[111]) / 2.0);
}

TEST(FloatPlaneTest, AllocateAndRelease)
{
    FloatPlane plane;
    // Zero cells still give a non-null pointer, so null marks a released plane, not an empty one.
    plane.Allocate(0, 10);
    EXPECT_NE(plane.cells, nullptr);
    EXPECT_EQ(plane.width, 0);
    EXPECT_EQ(plane.height, 10);
    plane.Release();
    EXPECT_EQ(plane.cells, nullptr);
    EXPECT_EQ(plane.height, 10);
    plane.Allocate(3, 2);
    // Index 5 is the last of the 3 * 2 cells.
    plane.cells[5] = 1.5f;
    plane.Release();
}
