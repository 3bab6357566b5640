#include "effects/CLayerDrawText.h"

#include "tests/effects/EffectLayerSupport.h"
#include "effects/LayerTextRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A font engine of fixed glyph boxes: each character is a solid cell fontHeight / 2 wide and
// fontHeight high; counts its calls.
class BoxTextRenderer : public ILayerTextRenderer {
public:
    void Measure(const char* text, const LayerTextFont& font, int& width, int& height) override
    {
        ++measured;
        lastFont = font;
        width = int(std::strlen(text)) * (font.height / 2);
        height = width ? font.height : 0;
    }
    void Draw(BYTE* rgb, int width, int height, const char* text,
              const LayerTextFont& font) override
    {
        ++drawn;
        const int w = int(std::strlen(text)) * (font.height / 2), h = font.height;
        const int x0 = (width - w) / 2, y0 = (height - h) / 2;
        for (int y = y0; y < y0 + h; ++y)
            std::memset(rgb + (size_t(y) * width + x0) * 3, 255, size_t(w) * 3);
    }
    int measured = 0, drawn = 0;
    LayerTextFont lastFont;
};

struct TextFixture : testing::Test {
    TextFixture()
    {
        layer.SetTextRenderer(&renderer);
        layer.GetParameters().SetName(0, "AB");
        layer.SetParamValue(8, 0);  // no shadow unless a case asks
        MakeBitmap(bitmap, 200, 100, [](int, int) { return Rgb{10, 20, 30}; });
    }
    CLayerDrawText layer;
    BoxTextRenderer renderer;
    CQuickBitmap bitmap;
};

TEST_F(TextFixture, EmptyTextDrawsNothingAndKeepsTheCache)
{
    layer.Apply(bitmap, 1.0);
    EXPECT_EQ(renderer.drawn, 1);
    layer.GetParameters().SetName(0, "");
    CQuickBitmap before;
    CopyBitmap(before, bitmap);
    EXPECT_EQ(layer.Apply(bitmap, 1.0), 1);
    EXPECT_TRUE(SamePixels(bitmap, before));
    EXPECT_EQ(renderer.measured, 1);
    EXPECT_TRUE(layer.TextMask().IsValid());
}

TEST_F(TextFixture, CachedMaskIsReusedUntilTheTextOrFontChanges)
{
    const struct {
        const char* what;
        int param;
        double value;
        bool renders;
    } edits[] = {{"colour", 6, 0xFF0000, false}, {"opacity", 7, 40, false},
                 {"position", 1, 20, false},     {"shadow on", 8, 1, false},
                 {"bold", 3, 1, true},           {"size", 2, 20, true}};
    layer.Apply(bitmap, 1.0);
    int renders = 1;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        layer.SetParamValue(e.param, e.value);
        layer.Apply(bitmap, 1.0);
        renders += e.renders ? 1 : 0;
        EXPECT_EQ(renderer.drawn, renders);
    }
    EXPECT_EQ(renderer.lastFont.bold, 1);
    EXPECT_EQ(renderer.lastFont.height, 40);  // 20 % of 200 pixels
    // The blur alone rebuilds only the shadow.
    const BYTE* shadowBefore = layer.ShadowMask().GetData();
    ASSERT_NE(shadowBefore, nullptr);
    const int peak = layer.ShadowMask().GetData()[layer.ShadowMask().GetWidth() * 20 + 30];
    layer.SetParamValue(10, 10);
    layer.Apply(bitmap, 1.0);
    EXPECT_EQ(renderer.drawn, renders);
    EXPECT_NE(layer.ShadowMask().GetData()[layer.ShadowMask().GetWidth() * 20 + 30], peak);
    layer.GetParameters().SetName(0, "ABC");
    layer.Apply(bitmap, 1.0);
    EXPECT_EQ(renderer.drawn, renders + 1);
}

TEST_F(TextFixture, FaceFontHeightAndBox)
{
    layer.Apply(bitmap, 1.0);
    EXPECT_STREQ(renderer.lastFont.face, "default");  // "Default " trimmed and lowered
    EXPECT_EQ(renderer.lastFont.height, 20);          // 10 % of 200
    // pad = 4: box = text width + 24, text height + 4.
    EXPECT_EQ(layer.TextMask().GetWidth(), 2 * 10 + 24);
    EXPECT_EQ(layer.TextMask().GetHeight(), 24);
    layer.GetParameters().SetName(5, "  Some Face ");
    CQuickBitmap tiny;
    MakeBitmap(tiny, 8, 8, [](int, int) { return Rgb{0, 0, 0}; });
    layer.Apply(tiny, 1.0);
    EXPECT_STREQ(renderer.lastFont.face, "some face");
    EXPECT_EQ(renderer.lastFont.height, 5);  // at least 5 pixels
}

TEST_F(TextFixture, OpacityAndShadowStrength)
{
    // Text colour white at opacity 50: half way; the shadow (black, unblurred) at a quarter.
    layer.SetParamValue(6, 0xFFFFFF);
    layer.SetParamValue(7, 50);
    layer.SetParamValue(8, 1);
    layer.SetParamValue(10, 1);   // blur 0.1: an unblurred copy
    layer.SetParamValue(11, 10);  // offset int(10 x 0.1 x 20 x 0.09) = 1
    layer.Apply(bitmap, 1.0);
    // Box 44 x 24 centred at (98, 47): origin (76, 35); the glyph cells start at (12, 2).
    const Rgb text = PixelAt(bitmap, 76 + 13, 35 + 3);  // over the shadow of glyph pixel (12, 2)
    EXPECT_NEAR(text.r, 255 * 0.5 + 10 * 0.5 * 0.75, 0.0101);
    const Rgb shadowOnly = PixelAt(bitmap, 76 + 32, 35 + 22);  // just below-right of the text
    EXPECT_NEAR(shadowOnly.r, 10 * 0.75, 0.0101);
    EXPECT_NEAR(PixelAt(bitmap, 76 + 12, 35 + 2).r, 132.5, 0.0101);  // text without shadow
    EXPECT_EQ(PixelAt(bitmap, 76 + 2, 35 + 2).r, 10);
}

TEST_F(TextFixture, TextPartlyOutsideIsClipped)
{
    layer.SetParamValue(1, 0);
    layer.SetParamExtra(1, 100);
    layer.SetParamValue(6, 0xFFFFFF);
    EXPECT_EQ(layer.Apply(bitmap, 1.0), 1);  // no write outside the bitmap (sanitizers)
    EXPECT_EQ(PixelAt(bitmap, 0, 99).r, 255);
}

}  // namespace
