// CISImageEx: conversions between depths, grey, two-colour and alpha splitting.
#include "image/CISImageEx.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// 0.299 R + 0.587 G + 0.114 B, truncated, for the palette entries in use; the rest 0.
void GreyTable(const RGBQUAD* palette, UINT colorCount, BYTE table[256])
{
    // An entry of red 200, green 100 and blue 50 gives 59.8 + 58.7 + 5.7 = 124.2, stored as 124.
    std::memset(table, 0, 256);
    for (UINT i = 0; i < colorCount && i < 256; ++i)
        table[i] = BYTE(0.299 * palette[i].rgbRed + 0.587 * palette[i].rgbGreen +
                        0.114 * palette[i].rgbBlue);
}

// Maps palette-image pixels (1 or 8 bits) through a 256-entry table into 8-bit dst; false when
// the row buffer for unpacking 1-bit rows cannot be had.
bool MapPaletteImage(const CISImageEx& src, const BYTE table[256], CISImageEx& dst)
{
    // dst must already be an 8-bit image of the source's size. The table has 256 entries, so every
    // index a byte can hold stays inside it.
    const BYTE* s = src.GetPixels();
    BYTE* d = dst.GetPixels();
    const UINT srcRow = src.GetRowBytes(), dstRow = dst.GetRowBytes();
    std::unique_ptr<BYTE[]> unpacked;
    if (src.BitsPerPixel == 1) {
        unpacked.reset(new (std::nothrow) BYTE[src.Width]);
        if (!unpacked)
            return false;
    }
    for (UINT y = 0; y < src.Height; ++y, s += srcRow, d += dstRow) {
        const BYTE* indexes = s;
        if (src.BitsPerPixel == 1) {
            // A 1-bit row becomes one index byte per pixel in a buffer reused for each row, so
            // both depths share the loop below.
            _is6_UnpackBufferTo8Bit(s, src.Width, unpacked.get());
            indexes = unpacked.get();
        }
        for (UINT x = 0; x < src.Width; ++x)
            d[x] = table[indexes[x]];
    }
    return true;
}

// What every depth conversion shares: an empty source fails, one already at the target
// depth is copied, and a converted image takes the source's attributes.
template <typename Convert>
int ConvertToDepth(const CISImageEx& src, CISImageEx& dst, UINT targetBits, Convert convert)
{
    // When the depths differ, dst must be another image than src, because creating dst frees its
    // pixels before the source is read. convert has to see to the palette itself, as
    // CopyAttributes carries none.
    if (src.IsEmpty())
        return kImageEmpty;
    if (src.BitsPerPixel == targetBits)
        return dst.Copy(src);
    const int status = convert();
    if (status != kImageOk)
        return status;
    dst.CopyAttributes(src);
    return kImageOk;
}

// Creates dst at the source's size and the given depth, then fills it.
template <typename Fill>
int CreateAndFill(const CISImageEx& src, CISImageEx& dst, UINT bits, Fill fill)
{
    // If fill fails, dst keeps its new buffer, so the status must be tested before its pixels are
    // used.
    const int status = dst.Create(src.Width, src.Height, bits);
    return status == kImageOk ? fill() : status;
}

// A 1-bit source goes through an 8-bit copy to reach the depth `next` converts to.
int Through8Bit(const CISImageEx& src, CISImageEx& dst,
                int (CISImageEx::*next)(CISImageEx&) const)
{
    // temp has 8 bits, so next takes its 8-bit case and the detour is made only once.
    CISImageEx temp;
    const int status = src.To8Bit(temp);
    return status == kImageOk ? (temp.*next)(dst) : status;
}

}  // namespace

