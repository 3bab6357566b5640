/*
 * Tests two layers that bring in pixels of their own instead of adjusting those below: a solid
 * colour and a picture read from disk. Most texture tests write a small PNG, store its path as the
 * name of parameter 0 and let Apply or OnParametersChanged load it, so the file has to exist until
 * that first call. Results are compared as exact bytes and hundredths, because the blending
 * truncates. The last test runs a whole layer stack to see how a clipped layer meets a partly
 * transparent texture.
 */
#include "effects/SourceLayers.h"

#include "platform/userdata/CUserData.h"
#include "tests/effects/EffectLayerSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

enum : int { kTexture = 15, kSolid = 24 };

// A w x h picture file of one R, G, B(, A) colour in the temporary folder, removed afterwards.
class PictureFile {
public:
    // A constructor cannot report a failed save, so the result is kept for Saved(), which the
    // tests assert before using the path. With three channels the fourth byte of the colour is not
    // read. A folder other than the temporary one must exist already.
    PictureFile(const char* name, int w, int h, int channels, const BYTE colour[4],
                const std::filesystem::path& folder = std::filesystem::temp_directory_path())
        : m_path(folder / name)
    {
        CISImageEx image;
        image.Create(UINT(w), UINT(h), UINT(channels * 8));
        // Rows are addressed through GetRowBytes because a row may be longer than w x channels
        // bytes.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c)
                    image.GetPixels()[size_t(y) * image.GetRowBytes() + size_t(x) * channels + c] =
                        colour[c];
        m_saved = image.SaveFile(Path(), channels == 4 ? int(kFileTypePng32) : int(kFileTypePng)) == kImageOk;
    }
    // Removing a file that was never written only returns false, so a failed save needs no special
    // case.
    ~PictureFile() { std::filesystem::remove(m_path); }
    CString Path() const { return CString(m_path.string().c_str()); }
    bool Saved() const { return m_saved; }

private:
    std::filesystem::path m_path;
    bool m_saved = false;
};

TEST(SolidColor, FillsWithTheColourAndAlphaZero)
{
    CQuickBitmap bitmap;
    MakeFixture(bitmap, 5, 3);
    auto layer = MakeLayer(kSolid);
    // The colour is a Win32 COLORREF with red in the low byte, so 255 is pure red and lands in
    // byte 2 of each blue, green, red, alpha pixel.
    layer->SetParamValue(0, 255);
    EXPECT_EQ(layer->Apply(bitmap, 0.3), 1);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(bitmap.Bits[i * 4 + 2], 255);
        EXPECT_EQ(bitmap.Bits[i * 4 + 1], 0);
        EXPECT_EQ(bitmap.Bits[i * 4 + 0], 0);
        EXPECT_EQ(bitmap.Bits[i * 4 + 3], 0);
        // Fraction has three entries per pixel against four in Bits, hence the different stride.
        EXPECT_EQ(bitmap.Fraction[i * 3], 0);
    }
    EXPECT_EQ(layer->OnParametersChanged(), 1);
    EXPECT_EQ(layer->SwatchColor, 255);
    EXPECT_EQ(layer->OnParameterButton(0, 1), 1);
}

