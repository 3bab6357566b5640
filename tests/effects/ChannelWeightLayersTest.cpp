/*
 * Checks the layers that weigh the colour channels by a point in a triangle. The point is held in
 * one parameter, its value and its extra being the two coordinates; it is turned into three corner
 * distances, and these into weights that a layer applies to the pixels. The tests follow that
 * path: first distances and weights alone, then whole layers on one-pixel or plain images whose
 * result can be worked out by hand. The Polarizer test calls the weight function itself to build
 * its expectation.
 */
#include "effects/ChannelWeightLayers.h"

#include "tests/effects/EffectLayerSupport.h"
#include "effects/LayerPixelsInternal.h"

#include <gtest/gtest.h>

namespace {

enum : int { kBw = 2, kOrton = 4, kPolarizer = 19 };

// The numbers fit corners at (0, 255), (127, 0) and (255, 255), with coordinates and lengths cut
// to whole numbers. For the first case 0.38 * 255 gives 96 and 0.383 * 255 gives 97; the distance
// to corner 1 is the root of 96^2 + 158^2 = 34180, so 184.
TEST(WeightTriangle, DistancesAndWeightsAtKnownPoints)
{
    const struct {
        double value, extra;
        int d1, d2, d3;
    } cases[] = {{0.38, 0.383, 184, 101, 224},  // a new layer's point: px 96, py 97
                 {0.7, 0.66, 198, 175, 116},    // Mysterious Light's point (178, 168)
                 {0, 1, 0, 284, 255},
                 {-1, 2, 0, 284, 255}};         // clamped into the triangle's square
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        int d[3];
        layer_pixels::TriangleDistances(c.value, c.extra, d);
        EXPECT_EQ(d[0], c.d1);
        EXPECT_EQ(d[1], c.d2);
        EXPECT_EQ(d[2], c.d3);
    }
    double w[3];
    layer_pixels::TriangleWeights(0, 1, w);
    // A weight is 1 on its corner and has fallen to 0 at distance 255, so on the first corner the
    // other two drop out.
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 0);  // 284 beyond 255: raised to 0
    EXPECT_EQ(w[2], 0);
}

