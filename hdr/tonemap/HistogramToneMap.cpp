// Histogram-adjustment tone mapping: encoding, histogram, mapping and pixel output.
#include "hdr/tonemap/HistogramToneMap.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kBinShift = 3;                 // 8 brightness units per bin
constexpr double kBrightnessScale = 128.0;   // brightness per natural-log unit
constexpr float kNoBrightnessLuminance = 1.125352e-7f;  // exp(-2048 / 128)
// Half of the luminance below which a pixel counts as having no brightness.
constexpr float kGamutFloor = 5.62676e-8f;
constexpr float kMesopicTop = 5.62f;
constexpr float kScotopicBottom = 0.00562f;
constexpr double kMesopicSpan = 0.17811405711761585;  // 1 / (5.62 - 0.00562)
constexpr double kMinGamma = 0.75;
constexpr double kDefaultGamma = 2.2;
constexpr double kDefaultDisplayRange = 32;
constexpr double kDefaultDisplayMax = 100;
constexpr double kTrimShare = 0.005;          // of the samples: what counts as trimmed
constexpr int kMinThreshold = 4;              // fewer than 700 samples cannot be mapped
constexpr int kChunkPixels = 1 << 20;         // float copy of the bodies' chunked feed
constexpr int kMinPixelsPerBand = 1 << 16;

// Indexed directly by error code in tmReportError, so the order must match the codes.
const char* const kMessages[] = {
    "no error",
    "out of memory",
    "illegal argument value",
    "invalid tone mapping",
    "cannot compute tone mapping",
    "file cannot be opened or is the wrong type",
    "code consistency error 1",
    "code consistency error 2",
};

// Expects a brightness of at least tmBrightnessMin; anything lower gives a negative bin, so
// callers filter such values out first.
int AbsoluteBin(int brightness)
{
    return (brightness - tmBrightnessMin) >> kBinShift;
}

// Gives the middle of a bin in brightness units. Bin 256 gives 4, which stands for a luminance of
// exp(4 / 128), about 1.03.
double BinCentre(int absoluteBin)
{
    return 8.0 * absoluteBin - 2044.0;
}

// A maximum below the minimum marks an empty range. Otherwise both end bins count, so two values
// in the same bin give 1.
int BinCount(const ToneMapState& s)
{
    return s.histMax < s.histMin ? 0 : AbsoluteBin(s.histMax) - AbsoluteBin(s.histMin) + 1;
}

// The low 16 bits of an entry computed in double would wrap to a dark value; hold the top.
uint16_t SaturatedEntry(double v)
{
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(v > 0))
        return 0;
    return v >= 65535.0 ? 65535 : (uint16_t)v;
}

int16_t BrightnessOf(float luminance)
{
    // The logarithm needs a luminance above 0. The largest finite float comes to about 11,357,
    // which fits 16 bits.
    return (int16_t)std::lround(kBrightnessScale * std::log((double)luminance));
}

uint8_t ColourByte(double ratio, double invGamma)
{
    // Ratios close to 1 are set to 255 directly, because 256 times a power of 1 would not fit the
    // byte. The negated test below sends NaN to 0.
    if (ratio >= 0.999)
        return 255;
    if (!(ratio > 0))
        return 0;
    return (uint8_t)(256.0 * std::pow(ratio, invGamma));
}

