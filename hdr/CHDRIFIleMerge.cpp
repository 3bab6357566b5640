// The exposure merge: weighting and response tables, then one pass over the result's pixels.
#include "hdr/CHDRIFIle.h"

#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Merges aligned exposures into one RGBE image. MergeExposures selects the inputs, scans their
// value range, builds weight and response tables, and passes them to MergeCore, which averages
// response over exposure factor for each pixel and encodes the result. Tables have 256 entries, or
// 65536 as soon as one record is 16-bit; 8-bit samples are then multiplied by 257 in both the scan
// and the merge, so the two must use the same scale. The image's own pixels are replaced only
// after the merge, so an early return keeps the old ones.
constexpr int kRowsPerProgressStep = 300;

// An input takes part only with a positive exposure factor and a buffer of its depth.
bool TakesPart(const SourceImage& rec)
{
    // The negated comparison also turns away a NaN factor.
    if (!(rec.ExposureFactor > 0.0f) || rec.AlignedWidth <= 0 || rec.AlignedHeight <= 0)
        return false;
    return rec.Is16Bit ? rec.AlignedRgb16 != nullptr : rec.AlignedRgb8 != nullptr;
}

// Smallest and largest channel value of one input, in table units.
void ScanRange(const SourceImage& rec, int scale8, int& lo, int& hi)
{
    const int w = rec.AlignedWidth;
    const int h = rec.AlignedHeight;
    const int bands = ParallelBandCount(h, w);
    // Each band works in its own slot, so threads share no result; the slots are joined after the
    // loop. They start from the caller's lo and hi, which lets the range grow from one input to
    // the next.
    std::vector<int> los(bands, lo), his(bands, hi);
    ParallelRowsIndexed(
        h,
        [&](int band, int y0, int y1) {
            int bandLo = los[band], bandHi = his[band];
            const size_t rowSamples = static_cast<size_t>(w) * 3;
            for (int y = y0; y < y1; ++y) {
                const size_t start = static_cast<size_t>(y) * rowSamples;
                // Plain min/max over the samples (vectorised); the scale is applied after.
                if (rec.Is16Bit) {
                    const WORD* s = rec.AlignedRgb16 + start;
                    WORD rowLo = 0xFFFF, rowHi = 0;
                    for (size_t i = 0; i < rowSamples; ++i) {
                        rowLo = std::min(rowLo, s[i]);
                        rowHi = std::max(rowHi, s[i]);
                    }
                    bandLo = std::min<int>(bandLo, rowLo);
                    bandHi = std::max<int>(bandHi, rowHi);
                } else {
                    const BYTE* s = rec.AlignedRgb8 + start;
                    BYTE rowLo = 0xFF, rowHi = 0;
                    for (size_t i = 0; i < rowSamples; ++i) {
                        rowLo = std::min(rowLo, s[i]);
                        rowHi = std::max(rowHi, s[i]);
                    }
                    // With a scale of 257, a row of 10 to 200 counts as 2570 to 51400, and 255
                    // lands exactly on 65535.
                    bandLo = std::min(bandLo, rowLo * scale8);
                    bandHi = std::max(bandHi, rowHi * scale8);
                }
            }
            los[band] = bandLo;
            his[band] = bandHi;
        },
        w);
    for (int b = 0; b < bands; ++b) {
        lo = std::min(lo, los[b]);
        hi = std::max(hi, his[b]);
    }
}

}  // namespace

// Rises from lo to the middle and falls to hi, with small weights cut to zero at both ends. For 0
// to 255 the middle is 127.5: value 64 gets about 0.5, value 6 (0.047) is cut at the dark end and
// value 245 (0.078) at the bright end, where the limit is higher.
void CHDRIFIle::WeightTriangle(float* table, int n, int lo, int hi)
{
    std::fill(table, table + n, 0.0f);
    const float mid = static_cast<float>(lo + (hi - lo) / 2.0);
    const int rise = static_cast<int>(static_cast<double>(mid) + 1.0);
    for (int i = lo; i <= hi; ++i) {
        float v;
        if (i < rise) {
            v = static_cast<float>(i - lo) / mid;
            if (v < 0.05f)
                v = 0.0f;
        } else {
            v = static_cast<float>(hi - i) / mid;
            if (v < 0.08f)
                v = 0.0f;
        }
        table[i] = v;
    }
}

