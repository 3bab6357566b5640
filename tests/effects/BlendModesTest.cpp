/*
 * Checks the blend arithmetic at two levels: BlendChannel on single values, and BlendImages on
 * whole bitmaps, where results are stored as a byte plus hundredths. Hand-worked values fix the
 * formulas on one-pixel images, and the row kernels are then compared with their scalar twins and
 * with a single-threaded run on larger random images. BlendImages writes its result into its last
 * argument, so a test that needs the old composite, or compares two runs, copies it first. The
 * last test covers CopyBitmapInto, including whether the destination ends up with a fraction
 * plane.
 */
#include "effects/BlendKernels.h"
#include "effects/CLayerMaster.h"

#include "tests/effects/LayerTestSupport.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each mode over two pairs (layer 200 over 100, layer 60 over 180) and its edges.
struct ModeCase {
    int mode;
    // The exact result before storage, already limited to 0..255; Stored() turns it into what a
    // bitmap can hold.
    double l, d, expected;
};

// Modes with two branches switch at 128, and several switch on the composite D rather than the
// layer L. Overlay at D 128 already takes the screen branch, which the 60 over 128 row pins.
// Linear light is L + 2D - 255 below the switch (200 + 200 - 255 = 145) and L + 2(D - 128) from it
// on (60 + 104 = 164, not 165). Color dodge divides L by 255 - D: 60 * 255 / 75 = 204. The rows
// with 0 or 255 hold the cases where a divisor would be zero.
const ModeCase kModeCases[] = {
    {kBlendNormal, 200, 100, 200},
    {kBlendNormal, 60, 180, 60},
    {kBlendMultiply, 200, 100, 20000.0 / 255},
    {kBlendMultiply, 60, 180, 10800.0 / 255},
    {kBlendScreen, 200, 100, 255 - 55.0 * 155 / 255},
    {kBlendScreen, 60, 180, 255 - 195.0 * 75 / 255},
    {kBlendOverlay, 200, 100, 40000.0 / 255},
    {kBlendOverlay, 60, 180, 255 - 195.0 * 75 * 2 / 255},
    {kBlendOverlay, 60, 128, 255 - 195.0 * 127 * 2 / 255},
    {kBlendDarken, 200, 100, 100},
    {kBlendDarken, 60, 180, 60},
    {kBlendLighten, 200, 100, 200},
    {kBlendLighten, 60, 180, 180},
    {kBlendSoftLight, 200, 100, 164.0 * 2 * 100 / 255},
    {kBlendSoftLight, 60, 180, 255 - 161.0 * 75 * 2 / 255},
    {kBlendHardLight, 200, 100, 255 - 55.0 * 155 * 2 / 255},
    {kBlendHardLight, 60, 180, 60.0 * 180 * 2 / 255},
    {kBlendDifference, 200, 100, 100},
    {kBlendDifference, 60, 180, 120},
    {kBlendColorDodge, 200, 100, 255},
    {kBlendColorDodge, 60, 180, 204},
    {kBlendColorDodge, 10, 255, 255},
    {kBlendColorDodge, 0, 255, 255},
    {kBlendColorBurn, 200, 100, 255 - 55.0 * 255 / 100},
    {kBlendColorBurn, 60, 180, 0},
    {kBlendColorBurn, 200, 0, 0},
    {kBlendColorBurn, 255, 0, 0},
    {kBlendLinearDodge, 200, 100, 255},
    {kBlendLinearDodge, 60, 180, 240},
    {kBlendLinearBurn, 200, 100, 45},
    {kBlendLinearBurn, 60, 180, 0},
    {kBlendLinearBurn, 75, 180, 0},
    {kBlendLinearLight, 200, 100, 145},
    {kBlendLinearLight, 20, 100, 0},
    {kBlendLinearLight, 60, 180, 164},
    {kBlendLinearLight, 200, 180, 255},
    {kBlendVividLight, 200, 100, 255 - 55.0 * 255 / 200},
    {kBlendVividLight, 60, 180, 60.0 * 255 / 151},
    {kBlendVividLight, 100, 0, 0},
    {kBlendVividLight, 10, 10, 0},
    {kBlendVividLight, 250, 200, 255},
    {kBlendPinLight, 200, 100, 200},
    {kBlendPinLight, 200, 60, 120},
    {kBlendPinLight, 60, 180, 104},
    {kBlendPinLight, 200, 180, 200},
    {kBlendReflect, 200, 100, 255},
    {kBlendReflect, 60, 180, 48},
    {kBlendReflect, 0, 255, 255},
    {kBlendGlow, 200, 100, 10000.0 / 55},
    {kBlendGlow, 60, 180, 32400.0 / 195},
    {kBlendGlow, 255, 10, 255},
    {kBlendGlow, 255, 0, 255},
    {kBlendNegation, 200, 100, 210},
    {kBlendNegation, 60, 180, 240},
    {kBlendExclusion, 200, 100, 300 - 40000.0 / 255},
    {kBlendExclusion, 60, 180, 240 - 21600.0 / 255},
    {kBlendAdd, 200, 100, 255},
    {kBlendAdd, 60, 180, 240},
    {kBlendSubtract, 200, 100, 45},
    {kBlendSubtract, 60, 180, 0},
    {kBlendMaskLayer, 200, 100, 200},
    {kBlendMaskLayer, 60, 180, 60},
};

