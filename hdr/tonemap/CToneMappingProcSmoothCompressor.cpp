// Smooth Compressor: three photoreceptor prints (centre, dodged, burned) blended through
// blurred luminance masks, the blend's luminance stretched between two percentiles, optional
// extra saturation and gamma.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "image/CGaussianRecBlur.h"
#include "image/CHistogram.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using tonemap::ScopedPlane;

namespace {

// The scene is measured once, then decoded and exposed three times with different intensities,
// each result being saved as a byte print. Masks from the dodged and burned prints are blurred and
// used as weights to mix the three. The float planes are reused throughout: exposure overwrites
// them, so each new print needs a fresh decode, and at the end they hold the blend. A histogram of
// the blend's luminance then sets the final stretch. This offset keeps the logarithm finite for
// black cells.
constexpr double kLogOffset = 2.3e-5;
constexpr float kOutputGammaOffset = 0.1f;
constexpr double kBlurScale = 0.2;
constexpr int kBlurReferenceWidth = 630;
constexpr int kHistogramBins = 256;
constexpr float kLowPercentile = 0.001f;
constexpr float kHighPercentile = 0.0005f;

// The two extremes are logarithms, while average is back on the linear scale. The extremes carry
// no offset, so a black cell makes logMin minus infinity, which PhotoreceptorExposure allows for.
struct LuminanceStats {
    float logMax, logMin, average;
};

// Natural logs of the extremes (from the first cell on) and the log-average, summed per band
// and merged in band order so any core count gives the same figures.
LuminanceStats MeasureLuminance(const FloatPlane& L)
{
    const int w = L.width, h = L.height;
    // The band count uses the same height, width and minimum as the parallel loop, so every band
    // index has its slot in the vectors.
    const int bands = ParallelBandCount(h, w, tonemap::kMinBandPixels);
    std::vector<double> sums(bands, 0.0);
    // Seeding from the first cell means the plane must hold at least one.
    std::vector<float> highs(bands, L.cells[0]), lows(bands, L.cells[0]);
    ParallelRowsIndexed(h, [&](int band, int y0, int y1) {
        double sum = 0;
        float hi = highs[band], lo = lows[band];
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            hi = std::max(hi, L.cells[i]);
            lo = std::min(lo, L.cells[i]);
            sum += std::log(L.cells[i] + kLogOffset);
        }
        sums[band] = sum;
        highs[band] = hi;
        lows[band] = lo;
    }, w, tonemap::kMinBandPixels);
    double sum = 0;
    for (double s : sums)
        sum += s;
    const float lmax = *std::max_element(highs.begin(), highs.end());
    const float lmin = *std::min_element(lows.begin(), lows.end());
    return {std::log(lmax), std::log(lmin), (float)std::exp(sum / ((double)w * h))};
}

// A channel value of the prints: 0-1 into a byte, values outside clamped (cells the exposure
// skipped can land below 0 after its stretch).
inline BYTE ToByte(float c)
{
    // The fraction is dropped, not rounded: 0.5 becomes 127. A NaN fails the test and becomes 0.
    const float v = 255 * c;
    return (BYTE)(v > 0 ? std::min((int)v, 255) : 0);
}

void Print(const FloatPlane& R, const FloatPlane& G, const FloatPlane& B, BYTE* print)
{
    const int w = R.width;
    ParallelRows(R.height, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            print[i * 3] = ToByte(R.cells[i]);
            print[i * 3 + 1] = ToByte(G.cells[i]);
            print[i * 3 + 2] = ToByte(B.cells[i]);
        }
    }, w, tonemap::kMinBandPixels);
}

// A mask's blend weight: 0 everywhere when the mask has no range.
struct MaskRange {
    float low = 0, scale = 0;
    // Needs at least one cell, as both iterators are dereferenced. With a minimum of 40 and a
    // maximum of 200 the scale is 1/160, so a mask value of 120 weighs 0.5.
    MaskRange(const BYTE* mask, size_t n)
    {
        const auto [mn, mx] = std::minmax_element(mask, mask + n);
        low = *mn;
        scale = *mx > *mn ? 1.0f / (float)(*mx - *mn) : 0.0f;
    }
    float Weight(BYTE m) const { return (m - low) * scale; }
};

}  // namespace

