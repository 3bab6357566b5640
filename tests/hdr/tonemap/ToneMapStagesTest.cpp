/*
 * Checks the building blocks of tone mapping one at a time: RGBE decoding, the hue mask, the
 * bilateral light pass, dropping hundredths, and how the processor picks its input image and
 * brightness. Inputs are small images with known bytes, so expected values follow from short sums
 * or from the library's own tables. The in-place finishing is compared with reference versions
 * that copy the bitmap to plain RGB and store it back with FromRGB. Both sides start from
 * identical bitmaps made by MakeVaried, and ExpectSameBitmap then compares pixels, hundredths and
 * flags.
 */
#include "hdr/tonemap/CToneMappingProc.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"

#include "image/SourceImage.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/is6/is6Filters.h"
#include "platform/base/CPtrArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Four float planes with their storage. Each p[i] points into data[i], so a copied Planes would
// still point at the original's buffers. The fill of -1 makes a pixel that the decoder skips show
// up, since the expected values are 0 or more.
struct Planes {
    std::vector<float> data[4];
    FloatPlane p[4];
    Planes(int w, int h)
    {
        for (int i = 0; i < 4; ++i) {
            data[i].assign((size_t)w * h, -1);
            p[i] = FloatPlane{data[i].data(), w, h};
        }
    }
};

TEST(ToneMapStages, DecodeRGBEPlanes)
{
    CHDRIFIle hdr;
    ASSERT_TRUE(hdr.Create(2, 1));
    // Two RGBE pixels: the first has mantissas but exponent 0, the second has exponent 130, which
    // selects the table entry used for f below.
    const BYTE pixels[8] = {200, 100, 50, 0, 128, 64, 32, 130};
    std::copy(pixels, pixels + 8, hdr.GetData());
    Planes planes(2, 1);
    ASSERT_TRUE(DecodeRGBEPlanes(hdr, planes.p[0], planes.p[1], planes.p[2], planes.p[3]));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(planes.data[c][0], 0);  // E = 0 is black whatever the mantissas
    const float f = (float)hdr.GetExponentTable()[130] * 179;
    EXPECT_FLOAT_EQ(planes.data[0][1], 128 * f);
    EXPECT_FLOAT_EQ(planes.data[1][1], 64 * f);
    EXPECT_FLOAT_EQ(planes.data[2][1], 32 * f);
    // The fourth plane is luminance, a weighted sum of the other three. The tolerance is relative
    // because rounding depends on the order of the additions.
    EXPECT_NEAR(planes.data[3][1], (0.212656f * 128 + 0.715158f * 64 + 0.072186f * 32) * f,
                1e-4 * planes.data[3][1]);

    // Planes 3 wide do not fit the 2 x 1 image, and the decoder must refuse them.
    Planes wrong(3, 1);
    EXPECT_FALSE(DecodeRGBEPlanes(hdr, wrong.p[0], wrong.p[1], wrong.p[2], wrong.p[3]));
}

