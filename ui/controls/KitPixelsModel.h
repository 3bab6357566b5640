// Pixel helpers shared by the kit's bitmap renderers: 32-bit bottom-up rows of blue, green, red
// and a fourth byte; row 0 is the bottom row.
#pragma once

#include "WinTypes.h"

#include <cstddef>

inline BYTE* KitPixel(BYTE* bits, int width, int x, int row)
{
    return bits + (size_t(row) * size_t(width) + size_t(x)) * 4;
}

// Checkerboard of squares s = width / 8: the first square in each direction is s pixels, the
// following ones s + 1; the bottom-left square is light. Colours are grey levels per byte.
void FillKitCheckerboard(BYTE* bits, int width, int height, const BYTE light[3], const BYTE dark[3]);