// A bell centred half a step below the middle of the range. At the ends the exponent is about -8,
// which gives 0.0003 and is cut to zero, so the darkest and brightest observed values carry no
// weight.
void CHDRIFIle::WeightGaussian(float* table, int n, int lo, int hi)
{
    std::fill(table, table + n, 0.0f);
    const float c = static_cast<float>(lo + (hi - lo) / 2.0 - 0.5);
    const float s = (c - lo) * (c - lo);
    for (int i = lo; i <= hi; ++i) {
        float v = std::exp(-8.0f * (i - c) * (i - c) / s);
        if (v < 0.001f)
            v = 0.0f;
        table[i] = v;
    }
}

// Maps lo..hi onto -1..1; the twelfth power keeps the weight near 1 over most of the range and
// drops it to 0 at both ends. For 0 to 255, value 64 gets more than 0.99 and value 13 about 0.72.
void CHDRIFIle::WeightHat(float* table, int n, int lo, int hi)
{
    std::fill(table, table + n, 0.0f);
    for (int i = lo; i <= hi; ++i) {
        const double t = 2.0 * (i - lo) / (hi - lo) - 1.0;
        table[i] = static_cast<float>(1.0 - std::pow(t, 12.0));
    }
}

// The user's curve (values 0..n-1) stretched over lo..hi and scaled to 0..2.
void CHDRIFIle::WeightCustom(float* table, int n, int lo, int hi, const float* custom)
{
    std::fill(table, table + n, 0.0f);
    const int range = std::max(hi - lo, 1);
    const float scale = static_cast<float>(n) / static_cast<float>(range);
    const float half = static_cast<float>(n / 2.0);
    for (int i = lo; i <= hi; ++i) {
        // Position in the user's curve: with n = 256 and a range of 128 the scale is 2, so lo + 10
        // reads entry 20. At hi the position comes to about n, and a k of n fails the check below
        // and leaves the weight at 0.
        const float d = static_cast<float>(i - lo) * scale;
        const int k = static_cast<int>(d);
        const float frac = d - static_cast<float>(k);
        // Held to the last entry, so that interpolating from it does not read past the curve.
        const int k1 = std::min(k + 1, n - 1);
        float v = 0.0f;
        if (k >= 0 && k < n)
            v = custom[k] / half + (custom[k1] / half - custom[k] / half) * frac;
        table[i] = v < 0.05f ? 0.0f : v;
    }
}

// Dividing by n - 1 makes the last entry exactly 1.
void CHDRIFIle::ResponseLinear(float* table, int n)
{
    for (int i = 0; i < n; ++i)
        table[i] = static_cast<float>(i) / static_cast<float>(n - 1);
}

// A power curve: with n = 256, entry 128 is 0.5 to the power 1.7, about 0.308. The small addition
// keeps entry 0 above zero.
void CHDRIFIle::ResponseGamma(float* table, int n)
{
    for (int i = 0; i < n; ++i)
        table[i] = std::pow(static_cast<float>(i) / static_cast<float>(n), 1.7f) + 0.0001f;
}

// Expects n entries in custom; values of 0 to n - 1 come out as 0 to 1.
void CHDRIFIle::ResponseCustom(float* table, int n, const float* custom)
{
    for (int i = 0; i < n; ++i)
        table[i] = custom[i] / static_cast<float>(n - 1);
}