// Index 170 is blue on a hue circle of 256 steps (240 / 360 x 256, truncated) and 0 is red. The
// mask moves from 255 toward the table entry by the strength: an entry of 55 at 0.5 would give 255
// - 100 = 155.
TEST(ToneMapStages, SelectiveFilterMaskProtectsSkyAndSkin)
{
    const struct {
        const char* name;
        float r, g, b;
        int mode;
        int expected;  // the uniform mask value at strength 0.5
    } cases[] = {
        {"blue under the sky filter", 0, 0, 1, 1, 255 - (int)((255 - SkyHueTable[170]) * 0.5f)},
        {"blue under the skin filter", 0, 0, 1, 2, 255 - (int)((255 - SkinHueTable[170]) * 0.5f)},
        {"red under the sky filter", 1, 0, 0, 1, 255},
        {"red under the skin filter", 1, 0, 0, 2, 255 - (int)((255 - SkinHueTable[0]) * 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Planes planes(16, 12);
        std::fill(planes.data[0].begin(), planes.data[0].end(), c.r);
        std::fill(planes.data[1].begin(), planes.data[1].end(), c.g);
        std::fill(planes.data[2].begin(), planes.data[2].end(), c.b);
        const std::vector<BYTE> mask =
            SelectiveFilterMask(planes.p[0], planes.p[1], planes.p[2], c.mode, 0.5f);
        ASSERT_EQ(mask.size(), 16u * 12);
        for (BYTE m : mask)
            ASSERT_NEAR(m, c.expected, 3);  // the recursive blur drifts a little at the borders

        const std::vector<BYTE> rgb(16 * 12 * 3, 0);
        std::vector<BYTE> coloured = rgb;
        for (size_t i = 0; i < 16 * 12; ++i) {
            coloured[i * 3] = (BYTE)(c.r * 255);
            coloured[i * 3 + 1] = (BYTE)(c.g * 255);
            coloured[i * 3 + 2] = (BYTE)(c.b * 255);
        }
        // The byte overload must agree exactly with the float one; the colours use just 0 and 1,
        // so turning them into 0 and 255 loses nothing.
        const std::vector<BYTE> fromBytes = SelectiveFilterMask(coloured.data(), 16, 12, c.mode, 0.5f);
        EXPECT_EQ(fromBytes, mask);
    }
    Planes planes(4, 4);
    // Mode 0 or strength 0 means no filter, reported as an empty mask, not as one full of 255.
    EXPECT_TRUE(SelectiveFilterMask(planes.p[0], planes.p[1], planes.p[2], 0, 1).empty());
    EXPECT_TRUE(SelectiveFilterMask(planes.p[0], planes.p[1], planes.p[2], 1, 0).empty());
    // Mask 255 applies the whole gain; mask 0 gives a gain of 1, which leaves the pixel unchanged.
    EXPECT_FLOAT_EQ(MaskGain(3.0f, 255), 3.0f);
    EXPECT_FLOAT_EQ(MaskGain(3.0f, 0), 1.0f);
}

TEST(ToneMapStages, BilateralLightPassLeavesAn8BitImageOfTheSameSize)
{
    CQuickBitmap bitmap;
    bitmap.EnableFraction(TRUE);
    bitmap.Create(40, 30);
    BYTE* bits = bitmap.GetBits();
    for (int i = 0; i < 40 * 30 * 4; ++i)
        bits[i] = (BYTE)((i * 37) % 256);
    std::vector<BYTE> before(bits, bits + 40 * 30 * 4);
    BilateralLightPass(bitmap, 30, 1, 50);
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetWidth(), 40);
    EXPECT_EQ(bitmap.GetHeight(), 30);
    EXPECT_NE(std::vector<BYTE>(bitmap.GetBits(), bitmap.GetBits() + 40 * 30 * 4), before);
}

// A 37 x 23 bitmap of varied bytes; hundredths as the case asks.
struct HundredthsCase {
    const char* name;
    BOOL enabled;   // FractionEnabled at the start
    bool withBuffer;  // a fraction buffer present at the start
};

// Builds the same bitmap for the same case on every call, so two calls give a matching pair to
// process in different ways.
void MakeVaried(CQuickBitmap& bitmap, const HundredthsCase& c)
{
    bitmap.EnableFraction(c.withBuffer);
    bitmap.Create(37, 23);
    // Setting the field directly changes the flag but not the buffer, which is how the cases where
    // the two disagree come about.
    bitmap.FractionEnabled = c.enabled;
    bitmap.RoundMasked = TRUE;
    BYTE* bits = bitmap.GetBits();
    // i * 101 alone repeats every 256 bytes; adding i / 37 breaks that period.
    for (int i = 0; i < 37 * 23 * 4; ++i)
        bits[i] = (BYTE)((i * 101 + i / 37) % 256);
    if (BYTE* f = bitmap.GetFraction())
        for (int i = 0; i < 37 * 23 * 3; ++i)
            f[i] = (BYTE)(i % 100);
}

// The light pass composed step by step from the library calls, stored through FromRGB.
void ReferenceLightPass(CQuickBitmap& bitmap, int radius, int haloMode, float strength)
{
    const UINT w = (UINT)bitmap.GetWidth(), h = (UINT)bitmap.GetHeight();
    CISImageEx S, N, T;
    ASSERT_EQ(S.CopyFromDIB32(bitmap.GetBits(), w, h), 0);
    ASSERT_EQ(N.Copy(S), 0);
    // The copy gives T a buffer of the image's size for the filter to write into.
    ASSERT_EQ(T.Copy(S), 0);
    const UINT row = S.GetRowBytes();
    N.Invert();
    _is6_BilateralFilterImage(N.GetPixels(), w, h, 3, row, T.GetPixels(), row, radius, haloMode,
                              strength, 263);
    // N still holds the negative. It has to become the original again before the blurred negative
    // in T is soft-lit onto it; that result is then overlaid on S.
    ASSERT_EQ(N.Copy(S), 0);
    _is6_OverlayImage(N.GetPixels(), w, h, 3, row, T.GetPixels(), w, h, row, 0, 0, 1.0, 0,
                      kOverlaySoftLight, 0);
    _is6_OverlayImage(S.GetPixels(), w, h, 3, row, N.GetPixels(), w, h, row, 0, 0, 1.0, 0,
                      kOverlayOverlay, 0);
    bitmap.FromRGB(S.GetPixels(), (int)w, (int)h);
}

// The round trip through 8-bit RGB is the yardstick for DropHundredths.
void ReferenceDropHundredths(CQuickBitmap& bitmap)
{
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    std::vector<BYTE> rgb((size_t)w * h * 3);
    bitmap.ToRGB(rgb.data(), w, h);
    bitmap.FromRGB(rgb.data(), w, h);
}

void ExpectSameBitmap(const CQuickBitmap& got, const CQuickBitmap& want)
{
    const size_t n = (size_t)want.GetWidth() * want.GetHeight();
    // The sizes are asserted first because the reads below use want's pixel count on got's
    // buffers. A failed ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(got.GetWidth(), want.GetWidth());
    ASSERT_EQ(got.GetHeight(), want.GetHeight());
    EXPECT_EQ(std::vector<BYTE>(got.GetBits(), got.GetBits() + n * 4),
              std::vector<BYTE>(want.GetBits(), want.GetBits() + n * 4));
    // Both buffers must exist or both be absent; this also keeps the comparison below from reading
    // through a null pointer.
    ASSERT_EQ(got.GetFraction() != nullptr, want.GetFraction() != nullptr);
    if (want.GetFraction()) {
        EXPECT_EQ(std::vector<BYTE>(got.GetFraction(), got.GetFraction() + n * 3),
                  std::vector<BYTE>(want.GetFraction(), want.GetFraction() + n * 3));
    }
    EXPECT_EQ(got.FractionEnabled, want.FractionEnabled);
    EXPECT_EQ(got.RoundMasked, want.RoundMasked);
}

// The in-place 8-bit finishing leaves exactly what rebuilding the bitmap from RGB leaves, in
// every state of its hundredths, for filter reaches on both sides of the direct window.
TEST(ToneMapStages, LightPassAndDropHundredthsMatchTheRebuiltBitmap)
{
    const HundredthsCase cases[] = {
        {"kept", TRUE, true},
        {"none", FALSE, false},
        {"enabled without buffer", TRUE, false},
        {"buffer left over", FALSE, true},
    };
    // Radius 200 reaches far beyond the 37 x 23 bitmap, and 0 and 1 cover the smallest reaches.
    const struct { int radius, haloMode; float strength; } passes[] = {
        {30, 1, 50}, {1, 0, 80}, {200, 1, 20}, {0, 1, 50}};
    for (const HundredthsCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& pass : passes) {
            SCOPED_TRACE(pass.radius);
            CQuickBitmap got, want;
            MakeVaried(got, c);
            MakeVaried(want, c);
            BilateralLightPass(got, pass.radius, pass.haloMode, pass.strength);
            ReferenceLightPass(want, pass.radius, pass.haloMode, pass.strength);
            ExpectSameBitmap(got, want);
        }
        CQuickBitmap got, want;
        MakeVaried(got, c);
        MakeVaried(want, c);
        DropHundredths(got);
        ReferenceDropHundredths(want);
        ExpectSameBitmap(got, want);
    }
}