// The stored level: the byte and the hundredths, each truncated and clamped on its own.
double Stored(double v)
{
    // Truncation, not rounding: 20000 / 255 = 78.431 is stored as 78 and 43, and reads back as
    // 78.43.
    const double whole = std::trunc(v);
    // The small addend keeps a fraction that should be a whole number of hundredths, but comes out
    // a hair below it in binary, from losing one hundredth.
    const double hundredths = std::trunc((v - whole) * 100 + 1e-6);
    return std::clamp(whole, 0.0, 255.0) + std::clamp(hundredths, 0.0, 255.0) * 0.01;
}

// The direct call is held to the exact value, the image path to the truncated one, so a failure
// shows whether the formula or the storage is off.
TEST(BlendModes, EveryChannelModeOverChosenPairs)
{
    // Indexed by mode number, so a case's mode must lie below kBlendModeCount.
    bool seen[kBlendModeCount] = {};
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(testing::Message() << BlendModeName(c.mode) << " L " << c.l << " D " << c.d);
        seen[c.mode] = true;
        EXPECT_NEAR(BlendChannel(c.mode, c.l, c.d), c.expected, 1e-9);

        // Through the image kernel: one grey pixel, stored as byte and hundredths.
        CQuickBitmap layer, composite;
        MakeBitmap(layer, 1, 1, [&](int, int) { return Rgb{c.l, c.l, c.l}; });
        MakeBitmap(composite, 1, 1, [&](int, int) { return Rgb{c.d, c.d, c.d}; });
        // Opacity 255 is full strength, so the pixel holds the pure mode result with no share of
        // the old composite.
        BlendImages(c.mode, 255, layer, composite);
        EXPECT_NEAR(PixelAt(composite, 0, 0).g, Stored(c.expected), 1e-9);
    }
    // Fails when a mode has no row in kModeCases. The range from hue to luminosity is left out
    // because those modes need all three channels at once; ColourModelModes tests them.
    for (int m = 0; m < kBlendModeCount; ++m) {
        if (m < kBlendHue || m > kBlendLuminosity) {
            EXPECT_TRUE(seen[m]) << BlendModeName(m);
        }
    }
}

// Each pair must agree in every pixel at a partial opacity too, so the mixing step is compared
// along with the formula.
TEST(BlendModes, AddAndSubtractEqualLinearDodgeAndBurn)
{
    CQuickBitmap layer, below;
    MakeRandomBitmap(layer, 37, 11, 1);
    MakeRandomBitmap(below, 37, 11, 2);
    const struct {
        int mode, same;
    } pairs[] = {{kBlendAdd, kBlendLinearDodge}, {kBlendSubtract, kBlendLinearBurn}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(BlendModeName(p.mode));
        CQuickBitmap a, b;
        a.Copy(below);
        b.Copy(below);
        BlendImages(p.mode, 200, layer, a);
        BlendImages(p.same, 200, layer, b);
        EXPECT_TRUE(SamePixels(a, b));
    }
}

