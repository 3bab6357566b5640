// _is6_RetinexImage: multi-scale retinex of one float channel. Surrounds are recursive
// Gaussians (Young and van Vliet), so their cost does not grow with the sigma.
#include "platform/is6/is6Filters.h"

#include "platform/is6/is6Internal.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kScaleCount = 3;
constexpr double kSmallestSigma = 0.5;
constexpr int kStretchBins = 4096;
constexpr int kColumnsPerBand = 64;
constexpr float kFlatRange = 1e-4f;  // relative; float recursions ripple by about 1e-6

// The recursion's three poles lie about 1 / q inside the unit circle and nearly coincide, so its
// coefficients cancel: a1 + a2 + a3 = 1 - b with b about 3.7 / q^3. Rounded to single precision
// (relative 6e-8) they move the poles by up to the cube root of that, 4e-3, which is all the
// room the poles have at sigma 300. The gain at zero frequency goes wrong from sigma 100 on
// (x 0.98 there, x 1.5 at 225, a pole on the circle at 342, x 0.1 at 1368), and a single-
// precision state cannot hold the input's share b (below 1e-7 at 342) either. Flat lines then
// drift by amounts that depend on how their values round, so neighbouring columns part. From a
// few pixels on the recursion runs in double precision; below, single precision is good to
// 1e-4 and is kept.
constexpr double kDoubleFromSigma = 8.0;

template <typename T>
struct RecursiveCoefs {
    T b, a1, a2, a3;  // w[n] = b x[n] + a1 w[n-1] + a2 w[n-2] + a3 w[n-3]
};

template <typename T>
RecursiveCoefs<T> MakeCoefs(double sigma)
{
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330
                                  : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
    const double b1 = 2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q;
    const double b2 = -(1.4281 * q * q + 1.26661 * q * q * q);
    const double b3 = 0.422205 * q * q * q;
    return {(T)(1 - (b1 + b2 + b3) / b0), (T)(b1 / b0), (T)(b2 / b0), (T)(b3 / b0)};
}

// One line, forward then backward, in place; the ends continue their edge value.
template <typename T>
void BlurLine(float* p, size_t step, int n, const RecursiveCoefs<T>& c)
{
    T w1 = p[0], w2 = w1, w3 = w1;
    for (int i = 0; i < n; ++i) {
        const T w = c.b * p[i * step] + c.a1 * w1 + c.a2 * w2 + c.a3 * w3;
        p[i * step] = (float)w;
        w3 = w2;
        w2 = w1;
        w1 = w;
    }
    w1 = w2 = w3 = p[(size_t)(n - 1) * step];
    for (int i = n - 1; i >= 0; --i) {
        const T w = c.b * p[i * step] + c.a1 * w1 + c.a2 * w2 + c.a3 * w3;
        p[i * step] = (float)w;
        w3 = w2;
        w2 = w1;
        w1 = w;
    }
}

// Columns run side by side in bands, so each pass reads rows in memory order.
template <typename T>
void BlurColumns(float* plane, int width, int height, const RecursiveCoefs<T>& c)
{
    const int bands = (width + kColumnsPerBand - 1) / kColumnsPerBand;
    ParallelRows(bands, [&](int b0, int b1) {
        std::vector<T> state((size_t)kColumnsPerBand * 3);
        for (int band = b0; band < b1; ++band) {
            const int x0 = band * kColumnsPerBand;
            const int count = std::min(kColumnsPerBand, width - x0);
            T* w1 = state.data();
            T* w2 = w1 + kColumnsPerBand;
            T* w3 = w2 + kColumnsPerBand;
            const auto pass = [&](int yStart, int yEnd, int dy) {
                const float* edge = plane + (size_t)yStart * width + x0;
                for (int i = 0; i < count; ++i)
                    w1[i] = w2[i] = w3[i] = edge[i];
                for (int y = yStart; y != yEnd; y += dy) {
                    float* row = plane + (size_t)y * width + x0;
                    for (int i = 0; i < count; ++i) {
                        const T w = c.b * row[i] + c.a1 * w1[i] + c.a2 * w2[i] + c.a3 * w3[i];
                        row[i] = (float)w;
                        w3[i] = w2[i];
                        w2[i] = w1[i];
                        w1[i] = w;
                    }
                }
            };
            pass(0, height, 1);
            pass(height - 1, -1, -1);
        }
    }, height * kColumnsPerBand, 1 << 16);
}

// from -> to (both packed), each row copied next to its blur so it is still in cache.
template <typename T>
void GaussianBlurIn(const float* from, float* to, int width, int height, double sigma)
{
    const bool blur = sigma >= kSmallestSigma;
    const RecursiveCoefs<T> c = MakeCoefs<T>(blur ? sigma : 1.0);
    ParallelRows(
        height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                float* row = to + (size_t)y * width;
                std::copy(from + (size_t)y * width, from + (size_t)(y + 1) * width, row);
                if (blur)
                    BlurLine(row, 1, width, c);
            }
        },
        width);
    if (blur)
        BlurColumns(to, width, height, c);
}

void GaussianBlur(const float* from, float* to, int width, int height, double sigma)
{
    if (sigma >= kDoubleFromSigma)
        GaussianBlurIn<double>(from, to, width, height, sigma);
    else
        GaussianBlurIn<float>(from, to, width, height, sigma);
}

