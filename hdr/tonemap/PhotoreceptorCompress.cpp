// Global photoreceptor compression of three colour planes against their luminance.
#include "hdr/tonemap/ToneMapFilters.h"

#include "hdr/tonemap/ToneMapBodiesInternal.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include <emmintrin.h>

namespace {

constexpr double kLogOffset = 2.3e-5;
constexpr int kMinBandCells = 65536;

// Partial results of one band of cells, merged in band order: the split depends only on the
// cell count, so any number of cores gives the same values. One cache line each, and the bands
// add up in locals, so threads never write a line another thread is reading.
struct alignas(64) BandStats {
    float lmax = -FLT_MAX, lmin = FLT_MAX;
    double logSum = 0;
    float largest = 0, smallest = 1;
};

// Largest, smallest and sum of log(value + offset) of cells [i0, i1).
void MeasureBand(const float* L, size_t i0, size_t i1, BandStats& st)
{
    float lmax = L[i0], lmin = L[i0];
    double logSum = 0;
    for (size_t i = i0; i < i1; ++i) {
        lmax = std::max(lmax, L[i]);
        lmin = std::min(lmin, L[i]);
        logSum += std::log(L[i] + kLogOffset);
    }
    st.lmax = lmax;
    st.lmin = lmin;
    st.logSum = logSum;
}

// a where mask is set, else b.
inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// base^m of four floats through std::pow, lane by lane.
inline __m128 Pow(__m128 base, float m)
{
    alignas(16) float v[4];
    _mm_store_ps(v, base);
    for (float& x : v)
        x = std::pow(x, m);
    return _mm_load_ps(v);
}

// Compresses cells [i0, i1), four at a time, and records the largest and smallest results of
// the cells with light. The powers of a block come first, the divisions and the choice of cells
// after, without branches; every float step is the one a cell at a time would take, so the
// values are the same (the four lanes' extremes merge in another order, which could only pick
// -0 over +0). With full adaptation I is the luminance alone ((1 - 1) c adds nothing), so one
// power serves all three channels.
void CompressBand(float* const (&planes)[3], const float* L, size_t i0, size_t i1,
                  float adaptation, float fe, float m, BandStats& st)
{
    float hi = 0, lo = 1;
    constexpr size_t kBlock = 256;
    const bool full = adaptation == 1;
    alignas(16) float power[3][kBlock];
    const __m128 zero = _mm_setzero_ps();
    const __m128 fe4 = _mm_set1_ps(fe), a4 = _mm_set1_ps(adaptation),
                 keep4 = _mm_set1_ps(1 - adaptation);
    __m128 hi4 = _mm_set1_ps(hi), lo4 = _mm_set1_ps(lo);
    for (size_t j0 = i0; j0 < i1; j0 += kBlock) {
        const size_t j1 = std::min(i1, j0 + kBlock);
        // Powers by groups of four; a last, partial group reads a zero-padded copy.
        const size_t count = j1 - j0, groups = (count + 3) / 4;
        alignas(16) float tailL[4] = {}, tail[3][4] = {};
        const size_t whole = count / 4 * 4;
        for (size_t k = whole; k < count; ++k) {
            tailL[k - whole] = L[j0 + k];
            for (int c = 0; c < 3; ++c)
                tail[c][k - whole] = planes[c][j0 + k];
        }
        for (size_t gI = 0; gI < groups; ++gI) {
            const size_t k = gI * 4;
            const bool inside = k + 4 <= count;
            const __m128 A = inside ? _mm_loadu_ps(L + j0 + k) : _mm_load_ps(tailL);
            if (full) {
                const __m128 s = Pow(_mm_mul_ps(_mm_max_ps(A, zero), fe4), m);
                _mm_store_ps(power[0] + k, s);
            } else {
                const __m128 aA = _mm_mul_ps(a4, A);
                for (int c = 0; c < 3; ++c) {
                    const __m128 v = inside ? _mm_loadu_ps(planes[c] + j0 + k)
                                            : _mm_load_ps(tail[c]);
                    const __m128 I = _mm_max_ps(_mm_add_ps(_mm_mul_ps(keep4, v), aA), zero);
                    _mm_store_ps(power[c] + k, Pow(_mm_mul_ps(I, fe4), m));
                }
            }
        }
        size_t i = j0;
        for (; i + 4 <= j1; i += 4) {
            const __m128 lit = _mm_cmpneq_ps(_mm_loadu_ps(L + i), zero);  // NaN counts as lit
            for (int c = 0; c < 3; ++c) {
                float* plane = planes[c];
                const __m128 s = _mm_load_ps(power[full ? 0 : c] + (i - j0));
                const __m128 v = _mm_loadu_ps(plane + i);
                const __m128 q = _mm_div_ps(v, _mm_add_ps(v, s));
                const __m128 out = Select(_mm_and_ps(lit, _mm_cmpneq_ps(v, zero)), q, v);
                _mm_storeu_ps(plane + i, out);
                // max(out, hi) and min(out, lo) keep hi and lo for a NaN, as std::max/min do.
                hi4 = Select(lit, _mm_max_ps(out, hi4), hi4);
                lo4 = Select(lit, _mm_min_ps(out, lo4), lo4);
            }
        }
        for (; i < j1; ++i) {
            if (L[i] == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                float v = planes[c][i];
                if (v != 0)
                    planes[c][i] = v = v / (v + power[full ? 0 : c][i - j0]);
                hi = std::max(hi, v);
                lo = std::min(lo, v);
            }
        }
    }
    alignas(16) float h[4], l[4];
    _mm_store_ps(h, hi4);
    _mm_store_ps(l, lo4);
    for (int k = 0; k < 4; ++k) {
        hi = std::max(hi, h[k]);
        lo = std::min(lo, l[k]);
    }
    st.largest = hi;
    st.smallest = lo;
}

}  // namespace

