// Two-pass bilinear resampler: weights, worked values and the pixel classes.
#include "image/C2PassScale.h"

#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

template <class Data>
std::vector<BYTE> ScaleBuffer(const std::vector<BYTE>& src, UINT w, UINT h, UINT nw, UINT nh)
{
    std::vector<BYTE> dst(size_t(nw) * nh * Data::kBytes, 0xCD);
    C2PassScale<Data> scaler;
    EXPECT_EQ(scaler.Scale(src.data(), w, h, dst.data(), nw, nh), dst.data());
    return dst;
}

TEST(C2PassScale, EnlargesARowByInterpolation)
{
    const std::vector<BYTE> src = {0, 100, 200, 255};
    const auto dst = ScaleBuffer<CDataBYTE>(src, 4, 1, 8, 1);
    // Output j sits on source j / 2; 227.5 truncates to 227; the last output keeps only
    // index 3 and renormalises to it.
    const std::vector<BYTE> expected = {0, 50, 100, 150, 200, 227, 255, 255};
    EXPECT_EQ(dst, expected);
}

TEST(C2PassScale, ShrinkWeightsSpanTheWidenedFilter)
{
    C2PassScale<CDataBYTE> scaler;
    ContributionTable* table = scaler.BuildContributions(4, 8, 0.5);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->WindowSize, 5u);
    EXPECT_EQ(table->LineLength, 4u);
    const Contribution& c = table->ContribRow[1];
    EXPECT_EQ(c.Left, 0);
    EXPECT_EQ(c.Right, 4);
    const double expected[] = {0.0, 0.25, 0.5, 0.25, 0.0};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(c.Weights[k], expected[k]) << k;
    // Output 0 is cut at the left edge and renormalised.
    const Contribution& c0 = table->ContribRow[0];
    EXPECT_EQ(c0.Left, 0);
    EXPECT_EQ(c0.Right, 2);
    EXPECT_DOUBLE_EQ(c0.Weights[0], 0.5 / 0.75);
    scaler.FreeContributions(table);
}

TEST(C2PassScale, SinglePixelFillsTheEnlargedImage)
{
    const std::vector<BYTE> src = {12, 200, 77};
    const auto dst = ScaleBuffer<CDataRGB_UBYTE>(src, 1, 1, 3, 3);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dst[i * 3 + 0], 12);
        EXPECT_EQ(dst[i * 3 + 1], 200);
        EXPECT_EQ(dst[i * 3 + 2], 77);
    }
}

