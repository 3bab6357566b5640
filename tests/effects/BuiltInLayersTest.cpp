/*
 * Tests the built-in layer types through CLayerMaster: their identity fields, archive round trip,
 * clipping rule and rendered output. The kTypes table drives both the factory test and the golden
 * test, so a new row is covered by both and needs a reference image under its key. The golden test
 * replaces outside inputs with made ones: CellTextRenderer stands in for a font engine, and the
 * GoldenInputs fixture writes two small PNG files before its tests and removes them afterwards.
 */
#include "effects/CLayerDrawText.h"
#include "effects/CLayerMaster.h"
#include "effects/LayerTextRenderer.h"

#include "tests/support/ArchiveBytes.h"
#include "tests/effects/EffectLayerSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Expected identity of one type. The last four fields are compared with SourceFlag, FramePreview,
// PreviewKind and the parameter count.
struct TypeInfo {
    int type;
    const char* name;
    const char* key;
    int source, frame, previewKind, parameters;
};

constexpr TypeInfo kTypes[] = {
    {2, "BW Filter", "bw", 0, 0, 1, 5},
    {3, "Invert", "invert", 0, 0, 1, 3},
    {4, "Orton Filter", "orton", 0, 0, 1, 4},
    {5, "Gaussian Blur", "blur", 0, 0, 1, 1},
    {6, "Curves", "curves", 0, 0, 1, 0},
    {7, "Color Equalizer", "curveseq", 0, 0, 1, 0},
    {8, "Hue Shift", "hueshift", 0, 0, 1, 0},
    {9, "Levels", "levels", 0, 0, 1, 9},
    {10, "Vignette", "vignette", 0, 1, 1, 5},
    {11, "Mysterious Light", "vignette2", 0, 1, 1, 8},
    {12, "Tint", "tint", 0, 0, 1, 3},
    {13, "Sharpen", "sharpen", 0, 0, 2, 5},
    {14, "Noise-Reduction", "denoise", 0, 0, 2, 6},
    {15, "Texture File", "texture", 1, 1, 1, 6},
    {16, "Brightness/Contrast", "contrast", 0, 0, 1, 4},
    {17, "Hue/Saturation/Lightness", "hue2", 0, 0, 1, 5},
    {18, "Micro Contrast", "local", 0, 0, 1, 4},
    {19, "Polarizer Filter", "polarize", 0, 0, 1, 3},
    {20, "Noise Generate", "noise", 1, 0, 1, 3},
    {21, "Dynamic Light", "dynamic", 0, 0, 1, 2},
    {22, "Little Planet", "planet", 0, 0, 1, 7},
    {23, "Vibrance", "vibrance", 0, 0, 1, 1},
    {24, "Solid Color", "color", 1, 0, 1, 1},
    {25, "Paint Effect", "painter", 0, 0, 1, 4},
    {26, "Draw Text", "drawtext", 0, 1, 1, 13},
    {27, "Match Colors", "match", 1, 1, 1, 2},
};

TEST(BuiltInLayers, FactoryMakesEveryTypeWithItsIdentity)
{
    CLayerMaster stack;
    for (const TypeInfo& t : kTypes) {
        SCOPED_TRACE(t.name);
        // CreateLayer hands ownership to the caller, while a layer made by AddLayer stays with the
        // stack.
        std::unique_ptr<CLayer> layer(stack.CreateLayer(t.type));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Type, t.type);
        EXPECT_STREQ(layer->Name, t.name);
        EXPECT_STREQ(layer->Key, t.key);
        EXPECT_EQ(layer->SourceFlag, t.source);
        EXPECT_EQ(layer->FramePreview, t.frame);
        EXPECT_EQ(layer->PreviewKind, t.previewKind);
        EXPECT_EQ(layer->GetParameters().GetCount(), t.parameters);
        EXPECT_FALSE(layer->Description.IsEmpty());
    }
    // The table starts at type 2, so it has two rows fewer than the built-in count. Raising the
    // count without adding a row fails here.
    EXPECT_EQ(std::size(kTypes), size_t(kLayerBuiltInCount - 2));
}

TEST(BuiltInLayers, GaussianBlurSurvivesTheArchive)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    // Becomes index 1, since InitMainLayer has already filled index 0; hence the count of 2 after
    // loading.
    CLayer* blur = stack.AddLayer(5, -1, "");
    blur->SetParamValue(0, 17.5);
    blur->Opacity = 35;
    blur->Blend = kBlendScreen;
    blur->Visible = 0;
    blur->Clip = 1;
    const std::vector<BYTE> bytes = StoreToBytes(stack);
    CLayerMaster loaded;
    ASSERT_TRUE(LoadFromBytes(loaded, bytes));
    ASSERT_EQ(loaded.GetCount(), 2);
    CLayer* again = loaded.GetLayer(1);
    EXPECT_EQ(again->Type, 5);
    EXPECT_STREQ(again->Name, "Gaussian Blur");
    EXPECT_EQ(again->GetParamValue(0), 17.5);
    EXPECT_EQ(again->Opacity, 35);
    EXPECT_EQ(again->Blend, kBlendScreen);
    EXPECT_EQ(again->Visible, 0);
    EXPECT_EQ(again->Clip, 1);
    EXPECT_EQ(again->Id, blur->Id);
    EXPECT_EQ(again->Reserved[2], 1.0);
    // Storing the loaded stack again must give identical bytes, which also covers archived fields
    // not checked one by one above.
    EXPECT_EQ(StoreToBytes(loaded), bytes);
}