// Two flat 4 x 2 sources, with bytes of 60 and 160, so one output byte tells which was used. The
// records point into pixels and the list at the records, so a copy would still refer to the
// original object.
struct Sources {
    SourceImage records[2];
    std::vector<BYTE> pixels[2];
    CPtrArray list;
    Sources()
    {
        for (int i = 0; i < 2; ++i) {
            pixels[i].assign(4 * 2 * 3, (BYTE)(60 + 100 * i));
            records[i].AlignedRgb8 = pixels[i].data();
            records[i].AlignedWidth = 4;
            records[i].AlignedHeight = 2;
            list.Add(&records[i]);
        }
    }
};

TEST(CToneMappingProcInputs, PseudoHDRImageComesFromTheReference)
{
    Sources sources;
    CToneMappingProc proc;
    proc.SourceImages = &sources.list;
    CISImageEx image;
    ASSERT_TRUE(proc.MakePseudoHDRImage(8, 4, image));
    EXPECT_EQ(image.GetPixels()[0], 60);  // no reference marked: the first source
    sources.records[1].IsReference = 1;
    ASSERT_TRUE(proc.MakePseudoHDRImage(8, 4, image));
    EXPECT_EQ(image.GetRowBytes(), 24u);
    EXPECT_EQ(image.GetPixels()[0], 160);
    // A reference without pixels is a failure: there is no fallback to the first source, and the
    // image from the previous call is cleared.
    sources.records[1].AlignedRgb8 = nullptr;
    EXPECT_FALSE(proc.MakePseudoHDRImage(8, 4, image));
    EXPECT_TRUE(image.IsEmpty());
}

// The single-image bonus applies with one source or with PseudoHDR set, but HDRFileInput cancels
// it in both cases: 18 - 20 + 2 = 0 with the bonus, -2 without.
TEST(CToneMappingProcInputs, EyeCatchingBrightnessShift)
{
    Sources sources;
    CPtrArray one;
    one.Add(&sources.records[0]);
    const struct {
        bool oneSource;
        int pseudo, hdrFile;
        float expected;  // default 18 - 20, plus 2 for a single image
    } cases[] = {{true, 0, 0, 0}, {false, 0, 0, -2}, {false, 1, 0, 0}, {true, 0, 1, -2},
                 {false, 1, 1, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oneSource << c.pseudo << c.hdrFile);
        CToneMappingProc proc;
        proc.SourceImages = c.oneSource ? &one : &sources.list;
        proc.PseudoHDR = c.pseudo;
        proc.HDRFileInput = c.hdrFile;
        EXPECT_EQ(proc.EyeCatchingBrightness(), c.expected);
    }
}

}  // namespace
