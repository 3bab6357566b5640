#include "hdr/tonemap/CToneMappingProc.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"

#include "align/SourceImage.h"
#include "image/CISImageEx.h"
#include "platform/base/CPtrArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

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
    EXPECT_NEAR(planes.data[3][1], (0.212656f * 128 + 0.715158f * 64 + 0.072186f * 32) * f,
                1e-4 * planes.data[3][1]);

    Planes wrong(3, 1);
    EXPECT_FALSE(DecodeRGBEPlanes(hdr, wrong.p[0], wrong.p[1], wrong.p[2], wrong.p[3]));
}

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
        const std::vector<BYTE> fromBytes = SelectiveFilterMask(coloured.data(), 16, 12, c.mode, 0.5f);
        EXPECT_EQ(fromBytes, mask);
    }
    Planes planes(4, 4);
    EXPECT_TRUE(SelectiveFilterMask(planes.p[0], planes.p[1], planes.p[2], 0, 1).empty());
    EXPECT_TRUE(SelectiveFilterMask(planes.p[0], planes.p[1], planes.p[2], 1, 0).empty());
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
    sources.records[1].AlignedRgb8 = nullptr;
    EXPECT_FALSE(proc.MakePseudoHDRImage(8, 4, image));
    EXPECT_TRUE(image.IsEmpty());
}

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
