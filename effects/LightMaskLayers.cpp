// Vignette and Mysterious Light: shading tables blended in outside a blurred ellipse mask.
#include "effects/LightMaskLayers.h"

#include "effects/CLUTfunc.h"
#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"
#include "image/CGaussianRecBlur.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Shades an image outside soft elliptical light areas. Each Apply derives a blur width from the
// image width, has BuildMask draw and blur the ellipses in m_mask, builds 256-entry shading tables
// from the sliders, and mixes table value and original level per pixel through the mask. A side of
// 4 pixels or fewer leaves the mask empty, and Apply then returns without touching the image.
// Apply frees the mask before it returns, so Mask() holds data only after a direct BuildMask call.
constexpr int kSmallestMaskedSide = 4;
// Ties the blur to the image width, so a small preview and the full image look alike: softness 10
// at width 2000 gives 10 x 2000 x 0.005 = 100.
constexpr double kSoftnessPerWidth = 0.005;

using ShadingRow = std::array<BYTE, 256>;

// LightEllipse value (1 - r) x 255 of one pixel, before truncation; 0 outside.
struct LightEllipse {
    // Radii and centre are cut to whole pixels: 400 x 300 with size 0.5 and centre 0.5 gives rx
    // 200, ry 150 and centre (200, 150). Value divides by the radii, so neither may be 0; sides of
    // 5 or more with a size of at least 0.4 keep them at 2 or above.
    LightEllipse(int width, int height, double size, double cx, double cy)
        : rx(int(width * size)), ry(int(height * size)), x0(int(width * cx)), y0(int(height * cy))
    {
    }
    double Value(int x, int y) const
    {
        const double dx = x - x0, dy = y - y0;
        // This is the squared relative distance, so no root is needed and the light falls off as a
        // parabola: halfway to the rim r is 0.25 and the value 191.25.
        const double r = dx * dx / (double(rx) * rx) + dy * dy / (double(ry) * ry);
        return r >= 1 ? 0.0 : (1 - r) * 255;
    }
    int rx, ry, x0, y0;
};

// Entry i: the brightness curve (contrast 0) of i / 255, then a black point k.
ShadingRow MakeShadingRow(double brightness, int blackPoint)
{
    ShadingRow row;
    for (int i = 0; i < 256; ++i) {
        const double x = BrightnessContrastCurve(brightness, 0, i / 255.0);
        // Adding 0.5 makes the truncation round to nearest, and the clamp keeps an out-of-range
        // result from wrapping in the BYTE cast.
        const double v = 255 * LevelsTransfer(blackPoint, 255, 0, 255, 0, x) + 0.5;
        row[size_t(i)] = BYTE(std::clamp(int(v), 0, 255));
    }
    return row;
}

// Each channel goes to its table value where the mask is 0 and stays where it is 255.
void BlendThroughMask(CQuickBitmap& bitmap, const LightMask& mask, const ShadingRow& red,
                      const ShadingRow& green, const ShadingRow& blue)
{
    const int width = bitmap.Width;
    ParallelRows(bitmap.Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* m = mask.Data() + size_t(y) * width;
            // Mask rows count from the top and bitmap rows from the bottom: with height 100, mask
            // row 0 pairs with bitmap row 99.
            const size_t row = size_t(bitmap.Height - 1 - y) * width;
            for (int x = 0; x < width; ++x) {
                const double n = m[x] / 255.0;
                double r, g, b;
                bitmap.GetPixelAt(row + x, r, g, b);
                // With mask 51, n is 0.2; a level of 200 whose table value is 100 becomes 0.8 x
                // 100 + 0.2 x 200 = 120.
                r = (1 - n) * layer_pixels::LookupInterpolated(red.data(), r / 255) + n * r;
                g = (1 - n) * layer_pixels::LookupInterpolated(green.data(), g / 255) + n * g;
                b = (1 - n) * layer_pixels::LookupInterpolated(blue.data(), b / 255) + n * b;
                layer_pixels::SetLevelsAt(bitmap, row + x, r, g, b);
            }
        }
    }, width);
}

}  // namespace

void LightMask::Allocate(int width, int height)
{
    // The trailing () zeroes the bytes, and size_t keeps the product from overflowing int.
    m_mask.reset(new BYTE[size_t(width) * height]());
    m_width = width;
    m_height = height;
}

void LightMask::Free()
{
    m_mask.reset();
    m_width = m_height = 0;
}

CLayerVignette::CLayerVignette()
{
    Name = "Vignette";
    Key = "vignette";
    Description = "Vignette effects adds an edge darkening to the image";
    FramePreview = 1;
    AddParameter(0, "Circle Size", 0.5, 0.4, 1, kParamSlider, 0);
    // A point parameter carries x as its value and y as its extra; Apply reads both. The slot
    // numbers here must match the ones Apply asks for.
    AddParameter(1, "Center ", 0.5, 0, 1, kParamPoint, 0.5);
    AddParameter(2, "Edge Softness", 10, 0, 100, kParamSlider, 0);
    AddParameter(3, "Vignette Shadow Level", 60, 0, 128, kParamSlider, 0);
    AddParameter(4, "Visible Vignette", 50, 0, 128, kParamSlider, 0);
}

