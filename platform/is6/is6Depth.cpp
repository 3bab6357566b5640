// Depth and palette conversions, grey, splitting alpha, colour comparison and matching.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <new>

using namespace is6;

// Converts raw pixel rows between palette, RGB, RGBA, grey and 1-bit layouts, compares two
// colours, and finds the palette entry nearest to a colour. The image converters share one shape:
// they check their buffers, build any lookup table, then let ParallelRows hand out bands of rows
// [y0, y1) in which the lambda finds its own rows with RowAt. Tables are finished before the bands
// start and are only read inside them. The colour matcher is the one part with lasting state: it
// is created from a palette, asked any number of times, then destroyed, and a lookup may write to
// its cache.
BOOL _is6_8BitToRGB(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, UINT colorCount, const RGBQUAD* palette, UINT flags)
{
    if (!BufferOk(src, width, height, srcRowBytes, 1) ||
        !BufferOk(dst, width, height, dstRowBytes, 3) || !palette)
        return Fail(kIs6ErrBadArgument);
    // A source byte can be any of 0..255, so the table has 256 entries and the pixel loop needs no
    // range check. Entries from colorCount on stay zero, so such an index comes out black.
    BYTE lut[256][3] = {};
    // The cap keeps a larger colorCount from writing past the table. The copy also turns the B, G,
    // R order of RGBQUAD into R, G, B.
    for (UINT i = 0; i < std::min(colorCount, 256u); ++i) {
        lut[i][0] = palette[i].rgbRed;
        lut[i][1] = palette[i].rgbGreen;
        lut[i][2] = palette[i].rgbBlue;
    }
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            BYTE* d = RowAt(dst, dstRowBytes, y);
            for (UINT x = 0; x < width; ++x, d += 3) {
                const BYTE* c = lut[s[x]];
                d[0] = c[0];
                d[1] = c[1];
                d[2] = c[2];
            }
        }
    }, int(width));
    return Succeed();
}

// Works like the RGB form, with alpha settled in the table: rgbReserved with kIs6AlphaFromPalette,
// otherwise 255.
BOOL _is6_8BitToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                     UINT dstRowBytes, UINT colorCount, const RGBQUAD* palette, UINT flags)
{
    if (!BufferOk(src, width, height, srcRowBytes, 1) ||
        !BufferOk(dst, width, height, dstRowBytes, 4) || !palette)
        return Fail(kIs6ErrBadArgument);
    BYTE lut[256][4] = {};
    for (UINT i = 0; i < std::min(colorCount, 256u); ++i) {
        lut[i][0] = palette[i].rgbRed;
        lut[i][1] = palette[i].rgbGreen;
        lut[i][2] = palette[i].rgbBlue;
        lut[i][3] = (flags & kIs6AlphaFromPalette) ? palette[i].rgbReserved : BYTE(255);
    }
    // The zeroed table would make indices beyond the palette transparent even without the flag.
    // With 16 colours, index 200 becomes 0, 0, 0, 255 without the flag and 0, 0, 0, 0 with it.
    for (UINT i = std::min(colorCount, 256u); i < 256; ++i)
        lut[i][3] = (flags & kIs6AlphaFromPalette) ? 0 : 255;
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            BYTE* d = RowAt(dst, dstRowBytes, y);
            for (UINT x = 0; x < width; ++x, d += 4) {
                const BYTE* c = lut[s[x]];
                d[0] = c[0];
                d[1] = c[1];
                d[2] = c[2];
                d[3] = c[3];
            }
        }
    }, int(width));
    return Succeed();
}

// Gives every pixel the same alpha and keeps the channel order. The buffers must be separate: the
// first 4-byte pixel written would already cover the first byte of the second source pixel.
BOOL _is6_RGBToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, BYTE alpha)
{
    if (!BufferOk(src, width, height, srcRowBytes, 3) ||
        !BufferOk(dst, width, height, dstRowBytes, 4))
        return Fail(kIs6ErrBadArgument);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            BYTE* d = RowAt(dst, dstRowBytes, y);
            for (UINT x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = alpha;
            }
        }
    }, int(width));
    return Succeed();
}

// Counts bits straight through from src and knows no row stride, so an image with padded rows has
// to be passed row by row, as Deliver does.
BOOL _is6_UnpackBufferTo8Bit(const BYTE* src, UINT pixels, BYTE* dst)
{
    if (!src || !dst)
        return Fail(kIs6ErrBadArgument);
    for (UINT x = 0; x < pixels; ++x)
        dst[x] = GetBit(src, x);
    return Succeed();
}

