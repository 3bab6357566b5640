// Eye Catching: photoreceptor compression, tiled equalisation of the luminance, colour scaled
// by the equalised-to-input ratio, vibrance and gamma; for a single photograph also a screen
// brightening and a blend toward grey.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>

using tonemap::ScopedPlane;

namespace {

// Both entry points build a luminance plane, equalise it in tiles into a second plane, and let
// Gain turn the equalised-to-input ratio into one factor that scales all three channels. The HDR
// path compresses radiance first and leaves the final write to WriteGainedColour. The photograph
// path starts from RGB bytes and runs its own pixel loop. The input luminance must stay untouched
// until that last write, because it is the divisor. When a selective mask exists it has already
// absorbed the caller's smoothness, so the equaliser gets this fixed value instead.
constexpr float kMaskedSmoothness = 0.1f;

// A zero input luminance yields gain 0 rather than a division by zero. An empty mask means the
// plain ratio is used; otherwise the mask must hold one entry per pixel, since it shares the index
// of the planes.
inline float Gain(float equalized, float input, const std::vector<BYTE>& mask, size_t i)
{
    const float gain = input != 0 ? equalized / input : 0.0f;
    return mask.empty() ? gain : MaskGain(gain, mask[i]);
}

// c' = screen(c) x b + c x (1 - b): b = 0 keeps the colour, 1 screens it with itself.
inline float ScreenBlend(float c, float b)
{
    // Works on the 0-255 scale: c = 100 with b = 1 gives 255 - 155 x 155 / 255, about 161, and b =
    // 0.5 lands halfway at about 130. The ends hold, as 0 stays 0 and 255 stays 255.
    return (255 - (255 - c) * (255 - c) / 255) * b + (1 - b) * c;
}

}  // namespace

void CToneMappingProc::EyeCatchingFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                          float brightness, float colorSaturation,
                                          float vibrance, float radius, float strength,
                                          float smoothness, float gamma)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    ScopedPlane red(w, h), green(w, h), blue(w, h), Y(w, h), E(w, h);
    tonemap::CompressedPlanes(source, red, green, blue, Y, E, brightness, colorSaturation,
                              [&](int percent) { ReportProgress(percent); });
    const size_t n = E.Size();
    ReportProgress(40);
    const std::vector<BYTE> mask =
        SelectiveFilterMask(red, green, blue, SelectiveFilter, smoothness);
    ReportProgress(50);
    // Tiles of a very small image may not reach every cell: those keep gain 1.
    std::copy(E.cells, E.cells + n, Y.cells);
    // The radius is raised to at least 1. E is the input and Y receives the result, which is why
    // the copy above has to come first.
    TiledHistogramEqualize(E, Y, std::max(radius, 1.0f), strength,
                           mask.empty() ? smoothness : kMaskedSmoothness);
    ReportProgress(90);

    tonemap::WriteGainedColour(dest, red, green, blue, VibranceMode, vibrance, gamma,
                               [&](size_t i) { return Gain(Y.cells[i], E.cells[i], mask, i); });
    ReportProgress(100);
}

void CToneMappingProc::EyeCatchingFromImage(CQuickBitmap& dest, const BYTE* rgb, int width,
                                            int height, float brightness,
                                            float colorSaturation, float vibrance, float radius,
                                            float strength, float smoothness, float gamma)
{
    if (!rgb || !tonemap::DestinationFits(dest, width, height))
        return;
    const int w = width, h = height;
    ReportProgress(0);
    ScopedPlane L(w, h), Q(w, h);
    ReportProgress(20);
    const size_t n = L.Size();
    tonemap::LumaOfBytes(rgb, L);
    ReportProgress(40);
    const std::vector<BYTE> mask = SelectiveFilterMask(rgb, w, h, SelectiveFilter, smoothness);
    ReportProgress(50);
    std::copy(L.cells, L.cells + n, Q.cells);
    TiledHistogramEqualize(L, Q, std::max(radius, 1.0f), strength,
                           mask.empty() ? smoothness : kMaskedSmoothness);
    ReportProgress(90);

    const int mode = VibranceMode;
    // The HDR path hands saturation to the compression stage; here it is a last step towards grey,
    // skipped at 1 and above.
    const bool desaturate = colorSaturation < 1;
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t)y * w + x;
                const double gain = Gain(Q.cells[i], L.cells[i], mask, i);
                const BYTE* p = rgb + i * 3;
                float r = (float)(p[0] / 255.0 * gain), g = (float)(p[1] / 255.0 * gain),
                      b = (float)(p[2] / 255.0 * gain);
                ApplyVibrance(mode, vibrance, r, g, b);
                // GammaStep takes the 0-1 value and ScreenBlend the 0-255 one, so the factor of
                // 255 belongs between them.
                r = ScreenBlend(GammaStep(r, gamma) * 255, brightness);
                g = ScreenBlend(GammaStep(g, gamma) * 255, brightness);
                b = ScreenBlend(GammaStep(b, gamma) * 255, brightness);
                if (desaturate)
                    tonemap::BlendTowardGrey(r, g, b, colorSaturation);
                dest.SetPixelFloat(x, y, r, g, b);
            }
    }, w, tonemap::kMinBandPixels);
    ReportProgress(100);
}