// From the bottom the stack is main, texture, invert, blur, invert. The same layer type is asked
// about twice, so only the layer below it makes the difference.
TEST(BuiltInLayers, ClippingAboveTextureButNotAboveAnUnclippedBlur)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    stack.AddLayer(15, -1, "");
    CLayer* aboveTexture = stack.AddLayer(3, -1, "");
    stack.AddLayer(5, -1, "")->Clip = 0;
    CLayer* aboveBlur = stack.AddLayer(3, -1, "");
    EXPECT_EQ(stack.CanClipToLayerBelow(aboveTexture->Id), 1);
    EXPECT_EQ(stack.CanClipToLayerBelow(aboveBlur->Id), 0);
}

// Fixed-size glyph cells, so the Draw Text golden does not depend on a font.
class CellTextRenderer : public ILayerTextRenderer {
public:
    // Must agree with the size used in Draw, which centres a box of the same width and height in
    // the buffer.
    void Measure(const char* text, const LayerTextFont& font, int& width, int& height) override
    {
        width = int(std::strlen(text)) * font.height / 2;
        height = font.height;
    }
    void Draw(BYTE* rgb, int width, int height, const char* text, const LayerTextFont& font) override
    {
        // The buffer holds three bytes per pixel without row padding and must be at least w by h,
        // because x0 and y0 are not clamped. Each cell is half the font height wide and inked for
        // a third of it: at height 30, 10 columns of ink and 5 of gap. The grey level varies with
        // x and y, so a shifted or flipped mask changes the picture.
        const int w = int(std::strlen(text)) * font.height / 2, h = font.height;
        const int x0 = (width - w) / 2, y0 = (height - h) / 2;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if ((x - x0) % (font.height / 2) < font.height / 3)
                    std::memset(rgb + (size_t(y) * width + x) * 3, (x * 37 + y * 11) % 256, 3);
    }
};

// The inputs of the file-based layers, made for the test.
class GoldenInputs : public testing::Test {
protected:
    // Runs once for the whole suite, which is why the paths are static members.
    static void SetUpTestSuite()
    {
        const auto write = [](const char* name, int channels) {
            CISImageEx image;
            // Fills pixels through GetRowBytes, as a row may be longer than 7 * channels bytes.
            // The fourth channel is a ramp from 0 to 240 across the width, so the texture has both
            // clear and nearly opaque columns.
            image.Create(7, 5, UINT(channels * 8));
            for (UINT y = 0; y < 5; ++y)
                for (UINT x = 0; x < 7; ++x)
                    for (int c = 0; c < channels; ++c)
                        image.GetPixels()[y * image.GetRowBytes() + x * channels + c] =
                            BYTE(c == 3 ? x * 40 : (x * 30 + y * 50 + c * 70) % 256);
            const std::string path = (std::filesystem::temp_directory_path() / name).string();
            image.SaveFile(path.c_str(), channels == 4 ? int(kFileTypePng32) : int(kFileTypePng));
            return path;
        };
        s_texture = write("golden texture.png", 4);
        s_reference = write("golden reference.png", 3);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove(s_texture);
        std::filesystem::remove(s_reference);
    }
    static std::string s_texture, s_reference;
};
std::string GoldenInputs::s_texture, GoldenInputs::s_reference;

TEST_F(GoldenInputs, EveryTypeAtItsDefaultsMatchesItsReference)
{
    // Declared outside the loop so that it outlives each layer that keeps a pointer to it.
    CellTextRenderer cells;
    for (const TypeInfo& t : kTypes) {
        SCOPED_TRACE(t.key);
        std::unique_ptr<CLayer> layer = MakeLayer(t.type);
        // Some types need more than their defaults: 15 and 27 get a file path, at different
        // parameter indexes, and 26 gets text, a size and the test renderer.
        if (t.type == 15)
            layer->GetParameters().SetName(0, s_texture.c_str());
        if (t.type == 27)
            layer->GetParameters().SetName(1, s_reference.c_str());
        if (t.type == 26) {
            layer->GetParameters().SetName(0, "Zi");
            layer->SetParamValue(2, 30);
            static_cast<CLayerDrawText*>(layer.get())->SetTextRenderer(&cells);
        }
        // A curve bowed above the diagonal with fixed ends: 0 stays 0, 128 becomes 255 - 16129 /
        // 255 = 192, and 255 stays 255.
        if (t.type == 6)
            for (int i = 0; i < kLayerTableSize; ++i)
                layer->GetTable()[i] = BYTE(255 - (255 - i) * (255 - i) / 255);
        CQuickBitmap bitmap;
        MakeFixture(bitmap);
        layer->Apply(bitmap, 1.0);
        ExpectMatchesGolden(bitmap, t.key, 1, 0.02);
    }
}

}  // namespace
