// BW Filter, Polarizer Filter and Orton Filter, and the weight triangle they share.
#include "effects/ChannelWeightLayers.h"

#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"
#include "image/CGaussianRecBlur.h"

#include <algorithm>
#include <cmath>

using layer_pixels::ForEachPixel;

namespace {

// Three filters steered by a point on a pad. TriangleDistances measures how far the point lies
// from three corners and TriangleWeights turns the distances into weights, which the filters use
// to mix the channels. The polarizer and Orton layers go through NormalisedWeights, while the BW
// layer does its own scaling. BW and the polarizer finish in one pass over the pixels; Orton adds
// a second pass that multiplies the picture by a blurred copy of itself.
constexpr int kCorners[3][2] = {{0, 255}, {127, 0}, {255, 255}};
constexpr double kResetPoint = 0.38;

enum BwMix { kBwLinear = 0, kBwHeavySky = 1, kBwHardLight = 2 };

// Weights divided by their sum when it is above 0, a third each otherwise.
void NormalisedWeights(const CLayer& layer, double w[3])
{
    layer_pixels::TriangleWeights(layer.GetParamValue(2), layer.GetParamExtra(2), w);
    const double sum = w[0] + w[1] + w[2];
    for (int i = 0; i < 3; ++i)
        w[i] = sum > 0 ? w[i] / sum : 0.3333;
}

}  // namespace

namespace layer_pixels {

void TriangleDistances(double value, double extra, int distances[3])
{
    // The pad's 0 to 1 becomes a whole position of 0 to 255, cut rather than rounded: 0.383 gives
    // 97.
    const int px = std::clamp(int(value * 255), 0, 255);
    const int py = std::clamp(int(extra * 255), 0, 255);
    for (int i = 0; i < 3; ++i) {
        const double dx = px - kCorners[i][0], dy = py - kCorners[i][1];
        distances[i] = int(std::sqrt(dx * dx + dy * dy));
    }
}

void TriangleWeights(double value, double extra, double weights[3])
{
    int d[3];
    TriangleDistances(value, extra, d);
    // A corner itself gives weight 1, and a distance of 255 or more gives 0. The default point
    // (0.38, 0.383) lies at (96, 97), with distances 184, 101 and 224 and so weights of about
    // 0.278, 0.604 and 0.122.
    for (int i = 0; i < 3; ++i)
        weights[i] = std::max(0.0, 1 - d[i] / 255.0);
}

}  // namespace layer_pixels

CLayerBW::CLayerBW()
{
    Name = "BW Filter";
    Key = "bw";
    Description = "Desaturate image while allowing you to set the weighting of the channels. The "
                  "default weighting is the common intensity formula that heavily favors green "
                  "channel";
    AddParameter(0, "Desaturation %", 100, 0, 100, kParamSlider, 0);
    AddParameter(1, "Color Weights", 0, 0, 1, kParamCaption, 0);
    AddParameter(2, "RGB", 0.38, 0, 1, kParamSpherePad, 0.383);
    AddParameter(3, "Reset", 1, 0, 1, kParamButtonRow, 0);
    AddParameter(4, "Linear|BW Heavy Sky|BW Hard Light", 0, 0, 2, kParamOptionList, 0);
}

int CLayerBW::Apply(CQuickBitmap& bitmap, double)
{
    double w[3];
    layer_pixels::TriangleWeights(GetParamValue(2), GetParamExtra(2), w);
    const double sum = w[0] + w[1] + w[2];
    // Scales down but not up. The pad point (0, 0) has weights 0, 0.502 and 0, so linear mode
    // turns white into 128 instead of stretching it to 255.
    if (sum > 1)
        for (double& v : w)
            v /= sum;
    const float k = float(GetParamValue(0) * 0.01);
    const int mode = int(GetParamValue(4));
    const double w1 = w[0], w2 = w[1], w3 = w[2];
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        double f;
        // Half of blue's lead over red and over green is taken away: (100, 100, 200) loses 100,
        // while (200, 200, 100) gains 100. The floor at 0 catches strong blues.
        if (mode == kBwHeavySky)
            f = std::max(0.0, w1 * r + w2 * g + w3 * b + 0.001 - 0.5 * ((b - r) + (b - g)));
        else if (mode == kBwHardLight)
            f = std::max(0.0, w1 * r + w3 * g + w2 * b - std::trunc(1.6 * (b - (r + g) / 2)));
        else
            f = w1 * r + w3 * g + w2 * b;
        // At 100 % the grey replaces the pixel outright; below that it is mixed with the original
        // colour.
        if (k == 1.0f) {
            r = g = b = f;
        } else {
            r = r * (1 - k) + k * f;
            g = g * (1 - k) + k * f;
            b = b * (1 - k) + k * f;
        }
    });
    return 1;
}

int CLayerBW::OnParameterButton(int, int)
{
    // The mix chosen in parameter 4 is left alone.
    SetParamValue(0, 100);
    SetParamValue(2, kResetPoint);
    SetParamExtra(2, kResetPoint);
    return 1;
}

