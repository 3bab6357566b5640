// _is6_GenerateColoredNoise: noise over a solid colour, a fixed function of the pixel position.
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Paints a whole buffer with one colour plus a per-pixel offset. The entry function checks its
// arguments, then picks the instantiation of Fill for the noise type, so the type is not tested
// again for each pixel. Fill walks the rows in parallel and asks Offset for one value per pixel.
// The randomness comes from hashing the coordinates and a stream number, with no generator state,
// so the picture does not depend on how the rows are split and repeats exactly from call to call.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPerlinLevels = 96;
constexpr double kRayleighMeanToSigma = 0.7978845608;  // sqrt(2 / pi)

// Each step can be undone (adding, xor with a right shift, multiplying by an odd number), so
// different inputs give different results.
uint64_t Mix(uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in (0, 1) for a lattice point and a stream.
double Uniform(int64_t x, int64_t y, int stream)
{
    // x fills the high half and y the low half, so two pixels cannot share a key. The stream is
    // hashed first so that small stream numbers change many bits of it.
    const uint64_t h = Mix((uint64_t(uint32_t(x)) << 32 | uint32_t(y)) ^ Mix(uint64_t(stream)));
    // Keeps 53 bits, the precision of a double. The added half keeps the result above 0, so the
    // logarithms in Offset stay finite.
    return (double(h >> 11) + 0.5) * (1.0 / 9007199254740992.0);
}

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without a crease. Fade(0.5) is 0.5.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient noise about -1..1 at a point in lattice units.
double Perlin(double px, double py)
{
    const double fx = std::floor(px), fy = std::floor(py);
    const int64_t ix = int64_t(fx), iy = int64_t(fy);
    const double tx = px - fx, ty = py - fy;
    double corner[2][2];
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // A corner's gradient depends only on its lattice point, so the cells that share the
            // corner agree on it and the noise is continuous.
            const double angle = Uniform(ix + i, iy + j, 7) * kTwoPi;
            corner[j][i] = std::cos(angle) * (tx - i) + std::sin(angle) * (ty - j);
        }
    const double u = Fade(tx), v = Fade(ty);
    const double top = corner[0][0] + (corner[0][1] - corner[0][0]) * u;
    const double bottom = corner[1][0] + (corner[1][1] - corner[1][0]) * u;
    return (top + (bottom - top) * v) * 1.41421356;
}

// size is the standard deviation for Gaussian and uniform noise, the mean shift for the
// exponential and Rayleigh types, and the cell width in pixels for Perlin. Uniform noise of size
// 10 spans about -17.3 to 17.3.
template <int kType>
double Offset(int x, int y, double size, double darkSign)
{
    if constexpr (kType == kNoiseGaussian)
        return size * std::sqrt(-2 * std::log(Uniform(x, y, 1))) * std::cos(kTwoPi * Uniform(x, y, 2));
    else if constexpr (kType == kNoiseNegExponential)
        return darkSign * size * -std::log(Uniform(x, y, 3));
    else if constexpr (kType == kNoiseRayleigh)
        return darkSign * size * kRayleighMeanToSigma * std::sqrt(-2 * std::log(Uniform(x, y, 4)));
    else if constexpr (kType == kNoiseUniform)
        return size * std::sqrt(3.0) * (2 * Uniform(x, y, 5) - 1);
    else
        return kPerlinLevels * std::clamp(Perlin(x / size, y / size), -1.0, 1.0);
}

template <int kType>
void Fill(BYTE* rgb, int width, int height, UINT rowBytes, const int base[3], double size,
          double darkSign)
{
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            BYTE* d = rgb + size_t(y) * rowBytes;
            for (int x = 0; x < width; ++x, d += 3) {
                // One offset serves all three channels, so the noise shifts brightness and keeps
                // the channel differences until a channel clamps.
                const double n = Offset<kType>(x, y, size, darkSign);
                for (int c = 0; c < 3; ++c)
                    d[c] = BYTE(std::clamp(int(std::lround(base[c] + n)), 0, 255));
            }
        }
    }, width);
}

}  // namespace

BOOL _is6_GenerateColoredNoise(BYTE* rgb, UINT width, UINT height, UINT rowBytes,
                               COLORREF colour, int size, int noiseType)
{
    if (!rgb || width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        rowBytes < width * 3ull ||
        (noiseType != kNoisePerlin && (noiseType < kNoiseGaussian || noiseType > kNoiseUniform)))
        return FALSE;
    // Perlin divides by size, so it must not be zero.
    size = std::max(size, 1);
    const int base[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    // The one-sided types move away from the nearer end of the range: 200,200,200 sums to 600 and
    // is darkened, 50,50,50 sums to 150 and is lightened.
    const double darkSign = (base[0] + base[1] + base[2]) >= 3 * 128 ? -1.0 : 1.0;
    const int w = int(width), h = int(height);
    switch (noiseType) {
    case kNoiseGaussian: Fill<kNoiseGaussian>(rgb, w, h, rowBytes, base, size, darkSign); break;
    case kNoiseNegExponential:
        Fill<kNoiseNegExponential>(rgb, w, h, rowBytes, base, size, darkSign);
        break;
    case kNoiseRayleigh: Fill<kNoiseRayleigh>(rgb, w, h, rowBytes, base, size, darkSign); break;
    case kNoiseUniform: Fill<kNoiseUniform>(rgb, w, h, rowBytes, base, size, darkSign); break;
    default: Fill<kNoisePerlin>(rgb, w, h, rowBytes, base, size, darkSign); break;
    }
    return TRUE;
}
