// Output writers of the RAW bridge: each is one pass over the processed image through a table.
#include "image/raw/RawOutput.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

// Turns the decoder's linear pixels into oriented RGB samples. RawWhitePoint builds a histogram
// and returns a level; the scaled and curve writers turn that level and the brightness into a
// table with one entry per 16-bit sample value. WriteOriented then makes one parallel pass,
// reading each output row from where SourceOfRow places it. The level must therefore be known
// before those writers run, while the linear writer needs none. The caller supplies the output
// buffer, three samples for each pixel of the size RawOrientedSize gives.
constexpr int kChannels = 3;
constexpr int kHistogramBins = 0x2000;   // value >> 3
constexpr int kHistogramShift = 3;
constexpr int kLowestWhite = 32;
constexpr double kWhitePercentile = 0.01;
constexpr double kCurvePower = 0.45;
constexpr double kCurveToeSlope = 4.5;
constexpr int kTableSize = 0x10000;

using Histogram = std::vector<int64_t>;   // kChannels x kHistogramBins

// Source index of output pixel (r, 0) and the step from one output column to the next.
struct OrientedRow {
    ptrdiff_t start;
    ptrdiff_t step;
};

OrientedRow SourceOfRow(const RawProcessed& p, int r)
{
    const ptrdiff_t w = p.width, h = p.height;
    const bool rows = p.flip & kRawFlipRows, cols = p.flip & kRawFlipColumns;
    if (p.flip & kRawFlipSwap) {
        // Output row r is processed column r; output columns walk down the processed rows.
        const ptrdiff_t col = cols ? w - 1 - r : r;
        // With w = 3, h = 2 and flip 6, output row 0 starts at index 3 and steps by -3, reading
        // pixels 3 and 0: the left column from the bottom up, a clockwise quarter turn.
        return {(rows ? (h - 1) * w : 0) + col, rows ? -w : w};
    }
    const ptrdiff_t row = rows ? h - 1 - r : r;
    return {row * w + (cols ? w - 1 : 0), cols ? -1 : 1};
}

template <typename Out, typename Map>
void WriteOriented(const RawProcessed& p, Out* out, Map map)
{
    int outW = 0, outH = 0;
    RawOrientedSize(p, outW, outH);
    const uint16_t(*img)[4] = p.image;
    // Bands write separate output rows, so they need no lock; map runs on several threads at once
    // and must not change shared state.
    ParallelRows(
        outH,
        [&](int y0, int y1) {
            for (int r = y0; r < y1; ++r) {
                const OrientedRow src = SourceOfRow(p, r);
                Out* d = out + size_t(r) * size_t(outW) * kChannels;
                ptrdiff_t i = src.start;
                for (int c = 0; c < outW; ++c, i += src.step, d += kChannels) {
                    const uint16_t* s = img[i];
                    d[0] = map(s[0]);
                    d[1] = map(s[1]);
                    d[2] = map(s[2]);
                }
            }
        },
        outW);
}

Histogram CountHistogram(const RawProcessed& p)
{
    // One histogram per band keeps threads from sharing counters. The row count and width must
    // match those given to ParallelRowsIndexed below, because band indexes partial.
    const int bands = ParallelBandCount(p.height, p.width);
    std::vector<Histogram> partial(size_t(bands), Histogram(size_t(kChannels) * kHistogramBins));
    ParallelRowsIndexed(
        p.height,
        [&](int band, int y0, int y1) {
            int64_t* hist = partial[size_t(band)].data();
            const uint16_t(*s)[4] = p.image + size_t(y0) * size_t(p.width);
            const uint16_t(*end)[4] = p.image + size_t(y1) * size_t(p.width);
            for (; s < end; ++s)
                for (int c = 0; c < kChannels; ++c)
                    ++hist[c * kHistogramBins + ((*s)[c] >> kHistogramShift)];
        },
        p.width);
    Histogram total(size_t(kChannels) * kHistogramBins);
    for (const Histogram& h : partial)
        for (size_t i = 0; i < total.size(); ++i)
            total[i] += h[i];
    return total;
}

std::unique_ptr<uint16_t[]> CurveTable(const RawProcessed& p, int white)
{
    std::unique_ptr<uint16_t[]> curve(new uint16_t[kTableSize]);
    // white is in units of 8, so 4096 stands for sample 32768. Brightness 2 halves imax to 16384,
    // and samples from there up reach full scale.
    RawGammaCurve(int(float(white * 8) / p.brightness), curve.get());
    return curve;
}

}  // namespace

