/*
 * Exercises an interleaved image of 16-bit samples and a planar float bitmap through their public
 * calls, comparing exact stored values. Samples are followed in from packed bytes, across channel
 * counts and out to a bottom-up 32-bit DIB, where they are clamped and reordered. Both classes
 * must end up empty after a request for an impossible size, even if they held a buffer before.
 * Channel count and mapping are set ahead of the call that allocates.
 */
#include "image/CIntImage.h"
#include "image/CPlanarBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(CIntImageTest, CopyFromRGB8KeepsBytesUnscaled)
{
    // Two pixels of three bytes each. 250 must stay 250 as a short, not be stretched to the 16-bit
    // range.
    const BYTE src[] = {10, 20, 30, 250, 0, 1};
    CIntImage image;
    image.CopyFromRGB8(src, 2, 1);
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 1);
    const short* s = image.GetData();
    EXPECT_EQ(std::vector<short>(s, s + 6), (std::vector<short>{10, 20, 30, 250, 0, 1}));
}

TEST(CIntImageTest, CopyToDIB32ClampsSwapsAndFlipsRows)
{
    CIntImage image;
    ASSERT_TRUE(image.Create(2, 2));
    // Clamping is tried at both ends: -7 and -32768 must become 0 and 300 must become 255, while
    // 255 and 0 pass through unchanged.
    const short samples[] = {-7, 300, 5, 1, 2, 3,  // row 0
                             40, 50, 60, 255, 0, -32768};
    std::copy(std::begin(samples), std::end(samples), image.GetData());
    std::vector<BYTE> dib(2 * 2 * 4, 0xAB);
    image.CopyToDIB32(dib.data(), 2, 2);
    // Row 0 lands in the last storage row, B G R order, alpha untouched.
    const std::vector<BYTE> expected = {60, 50, 40, 0xAB, 0, 0, 255, 0xAB,
                                        5, 255, 0, 0xAB, 3, 2, 1, 0xAB};
    EXPECT_EQ(dib, expected);
}