TEST(C2PassScale, SameSizeIsAnExactCopyForEveryByteClass)
{
    std::mt19937 rng(7);
    struct Case {
        UINT w, h;
    } cases[] = {{1, 1}, {7, 3}, {13, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        std::vector<BYTE> src(size_t(c.w) * c.h * 4);
        for (auto& b : src)
            b = BYTE(rng());
        std::vector<BYTE> one(src.begin(), src.begin() + c.w * c.h);
        std::vector<BYTE> three(src.begin(), src.begin() + c.w * c.h * 3);
        EXPECT_EQ(ScaleBuffer<CDataBYTE>(one, c.w, c.h, c.w, c.h), one);
        EXPECT_EQ(ScaleBuffer<CDataRGB_UBYTE>(three, c.w, c.h, c.w, c.h), three);
        EXPECT_EQ(ScaleBuffer<CDataRGBA_UBYTE>(src, c.w, c.h, c.w, c.h), src);
    }
}

// The row-wise vertical pass must give the bytes of the per-column walk.
TEST(C2PassScale, VerticalPassMatchesTheColumnWalk)
{
    std::mt19937 rng(3);
    const UINT w = 9, h = 17, nh = 6;
    std::vector<BYTE> src(size_t(w) * h * 3);
    for (auto& b : src)
        b = BYTE(rng());
    C2PassScale<CDataRGB_UBYTE> scaler;
    std::vector<BYTE> rows(size_t(w) * nh * 3), cols(size_t(w) * nh * 3);
    scaler.VerticalPass(src.data(), w, h, rows.data(), nh);
    ContributionTable* table = scaler.BuildContributions(nh, h, double(nh) / h);
    for (UINT x = 0; x < w; ++x)
        C2PassScale<CDataRGB_UBYTE>::ResampleColumn(src.data(), w, x, cols.data(), *table);
    scaler.FreeContributions(table);
    EXPECT_EQ(rows, cols);
}

TEST(C2PassScale, ThreadedResultEqualsSerial)
{
    std::mt19937 rng(11);
    const UINT w = 301, h = 257;
    std::vector<BYTE> src(size_t(w) * h * 4);
    for (auto& b : src)
        b = BYTE(rng());
    const int saved = ParallelThreadCount();
    SetParallelThreadCount(1);
    const auto serial = ScaleBuffer<CDataRGBA_UBYTE>(src, w, h, 97, 61);
    SetParallelThreadCount(4);
    const auto threaded = ScaleBuffer<CDataRGBA_UBYTE>(src, w, h, 97, 61);
    SetParallelThreadCount(saved);
    EXPECT_EQ(serial, threaded);
}

TEST(C2PassScale, RgbeBlackAndTinyPixelsStoreZeroes)
{
    // Exponent 0 contributes black whatever the mantissas say.
    const std::vector<BYTE> black = {200, 100, 50, 0};
    EXPECT_EQ(ScaleBuffer<CDataRGBE_UBYTE>(black, 1, 1, 2, 2), std::vector<BYTE>(16, 0));
    // Mantissa 1 at exponent 1 is 2^-135, below 1e-32: four zero bytes.
    const std::vector<BYTE> tiny = {1, 1, 1, 1};
    EXPECT_EQ(ScaleBuffer<CDataRGBE_UBYTE>(tiny, 1, 1, 1, 1), std::vector<BYTE>(4, 0));
}

TEST(C2PassScale, RgbeRoundTripsAndAverages)
{
    // 128 at exponent 129 is 128 * 2^-7 = 1.0; re-encoding gives the same bytes.
    const std::vector<BYTE> one = {128, 64, 32, 129};
    EXPECT_EQ(ScaleBuffer<CDataRGBE_UBYTE>(one, 1, 1, 1, 1), one);
    // Halfway between 1.0 and 3.0 (192 at 130) is 2.0 = 128 at 130.
    const std::vector<BYTE> pair = {128, 128, 128, 129, 192, 192, 192, 130};
    C2PassScale<CDataRGBE_UBYTE> scaler;
    std::vector<BYTE> dst(16);
    scaler.Scale(pair.data(), 2, 1, dst.data(), 4, 1);
    const std::vector<BYTE> mid = {dst[4], dst[5], dst[6], dst[7]};
    EXPECT_EQ(mid, (std::vector<BYTE>{128, 128, 128, 130}));
}

// Out of memory anywhere in a scale (the temporary, the weight tables, a band's accumulators)
// gives null and no exception; a scale that gets its memory gives the usual bytes.
TEST(C2PassScale, EveryAllocationFailureGivesNull)
{
    std::mt19937 rng(5);
    const UINT w = 23, h = 9, nw = 11, nh = 17;
    std::vector<BYTE> src(size_t(w) * h * 3);
    for (auto& b : src)
        b = BYTE(rng());
    const auto expected = ScaleBuffer<CDataRGB_UBYTE>(src, w, h, nw, nh);
    std::vector<BYTE> dst(expected.size());
    BYTE* result = nullptr;
    const long failures = ForEachAllocationFailure(
        [&] {
            std::fill(dst.begin(), dst.end(), 0);
            result = C2PassScale<CDataRGB_UBYTE>().Scale(src.data(), w, h, dst.data(), nw, nh);
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "allocation " << index);
            ASSERT_FALSE(threw);
            if (failed)
                EXPECT_EQ(result, nullptr);
            else
                EXPECT_EQ(dst, expected);
        });
    // The temporary, both tables and a weight array per output position at least.
    EXPECT_GE(failures, long(1 + 2 * 2 + nw + nh));
}

}  // namespace
