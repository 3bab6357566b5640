// Dynamic Light, Match Colors and Little Planet.
#include "effects/CLayerColorMatch.h"
#include "effects/CLayerDynaLight.h"
#include "effects/CLayerLittlePlanet.h"

#include "tests/effects/EffectLayerSupport.h"
#include "image/CPlanarBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

enum : int { kDynaLight = 21, kPlanet = 22, kMatch = 27 };

// The fixture has a black and a white corner, so its luminance already spans the whole range and
// normalising it should hardly move any level.
TEST(DynamicLight, ToneZeroKeepsTheImageBlackStaysBlack)
{
    CQuickBitmap bitmap, before;
    MakeFixture(bitmap, 60, 40);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kDynaLight);
    layer->SetParamValue(0, 0);
    layer->Apply(bitmap, 1.0);
    // The darkest pixel (normalised luminance 0) turns black; the rest keep their level.
    EXPECT_EQ(PixelAt(bitmap, 0, 0).r, 0);
    double most = 0;
    // Column 0 is left out because it holds the black pixels: the corner, and the start of the
    // grey ramp in rows 30 to 39.
    for (int y = 0; y < 40; ++y)
        for (int x = 1; x < 60; ++x)
            most = std::max(most, std::abs(PixelAt(bitmap, x, y).g - PixelAt(before, x, y).g));
    EXPECT_LT(most, 2.5);  // the map's lookup precision over 500 bins

    CQuickBitmap black;
    // A picture of one level has no luminance range to normalise by, yet the result must still be
    // black.
    MakeBitmap(black, 30, 20, [](int, int) { return Rgb{0, 0, 0}; });
    MakeLayer(kDynaLight)->Apply(black, 1.0);
    EXPECT_EQ(PixelAt(black, 15, 10).r, 0);
}

TEST(DynamicLight, EqualisationRaisesLocalContrastWithTilesNotPixels)
{
    // A dim, low-contrast scene: the default tone spreads it.
    const auto scene = [](int x, int y) {
        // Blocks of 4 x 4 pixels alternate by 20 levels, and the slope adds up to 4.7 more across
        // 48 columns.
        const double v = 60 + 20 * ((x / 4 + y / 4) % 2) + x * 0.1;
        return Rgb{v, v, v};
    };
    CQuickBitmap small, large;
    MakeBitmap(small, 48, 32, scene);
    MakeLayer(kDynaLight)->Apply(small, 1.0);
    EXPECT_GT(PixelAt(small, 4, 0).r - PixelAt(small, 0, 0).r, 20);

    // Tiles thinner than two pixels leave rows between the bands: they keep gain 1.
    for (auto [w, h] : {std::pair{60, 45}, std::pair{12, 9}}) {
        SCOPED_TRACE(w);
        CPlanarBitmap l, m;
        l.Create(w, h, 1);
        m.Create(w, h, 1);
        const int n = w * h;
        // A ramp from 0.2 to just under 0.7, so it fills neither end of the range. Normalising
        // must move its first value to 0 and its last to 1, which the checks after the call read
        // from l itself; m receives the equalised result.
        for (int i = 0; i < n; ++i)
            l.GetData()[i] = 0.2f + 0.5f * float(i) / float(n);
        CLayerDynaLight::LocalEqualize(l, m, 5.5, 0, 0.5);
        EXPECT_NEAR(l.GetData()[n - 1], 1.0f, 1e-6);  // normalised in place
        EXPECT_EQ(l.GetData()[0], 0.0f);
        for (int i = 1; i < n; ++i)
            ASSERT_NEAR(m.GetData()[i], l.GetData()[i], 0.01) << i;  // blend 0: the identity
    }
}