// 8-bit pixels are expanded through the palette by the library, 1-bit images go by way of 8 bits,
// and 32-bit images lose their alpha.
int CISImageEx::To24Bit(CISImageEx& dst) const
{
    return ConvertToDepth(*this, dst, 24, [&] {
        switch (BitsPerPixel) {
        case 8:
            return CreateAndFill(*this, dst, 24, [&] {
                return _is6_8BitToRGB(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                                      dst.GetRowBytes(), ColorCount, Palette, 0)
                           ? kImageOk
                           : LibraryStatus();
            });
        case 1:
            return Through8Bit(*this, dst, &CISImageEx::To24Bit);
        case 32: {
            // Receives the alpha plane that SplitAlpha produces along with the colours; it is
            // dropped on return.
            CISImageEx alpha;
            return SplitAlpha(dst, alpha);
        }
        default:
            // The cast gives every return of this lambda the type int, which deducing its return
            // type requires.
            return int(kImageUnsupportedDepth);
        }
    });
}

int CISImageEx::To32Bit(CISImageEx& dst) const
{
    return ConvertToDepth(*this, dst, 32, [&] {
        switch (BitsPerPixel) {
        case 24:
            return CreateAndFill(*this, dst, 32, [&] {
                return _is6_RGBToRGBA(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                                      dst.GetRowBytes(), 255)
                           ? kImageOk
                           : LibraryStatus();
            });
        case 8:
            return CreateAndFill(*this, dst, 32, [&] {
                return _is6_8BitToRGBA(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                                       dst.GetRowBytes(), ColorCount, Palette, kIs6AlphaOpaque)
                           ? kImageOk
                           : LibraryStatus();
            });
        case 1:
            return Through8Bit(*this, dst, &CISImageEx::To32Bit);
        default:
            return int(kImageUnsupportedDepth);
        }
    });
}

int CISImageEx::To8Bit(CISImageEx& dst) const
{
    return ConvertToDepth(*this, dst, 8, [&] {
        switch (BitsPerPixel) {
        case 24:
            return CreateAndFill(*this, dst, 8, [&] {
                if (!_is6_QuantizeRGBTo8Bit(GetPixels(), Width, Height, GetRowBytes(),
                                            dst.GetPixels(), dst.GetRowBytes(), 256, dst.Palette,
                                            1, 20, 0))
                    return LibraryStatus();
                dst.ColorCount = 256;
                return int(kImageOk);
            });
        case 32: {
            // dst holds the 24-bit image for a moment and is then converted in place; if that
            // second step fails, dst stays at 24 bits.
            const int status = To24Bit(dst);
            return status == kImageOk ? dst.ConvertTo8Bit() : status;
        }
        case 1:
            return CreateAndFill(*this, dst, 8, [&] {
                const BYTE* s = GetPixels();
                BYTE* d = dst.GetPixels();
                // The rows advance by different lengths: at width 10 the source moves 2 bytes and
                // dst 10.
                for (UINT y = 0; y < Height; ++y, s += GetRowBytes(), d += dst.GetRowBytes())
                    _is6_UnpackBufferTo8Bit(s, Width, d);
                // Only the source's own entries are copied, although ColorCount then becomes 256;
                // the unpacked pixels use just indexes 0 and 1.
                std::memcpy(dst.Palette, Palette, sizeof(RGBQUAD) * std::min(ColorCount, 256u));
                dst.ColorCount = 256;
                return int(kImageOk);
            });
        default:
            return int(kImageUnsupportedDepth);
        }
    });
}

// Builds a new image even from 8 bits, since an 8-bit palette need not be grey. dst must not be
// this image: Create would free the pixels still to be read.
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
        // Grey is worked out once per palette entry and then looked up for each pixel; images
        // without a palette go to the library.
        BYTE table[256];
        GreyTable(Palette, ColorCount, table);
        if (!MapPaletteImage(*this, table, dst)) {
            dst.Free();
            return kImageOutOfMemory;
        }
    } else if (!_is6_ImageToGrayScaleSingle(GetPixels(), Width, Height, BitsPerPixel / 8,
                                            GetRowBytes(), dst.GetPixels(), dst.GetRowBytes(),
                                            0)) {
        return LibraryStatus();
    }
    dst.SetGreyPalette();
    dst.CopyAttributes(*this);
    return kImageOk;
}

