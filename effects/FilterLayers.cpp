// Gaussian Blur, Sharpen, Noise-Reduction, Micro Contrast, Paint Effect and Noise Generate:
// the bitmap converted to the buffer a library filter takes, filtered, and converted back.
#include "effects/FilterLayers.h"

#include "params/ParameterKind.h"
#include "image/QuickBitmapLevels.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6Filters.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each Apply converts the bitmap to the sample layout its library call takes, runs the filter into
// separate or temporary storage, and writes the result back. Blur and Sharpen go through Filter16
// with 16-bit samples, so the hundredths in the Fraction plane take part. The other layers work on
// 8-bit levels and call ClearFraction, because old hundredths do not belong to the new bytes.
// Sizes given in pixels are multiplied by scale, except in Micro Contrast, which ignores it. Apply
// returns 1 even when an invalid bitmap is skipped.
constexpr UINT kBlurFlags = 519;
constexpr UINT kBilateralFlags = 263;
constexpr int kSixteenBitPerLevel = 255;
constexpr int kColourSwatchExtra = 9868167;
constexpr int kPerlinOption = 4;
constexpr int kFirstRandomNoiseType = 2;

// The bitmap's levels as 16-bit R, G, B, through a library call, and back.
template <class Filter>
void Filter16(CQuickBitmap& bitmap, Filter filter)
{
    if (!bitmap.IsValid())
        return;
    const int w = bitmap.Width, h = bitmap.Height;
    // The cast comes first so the product is not computed in int: 30000 by 30000 pixels need 2.7
    // billion samples, more than a 32-bit int holds.
    const size_t samples = size_t(w) * h * 3;
    // Neither buffer is initialised. GetRGB16Rows fills source completely, and the filter has to
    // write all of result before it is copied back.
    std::unique_ptr<WORD[]> source(new WORD[samples]), result(new WORD[samples]);
    GetRGB16Rows(bitmap, source.get());
    filter(source.get(), result.get(), UINT(w), UINT(h));
    SetRGB16Rows(result.get(), bitmap);
}

}  // namespace

// CQuickBitmap::GetRGB16 and SetRGB16 split over the cores: the same samples, in storage order.
void GetRGB16Rows(const CQuickBitmap& bitmap, WORD* dst)
{
    const int w = bitmap.Width;
    const BYTE* bits = bitmap.Bits;
    const BYTE* fraction = bitmap.Fraction;
    ParallelRows(bitmap.Height, [&](int y0, int y1) {
        // Stands in for the hundredths when the bitmap has no Fraction plane, so the loop needs no
        // second form.
        const BYTE zero[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (size_t i = size_t(y) * w; i < size_t(y + 1) * w; ++i) {
                // The bitmap holds 4 bytes per pixel in B, G, R order and the Fraction plane 3 in
                // the same order, while dst is R, G, B; hence the crossed indices.
                const BYTE* p = bits + i * 4;
                const BYTE* h = fraction ? fraction + i * 3 : zero;
                WORD* d = dst + i * 3;
                d[0] = quick_levels::To16(p[2], h[2]);
                d[1] = quick_levels::To16(p[1], h[1]);
                d[2] = quick_levels::To16(p[0], h[0]);
            }
    }, w);
}

void SetRGB16Rows(const WORD* src, CQuickBitmap& bitmap)
{
    const int w = bitmap.Width;
    BYTE* bits = bitmap.Bits;
    BYTE* fraction = bitmap.Fraction;
    ParallelRows(bitmap.Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (size_t i = size_t(y) * w; i < size_t(y + 1) * w; ++i) {
                // Only the three colour bytes are written; the fourth byte of each pixel keeps its
                // value.
                BYTE* p = bits + i * 4;
                const WORD* s = src + i * 3;
                // From16 needs somewhere to put the hundredths even when there is no Fraction
                // plane; they are then dropped.
                BYTE h[3];
                quick_levels::From16(s[0], p[2], h[2]);
                quick_levels::From16(s[1], p[1], h[1]);
                quick_levels::From16(s[2], p[0], h[0]);
                if (fraction)
                    std::memcpy(fraction + i * 3, h, 3);
            }
    }, w);
}

CLayerBlur::CLayerBlur()
{
    Name = "Gaussian Blur";
    Key = "blur";
    Description = "Fast Blur using Gaussian kernel. Use it well...";
    AddParameter(0, "Blur Radius", 2.5, 0.1, 250, kParamLogSlider, 0);
}

int CLayerBlur::Apply(CQuickBitmap& bitmap, double scale)
{
    // The slider is a radius at full size: 2.5 at scale 0.5 blurs with 1.25.
    const double r = GetParamValue(0) * scale;
    Filter16(bitmap, [r](const WORD* src, WORD* dst, UINT w, UINT h) {
        // The 16-bit buffers are packed, so a row is w * 3 samples with no padding. The same
        // radius is passed for both directions.
        _is6_GaussianBlurImage(src, w, h, 3, w * 3, dst, w * 3, r, r, kBlurFlags);
    });
    return 1;
}

