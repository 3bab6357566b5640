// The imaging library's retinex: argument checks, flat and identity cases, the flattening of
// large-scale light, padded rows and thread independence.
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"
#include "platform/is6/is6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr UINT kMethodFlags = kRetinexLog | kRetinexClip | kRetinexRelative;

std::vector<float> Noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(0, 255);
    std::vector<float> v((size_t)w * h);
    for (float& f : v)
        f = value(rng);
    return v;
}

TEST(Is6Retinex, BadArgumentsLeaveTheOutputAlone)
{
    std::vector<float> src(12, 10.0f), dst(12, -1.0f);
    const struct {
        const char* what;
        const float* src;
        UINT width, srcRow, dstRow;
        int variant;
        double surround, baseWeight, ratio, clip, gamma, top;
        UINT error;
    } cases[] = {
        {"null source", nullptr, 4, 4, 4, 0, 25, 0.6, 6.8652, 1, 1, 255, kIs6ErrBadArgument},
        {"zero width", src.data(), 0, 4, 4, 0, 25, 0.6, 6.8652, 1, 1, 255, kIs6ErrBadArgument},
        {"short source row", src.data(), 4, 3, 4, 0, 25, 0.6, 6.8652, 1, 1, 255,
         kIs6ErrBadArgument},
        {"short output row", src.data(), 4, 4, 3, 0, 25, 0.6, 6.8652, 1, 1, 255,
         kIs6ErrBadArgument},
        {"no surround", src.data(), 4, 4, 4, 0, 0, 0.6, 6.8652, 1, 1, 255, kIs6ErrBadArgument},
        {"negative base", src.data(), 4, 4, 4, 0, 25, -0.1, 6.8652, 1, 1, 255,
         kIs6ErrBadArgument},
        {"ratio below 1", src.data(), 4, 4, 4, 0, 25, 0.6, 0.5, 1, 1, 255, kIs6ErrBadArgument},
        {"clip past half", src.data(), 4, 4, 4, 0, 25, 0.6, 6.8652, 51, 1, 255,
         kIs6ErrBadArgument},
        {"zero gamma", src.data(), 4, 4, 4, 0, 25, 0.6, 6.8652, 1, 0, 255, kIs6ErrBadArgument},
        {"NaN scale", src.data(), 4, 4, 4, 0, 25, 0.6, 6.8652, 1, 1, NAN, kIs6ErrBadArgument},
        {"other variant", src.data(), 4, 4, 4, 1, 25, 0.6, 6.8652, 1, 1, 255,
         kIs6ErrUnsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(_is6_RetinexImage(c.src, c.width, 3, c.srcRow, dst.data(), c.dstRow,
                                       c.variant, c.surround, c.baseWeight, c.ratio, c.clip,
                                       c.gamma, c.top, kMethodFlags));
        EXPECT_EQ(_is6_GetLastError(), c.error);
        EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](float f) { return f == -1.0f; }));
    }
}

// No range to stretch: the input comes back, clamped to the output scale (NaN as 0).
TEST(Is6Retinex, FlatInputComesBack)
{
    const float values[] = {0.0f, 37.5f, 255.0f, 300.0f, NAN};
    for (float v : values) {
        SCOPED_TRACE(v);
        std::vector<float> src(40 * 30, v), dst(src.size(), -1.0f);
        ASSERT_TRUE(_is6_RetinexImage(src.data(), 40, 30, 40, dst.data(), 40, 0, 25, 0.6, 6.8652,
                                      1.024, 1.0, 255.0, kMethodFlags));
        const float expected = v > 0 ? std::min(v, 255.0f) : 0.0f;
        for (float d : dst)
            ASSERT_EQ(d, expected);
    }
}

// Base weight 1 keeps the input itself: without clipping the output is the log input
// stretched from its smallest to its largest value, then raised to 1 / gamma.
TEST(Is6Retinex, BaseWeightOneIsTheStretchedLogInput)
{
    const int w = 37, h = 23;
    const std::vector<float> src = Noise(w, h, 7);
    const float lo = std::log1p(*std::min_element(src.begin(), src.end()));
    const float hi = std::log1p(*std::max_element(src.begin(), src.end()));
    for (double gamma : {1.0, 2.0}) {
        SCOPED_TRACE(gamma);
        std::vector<float> dst(src.size());
        ASSERT_TRUE(_is6_RetinexImage(src.data(), w, h, w, dst.data(), w, 0, 25, 1.0, 6.8652, 0,
                                      gamma, 255.0, kRetinexLog | kRetinexRelative));
        for (size_t i = 0; i < src.size(); ++i)
            EXPECT_NEAR(dst[i], 255 * std::pow((std::log1p(src[i]) - lo) / (hi - lo), 1 / gamma),
                        1e-3);
    }
}

