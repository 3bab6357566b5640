/*
 * Drives the table-based layers (types 6, 7 and 8) and the levels layer through the common layer
 * interface. The tests make a layer by type number, change its table or parameters, apply it in
 * place to a small bitmap at scale 1.0 and read single pixels or whole pictures back. The
 * tolerance tells the path a level takes: 0.0101 allows one stored hundredth of rounding, 2.5
 * levels allow a trip through HLS. Each test builds its own layers and bitmaps, so their order
 * does not matter.
 */
#include "effects/CurveLayers.h"

#include "tests/effects/EffectLayerSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

enum : int { kCurves = 6, kCurvesEQ = 7, kHueShift = 8, kLevels = 9 };

TEST(CurveLayers, NewLayersHoldTheirTablesAndPoints)
{
    // Entry 200 tells the two kinds of table apart: an identity table holds 200 there, a flat
    // neutral one holds 128, whose curve starts at height 0.5 instead of 0.
    const struct {
        int type;
        BYTE entry0, entry200;
        double firstY;
    } cases[] = {{kCurves, 0, 200, 0}, {kCurvesEQ, 128, 128, 0.5}, {kHueShift, 128, 128, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto layer = MakeLayer(c.type);
        ASSERT_NE(layer->GetTable(), nullptr);
        EXPECT_EQ(layer->GetTable()[0], c.entry0);
        EXPECT_EQ(layer->GetTable()[200], c.entry200);
        ASSERT_EQ(layer->GetCurvePointCount(), 2);
        // The start values lie outside the curve, so a call that wrote nothing would fail the
        // checks below.
        double x = -1, y = -1;
        layer->GetCurvePoint(0, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, c.firstY);
        EXPECT_EQ(layer->GetParameters().GetCount(), 0);
    }
}

TEST(CurveLayers, NewCurvesIsExactAndNewHueCurvesNearlySo)
{
    // Levels 0.00 to 255.00: above 255 the lookup gives entry 255 itself.
    CQuickBitmap bitmap, before;
    std::mt19937 random(4);
    std::uniform_int_distribution<int> level(0, 25500);
    MakeBitmap(bitmap, 23, 11, [&](int, int) {
        return Rgb{level(random) * 0.01, level(random) * 0.01, level(random) * 0.01};
    });
    CopyBitmap(before, bitmap);
    MakeLayer(kCurves)->Apply(bitmap, 1.0);
    EXPECT_TRUE(SamePixels(bitmap, before));
    for (int type : {kCurvesEQ, kHueShift}) {
        SCOPED_TRACE(type);
        // Apply works in place, so each type starts from the untouched picture; otherwise the
        // second type would also be charged with the first one's rounding.
        CopyBitmap(bitmap, before);
        EXPECT_EQ(MakeLayer(type)->Apply(bitmap, 1.0), 1);
        EXPECT_LT(MaxLevelDifference(bitmap, before), 2.5);  // the HLS round trip's precision
    }
}

TEST(CurveLayers, TableEnds)
{
    auto layer = MakeLayer(kCurves);
    layer->GetTable()[255] = 200;
    layer->GetTable()[254] = 100;
    CQuickBitmap bitmap;
    // Each channel of pixel 0 probes another place at the table's end. Green at 254.5 gives 100 +
    // 0.5 x (200 - 100) = 150.
    MakeBitmap(bitmap, 3, 1, [](int x, int) { return Rgb{255, 254.5, x ? 0.0 : 254.0}; });
    layer->Apply(bitmap, 1.0);
    const Rgb p = PixelAt(bitmap, 0, 0);
    EXPECT_EQ(p.r, 200);                 // 255 reads entry 255 without interpolation
    EXPECT_NEAR(p.g, 150, 0.0101);       // halfway between entries 254 and 255
    EXPECT_EQ(p.b, 100);
}

TEST(HueCurves, GreyPixels)
{
    // Hue Shift keeps a grey grey whatever the curve.
    auto shift = MakeLayer(kHueShift);
    // 250 is far from the neutral 128, so the grey cannot survive merely because the table does
    // nothing. Only equal channels are required, not that level 90 is kept.
    std::memset(shift->GetTable(), 250, kLayerTableSize);
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 1, 1, [](int, int) { return Rgb{90, 90, 90}; });
    shift->Apply(bitmap, 1.0);
    Rgb p = PixelAt(bitmap, 0, 0);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);

    // Color Equalizer above 128 at hue 240 gives a grey saturation there (blue).
    auto equalizer = MakeLayer(kCurvesEQ);
    std::memset(equalizer->GetTable(), 192, kLayerTableSize);
    MakeBitmap(bitmap, 1, 1, [](int, int) { return Rgb{90, 90, 90}; });
    equalizer->Apply(bitmap, 1.0);
    p = PixelAt(bitmap, 0, 0);
    EXPECT_GT(p.b, p.r + 20);
    EXPECT_NEAR(p.r, p.g, 0.0101);
}

