// _is6_GetTextLineSize2 and _is6_DrawSmoothTextOnRGB2: GDI lays out the line in a DIB section,
// white on black, and the grey becomes the coverage of the colour.
#include "platform/is6/is6TextLine.h"

#include "platform/is6/is6Internal.h"

#include <algorithm>
#include <atomic>
#include <vector>

using namespace is6;

namespace {

// Measures one line of text and blends it into 24-bit pixels through GDI. Each call builds its own
// memory DC and font and holds them in small scope guards, so an early return releases them.
// Drawing renders white on black into a 32-bit bitmap the size of the whole image, then uses the
// brightest channel of each pixel as coverage. The opacity set beforehand scales that coverage; it
// is shared by the whole process, so it applies to later draws until it is set again.
std::atomic<double> g_textOpacity{1.0};

struct MemoryDc {
    MemoryDc() : dc(CreateCompatibleDC(nullptr)) {}
    ~MemoryDc()
    {
        if (dc)
            DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC dc;
};

struct GdiObject {
    explicit GdiObject(HGDIOBJ o) : object(o) {}
    ~GdiObject()
    {
        if (object)
            DeleteObject(object);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ object;
};

// Selects an object for the life of the scope and puts the previous one back. Declare it after the
// DC and object it uses: destruction runs in reverse, and GDI cannot properly delete an object
// still selected into a DC.
struct Selected {
    Selected(HDC d, HGDIOBJ o) : dc(d), old(SelectObject(d, o)) {}
    ~Selected() { SelectObject(dc, old); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    HDC dc;
    HGDIOBJ old;
};

LOGFONTA Antialiased(const LOGFONTA& font, UINT smoothing)
{
    LOGFONTA f = font;
    // Smoothing 0 or 1 asks for hard glyph edges, 2 and above for grey ones.
    f.lfQuality = smoothing >= 2 ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY;
    return f;
}

}  // namespace

BOOL _is6_GetTextLineSize2(const char* text, const LOGFONTA* font, const RECT* bounds,
                           UINT format, UINT, int* width, int* height)
{
    // The checks come first because the sizes are zeroed next; a later GDI failure therefore
    // leaves 0 by 0.
    if (!text || !font || !bounds || !width || !height)
        return Fail(kIs6ErrBadArgument);
    *width = *height = 0;
    MemoryDc mem;
    GdiObject handle(CreateFontIndirectA(font));
    if (!mem.dc || !handle.object)
        return Fail(kIs6ErrGdi);
    Selected selected(mem.dc, handle.object);
    // DT_CALCRECT rewrites the rectangle it is given, so a copy protects the caller's bounds.
    RECT r = *bounds;
    if (*text)
        DrawTextA(mem.dc, text, -1, &r, format | DT_CALCRECT | DT_NOPREFIX);
    else
        r.right = r.left, r.bottom = r.top;
    *width = std::max<LONG>(0, r.right - r.left);
    *height = std::max<LONG>(0, r.bottom - r.top);
    return Succeed();
}

BOOL _is6_SetTextTransparency(double opacity)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(opacity >= 0 && opacity <= 1))
        return Fail(kIs6ErrBadArgument);
    g_textOpacity = opacity;
    return Succeed();
}

BOOL _is6_DrawSmoothTextOnRGB2(BYTE* rgb, UINT width, UINT height, UINT rowBytes,
                               const char* text, const LOGFONTA* font, UINT smoothing,
                               const RECT* rect, UINT format, COLORREF, COLORREF colour)
{
    if (!BufferOk(rgb, width, height, rowBytes, 3) || !text || !font || !rect)
        return Fail(kIs6ErrBadArgument);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = LONG(width);
    // A negative height makes the bitmap top-down, so its rows run in the same order as those of
    // the RGB buffer.
    info.bmiHeader.biHeight = -LONG(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiObject section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    MemoryDc mem;
    const LOGFONTA smooth = Antialiased(*font, smoothing);
    GdiObject handle(CreateFontIndirectA(&smooth));
    if (!section.object || !mem.dc || !handle.object)
        return Fail(kIs6ErrGdi);
    {
        Selected bitmap(mem.dc, section.object);
        Selected selectedFont(mem.dc, handle.object);
        PatBlt(mem.dc, 0, 0, int(width), int(height), BLACKNESS);
        SetBkMode(mem.dc, TRANSPARENT);
        SetTextColor(mem.dc, RGB(255, 255, 255));
        // The rectangle is in image coordinates and is not clipped first; GDI cuts off whatever
        // falls outside the bitmap.
        RECT r = *rect;
        DrawTextA(mem.dc, text, -1, &r, format | DT_NOPREFIX);
        // GDI may batch its calls; the flush finishes them before the bitmap memory is read
        // directly.
        GdiFlush();
    }
    // Read once, so a change from another thread cannot split one text between two opacities.
    const double opacity = g_textOpacity;
    const int col[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    const BYTE* p = static_cast<const BYTE*>(bits);
    for (UINT y = 0; y < height; ++y) {
        BYTE* d = RowAt(rgb, rowBytes, y);
        for (UINT x = 0; x < width; ++x, p += 4, d += 3) {
            // Grey 200 at opacity 0.5 gives int(100.5) = 100; full grey at opacity 1 stays 255.
            const int a = int(std::max({p[0], p[1], p[2]}) * opacity + 0.5);
            if (a)
                for (int c = 0; c < 3; ++c)
                    d[c] = BYTE((d[c] * (255 - a) + col[c] * a + 127) / 255);
        }
    }
    return Succeed();
}
