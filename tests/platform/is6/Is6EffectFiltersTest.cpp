// The 16-bit blur and unsharp mask, oil paint and noise of the imaging library.
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Checks image filters against values worked out in the tests or against a second run of the same
// filter. RandomWords gives repeatable 16-bit input from a seed, and ReferenceBlur computes the
// slow answer that the blur is measured against. The unsharp test builds its expectation from the
// library's own blur, so an error in the blur can surface there too. The thread tests set the
// thread count to 1 for the serial run and then to 0; keep that order, so the 1 does not carry
// over into later runs.
std::vector<WORD> RandomWords(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    std::vector<WORD> words(count);
    for (WORD& w : words)
        w = WORD(value(random));
    return words;
}

// Direct Gaussian in double precision with repeated borders: the truth the fast paths
// approximate.
std::vector<double> ReferenceBlur(const std::vector<WORD>& src, int w, int h, int c, double sigma)
{
    // Four sigmas each side leave only a negligible tail outside. Sigma must be above zero, or the
    // single tap becomes 0/0. For sigma 1.05, r is 5 and there are 11 taps.
    const int r = int(std::ceil(4 * sigma));
    std::vector<double> taps(size_t(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += taps[size_t(i + r)] = std::exp(-i * i / (2 * sigma * sigma));
    // Dividing by the sum makes up for the cut tails, so a flat image keeps its level.
    for (double& t : taps)
        t /= sum;
    // The Gaussian is separable: rows go into across, then columns of across into out. Keeping
    // doubles in between avoids rounding twice.
    std::vector<double> across(src.size()), out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < c; ++k) {
                double v = 0;
                for (int i = -r; i <= r; ++i)
                    v += taps[size_t(i + r)] * src[(size_t(y) * w + std::clamp(x + i, 0, w - 1)) * c + k];
                across[(size_t(y) * w + x) * c + k] = v;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < c; ++k) {
                double v = 0;
                for (int i = -r; i <= r; ++i)
                    v += taps[size_t(i + r)] * across[(size_t(std::clamp(y + i, 0, h - 1)) * w + x) * c + k];
                out[(size_t(y) * w + x) * c + k] = v;
            }
    return out;
}

TEST(Is6Blur16, CloseToTheDirectGaussianAtSmallAndLargeRadii)
{
    const int w = 61, h = 47, c = 3;
    const std::vector<WORD> src = RandomWords(size_t(w) * h * c, 5);
    for (double radius : {0.5, 2.5, 9.0, 30.0}) {
        SCOPED_TRACE(radius);
        std::vector<WORD> dst(src.size());
        // Strides count samples, not bytes, so a packed row is w * c.
        ASSERT_TRUE(_is6_GaussianBlurImage(src.data(), w, h, c, w * c, dst.data(), w * c, radius,
                                           radius, 519));
        const std::vector<double> truth =
            ReferenceBlur(src, w, h, c, Is6BlurRadiusToSigma(radius));
        double worst = 0, mean = 0;
        for (int y = 4; y < h - 4; ++y)  // away from the borders, where the recursion's start differs
            for (int i = 4 * c; i < (w - 4) * c; ++i) {
                const double d = std::abs(dst[size_t(y) * w * c + i] - truth[size_t(y) * w * c + i]);
                worst = std::max(worst, d);
                mean += d;
            }
        mean /= double((h - 8) * (w - 8) * c);
        // On the 16-bit scale these limits are about 262 for the mean and 1966 for the worst
        // sample.
        EXPECT_LT(mean, 65535 * 0.004);
        EXPECT_LT(worst, 65535 * 0.03);
    }
    // The reference takes its sigma from this same function, so the conversion is pinned
    // separately: radius 2.5 gives about 1.051.
    EXPECT_NEAR(Is6BlurRadiusToSigma(2.5), 3.5 / std::sqrt(2 * std::log(255.0)), 1e-6);
}

TEST(Is6Blur16, ThreadsInPlacePaddingAndAwkwardSizesGiveTheSameBytes)
{
    const struct {
        int w, h, channels, pad;
        // The cases include a single pixel, padded rows, a zero radius on one axis and a radius of
        // 40 on an image only 3 rows high.
        double rx, ry;
    } cases[] = {{1, 1, 3, 0, 5, 5},   {7, 5, 3, 2, 1, 1},  {131, 77, 3, 0, 12, 0.7},
                 {33, 140, 4, 5, 0, 8}, {200, 3, 1, 1, 40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const UINT row = UINT(c.w * c.channels + c.pad);
        const std::vector<WORD> src = RandomWords(size_t(row) * c.h, 9);
        std::vector<WORD> serial(src.size()), threaded(src.size()), inPlace = src;
        SetParallelThreadCount(1);
        ASSERT_TRUE(_is6_GaussianBlurImage(src.data(), c.w, c.h, c.channels, row, serial.data(),
                                           row, c.rx, c.ry, 519));
        SetParallelThreadCount(0);
        ASSERT_TRUE(_is6_GaussianBlurImage(src.data(), c.w, c.h, c.channels, row, threaded.data(),
                                           row, c.rx, c.ry, 519));
        ASSERT_TRUE(_is6_GaussianBlurImage(inPlace.data(), c.w, c.h, c.channels, row,
                                           inPlace.data(), row, c.rx, c.ry, 519));
        // Only picture samples are compared. Padding may differ, since inPlace starts with the
        // source's random padding and the other outputs start at zero.
        for (int y = 0; y < c.h; ++y)
            for (int i = 0; i < c.w * c.channels; ++i) {
                const size_t k = size_t(y) * row + i;
                ASSERT_EQ(serial[k], threaded[k]);
                ASSERT_EQ(serial[k], inPlace[k]);
            }
    }
    std::vector<WORD> any(12);
    // Two pixels of 3 channels need 6 samples, so a stride of 5 is refused.
    EXPECT_FALSE(_is6_GaussianBlurImage(any.data(), 2, 2, 3, 5, any.data(), 6, 1, 1, 519));
    // The stride fits here, so the channel count of 5 is what gets refused. That must happen
    // before any pixel access, as two rows of 10 exceed the 12 words.
    EXPECT_FALSE(_is6_GaussianBlurImage(any.data(), 2, 2, 5, 10, any.data(), 10, 1, 1, 519));
    EXPECT_FALSE(_is6_GaussianBlurImage(nullptr, 2, 2, 3, 6, any.data(), 6, 1, 1, 519));
}

TEST(Is6Unsharp, FormulaThresholdAndClamping)
{
    const int w = 40, h = 9;
    std::vector<WORD> src(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[size_t(y) * w + x] = x < 20 ? 1000 : 64000;
    std::vector<WORD> blurred(src.size()), sharp(src.size()), kept(src.size());
    _is6_GaussianBlurImage(src.data(), w, h, 1, w, blurred.data(), w, 3, 3, 519);
    ASSERT_TRUE(_is6_UnsharpMaskImage(src.data(), w, h, 1, w, sharp.data(), w, 0, 0.5, 3, 519));
    for (size_t i = 0; i < src.size(); ++i) {
        const double expected = src[i] + 0.5 * (double(src[i]) - blurred[i]);
        // Half a unit allows for rounding to a whole sample; the extra 0.01 absorbs floating-point
        // error.
        ASSERT_NEAR(sharp[i], std::clamp(expected, 0.0, 65535.0), 0.51) << i;
    }
    // With amount 0.5, 64000 reaches 65535 once the blurred value is 60930 or less, which the
    // nearby dark side ensures.
    EXPECT_EQ(sharp[21], 65535);  // overshoot clamps
    // No difference between 16-bit samples can reach a threshold of 70000, so even amount 2 must
    // leave the image unchanged.
    ASSERT_TRUE(_is6_UnsharpMaskImage(src.data(), w, h, 1, w, kept.data(), w, 70000, 2, 3, 519));
    EXPECT_EQ(kept, src);
    std::vector<WORD> inPlace = src;
    ASSERT_TRUE(_is6_UnsharpMaskImage(inPlace.data(), w, h, 1, w, inPlace.data(), w, 0, 0.5, 3, 519));
    EXPECT_EQ(inPlace, sharp);
}

TEST(Is6OilPaint, FlatStaysFlatAndThreadsAgree)
{
    std::vector<BYTE> flat(size_t(9) * 7 * 3, 90), out(flat.size());
    ASSERT_TRUE(_is6_OilPaintRGB(flat.data(), 9, 7, 27, out.data(), 27, 5, 42, 0));
    EXPECT_EQ(out, flat);

    const int w = 97, h = 61;
    std::mt19937 random(2);
    std::vector<BYTE> src(size_t(w) * h * 3);
    for (BYTE& b : src)
        b = BYTE(random());
    std::vector<BYTE> serial(src.size()), threaded(src.size());
    // The four values cover both low flag bits in every combination.
    for (UINT flags : {0u, 1u, 2u, 3u}) {
        SetParallelThreadCount(1);
        _is6_OilPaintRGB(src.data(), w, h, w * 3, serial.data(), w * 3, 7, 20, flags);
        SetParallelThreadCount(0);
        _is6_OilPaintRGB(src.data(), w, h, w * 3, threaded.data(), w * 3, 7, 20, flags);
        EXPECT_EQ(serial, threaded) << flags;
    }
    // Unlike the blur and the unsharp mask, oil paint refuses a destination that is its own
    // source.
    EXPECT_FALSE(_is6_OilPaintRGB(src.data(), w, h, w * 3, src.data(), w * 3, 3, 20, 0));
}

TEST(Is6Noise, DistributionsAroundTheColour)
{
    const int w = 200, h = 150;
    const struct {
        int type;
        // Spread is the standard deviation. An exponential's equals its mean, and a Rayleigh with
        // mean 10 has 10 * sqrt(4 / pi - 1), about 5.2.
        double meanOffset, spread;  // on mid grey, size 10
    } cases[] = {{kNoiseGaussian, 0, 10}, {kNoiseUniform, 0, 10}, {kNoiseNegExponential, 10, 10},
                 {kNoiseRayleigh, 10, 5.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<BYTE> rgb(size_t(w) * h * 3);
        ASSERT_TRUE(_is6_GenerateColoredNoise(rgb.data(), w, h, w * 3, RGB(100, 100, 100), 10, c.type));
        double mean = 0, square = 0;
        // One channel per pixel is enough, as the base colour is grey.
        for (size_t i = 0; i < rgb.size(); i += 3) {
            mean += rgb[i] - 100.0;
            square += (rgb[i] - 100.0) * (rgb[i] - 100.0);
        }
        const double n = double(w) * h;
        mean /= n;
        // Variance is the mean square less the squared mean, so a one-sided offset does not count
        // as spread.
        const double sd = std::sqrt(square / n - mean * mean);
        EXPECT_NEAR(mean, c.meanOffset, 0.6);  // dark colours get the one-sided noise added
        EXPECT_NEAR(sd, c.spread, 0.8);
    }
}

}  // namespace
