// RGBE coding, the image's copies and scaling, the display range and the display rendering.
#include "hdr/CHDRIFIle.h"
#include "hdr/Rgbe.h"

#include "tests/hdr/HdrTestSupport.h"
#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Every pixel goes through EncodeRgbe, so the bytes are already in the form the encoder itself
// produces, which the same-size comparison in the scaling test depends on. ASSERT_TRUE in a void
// helper returns from the helper only; a test whose image could not be created carries on after
// the call. The seed keeps runs repeatable within one build, and the tests compare images with
// each other, not with fixed bytes.
void FillRandom(CHDRIFIle& image, int width, int height, unsigned seed)
{
    ASSERT_TRUE(image.Create(width, height));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(0.0f, 50.0f);
    BYTE* p = image.GetData();
    for (int i = 0; i < width * height; ++i)
        EncodeRgbe(value(rng), value(rng), value(rng), p + i * 4);
}

}  // namespace

TEST(RgbeTest, EncodesAndDecodesExactly)
{
    // The largest channel sets the shared exponent: 1.0 is 0.5 * 2^1, so the exponent byte is 1 +
    // 128 = 129 and the mantissa 0.5 * 256 = 128. The other channels use the same scale, giving 64
    // and 32. Decoding multiplies by 2^(129 - 136) = 1/128, which restores these three values
    // without loss.
    BYTE p[4];
    EncodeRgbe(1.0f, 0.5f, 0.25f, p);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 64);
    EXPECT_EQ(p[2], 32);
    EXPECT_EQ(p[3], 129);
    float rgb[3];
    DecodeRgbe(p, rgb);
    EXPECT_EQ(rgb[0], 1.0f);
    EXPECT_EQ(rgb[1], 0.5f);
    EXPECT_EQ(rgb[2], 0.25f);

    // An exponent byte of 0 means black whatever the mantissas hold, so 200, 100 and 50 must be
    // ignored.
    const BYTE black[4] = {200, 100, 50, 0};
    DecodeRgbe(black, rgb);
    EXPECT_EQ(rgb[0], 0.0f);
    EXPECT_EQ(rgb[1], 0.0f);
    EXPECT_EQ(rgb[2], 0.0f);

    // Starting from ones shows that the encoder writes all four bytes as zero when the largest
    // channel is too small, instead of leaving the buffer alone.
    BYTE tiny[4] = {1, 1, 1, 1};
    EncodeRgbe(9e-33f, 1e-33f, 0.0f, tiny);
    EXPECT_EQ(tiny[0] | tiny[1] | tiny[2] | tiny[3], 0);
}

TEST(RgbeTest, LargestMantissaStaysInTopHalf)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> exponent(-60.0f, 60.0f);
    for (int i = 0; i < 10000; ++i) {
        // Drawing the exponent evenly spreads the samples over about 120 powers of two; drawing
        // the value itself would hardly touch the small ones.
        const float v = std::exp2(exponent(rng));
        BYTE p[4];
        EncodeRgbe(v, v * 0.3f, v * 0.999f, p);
        ASSERT_GE(p[0], 128);
        float rgb[3];
        DecodeRgbe(p, rgb);
        // The encoder cuts the mantissa off rather than rounding up, so the decoded value never
        // exceeds the input. The loss is under one step, and with a mantissa of at least 128 one
        // step is at most 1/128 of the value.
        ASSERT_LE(rgb[0], v);
        ASSERT_GT(rgb[0], v * (1.0f - 1.0f / 128.0f));
    }
}

TEST(CHDRIFIleTest, StartsEmptyWithDisplayDefaults)
{
    CHDRIFIle image;
    EXPECT_FALSE(image.HasData());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.Exposure, 1.0f);
    EXPECT_EQ(image.Gamma, 2.2f);
    // Entry e holds 2^(e - 136): 128 for the exponent bias and 8 for the mantissa bits. Code that
    // decodes through the table relies on this offset.
    EXPECT_EQ(image.GetExponentTable()[136], 1.0);
    EXPECT_EQ(image.GetExponentTable()[137], 2.0);
    EXPECT_EQ(image.GetExponentTable()[1], std::ldexp(1.0, -135));
}