// Splits a pixel into its logarithmic brightness and three gamma-encoded bytes, each holding a
// channel's share of the luminance. The mapping then needs to change the brightness only, and
// tmMapPixels joins the two again.
void EncodePixel(const ToneMapState& s, const float* in, int16_t& brightness, uint8_t* colour)
{
    static const float lower[3] = {kGamutFloor, kGamutFloor, kGamutFloor};
    static const float upper[3] = {1.0f, 1.0f, 1.0f};
    float c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = (float)(in[k] * s.inputScale);
    float L = s.weights[0] * c[0] + s.weights[1] * c[1] + s.weights[2] * c[2];
    // Clamping changes the channels, so the luminance must be computed anew or the shares below
    // would not match it.
    if (ClampToGamut(c, L, 1, lower, upper))
        L = s.weights[0] * c[0] + s.weights[1] * c[1] + s.weights[2] * c[2];
    if (L >= kNoBrightnessLuminance) {
        brightness = BrightnessOf(L);
    } else {
        // Pixels this dark get the marker that the histogram skips. L is raised to the floor, so
        // that the division by L below never meets zero.
        brightness = tmNoBrightness;
        L = kNoBrightnessLuminance;
    }
    if (!colour)
        return;
    const bool grey = (s.flags & tmFlagGrey) != 0;
    if (!(s.flags & tmFlagMesopic) || L >= kMesopicTop) {
        if (grey)
            c[0] = c[1] = c[2] = L;
    } else {
        // E is a luminance with its weights shifted towards green and blue. Between the two limits
        // the colour fades into it linearly: at L = 2.81281, the middle, k is 0.5. Below the lower
        // limit only E remains.
        const float E = 0.062f * c[0] + 0.608f * c[1] + 0.33f * c[2];
        if (L >= kScotopicBottom) {
            const double k = (L - kScotopicBottom) * kMesopicSpan;
            for (float& ch : c)
                ch = (float)(k * (grey ? L : ch) + (1 - k) * E);
        } else {
            c[0] = c[1] = c[2] = E;
        }
    }
    const double invGamma = 1.0 / s.gamma;
    // For a grey pixel the share equals the channel's weight, so the byte equals the divisor
    // tmCreate stores for that channel, and the two cancel in tmMapPixels.
    for (int k = 0; k < 3; ++k)
        colour[k] = ColourByte((double)c[k] * s.weights[k] / L, invGamma);
}

void* ZeroedBlock(size_t count, size_t size)
{
    void* p = tmHeapAllocate(count * size);
    if (p)
        std::memset(p, 0, count * size);
    return p;
}

}  // namespace

// A hook that can be replaced. The blocks it returns are released with std::free, so a replacement
// must return memory that std::free accepts.
void* (*tmHeapAllocate)(size_t bytes) = std::malloc;

const ColorPrimaries DefaultPrimaries = {{0.640f, 0.330f, 0.290f, 0.600f, 0.150f, 0.060f,
                                          0.3333f, 0.3333f}};

int tmReportError(const char* function, ToneMapState* state, int code)
{
    // The function name is kept as a pointer, so it must be a string that outlives the state; the
    // callers pass static ones. Without a state there is no silent flag to honour, and the message
    // is printed.
    if (state) {
        state->lastError = code;
        state->lastErrorFunction = function;
        if (state->flags & tmFlagSilent)
            return code;
    }
    const char* message = code >= 0 && code < (int)std::size(kMessages) ? kMessages[code] : "";
    std::fprintf(stderr, "%s: %s!\n", function, message);
    return code;
}

double tmContrastThreshold(double luminance)
{
    // The cut-off also protects the power below: its base 0.405 * l + 1.6 turns negative just
    // under this luminance, and the result would be NaN.
    if (luminance < 1.148e-4)
        return 0.00138;
    const double l = std::log10(luminance);
    double e;
    if (l < -1.44)
        e = std::pow(0.405 * l + 1.6, 2.18) - 2.86;
    else if (l < -0.0184)
        e = l - 0.395;
    else if (l < 1.9)
        e = std::pow(0.249 * l + 0.65, 2.7) - 0.72;
    else
        e = l - 1.255;
    // The branches yield a base-10 logarithm, undone here. A luminance of 100 has l = 2 and e =
    // 0.745, which gives about 5.56.
    return std::exp(e * 2.302585092994046);
}

