// CISImageEx: drawing into device contexts, text, and exchange with GDI bitmaps.
#include "image/CISImageEx.h"

#include <algorithm>

namespace {

// COLORONCOLOR drops surplus rows and columns when shrinking instead of combining their bits, so
// photographs keep real pixel colours.
constexpr int kStretchMode = COLORONCOLOR;

// Screen DC released when it leaves scope.
class ScreenDC {
public:
    // GetDC can fail and give null, which is why the destructor tests the handle before releasing
    // it.
    ScreenDC() : m_dc(GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (m_dc)
            ReleaseDC(nullptr, m_dc);
    }
    // A copy would release the same DC a second time, so copying is switched off.
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

// Draw call by depth for pixels starting at `pixels` (a frame of a strip, or the whole image).
int DrawBuffer(const CISImageEx& img, HDC dc, const BYTE* pixels, UINT width, POINT pt,
               UINT value)
{
    // The row stride comes from the whole image even when `width` is only one frame's, because the
    // next line of a frame lies a full image row further on.
    switch (img.BitsPerPixel) {
    case 1:
        _is6_Draw1Bit(dc, pixels, width, img.Height, img.GetRowBytes(), img.Palette, pt.x, pt.y,
                      value);
        break;
    case 8:
        _is6_Draw8Bit(dc, pixels, width, img.Height, img.GetRowBytes(), img.Palette, pt.x, pt.y,
                      value);
        break;
    case 24:
        _is6_DrawRGB(dc, pixels, width, img.Height, img.GetRowBytes(), pt.x, pt.y, value);
        break;
    case 32:
        _is6_DrawRGBA(dc, pixels, width, img.Height, 4 * img.Width, pt.x, pt.y, value, 0);
        break;
    default:
        return kImageUnsupportedDepth;
    }
    // The draw calls' own results are not used; the status is the library's last error, so no
    // other library call may come between the draw and this line.
    return int(_is6_GetLastError());
}

}  // namespace

int CISImageEx::Draw(HDC dc, POINT pt, UINT value) const
{
    if (IsEmpty())
        return kImageEmpty;
    return DrawBuffer(*this, dc, GetPixels(), Width, pt, value);
}

int CISImageEx::DrawRGB(HDC dc, POINT pt, UINT value) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel == 24)
        _is6_DrawRGB(dc, GetPixels(), Width, Height, GetRowBytes(), pt.x, pt.y, value);
    return int(_is6_GetLastError());
}

// Treats the image as a horizontal strip of `count` equal frames and draws one of them at its
// natural size. Depths below 8 are refused because a frame could then begin in the middle of a
// byte.
int CISImageEx::DrawFrame(HDC dc, POINT pt, int index, int count) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (count < 1 || BitsPerPixel < 8)
        return kImageEmpty;
    // An index outside the strip shows the nearest end frame: with count 4, index 7 becomes 3 and
    // -1 becomes 0. The test for count < 1 must come first, as std::clamp needs a lower bound no
    // greater than the upper.
    index = std::clamp(index, 0, count - 1);
    // Integer division leaves surplus columns undrawn: a width of 103 with 4 frames gives 25 each
    // and 3 columns over. More frames than columns gives 0, refused below.
    const UINT frameWidth = Width / UINT(count);
    if (!frameWidth)
        return kImageEmpty;
    // Only the first row's offset is needed, since the stride does the rest: frame 2 of 25-pixel
    // frames at 24 bits starts 25 * 3 * 2 = 150 bytes in.
    const BYTE* first = GetPixels() + size_t(frameWidth) * (BitsPerPixel / 8) * UINT(index);
    return DrawBuffer(*this, dc, first, frameWidth, pt, 0);
}

int CISImageEx::StretchDraw(HDC dc, const RECT& rect) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel == 32)
        return kImageUnsupportedDepth;
    // Returns the caller's previous mode, or 0 on failure. Both exits below put it back, so a new
    // early return after this line must do so too.
    const int oldMode = SetStretchBltMode(dc, kStretchMode);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    switch (BitsPerPixel) {
    case 24:
        _is6_StretchDrawRGB(dc, GetPixels(), Width, Height, GetRowBytes(), rect.left, rect.top, w,
                            h);
        break;
    case 8:
        _is6_StretchDraw8Bit(dc, GetPixels(), Width, Height, GetRowBytes(), Palette, rect.left,
                             rect.top, w, h);
        break;
    case 1:
        _is6_StretchDraw1Bit(dc, GetPixels(), Width, Height, GetRowBytes(), Palette, rect.left,
                             rect.top, w, h);
        break;
    default:
        if (oldMode)
            SetStretchBltMode(dc, oldMode);
        return kImageUnsupportedDepth;
    }
    const int status = int(_is6_GetLastError());
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
    return status;
}

