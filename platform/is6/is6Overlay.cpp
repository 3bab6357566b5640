// _is6_OverlayImage: blends one 24-bit image into another through a per-mode table.
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Blends an overlay image into a base image in place, at an offset that may lie partly or wholly
// outside it. The entry function clips the overlay to the base, then BuildTable evaluates
// BlendValue for all 65536 pairs of base and overlay byte with the opacity already mixed in. The
// parallel row loop is then one table lookup per byte, the same for every channel.
double BlendValue(int mode, double b, double o)
{
    switch (mode) {
    case kOverlayNormal:
        return o;
    case kOverlayOverlay:
        // The two branches meet near the middle: with o = 128, b = 64 gives about 64.3 and b = 200
        // about 200.2.
        return b < 128 ? 2 * b * o / 255 : 255 - 2 * (255 - b) * (255 - o) / 255;
    case kOverlaySoftLight:
        // An overlay of 0 gives b * b / 255, one of 255 gives 2 * b - b * b / 255, and the
        // midpoint 127.5 leaves b as it is.
        return (255 - 2 * o) * b * b / (255.0 * 255.0) + 2 * o * b / 255;
    default:
        return b;
    }
}

// table[b * 256 + o]: the stored byte for base b and overlay o.
std::vector<BYTE> BuildTable(int mode, double opacity)
{
    std::vector<BYTE> table(256 * 256);
    for (int b = 0; b < 256; ++b)
        for (int o = 0; o < 256; ++o) {
            const double m = BlendValue(mode, b, o);
            // Normal mode with b = 100, o = 200 and opacity 0.25 stores 125.
            const double v = b + (m - b) * opacity;
            table[b * 256 + o] = (BYTE)std::clamp((int)std::lround(v), 0, 255);
        }
    return table;
}

}  // namespace

BOOL _is6_OverlayImage(BYTE* base, UINT baseWidth, UINT baseHeight, UINT bytesPerPixel,
                       UINT baseRowBytes, const BYTE* over, UINT overWidth, UINT overHeight,
                       UINT overRowBytes, int x, int y, double opacity, int, int mode, int)
{
    if (mode != kOverlayNormal && mode != kOverlayOverlay && mode != kOverlaySoftLight)
        return FALSE;
    // The self-comparison is false only for NaN, which the clamp below would let through.
    if (!base || !over || bytesPerPixel != 3 || baseWidth == 0 || baseHeight == 0 ||
        overWidth == 0 || overHeight == 0 || baseRowBytes < baseWidth * 3ull ||
        overRowBytes < overWidth * 3ull || !(opacity == opacity))
        return FALSE;
    opacity = std::clamp(opacity, 0.0, 1.0);

    // Clipping is done in 64 bits so that offset plus size cannot overflow. An overlay 50 wide at
    // x = -10 covers base columns 0 to 39 and is read from its column 10.
    const long long x0 = std::max<long long>(0, x), y0 = std::max<long long>(0, y);
    const long long x1 = std::min<long long>(baseWidth, (long long)x + overWidth);
    const long long y1 = std::min<long long>(baseHeight, (long long)y + overHeight);
    // An overlay that misses the base is a success that changes nothing.
    if (x0 >= x1 || y0 >= y1)
        return TRUE;

    const std::vector<BYTE> table = BuildTable(mode, opacity);
    const BYTE* lut = table.data();
    const int rows = (int)(y1 - y0);
    const size_t bytes = (size_t)(x1 - x0) * 3;
    ParallelRows(rows, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const long long by = y0 + r;
            BYTE* b = base + (size_t)by * baseRowBytes + (size_t)x0 * 3;
            const BYTE* o = over + (size_t)(by - y) * overRowBytes + (size_t)(x0 - x) * 3;
            // The old base byte is part of the index, so each byte must be visited exactly once.
            for (size_t i = 0; i < bytes; ++i)
                b[i] = lut[b[i] * 256 + o[i]];
        }
    }, (int)(x1 - x0));
    return TRUE;
}