CLayerSharpen::CLayerSharpen()
{
    Name = "Sharpen";
    Key = "sharpen";
    Description = "Sharpening based on removing the Gaussian Blur from an image. Very effective "
                  "tool. Please Zoom to 1:1 to correctly evaluate the amount of Sharpening";
    PreviewKind = 2;
    AddParameter(0, "Amount", 0.3, 0, 2, kParamSlider, 0);
    AddParameter(1, "Radius", 2.5, 0.1, 250, kParamLogSlider, 0);
    AddParameter(2, "Threshold", 0, 0, 255, kParamSlider, 0);
    AddParameter(3, "Note:", 0, 0, 1, kParamCaption, 0);
    AddParameter(4, "Please Zoom to 1:1 to correctly evaluate the amount of Sharpening", 0, 0, 1,
                 kParamNote, 0);
}

int CLayerSharpen::Apply(CQuickBitmap& bitmap, double scale)
{
    // The slider is cut to a whole level before scaling: 10.7 becomes 10, then 2550. The top value
    // 255 gives 65025, still within a 16-bit sample.
    const int threshold = int(GetParamValue(2)) * kSixteenBitPerLevel;
    const double amount = GetParamValue(0), radius = GetParamValue(1) * scale;
    Filter16(bitmap, [=](const WORD* src, WORD* dst, UINT w, UINT h) {
        _is6_UnsharpMaskImage(src, w, h, 3, w * 3, dst, w * 3, threshold, amount, radius,
                              kBlurFlags);
    });
    return 1;
}

CLayerDenoise::CLayerDenoise()
{
    Name = "Noise-Reduction";
    Key = "denoise";
    Description = "Edge preserving advanced Noise Removal. Please set the zoom to 1:1 to properly "
                  "evaluate the effect.";
    PreviewKind = 2;
    AddParameter(0, "Amount", 60, 0, 100, kParamSlider, 0);
    AddParameter(1, "Radius", 6, 1, 20, kParamSlider, 0);
    AddParameter(2, "Filter Type", 0, 0, 1, kParamCaption, 0);
    AddParameter(3, "Softer|Sharper", 0, 0, 1, kParamOptionList, 0);
    AddParameter(4, "Note:", 0, 0, 1, kParamCaption, 0);
    AddParameter(5, "Please Zoom to 1:1 to correctly evaluate the amount of Noise Reduction", 0,
                 0, 1, kParamNote, 0);
}

int CLayerDenoise::Apply(CQuickBitmap& bitmap, double scale)
{
    if (!bitmap.IsValid())
        return 1;
    // Done before the copy, so neither the filter's input nor the bitmap copied back carries
    // hundredths of the old levels.
    bitmap.ClearFraction();
    CQuickBitmap filtered;
    // Copying gives filtered the right size and a buffer of its own, so the filter never writes
    // over pixels it still has to read.
    filtered.Copy(bitmap);
    const UINT w = UINT(bitmap.Width), h = UINT(bitmap.Height);
    // All four bytes of a pixel go through the call, hence 4 channels and a row of w * 4. Amount
    // is truncated to an integer, while the scaled radius stays fractional.
    _is6_BilateralFilterImage(bitmap.Bits, w, h, 4, w * 4, filtered.Bits, w * 4,
                              int(GetParamValue(0)), int(GetParamValue(3)),
                              GetParamValue(1) * scale, kBilateralFlags);
    bitmap.Copy(filtered);
    return 1;
}

CLayerMicroSharpen::CLayerMicroSharpen()
{
    Name = "Micro Contrast";
    Key = "local";
    Description = "Enhance Local contrast of an image";
    // Index 0 is only a caption, so the values Apply reads start at 1.
    AddParameter(0, "Micro Contrast Type", 0, 0, 1, kParamCaption, 0);
    AddParameter(1, "Stronger Shadows|Uniform Enhancer", 1, 0, 1, kParamOptionList, 0);
    AddParameter(2, "Micro-Contrast Radius", 0.4, 0.01, 1, kParamSlider, 0);
    AddParameter(3, "Micro Contrast Strength", 0.6, 0, 1, kParamSlider, 0);
}

