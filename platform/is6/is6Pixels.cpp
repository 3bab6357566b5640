// Sharpen, invert, fill and alpha blend on pixel buffers.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace is6;

namespace {

// Rectangle clipped to the image; false when nothing is left.
bool ClipRect(const RECT* rect, UINT width, UINT height, int& x0, int& y0, int& x1, int& y1)
{
    if (!rect)
        return false;
    // The results are half-open: x0 and y0 are inside, x1 and y1 are just past the last pixel.
    x0 = std::max<LONG>(rect->left, 0);
    y0 = std::max<LONG>(rect->top, 0);
    // Compared in 64 bits, so a negative right edge is not turned into a huge unsigned number.
    x1 = int(std::min<int64_t>(rect->right, width));
    y1 = int(std::min<int64_t>(rect->bottom, height));
    return x1 > x0 && y1 > y0;
}

}  // namespace

// Pushes each channel away from the mean of its 3 by 3 neighbourhood. dst must not overlap src,
// because later pixels still read the original values of earlier ones.
BOOL _is6_SharpenImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                       UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, UINT kernelSize,
                       double amount, UINT channelMask)
{
    if ((bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) || kernelSize != 3)
        return Fail(kIs6ErrUnsupported);
    if (!BufferOk(src, width, height, srcRowBytes, bytesPerPixel) ||
        !BufferOk(dst, width, height, dstRowBytes, bytesPerPixel) || !std::isfinite(amount))
        return Fail(kIs6ErrBadArgument);
    const int B = int(bytesPerPixel);
    // p + amount (p - mean) = p (1 + amount) - amount sum / 9, in 16-bit fixed point.
    const int64_t centre = std::llround((1.0 + amount) * 65536.0);
    // With amount 0.9, a pixel of 100 among eight of 90 has the sum 820 and comes out as 190 - 82
    // = 108.
    const int64_t ring = std::llround(amount / 9.0 * 65536.0);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Rows and columns outside the image are replaced by the nearest edge one, so border
            // pixels also average nine samples.
            const BYTE* rows[3] = {RowAt(src, srcRowBytes, UINT(std::max(y - 1, 0))),
                                   RowAt(src, srcRowBytes, UINT(y)),
                                   RowAt(src, srcRowBytes, std::min(UINT(y) + 1, height - 1))};
            BYTE* d = RowAt(dst, dstRowBytes, UINT(y));
            for (UINT x = 0; x < width; ++x) {
                const size_t xl = size_t(x ? x - 1 : 0) * B, xc = size_t(x) * B,
                             xr = size_t(std::min(x + 1, width - 1)) * B;
                for (int c = 0; c < B; ++c) {
                    const int p = rows[1][xc + c];
                    // Bit c of the mask enables channel c; the others are copied so that dst is
                    // still filled completely.
                    if (!(channelMask & (1u << c))) {
                        d[xc + c] = BYTE(p);
                        continue;
                    }
                    int sum = 0;
                    for (const BYTE* r : rows)
                        sum += r[xl + c] + r[xc + c] + r[xr + c];
                    // 32768 is one half in 16-bit fixed point, so the shift rounds to nearest. The
                    // value can leave 0 to 255 on either side, hence the clamp.
                    const int64_t v = (centre * p - ring * sum + 32768) >> 16;
                    d[xc + c] = BYTE(std::clamp<int64_t>(v, 0, 255));
                }
            }
        }
    }, int(width));
    return Succeed();
}

// Works on raw bytes without knowing the pixel layout, so alpha and row padding inside the range
// are inverted too. A second call restores the buffer.
BOOL _is6_InvertBuffer(BYTE* pixels, SIZE_T bytes)
{
    if (!pixels)
        return Fail(kIs6ErrBadArgument);
    for (SIZE_T i = 0; i < bytes; ++i)
        pixels[i] = BYTE(255 - pixels[i]);
    return Succeed();
}

