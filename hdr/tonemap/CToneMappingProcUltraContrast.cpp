// Ultra-Contrast: a global curve from a clipped histogram of CIE Y, optionally blended toward
// the histogram-adjustment mapping, then tiled equalisation of the luminance ("Dramatic
// Light"), hue protection, vibrance and gamma.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/HistogramToneMapSources.h"
#include "hdr/tonemap/ToneMapBodiesInternal.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "image/CISImageEx.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

using tonemap::ScopedPlane;

namespace {

constexpr int kCurveBins = 127;
// The share fixes one limit that BuildCurve uses twice: clipping stops when a round cuts no more
// than this many pixels, or when fewer than this many are left. An image of 1,000,000 pixels gives
// a limit of 25,000.
constexpr double kClipShare = 0.025;
// As the seed of the maximum, this keeps an all-black image from counting as flat: its range
// becomes 0 to 0.0001, so the division in Bin and Map stays defined.
constexpr float kYmaxStart = 0.0001f;
// Takes the place of the caller's smoothness in the tiled step when a mask exists, because that
// smoothness has already gone into building the mask.
constexpr float kMaskedSmoothness = 0.1f;
constexpr int kMaxClipRounds = 10000;  // every round removes more than the limit; a safety stop

// The global curve: Y's range and the cumulative share of each of the 127 bins after
// clipping. empty: no curve (a flat image, or clipping left nothing), so Y is kept as it is.
struct LuminanceCurve {
    float yMin = FLT_MAX, yMax = kYmaxStart;
    // The array holds one entry per bin edge, hence 128 for 127 bins: q[k] is the share of pixels
    // below bin k, and the last entry closes the curve at 1.
    float q[kCurveBins + 1] = {};
    bool empty = false;

    // Truncation picks the bin, so with a range of 0 to 1 a y of 0.5 gives 63.5 and lands in bin
    // 63. The maximum itself computes to 127, and the clamp puts it into the last bin, 126.
    int Bin(float y) const
    {
        return std::clamp((int)((y - yMin) / (yMax - yMin) * kCurveBins), 0, kCurveBins - 1);
    }
    // Interpolates linearly between the two edges of y's bin. With a range of 0 to 1, y = 0.5
    // reads halfway between q[63] and q[64]; y = yMax stays in bin 126 with a fraction of 1 and so
    // returns q[127].
    float Map(float y) const
    {
        const float t = std::clamp((y - yMin) / (yMax - yMin), 0.0f, 1.0f);
        const int b = std::min((int)(kCurveBins * t), kCurveBins - 1);
        return q[b] + (q[b + 1] - q[b]) * (kCurveBins * t - b);
    }
};

using Report = std::function<void(int)>;

// Works in four passes over data that must not change meanwhile: range, counts, clipping,
// cumulative shares. It only reads Y, so it has to run before MapThroughCurve overwrites that
// plane.
LuminanceCurve BuildCurve(const FloatPlane& Y, const Report& report)
{
    LuminanceCurve curve;
    const int w = Y.width, h = Y.height;
    const int bands = ParallelBandCount(h, w, tonemap::kMinBandPixels);
    // Each band writes only its own slot, so the parallel passes need no lock. The slots are sized
    // from ParallelBandCount, so that call and both ParallelRowsIndexed calls must keep the same
    // height, width and minimum.
    std::vector<float> lows(bands, FLT_MAX), highs(bands, kYmaxStart);
    ParallelRowsIndexed(h, [&](int band, int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            lows[band] = std::min(lows[band], Y.cells[i]);
            highs[band] = std::max(highs[band], Y.cells[i]);
        }
    }, w, tonemap::kMinBandPixels);
    for (int b = 0; b < bands; ++b) {
        curve.yMin = std::min(curve.yMin, lows[b]);
        curve.yMax = std::max(curve.yMax, highs[b]);
    }
    report(30);
    // A flat image would sit at the foot of its own curve, lit or not, and come out black: its
    // luminance is kept instead, as for a histogram that clipping empties.
    const bool flat = curve.yMin == curve.yMax;
    // Widening the range by 1 avoids a division by zero in Bin; the pixels then fall into bin 0.
    if (flat)
        curve.yMax = curve.yMin + 1;

