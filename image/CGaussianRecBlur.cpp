// Young-van Vliet and Deriche recursive Gaussians. Both run their recursion on blocks of
// lines gathered side by side as doubles (a few rows for the row pass, a strip of columns
// for the column pass), so every step updates a whole block at once; each line still sees
// exactly the arithmetic of a lone line, in the same order.
#include "image/CGaussianRecBlur.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Lines handled together. Lanes per block are this count times the channels, so with three
// channels a row block has 24 lanes and a column block 48.
constexpr int kRowsPerBlock = 8;
constexpr int kColumnsPerBlock = 16;

// A block of lines of one pass: lane l of position n is the byte at
// buffer + start[l] + n * step. Lanes are all chosen bytes of `lines` neighbouring lines.
struct LineBlock {
    // Byte offset of each lane at position 0. With 4 bytes per pixel and 3 channels, column 2
    // gives 8, 9 and 10; offset 11 is left out, so the fourth byte is neither read nor written.
    std::vector<size_t> start;
    size_t step = 0;
    int length = 0;

    int Lanes() const { return static_cast<int>(start.size()); }
    // Sample n of lane l lands at out[n * lanes + l], so one recursion step runs over adjacent
    // doubles. out must hold length * lanes entries.
    void Gather(const BYTE* buffer, double* out) const
    {
        const int lanes = Lanes();
        for (int n = 0; n < length; ++n) {
            const BYTE* p = buffer + size_t(n) * step;
            double* o = out + size_t(n) * lanes;
            for (int l = 0; l < lanes; ++l)
                o[l] = p[start[l]];
        }
    }
};

// Sets up the lanes of lines [l0, l1) and channels [0, channels) of a pass.
// Row pass: lines are rows; column pass: lines are columns.
void MakeBlock(LineBlock& block, bool rows, int l0, int l1, int width, int height, int bpp,
               int channels)
{
    block.start.clear();
    const size_t rowBytes = size_t(width) * bpp;
    for (int line = l0; line < l1; ++line)
        for (int c = 0; c < channels; ++c)
            block.start.push_back(rows ? size_t(line) * rowBytes + c : size_t(line) * bpp + c);
    block.step = rows ? size_t(bpp) : rowBytes;
    block.length = rows ? width : height;
}

// Runs body(block) over every block of one pass, blocks split over the cores.
template <typename Body>
void ForEachBlock(bool rows, int width, int height, int bpp, int channels, const Body& body)
{
    const int lines = rows ? height : width;
    const int perBlock = rows ? kRowsPerBlock : kColumnsPerBlock;
    // Rounds up so that a short last block takes the remainder: 20 rows make 3 blocks, the last
    // holding rows 16 to 19.
    const int blocks = (lines + perBlock - 1) / perBlock;
    const int length = rows ? width : height;
    ParallelRows(blocks, [&](int b0, int b1) {
        // Block and scratch are local to one range, so concurrent ranges share neither. Blocks
        // cover disjoint lines and so write different bytes of the one buffer.
        LineBlock block;
        std::vector<double> scratch;
        for (int b = b0; b < b1; ++b) {
            const int l0 = b * perBlock;
            MakeBlock(block, rows, l0, std::min(lines, l0 + perBlock), width, height, bpp,
                      channels);
            body(block, scratch);
        }
    }, static_cast<int>(std::min<long long>(INT32_MAX, (long long)perBlock * length)));
}

inline BYTE TruncateToByte(double v)
{
    // The negated test also sends not-a-number to 0. The upper limit is tested before the cast,
    // because converting a double beyond int's range is undefined.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : static_cast<BYTE>(static_cast<int>(v));
}

// ---- Young-van Vliet -----------------------------------------------------------------------

struct YvvCoefs {
    double B, c1, c2, c3;
};

YvvCoefs MakeYvvCoefs(double sigma)
{
    YvvCoefs k;
    YoungVanVlietCoefficients(sigma, k.B, k.c1, k.c2, k.c3);
    return k;
}