ToneMapState* tmCreate(int32_t flags, const ColorPrimaries* primaries, double gamma)
{
    void* memory = tmHeapAllocate(sizeof(ToneMapState));
    if (!memory)
        return nullptr;
    // Constructed in raw memory from the hook, so the state must be released through
    // ToneMapStateDeleter and not with delete. The caller owns it; null means the allocation
    // failed.
    ToneMapState* s = new (memory) ToneMapState;
    s->flags = flags & ~0x78;
    if (s->flags & tmFlagGrey)
        s->flags &= ~tmFlagMesopic;
    const bool custom = primaries && !(s->flags & tmFlagGrey) &&
                        std::memcmp(primaries, &DefaultPrimaries, sizeof(ColorPrimaries)) != 0;
    if (custom) {
        ColorMatrix m;
        PrimariesToBalancedXyz(m, *primaries);
        // Only the pointer is kept, so custom primaries must outlive the state. The middle row of
        // the matrix, the one for Y, supplies the luminance weights.
        s->primaries = primaries;
        std::copy(m[1], m[1] + 3, s->weights);
    } else {
        s->primaries = &DefaultPrimaries;
        s->weights[0] = 0.26507413f;
        s->weights[1] = 0.67011464f;
        s->weights[2] = 0.064811245f;
    }
    // A gamma below 0.75, or NaN, is replaced by 2.2.
    s->gamma = gamma >= kMinGamma ? gamma : kDefaultGamma;
    // This is the byte a grey pixel gets in EncodePixel, computed from the same weight and gamma.
    // The green weight 0.67011464 at gamma 2.2 gives 213.
    for (int k = 0; k < 3; ++k)
        s->divisors[k] = (int32_t)(256.0 * std::pow((double)s->weights[k], 1.0 / s->gamma));
    return s;
}

int tmCvColors(ToneMapState* state, int16_t* brightness, uint8_t* colour, const float* input,
               int32_t n)
{
    static const char* const kName = "tmCvColors";
    if (!state)
        return tmReportError(kName, nullptr, tmErrInvalidMapping);
    if (!brightness || !input || n < 0)
        return tmReportError(kName, state, tmErrBadArgument);
    const ToneMapState& s = *state;
    ParallelRows(n, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i)
            EncodePixel(s, input + (size_t)i * 3, brightness[i],
                        colour ? colour + (size_t)i * 3 : nullptr);
    }, 1, kMinPixelsPerBand);
    return tmOk;
}

// First widens the brightness range, then enlarges the bins if needed, then counts. Calls add up,
// so an image can be fed in chunks; values below tmBrightnessMin are ignored.
int tmAddHisto(ToneMapState* state, const int16_t* brightness, int32_t n, int32_t weight)
{
    static const char* const kName = "tmAddHisto";
    if (!state)
        return tmReportError(kName, nullptr, tmErrInvalidMapping);
    if (n < 0 || (n > 0 && !brightness))
        return tmReportError(kName, state, tmErrBadArgument);
    ToneMapState& s = *state;
    const int16_t oldMin = s.histMin, oldMax = s.histMax;
    const int oldCount = s.histogram ? BinCount(s) : 0;

    int16_t lo = s.histMin, hi = s.histMax;
    bool any = false;
    // Searches backwards for a single valid value, which is enough to know that there is something
    // to count. If there is none, the state stays untouched.
    for (int32_t i = n; i-- > 0;) {
        if (brightness[i] >= tmBrightnessMin) {
            if (!s.histogram && !any)
                lo = hi = brightness[i];  // the last valid value starts an empty range
            any = true;
            break;
        }
    }
    if (!any)
        return tmOk;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t b = brightness[i];
        if (b < tmBrightnessMin)
            continue;
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    s.histMin = lo;
    s.histMax = hi;

    const int count = BinCount(s);
    // The range only ever widens, so the array needs replacing only when the number of bins grows.
    if (count > oldCount) {
        auto* bins = static_cast<int32_t*>(ZeroedBlock((size_t)count, sizeof(int32_t)));
        if (!bins) {
            // Keep range and array in step so no later call reads past the bins.
            s.histMin = oldMin;
            s.histMax = oldMax;
            return tmReportError(kName, state, tmErrNoMemory);
        }
        if (s.histogram) {
            // Old counts move up by the number of bins added below them: lowering the minimum from
            // 0 to -16 shifts them by 2.
            const int offset = AbsoluteBin(oldMin) - AbsoluteBin(s.histMin);
            std::copy(s.histogram, s.histogram + oldCount, bins + offset);
            std::free(s.histogram);
        }
        s.histogram = bins;
    }
    // A weight of 0 widens the range without counting anything.
    if (weight == 0)
        return tmOk;
    const int first = AbsoluteBin(s.histMin);
    for (int32_t i = 0; i < n; ++i)
        if (brightness[i] >= tmBrightnessMin)
            s.histogram[AbsoluteBin(brightness[i]) - first] += weight;
    return tmOk;
}