    // Counted exactly: a float bin would stop counting at 2^24.
    std::vector<std::vector<long long>> partial(bands, std::vector<long long>(kCurveBins, 0));
    ParallelRowsIndexed(h, [&](int band, int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
            ++partial[band][curve.Bin(Y.cells[i])];
    }, w, tonemap::kMinBandPixels);
    double bins[kCurveBins] = {};
    double total = 0;
    for (const auto& p : partial)
        for (int k = 0; k < kCurveBins; ++k)
            bins[k] += (double)p[k];
    for (double b : bins)
        total += b;
    report(40);

    // Computed once from the unclipped total, so the stop conditions do not loosen as clipping
    // removes pixels.
    const double limit = std::round(kClipShare * total);
    for (int round = 0; round < kMaxClipRounds; ++round) {
        double sum = 0;
        for (double b : bins)
            sum += b;
        if (sum < limit)
            break;
        // The ceiling follows the remaining sum and so drops with every round that cuts something.
        // For a Y range of 1 and 1,000,000 pixels it is 7,874 per bin. A range of 127 or more puts
        // it at or above the sum, which means no bin is cut and the curve is plain equalisation.
        const double ceiling = std::round((double)(curve.yMax - curve.yMin) / kCurveBins * sum);
        double cut = 0;
        // The excess is dropped, not spread over other bins. That limits how steep the curve gets
        // where many pixels share one bin.
        for (double& b : bins)
            if (b > ceiling) {
                cut += b - ceiling;
                b = ceiling;
            }
        if (!(cut > limit))
            break;
    }
    double below = 0, all = 0;
    for (double b : bins)
        all += b;
    // Clipping leaves nothing when the ceiling rounds to 0, as it can for a very narrow range; the
    // division by the sum below would then be undefined.
    curve.empty = flat || !(all > 0);
    if (!curve.empty) {
        // Each edge takes the sum of the bins before it, so the curve starts at 0 and never falls.
        // Leading bins of 2, 1, 1 and zeros after them give 0, 0.5, 0.75, 1. The last edge is set
        // rather than computed, which makes it exactly 1.
        for (int k = 0; k < kCurveBins; ++k) {
            curve.q[k] = (float)(below / all);
            below += bins[k];
        }
        curve.q[kCurveBins] = 1;
    }
    report(45);
    return curve;
}

// What both bodies share once the input is in planes: R, G, B on the XYZ scale (HDR: times
// 179), Y its CIE luminance; T the library's mapping or null.
struct UltraContrastRun {
    // Holds only references and pointers, so the planes, the mask and the library's bytes must
    // outlive the run. An empty mask means no masking, and natural is the curve's weight in the
    // blend.
    CQuickBitmap& dest;
    FloatPlane& R;
    FloatPlane& G;
    FloatPlane& B;
    FloatPlane& Y;
    const BYTE* libraryResult;
    float natural;
    const std::vector<BYTE>& mask;
};