TEST(BlendModes, ColourModelModes)
{
    // Worked for hue: composite 200, 100, 50 has lightness (200 + 50) / 2 = 125 and saturation 150
    // / 250 = 0.6, so pure red gives 125 * 1.6 = 200 and 125 * 0.4 = 50. For saturation, the grey
    // layer supplies 0, which leaves grey at 125.
    const struct {
        int mode;
        Rgb l, d, expected;
    } cases[] = {
        // A grey layer has hue 0: red at the composite's lightness and saturation.
        {kBlendHue, {128, 128, 128}, {200, 100, 50}, {200, 50, 50}},
        {kBlendSaturation, {128, 128, 128}, {200, 100, 50}, {125, 125, 125}},
        {kBlendColor, {255, 0, 0}, {100, 100, 100}, {200, 0, 0}},
        {kBlendLuminosity, {255, 255, 255}, {200, 100, 50}, {255, 255, 255}},
        {kBlendLuminosity, {0, 0, 0}, {200, 100, 50}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(BlendModeName(c.mode));
        CQuickBitmap layer, composite;
        MakeBitmap(layer, 1, 1, [&](int, int) { return c.l; });
        MakeBitmap(composite, 1, 1, [&](int, int) { return c.d; });
        BlendImages(c.mode, 255, layer, composite);
        const Rgb got = PixelAt(composite, 0, 0);
        // A rounding error just below a hundredth is truncated to the next lower one, so the
        // tolerance is one hundredth and a little more.
        EXPECT_NEAR(got.r, c.expected.r, 0.011);
        EXPECT_NEAR(got.g, c.expected.g, 0.011);
        EXPECT_NEAR(got.b, c.expected.b, 0.011);
    }
    double h, l, s;
    // The outputs come in the order hue, lightness, saturation, and hue runs from 0 to 1, so blue
    // is 2/3.
    CLayerMaster::RgbToHsl(0, 0, 255, h, l, s);
    EXPECT_NEAR(h, 2.0 / 3, 1e-12);
    EXPECT_EQ(l, 0.5);
    EXPECT_EQ(s, 1);
    CLayerMaster::RgbToHsl(255, 0, 128, h, l, s);
    EXPECT_GT(h, 0.5);  // a negative hue wraps round
    // Hues outside 0..1 wrap first: -0.9 becomes 0.1, on the rising edge at 0.2 + 0.6 * 6 * 0.1.
    // 1.2 becomes 0.2, on the plateau at 0.8. 0.6 is on the falling edge and 0.9 on the floor at
    // 0.2.
    const struct {
        double h, expected;
    } hues[] = {{-0.9, 0.2 + 0.6 * 0.6}, {1.2, 0.8}, {0.6, 0.2 + 0.6 * 0.4}, {0.9, 0.2}};
    for (const auto& c : hues)
        EXPECT_NEAR(CLayerMaster::HueToComponent(0.2, 0.8, c.h), c.expected, 1e-12) << c.h;
}

TEST(BlendModes, OpacityMixesWithTheComposite)
{
    CQuickBitmap layer, composite;
    MakeBitmap(layer, 2, 1, [](int x, int) { return x ? Rgb{250, 0, 10} : Rgb{100, 100, 100}; });
    MakeBitmap(composite, 2, 1, [](int x, int) { return x ? Rgb{50, 200, 30} : Rgb{20, 20, 20}; });
    CQuickBitmap unchanged;
    unchanged.Copy(composite);
    // Percent is scaled to the 0..255 opacity that BlendImages takes. At zero the composite must
    // come back unchanged, which the next call also relies on for its starting values.
    BlendImages(kBlendNormal, 0 * 0.01 * 255, layer, composite);
    EXPECT_TRUE(SamePixels(composite, unchanged));
    // Half strength gives the mean of both images: (250 + 50) / 2 = 150 in red of the right pixel.
    BlendImages(kBlendNormal, 50 * 0.01 * 255, layer, composite);
    EXPECT_EQ(PixelAt(composite, 1, 0).r, 150);
    EXPECT_EQ(PixelAt(composite, 1, 0).g, 100);
    EXPECT_EQ(PixelAt(composite, 1, 0).b, 20);
    EXPECT_EQ(PixelAt(composite, 0, 0).r, 60);

    // Unknown modes leave the composite; only the common area is blended.
    CQuickBitmap small;
    MakeBitmap(small, 1, 1, [](int, int) { return Rgb{1, 2, 3}; });
    CQuickBitmap before;
    before.Copy(composite);
    BlendImages(27, 255, small, composite);
    EXPECT_TRUE(SamePixels(composite, before));
    // The 1 x 1 layer covers only the left pixel, so the right one keeps the 150 from the
    // half-strength blend.
    BlendImages(kBlendNormal, 255, small, composite);
    EXPECT_EQ(PixelAt(composite, 0, 0).b, 3);
    EXPECT_EQ(PixelAt(composite, 1, 0).r, 150);
}

// The row kernels against the pixel-by-pixel twin, on awkward sizes, every mode, three
// opacities, with and without hundredths; and threaded against one thread.
TEST(BlendModes, KernelsMatchTheScalarTwinBitForBit)
{
    const struct {
        int w, h;
        bool layerHundredths, compositeHundredths;
    } sizes[] = {{1, 1, true, true}, {7, 5, true, false}, {33, 17, false, true}, {263, 131, true, true}};
    for (const auto& size : sizes) {
        CQuickBitmap layer, below, mask;
        MakeRandomBitmap(layer, size.w, size.h, 11, size.layerHundredths);
        MakeRandomBitmap(below, size.w, size.h, 12, size.compositeHundredths);
        MakeRandomBitmap(mask, size.w, size.h, 13, false);
        // The upper bound is inclusive on purpose: kBlendModeCount itself is no valid mode, and
        // both versions must treat it alike.
        for (int mode = 0; mode <= kBlendModeCount; ++mode)
            for (double o : {255.0, 127.5, 0.0}) {
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " mode " << mode << " o " << o);
                CQuickBitmap fast, slow, serial;
                fast.Copy(below);
                slow.Copy(below);
                serial.Copy(below);
                BlendImages(mode, o, layer, fast);
                BlendImagesScalar(mode, o, layer, slow);
                ASSERT_TRUE(SamePixels(fast, slow));
                SetParallelThreadCount(1);
                BlendImages(mode, o, layer, serial);
                // Set back before the assertion, because a failing ASSERT leaves the test at once
                // and would otherwise keep later tests on one thread.
                SetParallelThreadCount(0);
                ASSERT_TRUE(SamePixels(fast, serial));
            }
        for (int opacity : {100, 37, 0}) {
            SCOPED_TRACE(opacity);
            CQuickBitmap fast, slow;
            // The second argument is both input and result, so each version starts from its own
            // copy of the layer.
            fast.Copy(layer);
            slow.Copy(layer);
            MixThroughMask(below, fast, mask, opacity);
            MixThroughMaskScalar(below, slow, mask, opacity);
            ASSERT_TRUE(SamePixels(fast, slow));
        }
    }
}

}  // namespace

