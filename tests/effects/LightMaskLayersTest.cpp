/*
 * Checks two light layers at two levels: the byte mask each one builds, and the pixels that come
 * out when the mask and the shading tables are applied. The mask tests call BuildMask on a layer
 * object and read Mask().Data(), one byte per pixel in row order, 255 where the picture is kept
 * and 0 where the shading acts in full. The pixel tests create the layer by its type number, set
 * parameters by index and call Apply on a bitmap in place. Expected corner values are computed
 * again in the test by a small formula of its own.
 */
#include "effects/LightMaskLayers.h"

#include "tests/effects/EffectLayerSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

enum : int { kVignette = 10, kMysterious = 11 };

TEST(LightMaskLayers, SmallBitmapsAreLeftUnchanged)
{
    // Four pixels in either direction are too few for a mask; Apply still returns 1 but must not
    // touch a pixel.
    for (int type : {kVignette, kMysterious})
        for (auto size : {std::pair{4, 30}, std::pair{30, 4}, std::pair{1, 1}}) {
            SCOPED_TRACE(type);
            CQuickBitmap bitmap, before;
            MakeRandomBitmap(bitmap, size.first, size.second, 2);
            CopyBitmap(before, bitmap);
            EXPECT_EQ(MakeLayer(type)->Apply(bitmap, 1.0), 1);
            EXPECT_TRUE(SamePixels(bitmap, before));
        }
}

TEST(Vignette, MaskShape)
{
    CLayerVignette layer;
    // Mask values are truncated, not rounded: half of 255 is 127.5 and gives 127, three quarters
    // is 191.25 and gives 191.
    const struct {
        double size;
        int x, y, expected;
    } cases[] = {{0.5, 20, 15, 255},  // centre
                 {0.5, 0, 15, 0},     // edge midpoints lie on the ellipse
                 {0.5, 20, 0, 0},
                 {1, 0, 0, 127},      // corners at circle size 1: r = 1/2
                 {0.5, 30, 15, 191}}; // dx = 10, rx = 20: (1 - 1/4) x 255
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        layer.BuildMask(40, 30, c.size, 0.5, 0.5, 0);
        ASSERT_NE(layer.Mask().Data(), nullptr);
        EXPECT_EQ(layer.Mask().Data()[c.y * 40 + c.x], c.expected) << c.x << "," << c.y;
    }
    // The layer still holds the 40 x 30 mask of the last case, so a null pointer here also shows
    // that the old mask is dropped.
    layer.BuildMask(4, 30, 0.5, 0.5, 0.5, 0);
    EXPECT_EQ(layer.Mask().Data(), nullptr);
}

TEST(Vignette, IdentityTableAndUntouchedCentre)
{
    CQuickBitmap bitmap, before;
    MakeFixture(bitmap, 41, 31);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kVignette);
    layer->SetParamValue(3, 0);
    layer->SetParamValue(4, 0);
    layer->Apply(bitmap, 1.0);
    EXPECT_TRUE(SamePixels(bitmap, before));

    // At softness 0 the centre keeps mask 255: its value stays exactly, the corner darkens.
    auto shaded = MakeLayer(kVignette);
    shaded->SetParamValue(2, 0);
    CopyBitmap(bitmap, before);
    shaded->Apply(bitmap, 1.0);
    const Rgb centre = PixelAt(bitmap, 20, 15), was = PixelAt(before, 20, 15);
    EXPECT_EQ(centre.r, was.r);
    EXPECT_EQ(centre.g, was.g);
    EXPECT_EQ(centre.b, was.b);
    EXPECT_LT(PixelAt(bitmap, 0, 0).r, PixelAt(before, 0, 0).r + 0.001);
}

TEST(Vignette, ShadingAtTheCorner)
{
    // Outside the ellipse (mask 0) a channel becomes its table value: brightness
    // -visible / 255 scales it, then the black point k stretches it.
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 20, 20, [](int, int) { return Rgb{200, 100, 50}; });
    auto layer = MakeLayer(kVignette);
    layer->SetParamValue(2, 0);
    layer->Apply(bitmap, 1.0);
    // For 200: 200 x 205 / 255 = 160.8, less 60 is 100.8, times 255 / 195 is 131.8, rounded to
    // 132. For 50 the scaled value 40.2 lies below the black point and is clamped to 0.
    const auto table = [](int i) {
        const double x = i / 255.0 * (1 - 50.0 / 255);
        return std::clamp(int((255 * x - 60) / (255 - 60) * 255 + 0.5), 0, 255);
    };
    const Rgb corner = PixelAt(bitmap, 0, 0);
    // Pixels are stored as a byte plus hundredths, so the tolerance is one such step and a little
    // for floating point.
    EXPECT_NEAR(corner.r, table(200), 0.0101);
    EXPECT_NEAR(corner.g, table(100), 0.0101);
    EXPECT_NEAR(corner.b, table(50), 0.0101);
}

TEST(Mysterious, TwoLightsScreenAndTintOutside)
{
    CLayerMysterious layer;
    layer.BuildMask(100, 80, 0.45, 0.75, 0.31, 0.25, 0.7, 0);
    ASSERT_NE(layer.Mask().Data(), nullptr);
    EXPECT_EQ(layer.Mask().Data()[int(80 * 0.31) * 100 + 75], 255);
    EXPECT_EQ(layer.Mask().Data()[int(80 * 0.7) * 100 + 25], 255);
    EXPECT_EQ(layer.Mask().Data()[0], 0);

    // Outside both lights each channel takes its own row: brightness from "Cyan", "Magenta"
    // and "Yellow", black points 99, 87 and 58 from the triangle point (178, 168).
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 100, 80, [](int, int) { return Rgb{180, 180, 180}; });
    auto tinted = MakeLayer(kMysterious);
    tinted->SetParamValue(3, 0);
    tinted->Apply(bitmap, 1.0);
    // For red: 180 x 243 / 255 = 171.5, less 99 is 72.5, times 255 / 156 is 118.6, rounded to 119.
    // The same input gives 88 in green and 149 in blue, so swapped rows would show.
    const auto row = [](double slider, int black, int i) {
        const double x = i / 255.0 * (1 - slider / 255);
        return std::clamp(int((255 * x - black) / (255 - black) * 255 + 0.5), 0, 255);
    };
    const Rgb corner = PixelAt(bitmap, 0, 0);
    EXPECT_NEAR(corner.r, row(12, 99, 180), 0.0101);
    EXPECT_NEAR(corner.g, row(50, 87, 180), 0.0101);
    EXPECT_NEAR(corner.b, row(10, 58, 180), 0.0101);
}

}  // namespace
