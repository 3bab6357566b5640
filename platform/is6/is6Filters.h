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