// With the point at (0, 1) only the red weight is left. At (0.5, 0) the point lies on corner 2,
// the other two are more than 255 away, and pure blue therefore adds nothing to the grey.
TEST(BwFilter, MixesAndDesaturation)
{
    const struct {
        const char* name;
        double desaturation, point, pointExtra;
        int mode;
        Rgb in, expected;
    } cases[] = {
        {"no desaturation", 0, 0.38, 0.383, 0, {200.5, 40, 90}, {200.5, 40, 90}},
        {"linear grey is red at the red corner", 100, 0, 1, 0, {200, 40, 90}, {200, 200, 200}},
        {"hard light turns pure blue black", 100, 0.5, 0, 2, {0, 0, 255}, {0, 0, 0}},
        {"heavy sky, red corner", 100, 0, 1, 1, {100, 50, 20}, {100 + 0.001 + 55, 155.001, 155.001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQuickBitmap bitmap;
        MakeBitmap(bitmap, 1, 1, [&](int, int) { return c.in; });
        auto layer = MakeLayer(kBw);
        layer->SetParamValue(0, c.desaturation);
        layer->SetParamValue(2, c.point);
        // Value and extra of parameter 2 are the two halves of one point, so both have to be set.
        layer->SetParamExtra(2, c.pointExtra);
        layer->SetParamValue(4, c.mode);
        layer->Apply(bitmap, 1.0);
        const Rgb p = PixelAt(bitmap, 0, 0);
        // Pixels are kept in hundredths, so a stored value may be off by one hundredth; the rest
        // is slack for rounding.
        EXPECT_NEAR(p.r, c.expected.r, 0.0101);
        EXPECT_NEAR(p.g, c.expected.g, 0.0101);
        EXPECT_NEAR(p.b, c.expected.b, 0.0101);
    }
}

TEST(ChannelWeightLayers, ResetLeavesThePointAt038)
{
    for (int type : {kBw, kOrton}) {
        SCOPED_TRACE(type);
        auto layer = MakeLayer(type);
        EXPECT_EQ(layer->GetParamExtra(2), 0.383);
        layer->SetParamValue(0, 3);
        layer->SetParamValue(2, 0.9);
        EXPECT_EQ(layer->OnParameterButton(3, 1), 1);
        EXPECT_EQ(layer->GetParamValue(0), type == kBw ? 100 : 70);
        // The button writes 0.38 to both coordinates, whereas a new layer has 0.383 as its second.
        // That moves the point by one step: 0.38 * 255 is cut to 96 instead of 97.
        EXPECT_EQ(layer->GetParamValue(2), 0.38);
        EXPECT_EQ(layer->GetParamExtra(2), 0.38);
    }
}

// In a grey pixel twice any channel equals the sum of the other two, so there is no excess to
// shift by, whatever the strength.
TEST(Polarizer, ZeroStrengthAndGreyPixelsStay)
{
    const struct {
        double strength;
        Rgb in, expected;
    } cases[] = {{0, {200, 40, 90}, {200, 40, 90}},
                 {85, {77.5, 77.5, 77.5}, {77.5, 77.5, 77.5}},
                 {100, {0, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        CQuickBitmap bitmap;
        MakeBitmap(bitmap, 1, 1, [&](int, int) { return c.in; });
        auto layer = MakeLayer(kPolarizer);
        layer->SetParamValue(0, c.strength);
        layer->Apply(bitmap, 1.0);
        const Rgb p = PixelAt(bitmap, 0, 0);
        EXPECT_NEAR(p.r, c.expected.r, 1e-9);
        EXPECT_NEAR(p.g, c.expected.g, 1e-9);
        EXPECT_NEAR(p.b, c.expected.b, 1e-9);
    }
    // Every channel moves by the same weighted excess D, times the strength.
    double w[3];
    // Uses (0.8, 0.8) and below 0.85 because the layer runs with its default point and strength.
    layer_pixels::TriangleWeights(0.8, 0.8, w);
    const double sum = w[0] + w[1] + w[2];
    // Each term is twice a channel less the sum of the other two: 400 - 200 for red, 200 - 300 for
    // green and for blue. Dividing by the sum makes the weights add up to 1.
    const double d = 0.5 * (w[2] / sum * (200 - 300) + w[1] / sum * (200 - 300) +
                            w[0] / sum * (400 - 200));
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 1, 1, [](int, int) { return Rgb{200, 100, 100}; });
    MakeLayer(kPolarizer)->Apply(bitmap, 1.0);
    EXPECT_NEAR(PixelAt(bitmap, 0, 0).r, 200 - 0.85 * d, 0.0101);
    EXPECT_NEAR(PixelAt(bitmap, 0, 0).g, 100 - 0.85 * d, 0.0101);
}

TEST(Orton, GreyIsBrightenedThenMultipliedByItsCopy)
{
    // Weights sum to 1, so Y' = 128.001; brightened b = 255 - (255 - c)^2 / 255; at radius 0
    // the copy is not blurred and holds the integer part of b.
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 20, 14, [](int, int) { return Rgb{128, 128, 128}; });
    auto layer = MakeLayer(kOrton);
    layer->SetParamValue(0, 0);
    layer->Apply(bitmap, 0.5);
    double y = 128, cb = 128, cr = 128;
    RgbToYCbCr(y, cb, cr);
    y = 128.001;
    YCbCrToRgb(y, cb, cr);
    const double bright = 255 - (255 - y) * (255 - y) / 255;
    // In numbers: 128.001 brightens to about 191.75, the copy holds 191, and 191.75 * 191 / 255 is
    // about 143.62.
    const double expected = bright * int(bright) / 255;
    // Two opposite corners and the middle must agree, so the image border gets no different
    // treatment.
    for (auto [x, yy] : {std::pair{0, 0}, std::pair{10, 7}, std::pair{19, 13}})
        EXPECT_NEAR(PixelAt(bitmap, x, yy).r, expected, 0.0101);

    // With a radius the multiplied copy is blurred: a black square darkens its surround.
    CQuickBitmap sharp;
    const auto square = [](int x, int y) {
        return x >= 15 && x < 25 && y >= 15 && y < 25 ? Rgb{0, 0, 0} : Rgb{128, 128, 128};
    };
    MakeBitmap(sharp, 40, 40, square);
    layer->Apply(sharp, 1.0);
    MakeBitmap(bitmap, 40, 40, square);
    layer->SetParamValue(0, 70);
    layer->Apply(bitmap, 1.0);
    // Row 13 is two rows above the black square. At radius 0 it is unaffected by it; at 70 the
    // blurred copy carries black into it.
    EXPECT_LT(PixelAt(bitmap, 20, 13).r, PixelAt(sharp, 20, 13).r - 5);
}

}  // namespace