// Keeps one entry per brightness unit, not per bin: a range of -100 to 155 takes 256 entries. An
// existing table is reused if its span is unchanged, and its contents are then stale until a
// mapping fills them. False means an empty range or a failed allocation.
bool tmPrepareLookup(ToneMapState* state)
{
    ToneMapState& s = *state;
    if (s.lookup && (s.lookupMax - s.lookupMin) != (s.histMax - s.histMin)) {
        std::free(s.lookup);
        s.lookup = nullptr;
    }
    s.lookupMin = s.histMin;
    s.lookupMax = s.histMax;
    if (s.lookupMax < s.lookupMin)
        return false;
    if (s.lookup)
        return true;
    s.lookup = static_cast<uint16_t*>(
        tmHeapAllocate(((size_t)(s.lookupMax - s.lookupMin) + 1) * sizeof(uint16_t)));
    return s.lookup != nullptr;
}

int tmFixedMapping(ToneMapState* state, double exposureMultiplier, double gamma)
{
    static const char* const kName = "tmFixedMapping";
    if (!state)
        return tmReportError(kName, nullptr, tmErrInvalidMapping);
    if (!tmPrepareLookup(state))
        return tmReportError(kName, state, tmErrNoMemory);
    ToneMapState& s = *state;
    if (gamma < kMinGamma)
        gamma = s.gamma;
    if (!(exposureMultiplier > 0))
        exposureMultiplier = 1;
    // Dividing by the input scale undoes the factor EncodePixel applied. Adding d in the logarithm
    // multiplies the luminance, so a pixel that exposure brings to exactly 1 gets the entry 256,
    // which tmMapPixels limits to 255.
    const double d = std::log(exposureMultiplier / s.inputScale);
    for (int b = s.lookupMin; b <= s.lookupMax; ++b)
        s.lookup[b - s.lookupMin] =
            SaturatedEntry(256.0 * std::exp((b / kBrightnessScale + d) / gamma));
    return tmOk;
}

