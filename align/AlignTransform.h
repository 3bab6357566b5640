// Shift-and-rotate of an exposure onto the reference frame: the inverse mapping, bicubic
// sampling and the two renderings of a record's aligned buffers.
#pragma once

#include "WinTypes.h"

#include <algorithm>
#include <cmath>

struct SourceImage;

// Degrees to radians exactly as the alignment has always converted them.
constexpr double kAlignPi = 3.1415926535;
constexpr double kOneOver180 = 0.005555555555555556;

// How output pixels of a refWidth x refHeight frame map into a width x height exposure.
struct TransformGeometry {
    int refWidth = 0;
    int refHeight = 0;
    int width = 0;
    int height = 0;
    int shiftX = 0;  // centring plus offset: source x = q - shiftX before rotation
    int shiftY = 0;
    bool rotated = false;
    double centreX = 0.0;  // rotation centre in source pixels
    double centreY = 0.0;
    double cosA = 1.0;
    double sinA = 0.0;
};

TransformGeometry MakeTransformGeometry(int refWidth, int refHeight, int width, int height,
                                        int offsetX, int offsetY, int centreX, int centreY,
                                        float angleDegrees);
TransformGeometry MakeTransformGeometry(const SourceImage& reference, const SourceImage& exposure);

// The clamped source position of output pixel (q, r).
inline void MapToSource(int q, int r, const TransformGeometry& g, double& x, double& y)
{
    const double sx = q - g.shiftX;
    const double sy = r - g.shiftY;
    if (g.rotated) {
        x = g.centreX + g.cosA * (sx - g.centreX) + g.sinA * (sy - g.centreY);
        y = g.centreY - g.sinA * (sx - g.centreX) + g.cosA * (sy - g.centreY);
    } else {
        x = sx;
        y = sy;
    }
    x = std::clamp(x, 0.0, double(g.width - 1));
    y = std::clamp(y, 0.0, double(g.height - 1));
}

// Cubic convolution weights (parameter -1) of a fraction t.
inline void CubicWeights(double t, double k[4])
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    k[0] = -t * (1.0 - t) * (1.0 - t);
    k[1] = 1.0 - 2.0 * t2 + t3;
    k[2] = t + t2 - t3;
    k[3] = -t2 * (1.0 - t);
}

// Four tap indexes around position p (p >= 0) on a line of n samples, each repeated at the ends.
inline void CubicTaps(double p, int n, int taps[4])
{
    const int f = int(p);
    for (int i = 0; i < 4; ++i)
        taps[i] = std::clamp(f - 1 + i, 0, n - 1);
}

// A bicubic result rounded and held to the sample type's range.
template <typename T>
inline T StoreSample(double v)
{
    constexpr double kMax = sizeof(T) == 1 ? 255.0 : 65535.0;
    const double s = v + 0.5;
    if (!(s >= 1.0))
        return T(0);
    if (s >= kMax + 1.0)
        return T(kMax);
    return T(s);
}

// One channel at (x, y) of a width x height buffer with `stride` samples per pixel; the result
// before rounding.
template <typename T>
double BicubicSample(const T* channel, int width, int height, double x, double y, int stride)
{
    int tx[4], ty[4];
    CubicTaps(x, width, tx);
    CubicTaps(y, height, ty);
    double kx[4], ky[4];
    CubicWeights(x - std::floor(x), kx);
    CubicWeights(y - std::floor(y), ky);
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) {
        const T* row = channel + size_t(ty[j]) * width * stride;
        const double h = kx[0] * row[size_t(tx[0]) * stride] + kx[1] * row[size_t(tx[1]) * stride] +
                         kx[2] * row[size_t(tx[2]) * stride] + kx[3] * row[size_t(tx[3]) * stride];
        sum += ky[j] * h;
    }
    return sum;
}

// Render the exposure's AlignedRgb8 (from Rgb8, else from the high bytes of Rgb16) or its
// AlignedRgb16 (from Rgb16) at the reference's size. 1 done; 0 for a null exposure, a missing
// source buffer, an empty size or no memory, and then the record is unchanged.
int TransformImage8(const SourceImage& reference, SourceImage* exposure);
int TransformImage16(const SourceImage& reference, SourceImage* exposure);

// The same renderings into caller buffers of refWidth x refHeight x 3 samples.
void RenderAligned8(const BYTE* src, const TransformGeometry& g, BYTE* dst);
void RenderAligned8From16(const WORD* src, const TransformGeometry& g, BYTE* dst);
void RenderAligned16(const WORD* src, const TransformGeometry& g, WORD* dst);

// The rotation kernels used from now on: 0 scalar only, 1 up to SSE2, 2 the best the processor
// has (the default). All give the same bytes; tests compare them.
void LimitTransformKernel(int level);