// A strong left-to-right light gradient with small detail on it: pure detail (base weight 0)
// levels the two halves, where keeping the light (base weight 1) leaves them far apart.
TEST(Is6Retinex, FlattensLargeScaleLight)
{
    const int w = 200, h = 60;
    std::vector<float> src((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[(size_t)y * w + x] = 5 + 240.0f * x / w * (((x / 4 + y / 4) % 2) ? 1.0f : 0.8f);
    const auto halves = [&](double baseWeight) {
        std::vector<float> dst(src.size());
        EXPECT_TRUE(_is6_RetinexImage(src.data(), w, h, w, dst.data(), w, 0, 25, baseWeight,
                                      6.8652, 1.024, 1.0, 255.0, kMethodFlags));
        double left = 0, right = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                (x < w / 2 ? left : right) += dst[(size_t)y * w + x];
        return (right - left) / (w / 2 * h);
    };
    const double kept = halves(1.0), flattened = halves(0.0);
    EXPECT_GT(kept, 60);
    EXPECT_LT(std::abs(flattened), kept / 3);
}

// Surrounds of hundreds to thousands of pixels, as a quarter of a large picture's longer side
// makes them: an 8-stop ramp across x must come back with every column uniform, in the ramp's
// order and, where the ramp is long, without jumps. Images one line thin along the other axis
// give a 20-megapixel frame's surrounds (longer side 5472) at a small cost.
TEST(Is6Retinex, LargeSurroundsKeepRampColumnsUniform)
{
    const struct {
        int width, height;
    } cases[] = {{1368, 912}, {5472, 24}, {24, 2736}, {24, 5472}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int w = c.width, h = c.height;
        std::vector<float> src((size_t)w * h), dst(src.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                src[(size_t)y * w + x] = 255 * std::exp2(8.0f * x / (w - 1) - 8);
        ASSERT_TRUE(_is6_RetinexImage(src.data(), w, h, w, dst.data(), w, 0, 25, 0.6, 6.8652,
                                      1.024, 1.0, 255.0, kMethodFlags));
        double spread = 0, step = 0, fall = 0, previous = 0;
        for (int x = 0; x < w; ++x) {
            double lo = dst[x], hi = dst[x];
            for (int y = 0; y < h; ++y) {
                const float v = dst[(size_t)y * w + x];
                ASSERT_TRUE(std::isfinite(v)) << x << "," << y;
                lo = std::min(lo, (double)v);
                hi = std::max(hi, (double)v);
            }
            spread = std::max(spread, hi - lo);
            if (x > 0) {
                step = std::max(step, std::abs(lo - previous));
                fall = std::max(fall, previous - lo);
            }
            previous = lo;
        }
        EXPECT_LT(spread, 0.05);
        EXPECT_LT(fall, 0.05);
        if (w >= 1000) {  // about 0.2 levels a column on average
            EXPECT_LT(step, 1.0);
        }
        EXPECT_GT(dst[(size_t)w - 1] - dst[0], 128);  // the ramp is still there
    }
}

// Padded rows give the packed result; any number of threads gives the same bits.
TEST(Is6Retinex, PaddedRowsAndThreads)
{
    const int w = 333, h = 217, pad = 5;
    const std::vector<float> src = Noise(w, h, 11);
    std::vector<float> packed(src.size()), padded((size_t)(w + pad) * h, -7.0f);
    std::vector<float> paddedSrc((size_t)(w + pad) * h, 1e9f), serial(src.size());
    for (int y = 0; y < h; ++y)
        std::copy(src.begin() + (size_t)y * w, src.begin() + (size_t)(y + 1) * w,
                  paddedSrc.begin() + (size_t)y * (w + pad));
    ASSERT_TRUE(_is6_RetinexImage(src.data(), w, h, w, packed.data(), w, 0, 25, 0.6, 6.8652,
                                  1.024, 1.0, 255.0, kMethodFlags));
    ASSERT_TRUE(_is6_RetinexImage(paddedSrc.data(), w, h, w + pad, padded.data(), w + pad, 0, 25,
                                  0.6, 6.8652, 1.024, 1.0, 255.0, kMethodFlags));
    const int threads = ParallelThreadCount();
    SetParallelThreadCount(1);
    ASSERT_TRUE(_is6_RetinexImage(src.data(), w, h, w, serial.data(), w, 0, 25, 0.6, 6.8652,
                                  1.024, 1.0, 255.0, kMethodFlags));
    SetParallelThreadCount(threads);
    EXPECT_EQ(packed, serial);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(padded[(size_t)y * (w + pad) + x], packed[(size_t)y * w + x]);
        for (int x = w; x < w + pad; ++x)
            ASSERT_EQ(padded[(size_t)y * (w + pad) + x], -7.0f);  // padding untouched
    }
}

}  // namespace