// An 8-bit source goes through a grey copy to the library. A 24-bit or 32-bit source is greyed
// into dst, which then converts itself by the 8-bit way; there first is handed on as 3 x first x
// first, so 10 becomes 300.
int CISImageEx::To1Bit(CISImageEx& dst, int first, int second) const
{
    return ConvertToDepth(*this, dst, 1, [&] {
        int status = kImageOk;
        switch (BitsPerPixel) {
        case 8:
            status = CreateAndFill(*this, dst, 1, [&] {
                CISImageEx grey;
                const int greyStatus = ToGrey8(grey);
                if (greyStatus != kImageOk)
                    return greyStatus;
                return _is6_GrayscaleTo1Bit(grey.GetPixels(), Width, Height, grey.GetRowBytes(),
                                            dst.GetPixels(), dst.GetRowBytes(), UINT(second),
                                            UINT(first), 0)
                           ? kImageOk
                           : LibraryStatus();
            });
            break;
        case 24:
        case 32:
            status = ToGrey8(dst);
            if (status == kImageOk)
                status = dst.ConvertTo1Bit(first * first * 3, second);
            break;
        default:
            return int(kImageUnsupportedDepth);
        }
        if (status != kImageOk)
            return status;
        dst.SetBlackWhitePalette();
        dst.BitsPerPixel = 1;
        return int(kImageOk);
    });
}

// Pixels near white become 1, the rest 0, whether the image is a palette image or RGB; the
// palette test and the pixel test must agree so both forms of one picture give one result.
int CISImageEx::ToTwoColour8(CISImageEx& dst, int threshold) const
{
    if (IsEmpty())
        return kImageEmpty;
    // Tested before Create, so an unsupported source leaves dst as it was.
    if (BitsPerPixel != 1 && BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    // The sum of the squared differences of three channels that are each off by threshold: 10
    // gives 300.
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
        if (!MapPaletteImage(*this, table, dst)) {
            dst.Free();
            return kImageOutOfMemory;
        }
    } else {
        // 3 or 4 bytes per pixel; the loop reads the first three as red, green and blue and steps
        // over a fourth.
        const UINT bpp = BitsPerPixel / 8;
        const BYTE* s = GetPixels();
        BYTE* d = dst.GetPixels();
        for (UINT y = 0; y < Height; ++y, s += GetRowBytes(), d += dst.GetRowBytes()) {
            const BYTE* p = s;
            for (UINT x = 0; x < Width; ++x, p += bpp)
                d[x] = _is6_ColorCompare(RGB(p[0], p[1], p[2]), kWhite, tolerance) ? 1 : 0;
        }
    }
    // Gives the stored 0 and 1 their black and white; ColorCount becomes 2 although dst has 8
    // bits.
    dst.SetBlackWhitePalette();
    dst.CopyAttributes(*this);
    return kImageOk;
}

// colour, alpha and this image must be three different objects, as creating the first two frees
// their old pixels. Attributes are not copied here; To24Bit gets them from ConvertToDepth.
int CISImageEx::SplitAlpha(CISImageEx& colour, CISImageEx& alpha) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    if (colour.Create(Width, Height, 24) != kImageOk || alpha.Create(Width, Height, 8) != kImageOk)
        return kImageOutOfMemory;
    // With a grey palette the alpha plane is an ordinary 8-bit image, 0 showing black and 255
    // white.
    alpha.SetGreyPalette();
    if (!_is6_SplitRGBAToRGBPlusA(GetPixels(), Width, Height, GetRowBytes(), colour.GetPixels(),
                                  colour.GetRowBytes(), alpha.GetPixels(), alpha.GetRowBytes(), 0))
        return LibraryStatus();
    return kImageOk;
}

namespace {
// The result is built in temp and taken over only on success, which is why a failed conversion
// leaves the image as it was. TakeOver leaves FileName and ReadIndex alone.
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

// An image already at 1 bit returns at once, so first and second have no effect on it.
int CISImageEx::ConvertTo1Bit(int first, int second)
{
    return ConvertInPlace(*this, 1, [&](CISImageEx& t) { return To1Bit(t, first, second); });
}

// An 8-bit image keeps its palette, grey or not; ToGrey8 is the way to make it grey.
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