// Works in place in two passes: the first compresses each cell and collects the extremes, the
// second stretches by them. The caller must decode the planes again before another exposure. The
// log figures come from the caller, so several exposures can share one measurement.
void PhotoreceptorExposure(FloatPlane& red, FloatPlane& green, FloatPlane& blue,
                           const FloatPlane& luminance, float intensity, float adaptation,
                           float logMax, float logMin, float average)
{
    const int w = luminance.width, h = luminance.height;
    if (w <= 0 || h <= 0)
        return;
    // The scene's contrast key; 0 (m = 0.3) where the log range is missing or infinite (a
    // black minimum), as in PhotoreceptorCompress.
    float k = 0;
    const float logRange = logMax - logMin;
    // With logMax 2, logMin -6 and a log-average of -1, the key is 3 / 8 = 0.375. An average above
    // the maximum would make it negative, hence the floor at 0.
    if (std::isfinite(logRange) && logRange > 0)
        k = std::max(0.0f, (logMax - std::log(average)) / logRange);
    const float m = tonemap::PhotoreceptorExponent(k);
    const float e = std::exp(-intensity);

    const int bands = ParallelBandCount(h, w, tonemap::kMinBandPixels);
    std::vector<float> largest(bands, 0.0f), smallest(bands, 1.0f);
    float* planes[3] = {red.cells, green.cells, blue.cells};
    ParallelRowsIndexed(h, [&](int band, int y0, int y1) {
        // The seeds are crossed on purpose: if no cell updates them, hi stays 0 and lo stays 1,
        // and the test after the loop ends the method without a stretch.
        float hi = 0, lo = 1;
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
            tonemap::PhotoreceptorCell(planes, i, luminance.cells[i], adaptation, e, m, hi, lo);
        largest[band] = hi;
        smallest[band] = lo;
    }, w, tonemap::kMinBandPixels);
    const float hi = *std::max_element(largest.begin(), largest.end());
    const float lo = *std::min_element(smallest.begin(), smallest.end());
    if (!(hi > lo))
        return;  // nothing to stretch
    const float range = hi - lo;
    // The stretch needs the extremes of the whole image, so it cannot be merged into the first
    // loop; separate bands would otherwise be stretched differently.
    ParallelRows(h, [&](int y0, int y1) {
        tonemap::StretchCells(planes, (size_t)y0 * w, (size_t)y1 * w, lo, range);
    }, w, tonemap::kMinBandPixels);
}