namespace {

TEST(BlendModes, CopyBitmapIntoReusesOrRebuildsTheDestination)
{
    CQuickBitmap src, plain;
    MakeRandomBitmap(src, 263, 131, 21);
    MakeRandomBitmap(plain, 263, 131, 22, false);
    // The first case can keep the destination as it is; the others differ in size or in having a
    // fraction plane. Both sources are 263 x 131, which the byte count below depends on.
    const struct {
        const char* what;
        int w, h;
        bool hundredths;
        const CQuickBitmap* from;
    } cases[] = {{"same size and plane", 263, 131, true, &src},
                 {"other size", 5, 3, true, &src},
                 {"plane to none", 263, 131, true, &plain},
                 {"none to plane", 263, 131, false, &src}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CQuickBitmap dst;
        MakeRandomBitmap(dst, c.w, c.h, 23, c.hundredths);
        CopyBitmapInto(dst, *c.from);
        EXPECT_TRUE(SamePixels(dst, *c.from));
        EXPECT_EQ(dst.GetFraction() != nullptr, c.from->GetFraction() != nullptr);
        // Compares all four bytes of each pixel, with rows following each other without padding.
        EXPECT_EQ(std::memcmp(dst.GetBits(), c.from->GetBits(), size_t(263) * 131 * 4), 0);
    }
    CQuickBitmap empty, dst;
    MakeRandomBitmap(dst, 3, 3, 24);
    // Copying an invalid bitmap must also invalidate the destination, not leave the old 3 x 3
    // picture in it.
    CopyBitmapInto(dst, empty);
    EXPECT_FALSE(dst.IsValid());
}

}  // namespace