// Gives 1 once the new pixels are in place. It gives 0, with the image unchanged, for no records,
// a null record, a cancel, no usable input or missing memory. The scan takes the first half of the
// progress range and the merge the second.
int CHDRIFIle::MergeExposures(const CPtrArray* records, IProgressSink* progress,
                              int weightingMode, const float* customWeighting, int responseMode,
                              const float* customResponse)
{
    if (!records || records->GetSize() <= 0)
        return 0;
    const int count = static_cast<int>(records->GetSize());
    try {
        int n = 256;
        // Looks at all records, so a 16-bit one sets the table size even if it takes no part
        // later.
        for (int i = 0; i < count; ++i) {
            const auto* rec = RecordAt(*records, i);
            if (rec && rec->Is16Bit)
                n = 65536;
        }
        const int scale8 = n == 65536 ? 257 : 1;  // 8-bit values onto the 16-bit scale

        if (progress)
            progress->SetRange(0, 100);
        // lo starts above every possible value and hi at the lowest, so the first scanned input
        // replaces them.
        int lo = n, hi = 0, maxWidth = 0, maxHeight = 0;
        std::vector<const SourceImage*> used;
        for (int i = 0; i < count; ++i) {
            const auto* rec = RecordAt(*records, i);
            if (!rec) {
                ShowEngineMessage("Cannot read file!");
                return 0;
            }
            const bool takesPart = TakesPart(*rec);
            if (takesPart) {
                // The result is as wide as the widest input and as high as the highest. Smaller
                // inputs are skipped per pixel in MergeCore.
                maxWidth = std::max(maxWidth, rec->AlignedWidth);
                maxHeight = std::max(maxHeight, rec->AlignedHeight);
                used.push_back(rec);
            }
            if (progress) {
                // Whole-number steps: three records give 16, 32 and 48.
                progress->SetPos((i + 1) * (50 / count));
                if (progress->CheckCancelButton())
                    return 0;
            }
            if (takesPart)
                ScanRange(*rec, scale8, lo, hi);
        }
        if (used.empty())
            return 0;

        std::vector<float> w(n);
        if (weightingMode == kWeightCustom && customWeighting)
            WeightCustom(w.data(), n, lo, hi, customWeighting);
        else if (weightingMode == kWeightGaussian)
            WeightGaussian(w.data(), n, lo, hi);
        else if (weightingMode == kWeightFlat)
            WeightHat(w.data(), n, lo, hi);
        else
            WeightTriangle(w.data(), n, lo, hi);
        // A single observed value (or, for the Gaussian, two) leaves the built-in curves no
        // width: every value of that empty range counts fully.
        const bool customUsed = weightingMode == kWeightCustom && customWeighting;
        if (!customUsed && (hi == lo || (hi - lo == 1 && weightingMode == kWeightGaussian)))
            std::fill(w.begin() + lo, w.begin() + hi + 1, 1.0f);

        const size_t bytes = static_cast<size_t>(maxWidth) * static_cast<size_t>(maxHeight) * 4;
        // Held by the smart pointer until Adopt takes it, so an exception from the vectors below
        // still frees it.
        std::unique_ptr<BYTE[]> result(new (std::nothrow) BYTE[bytes]);
        if (!result) {
            ShowEngineMessage("Memory allocation error!");
            return 0;
        }
        std::vector<float> rr(n), rg(n), rb(n);
        // All three channels get the same curve here, although MergeCore accepts one for each.
        for (float* table : {rr.data(), rg.data(), rb.data()}) {
            if (responseMode == kResponseLinear)
                ResponseLinear(table, n);
            else if (responseMode == kResponseCustom && customResponse)
                ResponseCustom(table, n, customResponse);
            else
                ResponseGamma(table, n);
        }
        if (progress)
            progress->SetPos(50);
        bool masks = false;
        // One reference record is enough to turn the ghost masks on, whether or not it takes part.
        // No record is null here, as the loop above has already returned for that.
        for (int i = 0; i < count; ++i)
            masks = masks || RecordAt(*records, i)->IsReference;
        MergeTarget target{result.get(), maxWidth, maxHeight};
        MergeCore(used, masks, rr.data(), rg.data(), rb.data(), w.data(), n, target, progress);
        Adopt(result.release(), maxWidth, maxHeight);
        return 1;
    } catch (const std::bad_alloc&) {
        ShowEngineMessage("Memory allocation error!");
        return 0;
    }
}