TEST(CHDRIFIleTest, CopyFromTakesPixelsAndDisplaySettingsButNotRange)
{
    CHDRIFIle source, copy;
    FillRandom(source, 5, 3, 1);
    source.Exposure = 3.0f;
    source.Gamma = 1.8f;
    source.DisplayLow = 0.25f;
    // A value different from the source's 0.25 makes it visible that CopyFrom leaves the target's
    // display range alone.
    copy.DisplayLow = 0.5f;
    copy.CopyFrom(source);
    ASSERT_EQ(copy.GetWidth(), 5);
    ASSERT_EQ(copy.GetHeight(), 3);
    EXPECT_EQ(std::memcmp(copy.GetData(), source.GetData(), 5 * 3 * 4), 0);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.Exposure, 3.0f);
    EXPECT_EQ(copy.Gamma, 1.8f);
    EXPECT_EQ(copy.DisplayLow, 0.5f);

    CHDRIFIle empty;
    // Copying from an image without data is a no-op: the 5 x 3 pixels stay, and are not replaced
    // by emptiness.
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.GetWidth(), 5);

    // Free drops the pixels and the size but keeps the display settings, so an image can be
    // refilled without setting Exposure again.
    EXPECT_EQ(copy.Free(), 0);
    EXPECT_FALSE(copy.HasData());
    EXPECT_EQ(copy.GetHeight(), 0);
    EXPECT_EQ(copy.Exposure, 3.0f);
}

TEST(CHDRIFIleTest, ScaledCopiesAndResize)
{
    CHDRIFIle source;
    FillRandom(source, 101, 75, 2);
    source.Exposure = 2.0f;
    source.DisplayLow = 0.1f;
    source.DisplayHigh = 0.9f;

    CHDRIFIle half;
    // The factor divides the size and the fraction is dropped: 101 / 2 = 50.5 gives 50, 75 / 2 =
    // 37.5 gives 37. Unlike CopyFrom, the scaled copy also takes over DisplayLow and DisplayHigh.
    half.CopyScaledBy(source, 2.0f);
    EXPECT_EQ(half.GetWidth(), 50);
    EXPECT_EQ(half.GetHeight(), 37);
    EXPECT_EQ(half.Exposure, 2.0f);
    EXPECT_EQ(half.DisplayLow, 0.1f);
    EXPECT_EQ(half.DisplayHigh, 0.9f);

    // Same size through the resampler reproduces normalised RGBE pixels exactly.
    CHDRIFIle same;
    same.CopyScaled(source, 101, 75);
    EXPECT_EQ(std::memcmp(same.GetData(), source.GetData(), 101 * 75 * 4), 0);

    same.Resize(20, 10, 0);
    EXPECT_EQ(same.GetWidth(), 20);
    EXPECT_EQ(same.GetHeight(), 10);

    // A flat image stays flat at any size.
    CHDRIFIle flat;
    ASSERT_TRUE(flat.Create(9, 7));
    for (int i = 0; i < 63; ++i)
        EncodeRgbe(1.0f, 0.5f, 0.25f, flat.GetData() + i * 4);
    // Width shrinks while height grows, so both directions of resampling run. The byte comparison
    // is strict because encoding truncates: a weighted sum just under 1.0 would come out as
    // mantissa 255 with exponent 128, not 128 with 129.
    flat.Resize(4, 13, 0);
    for (int i = 0; i < 4 * 13; ++i) {
        const BYTE* p = flat.GetData() + i * 4;
        ASSERT_EQ(p[0], 128);
        ASSERT_EQ(p[1], 64);
        ASSERT_EQ(p[2], 32);
        ASSERT_EQ(p[3], 129);
    }

    CHDRIFIle empty;
    empty.Resize(10, 10, 0);
    EXPECT_FALSE(empty.HasData());
}

TEST(CHDRIFIleTest, DisplayRangeFromGreenSamples)
{
    CHDRIFIle empty;
    // With no pixel to look at, the range keeps the start values of a minimum and maximum search,
    // so low is above high.
    empty.ComputeDisplayRange(1);
    EXPECT_EQ(empty.DisplayLow, 1e9f);
    EXPECT_EQ(empty.DisplayHigh, -1e9f);

    CHDRIFIle image;
    ASSERT_TRUE(image.Create(3, 1));
    EncodeRgbe(0.0f, 1.0f, 0.0f, image.GetData());
    EncodeRgbe(0.0f, 4.0f, 0.0f, image.GetData() + 4);
    EncodeRgbe(100.0f, 0.0f, 100.0f, image.GetData() + 8);  // green 0: t = 0
    // Each green sample g becomes (1 - exp(-Exposure * g))^(1 / Gamma). Green 4 at exposure 0.5
    // gives 0.865 before gamma and about 0.936 after it. The third pixel's red and blue of 100
    // would push the top close to 1 if they counted. Its green of 0 yields a low of 1e-6, not 0.
    image.Exposure = 0.5f;
    image.ComputeDisplayRange(1);
    EXPECT_EQ(image.DisplayLow, 1e-6f);
    EXPECT_FLOAT_EQ(image.DisplayHigh, std::pow(1.0f - std::exp(-0.5f * 4.0f), 1.0f / 2.2f));

    // Step 2 sees pixels 0 and 2 only.
    image.ComputeDisplayRange(2);
    EXPECT_FLOAT_EQ(image.DisplayHigh, std::pow(1.0f - std::exp(-0.5f), 1.0f / 2.2f));
}