// Takes each pixel to XYZ, multiplies all three values by the same gain and converts back, which
// changes luminance but not chromaticity. The planes are overwritten in place: afterwards R, G and
// B hold the mapped colour and Y its new luminance.
void MapThroughCurve(const UltraContrastRun& run, const LuminanceCurve& curve)
{
    const int w = run.Y.width, h = run.Y.height;
    const float blend = run.natural;
    ParallelRows(h, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            const float r = run.R.cells[i], g = run.G.cells[i], b = run.B.cells[i];
            const float Y = run.Y.cells[i];
            const float X = std::max(0.0f, 0.412424f * r + 0.357579f * g + 0.180464f * b);
            const float Z = std::max(0.0f, 0.019332f * r + 0.119193f * g + 0.950444f * b);
            float k = 0;
            // A zero Y keeps the gain at 0 and gives black, which also avoids the division. An
            // empty curve uses a gain of 1.
            if (Y != 0)
                k = curve.empty ? 1.0f : curve.Map(Y) / Y;
            const float Xk = k * X, Yk = k * Y, Zk = k * Z;
            float out[3] = {
                std::max(0.0f, 3.240708f * Xk - 1.537259f * Yk - 0.49857f * Zk),
                std::max(0.0f, -0.969257f * Xk + 1.875995f * Yk + 0.041555f * Zk),
                std::max(0.0f, 0.055636f * Xk - 0.203996f * Yk + 1.057069f * Zk),
            };
            // The library's bytes are brought to the 0 to 1 scale of the curve's output first. A
            // natural of 0.25 takes 75% of the library's pixel and 25% of the curve's.
            if (run.libraryResult)
                for (int c = 0; c < 3; ++c)
                    out[c] = run.libraryResult[i * 3 + c] / 255.0f * (1 - blend) + out[c] * blend;
            run.R.cells[i] = out[0];
            run.G.cells[i] = out[1];
            run.B.cells[i] = out[2];
            // Luminance is recomputed from the blended colour, because the old Y no longer matches
            // it. It carries a factor of 255 that R, G and B do not have; later it only serves as
            // input to the equaliser and as divisor of its result.
            run.Y.cells[i] = (float)(tonemap::kLumaRed * 255) * out[0] +
                             (float)(tonemap::kLumaGreen * 255) * out[1] +
                             (float)(tonemap::kLumaBlue * 255) * out[2];
        }
    }, w, tonemap::kMinBandPixels);
}

// Steps shared by both bodies from the curve on; L is the plane the curve step leaves in Y.
void FinishUltraContrast(const UltraContrastRun& run, float gamma, float vibrance, float radius,
                         float strength, float smoothness, int vibranceMode, bool twiceFifty,
                         const Report& report)
{
    // The curve must be built first, since the next call replaces the Y values it is built from.
    const LuminanceCurve curve = BuildCurve(run.Y, report);
    MapThroughCurve(run, curve);
    report(50);
    if (twiceFifty)
        report(50);  // the image body reports its halfway mark twice

    const int w = run.Y.width, h = run.Y.height;
    ScopedPlane E(w, h);
    TiledHistogramEqualize(run.Y, E, std::max(1.0f, radius), strength,
                           run.mask.empty() ? smoothness : kMaskedSmoothness);
    report(90);

    const bool masked = !run.mask.empty();
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t)y * w + x;
                const float L = run.Y.cells[i];
                // The equaliser changes luminance only, so its effect reaches the colours as a
                // gain of new over old. The mask, where there is one, adjusts that gain before it
                // is applied. A zero luminance gives black instead of a division by zero.
                float k = L != 0 ? E.cells[i] / L : 0.0f;
                if (masked)
                    k = MaskGain(k, run.mask[i]);
                float r = k * run.R.cells[i], g = k * run.G.cells[i], b = k * run.B.cells[i];
                // Vibrance changes r, g and b in place and has to come before the gamma step,
                // which reads them; the factor of 255 is applied last.
                ApplyVibrance(vibranceMode, vibrance, r, g, b);
                run.dest.SetPixelFloat(x, y, GammaStep(r, gamma) * 255,
                                       GammaStep(g, gamma) * 255, GammaStep(b, gamma) * 255);
            }
    }, w, tonemap::kMinBandPixels);
}

}  // namespace