// The result's stretch ends: its extremes, or the values below which and above which the
// clipped fraction of the pixels lies (to the resolution of kStretchBins).
void StretchRange(const float* values, int width, int height, double clipFraction, bool clip,
                  float& lo, float& hi)
{
    const size_t n = (size_t)width * height;
    const int bands = ParallelBandCount(height, width);
    std::vector<float> lows(bands, values[0]), highs(bands, values[0]);
    ParallelRowsIndexed(
        height,
        [&](int band, int y0, int y1) {
            const auto [mn, mx] =
                std::minmax_element(values + (size_t)y0 * width, values + (size_t)y1 * width);
            lows[band] = *mn;
            highs[band] = *mx;
        },
        width);
    lo = *std::min_element(lows.begin(), lows.end());
    hi = *std::max_element(highs.begin(), highs.end());
    if (!clip || !(hi > lo) || !(clipFraction > 0))
        return;
    std::vector<uint64_t> bins((size_t)bands * kStretchBins, 0);
    const double scale = kStretchBins / ((double)hi - lo);
    const float low = lo;
    ParallelRowsIndexed(
        height,
        [&](int band, int y0, int y1) {
            uint64_t* b = bins.data() + (size_t)band * kStretchBins;
            for (size_t i = (size_t)y0 * width; i < (size_t)y1 * width; ++i)
                ++b[std::min(kStretchBins - 1, (int)((values[i] - low) * scale))];
        },
        width);
    for (int band = 1; band < bands; ++band)
        for (int k = 0; k < kStretchBins; ++k)
            bins[k] += bins[(size_t)band * kStretchBins + k];
    const uint64_t limit = (uint64_t)(clipFraction * (double)n);
    uint64_t below = 0;
    int first = 0;
    while (first < kStretchBins - 1 && below + bins[first] <= limit)
        below += bins[first++];
    uint64_t above = 0;
    int last = kStretchBins - 1;
    while (last > first && above + bins[last] <= limit)
        above += bins[last--];
    const float newLo = (float)(lo + first / scale), newHi = (float)(lo + (last + 1) / scale);
    lo = newLo;
    hi = newHi;
}

}  // namespace

BOOL _is6_RetinexImage(const float* src, UINT width, UINT height, UINT srcRowFloats, float* dst,
                       UINT dstRowFloats, int variant, double surround, double baseWeight,
                       double scaleRatio, double clipPercent, double outputGamma,
                       double outputMax, UINT flags)
{
    if (!src || !dst || width == 0 || height == 0 || srcRowFloats < width ||
        dstRowFloats < width || width > 0x7fffffff || height > 0x7fffffff ||
        !(surround > 0) || !(baseWeight >= 0) || !(scaleRatio >= 1) ||
        !(clipPercent >= 0 && clipPercent <= 50) || !(outputGamma > 0) || !(outputMax > 0))
        return is6::Fail(kIs6ErrBadArgument);
    if (variant != 0)
        return is6::Fail(kIs6ErrUnsupported);
    const int w = (int)width, h = (int)height;
    const size_t n = (size_t)w * h;
    const bool logDomain = (flags & kRetinexLog) != 0;
    const float top = (float)outputMax;

    std::unique_ptr<float[]> value(new (std::nothrow) float[n]);
    std::unique_ptr<float[]> surroundSum(new (std::nothrow) float[n]);
    std::unique_ptr<float[]> blurred(new (std::nothrow) float[n]);
    if (!value || !surroundSum || !blurred)
        return is6::Fail(kIs6ErrOutOfMemory);
    ParallelRows(
        h,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const float* s = src + (size_t)y * srcRowFloats;
                float* v = value.get() + (size_t)y * w;
                for (int x = 0; x < w; ++x) {
                    const float c = s[x] > 0 ? std::min(s[x], top) : 0.0f;  // NaN gives 0
                    v[x] = logDomain ? std::log1p(c) : c;
                }
            }
        },
        w);

    double sigma = surround;
    if (flags & kRetinexRelative)
        sigma = surround / 100.0 * std::max(w, h);
    for (int k = 0; k < kScaleCount; ++k, sigma /= scaleRatio) {
        GaussianBlur(value.get(), k == 0 ? surroundSum.get() : blurred.get(), w, h, sigma);
        if (k == 0)
            continue;
        ParallelRows(
            h,
            [&](int y0, int y1) {
                for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
                    surroundSum[i] += blurred[i];
            },
            w);
    }

    // result = v - (1 - baseWeight) x mean surround, kept in `blurred`.
    const float pull = (float)((1 - baseWeight) / kScaleCount);
    ParallelRows(
        h,
        [&](int y0, int y1) {
            for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
                blurred[i] = value[i] - pull * surroundSum[i];
        },
        w);
    float lo, hi;
    StretchRange(blurred.get(), w, h, clipPercent / 100.0, (flags & kRetinexClip) != 0, lo, hi);

    // A flat input comes back from the blurs with rounding ripples only: no range to stretch.
    const float magnitude = std::max(1.0f, std::max(std::abs(hi), std::abs(lo)));
    const bool flat = !(hi - lo > kFlatRange * magnitude);
    const float span = flat ? 1.0f : hi - lo;
    const float exponent = (float)(1 / outputGamma);
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float* s = src + (size_t)y * srcRowFloats;
            const float* r = blurred.get() + (size_t)y * w;
            float* d = dst + (size_t)y * dstRowFloats;
            for (int x = 0; x < w; ++x) {
                if (flat) {
                    d[x] = s[x] > 0 ? std::min(s[x], top) : 0.0f;
                    continue;
                }
                float t = std::clamp((r[x] - lo) / span, 0.0f, 1.0f);
                if (exponent != 1.0f)
                    t = std::pow(t, exponent);
                d[x] = t * top;
            }
        }
    }, w);
    return is6::Succeed();
}