// A PNG in the temporary directory that lives as long as the object. The constructor does not fail
// when saving does, so a test must check saved before it uses the path. A copy would delete the
// same file, so keep one object per file, and give files that exist together different names.
class ReferenceFile {
public:
    // fill receives a pointer to the three bytes of pixel (x, y), red first. The row address is
    // taken from GetRowBytes, because a row may be longer than its pixels.
    ReferenceFile(const char* name, const std::function<void(BYTE*, int, int)>& fill, int w, int h)
        : m_path(std::filesystem::temp_directory_path() / name)
    {
        CISImageEx image;
        image.Create(UINT(w), UINT(h), 24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                fill(image.GetPixels() + size_t(y) * image.GetRowBytes() + size_t(x) * 3, x, y);
        saved = image.SaveFile(m_path.string().c_str(), kFileTypePng) == kImageOk;
    }
    ~ReferenceFile() { std::filesystem::remove(m_path); }
    std::string Path() const { return m_path.string(); }
    bool saved = false;

private:
    std::filesystem::path m_path;
};

TEST(MatchColors, WithoutAFileNothingHappens)
{
    CQuickBitmap bitmap, before;
    MakeFixture(bitmap);
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kMatch);
    // Apply reports 0 when it has done nothing, against 1 in the tests that do have a reference.
    EXPECT_EQ(layer->Apply(bitmap, 1.0), 0);
    EXPECT_TRUE(SamePixels(bitmap, before));
    EXPECT_EQ(layer->OnParametersChanged(), 0);
    EXPECT_EQ(layer->SourceFlag, 1);
    EXPECT_STREQ(layer->FileSubfolder, "ColorMatch");
}

TEST(MatchColors, GreyTakesTheReferenceChromaAndKeepsItsLuminance)
{
    // Red leads green by 60 and green leads blue by 50 in every column, while the brightness
    // varies. The largest byte is 150 + 39 = 189, so no cast wraps.
    ReferenceFile warm("warm reference.png", [](BYTE* p, int x, int) {
        p[0] = BYTE(150 + x);
        p[1] = BYTE(90 + x);
        p[2] = BYTE(40 + x);
    }, 40, 10);
    ASSERT_TRUE(warm.saved);
    // The concrete type is needed for ReferenceReady, which the tests do not reach through the
    // base class.
    auto layer = MakeTyped<CLayerColorMatch>(kMatch);
    // The file's path is held as the name of parameter 1. Nothing but Apply is called before the
    // reference is ready, so Apply itself has to load it.
    layer->GetParameters().SetName(1, warm.Path().c_str());
    CQuickBitmap bitmap, before;
    MakeBitmap(bitmap, 20, 10, [](int x, int) { return Rgb{80.0 + x, 80.0 + x, 80.0 + x}; });
    CopyBitmap(before, bitmap);
    EXPECT_EQ(layer->Apply(bitmap, 1.0), 1);
    EXPECT_EQ(layer->ReferenceReady(), 1);
    const Rgb p = PixelAt(bitmap, 10, 5);
    EXPECT_GT(p.r, p.g + 20);
    EXPECT_GT(p.g, p.b + 20);
    // RgbToYCbCr converts in place: the variables go in as red, green and blue and come out as
    // luminance and chroma. Column 10 was grey 80 + 10 = 90, and that luminance must remain.
    double y = p.r, cb = p.g, cr = p.b;
    RgbToYCbCr(y, cb, cr);
    EXPECT_NEAR(y, 90, 0.6);

    // Strength 0: the maps are built, the pixels stay.
    layer->SetParamValue(0, 0);
    CopyBitmap(bitmap, before);
    layer->Apply(bitmap, 1.0);
    EXPECT_LE(MaxLevelDifference(bitmap, before), 0.0101);

    // An unreadable file keeps the warm reference; it is not tried again.
    layer->SetParamValue(0, 1);
    layer->GetParameters().SetName(1, "missing reference.png");
    // The changed name is reported once with 1; the second call finds the same name and returns 0.
    EXPECT_EQ(layer->OnParametersChanged(), 1);
    EXPECT_EQ(layer->OnParametersChanged(), 0);
    CopyBitmap(bitmap, before);
    layer->Apply(bitmap, 1.0);
    EXPECT_GT(PixelAt(bitmap, 10, 5).r, PixelAt(bitmap, 10, 5).g + 20);
}

TEST(MatchColors, SelfMatchIsNearlyIdentityAndMapsNeverDecrease)
{
    ReferenceFile self("self reference.png", [](BYTE* p, int x, int y) {
        p[0] = BYTE(x * 6);
        p[1] = BYTE(y * 20);
        p[2] = BYTE((x + y) * 4);
    }, 40, 12);
    ASSERT_TRUE(self.saved);
    CQuickBitmap bitmap, before;
    // The same formulas as in the file, so picture and reference have equal histograms. The
    // largest values are 234, 220 and 200, which fit a byte without wrapping.
    MakeBitmap(bitmap, 40, 12, [](int x, int y) {
        return Rgb{double(x * 6), double(y * 20), double((x + y) * 4)};
    });
    CopyBitmap(before, bitmap);
    auto layer = MakeLayer(kMatch);
    layer->GetParameters().SetName(1, self.Path().c_str());
    layer->Apply(bitmap, 1.0);
    EXPECT_LT(MaxLevelDifference(bitmap, before), 1.5);

    double image[3][256];
    // Taken from the untouched copy. The entries are running shares of the pixels, so each table
    // must climb to 1 at entry 255 and never step down.
    CLayerColorMatch::ImageHistograms(before, image[0], image[1], image[2]);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(image[c][255], 1.0, 1e-12);
        for (int k = 1; k < 256; ++k)
            EXPECT_GE(image[c][k], image[c][k - 1]);
    }
}

