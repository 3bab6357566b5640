// Enhancer: the luminance through the imaging library's retinex, colour scaled by the
// filtered-to-input ratio, vibrance and gamma, then an optional bilateral micro-contrast pass.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6Filters.h"

using tonemap::ScopedPlane;

namespace {

// The retinex as the method uses it: "Input Contrast Gain" widens the surround (x 50, a
// percentage of the longer side), "Output Contrast Gain" decides how much large-scale light
// stays (2 - 2 x gain); three surrounds 6.8652 apart, 1.024 % clipped at each end, no output
// gamma, all on the 0-255 scale.
constexpr int kRetinexVariant = 0;
constexpr double kSurroundPerInputGain = 50.0;
constexpr double kScaleRatio = 6.8652;
constexpr double kClipPercent = 1.024;
constexpr double kRetinexGamma = 1.0;
constexpr double kRetinexMax = 255.0;
constexpr UINT kRetinexFlags = kRetinexLog | kRetinexClip | kRetinexRelative;  // 1537
constexpr float kEnhancerIntensity = -3.0f;

// Both planes are passed with a row stride of w cells, so the output must have the input's size.
// An output gain of 0 gives 2, 0.75 gives 0.5 and 1 gives 0.
void Retinex(const FloatPlane& input, FloatPlane& output, double inputGain, double outputGain)
{
    const UINT w = (UINT)input.width, h = (UINT)input.height;
    _is6_RetinexImage(input.cells, w, h, w, output.cells, w, kRetinexVariant,
                      inputGain * kSurroundPerInputGain, 2 - 2 * outputGain, kScaleRatio,
                      kClipPercent, kRetinexGamma, kRetinexMax, kRetinexFlags);
}

// Radius and strength arrive as fractions and are passed on times 100, so 0.25 becomes 25. A
// strength of zero or less leaves the picture untouched.
void MicroContrast(CQuickBitmap& dest, double microRadius, double microStrength, int haloMode)
{
    const double strength = microStrength * 100;
    if (strength > 0)
        BilateralLightPass(dest, (int)(microRadius * 100), haloMode, (float)strength);
}

}  // namespace

void CToneMappingProc::EnhancerFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                       float colorSaturation, float vibrance, double inputGain,
                                       double outputGain, double microRadius,
                                       double microStrength, double strength, int haloMode,
                                       float gamma)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    // Without data or a fitting destination nothing is written and no progress is reported.
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    {
        // The five planes live only in this block, so they are gone before the micro-contrast pass
        // starts.
        ScopedPlane red(w, h), green(w, h), blue(w, h), Y(w, h), P(w, h);
        tonemap::CompressedPlanes(source, red, green, blue, Y, P, kEnhancerIntensity,
                                  colorSaturation, [&](int percent) { ReportProgress(percent); });
        ReportProgress(40);
        ReportProgress(50);
        // Reads P and writes Y, so from here on Y holds the filtered luminance, and the gain below
        // is output over input.
        Retinex(P, Y, inputGain, outputGain);
        ReportProgress(90);

        // Strength below 1 mixes the gain with 1: a gain of 1.6 at strength 0.5 becomes 1.3. From
        // 1 upward the gain is used in full.
        const bool weaken = strength < 1;
        tonemap::WriteGainedColour(dest, red, green, blue, VibranceMode, vibrance, gamma,
                                   [&](size_t i) {
            // A zero input would divide by zero, so its gain is set to 0.
            const float gain = P.cells[i] != 0 ? Y.cells[i] / P.cells[i] : 0.0f;
            return weaken ? (float)(gain * strength + (1 - strength)) : gain;
        });
    }
    // Works in place on the finished colours, so it must follow the block that writes them.
    MicroContrast(dest, microRadius, microStrength, haloMode);
    ReportProgress(100);
}

// The 8-bit counterpart of EnhancerFromHDR: luminance comes straight from the bytes, and with no
// strength parameter the retinex gain always applies in full.
void CToneMappingProc::EnhancerFromImage(CQuickBitmap& dest, const BYTE* rgb, int width,
                                         int height, float colorSaturation, float vibrance,
                                         double inputGain, double outputGain,
                                         double microRadius, double microStrength, int haloMode,
                                         float gamma)
{
    if (!rgb || !tonemap::DestinationFits(dest, width, height))
        return;
    const int w = width, h = height;
    ReportProgress(0);
    {
        ScopedPlane Q(w, h), L(w, h);
        ReportProgress(20);
        tonemap::LumaOfBytes(rgb, L);
        ReportProgress(40);
        ReportProgress(50);
        Retinex(L, Q, inputGain, outputGain);
        ReportProgress(90);

        const int mode = VibranceMode;
        const bool desaturate = colorSaturation < 1;
        ParallelRows(h, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = (size_t)y * w + x;
                    // One gain for all three channels keeps their ratios. Luminance 100 filtered
                    // to 150 gives 1.5, so a byte of 102 becomes 0.4 x 1.5 = 0.6. Zero luminance
                    // gives gain 0 instead of a division by zero.
                    const double gain = L.cells[i] != 0 ? Q.cells[i] / L.cells[i] : 0.0;
                    const BYTE* p = rgb + i * 3;
                    float r = (float)(p[0] / 255.0 * gain), g = (float)(p[1] / 255.0 * gain),
                          b = (float)(p[2] / 255.0 * gain);
                    // The order matters: vibrance and gamma work on the scale where 1 is full, and
                    // only then are the values multiplied by 255 for the grey blend and the
                    // bitmap.
                    ApplyVibrance(mode, vibrance, r, g, b);
                    r = GammaStep(r, gamma) * 255;
                    g = GammaStep(g, gamma) * 255;
                    b = GammaStep(b, gamma) * 255;
                    // Saturation acts here only as a reduction; at 1 or above the colour passes
                    // unchanged.
                    if (desaturate)
                        tonemap::BlendTowardGrey(r, g, b, colorSaturation);
                    dest.SetPixelFloat(x, y, r, g, b);
                }
        }, w, tonemap::kMinBandPixels);
    }
    // Runs last because it filters the pixels that all bands have written.
    MicroContrast(dest, microRadius, microStrength, haloMode);
    ReportProgress(100);
}
