// The imaging library's bilateral filter and overlay on 8-bit pixel buffers.
#pragma once

#include "WinTypes.h"

// Overlay modes understood by _is6_OverlayImage.
enum Is6OverlayMode : int {
    kOverlayNormal = 0,     // the overlay replaces the base
    kOverlayOverlay = 24,   // contrast blend keyed on the base: dark bases multiply, light screen
    kOverlaySoftLight = 31  // gentle contrast blend keyed on the overlay
};

// Bilateral filter of an 8-bit image (3 or 4 bytes per pixel) from src into dst. Rows are
// top-down, rowBytes apart. The first three bytes of a pixel are filtered, each as its own
// channel; a fourth byte is copied. The meaning of the three values follows the pixel size.
// 3 bytes per pixel (first = radius, second = edgeMode, third = strength):
//   radius   (1..100): spatial reach, relative to the image so previews match the full render:
//            Gaussian sigma = radius x (longer side) / 400 pixels (at least 0.5). 0 or less copies.
//   edgeMode (0 or 1): 0 soft edges; 1 firm edges (range sigma halved, fewer halos).
//   strength (0..100): how far apart two values may be and still mix:
//            range sigma = strength x 1.28 levels. 0 or less copies src unchanged.
// 4 bytes per pixel, a display bitmap's pixels (first = amount, second = edgeMode,
// third = radius):
//   amount   (0..100): range sigma = amount x 0.3 levels; 0 or less copies.
//   edgeMode as above (0 softer, 1 sharper).
//   radius   (pixels): the reach of the window, sigma = radius / 2 (at least 0.5); 0 copies.
// flags: reserved; callers pass 263.
// Returns FALSE (and leaves dst alone) for a bad size or pixel depth.
BOOL _is6_BilateralFilterImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                               UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, int first,
                               int edgeMode, double third, UINT flags);

// Combines `over` into `base` (both 3 bytes per pixel, the same channel order), in place.
// The overlay's top-left lands at (x, y) of the base; parts outside the base are skipped.
// Per channel, with b the base and o the overlay value (0..255), the mode gives m(b, o):
//   kOverlayNormal:    o
//   kOverlayOverlay:   b < 128 ? 2 b o / 255 : 255 - 2 (255 - b)(255 - o) / 255
//   kOverlaySoftLight: (255 - 2 o) b^2 / 255^2 + 2 o b / 255   (b, o as 0..255)
// and the stored value is b + (m - b) x opacity (opacity 0..1), rounded.
// reserved1 and reserved2 are passed as 0. Returns FALSE (base untouched) for an unknown mode,
// a bad size or a depth other than 3.
BOOL _is6_OverlayImage(BYTE* base, UINT baseWidth, UINT baseHeight, UINT bytesPerPixel,
                       UINT baseRowBytes, const BYTE* over, UINT overWidth, UINT overHeight,
                       UINT overRowBytes, int x, int y, double opacity, int reserved1, int mode,
                       int reserved2);

// Retinex of one float channel from src into dst (rows srcRowFloats and dstRowFloats floats
// apart): every value is set against Gaussian surrounds of its neighbourhood at three scales,
// which flattens the scene's large-scale light and keeps its local detail.
//   variant     0: multi-scale retinex (the only one; others fail with kIs6ErrUnsupported).
//   surround    (> 0): sigma of the widest surround; with kRetinexRelative a percentage of
//               the longer side, so previews and the full image match; else pixels.
//   baseWeight  (>= 0): how much of the surround's light is kept: result = v - (1 - baseWeight)
//               x mean surround, in the domain chosen by kRetinexLog. 0 leaves pure local
//               detail, 1 the input itself, above 1 deepens the large-scale contrast.
//   scaleRatio  (>= 1): each further surround's sigma is the previous one's divided by this.
//               Surrounds below half a pixel leave their value unblurred.
//   clipPercent (0..50): with kRetinexClip, this percentage of the values at each end of the
//               result saturates in the final stretch; without it the stretch runs from the
//               smallest to the largest result.
//   outputGamma (> 0): the stretched 0..1 result is raised to 1 / outputGamma.
//   outputMax   (> 0): the scale of the input and the output: dst receives 0..outputMax.
//   flags       kRetinexLog | kRetinexClip | kRetinexRelative; other bits are ignored.
// A result without range (a flat input) is the input, clamped to 0..outputMax. Returns FALSE
// (dst untouched) for a bad argument or missing memory.
enum : UINT { kRetinexLog = 0x001, kRetinexClip = 0x200, kRetinexRelative = 0x400 };
BOOL _is6_RetinexImage(const float* src, UINT width, UINT height, UINT srcRowFloats, float* dst,
                       UINT dstRowFloats, int variant, double surround, double baseWeight,
                       double scaleRatio, double clipPercent, double outputGamma,
                       double outputMax, UINT flags);

