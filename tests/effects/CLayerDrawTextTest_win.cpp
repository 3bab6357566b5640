// Draw Text through the system's fonts: the menu font, antialiased, white on black.
#include "effects/CLayerDrawText.h"

#include "tests/effects/EffectLayerSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawTextFonts, MenuFontDrawsTheLineInItsColour)
{
    CLayerDrawText layer;
    layer.GetParameters().SetName(0, "Zelim 6");
    layer.SetParamValue(2, 12);  // 12 % of 240: a 28-pixel font
    layer.SetParamValue(6, RGB(255, 0, 0));
    layer.SetParamValue(8, 0);
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 240, 80, [](int, int) { return Rgb{0, 0, 255}; });
    layer.Apply(bitmap, 1.0);
    ASSERT_TRUE(layer.TextMask().IsValid());
    // The box holds the line plus its padding: wider than high, at least the font's height.
    EXPECT_GT(layer.TextMask().GetWidth(), layer.TextMask().GetHeight());
    EXPECT_GE(layer.TextMask().GetHeight(), 28);
    int inked = 0, partial = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 240; ++x) {
            const Rgb p = PixelAt(bitmap, x, y);
            inked += p.r > 200 && p.b < 55;
            partial += p.r > 30 && p.r < 225;  // antialiased edges
        }
    EXPECT_GT(inked, 100);
    EXPECT_GT(partial, 20);
    ExpectMatchesGolden(bitmap, "drawtext_gdi", 255, 0.05);  // Wine's fonts decide the pixels
}

}  // namespace