int CLayerMicroSharpen::Apply(CQuickBitmap& bitmap, double)
{
    const double strength = GetParamValue(3) * 100;
    // Leaving before ClearFraction keeps the hundredths when strength is 0. The negated test also
    // catches a NaN.
    if (!(strength > 0) || !bitmap.IsValid())
        return 1;
    bitmap.ClearFraction();
    const UINT w = UINT(bitmap.Width), h = UINT(bitmap.Height), row = w * 3;
    // original stays unchanged as the source of the copies, result collects the output, smoothed
    // receives the filtered negative, and inverted is first the filter input and later a blend
    // base.
    CISImageEx original, result, inverted, smoothed;
    original.CopyFromDIB32(bitmap.Bits, w, h);
    result.Copy(original);
    _is6_OverlayImage(result.GetPixels(), w, h, 3, row, original.GetPixels(), w, h, row, 0, 0,
                      1.0, 0, kOverlayNormal, 0);
    inverted.Copy(original);
    inverted.Invert();
    smoothed.Copy(original);
    // At the defaults the call gets 40, 1 and 60. The position Noise-Reduction fills with its
    // amount takes parameter 2 here, and its radius position takes the strength.
    _is6_BilateralFilterImage(inverted.GetPixels(), w, h, 3, row, smoothed.GetPixels(), row,
                              int(GetParamValue(2) * 100), int(GetParamValue(1)), strength,
                              kBilateralFlags);
    inverted.Copy(original);  // now the soft-light of the image with its smoothed negative
    _is6_OverlayImage(inverted.GetPixels(), w, h, 3, row, smoothed.GetPixels(), w, h, row, 0, 0,
                      1.0, 0, kOverlaySoftLight, 0);
    // The soft-light image is blended onto result last, so it has to be finished by this point.
    _is6_OverlayImage(result.GetPixels(), w, h, 3, row, inverted.GetPixels(), w, h, row, 0, 0,
                      1.0, 0, kOverlayOverlay, 0);
    bitmap.FromRGB(result.GetPixels(), int(w), int(h));
    return 1;
}

CLayerPaintery::CLayerPaintery()
{
    Name = "Paint Effect";
    Key = "painter";
    Description = "Simple paint-like effect. Creates painted look.";
    AddParameter(0, "Brush Width", 5, 1, 30, kParamSlider, 1);
    AddParameter(1, "Color Density", 42, 10, 128, kParamSlider, 0);
    AddParameter(2, "Blend Edges", 1, 0, 1, kParamCheckBox, 0);
    AddParameter(3, "Increase Contrast", 1, 0, 1, kParamCheckBox, 0);
}

int CLayerPaintery::Apply(CQuickBitmap& bitmap, double scale)
{
    if (!bitmap.IsValid())
        return 1;
    const int w = bitmap.Width, h = bitmap.Height;
    const size_t bytes = size_t(w) * h * 3;
    std::unique_ptr<BYTE[]> source(new BYTE[bytes]), painted(new BYTE[bytes]);
    bitmap.ToRGB(source.get(), w, h);
    // Scaling down could bring the width below one pixel: 5 at scale 0.1 is 0.5, which is raised
    // to 1. Otherwise fractions are cut, so 2.5 becomes 2.
    const int brush = int(std::max(GetParamValue(0) * scale, 1.0));
    // A check box has maximum 1, so being at the maximum means ticked; both are ticked by default.
    const UINT flags = (IsParamAtMax(2) ? UINT(kOilBlendEdges) : 0u) |
                       (IsParamAtMax(3) ? UINT(kOilIncreaseContrast) : 0u);
    _is6_OilPaintRGB(source.get(), UINT(w), UINT(h), UINT(w) * 3, painted.get(), UINT(w) * 3,
                     brush, int(GetParamValue(1)), flags);
    bitmap.FromRGB(painted.get(), w, h);
    bitmap.ClearFraction();
    return 1;
}

CLayerNoise::CLayerNoise()
{
    Name = "Noise Generate";
    Key = "noise";
    Description = "Generate different noise over solid color. Use as mask with Mask Layer "
                  "blending. Set your zoom to 1:1 to correctly see the level of noise.";
    SourceFlag = 1;
    AddParameter(0, "Gaussian|Negative Exponential|Rayleigh|Uniform|Perlin", 0, 0, 4,
                 kParamOptionList, 0);
    AddParameter(1, "Size", 20, 1, 100, kParamSlider, 0);
    AddParameter(2, "Base Color", 16777215, 0, 16777215, kParamColor, kColourSwatchExtra);
}

int CLayerNoise::Apply(CQuickBitmap& bitmap, double scale)
{
    if (!bitmap.IsValid())
        return 1;
    const UINT w = UINT(bitmap.Width), h = UINT(bitmap.Height);
    CISImageEx image;
    image.CopyFromDIB32(bitmap.Bits, w, h);
    const int option = int(GetParamValue(0));
    // Options 0..3 become types 2..5, so Uniform, option 3, is passed as 5. Perlin has its own
    // constant and does not follow that shift.
    const int type = option == kPerlinOption ? kNoisePerlin : option + kFirstRandomNoiseType;
    // Size is cut to an integer both before and after scaling: 20.9 at scale 0.5 becomes 20, then
    // 10.
    _is6_GenerateColoredNoise(image.GetPixels(), w, h, w * 3, COLORREF(int(GetParamValue(2))),
                              int(int(GetParamValue(1)) * scale), type);
    image.CopyToDIB32(bitmap.Bits, w, h);
    bitmap.ClearFraction();
    return 1;
}