TEST(HlsConversion, RoundTripAndGrey)
{
    double h, l, s;
    CLayer::RgbToHls(120, 120, 120, h, l, s);
    EXPECT_EQ(s, 0);
    // A grey has no hue of its own, so the exact value 240 is a convention; the equalizer case
    // above turns blue because of it.
    EXPECT_EQ(h, 240);
    // One colour for each channel being the largest, since the hue is worked out differently in
    // each case.
    for (Rgb c : {Rgb{200, 40, 90}, Rgb{10, 250, 30}, Rgb{60, 60, 230}}) {
        CLayer::RgbToHls(c.r, c.g, c.b, h, l, s);
        double r, g, b;
        CLayer::HlsToRgb(h, l, s, r, g, b);
        EXPECT_NEAR(r, c.r, 2.5);
        EXPECT_NEAR(g, c.g, 2.5);
        EXPECT_NEAR(b, c.b, 2.5);
    }
}

TEST(Levels, IdentityChannelInversionAndClamping)
{
    // Channel 0 works on all three channels, 1 on red and 3 on blue. In "white point clamps" blue
    // 200 lies above the input white 100 and becomes 255, while red and green keep their 10.
    const struct {
        const char* name;
        int channel, inBlack, inWhite, outBlack, outWhite;
        double gamma;
        Rgb in, expected;
    } cases[] = {
        {"defaults", 0, 0, 255, 0, 255, 1, {12.34, 200.5, 255}, {12.34, 200.5, 255}},
        {"red only", 1, 0, 255, 255, 0, 1, {50, 50, 50}, {205, 50, 50}},
        {"inverted", 0, 0, 255, 255, 0, 1, {0, 100, 255}, {255, 155, 0}},
        {"black point clamps", 0, 50, 255, 0, 255, 1, {20, 50, 255}, {0, 0, 255}},
        {"white point clamps", 3, 0, 100, 0, 255, 1, {10, 10, 200}, {10, 10, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = MakeLayer(kLevels);
        // The indices do not follow the order of the struct's fields: gamma is parameter 3,
        // between input black (2) and input white (4).
        layer->SetParamValue(0, c.channel);
        layer->SetParamValue(2, c.inBlack);
        layer->SetParamValue(4, c.inWhite);
        layer->SetParamValue(6, c.outBlack);
        layer->SetParamValue(7, c.outWhite);
        layer->SetParamValue(3, c.gamma);
        CQuickBitmap bitmap;
        MakeBitmap(bitmap, 1, 1, [&](int, int) { return c.in; });
        layer->Apply(bitmap, 1.0);
        const Rgb p = PixelAt(bitmap, 0, 0);
        EXPECT_NEAR(p.r, c.expected.r, 0.0101);
        EXPECT_NEAR(p.g, c.expected.g, 0.0101);
        EXPECT_NEAR(p.b, c.expected.b, 0.0101);
    }
}

TEST(Levels, ResetButtons)
{
    auto layer = MakeLayer(kLevels);
    // Indexed by parameter number; places 1 and 5 are fillers that the loop below skips.
    const double moved[] = {2, 0, 30, 2.5, 200, 0, 20, 240};
    for (int i : {0, 2, 3, 4, 6, 7})
        layer->SetParamValue(i, moved[i]);
    // The second argument picks the button within entry 8. Black at 30 and output white at 240
    // must outlive the gamma reset.
    layer->OnParameterButton(8, 2);  // "Reset Gamma"
    EXPECT_EQ(layer->GetParamValue(3), 1);
    EXPECT_EQ(layer->GetParamValue(2), 30);
    EXPECT_EQ(layer->GetParamValue(7), 240);
    EXPECT_EQ(layer->OnParameterButton(8, 1), 1);  // "Reset All"
    for (int i : {0, 2, 6})
        EXPECT_EQ(layer->GetParamValue(i), 0) << i;
    EXPECT_EQ(layer->GetParamValue(4), 255);
    EXPECT_EQ(layer->GetParamValue(7), 255);
}

}  // namespace
