// Invert, Tint, Brightness/Contrast, Hue/Saturation/Lightness and Vibrance.
#include "effects/ColorLayers.h"

#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"

#include <algorithm>
#include <cmath>

using layer_pixels::ForEachPixel;

namespace {

// Adjusts colour pixel by pixel, with no pixel depending on its neighbours. An Apply method reads
// its parameters first and then passes a lambda to ForEachPixel, which hands it the channels as
// fractional levels to change in place. Brightness and contrast share one curve function, the hue
// layer converts to hue, lightness and saturation and back, and the vibrance layer passes its
// amount to VibranceKernel. In the hue layer a full colour circle is 255 units, while the vibrance
// kernel uses 360 degrees.
constexpr double kHueDegreesTo255 = 0.7083333333333334;  // 255 / 360
constexpr double kInvSqrt2Pi = 0.3989422804014327;

}  // namespace

// Takes x as a level of 0 to 1, with b from -0.5 to 0.5 and k from -1 to 1 as CLayerBrContrast
// passes them. Brightness is applied first, then contrast bends the result around the middle.
double BrightnessContrastCurve(double b, double k, double x)
{
    // Moves x part of the way to white or black, so it stays within 0 to 1: 0.4 becomes 0.7 at b =
    // 0.5 and 0.2 at b = -0.5.
    x = b >= 0 ? x + (1 - x) * b : x * (1 + b);
    const bool upper = x > 0.5;
    // Distance from the nearer end, so one power curve serves both halves. The floor at 0 keeps
    // pow from getting a negative base.
    const double d = std::max(upper ? 1 - x : x, 0.0);
    double p;
    if (k >= 0)
        p = k > 0.9 ? 10 : 1 / (1 - k);
    else
        p = 1 + k;
    // With k = 0.5 the exponent is 2, so 0.25 drops to 0.125 and 0.75 rises to 0.875. With k = -1
    // it is 0 and every level lands on 0.5.
    const double e = 0.5 * std::pow(2 * d, p);
    return upper ? 1 - e : e;
}

CLayerInvert::CLayerInvert()
{
    Name = "Invert";
    Key = "invert";
    Description = "Inverts Image or just each channels separately.";
    AddParameter(0, "Invert R Channel", 1, 0, 1, kParamCheckBox, 0);
    AddParameter(1, "Invert G Channel", 1, 0, 1, kParamCheckBox, 0);
    AddParameter(2, "Invert B Channel", 1, 0, 1, kParamCheckBox, 0);
}

int CLayerInvert::Apply(CQuickBitmap& bitmap, double)
{
    const bool ir = IsParamAtMax(0), ig = IsParamAtMax(1), ib = IsParamAtMax(2);
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        if (ir)
            r = 255 - r;
        if (ig)
            g = 255 - g;
        if (ib)
            b = 255 - b;
    });
    return 1;
}

CLayerTint::CLayerTint()
{
    Name = "Tint";
    Key = "tint";
    Description = "Tint the image by shifting its RGB value - a good tool to create Sepia and "
                  "other tones";
    AddParameter(0, "R Shift", 30, -50, 50, kParamSlider, 0);
    AddParameter(1, "G Shift", 0, -50, 50, kParamSlider, 0);
    AddParameter(2, "B Shift", -30, -50, 50, kParamSlider, 0);
}

int CLayerTint::Apply(CQuickBitmap& bitmap, double)
{
    const double dr = GetParamValue(0), dg = GetParamValue(1), db = GetParamValue(2);
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        // Shifts are in levels and may leave the range: 240 with a shift of 30 is handed back as
        // 270.
        r += dr;
        g += dg;
        b += db;
    });
    return 1;
}

CLayerBrContrast::CLayerBrContrast()
{
    Name = "Brightness/Contrast";
    Key = "contrast";
    Description = "Brightness and Contrast settings, good for quick adjustments.";
    AddParameter(0, "Brightness", 0, -100, 100, kParamSlider, 0);
    AddParameter(1, "Contrast", 0, -100, 100, kParamSlider, 0);
    AddParameter(2, "Apply to Luminance Only", 1, 0, 1, kParamCheckBox, 0);
    AddParameter(3, "Reset", 1, 0, 1, kParamButtonRow, 0);
}