void CLayerVignette::BuildMask(int width, int height, double size, double centreX,
                               double centreY, double softness)
{
    // Freed before the size test, so a refused size leaves Data() null instead of an older mask of
    // other dimensions.
    m_mask.Free();
    if (width <= kSmallestMaskedSide || height <= kSmallestMaskedSide)
        return;
    m_mask.Allocate(width, height);
    const LightEllipse e(width, height, size, centreX, centreY);
    BYTE* mask = m_mask.Data();
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x)
                mask[size_t(y) * width + x] = BYTE(e.Value(x, y));
    }, width);
    // The blur mixes neighbouring pixels, so it has to follow the complete ellipse and cannot move
    // into the row loop.
    CGaussianRecBlur().DericheBlur8(mask, width, height, softness, softness, 1);
}

int CLayerVignette::Apply(CQuickBitmap& bitmap, double)
{
    if (!bitmap.IsValid())
        return 1;
    const double softness = GetParamValue(2) * bitmap.Width * kSoftnessPerWidth;
    BuildMask(bitmap.Width, bitmap.Height, GetParamValue(0), GetParamValue(1), GetParamExtra(1),
              softness);
    if (!m_mask.Data())
        return 1;
    // The slider is negated to darken: 50 gives a brightness of about -0.196. One table serves all
    // three channels, so the shading adds no tint of its own.
    const ShadingRow row = MakeShadingRow(-GetParamValue(4) / 255, int(GetParamValue(3)));
    BlendThroughMask(bitmap, m_mask, row, row, row);
    m_mask.Free();
    return 1;
}

CLayerMysterious::CLayerMysterious()
{
    Name = "Mysterious Light";
    Key = "vignette2";
    Description = "Add two light areas on the image and apply 'mysterious' color tint. Favorite "
                  "effect from ZELIM 5";
    FramePreview = 1;
    AddParameter(0, "Light Cone", 0.45, 0.4, 1, kParamSlider, 0);
    AddParameter(1, "Light 1 Position ", 0.75, 0, 1, kParamPoint, 0.31);
    AddParameter(2, "Light 2 Position ", 0.25, 0, 1, kParamPoint, 0.7);
    AddParameter(3, "Light Softness", 50, 0, 100, kParamSlider, 0);
    AddParameter(4, "RGB", 0.7, 0, 1, kParamSpherePad, 0.66);
    AddParameter(5, "Cyan", 12, 0, 128, kParamSlider, 0);
    AddParameter(6, "Magenta", 50, 0, 128, kParamSlider, 0);
    AddParameter(7, "Yellow", 10, 0, 128, kParamSlider, 0);
}

void CLayerMysterious::BuildMask(int width, int height, double size, double light1X,
                                 double light1Y, double light2X, double light2Y, double softness)
{
    m_mask.Free();
    if (width <= kSmallestMaskedSide || height <= kSmallestMaskedSide)
        return;
    m_mask.Allocate(width, height);
    // Both lights share one size, and only their centres differ.
    const LightEllipse first(width, height, size, light1X, light1Y);
    const LightEllipse second(width, height, size, light2X, light2Y);
    BYTE* mask = m_mask.Data();
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                BYTE& m = mask[size_t(y) * width + x];
                m = BYTE(first.Value(x, y));
                const double e = second.Value(x, y);
                // Screening brightens the overlap without passing 255: two values of 100 give 255
                // - 155 x 155 / 255, stored as 160. A second value of 0 would leave m unchanged,
                // so it is skipped.
                if (e > 0)
                    m = BYTE(255 - (255 - e) * (255 - m) / 255);  // screen
            }
    }, width);
    CGaussianRecBlur().DericheBlur8(mask, width, height, softness, softness, 1);
}

int CLayerMysterious::Apply(CQuickBitmap& bitmap, double)
{
    if (!bitmap.IsValid())
        return 1;
    const double softness = GetParamValue(3) * bitmap.Width * kSoftnessPerWidth;
    int d[3];
    layer_pixels::TriangleDistances(GetParamValue(4), GetParamExtra(4), d);
    BuildMask(bitmap.Width, bitmap.Height, GetParamValue(0), GetParamValue(1), GetParamExtra(1),
              GetParamValue(2), GetParamExtra(2), softness);
    if (!m_mask.Data())
        return 1;
    // Each colour slider darkens the channel it is complementary to: cyan red, magenta green,
    // yellow blue. The distance is multiplied before the integer division, so 100 becomes black
    // point 50; dividing first would give 0 for distances below 255.
    const ShadingRow red = MakeShadingRow(-GetParamValue(5) / 255, d[0] * 128 / 255);
    const ShadingRow green = MakeShadingRow(-GetParamValue(6) / 255, d[1] * 128 / 255);
    const ShadingRow blue = MakeShadingRow(-GetParamValue(7) / 255, d[2] * 128 / 255);
    BlendThroughMask(bitmap, m_mask, red, green, blue);
    m_mask.Free();
    return 1;
}