// ---- 16-bit Gaussian blur and unsharp mask ----------------------------------------------------

// The Gaussian's sigma for a blur radius r in pixels: the curve falls to 1/255 of its peak at
// |r| + 1 pixels, sigma = (|r| + 1) / sqrt(2 ln 255).
double Is6BlurRadiusToSigma(double radius);

// Gaussian blur of 16-bit samples (channels 1 to 4 per pixel, rows rowSamples apart) from src
// into dst, radiusX across and radiusY down (see Is6BlurRadiusToSigma; a radius of 0 or less
// leaves that direction unblurred). Borders repeat the edge pixel. Sigmas below 2 use a direct
// kernel, larger ones a recursive filter whose cost does not grow with the radius. src and dst
// may be the same buffer. flags: reserved, callers pass 519. FALSE for a bad size.
BOOL _is6_GaussianBlurImage(const WORD* src, UINT width, UINT height, UINT channels,
                            UINT srcRowSamples, WORD* dst, UINT dstRowSamples, double radiusX,
                            double radiusY, UINT flags);

// Unsharp mask of 16-bit samples: with m the Gaussian blur of radius (as above), each sample s
// becomes s + amount (s - m), rounded and clamped to 0..65535, where |s - m| >= threshold
// (16-bit units); elsewhere s is kept. src and dst may be the same buffer. FALSE for a bad
// size.
BOOL _is6_UnsharpMaskImage(const WORD* src, UINT width, UINT height, UINT channels,
                           UINT srcRowSamples, WORD* dst, UINT dstRowSamples, int threshold,
                           double amount, double radius, UINT flags);

// ---- Oil paint and coloured noise ------------------------------------------------------------

// Oil-paint look of a 24-bit image from src into dst (rows top-down): each pixel takes the mean
// colour of the most frequent intensity class in the square of side 2 ((brush + 1) / 2) + 1
// around it; intensity (r + g + b) / 3 falls into `density` classes (2..256). flags:
// kOilBlendEdges also averages the two neighbouring classes, weighted by their counts, which
// softens the strokes' edges; kOilIncreaseContrast moves the result 20% away from mid grey.
// FALSE for a bad size or src == dst.
enum : UINT { kOilBlendEdges = 1, kOilIncreaseContrast = 2 };
BOOL _is6_OilPaintRGB(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                      UINT dstRowBytes, int brush, int density, UINT flags);

// Fills a 24-bit R, G, B image with noise over colour (0x00BBGGRR): each pixel gets the same
// offset n on its three channels, clamped. noiseType:
//   kNoiseGaussian: n normal with standard deviation size levels;
//   kNoiseNegExponential, kNoiseRayleigh: n of that distribution with mean size levels, taken
//     away from light colours (channel mean 128 or more) and added to dark ones;
//   kNoiseUniform: n uniform over -size x sqrt(3) .. size x sqrt(3) (standard deviation size);
//   kNoisePerlin: smooth gradient noise over a lattice of size pixels, at most 96 levels.
// The noise is a fixed function of the pixel position, so equal calls give equal images.
// A size below 1 counts as 1. FALSE for a bad image size or an unknown type.
enum : int {
    kNoisePerlin = 0,
    kNoiseGaussian = 2,
    kNoiseNegExponential = 3,
    kNoiseRayleigh = 4,
    kNoiseUniform = 5
};
BOOL _is6_GenerateColoredNoise(BYTE* rgb, UINT width, UINT height, UINT rowBytes,
                               COLORREF colour, int size, int noiseType);