int RawReduceFlip(int flip)
{
    // Adding ten turns makes small negative angles positive: -90 becomes 3510, which leaves 270
    // and gives code 5. Codes 0 to 7 match no case and pass through.
    switch ((flip + 3600) % 360) {
    case 270:
        return 5;
    case 180:
        return 3;
    case 90:
        return 6;
    default:
        return flip;
    }
}

void RawOrientedSize(const RawProcessed& p, int& width, int& height)
{
    const bool swap = p.flip & kRawFlipSwap;
    width = swap ? p.height : p.width;
    height = swap ? p.width : p.height;
}

int RawWhitePoint(const RawProcessed& p)
{
    const Histogram hist = CountHistogram(p);
    int64_t perc = int64_t(double(p.width) * double(p.height) * kWhitePercentile);
    if (p.fujiLayout)
        perc /= 2;
    int white = 0;
    for (int c = 0; c < kChannels; ++c) {
        const int64_t* bins = hist.data() + size_t(c) * kHistogramBins;
        int64_t total = 0;
        int bin = kHistogramBins - 1;
        // Counts down from the brightest bin until more than perc samples are passed; 4000 x 3000
        // pixels give a perc of 120000 before any halving. A dark channel ends at bin 32 without
        // counting it, which sets the lower limit of the result.
        for (; bin > kLowestWhite; --bin) {
            total += bins[bin];
            if (total > perc)
                break;
        }
        white = std::max(white, bin);
    }
    return white;
}

// Linear toe below the breakpoint b, (1 + a) r^p - a above; b and a make the value and the slope
// continuous. With (1 + a) = s b^(1-p) / p from the slope, continuity leaves
// s b^(1-p) / p - 1 - s b (1/p - 1) = 0, rising in b on (0, 1): found by bisection.
void RawGammaCurve(int imax, uint16_t* curve)
{
    const double p = kCurvePower, s = kCurveToeSlope;
    double lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        // Double precision cannot halve the interval any further.
        if (mid == lo || mid == hi)
            break;
        const double f = s * std::pow(mid, 1 - p) / p - 1 - s * mid * (1 / p - 1);
        (f > 0 ? hi : lo) = mid;
    }
    // b comes to about 0.018 and a to about 0.099.
    const double breakpoint = lo;
    const double offset = s * breakpoint * (1 / p - 1);
    for (int i = 0; i < kTableSize; ++i) {
        const double r = double(i) / imax;
        if (r >= 1) {
            curve[i] = 0xFFFF;
            continue;
        }
        // With imax 32768, entry 256 has r = 0.0078, lies in the toe and gives 2304; entry 8192
        // has r = 0.25 and gives about 32100.
        const double g = r < breakpoint ? r * s : std::pow(r, p) * (1 + offset) - offset;
        curve[i] = uint16_t(std::min(65535.0, 65536.0 * g));
    }
}

void write_rgb16_linear(const RawProcessed& p, WORD* out)
{
    WriteOriented(p, out, [](uint16_t v) { return WORD(v); });
}

// The white point maps to full scale; the table is built in single precision.
void write_rgb16_scaled(const RawProcessed& p, int white, WORD* out)
{
    std::unique_ptr<WORD[]> table(new WORD[kTableSize]);
    // With white 4096 and brightness 1, f is 1/32768: sample 16384 becomes 32768, and samples from
    // 32768 up are held at 65535.
    const float f = 1.0f / ((float(white) / p.brightness) * 8.0f);
    for (int i = 0; i < kTableSize; ++i)
        table[i] = WORD(std::min(65535.0f, float(i) * f * 65536.0f));
    const WORD* t = table.get();
    WriteOriented(p, out, [t](uint16_t v) { return t[v]; });
}

void write_rgb16_curve(const RawProcessed& p, int white, WORD* out)
{
    const std::unique_ptr<uint16_t[]> curve = CurveTable(p, white);
    const uint16_t* t = curve.get();
    WriteOriented(p, out, [t](uint16_t v) { return WORD(t[v]); });
}

void write_rgb8_curve(const RawProcessed& p, int white, BYTE* out)
{
    const std::unique_ptr<uint16_t[]> curve = CurveTable(p, white);
    std::unique_ptr<BYTE[]> table(new BYTE[kTableSize]);
    // The low byte is dropped without rounding: 2304 becomes 9 and 65535 becomes 255.
    for (int i = 0; i < kTableSize; ++i)
        table[i] = BYTE(curve[i] >> 8);
    const BYTE* t = table.get();
    WriteOriented(p, out, [t](uint16_t v) { return t[v]; });
}
