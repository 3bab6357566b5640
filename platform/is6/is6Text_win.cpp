// Text onto pixel buffers: GDI renders white glyphs on black into a DIB section, and the result
// is used as coverage to paint the colour (or palette index) into the buffer.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"

#include <algorithm>
#include <vector>

using namespace is6;

namespace {

// Coverage 0..255 per pixel of the clipped rectangle; false on a GDI failure.
bool RenderCoverage(const char* text, const char* face, UINT size, const RECT& clip,
                    UINT format, bool antialias, std::vector<BYTE>& coverage)
{
    // Both are positive here because DrawTextWith returns early on an empty clip.
    const int w = clip.right - clip.left, h = clip.bottom - clip.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // Negative for a top-down bitmap: the first row in memory is the top row, which is the order
    // DrawTextWith indexes the coverage in.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel the rows need no padding, so the copy loop can walk the whole bitmap
    // with one pointer.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return false;
    HDC mem = CreateCompatibleDC(nullptr);
    // A negative height asks for the character height rather than the cell height, which would
    // include internal leading.
    HFONT font = CreateFontA(-int(size), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             antialias ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, face);
    bool ok = mem && font;
    if (ok) {
        HGDIOBJ oldBitmap = SelectObject(mem, section);
        HGDIOBJ oldFont = SelectObject(mem, font);
        // The text is laid out inside the clipped rectangle, not the requested one. With a left
        // edge of -10, left-aligned text starts at column 0 instead of losing its first ten
        // pixels, and centring uses the visible part.
        RECT local{0, 0, w, h};
        PatBlt(mem, 0, 0, w, h, BLACKNESS);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, RGB(255, 255, 255));
        DrawTextA(mem, text, -1, &local, format | DT_NOPREFIX);
        // Pending GDI drawing must be finished before the bitmap bytes are read through the
        // pointer.
        GdiFlush();
        coverage.resize(size_t(w) * h);
        const BYTE* p = static_cast<const BYTE*>(bits);
        for (size_t i = 0; i < coverage.size(); ++i, p += 4) {
            const BYTE c = std::max({p[0], p[1], p[2]});
            // Without antialiasing the coverage is forced to 0 or 255, so the blending callers
            // paint either nothing or the pure colour.
            coverage[i] = antialias ? c : (c >= 128 ? 255 : 0);
        }
        // The old objects go back first, because the font and bitmap must not be selected in a DC
        // when they are deleted.
        SelectObject(mem, oldFont);
        SelectObject(mem, oldBitmap);
    }
    if (font)
        DeleteObject(font);
    if (mem)
        DeleteDC(mem);
    // Frees the memory behind the bits pointer as well, which is why the coverage was copied out
    // above.
    DeleteObject(section);
    return ok;
}

// The rectangle (right and bottom inclusive) clipped to the image, as a half-open RECT.
bool ClipTextRect(const RECT* rect, UINT width, UINT height, RECT& clip)
{
    // A missing rectangle counts as an empty one, so the drawing functions succeed without
    // painting.
    if (!rect)
        return false;
    clip.left = std::max<LONG>(rect->left, 0);
    clip.top = std::max<LONG>(rect->top, 0);
    // The sum is made in 64 bits so that a right edge of LONG_MAX cannot overflow. With width 80,
    // an inclusive right edge of 9 becomes 10 and one of 99 becomes 80.
    clip.right = LONG(std::min<int64_t>(int64_t(rect->right) + 1, width));
    clip.bottom = LONG(std::min<int64_t>(int64_t(rect->bottom) + 1, height));
    return clip.right > clip.left && clip.bottom > clip.top;
}

