// Quarter-turn rotations and crops.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace is6;

namespace {

// Turns images with 1, 3 or 4 bytes per pixel by quarter or half turns and copies rectangles out
// of them, with separate bit-by-bit routines for packed 1-bit images. The entry points check the
// code, the pixel size and the buffers before a destination byte is written, because the templates
// below check nothing. A switch on the pixel size then picks a template whose byte count is a
// compile-time constant. The in-place turn uses the same templates through a temporary block.
// Results are reported through Fail and Succeed, which set the last error.
constexpr UINT kTile = 64;

// Destination (dx, dy) of a quarter turn reads source (sx, sy); the destination is height wide
// for 90 and 270. Walks destination rows in tiles so both sides stay in cache.
template <int B>
void RotateQuarter(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                   UINT dstRowBytes, bool clockwise)
{
    const UINT dstWidth = height, dstHeight = width;
    // The unit of work is a row of tiles, so two bands never write the same destination row. A
    // destination 130 rows high gives (130 + 63) / 64 = 3 units: rows 0 to 63, 64 to 127, and 128
    // to 129.
    ParallelRows(int((dstHeight + kTile - 1) / kTile), [&](int t0, int t1) {
        for (UINT ty = UINT(t0) * kTile; ty < std::min(dstHeight, UINT(t1) * kTile); ty += kTile) {
            const UINT yEnd = std::min(dstHeight, ty + kTile);
            for (UINT tx = 0; tx < dstWidth; tx += kTile) {
                const UINT xEnd = std::min(dstWidth, tx + kTile);
                for (UINT dy = ty; dy < yEnd; ++dy) {
                    BYTE* d = RowAt(dst, dstRowBytes, dy) + size_t(tx) * B;
                    // Clockwise: dest (dx, dy) = src (dy, height - 1 - dx).
                    const UINT sx = clockwise ? dy : width - 1 - dy;
                    // One destination row reads a single source column, so sx is fixed here and
                    // only sy changes with dx. In a source 3 wide and 2 high, destination (0, 0)
                    // reads (0, 1), the bottom left, when clockwise and (2, 0), the top right,
                    // otherwise.
                    const BYTE* column = src + size_t(sx) * B;
                    for (UINT dx = tx; dx < xEnd; ++dx, d += B) {
                        const UINT sy = clockwise ? height - 1 - dx : dx;
                        const BYTE* s = column + size_t(sy) * srcRowBytes;
                        for (int c = 0; c < B; ++c)
                            d[c] = s[c];
                    }
                }
            }
        }
    }, 1, 1);
}

template <int B>
void RotateHalf(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                UINT dstRowBytes)
{
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Row y comes from the mirrored row, read backwards from its last pixel. Source and
            // destination must be separate buffers, since a row written early is still needed as a
            // source later.
            const BYTE* s = RowAt(src, srcRowBytes, height - 1 - UINT(y)) + size_t(width - 1) * B;
            BYTE* d = RowAt(dst, dstRowBytes, UINT(y));
            for (UINT x = 0; x < width; ++x, d += B, s -= B)
                for (int c = 0; c < B; ++c)
                    d[c] = s[c];
        }
    }, int(width));
}

// Every code other than the half turn and kIs6Rotate90 ends up as the counter-clockwise turn, so
// callers must reject codes above kIs6Rotate270 first.
template <int B>
void Rotate(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
            UINT dstRowBytes, UINT code)
{
    if (code == kIs6Rotate180)
        RotateHalf<B>(src, width, height, srcRowBytes, dst, dstRowBytes);
    else
        RotateQuarter<B>(src, width, height, srcRowBytes, dst, dstRowBytes, code == kIs6Rotate90);
}

bool RotateAny(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
               UINT dstRowBytes, UINT code, UINT bpp)
{
    switch (bpp) {
    case 1: Rotate<1>(src, width, height, srcRowBytes, dst, dstRowBytes, code); return true;
    case 3: Rotate<3>(src, width, height, srcRowBytes, dst, dstRowBytes, code); return true;
    case 4: Rotate<4>(src, width, height, srcRowBytes, dst, dstRowBytes, code); return true;
    default: return false;
    }
}

// Right and bottom are exclusive: an image 10 wide accepts left 9 with right 10, a single column.
// Empty and reversed rectangles are refused. The signs are tested before the casts to UINT, which
// would turn negative edges into huge values.
bool RectInside(const RECT* r, UINT width, UINT height)
{
    return r && r->left >= 0 && r->top >= 0 && r->right > r->left && r->bottom > r->top &&
           UINT(r->right) <= width && UINT(r->bottom) <= height;
}

}  // namespace