TEST(Texture, StretchedAlphaUsesTheTruncatingShift)
{
    const BYTE opaque[4] = {255, 255, 255, 255}, clear[4] = {255, 255, 255, 0};
    const BYTE rgb[4] = {10, 20, 30, 0};
    // Worked for red: opaque gives 255 x 255 >> 8 = 254, one short of full white. Clear gives 200
    // x 255 >> 8 = 199, and its hundredths 50 x 255 / 256 = 49. Without an alpha channel the
    // picture's 10 is taken as it is, with no hundredths.
    const struct {
        const char* name;
        const BYTE* colour;
        int channels;
        double expectedRed;  // over a bitmap of level 200.5
        int expectedHundredths;
    } cases[] = {{"opaque.png", opaque, 4, 254, 0},            // 255 x 255 >> 8
                 {"clear.png", clear, 4, 199, 50 * 255 / 256}, // bitmap x 255 >> 8
                 {"rgb.png", rgb, 3, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFile file(c.name, 4, 3, c.channels, c.colour);
        ASSERT_TRUE(file.Saved());
        auto layer = MakeLayer(kTexture);
        layer->GetParameters().SetName(0, file.Path());
        CQuickBitmap bitmap;
        MakeBitmap(bitmap, 9, 7, [](int, int) { return Rgb{200.5, 200.5, 200.5}; });
        EXPECT_EQ(layer->Apply(bitmap, 1.0), 1);
        EXPECT_EQ(layer->ImageChannels, c.channels);
        // Pixel 30 of a bitmap 9 wide is x = 3, y = 3, away from the edges.
        EXPECT_EQ(bitmap.Bits[4 * 30 + 2], BYTE(c.expectedRed));
        EXPECT_EQ(bitmap.Fraction[3 * 30 + 2], c.expectedHundredths);
    }
}

TEST(Texture, PlacedAtAnAnchorAndCutAtTheEdges)
{
    const BYTE colour[4] = {0, 0, 255, 0};
    PictureFile file("placed.png", 20, 10, 3, colour);
    ASSERT_TRUE(file.Saved());
    auto layer = MakeLayer(kTexture);
    layer->GetParameters().SetName(0, file.Path());
    layer->SetParamValue(3, 0);  // not stretched
    // Value and extra of parameter 4 are the picture's top-left corner as fractions of the bitmap:
    // 0.5 x 1000 = 500 and 0.5 x 40 = 20.
    layer->SetParamValue(4, 0.5);
    layer->SetParamExtra(4, 0.5);
    // The width is 50 percent of the bitmap's, and the height follows the picture's 20 : 10 shape.
    layer->SetParamValue(5, 50);
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 1000, 40, [](int, int) { return Rgb{7, 7, 7}; });
    layer->Apply(bitmap, 1.0);
    // 500 wide, 250 high: from (500, 20) to the frame's right and bottom edges.
    const struct {
        int x, y;
        bool blue;
    } probes[] = {{499, 30, false}, {500, 20, true}, {999, 39, true}, {700, 19, false}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(PixelAt(bitmap, p.x, p.y).b, p.blue ? 255 : 7);
    }
}

TEST(Texture, InvertReloadsAndInvertsPictureAndIcon)
{
    const BYTE colour[4] = {40, 80, 120, 0};
    PictureFile file("invert.png", 6, 4, 3, colour);
    ASSERT_TRUE(file.Saved());
    auto layer = MakeLayer(kTexture);
    layer->GetParameters().SetName(0, file.Path());
    EXPECT_EQ(layer->OnParametersChanged(), 1);
    EXPECT_EQ(layer->OnParametersChanged(), 0);  // nothing changed
    // Three bytes per icon pixel, red first.
    BYTE icon[50 * 30 * 3];
    layer->GetIcon(icon, 50, 30);
    EXPECT_EQ(icon[0], 40);
    layer->SetParamValue(2, 1);
    EXPECT_EQ(layer->OnParametersChanged(), 1);
    layer->GetIcon(icon, 50, 30);
    EXPECT_EQ(icon[0], 215);
    CQuickBitmap bitmap;
    MakeFixture(bitmap, 8, 8);
    layer->Apply(bitmap, 1.0);
    // 255 - 40 = 215 and 255 - 120 = 135. Apply must use the picture already inverted; a second
    // inversion would bring back 40 and 120.
    EXPECT_EQ(PixelAt(bitmap, 3, 3).r, 215);
    EXPECT_EQ(PixelAt(bitmap, 3, 3).b, 135);
}

