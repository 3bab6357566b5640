// Auto-Adaptive: the histogram-adjustment mapping, coloured, gamma-corrected and lit locally by
// a blurred inverted luma laid over it (dark regions lifted, bright ones held back).
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/HistogramToneMapSources.h"
#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "image/CGaussianRecBlur.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr float kRadianceWhiteEfficacy = 179.0f;
constexpr int kBlurReferenceWidth = 650;
constexpr float kOutputGammaOffset = 0.1f;

// The light overlay of a channel c by the inverted-luma mask value m, both 0-255.
double LightOverlay(double c, double m)
{
    return m <= 128 ? 255 - (255 - m) * (255 - c) * 2 / 255 : m * c * 2 / 255;
}

}  // namespace

void CToneMappingProc::AutoAdaptiveFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                           float vivid, float radius, float strength,
                                           float gamma)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    const size_t n = (size_t)w * h;
    ReportProgress(0);

    // The library decodes its input chunk by chunk (the colours times 179; it scales by its own
    // 179 again, a constant exposure of its mapping), so no full float copy is held.
    ReportProgress(30);
    std::unique_ptr<BYTE[]> T(new BYTE[n * 3]);
    // Progress 40 to 70 as the library's steps pass; no pixel with a usable brightness leaves
    // no mapping, and everything a mapping could give would be black.
    if (!HistogramToneMapPixels(RgbeChunks(source, kRadianceWhiteEfficacy), n, T.get(),
                                [this](int stage) { ReportProgress(40 + 10 * stage); }))
        std::memset(T.get(), 0, n * 3);

    const bool lit = strength != 0;
    std::unique_ptr<BYTE[]> M;
    if (lit) {
        M.reset(new BYTE[n]);
        ParallelRows(h, [&](int y0, int y1) {
            for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
                const BYTE* t = T.get() + i * 3;
                M[i] = (BYTE)(255 - (int)(tonemap::kLumaRed * t[0] + tonemap::kLumaGreen * t[1] +
                                          tonemap::kLumaBlue * t[2]));
            }
        }, w, tonemap::kMinBandPixels);
    }
    ReportProgress(80);
    if (lit) {
        CGaussianRecBlur blur;
        blur.RecursiveBlurGray8(M.get(), w, h, radius * std::max(1, w / kBlurReferenceWidth));
    }
    ReportProgress(90);

    const float ge = gamma - kOutputGammaOffset;
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t)y * w + x;
                const BYTE* t = T.get() + i * 3;
                float rgb[3] = {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f};
                ApplyVibrance(kVibranceMedium, vivid, rgb[0], rgb[1], rgb[2]);
                double c[3];
                for (int k = 0; k < 3; ++k)
                    c[k] = GammaStep(rgb[k], ge) * 255.0f;
                if (lit)
                    for (double& v : c)
                        v = strength * LightOverlay(v, M[i]) + (1 - strength) * v;
                dest.SetPixel(x, y, c[0], c[1], c[2]);
            }
    }, w, tonemap::kMinBandPixels);
    ReportProgress(100);
}

void CToneMappingProc::RunAutoAdaptive(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodAutoAdaptive];
    try {
        AutoAdaptiveFromHDR(*dest, *source, (float)set.GetValue(0), (float)set.GetValue(1),
                            (float)set.GetValue(2), (float)Gamma);
    } catch (const std::bad_alloc&) {
        ShowEngineMessage("Memory allocation error!");
    }
}
