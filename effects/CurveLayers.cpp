// Curves, Color Equalizer, Hue Shift and Levels, and the HLS conversions the hue curves use.
#include "effects/CurveLayers.h"

#include "effects/CLUTfunc.h"
#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"

#include <algorithm>
#include <cstring>

using layer_pixels::ForEachPixel;
using layer_pixels::LookupCurve;

namespace {

// Curves and Levels pass each channel through a 256-entry table. Color Equalizer and Hue Shift
// convert the pixel to hue, lightness and saturation on 0..360, look up a byte table by hue and
// add the entry as an offset before converting back. The curve constructors fill the table and add
// end points that describe the same line; Apply later fetches it with GetTable. Pixels change in
// place inside ForEachPixel, which clamps, so the conversions may return levels slightly outside
// 0..255.
constexpr BYTE kNeutralEntry = 128;
constexpr int kResetAllButton = 1;

enum LevelsChannel { kLevelsAll = 0, kLevelsRed = 1, kLevelsGreen = 2, kLevelsBlue = 3 };

// Curve value v (0..255) as a move on the 0..360 scale: 128 leaves the pixel as it was.
double CurveOffset(double v) { return (v / 256 - 0.5) * 360; }

// The hue-indexed curve moves each pixel's saturation (clamped) or its hue (wrapped once by
// the conversion back).
enum class HueCurveTarget { kSaturation, kHue };

// Returns 0 with the bitmap untouched when there is no table, otherwise 1. The target is a
// template argument, so the choice is made at compile time and not for each pixel.
template <HueCurveTarget kTarget>
int ApplyHueCurve(const BYTE* table, CQuickBitmap& bitmap)
{
    if (!table)
        return 0;
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        double h, l, s;
        CLayer::RgbToHls(r, g, b, h, l, s);
        // Hue 240 reads the table at 240 / 360, about entry 170; an entry of 192 there gives (192
        // / 256 - 0.5) * 360 = 90.
        const double offset =
            CurveOffset(layer_pixels::LookupInterpolated(table, double(float(h / 360))));
        if constexpr (kTarget == HueCurveTarget::kSaturation)
            s = std::clamp(s + offset, 0.0, 360.0);
        else
            h += offset;
        CLayer::HlsToRgb(h, l, s, r, g, b);
    });
    return 1;
}

}  // namespace

void CLayer::RgbToHls(double r, double g, double b, double& hue, double& lightness,
                      double& saturation)
{
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double sum = mx + mn;
    // Adding half the divisor raises the result by 0.5, since doubles do not truncate: black gives
    // 0.5 and white 360.5.
    lightness = (sum * 360 + 255) / 510;
    // Must come before the divisions below: range would be 0, and so would one of the saturation
    // divisors for black or white.
    if (mx == mn) {
        saturation = 0;
        // Greys have no hue of their own, so the hue curves look them up at the same entry as pure
        // blue.
        hue = 240;
        return;
    }
    const double range = mx - mn;
    if (lightness <= 180)
        saturation = (range * 360 + sum / 2) / sum;
    else
        saturation = (range * 360 + (510 - sum) / 2) / (510 - sum);
    // Each value is the channel's distance below the maximum, 0..60 plus 0.5; the 0.5 cancels in
    // the differences. For 255, 128, 0 they are 0.5, 30.4 and 60.5, giving hue 30.1.
    const double rd = ((mx - r) * 60 + range / 2) / range;
    const double gd = ((mx - g) * 60 + range / 2) / range;
    const double bd = ((mx - b) * 60 + range / 2) / range;
    double h;
    if (r == mx)
        h = bd - gd;
    else if (g == mx)
        h = 120 + rd - bd;
    else
        h = 240 + gd - rd;
    // Only the red case can go negative: magenta 255, 0, 255 gives -60, which becomes 300.
    if (h < 0)
        h += 360;
    else if (h > 360)
        h -= 360;
    hue = h;
}

// Height of one channel around the hue circle: rising over 0..60, high up to 180, falling until
// 240, then low. It wraps only once, so h must lie within -360..720; a shifted hue plus or minus
// 120 stays inside that.
double CLayer::HueToRgb(double low, double high, double h)
{
    if (h < 0)
        h += 360;
    else if (h > 360)
        h -= 360;
    if (h < 60)
        return low + ((high - low) * h + 30) / 60;
    if (h < 180)
        return high;
    if (h < 240)
        return low + ((high - low) * (240 - h) + 30) / 60;
    return low;
}

void CLayer::HlsToRgb(double h, double l, double s, double& r, double& g, double& b)
{
    // Hue is ignored here, so Hue Shift keeps greys grey whatever the curve says.
    if (s == 0) {
        r = g = b = l * 255 / 360;
        return;
    }
    // high and low lie evenly around l. With l 180 and s 360 they are 360.5 and -0.5, and the top
    // channel comes out near 255.85.
    const double high = l <= 180 ? (l * (360 + s) + 180) / 360 : l + s - (l * s + 180) / 360;
    const double low = 2 * l - high;
    r = (HueToRgb(low, high, h + 120) * 255 + 180) / 360;
    g = (HueToRgb(low, high, h) * 255 + 180) / 360;
    b = (HueToRgb(low, high, h - 120) * 255 + 180) / 360;
}