namespace {

// One input's fields, copied for the pixel loop. Exactly one of rgb8 and rgb16 is set, by the
// input's depth, and the buffers still belong to the record.
struct MergeInput {
    const BYTE* rgb8;
    const WORD* rgb16;
    const BYTE* mask;  // null unless ghost masks are in use
    int width;
    int height;
    int scale8;
    float factor;
};

// As EncodeRgbe, with every mantissa and the exponent held to a byte.
inline void EncodeMerged(const double* ch, BYTE* out)
{
    const double m = std::max(ch[0], std::max(ch[1], ch[2]));
    // Black or tiny pixels, and a NaN maximum, become four zero bytes; this also keeps the
    // division by m below away from zero.
    if (!(m >= 1e-32)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // frexp for a positive finite double, without the library call per pixel.
    uint64_t bits;
    std::memcpy(&bits, &m, sizeof bits);
    // Splits m into f * 2^k with f from 0.5 up to 1. For m = 3, k is 2 and f is 0.75; the scale is
    // then 64, the mantissa 192 and the exponent byte 130, which decodes to 192 * 2^(130 - 136) =
    // 3.
    const int k = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
    bits = (bits & ~(uint64_t(0x7FF) << 52)) | (uint64_t(1022) << 52);
    double f;
    std::memcpy(&f, &bits, sizeof f);
    const double scale = f * 256.0 / m;
    for (int c = 0; c < 3; ++c) {
        const double v = scale * ch[c];
        // The comparison with zero is false for a NaN, so such a channel becomes 0 and is not cast
        // as it is.
        out[c] = static_cast<BYTE>(v >= 0.0 ? std::min(v, 255.0) : 0.0);
    }
    out[3] = static_cast<BYTE>(std::clamp(k + 128, 0, 255));
}

}  // namespace

// Computes each pixel as a weighted mean of response over factor, with a fallback where nothing
// carries weight. The target buffer must hold width * height * 4 bytes, and the values looked up
// must lie below n.
int64_t CHDRIFIle::MergeCore(const std::vector<const SourceImage*>& records, bool masks,
                             const float* rr, const float* rg, const float* rb, const float* w,
                             int n, const MergeTarget& target, IProgressSink* progress)
{
    // Narrows first and last to the outermost values with a positive weight; what lies outside
    // counts as under- or over-range below. The triangle over 0 to 255 gives 7 and 244.
    int first = 0, last = n - 1;
    while (first < n && !(w[first] > 0.0f))
        ++first;
    while (last >= 0 && !(w[last] > 0.0f))
        --last;
    // Happens, for instance, with the triangle over two neighbouring values, where both get 0.
    // With the full range restored, no value counts as under- or over-range, and pixels take the
    // last fallback.
    if (first == n) {  // nothing weighted at all
        first = 0;
        last = n - 1;
    }

    float maskFactor[256];
    // Mask 0 keeps the full weight, 51 leaves 0.8 of it and 255 removes the input from that pixel.
    for (int m = 0; m < 256; ++m)
        maskFactor[m] = 1.0f - static_cast<float>(m) / 255.0f;

    std::vector<MergeInput> inputs;
    for (const SourceImage* rec : records) {
        MergeInput in{};
        in.rgb16 = rec->Is16Bit ? rec->AlignedRgb16 : nullptr;
        in.rgb8 = rec->Is16Bit ? nullptr : rec->AlignedRgb8;
        in.mask = masks ? rec->GhostMask : nullptr;
        in.width = rec->AlignedWidth;
        in.height = rec->AlignedHeight;
        in.scale8 = n == 65536 ? 257 : 1;
        in.factor = rec->ExposureFactor;
        inputs.push_back(in);
    }
    const float* response[3] = {rr, rg, rb};
    const int width = target.width;
    const int height = target.height;
    // Atomic because the row bands add to it at the same time; each adds its own total just once,
    // at its end.
    std::atomic<int64_t> fallbacks{0};

    const auto mergeRows = [&](int y0, int y1) {
        int64_t localFallbacks = 0;
        for (int y = y0; y < y1; ++y) {
            BYTE* out = target.pixels + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x, out += 4) {
                float num[3] = {0.0f, 0.0f, 0.0f};
                float den[3] = {0.0f, 0.0f, 0.0f};
                int v[3] = {0, 0, 0};
                float lastFactor = 1.0f;
                int underValue[3] = {0, 0, 0}, overValue[3] = {0, 0, 0};
                float underFactor[3] = {-1000000.0f, -1000000.0f, -1000000.0f};
                float overFactor[3] = {1000000.0f, 1000000.0f, 1000000.0f};
                bool hasUnder[3] = {false, false, false}, hasOver[3] = {false, false, false};
                for (const MergeInput& in : inputs) {
                    if (x >= in.width || y >= in.height)
                        continue;  // outside this input's aligned area
                    const size_t i = static_cast<size_t>(y) * in.width + x;
                    if (in.rgb16) {
                        const WORD* s = in.rgb16 + i * 3;
                        v[0] = s[0], v[1] = s[1], v[2] = s[2];
                    } else {
                        const BYTE* s = in.rgb8 + i * 3;
                        v[0] = s[0] * in.scale8, v[1] = s[1] * in.scale8, v[2] = s[2] * in.scale8;
                    }
                    const float e = in.factor;
                    lastFactor = e;
                    for (int c = 0; c < 3; ++c) {
                        // Remembers, per channel, the over-range value with the smallest factor
                        // and the under-range value with the largest. They are used only if the
                        // weights add up to zero.
                        if (v[c] > last && e < overFactor[c]) {
                            overFactor[c] = e;
                            overValue[c] = v[c];
                            hasOver[c] = true;
                        }
                        if (v[c] < first && e > underFactor[c]) {
                            underFactor[c] = e;
                            underValue[c] = v[c];
                            hasUnder[c] = true;
                        }
                    }
                    float wr = w[v[0]], wg = w[v[1]], wb = w[v[2]];
                    if (in.mask) {
                        const float f = maskFactor[in.mask[i]];
                        wr *= f, wg *= f, wb *= f;
                    }
                    // The channels share the mean of their three weights: 0.9, 0.6 and 0 give 0.5
                    // for all. An input thus contributes to red, green and blue in the same
                    // proportion, even if one of them is clipped.
                    const float wt = (wr + wg + wb) / 3.0f;
                    // Dividing by the factor puts the inputs on one scale: a response of 0.4 at
                    // factor 2 and of 0.2 at factor 1 both give 0.2.
                    num[0] += wt * rr[v[0]] / e;
                    num[1] += wt * rg[v[1]] / e;
                    num[2] += wt * rb[v[2]] / e;
                    den[0] += wt, den[1] += wt, den[2] += wt;
                }
                for (int c = 0; c < 3; ++c) {
                    // Zero when no input covers the pixel or when all weights there were zero.
                    if (den[c] != 0.0f)
                        continue;
                    ++localFallbacks;
                    if (hasUnder[c]) {
                        num[c] = response[c][underValue[c]] / underFactor[c];
                        den[c] = 1.0f;
                    }
                    // Comes second on purpose of the order: where a channel has both kinds, the
                    // over-range value replaces the under-range one.
                    if (hasOver[c]) {
                        num[c] = response[c][overValue[c]] / overFactor[c];
                        den[c] = 1.0f;
                    }
                }
                double ch[3];
                if (den[0] != 0.0f && den[1] != 0.0f && den[2] != 0.0f) {
                    for (int c = 0; c < 3; ++c)
                        ch[c] = static_cast<double>(num[c] / den[c]) / 179.0;
                } else {
                    // Reached when a channel has no weight and no clipped value to stand for it.
                    // All three channels then use the last covering input's values alone; where no
                    // input covers the pixel, these are value 0 and factor 1.
                    for (int c = 0; c < 3; ++c)
                        ch[c] = static_cast<double>(response[c][v[c]] / lastFactor) / 179.0;
                }
                EncodeMerged(ch, out);
            }
        }
        fallbacks += localFallbacks;
    };

    // Works in blocks so that progress is reported between the parallel passes and not from inside
    // them. At a height of 1200 the positions are 50, 62, 75 and 87; cancelling is not checked
    // here.
    for (int y0 = 0; y0 < height; y0 += kRowsPerProgressStep) {
        if (progress)
            progress->SetPos(static_cast<int>(50.0 + y0 * (50.0 / height)));
        const int rows = std::min(kRowsPerProgressStep, height - y0);
        // The bands count from the start of the block, so y0 is added to reach image rows.
        ParallelRows(
            rows, [&](int a, int b) { mergeRows(y0 + a, y0 + b); }, width);
    }
    return fallbacks.load();
}
