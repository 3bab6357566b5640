/*
 * Checks the colour layers that work on each pixel by itself: brightness and contrast, hue and
 * saturation, vibrance, tint and invert. Most tests make a layer by its type number, set
 * parameters by index, apply it to a small bitmap in place and compare with a value worked out
 * from the formula. Random bitmaps serve where the expected result is the input itself, a constant
 * or the result of another run. Because Apply overwrites its input, a copy has to be taken
 * beforehand wherever the original is needed.
 */
#include "effects/ColorLayers.h"

#include "tests/effects/EffectLayerSupport.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// One stored hundredth plus a little room for floating-point error.
constexpr double kHundredth = 0.0100001;

enum : int { kInvert = 3, kTint = 12, kBrContrast = 16, kHueSat = 17, kVibrance = 23 };

TEST(BrightnessContrast, ZeroZeroLeavesEveryByteAndHundredth)
{
    for (int lum : {0, 1}) {
        SCOPED_TRACE(lum);
        CQuickBitmap bitmap, before;
        MakeRandomBitmap(bitmap, 13, 7, 5);
        CopyBitmap(before, bitmap);
        auto layer = MakeLayer(kBrContrast);
        layer->SetParamValue(2, lum);
        EXPECT_EQ(layer->Apply(bitmap, 1.0), 1);
        // Compared byte for byte, since a tolerance would hide the small loss of a trip through
        // YCbCr in the luminance mode. Bits holds 4 bytes per pixel, Fraction 3.
        EXPECT_EQ(std::memcmp(bitmap.Bits, before.Bits, size_t(13) * 7 * 4), 0);
        EXPECT_EQ(std::memcmp(bitmap.Fraction, before.Fraction, size_t(13) * 7 * 3), 0);
    }
}

// At contrast -100 the curve is flat at 0.5, so the brightness no longer has any effect and each
// level lands on 0.5 * 255 = 127.5.
TEST(BrightnessContrast, ContrastMinus100GivesMidLevelWhateverTheBrightness)
{
    for (double brightness : {-100.0, 0.0, 70.0}) {
        SCOPED_TRACE(brightness);
        // Every channel on its own becomes 127.5.
        CQuickBitmap bitmap;
        MakeRandomBitmap(bitmap, 5, 4, 9);
        auto layer = MakeLayer(kBrContrast);
        layer->SetParamValue(0, brightness);
        layer->SetParamValue(1, -100);
        layer->SetParamValue(2, 0);
        layer->Apply(bitmap, 1.0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const Rgb p = PixelAt(bitmap, x, y);
                EXPECT_NEAR(p.r, 127.5, 1e-9);
                EXPECT_NEAR(p.g, 127.5, 1e-9);
                EXPECT_NEAR(p.b, 127.5, 1e-9);
            }
        // On the luminance only, Y becomes 127.5 and the chroma stays.
        MakeBitmap(bitmap, 2, 1, [](int x, int) { return x ? Rgb{200, 120, 40} : Rgb{90, 90, 90}; });
        layer->SetParamValue(2, 1);
        layer->Apply(bitmap, 1.0);
        // The conversion works in place: these start as R, G, B and hold Y, Cb, Cr afterwards. Y
        // is then replaced by 127.5 and the kept chroma converted back, which also applies the
        // same limits as the layer.
        double y = 200, cb = 120, cr = 40;
        RgbToYCbCr(y, cb, cr);
        double r = 127.5, g = cb, b = cr;
        YCbCrToRgb(r, g, b);
        const Rgb coloured = PixelAt(bitmap, 1, 0), grey = PixelAt(bitmap, 0, 0);
        EXPECT_NEAR(coloured.r, r, kHundredth);
        EXPECT_NEAR(coloured.g, g, kHundredth);
        EXPECT_NEAR(coloured.b, b, kHundredth);
        EXPECT_NEAR(grey.r, grey.g, kHundredth);
        EXPECT_NEAR(grey.g, grey.b, kHundredth);
    }
}

