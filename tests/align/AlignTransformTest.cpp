// The shift-and-rotate transforms: plain copies, centring, quarter turns, bicubic edges and
// clamps, 16-bit records without an 8-bit buffer, and threaded against one thread.
#include "align/AlignTransform.h"

#include "tests/align/AlignTestSupport.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <chrono>
#include <random>
#include <vector>

using namespace aligntest;

namespace {

// A record of w x h with a distinct value per pixel and channel.
Record Pattern(int w, int h, unsigned seed = 1)
{
    Record r(w, h);
    BYTE* p = r.Make8();
    std::mt19937 rng(seed);
    for (size_t i = 0; i < r.Samples(); ++i)
        p[i] = BYTE(rng());
    return r;
}

const BYTE* Px(const BYTE* buf, int w, int x, int y) { return buf + (size_t(y) * w + x) * 3; }

bool SamePixel(const BYTE* a, const BYTE* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

}  // namespace

TEST(AlignTransformTest, NoOffsetNoAngleCopiesByteForByte)
{
    Record ref = Pattern(37, 23, 1);
    Record exp = Pattern(37, 23, 2);
    ASSERT_EQ(TransformImage8(*ref.rec, exp.rec.get()), 1);
    EXPECT_EQ(exp->AlignedWidth, 37);
    EXPECT_EQ(exp->AlignedHeight, 23);
    EXPECT_EQ(std::memcmp(exp->AlignedRgb8, exp->Rgb8, exp.Samples()), 0);
}

TEST(AlignTransformTest, OffsetAndCentringRepeatEdges)
{
    const struct {
        int w, offsetX, offsetY;  // exposure width; the reference is 20 x 9
        int ex;
    } cases[] = {{20, 5, 0, 0}, {18, 0, 0, 1}, {20, -4, 2, 0}, {17, 30, -30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " " << c.offsetX << "," << c.offsetY);
        Record ref = Pattern(20, 9, 1);
        Record exp = Pattern(c.w, 9, 3);
        exp->OffsetX = c.offsetX;
        exp->OffsetY = c.offsetY;
        ASSERT_EQ(TransformImage8(*ref.rec, exp.rec.get()), 1);
        for (int r = 0; r < 9; ++r)
            for (int q = 0; q < 20; ++q) {
                const int sx = std::clamp(q - c.ex - c.offsetX, 0, c.w - 1);
                const int sy = std::clamp(r - c.offsetY, 0, 8);
                ASSERT_TRUE(SamePixel(Px(exp->AlignedRgb8, 20, q, r), Px(exp->Rgb8, c.w, sx, sy)))
                    << q << "," << r;
            }
    }
    // Offset +5: columns 0 to 5 all show source column 0, column 6 shows column 1.
    Record ref = Pattern(20, 9, 1);
    Record exp = Pattern(20, 9, 4);
    exp->OffsetX = 5;
    TransformImage8(*ref.rec, exp.rec.get());
    for (int q = 0; q <= 5; ++q)
        EXPECT_TRUE(SamePixel(Px(exp->AlignedRgb8, 20, q, 4), Px(exp->Rgb8, 20, 0, 4)));
    EXPECT_TRUE(SamePixel(Px(exp->AlignedRgb8, 20, 6, 4), Px(exp->Rgb8, 20, 1, 4)));
}

// A quarter turn about the centre of a square turns the picture clockwise on the screen: output
// (q, r) shows source (r, n - 1 - q), edges included, in 8 and 16 bits.
TEST(AlignTransformTest, NinetyDegreesTurnsASquareClockwise)
{
    for (int n : {9, 15}) {
        SCOPED_TRACE(n);
        Record ref = Pattern(n, n, 1);
        Record exp = Pattern(n, n, 5);
        WORD* p16 = exp.Make16();
        for (size_t i = 0; i < exp.Samples(); ++i)
            p16[i] = WORD(exp->Rgb8[i] * 257);
        exp->RotationAngle = 90.0f;
        ASSERT_EQ(TransformImage8(*ref.rec, exp.rec.get()), 1);
        ASSERT_EQ(TransformImage16(*ref.rec, exp.rec.get()), 1);
        for (int r = 0; r < n; ++r)
            for (int q = 0; q < n; ++q) {
                const BYTE* want = Px(exp->Rgb8, n, r, n - 1 - q);
                ASSERT_TRUE(SamePixel(Px(exp->AlignedRgb8, n, q, r), want)) << q << "," << r;
                const WORD* got16 = exp->AlignedRgb16 + (size_t(r) * n + q) * 3;
                ASSERT_EQ(got16[0], want[0] * 257) << q << "," << r;
            }
    }
}

TEST(AlignTransformTest, StoredSamplesAreRoundedAndClamped)
{
    const struct {
        double v;
        int byte;
        int word;
    } cases[] = {{-3.2, 0, 0},     {0.49, 0, 0},      {0.5, 1, 1},           {254.5, 255, 255},
                 {255.7, 255, 256}, {300.0, 255, 300}, {65535.4, 255, 65535},
                 {70000.0, 255, 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(StoreSample<BYTE>(c.v), c.byte);
        EXPECT_EQ(StoreSample<WORD>(c.v), c.word);
    }
    // An overshooting edge really reaches both clamps: a step 0 | 255 sampled near it.
    const BYTE step[] = {0, 0, 0, 255, 255, 255};
    EXPECT_DOUBLE_EQ(BicubicSample(step, 6, 1, 1.5, 0.0, 1), -255.0 / 8);
    EXPECT_DOUBLE_EQ(BicubicSample(step, 6, 1, 3.5, 0.0, 1), 255.0 * 9 / 8);
    const WORD step16[] = {0, 0, 0, 65535, 65535, 65535};
    EXPECT_DOUBLE_EQ(BicubicSample(step16, 6, 1, 3.5, 0.0, 1), 65535.0 * 9 / 8);
}

// Between the last two columns the last column takes part, so nothing of the edge is lost.
TEST(AlignTransformTest, BicubicTapsRepeatEdgesIndexByIndex)
{
    const BYTE line[] = {10, 20, 30, 200};
    // Taps 20, 30, 200, 200 with weights -1/8, 5/8, 5/8, -1/8.
    EXPECT_DOUBLE_EQ(BicubicSample(line, 4, 1, 2.5, 0.0, 1), 116.25);
    EXPECT_DOUBLE_EQ(BicubicSample(line, 4, 1, 3.0, 0.0, 1), 200.0);
    EXPECT_DOUBLE_EQ(BicubicSample(line, 4, 1, 0.0, 0.0, 1), 10.0);
    int taps[4];
    CubicTaps(0.4, 4, taps);
    EXPECT_EQ(taps[0], 0);
    EXPECT_EQ(taps[3], 2);
    CubicTaps(2.6, 4, taps);
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[2], 3);
    EXPECT_EQ(taps[3], 3);
}

// The rotated rendering equals MapToSource and BicubicSample pixel by pixel, threaded or not.
TEST(AlignTransformTest, RotatedRenderingMatchesPerPixelSampling)
{
    Record ref = Pattern(41, 29, 1);
    Record exp = Pattern(39, 31, 6);
    WORD* p16 = exp.Make16();
    std::mt19937 rng(2);
    for (size_t i = 0; i < exp.Samples(); ++i)
        p16[i] = WORD(rng());
    exp->OffsetX = 3;
    exp->OffsetY = -2;
    exp->RotationCentreX = 5;
    exp->RotationCentreY = -4;
    exp->RotationAngle = 7.3f;
    ASSERT_EQ(TransformImage8(*ref.rec, exp.rec.get()), 1);
    ASSERT_EQ(TransformImage16(*ref.rec, exp.rec.get()), 1);
    const TransformGeometry g = MakeTransformGeometry(*ref.rec, *exp.rec);
    for (int r = 0; r < 29; ++r)
        for (int q = 0; q < 41; ++q) {
            double x, y;
            MapToSource(q, r, g, x, y);
            for (int c = 0; c < 3; ++c) {
                const size_t o = (size_t(r) * 41 + q) * 3 + c;
                ASSERT_EQ(exp->AlignedRgb8[o],
                          StoreSample<BYTE>(BicubicSample(exp->Rgb8 + c, 39, 31, x, y, 3)));
                ASSERT_EQ(exp->AlignedRgb16[o],
                          StoreSample<WORD>(BicubicSample(exp->Rgb16 + c, 39, 31, x, y, 3)));
            }
        }
    std::vector<BYTE> many(exp->AlignedRgb8, exp->AlignedRgb8 + 41 * 29 * 3);
    const int saved = ParallelThreadCount();
    SetParallelThreadCount(1);
    TransformImage8(*ref.rec, exp.rec.get());
    SetParallelThreadCount(saved);
    EXPECT_EQ(std::memcmp(many.data(), exp->AlignedRgb8, many.size()), 0);
}

// The vector kernels give the scalar kernel's bytes, in every sample format, at awkward sizes.
TEST(AlignTransformTest, KernelsAgreeWithTheScalarKernel)
{
    const struct {
        int w, h;
        float angle;
    } cases[] = {{5, 4, 12.0f}, {33, 17, -3.7f}, {64, 48, 0.9f}, {7, 61, 45.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.angle);
        Record ref = Pattern(c.w + 3, c.h - 1, 1);
        Record exp = Pattern(c.w, c.h, 7);
        WORD* p16 = exp.Make16();
        std::mt19937 rng(9);
        for (size_t i = 0; i < exp.Samples(); ++i)
            p16[i] = WORD(rng());
        exp->RotationAngle = c.angle;
        exp->OffsetX = 2;
        exp->RotationCentreY = -3;
        const TransformGeometry g = MakeTransformGeometry(*ref.rec, *exp.rec);
        const size_t n = size_t(g.refWidth) * g.refHeight * 3;
        std::vector<BYTE> out8[3], from16[3];
        std::vector<WORD> out16[3];
        for (int level = 0; level < 3; ++level) {
            LimitTransformKernel(level);
            out8[level].resize(n);
            from16[level].resize(n);
            out16[level].resize(n);
            RenderAligned8(exp->Rgb8, g, out8[level].data());
            RenderAligned8From16(exp->Rgb16, g, from16[level].data());
            RenderAligned16(exp->Rgb16, g, out16[level].data());
        }
        LimitTransformKernel(2);
        for (int level = 1; level < 3; ++level) {
            EXPECT_EQ(out8[level], out8[0]) << level;
            EXPECT_EQ(from16[level], from16[0]) << level;
            EXPECT_EQ(out16[level], out16[0]) << level;
        }
    }
}

// A camera RAW record without an 8-bit buffer renders its 8-bit aligned image from the high
// bytes; a record without buffers or a null record changes nothing.
TEST(AlignTransformTest, MissingBuffersAreNeverRead)
{
    Record ref = Pattern(6, 4, 1);
    Record raw(6, 4);
    WORD* p = raw.Make16();
    for (size_t i = 0; i < raw.Samples(); ++i)
        p[i] = WORD(i * 1000 + 0x55);
    raw->RotationAngle = 3.0f;
    ASSERT_EQ(TransformImage8(*ref.rec, raw.rec.get()), 1);
    raw->RotationAngle = 0.0f;
    ASSERT_EQ(TransformImage8(*ref.rec, raw.rec.get()), 1);
    for (size_t i = 0; i < raw.Samples(); ++i)
        ASSERT_EQ(raw->AlignedRgb8[i], p[i] >> 8);

    Record empty(6, 4);
    EXPECT_EQ(TransformImage8(*ref.rec, empty.rec.get()), 0);
    EXPECT_EQ(TransformImage16(*ref.rec, empty.rec.get()), 0);
    EXPECT_EQ(empty->AlignedRgb8, nullptr);
    EXPECT_EQ(empty->AlignedWidth, 0);
    EXPECT_EQ(TransformImage8(*ref.rec, nullptr), 0);
    EXPECT_EQ(TransformImage16(*ref.rec, nullptr), 0);
}

namespace {

struct StopRendering {};

}  // namespace

// A look that throws (a Cancel) while the aligned pixels are rendered leaves the record without a
// new block and keeps its own (no block is lost); rendered again whole, the result is the one
// without looks.
TEST(AlignTransformTest, ARenderStoppedByALookLeavesTheRecordsOwnBlocks)
{
    Record ref = Pattern(300, 200, 1);
    Record exp = Pattern(300, 200, 2);
    WORD* p16 = exp.Make16();
    for (size_t i = 0; i < exp.Samples(); ++i)
        p16[i] = WORD(i * 7);
    exp->OffsetX = 3;
    exp->RotationAngle = 1.5f;
    SetParallelThreadCount(1);
    {
        ScopedRowLooks scope([] { throw StopRendering{}; }, std::chrono::milliseconds(0));
        EXPECT_THROW(TransformImage8(*ref.rec, exp.rec.get()), StopRendering);
        EXPECT_THROW(TransformImage16(*ref.rec, exp.rec.get()), StopRendering);
    }
    SetParallelThreadCount(0);
    EXPECT_EQ(exp->AlignedRgb8, nullptr);
    EXPECT_EQ(exp->AlignedRgb16, nullptr);
    EXPECT_EQ(exp->AlignedWidth, 0);
    ASSERT_EQ(TransformImage8(*ref.rec, exp.rec.get()), 1);
    ASSERT_EQ(TransformImage16(*ref.rec, exp.rec.get()), 1);
    BYTE* own8 = exp->AlignedRgb8;
    WORD* own16 = exp->AlignedRgb16;
    const std::vector<BYTE> whole8(own8, own8 + exp.Samples());
    {
        SetParallelThreadCount(1);
        ScopedRowLooks scope([] { throw StopRendering{}; }, std::chrono::milliseconds(0));
        EXPECT_THROW(TransformImage8(*ref.rec, exp.rec.get()), StopRendering);
        EXPECT_THROW(TransformImage16(*ref.rec, exp.rec.get()), StopRendering);
        SetParallelThreadCount(0);
    }
    EXPECT_EQ(exp->AlignedRgb8, own8);
    EXPECT_EQ(exp->AlignedRgb16, own16);
    ASSERT_EQ(TransformImage8(*ref.rec, exp.rec.get()), 1);
    EXPECT_EQ(std::memcmp(exp->AlignedRgb8, whole8.data(), whole8.size()), 0);
}