BOOL _is6_ImageToGrayScaleSingle(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                                 UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, UINT flags)
{
    // Tested ahead of the buffers because the source check needs a usable pixel size.
    if ((bytesPerPixel != 3 && bytesPerPixel != 4))
        return Fail(kIs6ErrUnsupported);
    if (!BufferOk(src, width, height, srcRowBytes, bytesPerPixel) ||
        !BufferOk(dst, width, height, dstRowBytes, 1))
        return Fail(kIs6ErrBadArgument);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            BYTE* d = RowAt(dst, dstRowBytes, y);
            // The weights add up to 65536, so the shift by 16 brings the sum back to 0..255, and
            // 32768 rounds to nearest. White stays 255 and pure red gives 76. A fourth byte is
            // skipped, not blended in.
            for (UINT x = 0; x < width; ++x, s += bytesPerPixel)
                d[x] = BYTE((19595u * s[0] + 38470u * s[1] + 7471u * s[2] + 32768u) >> 16);
        }
    }, int(width));
    return Succeed();
}

namespace {
// Bayer matrix entry (0 .. n*n-1) of an n x n matrix, n a power of two.
int BayerLevel(UINT n, UINT x, UINT y)
{
    int v = 0;
    for (UINT bit = n >> 1; bit; bit >>= 1) {
        const int xb = (x & bit) ? 1 : 0;
        const int yb = (y & bit) ? 1 : 0;
        v = (v << 2) | ((xb ^ yb) | (yb << 1));
    }
    return v;
}
}  // namespace

BOOL _is6_GrayscaleTo1Bit(const BYTE* grey, UINT width, UINT height, UINT greyRowBytes,
                          BYTE* dst, UINT dstRowBytes, UINT ditherSize, UINT threshold,
                          UINT flags)
{
    if (!BufferOk(grey, width, height, greyRowBytes, 1) ||
        !OneBitBufferOk(dst, width, height, dstRowBytes))
        return Fail(kIs6ErrBadArgument);
    // Sizes 0 and 1 both mean a plain threshold. The other sizes must fit the 8 x 8 table below.
    if (ditherSize > 1 && ditherSize != 2 && ditherSize != 4 && ditherSize != 8)
        return Fail(kIs6ErrUnsupported);
    // A threshold of 0 selects the default of 128, so 1 is the lowest cut a caller can ask for.
    const int level = threshold ? int(threshold) : 128;
    // Per matrix cell the grey from which a pixel is light.
    const UINT n = ditherSize > 1 ? ditherSize : 1;
    int cut[8][8];
    // Each matrix entry becomes the middle of its share of the grey range, then moves by the
    // distance of the threshold from 128. For n = 2, entries 0..3 give 32, 96, 160 and 224; a
    // threshold of 138 raises each by 10. A cut above 255 leaves its cell dark for any grey, which
    // is why the values stay int.
    for (UINT y = 0; y < n; ++y)
        for (UINT x = 0; x < n; ++x)
            cut[y][x] = n == 1 ? level
                               : (2 * BayerLevel(n, x, y) + 1) * 256 / int(2 * n * n) +
                                     (level - 128);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = RowAt(grey, greyRowBytes, y);
            BYTE* d = RowAt(dst, dstRowBytes, y);
            // The loop below only sets bits, so old content has to go first. Bytes between the
            // pixels and the end of the stride are left alone.
            std::fill(d, d + (width + 7) / 8, BYTE(0));
            const int* row = cut[UINT(y) % n];
            // The leftmost pixel sits in the highest bit: x = 10 goes to byte 1 with mask 0x20. A
            // set bit means light.
            for (UINT x = 0; x < width; ++x)
                if (int(s[x]) >= row[x % n])
                    d[x >> 3] |= BYTE(0x80 >> (x & 7));
        }
    }, int(width));
    return Succeed();
}

