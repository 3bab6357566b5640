// Helix 2: photoreceptor compression with vibrance and gamma, finished by the bilateral light
// pass. The result always leaves at 8-bit precision.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "platform/base/ParallelRows.h"

using tonemap::ScopedPlane;

namespace {

// Decoded radiance planes are compressed in place, given vibrance and gamma, and written to the
// destination as fractional pixels. The light pass then works on that finished bitmap, so it has
// to come after every pixel is written. With no light strength, DropHundredths takes its place, so
// one of the two closes each completed run.
constexpr int kHelixHaloMode = 1;

}  // namespace

void CToneMappingProc::HelixFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                    float brightness, float colorSaturation, float vibrance,
                                    float gamma, double lightRadius, double lightStrength)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    {
        // The planes live only in this inner block, so they are gone before the light pass begins.
        ScopedPlane red(w, h), green(w, h), blue(w, h), L(w, h);
        DecodeRGBEPlanes(source, red, green, blue, L);
        ReportProgress(10);
        ReportProgress(20);
        PhotoreceptorCompress(red, green, blue, L, brightness, colorSaturation);
        ReportProgress(30);
        const int mode = VibranceMode;
        ParallelRows(h, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = (size_t)y * w + x;
                    float r = red.cells[i], g = green.cells[i], b = blue.cells[i];
                    ApplyVibrance(mode, vibrance, r, g, b);
                    dest.SetPixelFloat(x, y, GammaStep(r, gamma) * 255,
                                       GammaStep(g, gamma) * 255, GammaStep(b, gamma) * 255);
                }
        }, w, tonemap::kMinBandPixels);
    }
    // Strength and radius arrive as fractions and are scaled by 100: a radius of 0.3 becomes 30
    // and a strength of 0.5 becomes 50. Zero or negative strength skips the pass.
    const double strength = lightStrength * 100;
    if (strength > 0)
        BilateralLightPass(dest, (int)(lightRadius * 100), kHelixHaloMode, (float)strength);
    else
        DropHundredths(dest);
    ReportProgress(100);
}
