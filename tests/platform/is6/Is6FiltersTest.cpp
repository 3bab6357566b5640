/*
 * Checks the overlay blend and the bilateral filter on small synthetic images whose right results
 * are known exactly or can be bounded. Solid builds flat images and StepWithNoise builds a dark
 * and a bright half with noise on top, while MeanAbsDiffFromStep measures how far a result lies
 * from the clean step. Images are packed byte vectors, so a row stride is width times bytes per
 * pixel. The last test also changes the thread count, which is a setting shared beyond one call.
 */
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::vector<BYTE> Solid(int w, int h, int bpp, BYTE v)
{
    return std::vector<BYTE>((size_t)w * h * bpp, v);
}

TEST(Is6Overlay, ModesOnOnePixel)
{
    // Half opacity lands midway: 10 + (200 - 10) * 0.5 = 105. Fractions round to the nearest
    // integer, so 160.8 expects 161 while 200.2 expects 200.
    const struct {
        int mode;
        BYTE base, over;
        double opacity;
        BYTE expected;
    } cases[] = {
        {kOverlayNormal, 10, 200, 1.0, 200},
        {kOverlayNormal, 10, 200, 0.5, 105},
        {kOverlayOverlay, 64, 128, 1.0, 64},     // 2 * 64 * 128 / 255 = 64.25
        {kOverlayOverlay, 200, 128, 1.0, 200},   // 255 - 2 * 55 * 127 / 255 = 200.2
        {kOverlayOverlay, 200, 0, 1.0, 145},     // 255 - 2 * 55 = 145
        {kOverlaySoftLight, 100, 128, 1.0, 100}, // mid grey keeps the base (100.2)
        {kOverlaySoftLight, 100, 255, 1.0, 161}, // -255 * 100^2 / 255^2 + 200 = 160.8
        {kOverlaySoftLight, 100, 0, 1.0, 39},    // 100^2 / 255 = 39.2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " base " << (int)c.base
                                        << " over " << (int)c.over);
        std::vector<BYTE> base = Solid(1, 1, 3, c.base), over = Solid(1, 1, 3, c.over);
        ASSERT_TRUE(_is6_OverlayImage(base.data(), 1, 1, 3, 3, over.data(), 1, 1, 3, 0, 0,
                                      c.opacity, 0, c.mode, 0));
        // Every channel holds the same value, so checking the first and third bytes is enough to
        // catch a blend that stops before the last channel.
        EXPECT_EQ(base[0], c.expected);
        EXPECT_EQ(base[2], c.expected);
    }
}