// Shared path of the four drawing functions: checks the text arguments, clips, renders the
// coverage, then calls paint(x, y, coverage) in image coordinates. The clip keeps x and y inside
// the image, so the painters do no bounds checks; the caller must have checked the pixel buffer
// beforehand.
template <typename Paint>
BOOL DrawTextWith(UINT width, UINT height, const char* text, const char* face, UINT size,
                  const RECT* rect, UINT format, UINT options, Paint paint)
{
    if (!text || !face || !size)
        return Fail(kIs6ErrBadArgument);
    RECT clip;
    // Text wholly outside the image is not an error; nothing is drawn.
    if (!ClipTextRect(rect, width, height, clip))
        return Succeed();
    std::vector<BYTE> coverage;
    if (!RenderCoverage(text, face, size, clip, format, (options & kIs6TextAntialias) != 0,
                        coverage))
        return Fail(kIs6ErrGdi);
    const int w = clip.right - clip.left;
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int x = clip.left; x < clip.right; ++x) {
            // Coverage starts at the corner of the clip, so the image position is shifted back:
            // with a clip at (10, 5) and w = 20, pixel (12, 6) reads entry 1 * 20 + 2 = 22.
            const BYTE c = coverage[size_t(y - clip.top) * w + (x - clip.left)];
            if (c)
                paint(UINT(x), UINT(y), c);
        }
    return Succeed();
}

}  // namespace

BOOL _is6_DrawTextOnRGB(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                        const char* face, UINT size, const RECT* rect, UINT format, UINT options,
                        COLORREF color)
{
    if (!BufferOk(pixels, width, height, rowBytes, 3))
        return Fail(kIs6ErrBadArgument);
    const int col[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    return DrawTextWith(width, height, text, face, size, rect, format, options,
                        [&](UINT x, UINT y, int a) {
                            BYTE* p = RowAt(pixels, rowBytes, y) + size_t(x) * 3;
                            // Weighted mean of old and new value, with 127 added to round to
                            // nearest. Black under white at coverage 128 gives (0 + 32640 + 127) /
                            // 255 = 128; coverage 255 gives the text colour exactly.
                            for (int c = 0; c < 3; ++c)
                                p[c] = BYTE((p[c] * (255 - a) + col[c] * a + 127) / 255);
                        });
}

// Blends the colour as the RGB version does, without weighting by the alpha already in the pixel,
// and then raises that alpha.
BOOL _is6_DrawTextOnRGBA(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                         const char* face, UINT size, const RECT* rect, UINT format, UINT options,
                         COLORREF color)
{
    if (!BufferOk(pixels, width, height, rowBytes, 4))
        return Fail(kIs6ErrBadArgument);
    const int col[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    return DrawTextWith(width, height, text, face, size, rect, format, options,
                        [&](UINT x, UINT y, int a) {
                            BYTE* p = RowAt(pixels, rowBytes, y) + size_t(x) * 4;
                            for (int c = 0; c < 3; ++c)
                                p[c] = BYTE((p[c] * (255 - a) + col[c] * a + 127) / 255);
                            // Alpha is never lowered: a transparent pixel under coverage 200 gets
                            // alpha 200, an opaque one keeps 255.
                            p[3] = BYTE(std::max<int>(p[3], a));
                        });
}

BOOL _is6_DrawTextOn8Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                         const char* face, UINT size, const RECT* rect, UINT format,
                         UINT options, UINT index, const RGBQUAD* palette, UINT colorCount)
{
    if (!BufferOk(pixels, width, height, rowBytes, 1))
        return Fail(kIs6ErrBadArgument);
    // Index images cannot blend: a pixel is text from half coverage.
    return DrawTextWith(width, height, text, face, size, rect, format, options,
                        [&](UINT x, UINT y, int a) {
                            // With antialiasing on, the threshold is applied here; with it off,
                            // coverage is already 0 or 255. The index is cut to its low eight
                            // bits.
                            if (a >= 128)
                                RowAt(pixels, rowBytes, y)[x] = BYTE(index);
                        });
}

BOOL _is6_DrawTextOn1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                         const char* face, UINT size, const RECT* rect, UINT format,
                         UINT options, UINT index)
{
    if (!OneBitBufferOk(pixels, width, height, rowBytes))
        return Fail(kIs6ErrBadArgument);
    return DrawTextWith(width, height, text, face, size, rect, format, options,
                        [&](UINT x, UINT y, int a) {
                            // Any index other than 0 sets the bit, and 0 clears it.
                            if (a >= 128)
                                PutBit(RowAt(pixels, rowBytes, y), x, index ? 1 : 0);
                        });
}