TEST(CIntImageTest, CopyToDIB32WithOtherSizeLeavesDestination)
{
    CIntImage image;
    ASSERT_TRUE(image.Create(3, 2));
    image.Fill(1, 2, 3, 0);
    struct Case {
        int width, height;
    } cases[] = {{2, 2}, {3, 1}, {3, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The largest size asked for needs 3 x 3 x 4 = 36 bytes, so a mistaken write would land
        // inside these 64 and show up in the comparison.
        std::vector<BYTE> dib(64, 0x5A);
        image.CopyToDIB32(dib.data(), c.width, c.height);
        EXPECT_EQ(dib, std::vector<BYTE>(64, 0x5A));
    }
}

TEST(CIntImageTest, CopyFromBetweenChannelCounts)
{
    CIntImage three;
    const BYTE src[] = {1, 2, 3, 4, 5, 6};
    three.CopyFromRGB8(src, 1, 2);
    CIntImage four;
    // The destination keeps its own channel count and takes only the size from the source. Each
    // pixel gains a fourth sample of 0 here, and on the way back to three channels the fourth
    // value, 10, is dropped.
    four.SetChannels(4);
    four.CopyFrom(three);
    ASSERT_EQ(four.GetHeight(), 2);
    const short* s = four.GetData();
    EXPECT_EQ(std::vector<short>(s, s + 8), (std::vector<short>{1, 2, 3, 0, 4, 5, 6, 0}));

    four.Fill(7, 8, 9, 10);
    CIntImage back;
    back.CopyFrom(four);
    const short* b = back.GetData();
    EXPECT_EQ(std::vector<short>(b, b + 6), (std::vector<short>{7, 8, 9, 7, 8, 9}));

    CIntImage empty;
    back.CopyFrom(empty);  // nothing to copy: unchanged
    EXPECT_EQ(back.GetWidth(), 1);
    EXPECT_EQ(back.GetData()[0], 7);
}

TEST(CIntImageTest, FillWritesOnlyItsChannels)
{
    CIntImage three;  // exactly 2 x 2 x 3 samples: a fourth would overrun under ASan
    ASSERT_TRUE(three.Create(2, 2));
    three.Fill(1, 2, 3, 4);
    const short* s = three.GetData();
    EXPECT_EQ(std::vector<short>(s, s + 12), (std::vector<short>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    CIntImage four;
    four.SetChannels(4);
    ASSERT_TRUE(four.Create(1, 1));
    // 70000 does not fit a short and keeps its low 16 bits, 70000 - 65536 = 4464.
    four.Fill(70000, -1, 0, 4);  // stored as 16-bit
    EXPECT_EQ(std::vector<short>(four.GetData(), four.GetData() + 4),
              (std::vector<short>{short(70000 - 65536), -1, 0, 4}));
}

TEST(CIntImageTest, CreateFailsCleanlyOnImpossibleSizes)
{
    // 65536 * 16 is 2^20, so the last case has 2^40 pixels, a product that wraps to 0 in 32 bits.
    // The size check has to be made in wider arithmetic or by division.
    struct Case {
        int width, height;
    } cases[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {INT_MAX, INT_MAX}, {INT_MAX, 40000},
                 {65536 * 16, 65536 * 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CIntImage image;
        // A valid image comes first, so the checks below show that a failed Create also drops the
        // old buffer and size.
        ASSERT_TRUE(image.Create(4, 4));
        EXPECT_FALSE(image.Create(c.width, c.height));
        EXPECT_EQ(image.GetData(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
        image.Fill(1, 1, 1, 1);  // empty: nothing happens
    }
}

TEST(CIntImageTest, MappedBufferStartsZeroed)
{
    CIntImage image;
    image.SetUseMapping(true);
    ASSERT_TRUE(image.Create(3, 2));
    const short* s = image.GetData();
    EXPECT_EQ(std::vector<short>(s, s + 18), std::vector<short>(18, 0));
    image.Fill(5, 6, 7, 0);
    // Free releases the samples but keeps the settings, so a later Create would still use mapping
    // and three channels.
    image.Free();
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_TRUE(image.GetUseMapping());
    EXPECT_EQ(image.GetChannels(), 3);
}

TEST(CPlanarBitmapTest, CreateZeroesEveryTime)
{
    CPlanarBitmap bitmap;
    bitmap.Create(3, 2, 1);
    ASSERT_NE(bitmap.GetData(), nullptr);
    float* first = bitmap.GetData();
    // Non-zero values make the second Create prove its clearing, since it hands back the same
    // buffer.
    for (int i = 0; i < 6; ++i)
        first[i] = 1.5f;
    bitmap.Create(3, 2, 1);
    EXPECT_EQ(bitmap.GetData(), first);  // same shape: same buffer, zeroed again
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bitmap.GetData()[i], 0.0f);
    bitmap.Create(2, 2, 3);
    EXPECT_EQ(bitmap.GetChannels(), 3);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bitmap.GetData()[i], 0.0f);
}

TEST(CPlanarBitmapTest, ImpossibleSizesLeaveItEmpty)
{
    // INT_MAX cubed is about 2^93 and overflows even 64-bit arithmetic, so the product cannot
    // simply be computed and then compared with a limit.
    struct Case {
        int width, height, channels;
    } cases[] = {{0, 4, 1}, {4, -1, 1}, {4, 4, 0}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, 65536, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels);
        CPlanarBitmap bitmap;
        bitmap.Create(4, 4, 1);
        bitmap.Create(c.width, c.height, c.channels);
        EXPECT_EQ(bitmap.GetData(), nullptr);
        EXPECT_EQ(bitmap.GetWidth(), 0);
        EXPECT_EQ(bitmap.GetHeight(), 0);
    }
}

}  // namespace
