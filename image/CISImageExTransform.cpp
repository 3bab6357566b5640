// CISImageEx: pixel exchange with raw buffers, resampling, fitting, rotation, cropping,
// pasting and the per-pixel operations.
#include "image/CISImageEx.h"

#include "image/C2PassScale.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Box fit keeping height / width: full box width unless that is too tall.
void FitSize(UINT width, UINT height, UINT boxWidth, UINT boxHeight, UINT& fitWidth,
             UINT& fitHeight)
{
    // A 1000 x 2000 source in an 800 x 800 box has ratio 2, so the first height of 1600 is too
    // tall and the result is 400 x 800. Both results are truncated and a very flat or narrow
    // source can reach 0, which the callers test for. They also reject a width of 0 before the
    // division here.
    const double ratio = double(height) / double(width);
    fitHeight = UINT(boxWidth * ratio);
    fitWidth = boxWidth;
    if (fitHeight > boxHeight) {
        fitHeight = boxHeight;
        fitWidth = UINT(boxHeight / ratio);
    }
}

// Angles other than the three quarter turns give -1, which includes 0, negative angles and 360.
// Rotate deals with 0 before it asks.
int RotationCode(int angle)
{
    switch (angle) {
    case 90: return kIs6Rotate90;
    case 180: return kIs6Rotate180;
    case 270: return kIs6Rotate270;
    default: return -1;
    }
}

}  // namespace

// Takes packed top-down rows of three bytes per pixel in the same channel order as the image. The
// old picture is given up before the source is looked at, so a failed call does not bring it back.
// A null source is answered with kImageOutOfMemory.
int CISImageEx::CopyFromRGB(const BYTE* rgb, UINT width, UINT height, WriteProgress* progress)
{
    Free();
    if (!rgb)
        return kImageOutOfMemory;
    const int status = Create(width, height, 24);
    if (status != kImageOk)
        return status;
    BYTE* pixels = GetPixels();
    const size_t row = size_t(width) * 3;
    // Source and image share the row size of width * 3 with no padding, so each band of rows goes
    // over in a single memcpy.
    const bool copied = ParallelRowsReported(int(height), [&](int y0, int y1) {
        std::memcpy(pixels + row * size_t(y0), rgb + row * size_t(y0), row * size_t(y1 - y0));
    }, int(width), progress);
    // A stopped copy has filled only some bands, so the partial picture is dropped and the caller
    // gets either a whole image or an empty one.
    if (!copied) {
        Free();
        return kImageStopped;
    }
    return kImageOk;
}

int CISImageEx::CopyFromGray8(const BYTE* grey, UINT width, UINT height)
{
    Free();
    if (!grey)
        return kImageOutOfMemory;
    const int status = Create(width, height, 24);
    if (status != kImageOk)
        return status;
    BYTE* d = GetPixels();
    const size_t n = size_t(width) * height;
    // The input is one packed byte per pixel. Each byte is written three times, so the result is a
    // 24-bit image with equal channels and not an 8-bit one with a palette.
    for (size_t i = 0; i < n; ++i, d += 3)
        d[0] = d[1] = d[2] = grey[i];
    return kImageOk;
}

