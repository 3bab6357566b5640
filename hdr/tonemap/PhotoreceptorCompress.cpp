// Global photoreceptor compression of three colour planes against their luminance.
#include "ToneMapFilters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLogOffset = 2.3e-5;

}  // namespace

void PhotoreceptorCompress(FloatPlane& red, FloatPlane& green, FloatPlane& blue,
                           const FloatPlane& luminance, float intensity, float adaptation)
{
    const size_t n = (size_t)std::max(0, luminance.width) * (size_t)std::max(0, luminance.height);
    if (n == 0)
        return;
    const float* L = luminance.cells;

    float lmax = L[0], lmin = L[0];
    double logSum = 0;
    for (size_t i = 0; i < n; ++i) {
        lmax = std::max(lmax, L[i]);
        lmin = std::min(lmin, L[i]);
        logSum += std::log(L[i] + kLogOffset);
    }
    const float logMean = (float)(logSum / (double)n);

    // Contrast key k of the scene: 0 for a black minimum (by definition) and for a flat plane,
    // where the log range vanishes; kept at 0 or above so the power stays real.
    float k = 0;
    if (lmin > 0 && lmax > lmin) {
        const float logMax = std::log(lmax), logMin = std::log(lmin);
        k = std::max(0.0f, (logMax - logMean) / (logMax - logMin));
    }
    const float m = 0.3f + 0.7f * std::pow(k, 1.4f);
    const float fe = std::exp(-intensity);

    float largest = 0, smallest = 1;
    float* planes[3] = {red.cells, green.cells, blue.cells};
    for (size_t i = 0; i < n; ++i) {
        const float A = L[i];
        if (A == 0)
            continue;
        for (float* plane : planes) {
            float c = plane[i];
            if (c != 0) {
                const float I = std::max(0.0f, (1 - adaptation) * c + adaptation * A);
                c = c / (c + std::pow(I * fe, m));
                plane[i] = c;
            }
            largest = std::max(largest, c);
            smallest = std::min(smallest, c);
        }
    }

    const float range = largest - smallest;
    if (!(range > 0))
        return;  // nothing to stretch: leave the values as they are
    for (float* plane : planes)
        for (size_t i = 0; i < n; ++i)
            plane[i] = (plane[i] - smallest) / range;
}
