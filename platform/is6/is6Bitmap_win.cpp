// Exchange between pixel buffers and GDI bitmaps, packed DIBs and device contexts.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"

#include <cstring>
#include <vector>

using namespace is6;

namespace {

// Turns pixel buffers into GDI bitmaps and packed DIBs, and reads bitmaps and device contexts back
// as RGB. Both ways to an HBITMAP meet in BitmapFromDib, which builds a DIB section or a
// device-compatible bitmap by a per-thread setting; both ways to a packed DIB meet in PackDib.
// Reading back goes through a 32-bit top-down DIB, whose rows need no padding, so one BgrxToRgb
// call covers the whole image. Each entry point leaves its outcome in the last error. Returned
// bitmaps and global blocks belong to the caller.
thread_local UINT t_createMethod = kIs6BitmapDibSection;

// Bytes per DIB row, rounded up to a multiple of four as GDI requires. Five pixels at 24 bits are
// 120 bits: (120 + 31) / 32 = 4 units of four bytes, so 15 bytes of pixels take a 16-byte row.
UINT DibStride(UINT width, UINT bits) { return ((width * bits + 31) / 32) * 4; }

// Description of a top-down, uncompressed DIB.
BITMAPINFO TopDownInfo(UINT width, UINT height, UINT bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = LONG(width);
    // A negative height tells GDI that the first row in memory is the top one.
    info.bmiHeader.biHeight = -LONG(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// 32-bit BGRx pixels to packed RGB.
void BgrxToRgb(const BYTE* s, BYTE* d, size_t count)
{
    for (size_t i = 0; i < count; ++i, s += 4, d += 3) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    }
}

// Sets the last error from whether the handle was made, and passes it on.
template <typename Handle>
Handle Reported(Handle handle, UINT failCode)
{
    if (!handle)
        Fail(failCode);
    else
        Succeed();
    return handle;
}

// Bitmap from a DIB description and its bottom-up or top-down bits, by the thread's method.
HBITMAP BitmapFromDib(const BITMAPINFO* info, const void* bits, HDC dc)
{
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (t_createMethod == kIs6BitmapDibSection) {
        void* sectionBits = nullptr;
        // The section owns pixel memory laid out exactly as info describes, so the bits go in as
        // one block without conversion.
        HBITMAP bmp = CreateDIBSection(dc, info, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
        if (!bmp)
            return nullptr;
        // GDI may batch its calls, so the batch is flushed before the section's memory is touched
        // directly.
        GdiFlush();
        const size_t bytes = size_t(DibStride(UINT(h.biWidth), h.biBitCount)) *
                             UINT(h.biHeight < 0 ? -h.biHeight : h.biHeight);
        std::memcpy(sectionBits, bits, bytes);
        return bmp;
    }
    // The compatible route needs a DC. The screen's is borrowed when the caller gave none, and
    // only that one is released below.
    HDC screen = dc ? nullptr : GetDC(nullptr);
    HDC target = dc ? dc : screen;
    HBITMAP bmp = CreateCompatibleBitmap(target, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight);
    // SetDIBits converts the rows to the bitmap's own format and returns 0 on failure; the
    // unfilled bitmap is then deleted, so callers see either a complete bitmap or null.
    if (bmp && !SetDIBits(target, bmp, 0, UINT(h.biHeight < 0 ? -h.biHeight : h.biHeight), bits,
                          info, DIB_RGB_COLORS)) {
        DeleteObject(bmp);
        bmp = nullptr;
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    return bmp;
}

// Packed DIB in a global block: header, colour table, bottom-up padded rows.
HGLOBAL PackDib(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bits,
                const RGBQUAD* palette, UINT colors)
{
    const UINT stride = DibStride(width, bits);
    const size_t bytes = sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD) + size_t(stride) * height;
    // GPTR memory is fixed, so the pointer doubles as the returned handle, and zeroed, so unset
    // header fields and row padding read as 0.
    auto* block = static_cast<BYTE*>(GlobalAlloc(GPTR, bytes));
    if (!block)
        return nullptr;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block);
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = LONG(width);
    h->biHeight = LONG(height);
    h->biPlanes = 1;
    h->biBitCount = WORD(bits);
    h->biCompression = BI_RGB;
    h->biSizeImage = DWORD(size_t(stride) * height);
    h->biClrUsed = colors;
    std::memcpy(block + sizeof(BITMAPINFOHEADER), palette, colors * sizeof(RGBQUAD));
    BYTE* rows = block + sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD);
    // Bytes that hold pixels, without the padding a source row may lack. Ten 1-bit pixels copy (10
    // + 7) / 8 = 2 bytes into a 4-byte row.
    const UINT copy = bits == 1 ? (width + 7) / 8 : width;
    // The positive height above means bottom row first: with height 3, source row 0 lands in
    // stored row 2.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(rows + size_t(height - 1 - y) * stride, RowAt(pixels, rowBytes, y), copy);
    return block;
}

}  // namespace

void _is6_SetHBITMAPCreateMethod(UINT method)
{
    // Holds for the calling thread only. Any value but kIs6BitmapCompatible selects DIB sections.
    t_createMethod = method == kIs6BitmapCompatible ? kIs6BitmapCompatible : kIs6BitmapDibSection;
    _is6_SetLastError(kIs6Ok);
}