TEST(LittlePlanet, SizesZoomAndRotation)
{
    CLayerLittlePlanet layer;
    CQuickBitmap a, b, before;
    MakeFixture(a, 40, 20);
    MakeFixture(b, 30, 20);
    CopyBitmap(before, b);
    layer.Project(a, b);  // different sizes: untouched
    EXPECT_TRUE(SamePixels(b, before));

    const struct {
        double zoom, rotation;
    } cases[] = {{10, 0}, {100, 0}, {55, 360}};
    CQuickBitmap reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        auto planet = MakeLayer(kPlanet);
        planet->SetParamValue(1, c.zoom);
        planet->SetParamValue(5, c.rotation);
        CQuickBitmap out;
        MakeFixture(out, 40, 20);
        EXPECT_EQ(planet->Apply(out, 1.0), 1);
        for (int i = 0; i < 40 * 20 * 4; ++i)
            ASSERT_LE(out.Bits[i], 255);  // filled, no undefined values
        // Only this case is rotated, by a full turn, which must look like no turn at all. The same
        // layer then draws a fresh fixture at 0, and one level is left for rounding in the angles.
        if (c.zoom == 55) {
            CQuickBitmap unrotated;
            MakeFixture(unrotated, 40, 20);
            planet->SetParamValue(5, 0);
            planet->Apply(unrotated, 1.0);
            EXPECT_LE(MaxLevelDifference(out, unrotated), 1.0);
        }
    }
}

TEST(LittlePlanet, EdgeStrips)
{
    // Mirror at 100: the strip is a third of the width (integer division first); the right
    // border column becomes the left one.
    CLayerLittlePlanet mirror;
    mirror.SetParamValue(4, 0);
    // An empty bitmap is enough here: the call is made only so that the layer takes over the
    // mirror mode from parameter 4 before BlendEdges is called directly.
    mirror.Apply(*std::make_unique<CQuickBitmap>(), 1.0);  // reads the edge mode
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 10, 2, [](int x, int) { return Rgb{x * 20.0, 0, 0}; });
    mirror.BlendEdges(bitmap, 100);
    EXPECT_EQ(PixelAt(bitmap, 9, 0).r, 0);                     // column 0
    // Column 8 blends with its mirror, column 1. That one's 20 weighs 2/3 and its own 160 weighs
    // 1/3, so 13.33 + 53.33 = 66.67, cut to 66 rather than rounded.
    EXPECT_EQ(PixelAt(bitmap, 8, 0).r, int(20 * (1 - 1.0 / 3) + 160 / 3.0));
    EXPECT_EQ(PixelAt(bitmap, 6, 0).r, 120);                   // outside the 3-column strip

    // Overlap, opaque: column 0 takes column W - w, then the cut image is stretched back.
    MakeBitmap(bitmap, 30, 2, [](int x, int) { return Rgb{x < 20 ? 50.0 : 250.0, 0, 0}; });
    // Sets the fourth byte of all 30 x 2 = 60 pixels, which makes the picture opaque.
    for (int i = 0; i < 60; ++i)
        bitmap.Bits[i * 4 + 3] = 255;
    CLayerLittlePlanet::OverlapEdges(bitmap, 30);  // w = 30 x 10 / 100 = 3
    // Column 0 was 50, so a value near 250 shows that it was taken from column 30 - 3 = 27.
    EXPECT_NEAR(PixelAt(bitmap, 0, 0).r, 250, 3);  // the cubic's overshoot
    EXPECT_EQ(PixelAt(bitmap, 29, 0).r, 250);  // column 26 of 27 stretched to the edge
    CQuickBitmap untouched, copy;
    MakeFixture(untouched);
    CopyBitmap(copy, untouched);
    // A strip of zero width must leave the picture alone, hundredths included, with no cutting or
    // stretching.
    CLayerLittlePlanet::OverlapEdges(untouched, 0);
    EXPECT_TRUE(SamePixels(untouched, copy));
}

}  // namespace