// Forward then backward recursion in place over n positions of `lanes` lanes (n >= 3).
void YvvLanes(double* v, int n, int lanes, const YvvCoefs& k)
{
    const double B = k.B, c1 = k.c1, c2 = k.c2, c3 = k.c3;
    // Outputs before the line's start are taken as equal to the first one, so their coefficients
    // fold together: position 1 uses c1 + c2 + c3, position 2 keeps c1 and folds c2 + c3. As all
    // four coefficients sum to 1, a constant line stays constant up to rounding.
    const double g0 = B + c1 + c2 + c3, g1 = c1 + c2 + c3, g2 = c2 + c3;
    auto at = [&](int i) { return v + size_t(i) * lanes; };
    {
        double *w0 = at(0), *w1 = at(1), *w2 = at(2);
        for (int l = 0; l < lanes; ++l) {
            w0[l] = g0 * w0[l];
            w1[l] = B * w1[l] + g1 * w0[l];
            w2[l] = B * w2[l] + c1 * w1[l] + g2 * w0[l];
        }
    }
    // Must run upwards: w still holds its input while the three positions before it already hold
    // outputs. With n = 3 the loop is empty.
    for (int i = 3; i < n; ++i) {
        double* w = at(i);
        const double *p1 = at(i - 1), *p2 = at(i - 2), *p3 = at(i - 3);
        for (int l = 0; l < lanes; ++l)
            w[l] = B * w[l] + c1 * p1[l] + c2 * p2[l] + c3 * p3[l];
    }
    {
        // The backward run filters the forward outputs, so the forward loop has to be complete.
        // Outputs past the far end are taken as equal to y0.
        double *y0 = at(n - 1), *y1 = at(n - 2), *y2 = at(n - 3);
        for (int l = 0; l < lanes; ++l) {
            y0[l] = g0 * y0[l];
            y1[l] = B * y1[l] + g1 * y0[l];
            y2[l] = B * y2[l] + c1 * y1[l] + g2 * y0[l];
        }
    }
    for (int i = n - 4; i >= 0; --i) {
        double* y = at(i);
        const double *n1 = at(i + 1), *n2 = at(i + 2), *n3 = at(i + 3);
        for (int l = 0; l < lanes; ++l)
            y[l] = B * y[l] + c1 * n1[l] + c2 * n2[l] + c3 * n3[l];
    }
}

void YvvBlur(BYTE* buffer, int width, int height, double size, int bpp, int channels)
{
    // At size 0.62 sigma is 0.31; a little lower, near 0.306, the q of YoungVanVlietCoefficients
    // reaches 0 and then turns negative. Sides of 2 or less are refused because YvvLanes touches
    // three positions at each end.
    if (!buffer || !(size >= 0.62) || !std::isfinite(size) || width <= 2 || height <= 2)
        return;
    const YvvCoefs k = MakeYvvCoefs(size * 0.5);
    // Rows go first and the column pass reads the bytes they left, so fractions are dropped after
    // each pass.
    for (bool rows : {true, false}) {
        ForEachBlock(rows, width, height, bpp, channels,
                     [&](const LineBlock& block, std::vector<double>& v) {
            const int lanes = block.Lanes();
            v.resize(size_t(block.length) * lanes);
            block.Gather(buffer, v.data());
            YvvLanes(v.data(), block.length, lanes, k);
            for (int n = 0; n < block.length; ++n) {
                BYTE* p = buffer + size_t(n) * block.step;
                const double* y = v.data() + size_t(n) * lanes;
                for (int l = 0; l < lanes; ++l)
                    p[block.start[l]] = TruncateToByte(std::trunc(y[l]));
            }
        });
    }
}

// ---- Deriche -------------------------------------------------------------------------------