// Colour values are copied as they stand, without dividing out or applying alpha. All three
// buffers are checked before the first byte is written.
BOOL _is6_SplitRGBAToRGBPlusA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes,
                              BYTE* rgb, UINT rgbRowBytes, BYTE* alpha, UINT alphaRowBytes,
                              UINT flags)
{
    if (!BufferOk(src, width, height, srcRowBytes, 4) ||
        !BufferOk(rgb, width, height, rgbRowBytes, 3) ||
        !BufferOk(alpha, width, height, alphaRowBytes, 1))
        return Fail(kIs6ErrBadArgument);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            BYTE* c = RowAt(rgb, rgbRowBytes, y);
            BYTE* a = RowAt(alpha, alphaRowBytes, y);
            for (UINT x = 0; x < width; ++x, s += 4, c += 3) {
                c[0] = s[0];
                c[1] = s[1];
                c[2] = s[2];
                a[x] = s[3];
            }
        }
    }, int(width));
    return Succeed();
}

// The tolerance is held against the squared distance, with no root taken: differences of 3, 4 and
// 0 give 25, which matches at 25 but not at 24. FALSE is an answer and not a failure, so the last
// error is set to kIs6Ok either way.
BOOL _is6_ColorCompare(COLORREF a, COLORREF b, UINT tolerance)
{
    _is6_SetLastError(kIs6Ok);
    const int dr = int(GetRValue(a)) - int(GetRValue(b));
    const int dg = int(GetGValue(a)) - int(GetGValue(b));
    const int db = int(GetBValue(a)) - int(GetBValue(b));
    return UINT(dr * dr + dg * dg + db * db) <= tolerance ? TRUE : FALSE;
}

// Remembers recent answers in a small direct-mapped cache keyed by the whole colour.
struct Is6ColorMatcher {
    // A copy, so the caller's palette may go away after creation. Only the first count entries are
    // filled.
    RGBQUAD palette[256];
    UINT count = 0;
    // Must stay a power of two, since the lookup uses kCacheSize - 1 as a mask.
    static constexpr UINT kCacheSize = 4096;
    DWORD cacheKey[kCacheSize];
    BYTE cacheValue[kCacheSize];
};

// The caller owns the result and ends it with _is6_DestroyColorMatcher. A count of 1..256 ensures
// that a search finds an entry and that its index fits the BYTE cache.
HIS6COLORMATCHER _is6_CreateColorMatcher(const RGBQUAD* palette, UINT colorCount)
{
    if (!palette || colorCount == 0 || colorCount > 256) {
        Fail(kIs6ErrBadArgument);
        return nullptr;
    }
    auto* m = new (std::nothrow) Is6ColorMatcher;
    if (!m) {
        Fail(kIs6ErrOutOfMemory);
        return nullptr;
    }
    std::copy(palette, palette + colorCount, m->palette);
    m->count = colorCount;
    // Marks each slot empty. Real keys use only the low 24 bits and can never equal this value.
    std::fill(std::begin(m->cacheKey), std::end(m->cacheKey), 0xFFFFFFFFu);
    Succeed();
    return m;
}

// Returns the palette index, or -1 for a null matcher. A miss writes the cache without a lock, so
// threads must not share one matcher at the same time.
int _is6_FindClosestColor(HIS6COLORMATCHER m, BYTE red, BYTE green, BYTE blue)
{
    if (!m) {
        Fail(kIs6ErrBadArgument);
        return -1;
    }
    _is6_SetLastError(kIs6Ok);
    const DWORD key = DWORD(red) | (DWORD(green) << 8) | (DWORD(blue) << 16);
    // The product wraps at 32 bits and its top 12 bits choose the slot, 0..4095. Key 1, for
    // example, lands in slot 2531.
    const UINT slot = ((key * 2654435761u) >> 20) & (Is6ColorMatcher::kCacheSize - 1);
    if (m->cacheKey[slot] == key)
        return m->cacheValue[slot];
    int best = 0;
    // Starts above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is
    // always taken. The strict comparison below keeps the lowest index among equals.
    int bestDistance = 1 << 30;
    for (UINT i = 0; i < m->count; ++i) {
        const int dr = int(m->palette[i].rgbRed) - red;
        const int dg = int(m->palette[i].rgbGreen) - green;
        const int db = int(m->palette[i].rgbBlue) - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    // Replaces whichever colour held the slot. The full key is stored, so colours sharing a slot
    // cannot get each other's answer.
    m->cacheKey[slot] = key;
    m->cacheValue[slot] = BYTE(best);
    return best;
}

void _is6_DestroyColorMatcher(HIS6COLORMATCHER matcher)
{
    delete matcher;
    _is6_SetLastError(kIs6Ok);
}
