// CISImageEx: conversions between depths, grey, two-colour and alpha splitting.
#include "CISImageEx.h"

#include <cstring>
#include <vector>

namespace {

// 0.299 R + 0.587 G + 0.114 B, truncated, for the palette entries in use; the rest 0.
void GreyTable(const RGBQUAD* palette, UINT colorCount, BYTE table[256])
{
    std::memset(table, 0, 256);
    for (UINT i = 0; i < colorCount && i < 256; ++i)
        table[i] = BYTE(0.299 * palette[i].rgbRed + 0.587 * palette[i].rgbGreen +
                        0.114 * palette[i].rgbBlue);
}

// Maps palette-image pixels (1 or 8 bits) through a 256-entry table into 8-bit dst.
void MapPaletteImage(const CISImageEx& src, const BYTE table[256], CISImageEx& dst)
{
    const BYTE* s = src.GetPixels();
    BYTE* d = dst.GetPixels();
    const UINT srcRow = src.GetRowBytes(), dstRow = dst.GetRowBytes();
    std::vector<BYTE> unpacked(src.BitsPerPixel == 1 ? src.Width : 0);
    for (UINT y = 0; y < src.Height; ++y, s += srcRow, d += dstRow) {
        const BYTE* indexes = s;
        if (src.BitsPerPixel == 1) {
            _is6_UnpackBufferTo8Bit(s, src.Width, unpacked.data());
            indexes = unpacked.data();
        }
        for (UINT x = 0; x < src.Width; ++x)
            d[x] = table[indexes[x]];
    }
}

}  // namespace

int CISImageEx::To24Bit(CISImageEx& dst) const
{
    if (IsEmpty())
        return kImageEmpty;
    int status = kImageOk;
    switch (BitsPerPixel) {
    case 24:
        return dst.Copy(*this);
    case 8:
        status = dst.Create(Width, Height, 24);
        if (status != kImageOk)
            return status;
        if (!_is6_8BitToRGB(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                            dst.GetRowBytes(), ColorCount, Palette, 0))
            return LibraryStatus();
        break;
    case 1: {
        CISImageEx temp;
        status = To8Bit(temp);
        if (status != kImageOk)
            return status;
        status = temp.To24Bit(dst);
        if (status != kImageOk)
            return status;
        break;
    }
    case 32: {
        CISImageEx alpha;
        status = SplitAlpha(dst, alpha);
        if (status != kImageOk)
            return status;
        break;
    }
    default:
        return kImageUnsupportedDepth;
    }
    dst.CopyAttributes(*this);
    return kImageOk;
}

int CISImageEx::To32Bit(CISImageEx& dst) const
{
    if (IsEmpty())
        return kImageEmpty;
    int status = kImageOk;
    switch (BitsPerPixel) {
    case 32:
        return dst.Copy(*this);
    case 24:
        status = dst.Create(Width, Height, 32);
        if (status != kImageOk)
            return status;
        if (!_is6_RGBToRGBA(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                            dst.GetRowBytes(), 255))
            return LibraryStatus();
        break;
    case 8:
        status = dst.Create(Width, Height, 32);
        if (status != kImageOk)
            return status;
        if (!_is6_8BitToRGBA(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                             dst.GetRowBytes(), ColorCount, Palette, kIs6AlphaOpaque))
            return LibraryStatus();
        break;
    case 1: {
        CISImageEx temp;
        status = To8Bit(temp);
        if (status == kImageOk)
            status = temp.To32Bit(dst);
        if (status != kImageOk)
            return status;
        break;
    }
    default:
        return kImageUnsupportedDepth;
    }
    dst.CopyAttributes(*this);
    return kImageOk;
}

int CISImageEx::To8Bit(CISImageEx& dst) const
{
    if (IsEmpty())
        return kImageEmpty;
    int status = kImageOk;
    switch (BitsPerPixel) {
    case 8:
        return dst.Copy(*this);
    case 24:
        status = dst.Create(Width, Height, 8);
        if (status != kImageOk)
            return status;
        if (!_is6_QuantizeRGBTo8Bit(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                                    dst.GetRowBytes(), 256, dst.Palette, 1, 20, 0))
            return LibraryStatus();
        dst.ColorCount = 256;
        break;
    case 32:
        status = To24Bit(dst);
        if (status == kImageOk)
            status = dst.ConvertTo8Bit();
        if (status != kImageOk)
            return status;
        break;
    case 1: {
        status = dst.Create(Width, Height, 8);
        if (status != kImageOk)
            return status;
        const BYTE* s = GetPixels();
        BYTE* d = dst.GetPixels();
        for (UINT y = 0; y < Height; ++y, s += GetRowBytes(), d += dst.GetRowBytes())
            _is6_UnpackBufferTo8Bit(s, Width, d);
        std::memcpy(dst.Palette, Palette, sizeof(RGBQUAD) * std::min(ColorCount, 256u));
        dst.ColorCount = 256;
        break;
    }
    default:
        return kImageUnsupportedDepth;
    }
    dst.CopyAttributes(*this);
    return kImageOk;
}