int CISImageEx::CopyFromDIB32(const BYTE* bgra, UINT width, UINT height, WriteProgress* progress)
{
    Free();
    if (!bgra)
        return kImageOutOfMemory;
    const int status = Create(width, height, 24);
    if (status != kImageOk)
        return status;
    BYTE* pixels = GetPixels();
    const bool copied = ParallelRowsReported(int(height), [&](int y0, int y1) {
        for (int i = y0; i < y1; ++i) {
            // The DIB is stored bottom-up: with height 4, image row 0 reads source row 3 and row 3
            // reads row 0. Four-byte pixels need no row padding, so the stride is exactly width *
            // 4.
            const BYTE* s = bgra + size_t(height - 1 - UINT(i)) * width * 4;
            BYTE* d = pixels + size_t(i) * width * 3;
            for (UINT x = 0; x < width; ++x, s += 4, d += 3) {
                // Turns B, G, R into R, G, B. The fourth source byte is skipped, so alpha is lost
                // here.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }, int(width), progress);
    if (!copied) {
        Free();
        return kImageStopped;
    }
    return kImageOk;
}

// Inverse of CopyFromDIB32, for a caller's buffer of width * height * 4 bytes. The size must match
// the image exactly, as nothing is scaled or clipped, and a mismatch answers kImageOutOfMemory.
// The fourth byte of each pixel is not written, so a caller who needs a given alpha has to set it.
int CISImageEx::CopyToDIB32(BYTE* bgra, UINT width, UINT height) const
{
    if (!bgra || width != Width || height != Height)
        return kImageOutOfMemory;
    if (IsEmpty())
        return kImageEmpty;
    if (BitsPerPixel != 24)
        return kImageUnsupportedDepth;
    const BYTE* pixels = GetPixels();
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int i = y0; i < y1; ++i) {
            const BYTE* s = pixels + size_t(i) * width * 3;
            BYTE* d = bgra + size_t(height - 1 - UINT(i)) * width * 4;
            for (UINT x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }, int(width));
    return kImageOk;
}

// Creates this image at the new size and has the source scaled into it, keeping the source depth
// unless a 1-bit source is to become 8-bit grey. The method number is first mapped, per depth, to
// one that the chosen resampler is to be called with. Palette, file type and resolution follow
// once the pixels are done.
int CISImageEx::ResampleFrom(const CISImageEx& src, UINT newWidth, UINT newHeight, int method,
                             BYTE oneBitToGrey)
{
    // Create would replace the pixels that are still to be read, so scaling onto itself goes
    // through Resize. That calls back with a temporary as the target, so the recursion ends after
    // one step.
    if (&src == this)
        return Resize(SIZE{LONG(newWidth), LONG(newHeight)}, method, oneBitToGrey);
    if (src.IsEmpty())
        return kImageEmpty;
    // An equal size is a plain copy in which method and oneBitToGrey play no part: a 1-bit source
    // stays 1-bit.
    if (newWidth == src.Width && newHeight == src.Height)
        return Copy(src);
    if (!newWidth || !newHeight)
        return kImageEmpty;
    const bool toGrey = oneBitToGrey && src.BitsPerPixel == 1;
    const int status = Create(newWidth, newHeight, toGrey ? 8 : src.BitsPerPixel);
    if (status != kImageOk) {
        Free();
        return status;
    }
    // One growing side is enough: 100 x 100 to 200 x 50 counts as enlarging.
    const bool enlarging = newWidth > src.Width || newHeight > src.Height;
    const BYTE* s = src.GetPixels();
    BYTE* d = GetPixels();
    const UINT sRow = src.GetRowBytes(), dRow = GetRowBytes();
    BOOL ok = FALSE;
    switch (src.BitsPerPixel) {
    case 1:
        if (toGrey) {
            // Methods 0 to 14 and 16 pass through, 15 becomes 14, and other numbers fall back to
            // 16, so 17 arrives as 16.
            const int m = (method >= 0 && method <= 14) || method == 16 ? method
                          : method == 15                                 ? 14
                                                                         : 16;
            // The last argument tells the resampler which way round the two palette colours are.
            // Only the red of entry 0 is looked at, so the test is meant for black and white
            // palettes.
            ok = _is6_ResizeImage1To8Gray(s, src.Width, src.Height, sRow, d, newWidth, newHeight,
                                          dRow, UINT(m), src.Palette[0].rgbRed == 0 ? 1 : 0);
        } else {
            // Only 14 and 16 survive the mapping, with 15 treated as 14. Enlarging then turns 14
            // into 16 as well, so it runs with 16 whatever was asked for, and with the fixed
            // threshold of 192.
            int m = method == 14 || method == 16 ? method : method == 15 ? 14 : 16;
            UINT threshold = 192;
            if (enlarging) {
                if (m == 14)
                    m = 16;
            } else {
                // When shrinking, the threshold depends on which bit value is rarer. With 900
                // zeros and 100 ones it is 64; with more ones, or equal counts, it is 192.
                UINT zeros = 0, ones = 0;
                _is6_GetOneBitHistogram(s, src.Width, src.Height, sRow, &zeros, &ones, 0);
                threshold = ones < zeros ? 64 : 192;
            }
            ok = _is6_ResizeImage1(s, src.Width, src.Height, sRow, d, newWidth, newHeight, dRow,
                                   threshold, UINT(m), 0);
        }
        break;
    case 8: {
        // Palette images keep 14, 16 and 18. Method 15 becomes 14, which enlarging changes to 16,
        // so the order of these two steps matters.
        int m = method == 14 || method == 16 || method == 18 ? method : method == 15 ? 14 : 16;
        if (enlarging && m == 14)
            m = 16;
        ok = _is6_ResizeImage8(s, src.Width, src.Height, sRow, d, newWidth, newHeight, dRow,
                               src.Palette, src.ColorCount, UINT(m), 0);
        break;
    }
    case 24:
    case 32: {
        int m = method;
        // Only 24-bit images swap 14 and 15 for 17 when enlarging; 32-bit ones keep the method
        // they were given.
        if (src.BitsPerPixel == 24 && enlarging && (m == 14 || m == 15))
            m = 17;
        if (m == kResampleTwoPass) {
            // Scale is given no row sizes, so this path relies on packed rows in both images. It
            // writes straight into the new pixels, and its result is used only as a null test for
            // failure.
            const BYTE* out =
                src.BitsPerPixel == 24
                    ? C2PassScale<CDataRGB_UBYTE>().Scale(s, src.Width, src.Height, d, newWidth,
                                                          newHeight)
                    : C2PassScale<CDataRGBA_UBYTE>().Scale(s, src.Width, src.Height, d, newWidth,
                                                           newHeight);
            if (!out) {
                Free();
                return kImageOutOfMemory;
            }
            ok = TRUE;
        } else {
            ok = _is6_ResizeImage(s, src.Width, src.Height, sRow, d, newWidth, newHeight, dRow,
                                  src.BitsPerPixel / 8, UINT(m), 0);
        }
        break;
    }
    default:
        // Create has already run for this depth, so the unfilled image is released before the
        // refusal.
        Free();
        return kImageUnsupportedDepth;
    }
    if (!ok)
        return LibraryStatus();
    // A 1-bit source turned to grey has 8-bit levels, for which its two-colour palette would be
    // wrong. In the other cases the pixel values still refer to the source palette, which is
    // copied up to 256 entries.
    if (toGrey) {
        SetGreyPalette();
    } else {
        std::copy(src.Palette, src.Palette + std::min(src.ColorCount, 256u), Palette);
        ColorCount = src.ColorCount;
    }
    FileType = src.FileType;
    ResolutionUnit = src.ResolutionUnit;
    // Resolutions lose their fraction, so 299.72 becomes 299. The equal-size path above leaves
    // this to Copy.
    ResolutionX = std::trunc(src.ResolutionX);
    ResolutionY = std::trunc(src.ResolutionY);
    return kImageOk;
}

// Scales into a temporary and takes it over only on success, so an error from the scaling leaves
// this image as it was.
int CISImageEx::Resize(const SIZE& size, int method, BYTE oneBitToGrey)
{
    if (IsEmpty())
        return kImageEmpty;
    CISImageEx temp;
    const int status = temp.ResampleFrom(*this, UINT(size.cx), UINT(size.cy), method, oneBitToGrey);
    if (status != kImageOk)
        return status;
    return TakeOver(temp);
}

// Makes a 24-bit image of the given size and scales a 24-bit source into it. Unlike ResampleFrom
// it hands the filter number to the library unmapped and carries over no attributes. Because Free
// comes first, the old picture is gone even when the source is then refused, and the image cannot
// be its own source.
int CISImageEx::CreateResized(const SIZE& size, const CISImageEx& src, UINT filter)
{
    if (&src == this)
        return kImageEmpty;
    Free();
    const int status = CreateRGB24(size);
    if (status != kImageOk)
        return status;
    if (IsEmpty() || src.IsEmpty())
        return kImageEmpty;
    if (src.BitsPerPixel != 24)
        return kImageUnsupportedDepth;
    if (!_is6_ResizeImage(src.GetPixels(), src.Width, src.Height, src.GetRowBytes(), GetPixels(),
                          Width, Height, Width * 3, 3, filter, 0))
        return LibraryStatus();
    return kImageOk;
}

// Scales packed RGB rows to the largest size that fits the box in the source's proportions. Small
// sources are enlarged too, since the fit starts from the full box width.
int CISImageEx::FitFromRGB(const BYTE* rgb, UINT width, UINT height, UINT boxWidth,
                           UINT boxHeight)
{
    Free();
    if (!rgb || !width || !height)
        return kImageEmpty;
    UINT fitWidth, fitHeight;
    FitSize(width, height, boxWidth, boxHeight, fitWidth, fitHeight);
    // A 5000 x 2 source in a 100 x 100 box gives a height of 0.04, truncated to 0, and there is
    // nothing to create.
    if (!fitWidth || !fitHeight)
        return kImageEmpty;
    const int status = Create(fitWidth, fitHeight, 24);
    if (status != kImageOk)
        return status;
    if (!C2PassScale<CDataRGB_UBYTE>().Scale(rgb, width, height, GetPixels(), fitWidth,
                                             fitHeight)) {
        Free();
        return kImageOutOfMemory;
    }
    return kImageOk;
}

// Out of memory leaves the image empty but still answers 0: callers test the image itself.
int CISImageEx::FitFromDIB32(const BYTE* bgra, UINT width, UINT height, UINT boxWidth,
                             UINT boxHeight)
{
    Free();
    if (!bgra || !width || !height)
        return kImageEmpty;
    UINT fitWidth, fitHeight;
    FitSize(width, height, boxWidth, boxHeight, fitWidth, fitHeight);
    if (!fitWidth || !fitHeight)
        return kImageEmpty;
    // Scaling is done on four-byte pixels, so it needs a buffer of its own before CopyFromDIB32
    // reduces the result to 24 bits. The nothrow form turns a failed allocation into the null
    // tested below, and size_t keeps the product from wrapping in 32 bits.
    std::unique_ptr<BYTE[]> scaled(new (std::nothrow) BYTE[size_t(fitWidth) * fitHeight * 4]);
    if (!scaled || !C2PassScale<CDataRGBA_UBYTE>().Scale(bgra, width, height, scaled.get(),
                                                         fitWidth, fitHeight))
        return kImageOk;
    // Rows stay bottom-up through the scaler, so the copy turns them as for any DIB.
    CopyFromDIB32(scaled.get(), fitWidth, fitHeight);
    return kImageOk;
}

// Turns 8, 24 and 32-bit images inside their own buffer and 1-bit images by way of a second one.
// Angle 0 succeeds without work, while angles that are not quarter turns answer kImageEmpty.
int CISImageEx::Rotate(int angle)
{
    if (IsEmpty())
        return kImageEmpty;
    if (angle == 0)
        return kImageOk;
    const int code = RotationCode(angle);
    if (code < 0)
        return kImageEmpty;
    // This image changes only at TakeOver, so a failed 1-bit rotation leaves it intact.
    if (BitsPerPixel == 1) {
        CISImageEx temp;
        const int status = RotateInto(angle, temp);
        if (status != kImageOk)
            return status;
        return TakeOver(temp);
    }
    if (BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    if (!_is6_QuickRotateImageInPlace(GetPixels(), Width, Height, UINT(code), BitsPerPixel / 8, 0))
        return LibraryStatus();
    // The library call needs the old sides, so they are exchanged only after it succeeds: 640 x
    // 480 turned by 90 becomes 480 x 640. A half turn keeps them.
    if (angle != 180)
        std::swap(Width, Height);
    return kImageOk;
}

// Writes the rotated picture to another image and leaves this one alone. The target must be a
// different object, as Create replaces its contents. Angle 0 is refused here, unlike in Rotate,
// because it has no rotation code.
int CISImageEx::RotateInto(int angle, CISImageEx& dst) const
{
    if (IsEmpty() || &dst == this)
        return kImageEmpty;
    const int code = RotationCode(angle);
    if (code < 0)
        return kImageEmpty;
    const bool quarter = angle != 180;
    const int status = dst.Create(quarter ? Height : Width, quarter ? Width : Height, BitsPerPixel);
    if (status != kImageOk)
        return status;
    // Rotation moves pixel values without changing them, so the palette has to go along for 1-bit
    // and 8-bit images to keep their colours.
    std::copy(Palette, Palette + std::min(ColorCount, 256u), dst.Palette);
    dst.ColorCount = ColorCount;
    dst.CopyAttributes(*this);
    BOOL ok;
    if (BitsPerPixel == 1)
        ok = _is6_QuickRotate1Bit(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                                  dst.GetRowBytes(), UINT(code));
    else
        ok = _is6_QuickRotateImage(GetPixels(), Width, Height, GetRowBytes(), dst.GetPixels(),
                                   dst.GetRowBytes(), UINT(code), BitsPerPixel / 8, 0);
    return ok ? kImageOk : LibraryStatus();
}

// Right and bottom are exclusive. The caller's rectangle is itself put in order, so left 50 and
// right 10 come back as 10 and 50 for a width of 40, even when the call then fails.
int CISImageEx::Crop(RECT& rect)
{
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);
    if (IsEmpty())
        return kImageEmpty;
    if (rect.right == rect.left || rect.bottom == rect.top)
        return kImageEmpty;
    if (BitsPerPixel != 1 && BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    // The cut is made into a temporary, so this image keeps its pixels if the allocation or the
    // library call fails.
    CISImageEx temp;
    const int status =
        temp.Create(UINT(rect.right - rect.left), UINT(rect.bottom - rect.top), BitsPerPixel);
    if (status != kImageOk)
        return status;
    temp.CopyPaletteAndAttributes(*this);
    BOOL ok;
    if (BitsPerPixel == 1)
        ok = _is6_Crop1Bit(GetPixels(), Width, Height, GetRowBytes(), temp.GetPixels(),
                           temp.GetRowBytes(), &rect);
    else
        ok = _is6_CropImage(GetPixels(), Width, Height, GetRowBytes(), temp.GetPixels(),
                            temp.GetRowBytes(), &rect, BitsPerPixel / 8);
    if (!ok)
        return LibraryStatus();
    return TakeOver(temp);
}

// Cuts a 24-bit image down to at most the given size and never enlarges it. Columns are kept from
// the left edge; rows are kept from the top, or from the middle when centreVertically is set. An
// empty image counts as success, while a limit below 1 answers kImageNothingToCrop.
int CISImageEx::CropToSize(int maxWidth, int maxHeight, BOOL centreVertically)
{
    if (IsEmpty())
        return kImageOk;
    if (BitsPerPixel != 24)
        return kImageUnsupportedDepth;
    const int width = std::min(maxWidth, int(Width));
    if (width < 1)
        return kImageNothingToCrop;
    const int height = std::min(maxHeight, int(Height));
    if (height < 1)
        return kImageNothingToCrop;
    // With 101 rows cut to 50 the first row is 50 - 25 = 25, so rows 25 to 74 stay.
    const int first = height < int(Height) && centreVertically ? int(Height) / 2 - height / 2 : 0;
    CISImageEx part;
    if (part.Create(UINT(width), UINT(height), 24) != kImageOk)
        return kImageEmpty;
    for (int i = 0; i < height; ++i) {
        // The start row already keeps first + i inside the image, so the clamp is only a guard.
        const int row = std::clamp(first + i, 0, int(Height) - 1);
        std::memcpy(part.GetPixels() + size_t(i) * width * 3,
                    GetPixels() + size_t(row) * GetRowBytes(), size_t(width) * 3);
    }
    // The new image's own pixels and attributes, as a copy of it would leave them, without a
    // second allocation that could fail after the first succeeded.
    TakeOver(part);
    FileName.Empty();
    ReadIndex = 0;
    return kImageOk;
}

// A source of another depth is pasted as its 24-bit conversion.
int CISImageEx::Paste(int x, int y, const CISImageEx& src)
{
    // The target must be 24-bit. Parts of the source that fall outside it are cut off, and a
    // source wholly outside changes nothing and still answers kImageOk.
    if (IsEmpty() || src.IsEmpty() || BitsPerPixel != 24)
        return kImageEmpty;
    const CISImageEx* rgb = &src;
    CISImageEx converted;
    if (src.BitsPerPixel != 24) {
        const int status = src.To24Bit(converted);
        if (status != kImageOk)
            return status;
        rgb = &converted;
    }
    // The overlap is worked out in 64 bits so that x plus the source width cannot overflow. For x
    // = -10, a 50 wide source and a 30 wide target, x0 is 0 and x1 is min(40, 30) = 30, so 30
    // pixels are copied from source column 10 on.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + rgb->Width, Width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + rgb->Height, Height);
    // Without vertical overlap the loop does not run. Without horizontal overlap x1 - x0 is
    // negative, and the max makes it a copy of 0 bytes instead of a huge unsigned count.
    for (int64_t row = y0; row < y1; ++row)
        std::memcpy(GetPixels() + size_t(row) * GetRowBytes() + size_t(x0) * 3,
                    rgb->GetPixels() + size_t(row - y) * rgb->GetRowBytes() + size_t(x0 - x) * 3,
                    size_t(std::max<int64_t>(x1 - x0, 0)) * 3);
    return kImageOk;
}

int CISImageEx::Sharpen(int strength)
{
    if (IsEmpty())
        return kImageEmpty;
    // Sharpening calculates with pixel values, and in an 8-bit image those are brightness levels
    // only if the palette is grey. With other palettes they are mere indices.
    if (BitsPerPixel == 1 || (BitsPerPixel == 8 && !IsGreyPalette()))
        return kImageUnsupportedDepth;
    if (BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return kImageUnsupportedDepth;
    CISImageEx temp;
    if (temp.Create(Width, Height, BitsPerPixel) != kImageOk)
        return kImageOutOfMemory;
    if (BitsPerPixel == 8)
        temp.SetGreyPalette();
    // Strength is in hundredths, so 50 is passed as 0.5. The filter reads this image and writes
    // the temporary, so its input is not altered while it works.
    if (!_is6_SharpenImage(GetPixels(), Width, Height, BitsPerPixel / 8, GetRowBytes(),
                           temp.GetPixels(), temp.GetRowBytes(), 3, strength * 0.01, 7))
        return LibraryStatus();
    return TakeOver(temp);
}

int CISImageEx::Invert()
{
    if (IsEmpty())
        return kImageEmpty;
    // The whole buffer is treated as one run of bytes whatever the depth. In a 32-bit image the
    // fourth byte is inverted too, and in an 8-bit one the indices change while the palette stays.
    _is6_InvertBuffer(GetPixels(), SIZE_T(GetRowBytes()) * Height);
    return int(_is6_GetLastError());
}

int CISImageEx::Fill(COLORREF color)
{
    if (IsEmpty())
        return kImageEmpty;
    const RECT all{0, 0, LONG(Width), LONG(Height)};
    switch (BitsPerPixel) {
    case 1:
        _is6_FillSolidRect1Bit(GetPixels(), Width, Height, GetRowBytes(), &all, color);
        break;
    case 8: {
        // An 8-bit pixel holds a palette index, so the colour is first replaced by the index of
        // the nearest palette entry. The matcher is needed for this one lookup and is destroyed
        // before the fill.
        HIS6COLORMATCHER matcher = _is6_CreateColorMatcher(Palette, std::min(ColorCount, 256u));
        if (!matcher)
            return LibraryStatus();
        const int index =
            _is6_FindClosestColor(matcher, GetRValue(color), GetGValue(color), GetBValue(color));
        _is6_DestroyColorMatcher(matcher);
        // With one byte per pixel the colour argument carries the index itself and not an RGB
        // value.
        _is6_FillSolidRect(GetPixels(), Width, Height, 1, GetRowBytes(), &all, COLORREF(index), 0);
        break;
    }
    case 24:
    case 32:
        _is6_FillSolidRect(GetPixels(), Width, Height, BitsPerPixel / 8, GetRowBytes(), &all,
                           color, 0);
        break;
    default:
        return kImageUnsupportedDepth;
    }
    return kImageOk;
}

int CISImageEx::AlphaBlend(const CISImageEx& src, int x, int y, UINT flag)
{
    if (IsEmpty() || src.IsEmpty())
        return kImageEmpty;
    if ((BitsPerPixel != 24 && BitsPerPixel != 32) ||
        (src.BitsPerPixel != 24 && src.BitsPerPixel != 32))
        return kImageUnsupportedDepth;
    // This image is both background and result. The outcome is read from the library's last error,
    // so the return value is a library code and not one chosen here.
    _is6_AlphaBlendRGBA(GetPixels(), Width, Height, BitsPerPixel / 8, GetRowBytes(),
                        src.GetPixels(), src.Width, src.Height, src.GetRowBytes(), x, y, 1.0, flag,
                        0);
    return int(_is6_GetLastError());
}
