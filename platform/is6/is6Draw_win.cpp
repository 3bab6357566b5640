// Drawing pixel buffers into device contexts.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"

#include <cstring>
#include <vector>

using namespace is6;

namespace {

// BITMAPINFO with room for a 256-entry colour table.
struct DibInfo {
    // Must stay first with the colours right behind it, because the struct is passed to GDI cast
    // to BITMAPINFO.
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12 bytes.
UINT DibStride(UINT width, UINT bits) { return ((width * bits + 31) / 32) * 4; }

// A top-down DIB of the buffer in GDI's layout: B, G, R, rows padded to 4 bytes.
void MakeInfo(DibInfo& info, UINT width, UINT height, UINT bits, const RGBQUAD* palette,
              UINT colors)
{
    // Clears the fields not set below and any colour entry the palette does not fill.
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = LONG(width);
    // The negative height tells GDI that the first row in memory is the top one, matching the
    // order DibRows writes.
    info.header.biHeight = -LONG(height);
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = colors;
    // The palette must hold the full number of colours asked for, as nothing here can check its
    // length.
    if (palette && colors)
        std::memcpy(info.colors, palette, colors * sizeof(RGBQUAD));
}

// Packs the buffer into DIB rows; RGB pixels are turned to BGR.
std::vector<BYTE> DibRows(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bits)
{
    const UINT stride = DibStride(width, bits);
    // Zero filling gives the padding bytes a defined value, and size_t keeps the product from
    // wrapping at 32 bits on 64-bit builds.
    std::vector<BYTE> rows(size_t(stride) * height, 0);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = RowAt(pixels, rowBytes, y);
        BYTE* d = rows.data() + size_t(stride) * y;
        if (bits == 24) {
            for (UINT x = 0; x < width; ++x, s += 3, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        } else {
            // Rows of 1 and 8 bits already have GDI's layout. Only the bytes that carry pixels are
            // copied, so the source stride may differ from the DIB's.
            std::memcpy(d, s, bits == 1 ? (width + 7) / 8 : width);
        }
    }
    return rows;
}

BOOL DrawDib(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bits,
             const RGBQUAD* palette, int x, int y)
{
    DibInfo info;
    // The table length follows from the depth: 2 colours for 1 bit, 256 for 8 bits, none for 24.
    MakeInfo(info, width, height, bits, palette, bits <= 8 ? (1u << bits) : 0);
    const std::vector<BYTE> rows = DibRows(pixels, width, height, rowBytes, bits);
    if (!SetDIBitsToDevice(dc, x, y, width, height, 0, 0, 0, height, rows.data(),
                           reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return Fail(kIs6ErrGdi);
    return Succeed();
}

// Scales the whole picture into the target rectangle. The stretch mode is not set here, so the
// quality follows whatever mode the caller has selected in dc.
BOOL StretchDib(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bits,
                const RGBQUAD* palette, int left, int top, int destWidth, int destHeight)
{
    DibInfo info;
    MakeInfo(info, width, height, bits, palette, bits <= 8 ? (1u << bits) : 0);
    const std::vector<BYTE> rows = DibRows(pixels, width, height, rowBytes, bits);
    if (StretchDIBits(dc, left, top, destWidth, destHeight, 0, 0, int(width), int(height),
                      rows.data(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                      SRCCOPY) == 0)
        return Fail(kIs6ErrGdi);
    return Succeed();
}

}  // namespace

BOOL _is6_DrawRGB(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, int x,
                  int y, UINT flags)
{
    if (!dc || !BufferOk(pixels, width, height, rowBytes, 3))
        return Fail(kIs6ErrBadArgument);
    return DrawDib(dc, pixels, width, height, rowBytes, 24, nullptr, x, y);
}

// The palette must have 256 entries even if the pixels use fewer, since the whole table is copied.
BOOL _is6_Draw8Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                   const RGBQUAD* palette, int x, int y, UINT flags)
{
    if (!dc || !palette || !BufferOk(pixels, width, height, rowBytes, 1))
        return Fail(kIs6ErrBadArgument);
    return DrawDib(dc, pixels, width, height, rowBytes, 8, palette, x, y);
}

// The palette needs two entries: the first colours clear bits, the second set bits.
BOOL _is6_Draw1Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                   const RGBQUAD* palette, int x, int y, UINT flags)
{
    if (!dc || !palette || !OneBitBufferOk(pixels, width, height, rowBytes))
        return Fail(kIs6ErrBadArgument);
    return DrawDib(dc, pixels, width, height, rowBytes, 1, palette, x, y);
}

// Reads the destination area into a 32-bit DIB section, blends there, and writes it back.
BOOL _is6_DrawRGBA(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, int x,
                   int y, UINT flags, UINT reserved)
{
    if (!dc || !BufferOk(pixels, width, height, rowBytes, 4))
        return Fail(kIs6ErrBadArgument);
    DibInfo info;
    // At 32 bits a row is always a multiple of 4 bytes, so the loop below can step by width * 4
    // with no padding.
    MakeInfo(info, width, height, 32, nullptr, 0);
    void* bits = nullptr;
    // bits points into memory that belongs to the section and is valid only until DeleteObject.
    HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
    if (!section)
        return Fail(kIs6ErrGdi);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = mem ? SelectObject(mem, section) : nullptr;
    // Fetches the current background, so dc must be one that can be read from as well as drawn to.
    BOOL ok = mem && BitBlt(mem, 0, 0, int(width), int(height), dc, x, y, SRCCOPY);
    if (ok) {
        // GDI may still hold the copy in its batch. Without the flush the loop could read the
        // section before the background has arrived.
        GdiFlush();
        for (UINT row = 0; row < height; ++row) {
            const BYTE* s = RowAt(pixels, rowBytes, row);
            BYTE* d = static_cast<BYTE*>(bits) + size_t(row) * width * 4;
            for (UINT col = 0; col < width; ++col, s += 4, d += 4) {
                // Source colours are not premultiplied. The section holds B, G, R and the source
                // R, G, B, hence d[0] with s[2]. Alpha 0 keeps the background and 255 replaces it;
                // background 100, source 200 and alpha 128 give (12700 + 25600 + 127) / 255 = 150.
                const int a = s[3];
                d[0] = BYTE((d[0] * (255 - a) + s[2] * a + 127) / 255);
                d[1] = BYTE((d[1] * (255 - a) + s[1] * a + 127) / 255);
                d[2] = BYTE((d[2] * (255 - a) + s[0] * a + 127) / 255);
            }
        }
        ok = BitBlt(dc, x, y, int(width), int(height), mem, 0, 0, SRCCOPY);
    }
    if (mem) {
        // The section has to leave the device context before it is deleted, because GDI does not
        // delete a bitmap that is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(section);
    return ok ? Succeed() : Fail(kIs6ErrGdi);
}

BOOL _is6_StretchDrawRGB(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                         int left, int top, int destWidth, int destHeight)
{
    if (!dc || !BufferOk(pixels, width, height, rowBytes, 3))
        return Fail(kIs6ErrBadArgument);
    return StretchDib(dc, pixels, width, height, rowBytes, 24, nullptr, left, top, destWidth,
                      destHeight);
}

BOOL _is6_StretchDraw8Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                          const RGBQUAD* palette, int left, int top, int destWidth,
                          int destHeight)
{
    if (!dc || !palette || !BufferOk(pixels, width, height, rowBytes, 1))
        return Fail(kIs6ErrBadArgument);
    return StretchDib(dc, pixels, width, height, rowBytes, 8, palette, left, top, destWidth,
                      destHeight);
}

// Bits are expanded through the two palette entries by GDI itself, so no 8-bit copy of the picture
// is made first.
BOOL _is6_StretchDraw1Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                          const RGBQUAD* palette, int left, int top, int destWidth,
                          int destHeight)
{
    if (!dc || !palette || !OneBitBufferOk(pixels, width, height, rowBytes))
        return Fail(kIs6ErrBadArgument);
    return StretchDib(dc, pixels, width, height, rowBytes, 1, palette, left, top, destWidth,
                      destHeight);
}