int CLayerBrContrast::Apply(CQuickBitmap& bitmap, double)
{
    const double b = GetParamValue(0) * 0.005, k = GetParamValue(1) * 0.01;
    // The curve changes nothing at these settings, so the colour conversion and its rounding are
    // avoided too.
    if (b == 0 && k == 0)
        return 1;
    // The curve depends on one level only; tabulating would lose the hundredths, so it is
    // evaluated per channel.
    if (IsParamAtMax(2)) {
        ForEachPixel(bitmap, [=](double& r, double& g, double& bl) {
            // From here r holds the luma, which alone goes through the curve; the two chroma
            // values pass through unchanged.
            RgbToYCbCr(r, g, bl);
            r = 255 * BrightnessContrastCurve(b, k, r / 255);
            YCbCrToRgb(r, g, bl);
        });
    } else {
        ForEachPixel(bitmap, [=](double& r, double& g, double& bl) {
            r = 255 * BrightnessContrastCurve(b, k, r / 255);
            g = 255 * BrightnessContrastCurve(b, k, g / 255);
            bl = 255 * BrightnessContrastCurve(b, k, bl / 255);
        });
    }
    return 1;
}

int CLayerBrContrast::OnParameterButton(int, int)
{
    // The luminance box keeps its state.
    SetParamValue(0, 0);
    SetParamValue(1, 0);
    return 1;
}

CLayerHueSat::CLayerHueSat()
{
    Name = "Hue/Saturation/Lightness";
    Key = "hue2";
    Description = "Adjust Hue/Saturation/Lightness. Alternatively you can use colorize to make a "
                  "single tone image.";
    AddParameter(0, "Hue", 0, -180, 180, kParamSlider, 0);
    AddParameter(1, "Saturation", 0, -100, 100, kParamSlider, 0);
    AddParameter(2, "Lightness", 0, -100, 100, kParamSlider, 0);
    AddParameter(3, "Colorize", 0, 0, 1, kParamCheckBox, 0);
    AddParameter(4, "Reset", 0, 0, 1, kParamButtonRow, 0);
}

// Takes levels of 0 to 255 and returns all three results on that same scale. (255, 127.5, 0) gives
// lightness 127.5, saturation 255 and hue 21.25.
void CLayerHueSat::ToHsl(double r, double g, double b, double& hue, double& lightness,
                         double& saturation)
{
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double s = mx + mn;
    lightness = s / 2;
    if (mx == mn) {
        hue = 0;
        saturation = 0;
        return;
    }
    const double range = mx - mn;
    // Neither divisor can be 0: the levels sum to at most 510, and the sum is above 0 once highest
    // and lowest differ.
    saturation = lightness >= 128 ? range * 255 / (511 - mx - mn) : range * 255 / s;
    double h;
    if (r == mx)
        h = (g - b) / range;
    else if (g == mx)
        h = (b - r) / range + 2;
    else
        h = (r - g) / range + 4;
    // A sixth of the circle is 42.5 units.
    h *= 42.5;
    if (h < 0)
        h += 255;
    else if (h > 255)
        h -= 255;
    hue = h;
}

// Expects m1 and m2 as fractions and returns a level. A single wrap suffices, since callers shift
// a hue of 0 to 255 by 85 at most. The clamp also catches the overshoot of a raised saturation.
double CLayerHueSat::HueToChannel(double m1, double m2, double h)
{
    if (h > 255)
        h -= 255;
    else if (h < 0)
        h += 255;
    double v;
    if (h < 42.5)
        v = m1 + (m2 - m1) * h / 42.5;
    else if (h < 127.5)
        v = m2;
    else if (h < 170)
        v = m1 + (m2 - m1) * (170 - h) / 42.5;
    else
        v = m1;
    return std::clamp(v * 255, 0.0, 255.0);
}