int CISImageEx::ToGrey8(CISImageEx& dst) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel != 1 && BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    const int status = dst.Create(Width, Height, 8);
    if (status != kImageOk)
        return status;
    if (BitsPerPixel <= 8) {
        BYTE table[256];
        GreyTable(Palette, ColorCount, table);
        MapPaletteImage(*this, table, dst);
    } else if (!_is6_ImageToGrayScaleSingle(GetPixels(), Width, Height, BitsPerPixel / 8,
                                            GetRowBytes(), dst.GetPixels(), dst.GetRowBytes(),
                                            0)) {
        return LibraryStatus();
    }
    dst.SetGreyPalette();
    dst.CopyAttributes(*this);
    return kImageOk;
}

int CISImageEx::To1Bit(CISImageEx& dst, int first, int second) const
{
    if (IsEmpty())
        return kImageEmpty;
    int status = kImageOk;
    switch (BitsPerPixel) {
    case 1:
        return dst.Copy(*this);
    case 8: {
        status = dst.Create(Width, Height, 1);
        if (status != kImageOk)
            return status;
        CISImageEx grey;
        status = ToGrey8(grey);
        if (status != kImageOk)
            return status;
        if (!_is6_GrayscaleTo1Bit(grey.GetPixels(), Width, Height, grey.GetRowBytes(),
                                  dst.GetPixels(), dst.GetRowBytes(), UINT(second), UINT(first),
                                  0))
            return LibraryStatus();
        break;
    }
    case 24:
    case 32:
        status = ToGrey8(dst);
        if (status == kImageOk)
            status = dst.ConvertTo1Bit(first * first * 3, second);
        if (status != kImageOk)
            return status;
        break;
    default:
        return kImageUnsupportedDepth;
    }
    dst.SetBlackWhitePalette();
    dst.BitsPerPixel = 1;
    dst.CopyAttributes(*this);
    return kImageOk;
}

// Pixels near white become 1, the rest 0, whether the image is a palette image or RGB; the
// palette test and the pixel test must agree so both forms of one picture give one result.
int CISImageEx::ToTwoColour8(CISImageEx& dst, int threshold) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel != 1 && BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    const UINT tolerance = UINT(3 * threshold * threshold);
    constexpr COLORREF kWhite = 0xFFFFFF;
    const int status = dst.Create(Width, Height, 8);
    if (status != kImageOk)
        return status;
    if (BitsPerPixel <= 8) {
        BYTE table[256] = {};
        for (UINT i = 0; i < ColorCount && i < 256; ++i)
            table[i] = _is6_ColorCompare(RGB(Palette[i].rgbRed, Palette[i].rgbGreen,
                                             Palette[i].rgbBlue),
                                         kWhite, tolerance)
                           ? 1
                           : 0;
        MapPaletteImage(*this, table, dst);
    } else {
        const UINT bpp = BitsPerPixel / 8;
        const BYTE* s = GetPixels();
        BYTE* d = dst.GetPixels();
        for (UINT y = 0; y < Height; ++y, s += GetRowBytes(), d += dst.GetRowBytes()) {
            const BYTE* p = s;
            for (UINT x = 0; x < Width; ++x, p += bpp)
                d[x] = _is6_ColorCompare(RGB(p[0], p[1], p[2]), kWhite, tolerance) ? 1 : 0;
        }
    }
    dst.SetBlackWhitePalette();
    dst.CopyAttributes(*this);
    return kImageOk;
}

int CISImageEx::SplitAlpha(CISImageEx& colour, CISImageEx& alpha) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    if (colour.Create(Width, Height, 24) != kImageOk || alpha.Create(Width, Height, 8) != kImageOk)
        return kImageOutOfMemory;
    alpha.SetGreyPalette();
    if (!_is6_SplitRGBAToRGBPlusA(GetPixels(), Width, Height, GetRowBytes(), colour.GetPixels(),
                                  colour.GetRowBytes(), alpha.GetPixels(), alpha.GetRowBytes(), 0))
        return LibraryStatus();
    return kImageOk;
}

namespace {
template <typename Convert>
int ConvertInPlace(CISImageEx& image, UINT targetBits, Convert convert)
{
    if (image.IsEmpty())
        return kImageEmpty;
    if (image.BitsPerPixel == targetBits)
        return kImageOk;
    CISImageEx temp;
    const int status = convert(temp);
    if (status != kImageOk)
        return status;
    return image.TakeOver(temp);
}
}  // namespace

int CISImageEx::ConvertTo1Bit(int first, int second)
{
    return ConvertInPlace(*this, 1, [&](CISImageEx& t) { return To1Bit(t, first, second); });
}

int CISImageEx::ConvertTo8Bit()
{
    return ConvertInPlace(*this, 8, [&](CISImageEx& t) { return To8Bit(t); });
}

int CISImageEx::ConvertTo24Bit()
{
    return ConvertInPlace(*this, 24, [&](CISImageEx& t) { return To24Bit(t); });
}

int CISImageEx::ConvertTo32Bit()
{
    return ConvertInPlace(*this, 32, [&](CISImageEx& t) { return To32Bit(t); });
}
