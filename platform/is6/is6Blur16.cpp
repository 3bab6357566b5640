// _is6_GaussianBlurImage and _is6_UnsharpMaskImage on 16-bit samples: rows then column blocks,
// each line filtered in single precision by a direct kernel (small sigmas) or a third-order
// recursive Gaussian.
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Blurs and sharpens 16-bit images of one to four interleaved channels with a separable Gaussian.
// Blur filters each row from the source into the destination, then filters the destination in
// place in blocks of columns, so the row pass must be finished before the column pass starts. A
// LineFilter per direction picks its method from sigma once and is then only read, which lets the
// parallel callbacks share it while each allocates its own line buffer. Unsharp masking runs the
// same blur and adds back a multiple of the difference between original and blurred samples.
constexpr double kSigmaPerRadius = 3.3290429;  // sqrt(2 ln 255)
constexpr double kDirectSigmaLimit = 2.0;
constexpr int kColumnBlock = 32;  // columns filtered together down the image
// Upper bound for the stack arrays in Recursive: 32 columns of at most four channels. ValidShape
// enforces the channel limit, so raising it there means raising it here.
constexpr int kMaxLanes = kColumnBlock * 4;
constexpr double kTailSigmas = 6;  // the recursion's reach beyond the last pixel
constexpr int kTailExtra = 4;

