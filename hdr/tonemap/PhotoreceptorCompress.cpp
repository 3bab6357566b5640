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
// cell count, so any number of cores gives the same values.
struct BandStats {
    float lmax = -FLT_MAX, lmin = FLT_MAX;
    double logSum = 0;
    float largest = 0, smallest = 1;
};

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

    forBands([&](BandStats& st, size_t i0, size_t i1) {
        st.lmax = st.lmin = L[i0];
        for (size_t i = i0; i < i1; ++i) {
            st.lmax = std::max(st.lmax, L[i]);
            st.lmin = std::min(st.lmin, L[i]);
            st.logSum += std::log(L[i] + kLogOffset);
        }
    });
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
        for (size_t i = i0; i < i1; ++i)
            tonemap::PhotoreceptorCell(planes, i, L[i], adaptation, fe, m, st.largest,
                                       st.smallest);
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