TEST(BrightnessContrast, CurveEndsAndBrightnessStep)
{
    const struct {
        // Positive brightness moves x towards 1: 0.2 + 0.5 * 0.8 = 0.6. Negative brightness scales
        // it down: 0.8 * 0.5 = 0.4. Contrast 0.5 bends the lower half as 0.5 * (2 * 0.25)^2 =
        // 0.125, and the upper half mirrors this with 2 * (1 - x), which is 0.8 for x = 0.6.
        double b, k, x, expected;
    } cases[] = {{0, 0, 0.3, 0.3},   {0.5, 0, 0.2, 0.6},  {-0.5, 0, 0.8, 0.4},
                 {0, -1, 0.9, 0.5},  {0, 0.95, 0.6, 1 - 0.5 * std::pow(0.8, 10)},
                 {0, 0.5, 0.25, 0.5 * 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(BrightnessContrastCurve(c.b, c.k, c.x), c.expected, 1e-12);
    }
}

TEST(ColorLayers, ResetButtonsZeroTheirSliders)
{
    auto contrast = MakeLayer(kBrContrast);
    contrast->SetParamValue(0, 40);
    contrast->SetParamValue(1, -30);
    contrast->SetParamValue(2, 0);
    // The button's own index follows the sliders: 3 here, 4 for the hue layer. There the reset
    // also clears parameter 3, while here parameter 2 is left alone.
    EXPECT_EQ(contrast->OnParameterButton(3, 1), 1);
    EXPECT_EQ(contrast->GetParamValue(0), 0);
    EXPECT_EQ(contrast->GetParamValue(1), 0);
    EXPECT_EQ(contrast->GetParamValue(2), 0);  // "Apply to Luminance Only" kept

    auto hue = MakeLayer(kHueSat);
    for (int i = 0; i < 3; ++i)
        hue->SetParamValue(i, 50);
    hue->SetParamValue(3, 1);
    EXPECT_EQ(hue->OnParameterButton(4, 1), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hue->GetParamValue(i), 0) << i;
}

TEST(HueSaturation, ColorizeExtremesAndSaturationFloor)
{
    // A grey of 100: S = 128, L = 100 (below 128), so m2 = 383 x 100 / 65025.
    const double m2 = 383.0 * 100 / 65025, m1 = 200.0 / 255 - m2;
    const struct {
        double hue, sat;
        Rgb expected;
    } cases[] = {{-180, 0, {m2 * 255, m1 * 255, m1 * 255}},  // hue 0: red
                 {180, 0, {m2 * 255, m1 * 255, m1 * 255}},   // hue 255 wraps to red
                 {0, -100, {100, 100, 100}}};                // S' = 0: grey of L'
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        CQuickBitmap bitmap;
        MakeBitmap(bitmap, 3, 2, [](int, int) { return Rgb{100, 100, 100}; });
        auto layer = MakeLayer(kHueSat);
        layer->SetParamValue(0, c.hue);
        layer->SetParamValue(1, c.sat);
        layer->SetParamValue(3, 1);
        layer->Apply(bitmap, 1.0);
        const Rgb p = PixelAt(bitmap, 2, 1);
        EXPECT_NEAR(p.r, c.expected.r, kHundredth);
        EXPECT_NEAR(p.g, c.expected.g, kHundredth);
        EXPECT_NEAR(p.b, c.expected.b, kHundredth);
        // Apply changes the layer as well as the pixels: with colorize on it sets this extra and
        // asks for a panel refresh. With colorize off, as in the next test, PanelRefresh stays 0.
        EXPECT_EQ(layer->GetParamExtra(0), 20);
        EXPECT_EQ(layer->PanelRefresh, 1);
    }
}

TEST(HueSaturation, SlidersAtZeroReproduceTheImageWithinTheConversion)
{
    CQuickBitmap bitmap, before;
    MakeRandomBitmap(bitmap, 17, 9, 21);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kHueSat);
    layer->Apply(bitmap, 1.0);
    // Zero sliders do not have to return the exact input, unlike brightness and contrast at zero,
    // so only a bound on the loss is tested.
    EXPECT_LT(MaxLevelDifference(bitmap, before), 1.5);  // saturation over 511 loses a little
    EXPECT_EQ(layer->PanelRefresh, 0);

    // Saturation -100 makes every pixel grey.
    layer->SetParamValue(1, -100);
    // Runs on the result of the first Apply, which is fine because any input must end up grey. The
    // channels must then match exactly.
    layer->Apply(bitmap, 1.0);
    const Rgb p = PixelAt(bitmap, 4, 4);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
}

