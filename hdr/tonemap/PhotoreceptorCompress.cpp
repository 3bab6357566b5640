// Global photoreceptor compression of three colour planes against their luminance.
#include "ToneMapFilters.h"

#include "ToneMapBodiesInternal.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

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

// Compresses cells [i0, i1) and records the largest and smallest results. With full adaptation
// the semi-saturation term depends on the luminance alone, so one power serves all three
// channels; it is the same value the per-channel formula gives ((1 - 1) c adds nothing).
void CompressBand(float* const (&planes)[3], const float* L, size_t i0, size_t i1,
                  float adaptation, float fe, float m, BandStats& st)
{
    float hi = 0, lo = 1;
    float* const r = planes[0];
    float* const g = planes[1];
    float* const b = planes[2];
    if (adaptation == 1) {
        for (size_t i = i0; i < i1; ++i) {
            const float A = L[i];
            if (A == 0)
                continue;
            const float s = std::pow(std::max(0.0f, A) * fe, m);
            float cr = r[i], cg = g[i], cb = b[i];
            if (cr != 0)
                r[i] = cr = cr / (cr + s);
            if (cg != 0)
                g[i] = cg = cg / (cg + s);
            if (cb != 0)
                b[i] = cb = cb / (cb + s);
            hi = std::max(hi, cr);
            lo = std::min(lo, cr);
            hi = std::max(hi, cg);
            lo = std::min(lo, cg);
            hi = std::max(hi, cb);
            lo = std::min(lo, cb);
        }
    } else {
        for (size_t i = i0; i < i1; ++i)
            if (L[i] != 0)
                tonemap::PhotoreceptorCell(planes, i, L[i], adaptation, fe, m, hi, lo);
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