void CToneMappingProc::UltraContrastFromHDR(CQuickBitmap& dest, const CHDRIFIle& source,
                                            float gamma, float vibrance, float natural,
                                            float radius, float strength, float smoothness)
{
    const int w = source.GetWidth(), h = source.GetHeight();
    if (!source.HasData() || !tonemap::DestinationFits(dest, w, h))
        return;
    const size_t n = (size_t)w * h;
    ReportProgress(0);
    std::unique_ptr<BYTE[]> T;
    // At a natural of 1 or more the blend would give the library's picture no positive weight, so
    // the run and its three bytes per pixel are spared.
    if (natural < 1) {
        T.reset(new BYTE[n * 3]);
        // No usable brightness at all: the curve's result is kept unblended.
        if (!HistogramToneMapPixels(RgbeChunks(source, 1.0f), n, T.get()))
            T.reset();
    }
    ReportProgress(10);
    ScopedPlane R(w, h), G(w, h), B(w, h), Y(w, h);
    ReportProgress(15);
    DecodeRGBEPlanes(source, R, G, B, Y);
    ReportProgress(20);
    // Taken from the decoded planes now, because the curve step overwrites them.
    const std::vector<BYTE> mask = SelectiveFilterMask(R, G, B, SelectiveFilter, smoothness);
    const UltraContrastRun run{dest, R, G, B, Y, T.get(), natural, mask};
    FinishUltraContrast(run, gamma, vibrance, radius, strength, smoothness, VibranceMode, false,
                        [this](int percent) { ReportProgress(percent); });
    ReportProgress(100);
}

void CToneMappingProc::UltraContrastFromImage(CQuickBitmap& dest, const BYTE* rgb, int width,
                                              int height, float gamma, float vibrance,
                                              float natural, float radius, float strength,
                                              float smoothness)
{
    if (!rgb || !tonemap::DestinationFits(dest, width, height))
        return;
    const size_t n = (size_t)width * height;
    const std::vector<BYTE> mask =
        SelectiveFilterMask(rgb, width, height, SelectiveFilter, smoothness);
    ReportProgress(0);
    std::unique_ptr<BYTE[]> T;
    if (natural < 1) {
        T.reset(new BYTE[n * 3]);
        if (!HistogramToneMapPixels(ByteChunks(rgb), n, T.get()))
            T.reset();
    }
    ReportProgress(10);
    ScopedPlane R(width, height), G(width, height), B(width, height), Y(width, height);
    ReportProgress(15);
    ParallelRows(height, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * width; i < (size_t)y1 * width; ++i) {
            const float r = rgb[i * 3] / 255.0f, g = rgb[i * 3 + 1] / 255.0f,
                        b = rgb[i * 3 + 2] / 255.0f;
            R.cells[i] = r;
            G.cells[i] = g;
            B.cells[i] = b;
            // The weights add up to 1, so white gives a Y of 1 here, whereas the HDR body works on
            // a scale 179 times larger.
            Y.cells[i] = std::max(0.0f, 0.212656f * r + 0.715158f * g + 0.072186f * b);
        }
    }, width, tonemap::kMinBandPixels);
    ReportProgress(20);
    const UltraContrastRun run{dest, R, G, B, Y, T.get(), natural, mask};
    FinishUltraContrast(run, gamma, vibrance, radius, strength, smoothness, VibranceMode, true,
                        [this](int percent) { ReportProgress(percent); });
    ReportProgress(100);
}

// Reads the method's values by slot number, so the order of the parameter set matters; slot 4 is
// not read here. Without a source or a destination nothing is drawn.
void CToneMappingProc::RunUltraContrast(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodUltraContrast];
    const float natural = (float)set.GetValue(0), vibrance = (float)set.GetValue(1);
    const float radius = (float)set.GetValue(2), strength = (float)set.GetValue(3);
    const float smoothness = (float)set.GetValue(5), gamma = (float)Gamma;
    try {
        if (!UsesSingleImageBody()) {
            UltraContrastFromHDR(*dest, *source, gamma, vibrance, natural, radius, strength,
                                 smoothness);
            return;
        }
        // The body works directly on this image's pixels, so the image has to live until the body
        // returns. If it cannot be made, the destination is left as it was.
        CISImageEx image;
        const int w = source->GetWidth(), h = source->GetHeight();
        if (MakePseudoHDRImage(w, h, image))
            UltraContrastFromImage(*dest, image.GetPixels(), w, h, gamma, vibrance, natural,
                                   radius, strength, smoothness);
    } catch (const std::bad_alloc&) {
        ShowEngineMessage("Memory allocation error!");
    }
}