HBITMAP _is6_RGBToHBITMAP(const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                          HANDLE palette, HDC dc)
{
    if (!BufferOk(pixels, width, height, rowBytes, 3)) {
        Fail(kIs6ErrBadArgument);
        return nullptr;
    }
    const UINT stride = DibStride(width, 24);
    // The source differs in channel order and may differ in row length, so the rows are rebuilt;
    // the vector starts zeroed, which leaves the padding 0.
    std::vector<BYTE> rows(size_t(stride) * height);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = RowAt(pixels, rowBytes, y);
        BYTE* d = rows.data() + size_t(stride) * y;
        for (UINT x = 0; x < width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    BITMAPINFO info = TopDownInfo(width, height, 24);
    HBITMAP bmp = BitmapFromDib(&info, rows.data(), dc);
    return Reported(bmp, kIs6ErrGdi);
}

HGLOBAL _is6_8BitToDIB(const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                       UINT colorCount, UINT bitsPerPixel, const RGBQUAD* palette, UINT flags,
                       UINT reserved)
{
    if (bitsPerPixel != 8) {
        Fail(kIs6ErrUnsupported);
        return nullptr;
    }
    if (!BufferOk(pixels, width, height, rowBytes, 1) || !palette || colorCount > 256) {
        Fail(kIs6ErrBadArgument);
        return nullptr;
    }
    // A colorCount of 0 means a full table, so palette must then hold 256 entries.
    HGLOBAL dib = PackDib(pixels, width, height, rowBytes, 8, palette, colorCount ? colorCount : 256);
    return Reported(dib, kIs6ErrOutOfMemory);
}

HGLOBAL _is6_1BitToDIB(const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                       const RGBQUAD* palette, UINT flags, UINT reserved)
{
    if (!OneBitBufferOk(pixels, width, height, rowBytes) || !palette) {
        Fail(kIs6ErrBadArgument);
        return nullptr;
    }
    HGLOBAL dib = PackDib(pixels, width, height, rowBytes, 1, palette, 2);
    return Reported(dib, kIs6ErrOutOfMemory);
}

HBITMAP _is6_DIBToHBITMAP(HGLOBAL dib, HANDLE palette, HDC dc)
{
    if (!dib) {
        Fail(kIs6ErrBadArgument);
        return nullptr;
    }
    const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A biClrUsed of 0 stands for the full table at 8 bits and below. With a 40-byte header and 4
    // bits that is 16 colours, so the pixels start at 40 + 16 * 4 = 104.
    UINT colors = h.biClrUsed;
    if (!colors && h.biBitCount <= 8)
        colors = 1u << h.biBitCount;
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + h.biSize + colors * sizeof(RGBQUAD);
    HBITMAP bmp = BitmapFromDib(info, bits, dc);
    // The bits lie inside the locked block, so it is unlocked only after BitmapFromDib has copied
    // them.
    GlobalUnlock(dib);
    return Reported(bmp, kIs6ErrGdi);
}

BOOL _is6_GetHBITMAPDimensions(HBITMAP bitmap, UINT* width, UINT* height)
{
    BITMAP bm = {};
    if (!bitmap || !width || !height || !GetObjectA(bitmap, sizeof bm, &bm))
        return Fail(kIs6ErrBadArgument);
    *width = UINT(bm.bmWidth);
    *height = UINT(bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
    return Succeed();
}

UINT _is6_HBITMAPToRGB(HBITMAP bitmap, HDC dc, HANDLE palette, BYTE* pixels)
{
    UINT width = 0, height = 0;
    // The caller must provide width * height * 3 bytes, as the rows are written without padding.
    if (!pixels || !_is6_GetHBITMAPDimensions(bitmap, &width, &height)) {
        Fail(kIs6ErrBadArgument);
        return kIs6ErrBadArgument;
    }
    BITMAPINFO info = TopDownInfo(width, height, 32);
    std::vector<BYTE> bgra(size_t(width) * height * 4);
    HDC screen = dc ? nullptr : GetDC(nullptr);
    const int lines = GetDIBits(dc ? dc : screen, bitmap, 0, height, bgra.data(), &info,
                                DIB_RGB_COLORS);
    if (screen)
        ReleaseDC(nullptr, screen);
    // A partial read counts as failure, and pixels is still untouched at this point.
    if (lines != int(height)) {
        Fail(kIs6ErrGdi);
        return kIs6ErrGdi;
    }
    BgrxToRgb(bgra.data(), pixels, size_t(width) * height);
    Succeed();
    return kIs6Ok;
}

BOOL _is6_DCToRGB(HDC dc, int left, int top, UINT width, UINT height, BYTE* pixels)
{
    if (!dc || !pixels || !width || !height)
        return Fail(kIs6ErrBadArgument);
    BITMAPINFO info = TopDownInfo(width, height, 32);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return Fail(kIs6ErrGdi);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = mem ? SelectObject(mem, section) : nullptr;
    const BOOL ok = mem && BitBlt(mem, 0, 0, int(width), int(height), dc, left, top, SRCCOPY);
    if (ok) {
        // The blit may still be queued; without the flush the section could be read before it is
        // drawn.
        GdiFlush();
        BgrxToRgb(static_cast<const BYTE*>(bits), pixels, size_t(width) * height);
    }
    if (mem) {
        // GDI will not properly delete a bitmap that is selected into a DC, so the old object goes
        // back first.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(section);
    return ok ? Succeed() : Fail(kIs6ErrGdi);
}