// One direction's filter, chosen once per call.
class LineFilter {
public:
    explicit LineFilter(double sigma) : m_active(sigma > 0)
    {
        if (!m_active)
            return;
        if (sigma < kDirectSigmaLimit) {
            // Three sigmas on each side, at least one pixel. Sigma 1.8 gives ceil(5.4) = 6, hence
            // 13 taps.
            const int radius = std::max(1, int(std::ceil(3 * sigma)));
            m_taps.resize(size_t(2 * radius + 1));
            double sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += m_taps[size_t(i + radius)] = float(std::exp(-i * i / (2 * sigma * sigma)));
            // Dividing by the sum makes the weights add up to 1, so flat areas keep their value.
            for (float& t : m_taps)
                t = float(t / sum);
            return;
        }
        // Young and van Vliet's recursive Gaussian.
        const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330
                                      : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const double q2 = q * q, q3 = q2 * q;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
        m_b1 = float((2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0);
        m_b2 = float(-(1.4281 * q2 + 1.26661 * q3) / b0);
        m_b3 = float(0.422205 * q3 / b0);
        // Makes input gain and feedback weights add up to 1, so a constant line passes unchanged.
        // The steady-state start in Recursive depends on this.
        m_gain = 1.0f - (m_b1 + m_b2 + m_b3);
        // Sigma 3 gives 18 + 4 = 22 extra samples.
        m_tail = int(std::ceil(kTailSigmas * sigma)) + kTailExtra;
    }

    bool Active() const { return m_active; }
    // Scratch samples per lane that Run needs besides the line itself.
    int ScratchLength(int count) const { return std::max(count, m_tail); }

    // count samples of `lanes` interleaved lanes, filtered in place.
    void Run(float* data, float* scratch, int count, int lanes) const
    {
        // Taps exist only for the direct kernel, so an empty vector selects the recursion.
        if (m_taps.empty())
            Recursive(data, scratch, count, lanes);
        else
            Direct(data, scratch, count, lanes);
    }

private:
    void Direct(float* data, float* scratch, int count, int lanes) const
    {
        const int radius = int(m_taps.size() / 2);
        // Results overwrite data while later samples still need the old neighbours, so the kernel
        // reads from this copy.
        std::memcpy(scratch, data, sizeof(float) * size_t(count) * lanes);
        for (int n = 0; n < count; ++n) {
            float* out = data + size_t(n) * lanes;
            for (int l = 0; l < lanes; ++l)
                out[l] = 0;
            for (int k = -radius; k <= radius; ++k) {
                // Positions beyond the ends use the border pixel: with count 5, n = 4 and k = 2
                // reads sample 4.
                const int m = std::clamp(n + k, 0, count - 1);
                const float w = m_taps[size_t(k + radius)];
                const float* in = scratch + size_t(m) * lanes;
                for (int l = 0; l < lanes; ++l)
                    out[l] += w * in[l];
            }
        }
    }

    // The border pixel repeats on both sides. The causal pass starts in its steady state; the
    // anti-causal pass starts after the causal one has run on through `Tail` repeats of the
    // last pixel, where it has settled too.
    void Recursive(float* data, float* tail, int count, int lanes) const
    {
        float p1[kMaxLanes], p2[kMaxLanes], p3[kMaxLanes], last[kMaxLanes];
        for (int l = 0; l < lanes; ++l) {
            // With unit gain, an endless run of the first pixel would have produced exactly that
            // pixel, so it serves as all three earlier outputs.
            p1[l] = p2[l] = p3[l] = data[l];
            // Saved now because the causal pass overwrites the last pixel before the tail needs
            // its original value.
            last[l] = data[size_t(count - 1) * lanes + l];
        }
        for (int n = 0; n < count + m_tail; ++n) {
            float* x = n < count ? data + size_t(n) * lanes : tail + size_t(n - count) * lanes;
            const float* in = n < count ? x : last;
            for (int l = 0; l < lanes; ++l) {
                // Each output mixes the input with the three previous outputs of the same lane, so
                // lanes are independent and the inner loop can handle them side by side.
                const float y = m_gain * in[l] + m_b1 * p1[l] + m_b2 * p2[l] + m_b3 * p3[l];
                p3[l] = p2[l];
                p2[l] = p1[l];
                p1[l] = x[l] = y;
            }
        }
        for (int l = 0; l < lanes; ++l)
            p2[l] = p3[l] = p1[l];
        // Runs back through the tail first, so that the filter has the right state when it reaches
        // the last real pixel.
        for (int n = count + m_tail - 1; n >= 0; --n) {
            float* x = n < count ? data + size_t(n) * lanes : tail + size_t(n - count) * lanes;
            for (int l = 0; l < lanes; ++l) {
                const float y = m_gain * x[l] + m_b1 * p1[l] + m_b2 * p2[l] + m_b3 * p3[l];
                p3[l] = p2[l];
                p2[l] = p1[l];
                p1[l] = x[l] = y;
            }
        }
    }

    bool m_active;
    std::vector<float> m_taps;
    float m_gain = 1, m_b1 = 0, m_b2 = 0, m_b3 = 0;
    int m_tail = 0;
};

inline WORD ToWord(float v)
{
    // Rounds to nearest and clamps, testing the limits before the cast: 1234.5 gives 1235, and
    // overshoot from sharpening stays within 0 to 65535.
    return v <= 0.0f ? WORD(0) : v >= 65535.0f ? WORD(65535) : WORD(int(v + 0.5f));
}

bool ValidShape(const WORD* src, UINT width, UINT height, UINT channels, UINT srcRow,
                const WORD* dst, UINT dstRow)
{
    // Row lengths count samples, not bytes. The product is taken in 64 bits so that a large width
    // cannot wrap, and both sizes must fit the int used later.
    return src && dst && width > 0 && height > 0 && width <= 0x7FFFFFFF &&
           height <= 0x7FFFFFFF && channels >= 1 && channels <= 4 &&
           srcRow >= (unsigned long long)width * channels &&
           dstRow >= (unsigned long long)width * channels;
}

// Blurs src into dst; the shape is valid.
void Blur(const WORD* src, UINT width, UINT height, UINT channels, UINT srcRow, WORD* dst,
          UINT dstRow, double radiusX, double radiusY)
{
    const int w = int(width), h = int(height), c = int(channels);
    // A radius of 0 or less switches that direction off.
    const LineFilter across(radiusX > 0 ? Is6BlurRadiusToSigma(radiusX) : 0);
    const LineFilter down(radiusY > 0 ? Is6BlurRadiusToSigma(radiusY) : 0);
    const size_t lineSamples = size_t(w) * c;

    ParallelRows(h, [&](int y0, int y1) {
        std::vector<float> line(
            across.Active() ? lineSamples + size_t(across.ScratchLength(w)) * c : 0);
        for (int y = y0; y < y1; ++y) {
            const WORD* s = src + size_t(y) * srcRow;
            WORD* d = dst + size_t(y) * dstRow;
            if (!across.Active()) {
                // Without a row filter the samples must still reach dst, where the column pass
                // looks for them; in place they are already there.
                if (s != d)
                    std::memmove(d, s, lineSamples * sizeof(WORD));
                continue;
            }
            for (size_t i = 0; i < lineSamples; ++i)
                line[i] = s[i];
            across.Run(line.data(), line.data() + lineSamples, w, c);
            for (size_t i = 0; i < lineSamples; ++i)
                d[i] = ToWord(line[i]);
        }
    }, w);

    if (!down.Active())
        return;
    // Rounded up: 100 columns make 4 blocks, the last with 4 columns. Taking 32 columns at once
    // reads neighbouring samples from each row instead of one pixel per row.
    const int blocks = (w + kColumnBlock - 1) / kColumnBlock;
    ParallelRows(blocks, [&](int b0, int b1) {
        std::vector<float> column(size_t(h + down.ScratchLength(h)) * kColumnBlock * c);
        for (int b = b0; b < b1; ++b) {
            const int x0 = b * kColumnBlock;
            const int lanes = std::min(kColumnBlock, w - x0) * c;
            for (int y = 0; y < h; ++y) {
                const WORD* d = dst + size_t(y) * dstRow + size_t(x0) * c;
                // Rows are packed by the block's own lane count, so a narrow last block uses just
                // the front of the buffer.
                float* f = column.data() + size_t(y) * lanes;
                for (int l = 0; l < lanes; ++l)
                    f[l] = d[l];
            }
            down.Run(column.data(), column.data() + size_t(h) * lanes, h, lanes);
            for (int y = 0; y < h; ++y) {
                WORD* d = dst + size_t(y) * dstRow + size_t(x0) * c;
                const float* f = column.data() + size_t(y) * lanes;
                for (int l = 0; l < lanes; ++l)
                    d[l] = ToWord(f[l]);
            }
        }
    }, h * kColumnBlock);
}

}  // namespace