// forward[k] and backward[m] of every lane; s holds the samples, both outputs are zeroed first.
void DericheLanes(const double* s, double* fwd, double* bwd, int n, int lanes,
                  const DericheCoefs& k)
{
    // D[0] is 0, yet the j = 0 term still reads the output about to be written; zeroing gives that
    // read a defined, finite value.
    std::fill(fwd, fwd + size_t(n) * lanes, 0.0);
    std::fill(bwd, bwd + size_t(n) * lanes, 0.0);
    const double* first = s;
    const double* last = s + size_t(n - 1) * lanes;
    for (int i = 0; i < n; ++i) {
        // Number of earlier positions that exist, at most 4. At i = 1 the first loop covers j = 0
        // and 1, the second j = 2 to 4.
        const int t = std::min(i, 4);
        double* f = fwd + size_t(i) * lanes;
        for (int l = 0; l < lanes; ++l) {
            double acc = 0;
            for (int j = 0; j <= t; ++j)
                acc += k.P[j] * s[size_t(i - j) * lanes + l] - k.D[j] * fwd[size_t(i - j) * lanes + l];
            // Treats the first sample as repeated for ever before the line: P[j] weighs that
            // sample, E[j] the steady output it would have produced.
            for (int j = t + 1; j <= 4; ++j)
                acc += (k.P[j] - k.E[j]) * first[l];
            f[l] = acc;
        }
        // m mirrors i, so t also counts the positions after m. M[0] is 0, so the sample at m
        // itself enters only through the forward part and is not counted twice in the sum.
        const int m = n - 1 - i;
        double* b = bwd + size_t(m) * lanes;
        for (int l = 0; l < lanes; ++l) {
            double acc = 0;
            for (int j = 0; j <= t; ++j)
                acc += k.M[j] * s[size_t(m + j) * lanes + l] - k.D[j] * bwd[size_t(m + j) * lanes + l];
            for (int j = t + 1; j <= 4; ++j)
                acc += (k.M[j] - k.F[j]) * last[l];
            b[l] = acc;
        }
    }
}

// bpp also serves as the channel count, so unlike YvvBlur this blurs a fourth byte too.
void DerichePass(BYTE* buffer, int width, int height, int bpp, bool rows, double sigma)
{
    DericheCoefs k;
    DericheCoefficients(k, sigma);
    ForEachBlock(rows, width, height, bpp, bpp, [&](const LineBlock& block, std::vector<double>& v) {
        const int lanes = block.Lanes();
        const size_t count = size_t(block.length) * lanes;
        // Samples, forward and backward outputs share one buffer. Take the pointers after the
        // resize, which may move the storage.
        v.resize(3 * count);
        double *s = v.data(), *fwd = s + count, *bwd = fwd + count;
        block.Gather(buffer, s);
        DericheLanes(s, fwd, bwd, block.length, lanes, k);
        for (int n = 0; n < block.length; ++n) {
            BYTE* p = buffer + size_t(n) * block.step;
            const double* f = fwd + size_t(n) * lanes;
            const double* b = bwd + size_t(n) * lanes;
            for (int l = 0; l < lanes; ++l)
                p[block.start[l]] = TruncateToByte(f[l] + b[l]);  // as SumToBytes
        }
    });
}

}  // namespace

void YoungVanVlietCoefficients(double sigma, double& B, double& c1, double& c2, double& c3)
{
    // The root's argument turns negative above a sigma of about 3.72, so large sigmas need the
    // linear formula.
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.9633
                                  : 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    const double b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
    const double b2 = -1.4281 * q2 - 1.26661 * q3;
    const double b3 = 0.422205 * q3;
    c1 = b1 / b0;
    c2 = b2 / b0;
    c3 = b3 / b0;
    B = 1.0 - (c1 + c2 + c3);
}

double RadiusToSigma(double radius)
{
    // Solves exp(-r * r / (2 * sigma * sigma)) = 1/255. The logarithm is negative, so the minus
    // sign makes the root's argument positive. Radius 2 gives r = 3 and a sigma of about 0.90.
    const double r = std::fabs(radius) + 1.0;
    return std::sqrt(-(r * r) / (2.0 * std::log(0.00392156862745098)));
}

void CGaussianRecBlur::RecursiveBlurGray8(BYTE* buffer, int width, int height, double size)
{
    YvvBlur(buffer, width, height, size, 1, 1);
}

void CGaussianRecBlur::RecursiveBlurRGB8(BYTE* buffer, int width, int height, double size,
                                         int bytesPerPixel)
{
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return;
    YvvBlur(buffer, width, height, size, bytesPerPixel, 3);
}

