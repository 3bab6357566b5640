// In-place blurs of 8-bit interleaved buffers (rows packed, row 0 first): stack blur,
// Young-van Vliet and Deriche recursive Gaussians, and the integer-kernel Gaussian the Deriche
// blur falls back to for small radii. No state between calls; invalid sizes do nothing.
#pragma once

#include "WinTypes.h"

#include <vector>

class CGaussianRecBlur {
public:
    CGaussianRecBlur() = default;
    virtual ~CGaussianRecBlur() = default;

    // One byte per pixel; radii above 254 count as 254, a radius of 0 skips that pass.
    void StackBlur8(BYTE* buffer, unsigned width, unsigned height, unsigned radiusX,
                    unsigned radiusY);
    // sigma = size / 2; nothing when size < 0.62 or the image is 2 pixels wide or high or less.
    void RecursiveBlurGray8(BYTE* buffer, int width, int height, double size);
    // Bytes 0-2 of every pixel; a fourth byte is left as it was.
    void RecursiveBlurRGB8(BYTE* buffer, int width, int height, double size, int bytesPerPixel);
    // Both radii above 1: fourth-order recursive Gaussian; otherwise KernelBlur8.
    void DericheBlur8(BYTE* buffer, int width, int height, double radiusX, double radiusY,
                      int bytesPerPixel);
};

// Normalised recursion coefficients of the Young-van Vliet blur; B + c1 + c2 + c3 = 1.
void YoungVanVlietCoefficients(double sigma, double& B, double& c1, double& c2, double& c3);

// The Gaussian that has fallen to 1/255 of its peak at |radius| + 1 pixels.
double RadiusToSigma(double radius);

void KernelBlur8(BYTE* buffer, int width, int height, double radiusX, double radiusY,
                 int bytesPerPixel);

struct DericheCoefs {
    double P[5];  // causal numerators
    double M[5];  // anti-causal numerators
    double D[5];  // denominators, both directions
    double E[5];  // causal border gains
    double F[5];  // anti-causal border gains
};
void DericheCoefficients(DericheCoefs& coefs, double sigma);

// Integer Gaussian taps scaled to 255 at the centre, 2L + 1 taps, and their prefix sums:
// Prefix(j) = sum of the taps before j, for j = -L .. L + 1.
struct GaussianKernel255 {
    int halfLength = 0;
    int total = 0;
    std::vector<int> taps;    // 2L + 1 entries
    std::vector<int> prefix;  // 2L + 2 entries
    const int* Centre() const { return taps.data() + halfLength; }
    const int* PrefixCentre() const { return prefix.data() + halfLength; }
};
GaussianKernel255 MakeGaussianKernel255(double sigma);

// One line of the integer-kernel blur. `line` and `runs` point at the first output's position
// of the line extended by L samples on each side; runs[i] counts the equal samples from i on.
void ConvolveRuns(const int* runs, const int* line, BYTE* out, int count, int halfLength,
                  int outStride, const int* kernel, int total, const int* prefix);
void ConvolveFull(const int* line, BYTE* out, int count, int halfLength, int outStride,
                  const int* kernel, int total);

// Rows firstRow .. firstRow + count - 1 of one column, all bytes of each pixel, to or from a
// packed line. Nothing when an argument is out of range or bytesPerPixel is not 1, 3 or 4.
void GetColumn8(const BYTE* buffer, int width, int height, int bytesPerPixel, BYTE* line,
                int column, int firstRow, int count);
void SetColumn8(BYTE* buffer, int width, int height, int bytesPerPixel, const BYTE* line,
                int column, int firstRow, int count);

// out[k] = first[k] + second[k] clamped to 0..255 (not-a-number gives 0), truncated; for
// pixelCount x bytesPerPixel entries.
void SumToBytes(const double* first, const double* second, BYTE* out, int bytesPerPixel,
                int pixelCount);