TEST(Vibrance, AmountZeroIsIdentityAndGreyGainsAlmostNothing)
{
    CQuickBitmap bitmap, before;
    MakeRandomBitmap(bitmap, 11, 6, 3);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kVibrance);
    layer->SetParamValue(0, 0);
    layer->Apply(bitmap, 1.0);
    EXPECT_LE(MaxLevelDifference(bitmap, before), kHundredth);

    MakeBitmap(bitmap, 1, 1, [](int, int) { return Rgb{120, 120, 120}; });
    layer->SetParamValue(0, 5);
    layer->Apply(bitmap, 1.0);
    const Rgb p = PixelAt(bitmap, 0, 0);
    EXPECT_NEAR(p.r, 120, kHundredth);
    EXPECT_NEAR(p.b, 120, kHundredth);

    // Mid saturation gains the most: (200, 100, 100) has S = 0.5.
    MakeBitmap(bitmap, 1, 1, [](int, int) { return Rgb{200, 100, 100}; });
    layer->SetParamValue(0, 1);
    layer->Apply(bitmap, 1.0);
    // The gain is a quarter of the bell curve's peak, 0.25 / 2.5066, about 0.0997. Saturation
    // becomes 0.5997, and with the largest channel staying at 200 green drops from 100 to about
    // 80.05.
    const double s2 = 0.5 + 0.25 / std::sqrt(2 * 3.141592653589793);
    EXPECT_NEAR(PixelAt(bitmap, 0, 0).g, (1 - s2) * 200, kHundredth);
}

TEST(PerPixelLayers, TintClampsAndInvertKeepsHundredths)
{
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 2, 1, [](int x, int) { return x ? Rgb{240.5, 10, 20} : Rgb{100.25, 0, 254}; });
    // The default tint adds 30 to red and takes 30 from blue. Pixel 0 has room for both; pixel 1
    // would reach 270.5 and -10, so its bytes stop at 255 and 0.
    MakeLayer(kTint)->Apply(bitmap, 1.0);
    const BYTE* clamped = bitmap.Bits + 4;  // pixel (1, 0): B, G, R
    EXPECT_EQ(clamped[2], 255);
    EXPECT_EQ(clamped[0], 0);
    EXPECT_NEAR(PixelAt(bitmap, 0, 0).r, 130.25, 1e-9);
    EXPECT_NEAR(PixelAt(bitmap, 0, 0).b, 224, 1e-9);

    auto invert = MakeLayer(kInvert);
    invert->SetParamValue(1, 0);  // green kept
    MakeBitmap(bitmap, 1, 1, [](int, int) { return Rgb{100.25, 7, 254}; });
    invert->Apply(bitmap, 1.0);
    const Rgb p = PixelAt(bitmap, 0, 0);
    // The whole value is inverted, hundredths included: 255 - 100.25 = 154.75, not 155.25.
    EXPECT_NEAR(p.r, 154.75, 1e-9);
    EXPECT_EQ(p.g, 7);
    EXPECT_EQ(p.b, 1);
}

TEST(PerPixelLayers, ThreadedEqualsOneThreadAtAwkwardSizes)
{
    for (int type : {kBrContrast, kHueSat, kVibrance}) {
        // A single pixel, a wide image of only three rows and a narrow one of many rows divide
        // very differently among threads.
        for (auto size : {std::pair{1, 1}, std::pair{257, 3}, std::pair{31, 130}}) {
            SCOPED_TRACE(type);
            CQuickBitmap serial, threaded;
            MakeRandomBitmap(serial, size.first, size.second, 77);
            // Copied before the first Apply, so both runs start from the same pixels. The same
            // layer serves both, so its parameters are identical too.
            CopyBitmap(threaded, serial);
            auto layer = MakeLayer(type);
            layer->SetParamValue(0, 35);
            layer->SetParamValue(1, 20);
            SetParallelThreadCount(1);
            layer->Apply(serial, 1.0);
            // The count is a global setting, so the loop must end with 0; otherwise later tests
            // would stay on one thread.
            SetParallelThreadCount(0);
            layer->Apply(threaded, 1.0);
            EXPECT_TRUE(SamePixels(serial, threaded));
        }
    }
}

}  // namespace