void CGaussianRecBlur::DericheBlur8(BYTE* buffer, int width, int height, double radiusX,
                                    double radiusY, int bytesPerPixel)
{
    // One small radius sends both directions to the kernel blur: 5 and 1 go there, 5 and 1.5 do
    // not. Not-a-number goes there too.
    if (!(radiusX > 1 && radiusY > 1)) {
        KernelBlur8(buffer, width, height, radiusX, radiusY, bytesPerPixel);
        return;
    }
    if (!buffer || width <= 0 || height <= 0 || bytesPerPixel < 1 || bytesPerPixel > 4)
        return;
    // Columns go first here, unlike in YvvBlur. Each pass truncates to bytes, so swapping them can
    // change the result.
    DerichePass(buffer, width, height, bytesPerPixel, false, RadiusToSigma(radiusY));
    DerichePass(buffer, width, height, bytesPerPixel, true, RadiusToSigma(radiusX));
}

void DericheCoefficients(DericheCoefs& k, double sigma)
{
    const double a0 = -1.783 / sigma, a1 = -1.723 / sigma, a2 = 0.6318 / sigma,
                 a3 = 1.997 / sigma;
    const double g = std::sqrt(6.28318530717958) * sigma;
    const double a4 = 1.6803 / g, a5 = 3.735 / g, a6 = -0.6803 / g, a7 = -0.2598 / g;
    // a0 and a1 are negative for a positive sigma, so both factors are below 1 and old outputs
    // fade. A larger sigma brings them nearer 1, which widens the blur at the same cost per
    // sample.
    const double e0 = std::exp(a0), e1 = std::exp(a1);
    const double c2 = std::cos(a2), s2 = std::sin(a2), c3 = std::cos(a3), s3 = std::sin(a3);

    k.P[0] = a4 + a6;
    k.P[1] = e1 * (a7 * s3 - (a6 + 2 * a4) * c3) + e0 * (a5 * s2 - (2 * a6 + a4) * c2);
    k.P[2] = 2 * std::exp(a0 + a1) * ((a4 + a6) * c3 * c2 - a5 * c3 * s2 - a7 * c2 * s3) +
             a6 * std::exp(2 * a0) + a4 * std::exp(2 * a1);
    k.P[3] = std::exp(a1 + 2 * a0) * (a7 * s3 - a6 * c3) + std::exp(a0 + 2 * a1) * (a5 * s2 - a4 * c2);
    k.P[4] = 0;

    // D expands the product of two second-order factors, one from e0 and c2, one from e1 and c3.
    // The leading 1 is not stored, hence the 1 + sD below.
    k.D[0] = 0;
    k.D[1] = -2 * e1 * c3 - 2 * e0 * c2;
    k.D[2] = 4 * c3 * c2 * std::exp(a0 + a1) + std::exp(2 * a1) + std::exp(2 * a0);
    k.D[3] = -2 * c2 * std::exp(a0 + 2 * a1) - 2 * c3 * std::exp(a1 + 2 * a0);
    k.D[4] = std::exp(2 * a0 + 2 * a1);

    // Makes the backward response the mirror of the forward one without its centre sample.
    k.M[0] = 0;
    for (int i = 1; i < 5; ++i)
        k.M[i] = k.P[i] - k.D[i] * k.P[0];

    // A constant input v settles at v * sP / (1 + sD) going forward, and with sM going backward.
    // With sP = 0.2 and sD = -0.6 that is 0.5 v. Times D[i], it is the feedback DericheLanes needs
    // beyond an edge.
    double sP = 0, sM = 0, sD = 0;
    for (int i = 0; i < 5; ++i) {
        sP += k.P[i];
        sM += k.M[i];
        sD += k.D[i];
    }
    for (int i = 0; i < 5; ++i) {
        k.E[i] = k.D[i] * sP / (1 + sD);
        k.F[i] = k.D[i] * sM / (1 + sD);
    }
}

void SumToBytes(const double* first, const double* second, BYTE* out, int bytesPerPixel,
                int pixelCount)
{
    if (!first || !second || !out || bytesPerPixel <= 0 || pixelCount <= 0)
        return;
    // Widened before multiplying, since the int product could overflow.
    const size_t count = size_t(bytesPerPixel) * size_t(pixelCount);
    for (size_t k = 0; k < count; ++k)
        out[k] = TruncateToByte(first[k] + second[k]);
}
