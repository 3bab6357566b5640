// Vivid Film: photoreceptor compression, soft vibrance and gamma, then an overlay of the image
// with its own blurred, inverted luminance that lifts shadows and tames highlights.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "image/CGaussianRecBlur.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <vector>

using tonemap::ScopedPlane;

namespace {

// The division by this width is in integers, so the blur grows in steps: a width of 1299 still
// gives a factor of 1, and 1300 gives 2.
constexpr int kBlurReferenceWidth = 650;

}  // namespace

// Mask 255 (a dark neighbourhood) doubles a channel, 0 (a bright one) gives 2c - 255, 128
// leaves it nearly alone.
double VividOverlay(double c, double m)
{
    // The halves are multiply and screen, each doubled. With c = 100, a mask of 255 gives 200, and
    // 128 gives about 100.6. The result can leave 0 to 255: c = 200 under a mask of 255 gives 400.
    return m > 128 ? 2 * m * c / 255 : 255 - 2 * (255 - m) * (255 - c) / 255;
}

void CToneMappingProc::VividFilmFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                        float brightness, float saturation, float vibrance,
                                        float lightRadius, float lightStrength, float gamma)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    ReportProgress(0);
    ScopedPlane red(w, h), green(w, h), blue(w, h), L(w, h);
    DecodeRGBEPlanes(source, red, green, blue, L);
    ReportProgress(60);
    PhotoreceptorCompress(red, green, blue, L, brightness, saturation);
    ReportProgress(70);

    // A strength of 0 skips building and blurring the mask as well as the overlay, since the mix
    // would return each channel unchanged.
    const bool light = lightStrength != 0;
    std::vector<BYTE> mask((size_t)w * h);
    if (light)
        ParallelRows(h, [&](int y0, int y1) {
            for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
                // The luminance comes from the compressed colours, not from the decoded plane, so
                // the mask fits the picture being overlaid. A luminance of 0.25 gives 255 - 63 =
                // 192. Clamping precedes the cast, as values above 1 would otherwise wrap round in
                // the byte.
                const double luma = tonemap::kLumaRed * red.cells[i] +
                                    tonemap::kLumaGreen * green.cells[i] +
                                    tonemap::kLumaBlue * blue.cells[i];
                mask[i] = (BYTE)std::clamp(255 - (int)(255 * luma), 0, 255);
            }
        }, w, tonemap::kMinBandPixels);
    const double blurSize = lightRadius * std::max(1, w / kBlurReferenceWidth);
    ReportProgress(80);
    if (light) {
        CGaussianRecBlur blur;
        // The mask is blurred in its own buffer and has to be complete before the pixel loop below
        // reads it.
        blur.RecursiveBlurGray8(mask.data(), w, h, blurSize);
    }

    const double ls = lightStrength;
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t)y * w + x;
                float r = red.cells[i], g = green.cells[i], b = blue.cells[i];
                ApplyVibrance(kVibranceSofter, vibrance, r, g, b);
                double c[3] = {GammaStep(r, gamma) * 255.0f, GammaStep(g, gamma) * 255.0f,
                               GammaStep(b, gamma) * 255.0f};
                // The overlay expects the 0 to 255 scale and so follows gamma. The strength mixes
                // it with the plain channel: c = 100 under a mask of 255 at strength 0.5 gives 0.5
                // * 200 + 0.5 * 100 = 150.
                if (light)
                    for (double& v : c)
                        v = ls * VividOverlay(v, mask[i]) + (1 - ls) * v;
                dest.SetPixel(x, y, c[0], c[1], c[2]);
            }
    }, w, tonemap::kMinBandPixels);
    ReportProgress(100);
}
