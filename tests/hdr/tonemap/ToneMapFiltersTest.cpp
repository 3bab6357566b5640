/*
 * Checks the colour conversions, vibrance, tiled equalisation, photoreceptor compression, gamma
 * step and hue tables of the tone-mapping filters, mostly through tables of inputs and expected
 * outputs. Many expected values are written as the arithmetic that yields them, including
 * half-unit rounding terms kept in floating point, so results such as 360.5 are intended. The
 * plane tests pass small buffers through a FloatPlane view. Both plane filters write to planes
 * they are given as input, so those tests read the buffers again after the call.
 */
#include "hdr/tonemap/HueToRgbComponent.h"
#include "hdr/tonemap/ToneMapFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(ToneMapFilters, RgbToHslTable)
{
    // Hue and the other two components run on a 0..360 scale with half a unit added: pure red has
    // lightness (255 x 360 + 255) / 510 = 180.5. For (255, 128, 0) the hue is 60.5 - 30.38 =
    // 30.12, while in the pure primaries the halves cancel. Greys, black included, have no hue of
    // their own and report 240 with saturation 0.
    const struct {
        float r, g, b, hue, lightness, saturation;
    } cases[] = {
        {100, 100, 100, 240, (200 * 360 + 255) / 510.f, 0},
        {255, 0, 0, 0, 180.5f, 360.5f},
        {0, 255, 0, 120, 180.5f, 360.5f},
        {0, 0, 255, 240, 180.5f, 360.5f},
        {255, 128, 0, 60.5f - (127 * 60 + 127.5f) / 255, 180.5f, 360.5f},
        {0, 0, 0, 240, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        float h, l, s;
        RgbToHsl(c.r, c.g, c.b, h, l, s);
        EXPECT_NEAR(h, c.hue, 1e-3);
        EXPECT_NEAR(l, c.lightness, 1e-3);
        EXPECT_NEAR(s, c.saturation, 1e-3);
    }
    // the hue does not depend on the scale
    float h1, h2, l, s;
    // Only the hues are compared; l and s are scratch outputs that the second call overwrites.
    RgbToHsl(200, 50, 120, h1, l, s);
    RgbToHsl(200 * 255, 50 * 255, 120 * 255, h2, l, s);
    EXPECT_NEAR(h1, h2, 1e-3);
}

TEST(ToneMapFilters, HslToRgbTable)
{
    // Results are not clamped to 0..255. Full saturation at lightness 180 gives end points of
    // 360.5 and -0.5, and the conversion to 255 levels adds another half: (360.5 x 255 + 180) /
    // 360 = 255.85 for the strongest channel and 0.15 for the weakest.
    const struct {
        float hue, lightness, saturation, r, g, b;
    } cases[] = {
        {77, 180, 0, 127.5f, 127.5f, 127.5f},  // grey: no rounding term
        {0, 360, 0, 255, 255, 255},
        {0, 180, 360, (360.5f * 255 + 180) / 360, 0.5f, (-0.5f * 255 + 180) / 360},
        {120, 180, 360, (-0.5f * 255 + 180) / 360, (360.5f * 255 + 180) / 360, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        float r, g, b;
        HslToRgb(c.hue, c.lightness, c.saturation, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-3);
        EXPECT_NEAR(g, c.g, 1e-3);
        EXPECT_NEAR(b, c.b, 1e-3);
    }
}

TEST(ToneMapFilters, HsvToRgbTable)
{
    // The outputs share the scale of v. For hue 30, s 0.5 and v 200, the largest channel is 200,
    // the smallest 200 x (1 - 0.5) = 100, and green lies halfway at 150. With s = 0 the hue has no
    // effect.
    const struct {
        float hue, s, v, r, g, b;
    } cases[] = {
        {120, 1, 1, 0, 1, 0},   {30, 0.5f, 200, 200, 150, 100}, {330, 1, 1, 1, 0, 0.5f},
        {10, 0, 0.7f, 0.7f, 0.7f, 0.7f}, {240, 1, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        float r, g, b;
        HsvToRgb(c.hue, c.s, c.v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-4);
        EXPECT_NEAR(g, c.g, 1e-4);
        EXPECT_NEAR(b, c.b, 1e-4);
    }
}

TEST(ToneMapFilters, VibranceTable)
{
    // Both coloured hyper rows with a non-zero amount agree with max x (c / max)^(1 + 4 x amount):
    // 0.5^3 = 0.125 for amount 0.5, and 0.5 x 0.5^2 = 0.125 for amount 0.25. Greys and black must
    // come back unchanged, and an unknown mode such as 7 behaves as medium.
    const struct {
        const char* name;
        int mode;
        float amount;
        float in[3], out[3];
    } cases[] = {
        {"soft mid saturation", kVibranceSofter, 1, {1, 0.5f, 0.5f}, {1, 0.00132f, 0.00132f}},
        {"soft grey", kVibranceSofter, 1, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {"soft pure", kVibranceSofter, 1, {1, 0, 0}, {1, 0, 0}},
        {"medium", kVibranceMedium, 0.5f, {0.6f, 0.4f, 0.4f}, {246 / 360.f, 129 / 360.f, 129 / 360.f}},
        {"medium grey", kVibranceMedium, 1, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}},
        {"other modes are medium", 7, 0.5f, {0.6f, 0.4f, 0.4f}, {246 / 360.f, 129 / 360.f, 129 / 360.f}},
        {"hyper", kVibranceHyper, 0.5f, {1, 0.5f, 0}, {1, 0.125f, 0}},
        {"hyper tie keeps the first", kVibranceHyper, 0.25f, {0.5f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.125f}},
        {"hyper black", kVibranceHyper, 1, {0, 0, 0}, {0, 0, 0}},
        {"amount 0 does nothing", kVibranceHyper, 0, {1, 0.5f, 0}, {1, 0.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float r = c.in[0], g = c.in[1], b = c.in[2];
        ApplyVibrance(c.mode, c.amount, r, g, b);
        EXPECT_NEAR(r, c.out[0], 2e-4);
        EXPECT_NEAR(g, c.out[1], 2e-4);
        EXPECT_NEAR(b, c.out[2], 2e-4);
    }
}

TEST(ToneMapFilters, EqualizeTileCounts)
{
    // The counts equal the divisor rounded up, with a minimum of one tile: 4.5 gives 5, while 0.5
    // and 0 give 1. The extent does not cap them, so one cell with divisor 8 still has 8 tiles.
    const struct {
        int extent;
        float divisor;
        int tiles;
    } cases[] = {{100, 1, 1}, {100, 4.5f, 5}, {100, 4, 4}, {100, 0.5f, 1}, {100, 0, 1}, {1, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divisor);
        EXPECT_EQ(EqualizeTileCount(c.extent, c.divisor), c.tiles);
    }
}

// plane points into cells, so any assignment that may reallocate cells must be followed by setting
// plane.cells again.
struct Plane {
    std::vector<float> cells;
    FloatPlane plane;
    Plane(int w, int h, float v = 0) : cells((size_t)w * h, v)
    {
        plane.cells = cells.data();
        plane.width = w;
        plane.height = h;
    }
};

TEST(ToneMapFilters, EqualizeWithStrengthZeroFollowsTheRamp)
{
    for (float divisor : {1.0f, 4.5f, 3.0f}) {
        SCOPED_TRACE(divisor);
        const int w = 100, h = 100;
        Plane src(w, h), dst(w, h, -1);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> u(2, 9);
        for (float& v : src.cells)
            v = u(rng);
        TiledHistogramEqualize(src.plane, dst.plane, divisor, 0, 0.5f);
        // The call has stretched src in place, so its extremes are now 0 and 255 instead of
        // roughly 2 and 9. The output is compared with these stretched values: 255 should come out
        // as about 253.98.
        float lo = 1e9f, hi = -1e9f;
        for (float v : src.cells) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_FLOAT_EQ(lo, 0);
        EXPECT_FLOAT_EQ(hi, 255);
        // the identity ramp of a 501-entry table read on the 500-bin scale: v x 499 / 501
        for (size_t i = 0; i < dst.cells.size(); ++i)
            ASSERT_NEAR(dst.cells[i], src.cells[i] * 499 / 501, 0.01f) << i;
    }
}

TEST(ToneMapFilters, EqualizeSpreadsANarrowRange)
{
    // values crowded in the lower half end up spread over the range
    const int w = 64, h = 64;
    Plane src(w, h), dst(w, h);
    // Every 97th cell is 10 and the rest lie between 1 and 1.49. A linear stretch alone would
    // leave that crowd between 0 and about 14 of 255.
    for (int i = 0; i < w * h; ++i)
        src.cells[i] = (i % 97 == 0) ? 10.0f : 1.0f + (i % 50) * 0.01f;
    TiledHistogramEqualize(src.plane, dst.plane, 2, 1, 1);
    float hi = 0;
    for (float v : dst.cells) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255.01f);
        hi = std::max(hi, v);
    }
    EXPECT_GT(hi, 200);
}

TEST(ToneMapFilters, FlatPlanesGiveFiniteOutput)
{
    // With equal cells the maximum minus the minimum is 0, and dividing by it would give NaN or
    // infinity.
    const int w = 20, h = 10;
    Plane src(w, h, 0.5f), dst(w, h);
    TiledHistogramEqualize(src.plane, dst.plane, 3, 0.7f, 0.3f);
    for (float v : src.cells)
        EXPECT_EQ(v, 0.5f);  // left unstretched
    for (float v : dst.cells)
        ASSERT_TRUE(std::isfinite(v));

    // Luminance 0 takes the path that skips black cells everywhere, and 2 a uniform plane with no
    // range to stretch.
    for (float lum : {0.0f, 2.0f}) {
        SCOPED_TRACE(lum);
        Plane r(w, h, 0.4f), g(w, h, 0.4f), b(w, h, 0.4f), L(w, h, lum);
        PhotoreceptorCompress(r.plane, g.plane, b.plane, L.plane, 0.5f, 0.5f);
        for (size_t i = 0; i < r.cells.size(); ++i) {
            ASSERT_TRUE(std::isfinite(r.cells[i]));
            ASSERT_TRUE(std::isfinite(g.cells[i]));
            ASSERT_TRUE(std::isfinite(b.cells[i]));
        }
    }
}

TEST(ToneMapFilters, PhotoreceptorLeavesBlackLuminanceCellsBeforeTheStretch)
{
    Plane r(2, 1), g(2, 1), b(2, 1), L(2, 1);
    r.cells = {0.3f, 1.0f};
    g.cells = {0.6f, 0.5f};
    b.cells = {0.9f, 0.25f};
    L.cells = {0.0f, 1.0f};
    // The assignments above may have replaced the buffers, so the views are pointed at the current
    // ones.
    for (Plane* p : {&r, &g, &b, &L})
        p->plane.cells = p->cells.data();
    // L has a black cell: k = 0, m = 0.3; intensity 0 and adaptation 0 give c / (c + c^0.3)
    PhotoreceptorCompress(r.plane, g.plane, b.plane, L.plane, 0, 0);
    auto compress = [](float c) { return c / (c + std::pow(c, 0.3f)); };
    // The extremes are shared by the three channels but come from the lit cell alone: 0.5 from red
    // and about 0.275 from blue. The black cell's 0.9 does not widen the range, so its blue ends
    // near 2.78, well above 1.
    const float largest = compress(1.0f), smallest = compress(0.25f);
    const float range = largest - smallest;
    EXPECT_NEAR(r.cells[1], 1, 1e-5);
    EXPECT_NEAR(g.cells[1], (compress(0.5f) - smallest) / range, 1e-5);
    EXPECT_NEAR(b.cells[1], 0, 1e-5);
    // the black-luminance cell only took part in the final stretch
    EXPECT_NEAR(r.cells[0], (0.3f - smallest) / range, 1e-5);
    EXPECT_NEAR(g.cells[0], (0.6f - smallest) / range, 1e-5);
    EXPECT_NEAR(b.cells[0], (0.9f - smallest) / range, 1e-5);
}

TEST(ToneMapFilters, GammaStep)
{
    // The step raises the value to 1 / gamma, so 0.25 with gamma 2 becomes 0.5. Gamma 1 has to
    // return the input exactly.
    EXPECT_EQ(GammaStep(0.25f, 1.0f), 0.25f);
    EXPECT_NEAR(GammaStep(0.25f, 2.0f), 0.5f, 1e-6);
}

TEST(ToneMapFilters, HueTablesEnds)
{
    // Spot checks at both ends and at one inner entry of each table, so a shifted table shows up.
    EXPECT_EQ(SkyHueTable[0], 255);
    EXPECT_EQ(SkyHueTable[161], 2);
    EXPECT_EQ(SkyHueTable[255], 255);
    EXPECT_EQ(SkinHueTable[0], 6);
    EXPECT_EQ(SkinHueTable[107], 0);
    EXPECT_EQ(SkinHueTable[255], 8);
}

TEST(HueToRgbComponent, ChannelTable)
{
    // Rising and falling segments add 30 / 60 = 0.5: hue 30 gives (360 x 30 + 30) / 60 = 180.5,
    // and hue 200 gives (360 x 40 + 30) / 60 = 240.5. A hue outside the circle is wrapped by one
    // turn only: 390 acts as 30, but 750 becomes 390 and yields m1, here 0.
    struct Case {
        float m1, m2, hue, expected;
    } cases[] = {
        {0, 360, 30, 180.5f},  {0, 360, 0, 0.5f},    {0, 360, 120, 360},
        {0, 360, 200, 240.5f}, {0, 360, 300, 0},     {0, 360, -30, 0},
        {0, 360, 390, 180.5f}, {0, 360, 750, 0},     {100, 200, 59, 198.83333f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        EXPECT_NEAR(HueToRgbComponent(c.m1, c.m2, c.hue), c.expected, 1e-3);
    }
}

}  // namespace