void PhotoreceptorCompress(FloatPlane& red, FloatPlane& green, FloatPlane& blue,
                           const FloatPlane& luminance, float intensity, float adaptation)
{
    const size_t n = (size_t)std::max(0, luminance.width) * (size_t)std::max(0, luminance.height);
    if (n == 0)
        return;
    const float* L = luminance.cells;

    // Bands of whole cells (rows of one cell each); a plane past 2^31 cells runs as one band.
    const bool banded = n <= (size_t)INT32_MAX;
    const int bands = banded ? ParallelBandCount((int)n, 1, kMinBandCells) : 1;
    std::vector<BandStats> stats((size_t)bands);
    auto forBands = [&](auto body) {
        if (!banded) {
            body(stats[0], (size_t)0, n);
            return;
        }
        ParallelRowsIndexed((int)n, [&](int band, int i0, int i1) {
            body(stats[(size_t)band], (size_t)i0, (size_t)i1);
        }, 1, kMinBandCells);
    };

    forBands([&](BandStats& st, size_t i0, size_t i1) { MeasureBand(L, i0, i1, st); });
    float lmax = L[0], lmin = L[0];
    double logSum = 0;
    for (const BandStats& st : stats) {
        lmax = std::max(lmax, st.lmax);
        lmin = std::min(lmin, st.lmin);
        logSum += st.logSum;
    }
    const float logMean = (float)(logSum / (double)n);

    // Contrast key k of the scene: 0 for a black minimum (by definition) and for a flat plane,
    // where the log range vanishes; kept at 0 or above so the power stays real.
    float k = 0;
    if (lmin > 0 && lmax > lmin) {
        const float logMax = std::log(lmax), logMin = std::log(lmin);
        k = std::max(0.0f, (logMax - logMean) / (logMax - logMin));
    }
    const float m = tonemap::PhotoreceptorExponent(k);
    const float fe = std::exp(-intensity);

    float* planes[3] = {red.cells, green.cells, blue.cells};
    forBands([&](BandStats& st, size_t i0, size_t i1) {
        CompressBand(planes, L, i0, i1, adaptation, fe, m, st);
    });
    float largest = 0, smallest = 1;
    for (const BandStats& st : stats) {
        largest = std::max(largest, st.largest);
        smallest = std::min(smallest, st.smallest);
    }

    const float range = largest - smallest;
    if (!(range > 0))
        return;  // nothing to stretch: leave the values as they are
    forBands([&](BandStats&, size_t i0, size_t i1) {
        tonemap::StretchCells(planes, i0, i1, smallest, range);
    });
}