int tmComputeMapping(ToneMapState* state, double gamma, double displayRange, double displayMax)
{
    static const char* const kName = "tmComputeMapping";
    if (!state || !state->histogram)
        return tmReportError(kName, state, tmErrInvalidMapping);
    ToneMapState& s = *state;
    // Values too small to be usable select the defaults, so passing 0 for range and maximum means
    // 32 and 100.
    if (displayRange < 2)
        displayRange = kDefaultDisplayRange;
    if (displayMax < 1)
        displayMax = kDefaultDisplayMax;
    if (gamma < kMinGamma)
        gamma = s.gamma;
    // With the defaults the darkest display luminance is 3.125, and the average, the geometric
    // mean of both ends, is about 17.68.
    const double ldMin = displayMax / displayRange;
    const double ldAvg = std::sqrt(ldMin * displayMax);
    const double logRange = std::log(displayRange);
    const bool human = (s.flags & tmFlagHumanContrast) != 0;

    const int n = BinCount(s);
    const int firstBin = AbsoluteBin(s.histMin);
    double total = 0, weighted = 0;
    for (int i = 0; i < n; ++i) {
        total += s.histogram[i];
        weighted += s.histogram[i] * BinCentre(firstBin + i);
    }
    // Serves as the tolerance of the trimming loop and as a check for enough samples: 1,000,000
    // samples give 5,000, while 699 give 3 and are refused.
    const long long threshold = (long long)(kTrimShare * total + 0.5);
    if (threshold < kMinThreshold)
        return tmReportError(kName, state, tmErrCannotCompute);
    const double lwAvg = std::exp(weighted / total / kBrightnessScale);
    if (!tmPrepareLookup(state))
        return tmReportError(kName, state, tmErrNoMemory);

    // Applies one exposure to the whole image, moving its log-average luminance to the display's
    // average. With human contrast set, the ratio of the visibility thresholds is used instead. It
    // needs the table prepared above.
    auto fallback = [&] {
        const double ratio = human ? tmContrastThreshold(ldAvg) / tmContrastThreshold(lwAvg)
                                   : ldAvg / lwAvg;
        return tmFixedMapping(state, s.inputScale / displayMax * ratio, gamma);
    };
    if (s.flags & tmFlagLinear)
        return fallback();

    // Trimming works on a copy, so the state's histogram stays intact and can take more samples
    // later.
    std::unique_ptr<double[]> work(new (std::nothrow) double[(size_t)n]);
    std::unique_ptr<float[]> P(new (std::nothrow) float[(size_t)n + 2]);
    if (!work || !P)
        return tmReportError(kName, state, tmErrNoMemory);
    std::copy(s.histogram, s.histogram + n, work.get());
    // An extra entry past the end, because the interpolation below reads P[i + 1] even for i = n.
    P[n + 1] = 1;

    double T = total;
    for (;;) {
        double sum = 0;
        P[0] = 0;
        for (int i = 1; i < n; ++i) {
            sum += work[i - 1];
            // Shares are taken from the counts at the start of the pass; what this pass trims
            // enters them only if another pass follows.
            P[i] = (float)(sum / T);
        }
        P[n] = 1;
        // This is the count at which the mapping is as steep as a linear one; a fuller bin would
        // exaggerate contrast. With T at 1,000,000, a span of 1,280 units over 161 bins and a
        // display range of 32, the ceiling is 17,922. Adding 1 before truncating keeps it at 1 or
        // more.
        const double base = T * (s.histMax - s.histMin) / (n * kBrightnessScale) / logRange;
        const double ceiling = (double)(long long)(base + 1);
        double trimmed = 0;
        for (int i = n - 1; i >= 0; --i) {
            double limit = ceiling;
            if (human) {
                // Here each bin gets its own limit: the thresholds at its scene luminance and at
                // the display luminance it would currently map to decide how much contrast may
                // remain visible.
                const double lw = std::exp(BinCentre(firstBin + i) / kBrightnessScale);
                const double ld = ldMin * std::exp(logRange * (P[i] + P[i + 1]) / 2);
                limit = (double)(long long)(base * tmContrastThreshold(ld) * lw /
                                                (tmContrastThreshold(lw) * ld) +
                                            1);
            }
            if (work[i] > limit) {
                trimmed += work[i] - limit;
                work[i] = limit;
            }
        }
        T -= trimmed;
        // If the scene spans less than the display range, the ceilings add up to less than the
        // samples, and trimming goes on until hardly anything is left. A single exposure is then
        // sufficient.
        if (T <= threshold)
            return fallback();
        if (!(trimmed > threshold))
            break;
    }

    const int R = s.lookupMax - s.lookupMin;
    const double invGamma = 1.0 / gamma;
    for (int j = 0; j <= R; ++j) {
        // Spreads the bin edges evenly over the table and interpolates the shares between them.
        // With the defaults and gamma 2.2, a share of 0.5 gives a display luminance of 17.68,
        // which is 0.15 of the way above the minimum, and an entry of 108.
        const double x = R > 0 ? (double)j * n / R : 0.0;
        const int i = std::min((int)x, n);
        const double f = x - i;
        const double p = (1 - f) * P[i] + f * P[i + 1];
        const double ld = ldMin * std::exp(p * logRange);
        s.lookup[j] = SaturatedEntry(
            256.0 * std::pow(std::max(0.0, (ld - ldMin) / (displayMax - ldMin)), invGamma));
    }
    return tmOk;
}

int tmMapPixels(ToneMapState* state, uint8_t* out, const int16_t* brightness,
                const uint8_t* colour, int32_t n)
{
    static const char* const kName = "tmMapPixels";
    if (!state)
        return tmReportError(kName, nullptr, tmErrInvalidMapping);
    if (!out || !brightness || n < 0)
        return tmReportError(kName, state, tmErrBadArgument);
    if (!state->lookup)
        return tmReportError(kName, state, tmErrInvalidMapping);
    const ToneMapState& s = *state;
    ParallelRows(n, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i) {
            const int b = brightness[i];
            // Brightness below the table's range gives black, and brightness above it takes the
            // top entry. The table may therefore come from other pixels than the ones mapped here.
            const int v = b < s.lookupMin ? 0 : s.lookup[std::min<int>(b, s.lookupMax) - s.lookupMin];
            // Without colour bytes the output has one byte per pixel instead of three.
            if (!colour) {
                out[i] = (uint8_t)std::min(255, v);
                continue;
            }
            // The product is at most 65,535 * 255 and fits an int. Multiplying before dividing
            // keeps the precision: an entry of 108 with a byte of 213 over a divisor of 213
            // returns 108.
            for (int k = 0; k < 3; ++k)
                out[(size_t)i * 3 + k] =
                    (uint8_t)std::min(255, v * colour[(size_t)i * 3 + k] / s.divisors[k]);
        }
    }, 1, kMinPixelsPerBand);
    return tmOk;
}