CLayerCurves::CLayerCurves()
{
    Name = "Curves";
    Key = "curves";
    Description = "Apply Curves to Image. You can edit the curves in the graph by adding and "
                  "moving points. To delete point Right-click on it";
    // Entry i holds i, the same straight line as the two end points; change both together.
    BYTE* table = CreateTable();
    for (int i = 0; i < kLayerTableSize; ++i)
        table[i] = BYTE(i);
    AddCurvePoint(0, 0);
    AddCurvePoint(1, 1);
}

int CLayerCurves::Apply(CQuickBitmap& bitmap, double)
{
    const BYTE* table = GetTable();
    if (!table)
        return 0;
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        r = LookupCurve(table, r);
        g = LookupCurve(table, g);
        b = LookupCurve(table, b);
    });
    return 1;
}

CLayerCurvesEQ::CLayerCurvesEQ()
{
    Name = "Color Equalizer";
    Key = "curveseq";
    Description = "You can increase and decrease saturation of different part of spectra by "
                  "adding and moving points on the curve. To delete point Right-click on it";
    // Entry 128 is an offset of 0 and matches the curve points at half height.
    std::memset(CreateTable(), kNeutralEntry, kLayerTableSize);
    AddCurvePoint(0, 0.5);
    AddCurvePoint(1, 0.5);
}

int CLayerCurvesEQ::Apply(CQuickBitmap& bitmap, double)
{
    return ApplyHueCurve<HueCurveTarget::kSaturation>(GetTable(), bitmap);
}

CLayerCurvesHue::CLayerCurvesHue()
{
    Name = "Hue Shift";
    Key = "hueshift";
    Description = "You can shift HUE of different part of spectra by adding and moving points on "
                  "the curve. You can for example turn sky red by moving the curve from blue "
                  "parts up into a red zone. To delete point Right-click on it";
    std::memset(CreateTable(), kNeutralEntry, kLayerTableSize);
    AddCurvePoint(0, 0.5);
    AddCurvePoint(1, 0.5);
}

int CLayerCurvesHue::Apply(CQuickBitmap& bitmap, double)
{
    return ApplyHueCurve<HueCurveTarget::kHue>(GetTable(), bitmap);
}

CLayerLevels::CLayerLevels()
{
    Name = "Levels";
    Key = "levels";
    Description = "Adjusts and Manipulates the tonal range of an image using Histogram view.";
    // The first argument is the index that Apply and OnParameterButton use, so reordering rows
    // means changing those too. Rows 1 and 5 are captions and are never read.
    AddParameter(0, "RGB Channels|Red Channel|Green Channel|Blue Channel", 0, 0, 3,
                 kParamChoiceList, 0);
    AddParameter(1, "Input Levels", 0, 0, 1, kParamCaption, 0);
    AddParameter(2, "Shadow", 0, 0, 255, kParamSlider, 0);
    AddParameter(3, "Midtones (Gamma)", 1, 0.1, 10, kParamGammaSlider, 0);
    AddParameter(4, "Highlights", 255, 0, 255, kParamSlider, 0);
    AddParameter(5, "Output Levels", 0, 0, 1, kParamCaption, 0);
    AddParameter(6, "Shadow", 0, 0, 255, kParamSlider, 0);
    AddParameter(7, "Highlights", 255, 0, 255, kParamSlider, 0);
    AddParameter(8, "Reset All|Reset Gamma", 0, 0, 2, kParamButtonRow, 0);
}

int CLayerLevels::Apply(CQuickBitmap& bitmap, double)
{
    const int channel = int(GetParamValue(0));
    const int inBlack = int(GetParamValue(2)), inWhite = int(GetParamValue(4));
    const int outBlack = int(GetParamValue(6)), outWhite = int(GetParamValue(7));
    const double gamma = GetParamValue(3);
    CLUTfunc lut;
    // Comes first because the tests below rebuild only the chosen channels: with channel 2 only
    // green is replaced.
    lut.SetIdentity();
    if (channel == kLevelsAll || channel == kLevelsRed)
        lut.BuildRedLevels(inBlack, inWhite, outBlack, outWhite, gamma);
    if (channel == kLevelsAll || channel == kLevelsGreen)
        lut.BuildGreenLevels(inBlack, inWhite, outBlack, outWhite, gamma);
    if (channel == kLevelsAll || channel == kLevelsBlue)
        lut.BuildBlueLevels(inBlack, inWhite, outBlack, outWhite, gamma);
    // The lambda copies these pointers, not the tables, so lut must stay alive until ForEachPixel
    // returns.
    const int* red = lut.Red;
    const int* green = lut.Green;
    const int* blue = lut.Blue;
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        r = layer_pixels::LookupInterpolated(red, r / 255);
        g = layer_pixels::LookupInterpolated(green, g / 255);
        b = layer_pixels::LookupInterpolated(blue, b / 255);
    });
    return 1;
}

int CLayerLevels::OnParameterButton(int, int button)
{
    // Gamma is reset below for either button; only Reset All also restores the channel choice and
    // the four level sliders.
    if (button == kResetAllButton) {
        SetParamValue(0, 0);
        SetParamValue(2, 0);
        SetParamValue(4, 255);
        SetParamValue(6, 0);
        SetParamValue(7, 255);
    }
    SetParamValue(3, 1);
    return 1;
}