void CToneMappingProc::SmoothCompressorFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                               float center, float dodge, float burn,
                                               float saturation, float radius, float gamma)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    ReportProgress(0);
    // The output gamma is lowered by 0.1 and later used as 1 / ge, so the gamma passed in has to
    // be above 0.1. A gamma of 2.1 gives an exponent of about 0.5.
    const float ge = gamma - kOutputGammaOffset;
    ScopedPlane R(w, h), G(w, h), B(w, h), L(w, h);
    const size_t n = L.Size();
    // Every byte is written before it is read: left uncleared, the pages are first touched
    // by the split rows rather than all at once here.
    const std::unique_ptr<BYTE[]> centerPrint(new BYTE[n * 3]), dodgePrint(new BYTE[n * 3]),
        burnPrint(new BYTE[n * 3]), dodgeMask(new BYTE[n]), burnMask(new BYTE[n]);

    // Saturation is split in two: 0.8 gives a = 0.8 and no boost, while 1.3 gives a = 1 and a
    // boost of 0.3. The first part goes into the exposures, the second is applied to the finished
    // blend.
    const float a = std::min(saturation, 1.0f);
    const float boost = saturation > 1 ? saturation - 1 : 0.0f;
    // The blur grows with image width only beyond 3150 pixels, where 0.2 x w / 630 passes 1. At
    // 6300 pixels the factor is 2, so a radius of 0.5 becomes 1.
    const double blurSize = radius * std::max(1.0, kBlurScale * w / kBlurReferenceWidth);
    ReportProgress(10);

    DecodeRGBEPlanes(source, R, G, B, L);
    // Must be taken from the decoded luminance once for all three exposures, so that they differ
    // only in intensity.
    const LuminanceStats stats = MeasureLuminance(L);
    ReportProgress(20);

    PhotoreceptorExposure(R, G, B, L, center, a, stats.logMax, stats.logMin, stats.average);
    Print(R, G, B, centerPrint.get());
    // The exposure has overwritten the colour planes, so the next print starts again from the
    // source.
    DecodeRGBEPlanes(source, R, G, B, L);
    ReportProgress(30);

    PhotoreceptorExposure(R, G, B, L, dodge, a, stats.logMax, stats.logMin, stats.average);
    Print(R, G, B, dodgePrint.get());
    // Built while the planes still hold the dodged exposure, before the next decode replaces them.
    // The mask is high where the dodged print is bright.
    ParallelRows(h, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            const double luma = (tonemap::kLumaRed * 255) * R.cells[i] +
                                (tonemap::kLumaGreen * 255) * G.cells[i] +
                                (tonemap::kLumaBlue * 255) * B.cells[i];
            // Cells can lie below 0 after the stretch, so the value is clamped before it is
            // narrowed to a byte.
            dodgeMask[i] = (BYTE)std::clamp((int)luma, 0, 255);
        }
    }, w, tonemap::kMinBandPixels);
    DecodeRGBEPlanes(source, R, G, B, L);
    ReportProgress(40);

    PhotoreceptorExposure(R, G, B, L, burn, a, stats.logMax, stats.logMin, stats.average);
    Print(R, G, B, burnPrint.get());
    ParallelRows(h, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            const BYTE* p = &burnPrint[i * 3];
            const double luma = tonemap::kLumaRed * p[0] + tonemap::kLumaGreen * p[1] +
                                tonemap::kLumaBlue * p[2];
            // Inverted, unlike the dodge mask: a burned print with luma 200 gives 55, so the
            // weight is high where that print is dark.
            burnMask[i] = (BYTE)std::clamp((int)(255 - luma), 0, 255);
        }
    }, w, tonemap::kMinBandPixels);
    ReportProgress(50);

    // The ranges are taken before the blur, so the weights below are scaled by the extremes of the
    // sharp masks, not by those of the blurred ones.
    const MaskRange dodgeRange(dodgeMask.get(), n), burnRange(burnMask.get(), n);
    CGaussianRecBlur blur;
    blur.RecursiveBlurGray8(dodgeMask.get(), w, h, blurSize);
    ReportProgress(60);
    blur.RecursiveBlurGray8(burnMask.get(), w, h, blurSize);
    ReportProgress(70);

    ParallelRows(h, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            const float d = dodgeRange.Weight(dodgeMask[i]);
            // Eases the dodge weight upwards while keeping 0 and 1 in place: 0.5 becomes 0.75. The
            // burn weight stays linear.
            const float wd = 1 - (1 - d) * (1 - d);
            const float b = burnRange.Weight(burnMask[i]);
            float c[3];
            for (int k = 0; k < 3; ++k) {
                // The burned print is laid over the mix of the other two. With centre 100, dodged
                // 60, burned 180, wd = 0.75 and b = 0.5, the mix is 25 + 45 = 70 and the result 90
                // + 35 = 125.
                const float mix = centerPrint[i * 3 + k] * (1 - wd) + dodgePrint[i * 3 + k] * wd;
                c[k] = burnPrint[i * 3 + k] * b + mix * (1 - b);
            }
            R.cells[i] = c[0];
            G.cells[i] = c[1];
            B.cells[i] = c[2];
            // The blend's own luminance, on the 0-255 scale that the histogram covers; it replaces
            // the scene luminance, which is no longer needed.
            L.cells[i] = (float)(tonemap::kLumaRed * c[0] + tonemap::kLumaGreen * c[1] +
                                 tonemap::kLumaBlue * c[2]);
        }
    }, w, tonemap::kMinBandPixels);
    CHistogram histogram;
    histogram.Create(kHistogramBins, 0, 255);
    histogram.AddEach(L.cells, w, h);
    ReportProgress(80);

    // Equal percentiles leave the luminance unstretched (gain 1).
    const float lo = histogram.GetLowPercentile(kLowPercentile);
    const float hi = histogram.GetHighPercentile(kHighPercentile);
    const bool stretch = hi > lo;
    // A boost of 0.7 gives K = 105 and den = 300. At a boost of 1.7, K reaches 255 and den falls
    // to 0, so from there on the boost is switched off rather than dividing by zero or a negative
    // number.
    const float K = 150 * boost, den = 2 * (255 - K);
    const bool boosted = boost > 0 && den > 0;
    const float exponent = 1 / ge;
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t)y * w + x;
                float r = R.cells[i], g = G.cells[i], b = B.cells[i];
                float target = L.cells[i];
                // With lo = 10 and hi = 210 a luminance of 110 becomes 127.5; values outside the
                // two percentiles end at 0 or 255.
                if (stretch)
                    target = std::clamp((target - lo) / (hi - lo) * 255, 0.0f, 255.0f);
                const float Y = (float)(tonemap::kLumaRed * r + tonemap::kLumaGreen * g +
                                        tonemap::kLumaBlue * b);
                // One ratio scales all channels, which keeps the hue until a channel is cut at 255
                // below. Black has no ratio and stays black.
                const float v = Y != 0 ? target / Y : 0.0f;
                r = std::min(r * v, 255.0f);
                g = std::min(g * v, 255.0f);
                b = std::min(b * v, 255.0f);
                if (boosted) {
                    // Each channel is pushed away from the other two, and a grey is left as it is.
                    // With K = 105, the colour 200, 100, 100 becomes 270, 65, 65, so results can
                    // leave the 0-255 range.
                    const float nr = (510 * r - K * (g + b)) / den;
                    const float ng = (510 * g - K * (r + b)) / den;
                    const float nb = (510 * b - K * (r + g)) / den;
                    r = nr;
                    g = ng;
                    b = nb;
                }
                if (ge != 1) {
                    // The bitmap clamps below 0 anyway; doing it first keeps the power real.
                    r = 255 * std::pow(std::max(r, 0.0f) / 255, exponent);
                    g = 255 * std::pow(std::max(g, 0.0f) / 255, exponent);
                    b = 255 * std::pow(std::max(b, 0.0f) / 255, exponent);
                }
                dest.SetPixelFloat(x, y, r, g, b);
            }
    }, w, tonemap::kMinBandPixels);
    ReportProgress(90);
    ReportProgress(100);
}