// The Gaussian falls to 1/255 of its peak at radius + 1. Radius 5 gives 6 / 3.329 = 1.80, the
// direct kernel; radius 6 gives 2.10, the recursive one.
double Is6BlurRadiusToSigma(double radius) { return (std::fabs(radius) + 1) / kSigmaPerRadius; }

BOOL _is6_GaussianBlurImage(const WORD* src, UINT width, UINT height, UINT channels,
                            UINT srcRowSamples, WORD* dst, UINT dstRowSamples, double radiusX,
                            double radiusY, UINT)
{
    // NaN is the one value unequal to itself, so these comparisons reject it.
    if (!ValidShape(src, width, height, channels, srcRowSamples, dst, dstRowSamples) ||
        !(radiusX == radiusX) || !(radiusY == radiusY))
        return FALSE;
    Blur(src, width, height, channels, srcRowSamples, dst, dstRowSamples, radiusX, radiusY);
    return TRUE;
}

BOOL _is6_UnsharpMaskImage(const WORD* src, UINT width, UINT height, UINT channels,
                           UINT srcRowSamples, WORD* dst, UINT dstRowSamples, int threshold,
                           double amount, double radius, UINT)
{
    if (!ValidShape(src, width, height, channels, srcRowSamples, dst, dstRowSamples) ||
        !(radius == radius) || !(amount == amount))
        return FALSE;
    const size_t lineSamples = size_t(width) * channels;
    // The blur goes to dst unless dst is the source itself.
    std::vector<WORD> own;
    WORD* blurred = dst;
    UINT blurredRow = dstRowSamples;
    // Sharpening needs the original samples after the blur, so an in-place call blurs into a
    // separate, tightly packed buffer.
    if (src == dst) {
        own.resize(lineSamples * height);
        blurred = own.data();
        blurredRow = UINT(lineSamples);
    }
    Blur(src, width, height, channels, srcRowSamples, blurred, blurredRow, radius, radius);
    const float gain = float(amount);
    ParallelRows(int(height), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const WORD* s = src + size_t(y) * srcRowSamples;
            const WORD* m = blurred + size_t(y) * blurredRow;
            WORD* d = dst + size_t(y) * dstRowSamples;
            for (size_t i = 0; i < lineSamples; ++i) {
                // When the blur sits in dst, m and d are the same row; each blurred sample is read
                // here before its result replaces it.
                const int diff = int(s[i]) - int(m[i]);
                // Differences below the threshold keep the original sample. With s = 1000, m = 900
                // and amount 0.5, a threshold of 50 gives 1050, while 200 leaves 1000.
                d[i] = std::abs(diff) >= threshold ? ToWord(float(s[i]) + gain * float(diff))
                                                   : s[i];
            }
        }
    }, int(width));
    return TRUE;
}