// Writes the text into the image's own pixels, not into a device context. Palette depths can only
// show colours they already have, so they take the nearest entry; 24 and 32 bits take the colour
// itself. Missing text or face, or size 0, counts as nothing to draw.
int CISImageEx::DrawText(const char* text, const char* face, UINT size, int x, int y,
                         COLORREF color)
{
    if (IsEmpty())
        return kImageEmpty;
    if (!text || !face || !size)
        return kImageOk;
    const RECT rect{x, y, LONG(Width) - 1, LONG(Height) - 1};
    switch (BitsPerPixel) {
    case 1:
    case 8: {
        // The matcher serves this one lookup and is destroyed before drawing. The count is capped
        // at 256, the most entries an 8-bit index can address.
        HIS6COLORMATCHER matcher = _is6_CreateColorMatcher(Palette, std::min(ColorCount, 256u));
        if (!matcher)
            return LibraryStatus();
        const UINT index = UINT(
            _is6_FindClosestColor(matcher, GetRValue(color), GetGValue(color), GetBValue(color)));
        _is6_DestroyColorMatcher(matcher);
        if (BitsPerPixel == 1)
            _is6_DrawTextOn1Bit(GetPixels(), Width, Height, GetRowBytes(), text, face, size,
                                &rect, 0, 0, index);
        else
            _is6_DrawTextOn8Bit(GetPixels(), Width, Height, GetRowBytes(), text, face, size,
                                &rect, 0, 0, index, Palette, ColorCount);
        break;
    }
    case 24:
        _is6_DrawTextOnRGB(GetPixels(), Width, Height, GetRowBytes(), text, face, size, &rect, 0,
                           kIs6TextAntialias, color);
        break;
    case 32:
        _is6_DrawTextOnRGBA(GetPixels(), Width, Height, GetRowBytes(), text, face, size, &rect,
                            0, kIs6TextAntialias, color);
        break;
    default:
        return kImageUnsupportedDepth;
    }
    return kImageOk;
}

// The old image is freed before the argument is looked at, so it is lost even when `bitmap` is
// null. The result is 24-bit whatever the bitmap's own depth.
int CISImageEx::FromHBITMAP(HBITMAP bitmap)
{
    Free();
    if (!bitmap)
        return kImageEmpty;
    UINT width = 0, height = 0;
    // No size (not a bitmap, or deleted): nothing to take; the image stays empty.
    if (!_is6_GetHBITMAPDimensions(bitmap, &width, &height))
        return kImageOk;
    const int status = Create(width, height, 24);
    if (status != kImageOk)
        return status;
    ScreenDC screen;
    return int(_is6_HBITMAPToRGB(bitmap, screen.get(), nullptr, GetPixels()));
}

// Copies an area of the DC into this image as 24-bit pixels. An image that already has that size
// and depth keeps its buffer, so repeated captures of one area allocate nothing.
void CISImageEx::FromDC(HDC dc, const RECT& rect)
{
    const UINT width = UINT(rect.right - rect.left), height = UINT(rect.bottom - rect.top);
    if (width != Width || height != Height || BitsPerPixel != 24 || IsEmpty()) {
        Free();
        if (Create(width, height, 24) != kImageOk)
            return;
    }
    _is6_DCToRGB(dc, rect.left, rect.top, width, height, GetPixels());
}

// `bitmap` is both input and output: on success the bitmap it held is deleted and replaced by a
// new one that the caller owns, while on failure the old handle stays valid.
int CISImageEx::ToBitmap(HBITMAP& bitmap, HANDLE palette, COLORREF background) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel != 1 && BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    // A 32-bit image is shown over the background colour.
    CISImageEx flat;
    if (BitsPerPixel == 32) {
        const int status = flat.Create(Width, Height, 24);
        if (status != kImageOk)
            return status;
        // The background must be filled in first, because the blend mixes the image with what
        // `flat` already holds.
        flat.Fill(background);
        flat.AlphaBlend(*this, 0, 0, 0);
    }
    const bool oneBit = BitsPerPixel == 1;
    HDC screen = GetDC(nullptr);
    // A new memory DC starts with a monochrome bitmap selected, so a bitmap made compatible with
    // it is monochrome; the screen DC would give a colour one.
    HDC dc = oneBit ? CreateCompatibleDC(screen) : screen;
    auto makeBitmap = [&]() -> HBITMAP {
        switch (BitsPerPixel) {
        case 32:
            return _is6_RGBToHBITMAP(flat.GetPixels(), Width, Height, flat.GetRowBytes(), palette,
                                     dc);
        case 24:
            return _is6_RGBToHBITMAP(GetPixels(), Width, Height, 3 * Width, palette, dc);
        default: {
            // The DIB is only a stepping stone in global memory and is freed here whether or not a
            // bitmap came of it.
            HGLOBAL dib = oneBit ? _is6_1BitToDIB(GetPixels(), Width, Height, GetRowBytes(),
                                                  Palette, 0, 0)
                                 : _is6_8BitToDIB(GetPixels(), Width, Height, GetRowBytes(),
                                                  ColorCount, 8, Palette, 0, 0);
            if (!dib)
                return nullptr;
            HBITMAP bmp = _is6_DIBToHBITMAP(dib, palette, dc);
            GlobalFree(dib);
            return bmp;
        }
        }
    };
    _is6_SetHBITMAPCreateMethod(kIs6BitmapDibSection);
    HBITMAP made = makeBitmap();
    if (!made) {
        _is6_SetHBITMAPCreateMethod(kIs6BitmapCompatible);
        made = makeBitmap();
        // The second attempt's error is kept aside while the creation method is set back, so the
        // return value tells of that attempt and later callers find the DIB section method again.
        const UINT error = _is6_GetLastError();
        _is6_SetHBITMAPCreateMethod(kIs6BitmapDibSection);
        _is6_SetLastError(error);
    }
    // Only the 1-bit case made a DC of its own; otherwise `dc` is the screen DC, which is
    // released, not deleted.
    if (oneBit && dc)
        DeleteDC(dc);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (made) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = made;
    }
    return int(_is6_GetLastError());
}
