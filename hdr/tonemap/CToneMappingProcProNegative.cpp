// PRO Negative Film: CIE Y compressed by the photographic local operator, colour rebuilt from the
// compressed-to-input ratio in XYZ, then display gamma, vibrance and an HSL saturation.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/PhotographicOperator.h"
#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <new>

using tonemap::ScopedPlane;

namespace {

// RunNegativeFilm picks the source and destination for a target, reads the sliders by position and
// calls NegativeFilmFromHDR. That method converts RGBE to XYZ planes, has the operator compress Y
// into a separate plane, and rescales each pixel by the ratio of the two. Y must therefore survive
// the operator unchanged for the second loop. This constant is subtracted from the processor's
// gamma before it is passed on as an offset.
constexpr double kGammaOffset = 0.8;
constexpr int kSmoothScales = 1;
constexpr int kTexturedScales = 8;
constexpr int kLowestScale = 1;
constexpr int kHighestScale = 43;

}  // namespace

void CToneMappingProc::RunNegativeFilm(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodNegativeFilm];
    // Entry 5 is the texture choice: 0 selects one scale, the other choice eight.
    const int scales = (int)set.GetValue(5) == 0 ? kSmoothScales : kTexturedScales;
    try {
        // The arguments do not follow the set's order: entry 0 is the key, entry 3 is phi, and
        // entries 1 and 2 come last as saturation and vibrance.
        NegativeFilmFromHDR(*dest, *source, (float)set.GetValue(0), (float)set.GetValue(3), scales,
                            kLowestScale, kHighestScale, (float)(Gamma - kGammaOffset),
                            (float)set.GetValue(1), (float)set.GetValue(2));
    } catch (const std::bad_alloc&) {
        // Running out of memory ends this run with a message instead of passing the exception to
        // the caller.
        ShowEngineMessage("Memory allocation error!");
    }
}

void CToneMappingProc::NegativeFilmFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float key,
                                           float phi, int scales, int lowestScale, int highestScale,
                                           float gammaOffset, float saturation, float vibrance)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    ReportProgress(0);
    ScopedPlane X(w, h), Y(w, h), Z(w, h);
    ReportProgress(10);
    const BYTE* rgbe = source.GetData();
    const double* exponents = source.GetExponentTable();
    ParallelRows(
        h,
        [&](int y0, int y1) {
            for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
                const BYTE* p = rgbe + i * 4;
                float r = 0, g = 0, b = 0;
                // In RGBE an exponent byte of 0 means black, so the table is not consulted and the
                // pixel stays at 0.
                if (p[3] != 0) {
                    const float f = (float)exponents[p[3]];
                    r = p[0] * f;
                    g = p[1] * f;
                    b = p[2] * f;
                }
                // Linear RGB to XYZ. The weights of the Y row add up to 1, so r = g = b = 1 gives
                // Y = 1.
                X.cells[i] = std::max(0.0f, 0.412424f * r + 0.357579f * g + 0.180464f * b);
                Y.cells[i] = std::max(0.0f, 0.212656f * r + 0.715158f * g + 0.072186f * b);
                Z.cells[i] = std::max(0.0f, 0.019332f * r + 0.119193f * g + 0.950444f * b);
            }
        },
        w, tonemap::kMinBandPixels);
    ReportProgress(30);
    ScopedPlane L(w, h);
    ReportProgress(40);
    // Any other status returns before a pixel is written here, and progress stays at 40.
    if (PhotographicToneMap(Y, L, key, phi, scales, lowestScale, highestScale) != kPhotographicOk)
        return;
    ReportProgress(70);

    // The offset already has 0.8 taken off, so a source gamma of 1 and a processor gamma of 2 give
    // 1 + 1.2 - 1 = 1.2.
    const float ge = source.Gamma + gammaOffset - 1;
    const int mode = VibranceMode;
    const bool resaturate = saturation != 1;
    ParallelRows(
        h,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = (size_t)y * w + x;
                    const float luminance = Y.cells[i];
                    if (luminance == 0) {  // no ratio to scale by
                        dest.SetPixel(x, y, 0, 0, 0);
                        continue;
                    }
                    // One factor for X, Y and Z changes the brightness but keeps the chromaticity;
                    // y1 is simply the compressed luminance again.
                    const float k = L.cells[i] / luminance;
                    const float x1 = k * X.cells[i], y1 = k * luminance, z1 = k * Z.cells[i];
                    // Back to linear RGB. Colours outside the RGB gamut come out negative in a
                    // channel and are cut to 0 before the gamma step.
                    float r = std::max(0.0f, 3.240708f * x1 - 1.537259f * y1 - 0.49857f * z1);
                    float g = std::max(0.0f, -0.969257f * x1 + 1.875995f * y1 + 0.041555f * z1);
                    float b = std::max(0.0f, 0.055636f * x1 - 0.203996f * y1 + 1.057069f * z1);
                    r = GammaStep(r, ge);
                    g = GammaStep(g, ge);
                    b = GammaStep(b, ge);
                    ApplyVibrance(mode, vibrance, r, g, b);
                    r *= 255;
                    g *= 255;
                    b *= 255;
                    // At exactly 1 the trip through HSL is skipped, so the colour takes no
                    // rounding from it.
                    if (resaturate) {
                        float hue, lightness, sat;
                        RgbToHsl(r, g, b, hue, lightness, sat);
                        HslToRgb(hue, lightness, std::clamp(sat * saturation, 0.0f, 360.0f), r, g,
                                 b);
                    }
                    dest.SetPixel(x, y, r, g, b);
                }
        },
        w, tonemap::kMinBandPixels);
    ReportProgress(100);
}
