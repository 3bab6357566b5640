// The imaging library's bilateral filter and overlay on 8-bit pixel buffers.
#pragma once

#include "WinTypes.h"

// Overlay modes understood by _is6_OverlayImage.
enum Is6OverlayMode : int {
    kOverlayNormal = 0,     // the overlay replaces the base
    kOverlayOverlay = 24,   // contrast blend keyed on the base: dark bases multiply, light screen
    kOverlaySoftLight = 31  // gentle contrast blend keyed on the overlay
};

// Bilateral filter of an 8-bit image (3 or 4 bytes per pixel; every byte is filtered as its own
// channel, a fourth byte included) from src into dst. Rows are top-down, rowBytes apart.
//   radius   (1..100): spatial reach, relative to the image so previews match the full render:
//            Gaussian sigma = radius x (longer side) / 400 pixels (at least 0.5). 0 or less copies.
//   edgeMode (0 or 1): 0 soft edges; 1 firm edges (range sigma halved, fewer halos).
//   strength (0..100): how far apart two values may be and still mix:
//            range sigma = strength x 1.28 levels. 0 or less copies src unchanged.
//   flags:   reserved; callers pass 263.
// Returns FALSE (and leaves dst alone) for a bad size or pixel depth.
BOOL _is6_BilateralFilterImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                               UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, int radius,
                               int edgeMode, double strength, UINT flags);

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