TEST(Texture, EmptyOrUnreadablePathDrawsNothing)
{
    CQuickBitmap bitmap, before;
    MakeFixture(bitmap);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kTexture);
    // An empty path returns 0, while an unreadable one returns 1 below although it changes no
    // pixel either.
    EXPECT_EQ(layer->Apply(bitmap, 1.0), 0);
    EXPECT_EQ(layer->OnParametersChanged(), 0);
    layer->GetParameters().SetName(0, "no such file.png");
    EXPECT_EQ(layer->Apply(bitmap, 1.0), 1);
    EXPECT_TRUE(SamePixels(bitmap, before));
    EXPECT_EQ(layer->ImageWidth, 1);  // the placeholder; not tried again
    EXPECT_EQ(layer->OnParametersChanged(), 0);
}

TEST(Texture, PathFromAnotherMachineIsFoundInTheProgramTextures)
{
    const std::filesystem::path folder(
        CUserData("ZELIM6", 100).GetProgramFolderPath("Textures").GetString());
    // True only when the directory did not exist before, so the clean-up at the end never deletes
    // a Textures folder that was already there.
    const bool made = std::filesystem::create_directories(folder);
    {
        const BYTE colour[4] = {0, 200, 0, 0};
        // The inner block ends this object's life, and with it the file, before the folder itself
        // is removed.
        PictureFile file("moved texture.png", 3, 3, 3, colour, folder);
        ASSERT_TRUE(file.Saved());
        auto layer = MakeLayer(kTexture);
        // Only the file name matches something on this machine; drive and parent folders do not.
        layer->GetParameters().SetName(0, "D:\\Other Machine\\Textures\\moved texture.png");
        CQuickBitmap bitmap;
        MakeFixture(bitmap, 6, 6);
        layer->Apply(bitmap, 1.0);
        EXPECT_EQ(PixelAt(bitmap, 2, 2).g, 200);
        EXPECT_EQ(layer->OnParametersChanged(), 0);  // found once, not read again
    }
    if (made)
        std::filesystem::remove_all(folder);
}

TEST(Texture, ClippedLayerChangesOnlyTheTexturesImage)
{
    // The left half of the picture is opaque white, the right half transparent.
    CISImageEx picture;
    picture.Create(8, 4, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            BYTE* p = picture.GetPixels() + size_t(y) * picture.GetRowBytes() + size_t(x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = x < 4 ? 255 : 0;
        }
    // PictureFile can hold a single colour only, so this picture is written, and removed at the
    // end, by hand.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "halves.png";
    ASSERT_EQ(picture.SaveFile(path.string().c_str(), kFileTypePng32), kImageOk);

    CLayerMaster stack;
    stack.InitMainLayer();
    CLayer* texture = stack.AddLayer(kTexture, -1, "");
    texture->GetParameters().SetName(0, path.string().c_str());
    CLayer* invert = stack.AddLayer(3, -1, "");  // Invert, clipped to the texture
    invert->Clip = 1;
    EXPECT_EQ(stack.CanClipToLayerBelow(invert->Id), 1);
    CQuickBitmap toneMapped, output;
    // Stretched to 80 wide, the picture changes from opaque to transparent near x = 40. The probes
    // at 10 and 70 stay 30 pixels away from it, where smoothing between columns cannot reach.
    MakeBitmap(toneMapped, 80, 40, [](int, int) { return Rgb{60, 60, 60}; });
    output.EnableFraction(TRUE);
    output.Create(80, 40);
    stack.Render(toneMapped, nullptr, 0, 0, output, 1.0, 0, nullptr);
    // Opaque half: the texture (254), inverted by the clipped layer (1, shifted to 0).
    // Transparent half: the image below shows through, not inverted (60 x 255 >> 8).
    EXPECT_EQ(PixelAt(output, 10, 20).r, 0);
    EXPECT_EQ(PixelAt(output, 70, 20).r, 59);
    std::filesystem::remove(path);
}

}  // namespace