CLayerPolarizer::CLayerPolarizer()
{
    Name = "Polarizer Filter";
    Key = "polarize";
    Description = "Create light polarizing effect. When combined with BW filter it can create an "
                  "infrared simulation";
    AddParameter(0, "Strength", 85, 0, 100, kParamSlider, 0);
    AddParameter(1, "Polarize Light", 0, 0, 2, kParamCaption, 0);
    AddParameter(2, "RGB", 0.8, 0, 1, kParamSpherePad, 0.8);
}

int CLayerPolarizer::Apply(CQuickBitmap& bitmap, double)
{
    double w[3];
    NormalisedWeights(*this, w);
    const double s = GetParamValue(0) * 0.01;
    const double w1 = w[0], w2 = w[1], w3 = w[2];
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        // Measures how far the weighted channels stand out from the others. It is 0 for greys, and
        // also when the three weights are equal, as the terms then cancel. With w3 = 1, (100, 100,
        // 200) gives 100, so full strength yields (0, 0, 100). One amount leaves all channels,
        // which keeps their differences.
        const double d =
            0.5 * (w3 * (2 * b - r - g) + w2 * (2 * g - r - b) + w1 * (2 * r - g - b));
        r = (r - d) * s + r * (1 - s);
        g = (g - d) * s + g * (1 - s);
        b = (b - d) * s + b * (1 - s);
    });
    return 1;
}

CLayerOrton::CLayerOrton()
{
    Name = "Orton Filter";
    Key = "orton";
    Description = "Orton effect will creates slightly out of focus misty image.";
    AddParameter(0, "Orton Radius ", 70, 0, 100, kParamSlider, 0);
    AddParameter(1, "Light Tonality", 0, 0, 1, kParamCaption, 0);
    AddParameter(2, "RGB", 0.38, 0, 1, kParamColorPad, 0.383);
    AddParameter(3, "Reset", 1, 0, 1, kParamButtonRow, 0);
}

int CLayerOrton::Apply(CQuickBitmap& bitmap, double scale)
{
    if (!bitmap.IsValid())
        return 1;
    double w[3];
    NormalisedWeights(*this, w);
    // Radius 70 gives 35 at full scale and 17.5 at half scale, so a reduced picture is blurred in
    // proportion.
    const float size = float(GetParamValue(0)) * 0.001f * 500.0f * float(scale);
    const double w1 = w[0], w2 = w[1], w3 = w[2];
    ForEachPixel(bitmap, [=](double& r, double& g, double& b) {
        double y = r, cb = g, cr = b;
        // Computed from the RGB values before they are converted in place. It then replaces the
        // luma, so brightness follows the pad and colour follows the pixel.
        const double luma = std::min(w1 * r + w2 * g + w3 * b + 0.001, 255.0);
        RgbToYCbCr(y, cb, cr);
        y = luma;
        YCbCrToRgb(y, cb, cr);
        // After the conversion back, y, cb and cr hold red, green and blue. Each is screened with
        // itself, which brightens the middle: 128 becomes 191.75, while 0 and 255 stay.
        r = 255 - (255 - y) * (255 - y) / 255;
        g = 255 - (255 - cb) * (255 - cb) / 255;
        b = 255 - (255 - cr) * (255 - cr) / 255;
    });
    CQuickBitmap soft;
    // Copied after the first pass, so the blur works on the brightened picture.
    soft.Copy(bitmap);
    CGaussianRecBlur().RecursiveBlurRGB8(soft.Bits, soft.Width, soft.Height, size, 4);
    // The blur worked on the 8-bit levels alone, so finer parts kept beside them would no longer
    // match.
    soft.ClearFraction();
    const BYTE* blurred = soft.Bits;
    const int width = bitmap.Width;
    BYTE* bits = bitmap.Bits;
    BYTE* fraction = bitmap.Fraction;
    // Rows can run in parallel because a pixel is written from its own levels and from the
    // finished blur, which is no longer changed.
    ParallelRows(bitmap.Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const size_t first = size_t(y) * width;
            for (int x = 0; x < width; ++x) {
                const size_t i = first + x;
                double level[3];
                for (int c = 0; c < 3; ++c) {
                    // The fraction plane has three entries per pixel against four bytes in the
                    // bits, and may be absent, in which case it counts as 0.
                    const BYTE h = fraction ? fraction[i * 3 + c] : 0;
                    // Multiplies sharp by blurred: 200 over a blurred 100 gives 78.4.
                    level[c] = quick_levels::Level(bits[i * 4 + c], h) * blurred[i * 4 + c] / 255;
                }
                layer_pixels::SetLevelsAt(bitmap, i, level[2], level[1], level[0]);
            }
        }
    }, width);
    return 1;
}

int CLayerOrton::OnParameterButton(int, int)
{
    // The button row has a single effect: radius and pad point go back, whichever button was
    // pressed.
    SetParamValue(0, 70);
    SetParamValue(2, kResetPoint);
    SetParamExtra(2, kResetPoint);
    return 1;
}