TEST(Is6Overlay, OffsetIsClippedAndBadCallsLeaveTheBase)
{
    std::vector<BYTE> base = Solid(4, 3, 3, 0), over = Solid(2, 2, 3, 255);
    // The 2 x 2 overlay placed at (3, 2) reaches past the right and bottom edges of the 4 x 3
    // base. Only its first pixel overlaps, so one base pixel may change.
    ASSERT_TRUE(_is6_OverlayImage(base.data(), 4, 3, 3, 12, over.data(), 2, 2, 6, 3, 2, 1.0, 0,
                                  kOverlayNormal, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(base[(size_t)y * 12 + x * 3], (x == 3 && y == 2) ? 255 : 0) << x << "," << y;

    std::vector<BYTE> untouched = Solid(2, 2, 3, 7);
    EXPECT_FALSE(_is6_OverlayImage(untouched.data(), 2, 2, 3, 6, over.data(), 2, 2, 6, 0, 0, 1.0,
                                   0, 5, 0));
    // At 4 bytes per pixel a 2 x 2 base would need 16 bytes and this buffer holds 12, so the
    // refusal has to come before pixels are touched.
    EXPECT_FALSE(_is6_OverlayImage(untouched.data(), 2, 2, 4, 8, over.data(), 2, 2, 6, 0, 0, 1.0,
                                   0, kOverlayNormal, 0));
    EXPECT_EQ(untouched, Solid(2, 2, 3, 7));
}

// Noise of at most 6 keeps values within 44 to 56 and 194 to 206, so the cast to a byte cannot
// wrap. A fixed seed repeats the same image, and each channel draws its own noise.
std::vector<BYTE> StepWithNoise(int w, int h, int bpp, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    std::vector<BYTE> img((size_t)w * h * bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c)
                img[((size_t)y * w + x) * bpp + c] = (BYTE)((x < w / 2 ? 50 : 200) + noise(rng));
    return img;
}

// Looks at the first channel only. Evenly spread noise from -6 to 6 has a mean size of 42 / 13,
// about 3.2, which is roughly what the unfiltered image scores.
double MeanAbsDiffFromStep(const std::vector<BYTE>& img, int w, int h, int bpp)
{
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum += std::abs(img[((size_t)y * w + x) * bpp] - (x < w / 2 ? 50 : 200));
    return sum / (w * h);
}

TEST(Is6Bilateral, SmoothsNoiseAndKeepsTheEdge)
{
    const struct {
        const char* name;
        int w, h, bpp, first;  // radius 1 on 40 px runs the direct window, 10 on 240 px the grid
        double third;          // 4 bytes per pixel: amount first, radius in pixels third
    } cases[] = {{"direct", 40, 30, 3, 1, 30},
                 {"grid", 240, 90, 3, 10, 30},
                 {"grid rgba", 240, 90, 4, 60, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> src = StepWithNoise(c.w, c.h, c.bpp, 7);
        std::vector<BYTE> dst(src.size());
        const UINT row = (UINT)(c.w * c.bpp);
        ASSERT_TRUE(_is6_BilateralFilterImage(src.data(), c.w, c.h, c.bpp, row, dst.data(), row,
                                              c.first, 1, c.third, 263));
        EXPECT_LT(MeanAbsDiffFromStep(dst, c.w, c.h, c.bpp),
                  MeanAbsDiffFromStep(src, c.w, c.h, c.bpp) * 0.7);
        // the edge survives: the columns either side stay far apart
        const int y = c.h / 2;
        // The clean step is 150 high and noise can cut it to 138 (194 - 56), so a bound of 120
        // leaves little room for blending across the edge.
        const int left = dst[((size_t)y * c.w + c.w / 2 - 1) * c.bpp];
        const int right = dst[((size_t)y * c.w + c.w / 2) * c.bpp];
        EXPECT_GT(right - left, 120);
    }
}

TEST(Is6Bilateral, FlatStaysFlatAndZeroStrengthCopies)
{
    const std::vector<BYTE> flat = Solid(64, 48, 3, 77);
    std::vector<BYTE> dst(flat.size(), 0);
    ASSERT_TRUE(_is6_BilateralFilterImage(flat.data(), 64, 48, 3, 192, dst.data(), 192, 40, 0, 50,
                                          263));
    EXPECT_EQ(dst, flat);

    const std::vector<BYTE> noisy = StepWithNoise(64, 48, 3, 3);
    // A third amount of 0 must copy the source. dst still holds the flat 77s from the call above,
    // so equality shows that the pixels were really written.
    ASSERT_TRUE(_is6_BilateralFilterImage(noisy.data(), 64, 48, 3, 192, dst.data(), 192, 40, 0, 0,
                                          263));
    EXPECT_EQ(dst, noisy);
    EXPECT_FALSE(_is6_BilateralFilterImage(noisy.data(), 64, 48, 2, 192, dst.data(), 192, 40, 0,
                                           50, 263));
}

TEST(Is6Bilateral, InPlaceAndThreadCountGiveTheSameBytes)
{
    for (int radius : {1, 12}) {
        SCOPED_TRACE(radius);
        const int w = 131, h = 77;
        const std::vector<BYTE> src = StepWithNoise(w, h, 3, 11);
        // inPlace serves as both source and destination. A filter that read neighbours it had
        // already overwritten would differ from the serial result.
        std::vector<BYTE> serial(src.size()), parallel(src.size()), inPlace = src;
        SetParallelThreadCount(1);
        _is6_BilateralFilterImage(src.data(), w, h, 3, w * 3, serial.data(), w * 3, radius, 0, 40,
                                  263);
        SetParallelThreadCount(0);
        _is6_BilateralFilterImage(src.data(), w, h, 3, w * 3, parallel.data(), w * 3, radius, 0,
                                  40, 263);
        _is6_BilateralFilterImage(inPlace.data(), w, h, 3, w * 3, inPlace.data(), w * 3, radius,
                                  0, 40, 263);
        EXPECT_EQ(serial, parallel);
        EXPECT_EQ(serial, inPlace);
    }
}

}  // namespace