TEST(CHDRIFIleTest, RendersUprightBgrBetweenLowAndHigh)
{
    CHDRIFIle image;
    ASSERT_TRUE(image.Create(2, 2));
    const float values[4][3] = {{1.0f, 0.5f, 0.25f}, {0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 1.0f},
                                {0.1f, 0.2f, 0.3f}};
    for (int i = 0; i < 4; ++i)
        EncodeRgbe(values[i][0], values[i][1], values[i][2], image.GetData() + i * 4);
    image.DisplayLow = 0.1f;
    image.DisplayHigh = 1.5f;
    std::vector<BYTE> dib(16, 0xAB);
    image.RenderToDIB(dib.data(), 2, 2, 0.0f);
    // Rendering applies gamma and then stretches low..high over 0..255, without the exponential
    // exposure curve used for the range. A channel of 1.0 gives (1 - 0.1) * 182.1 = 163; 4.0
    // becomes 1.88, above the high of 1.5, and is held at 255; black falls below the low and is
    // held at 0.
    const float gain = 255.0f / (1.5f - 0.1f);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            float rgb[3];
            DecodeRgbe(image.GetData() + (y * 2 + x) * 4, rgb);
            const BYTE* d = dib.data() + ((1 - y) * 2 + x) * 4;  // bottom-up
            for (int c = 0; c < 3; ++c) {
                const float v = (std::pow(rgb[c], 1.0f / 2.2f) - 0.1f) * gain;
                const int expected = v <= 0.0f ? 0 : (v >= 255.0f ? 255 : static_cast<int>(v));
                EXPECT_NEAR(d[2 - c], expected, 1) << x << "," << y << " channel " << c;
            }
            EXPECT_EQ(d[3], 0xAB);
        }
    }

    // A flat range is widened by half and the widened top stays stored.
    image.DisplayLow = image.DisplayHigh = 0.3f;
    image.RenderToDIB(dib.data(), 2, 2, 0.0f);
    // Without the widening the gain would divide by high - low = 0. Since 0.3 + 0.5 = 0.8 is
    // written back to the image, later calls see the wider range.
    EXPECT_FLOAT_EQ(image.DisplayHigh, 0.8f);

    // Another size: nothing written.
    std::vector<BYTE> other(36, 0x11);
    image.RenderToDIB(other.data(), 3, 3, 0.0f);
    EXPECT_EQ(other, std::vector<BYTE>(36, 0x11));
}

// Out of memory while scaling shows "Memory allocation error!" and leaves the image as it was;
// nothing escapes as an exception.
TEST(CHDRIFIleTest, ScalingWithoutMemoryReportsAndKeepsTheImage)
{
    CHDRIFIle source;
    FillRandom(source, 31, 17, 9);
    CHDRIFIle image;
    MessageRecorder messages;
    // Room is reserved before any allocation is made to fail, so the list itself need not grow
    // while a message is being recorded.
    messages.messages.reserve(4);
    image.CopyFrom(source);
    const long failures = ForEachAllocationFailure(
        [&] {
            image.Resize(12, 40, 0);
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "allocation " << index);
            ASSERT_FALSE(threw);
            // This is the run in which no allocation failed, so here the resize must have gone
            // through without a message.
            if (!failed) {
                EXPECT_EQ(image.GetWidth(), 12);
                EXPECT_EQ(image.GetHeight(), 40);
                EXPECT_TRUE(messages.messages.empty());
                return;
            }
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0], "Memory allocation error!");
            ASSERT_EQ(image.GetWidth(), 31);
            ASSERT_EQ(image.GetHeight(), 17);
            EXPECT_EQ(std::memcmp(image.GetData(), source.GetData(), 31 * 17 * 4), 0);
            // The next round again expects exactly one message, so the list has to be emptied;
            // clear keeps the reserved room.
            messages.messages.clear();
        });
    // Guards against an empty pass: if no allocation had been made to fail, the checks above would
    // never have run.
    EXPECT_GT(failures, 10);
}