int CLayerHueSat::Apply(CQuickBitmap& bitmap, double)
{
    const double hue = GetParamValue(0);
    const double sat = std::clamp(GetParamValue(1) * 2.55, -255.0, 255.0);
    const double light = GetParamValue(2) * 1.27;
    const bool colorize = IsParamAtMax(3);
    const double wantedExtra = colorize ? 20 : 0;
    // Written only on a change, so repeated renders with the same box state do not ask for another
    // panel refresh.
    if (GetParamExtra(0) != wantedExtra) {
        SetParamExtra(0, wantedExtra);
        PanelRefresh = 1;
    }
    // Slider positions of -180 to 180 cover the whole circle, with 0 at 127.5. When not
    // colorizing, the slider is a shift instead, at most half a circle, so one wrap below is
    // enough.
    const double colorizeHue = (hue + 180) * kHueDegreesTo255;
    const double hueShift = hue * kHueDegreesTo255;
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        double H, L, S;
        if (colorize) {
            S = 128;
            L = (r + g + b) / 3;
            H = colorizeHue;
        } else {
            ToHsl(r, g, b, H, L, S);
            H += hueShift;
            if (H < 0)
                H += 255;
            else if (H > 255)
                H -= 255;
        }
        // Moves lightness towards white or black: at +100 light is 127, and 100 becomes about
        // 177.2.
        const double l2 = light >= 0 ? L + (255 - L) * light / 255 : L * (light + 255) / 255;
        // Slider -100 removes all saturation, 0 keeps it and +100 doubles it.
        const double s2 = (sat + 255) * S / 255;
        if (s2 == 0) {
            r = g = b = l2;
            return;
        }
        // m2 and m1 are fractions, hence the division by 65025, which is 255 squared. Lightness
        // 127.5 with saturation 255 gives m2 = 1 and m1 = 0; hue 21.25 then yields 255, 127.5 and
        // 0.
        const double m2 = l2 >= 128 ? (l2 + s2 - l2 * s2 / 255) / 255 : (s2 + 255) * l2 / 65025;
        const double m1 = l2 * 2 / 255 - m2;
        r = HueToChannel(m1, m2, H + 85);
        g = HueToChannel(m1, m2, H);
        b = HueToChannel(m1, m2, H - 85);
    });
    return 1;
}

int CLayerHueSat::OnParameterButton(int, int)
{
    // Index 3 is the Colorize box, so it is switched off as well, and the next Apply restores the
    // hue slider's extra value.
    for (int i = 0; i < 4; ++i)
        SetParamValue(i, 0);
    return 1;
}

CLayerVibrance::CLayerVibrance()
{
    Name = "Vibrance";
    Key = "vibrance";
    Description =
        "Increase Saturation without over-saturating the whole image, but don't go too high.";
    AddParameter(0, "Amount", 1, 0, 5, kParamSlider, 0);
}

int CLayerVibrance::Apply(CQuickBitmap& bitmap, double)
{
    VibranceKernel(bitmap, GetParamValue(0));
    return 1;
}

void VibranceKernel(CQuickBitmap& bitmap, double amount)
{
    const double boost = amount * 0.25 * kInvSqrt2Pi;
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        const double v = std::max({r, g, b}), mn = std::min({r, g, b});
        double s = 0, h = 0;
        // Black has no saturation to compute and would divide by zero.
        if (v != 0) {
            const double range = v - mn;
            s = range / v;
            if (range != 0) {
                if (r == v)
                    h = (g - b) / range;
                else if (g == v)
                    h = (b - r) / range + 2;
                else
                    h = (r - g) / range + 4;
                h *= 60;
                if (h < 0)
                    h += 360;
            }
        }
        // Puts a bell curve over saturation with its peak at 0.5. Amount 1 adds about 0.1 there
        // and almost nothing near 0 or 1, so greys and strong colours hardly change.
        const double z = 10 * s - 5;
        const double s2 = s + boost * std::exp(-z * z / 2);
        if (s2 == 0) {
            r = g = b = v;
            return;
        }
        // Splits the hue into one of six sectors and the position f inside it. The highest channel
        // keeps v, p is the lowest, and q and t fall and rise across the sector. (200, 100, 100)
        // at amount 1 has saturation raised from 0.5 to about 0.6 and becomes roughly (200, 80,
        // 80).
        const int i = int(h / 60);
        const double f = h / 60 - i;
        const double p = (1 - s2) * v, q = (1 - f * s2) * v, t = (1 - (1 - f) * s2) * v;
        switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    });
}
