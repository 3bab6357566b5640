// Shadows and tints on pixel rows.
#include "browser/SurfacePixels.h"

#include <algorithm>
#include <cmath>

namespace {

// Works directly on pixel rows: one function darkens a shadow band beside a rectangle, the others
// recolour thumbnails and an icon. The functions share no state, and each returns before writing
// anything when the image is empty or has an unsuitable pixel size. The shadow multiplies the
// pixels already there, so drawing it twice on one surface darkens it twice.
constexpr int kShadowBase = 102;   // 40 % brightness at the rectangle's edge

// Scales three bytes by f / 256 and leaves a fourth alone: 200 with f = 102 becomes 79. The bounds
// check is needed because the corner loops pass unclipped coordinates.
inline void Darken(const ImageView& s, int x, int y, int f)
{
    if (x < 0 || y < 0 || x >= s.width || y >= s.height)
        return;
    uint8_t* p = s.Row(y) + size_t(x) * size_t(s.channels);
    p[0] = uint8_t((p[0] * f) >> 8);
    p[1] = uint8_t((p[1] * f) >> 8);
    p[2] = uint8_t((p[2] * f) >> 8);
}

}  // namespace

void DrawSoftShadowPixels(const ImageView& surface, const RECT& rect, int n)
{
    if (surface.Empty() || n <= 0 || surface.channels < 3)
        return;
    // The factor climbs by 153 / n per pixel. With n = 10, edge[0] is 102 and edge[9] is 137 + 102
    // = 239, so the band fades towards the untouched surface.
    const double k = 255.0 / n * 0.6;
    int edge[256];
    // The table has 256 entries, so a wider shadow gets only its first 256 pixels.
    const int steps = std::min(n, 256);
    for (int j = 0; j < steps; ++j)
        edge[j] = int(j * k) + kShadowBase;
    const int left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    // Below: rows of the band, clipped once.
    const int x0 = std::max(left + n, 0), x1 = std::min(right, surface.width);
    for (int j = 0; j < steps; ++j) {
        const int y = bottom + j;
        if (y < 0 || y >= surface.height || x0 >= x1)
            continue;
        uint8_t* p = surface.Row(y) + size_t(x0) * size_t(surface.channels);
        const int f = edge[j];
        for (int x = x0; x < x1; ++x, p += surface.channels) {
            p[0] = uint8_t((p[0] * f) >> 8);
            p[1] = uint8_t((p[1] * f) >> 8);
            p[2] = uint8_t((p[2] * f) >> 8);
        }
    }
    // Right of it.
    const int y0 = std::max(top + n, 0), y1 = std::min(bottom, surface.height);
    for (int y = y0; y < y1; ++y)
        for (int i = 0; i < steps; ++i)
            Darken(surface, right + i, y, edge[i]);
    // The three corners.
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            // The distance from the corner replaces the band index, and it can pass n: with n = 10
            // and i = j = 9 the sum is 296, hence the cap at 255.
            const int f = std::min(255, int(std::sqrt(double(i * i + j * j)) * k) + kShadowBase);
            Darken(surface, right + i, bottom + j, f);
            Darken(surface, left + n - i - 1, bottom + j, f);
            Darken(surface, right + i, top + n - j - 1, f);
        }
}

void TintChecked(CISImageEx& thumbnail, const CISImageEx& overlay)
{
    if (thumbnail.IsEmpty() || overlay.IsEmpty() || thumbnail.BitsPerPixel != 24 ||
        overlay.BitsPerPixel < 24)
        return;
    static const int target[3] = {38, 96, 153};
    // The overlay may have more than three bytes per pixel, so it advances by its own step.
    const int overlayStep = int(overlay.BitsPerPixel / 8);
    const UINT w = std::min(thumbnail.Width, overlay.Width);
    const UINT h = std::min(thumbnail.Height, overlay.Height);
    for (UINT y = 0; y < h; ++y) {
        BYTE* t = thumbnail.GetPixels() + size_t(y) * thumbnail.GetRowBytes();
        const BYTE* o = overlay.GetPixels() + size_t(y) * overlay.GetRowBytes();
        for (UINT x = 0; x < w; ++x, t += 3, o += overlayStep) {
            const int m = o[0];
            // The inner term halves the contrast and lifts 0 to 126, even where m is 0. At m = 255
            // only the target is left, as 37, 95 and 152 after the shift.
            for (int c = 0; c < 3; ++c)
                t[c] = BYTE(((((t[c] * 128 + 32385) >> 8) * (255 - m)) + m * target[c]) >> 8);
        }
    }
}

bool MakeGreyedThumbnail(const CISImageEx& thumbnail, CISImageEx& out, GreyTint tint)
{
    if (thumbnail.IsEmpty() || thumbnail.BitsPerPixel != 24)
        return false;
    if (out.CreateSize(SIZE{LONG(thumbnail.Width), LONG(thumbnail.Height)}, 24) != kImageOk)
        return false;
    // Tables over the grey level m = (R + G + B) / 3.
    BYTE table[3][256];
    for (int m = 0; m < 256; ++m) {
        if (tint == GreyTint::List) {
            // Averages the grey level with a fixed tint; the largest result, (255 + 164) >> 1 =
            // 209, fits a byte.
            table[0][m] = BYTE((m + 128) >> 1);
            table[1][m] = BYTE((m + 138) >> 1);
            table[2][m] = BYTE((m + 164) >> 1);
        } else {
            // Grey counts for one third here, so the range is narrower: the first byte runs from
            // 96 to 181.
            table[0][m] = BYTE((m + 288) / 3);
            table[1][m] = BYTE((m + 305) / 3);
            table[2][m] = BYTE((m + 341) / 3);
        }
    }
    for (UINT y = 0; y < thumbnail.Height; ++y) {
        const BYTE* s = thumbnail.GetPixels() + size_t(y) * thumbnail.GetRowBytes();
        BYTE* d = out.GetPixels() + size_t(y) * out.GetRowBytes();
        for (UINT x = 0; x < thumbnail.Width; ++x, s += 3, d += 3) {
            const int m = (s[0] + s[1] + s[2]) / 3;
            d[0] = table[0][m];
            d[1] = table[1][m];
            d[2] = table[2][m];
        }
    }
    return true;
}

void TintFallbackLoadingIcon(CISImageEx& icon)
{
    if (icon.IsEmpty() || icon.BitsPerPixel != 24)
        return;
    BYTE table[3][256];
    for (int v = 0; v < 256; ++v) {
        // Black becomes 16 in all three bytes, and 255 becomes 114, 150 and 186. The result
        // overwrites the source, so a second call would tint it again.
        table[0][v] = BYTE(std::min(255.0, v * 5.0 / 13.0 + 16));
        table[1][v] = BYTE(std::min(255.0, v * 10.0 / 19.0 + 16));
        table[2][v] = BYTE(std::min(255.0, v * 2.0 / 3.0 + 16));
    }
    for (UINT y = 0; y < icon.Height; ++y) {
        BYTE* p = icon.GetPixels() + size_t(y) * icon.GetRowBytes();
        for (UINT x = 0; x < icon.Width; ++x, p += 3)
            for (int c = 0; c < 3; ++c)
                p[c] = table[c][p[c]];
    }
}