BOOL _is6_FillSolidRect(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                        const RECT* rect, COLORREF value, UINT flags)
{
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4)
        return Fail(kIs6ErrUnsupported);
    if (!BufferOk(pixels, width, height, rowBytes, bytesPerPixel) || !rect)
        return Fail(kIs6ErrBadArgument);
    int x0, y0, x1, y1;
    // A rectangle wholly outside the image, or an empty one, counts as success with nothing
    // written.
    if (!ClipRect(rect, width, height, x0, y0, x1, y1))
        return Succeed();
    // One-byte pixels take the low byte of value as it is. Wider ones are stored as red, green,
    // blue, and a fourth byte is set to 255, so filled pixels become opaque.
    const BYTE px[4] = {bytesPerPixel == 1 ? BYTE(value) : GetRValue(value), GetGValue(value),
                        GetBValue(value), 255};
    for (int y = y0; y < y1; ++y) {
        BYTE* d = RowAt(pixels, rowBytes, UINT(y)) + size_t(x0) * bytesPerPixel;
        if (bytesPerPixel == 1) {
            std::memset(d, px[0], size_t(x1 - x0));
            continue;
        }
        for (int x = x0; x < x1; ++x, d += bytesPerPixel)
            std::memcpy(d, px, bytesPerPixel);
    }
    return Succeed();
}

BOOL _is6_FillSolidRect1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                            const RECT* rect, COLORREF value)
{
    if (!OneBitBufferOk(pixels, width, height, rowBytes) || !rect)
        return Fail(kIs6ErrBadArgument);
    int x0, y0, x1, y1;
    if (!ClipRect(rect, width, height, x0, y0, x1, y1))
        return Succeed();
    for (int y = y0; y < y1; ++y) {
        BYTE* d = RowAt(pixels, rowBytes, UINT(y));
        // Sets single bits so that neighbours outside the rectangle that share a byte keep their
        // value. Any non-zero value sets the bit.
        for (int x = x0; x < x1; ++x)
            PutBit(d, UINT(x), value ? 1 : 0);
    }
    return Succeed();
}

BOOL _is6_AlphaBlendRGBA(BYTE* dst, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                         const BYTE* src, UINT srcWidth, UINT srcHeight, UINT srcRowBytes, int x,
                         int y, double opacity, UINT keepDstAlpha, UINT flags)
{
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return Fail(kIs6ErrUnsupported);
    // Written as a negated comparison so that NaN is rejected along with negative values; opacity
    // above 1 is capped below.
    if (!BufferOk(dst, width, height, rowBytes, bytesPerPixel) ||
        !BufferOk(src, srcWidth, srcHeight, srcRowBytes, 3) || !(opacity >= 0.0))
        return Fail(kIs6ErrBadArgument);
    // The source format is inferred from the row length: at width 10, rows of 40 bytes or more are
    // read as RGBA, and shorter ones as RGB with full alpha.
    const int srcBpp = uint64_t(srcRowBytes) >= uint64_t(srcWidth) * 4 ? 4 : 3;
    const int op = int(std::lround(std::min(opacity, 1.0) * 255.0));
    // Clips in 64 bits, so position plus size cannot overflow. With x = -5 the blend starts at
    // image column 0 and source column 5.
    const int64_t cx0 = std::max<int64_t>(x, 0), cy0 = std::max<int64_t>(y, 0);
    const int64_t cx1 = std::min<int64_t>(int64_t(x) + srcWidth, width);
    const int64_t cy1 = std::min<int64_t>(int64_t(y) + srcHeight, height);
    if (cx1 <= cx0 || cy1 <= cy0)
        return Succeed();
    const int B = int(bytesPerPixel);
    ParallelRows(int(cy1 - cy0), [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const int64_t dy = cy0 + r;
            BYTE* d = RowAt(dst, rowBytes, UINT(dy)) + size_t(cx0) * B;
            const BYTE* s = RowAt(src, srcRowBytes, UINT(dy - y)) + size_t(cx0 - x) * srcBpp;
            for (int64_t dx = cx0; dx < cx1; ++dx, d += B, s += srcBpp) {
                // a in 0..255*255
                const int a = (srcBpp == 4 ? s[3] : 255) * op;
                // 65025 is 255 * 255 and 32512 rounds the division. Source 200 with alpha 128 at
                // full opacity over 0 gives 100; a = 0 leaves the pixel unchanged and a = 65025
                // replaces it.
                for (int c = 0; c < 3; ++c)
                    d[c] = BYTE((d[c] * (65025 - a) + s[c] * a + 32512) / 65025);
                // Coverage adds up as a + d * (1 - a), so alpha 128 at full opacity over a
                // transparent pixel gives 128. The colours above are weighted by a alone, not by
                // the destination's alpha.
                if (B == 4 && !keepDstAlpha)
                    d[3] = BYTE((a * 255 + d[3] * (65025 - a) + 32512) / 65025);
            }
        }
    }, int(cx1 - cx0));
    return Succeed();
}