void ToneMapStateDeleter::operator()(ToneMapState* state) const
{
    if (!state)
        return;
    std::free(state->histogram);
    std::free(state->lookup);
    std::free(state);
}

// Runs encoding, histogram, mapping and output in that order, each over the whole image before the
// next starts, because the curve depends on every pixel. On false the output must not be used; it
// is written only in the last step.
bool HistogramToneMapPixels(const HistogramChunkSource& source, size_t n, uint8_t* out,
                             const std::function<void(int)>& stage)
{
    auto reached = [&](int k) {
        if (stage)
            stage(k);
    };
    // The gamma here must equal the one given to the mapping below, since the colour bytes and the
    // table entries are multiplied together.
    std::unique_ptr<ToneMapState, ToneMapStateDeleter> state(
        tmCreate(0, &DefaultPrimaries, (double)2.2f));
    if (!state || n == 0)
        return false;
    std::unique_ptr<int16_t[]> brightness(new (std::nothrow) int16_t[n]);
    std::unique_ptr<uint8_t[]> colour(new (std::nothrow) uint8_t[n * 3]);
    std::unique_ptr<float[]> rgb(new (std::nothrow) float[(size_t)kChunkPixels * 3]);
    if (!brightness || !colour || !rgb)
        return false;
    reached(0);

    // Converting in chunks limits the float copy to 12 bytes for each of about a million pixels,
    // and keeps each count within the 32-bit parameter.
    for (size_t first = 0; first < n; first += kChunkPixels) {
        const int32_t count = (int32_t)std::min<size_t>(kChunkPixels, n - first);
        source.Convert(first, (size_t)count, rgb.get());
        tmCvColors(state.get(), brightness.get() + first, colour.get() + first * 3, rgb.get(),
                   count);
    }
    // The float copy is no longer needed and is released before the remaining steps.
    rgb.reset();
    reached(1);
    for (size_t first = 0; first < n; first += kChunkPixels) {
        const int32_t count = (int32_t)std::min<size_t>(kChunkPixels, n - first);
        if (tmAddHisto(state.get(), brightness.get() + first, count, 1) != tmOk)
            return false;
    }
    reached(2);

    const int code = tmComputeMapping(state.get(), (double)2.2f, 0, 0);
    // An image with no usable brightness never gets a histogram; it takes the other branch and
    // returns false.
    if (code == tmErrCannotCompute && state->histogram) {
        // Too few samples to adjust: expose their geometric mean to the display's middle, as
        // the library does for a histogram it cannot use.
        const int bins = BinCount(*state);
        const int firstBin = AbsoluteBin(state->histMin);
        double total = 0, weighted = 0;
        for (int i = 0; i < bins; ++i) {
            total += state->histogram[i];
            weighted += state->histogram[i] * BinCentre(firstBin + i);
        }
        if (!(total > 0))
            return false;
        const double lwAvg = std::exp(weighted / total / kBrightnessScale);
        const double ldMin = kDefaultDisplayMax / kDefaultDisplayRange;
        const double ldAvg = std::sqrt(ldMin * kDefaultDisplayMax);
        if (tmFixedMapping(state.get(), state->inputScale / kDefaultDisplayMax * ldAvg / lwAvg,
                           (double)2.2f) != tmOk)
            return false;
    } else if (code != tmOk) {
        return false;
    }
    reached(3);

    for (size_t first = 0; first < n; first += kChunkPixels) {
        const int32_t count = (int32_t)std::min<size_t>(kChunkPixels, n - first);
        if (tmMapPixels(state.get(), out + first * 3, brightness.get() + first,
                        colour.get() + first * 3, count) != tmOk)
            return false;
    }
    return true;
}