BOOL _is6_QuickRotateImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                           UINT dstRowBytes, UINT code, UINT bytesPerPixel, UINT flags)
{
    if (code > kIs6Rotate270 || (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return Fail(kIs6ErrUnsupported);
    // A quarter turn swaps the sides, so the destination has to be checked against the swapped
    // size.
    const UINT dstWidth = code == kIs6Rotate180 ? width : height;
    const UINT dstHeight = code == kIs6Rotate180 ? height : width;
    if (!BufferOk(src, width, height, srcRowBytes, bytesPerPixel) ||
        !BufferOk(dst, dstWidth, dstHeight, dstRowBytes, bytesPerPixel))
        return Fail(kIs6ErrBadArgument);
    RotateAny(src, width, height, srcRowBytes, dst, dstRowBytes, code, bytesPerPixel);
    return Succeed();
}

BOOL _is6_QuickRotateImageInPlace(BYTE* pixels, UINT width, UINT height, UINT code,
                                  UINT bytesPerPixel, UINT flags)
{
    if (code > kIs6Rotate270 || (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return Fail(kIs6ErrUnsupported);
    // There is no row stride parameter: rows are taken as packed, width x bytesPerPixel apart.
    if (!BufferOk(pixels, width, height, width * bytesPerPixel, bytesPerPixel))
        return Fail(kIs6ErrBadArgument);
    const size_t bytes = size_t(width) * height * bytesPerPixel;
    // The nothrow form turns a memory shortage into an error code, with the caller's pixels still
    // unchanged.
    std::unique_ptr<BYTE[]> turned(new (std::nothrow) BYTE[bytes]);
    if (!turned)
        return Fail(kIs6ErrOutOfMemory);
    // Turn into fresh memory (its first touches spread over the bands), then copy back.
    const UINT dstWidth = code == kIs6Rotate180 ? width : height;
    // After a quarter turn the rows have a new length but the total is the same. A 4 x 2 image of
    // 3 bytes per pixel goes from 2 rows of 12 bytes to 4 rows of 6, 24 bytes either way, so the
    // result fits back into the caller's buffer.
    RotateAny(pixels, width, height, width * bytesPerPixel, turned.get(), dstWidth * bytesPerPixel,
              code, bytesPerPixel);
    constexpr size_t kChunk = size_t(1) << 20;
    const int chunks = int((bytes + kChunk - 1) / kChunk);
    ParallelRows(chunks, [&](int c0, int c1) {
        // The last chunk is cut at the end of the image: 2.5 MiB makes 3 chunks, the third only
        // half a MiB long.
        const size_t from = size_t(c0) * kChunk, to = std::min(bytes, size_t(c1) * kChunk);
        std::memcpy(pixels + from, turned.get() + from, to - from);
    }, 1, 4);
    return Succeed();
}

BOOL _is6_QuickRotate1Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                          UINT dstRowBytes, UINT code)
{
    if (code > kIs6Rotate270)
        return Fail(kIs6ErrUnsupported);
    const UINT dstWidth = code == kIs6Rotate180 ? width : height;
    const UINT dstHeight = code == kIs6Rotate180 ? height : width;
    if (!OneBitBufferOk(src, width, height, srcRowBytes) ||
        !OneBitBufferOk(dst, dstWidth, dstHeight, dstRowBytes))
        return Fail(kIs6ErrBadArgument);
    for (UINT dy = 0; dy < dstHeight; ++dy) {
        BYTE* d = RowAt(dst, dstRowBytes, dy);
        // The loop below only sets bits, so the row must start at zero. This also leaves the
        // unused bits of the last byte zero; bytes between there and the next row are not touched.
        std::memset(d, 0, (dstWidth + 7) / 8);
        for (UINT dx = 0; dx < dstWidth; ++dx) {
            UINT sx, sy;
            if (code == kIs6Rotate90)
                sx = dy, sy = height - 1 - dx;
            else if (code == kIs6Rotate270)
                sx = width - 1 - dy, sy = dx;
            else
                sx = width - 1 - dx, sy = height - 1 - dy;
            // The leftmost pixel is the top bit of a byte. Destination pixel 10 is in byte 1 with
            // mask 0x80 >> 2 = 0x20.
            if (GetBit(RowAt(src, srcRowBytes, sy), sx))
                d[dx >> 3] |= BYTE(0x80 >> (dx & 7));
        }
    }
    return Succeed();
}

BOOL _is6_CropImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, const RECT* rect, UINT bytesPerPixel)
{
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4)
        return Fail(kIs6ErrUnsupported);
    if (!BufferOk(src, width, height, srcRowBytes, bytesPerPixel) || !RectInside(rect, width, height))
        return Fail(kIs6ErrBadArgument);
    const UINT w = UINT(rect->right - rect->left), h = UINT(rect->bottom - rect->top);
    // The destination is checked against the rectangle's size, which can be trusted as unsigned
    // only after RectInside has accepted it.
    if (!BufferOk(dst, w, h, dstRowBytes, bytesPerPixel))
        return Fail(kIs6ErrBadArgument);
    for (UINT y = 0; y < h; ++y)
        std::memcpy(RowAt(dst, dstRowBytes, y),
                    RowAt(src, srcRowBytes, UINT(rect->top) + y) + size_t(rect->left) * bytesPerPixel,
                    size_t(w) * bytesPerPixel);
    return Succeed();
}

BOOL _is6_Crop1Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                   UINT dstRowBytes, const RECT* rect)
{
    if (!OneBitBufferOk(src, width, height, srcRowBytes) || !RectInside(rect, width, height))
        return Fail(kIs6ErrBadArgument);
    const UINT w = UINT(rect->right - rect->left), h = UINT(rect->bottom - rect->top);
    if (!OneBitBufferOk(dst, w, h, dstRowBytes))
        return Fail(kIs6ErrBadArgument);
    for (UINT y = 0; y < h; ++y) {
        const BYTE* s = RowAt(src, srcRowBytes, UINT(rect->top) + y);
        BYTE* d = RowAt(dst, dstRowBytes, y);
        std::memset(d, 0, (w + 7) / 8);
        // The left edge need not fall on a byte boundary, so bits are moved singly. With left 3,
        // source bit 3 becomes the top bit of the first destination byte.
        for (UINT x = 0; x < w; ++x)
            if (GetBit(s, UINT(rect->left) + x))
                d[x >> 3] |= BYTE(0x80 >> (x & 7));
    }
    return Succeed();
}
