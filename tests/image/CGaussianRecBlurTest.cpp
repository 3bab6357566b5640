/*
 * Checks the stack, recursive, Deriche and integer-kernel blurs byte by byte against slow scalar
 * twins, which take one line at a time and clamp or extend it at its ends. A typical test fills an
 * image with RandomBytes, copies it, blurs one copy with the code under test and the other with
 * the twin, then compares the two. Values are rounded to bytes between the two passes, so a twin
 * must use the same pass order as its blur: rows first for stack and recursive, columns first for
 * Deriche and kernel. Further tests pin hand-computed values, coefficient relations, inputs that
 * must leave the image alone, and equal output on one thread and on eight.
 */
#include "image/CGaussianRecBlur.h"

#include "tests/image/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// ---- scalar twins, straight from the formulas -----------------------------------------------

struct StackEntry {
    // A fixed-point reciprocal: (s * mul) >> shift stands for s / (r + 1)^2 without a division.
    uint32_t mul, shift;
};

// Rounds 2^shift / w up, which puts mul between 257 and 512 for the radii used here. For r = 2, w
// is 9, floor(log2 9) is 3, shift is 12, and 4096 / 9 = 455.1 becomes 456. Rounding down instead
// would make flat areas lose a level.
StackEntry StackTable(int r)
{
    const uint32_t w = uint32_t(r + 1) * uint32_t(r + 1);
    const uint32_t shift = 9 + static_cast<uint32_t>(std::floor(std::log2(double(w))));
    return {static_cast<uint32_t>(((uint64_t(1) << shift) + w - 1) / w), shift};
}

// Triangle-weighted sum with clamped reads, rows then columns.
void StackTwin(std::vector<BYTE>& img, int width, int height, int rx, int ry)
{
    // The weights r + 1 - |i| add up to (r + 1)^2, the divisor built into StackTable. The product
    // s * t.mul has to fit in 32 bits: at r = 254 and all samples 255 it is 16581375 * 259 =
    // 4294576125, just under 2^32.
    auto line = [](std::vector<int>& p, int r) {
        const int n = static_cast<int>(p.size());
        const StackEntry t = StackTable(r);
        std::vector<int> out(p.size());
        for (int x = 0; x < n; ++x) {
            uint32_t s = 0;
            for (int i = -r; i <= r; ++i)
                s += uint32_t(r + 1 - std::abs(i)) * p[std::clamp(x + i, 0, n - 1)];
            out[x] = static_cast<int>((s * t.mul) >> t.shift);
        }
        // Replaced after the whole line is done, so that each sum reads unblurred neighbours.
        p = out;
    };
    // Above 254 the 32-bit product in line could overflow. The cap also makes a radius of 300 give
    // the same result as 254.
    rx = std::min(rx, 254);
    ry = std::min(ry, 254);
    if (rx > 0)
        for (int y = 0; y < height; ++y) {
            std::vector<int> p(img.begin() + size_t(y) * width, img.begin() + size_t(y + 1) * width);
            line(p, rx);
            std::copy(p.begin(), p.end(), img.begin() + size_t(y) * width);
        }
    // Works on the bytes the row pass left, so the fraction dropped there is already gone. A
    // radius of zero or less skips its pass.
    if (ry > 0)
        for (int x = 0; x < width; ++x) {
            std::vector<int> p(height);
            for (int y = 0; y < height; ++y)
                p[y] = img[size_t(y) * width + x];
            line(p, ry);
            for (int y = 0; y < height; ++y)
                img[size_t(y) * width + x] = static_cast<BYTE>(p[y]);
        }
}

struct Yvv {
    // Gains of the recursion: B weighs the new sample, c1 to c3 the previous three outputs. They
    // sum to 1 up to rounding, so a flat line keeps its level before truncation.
    double B, c1, c2, c3;
};

// Takes a size and halves it to get sigma, so size 5.0 is the first to use the linear formula for
// q. Keep the grouping of the products: regrouping can change the last bit, and the Coefficients
// test compares c1 exactly.
Yvv YvvTwinCoefs(double size)
{
    const double sigma = size * 0.5;
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.9633
                                  : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * (q * q) + 0.422205 * (q * q * q);
    const double b1 = 2.44413 * q + 2.85619 * (q * q) + 1.26661 * (q * q * q);
    const double b2 = -1.4281 * (q * q) - 1.26661 * (q * q * q);
    const double b3 = 0.422205 * (q * q * q);
    const double c1 = b1 / b0, c2 = b2 / b0, c3 = b3 / b0;
    return {1 - (c1 + c2 + c3), c1, c2, c3};
}

// One line of the recursion; the result truncated toward zero and clamped to 0..255.
std::vector<BYTE> YvvLineTwin(const std::vector<BYTE>& x, const Yvv& k)
{
    // Needs at least three samples, since w[2] and y[n - 3] are touched unconditionally. Callers
    // skip smaller images.
    const int n = static_cast<int>(x.size());
    std::vector<double> w(n), y(n);
    // Outputs before the line are taken to equal w[0], so the gains that would read them are
    // lumped onto it: all of them here, c1 to c3 for w[1], c2 and c3 for w[2].
    w[0] = (k.B + k.c1 + k.c2 + k.c3) * x[0];
    w[1] = k.B * x[1] + (k.c1 + k.c2 + k.c3) * w[0];
    w[2] = k.B * x[2] + k.c1 * w[1] + (k.c2 + k.c3) * w[0];
    for (int i = 3; i < n; ++i)
        w[i] = k.B * x[i] + k.c1 * w[i - 1] + k.c2 * w[i - 2] + k.c3 * w[i - 3];
    // The second sweep runs backwards over w, not x, with the same start rule mirrored at the
    // right end. This cancels the shift that a one-way recursion would give.
    y[n - 1] = (k.B + k.c1 + k.c2 + k.c3) * w[n - 1];
    y[n - 2] = k.B * w[n - 2] + (k.c1 + k.c2 + k.c3) * y[n - 1];
    y[n - 3] = k.B * w[n - 3] + k.c1 * y[n - 2] + (k.c2 + k.c3) * y[n - 1];
    for (int i = n - 4; i >= 0; --i)
        y[i] = k.B * w[i] + k.c1 * y[i + 1] + k.c2 * y[i + 2] + k.c3 * y[i + 3];
    std::vector<BYTE> out(n);
    // The sweeps stay in double and lose their fraction just here, once per line. A result of
    // 99.99 becomes 99.
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<BYTE>(std::clamp(static_cast<int>(std::trunc(y[i])), 0, 255));
    return out;
}

// Applies a line function to bytes [0, channels) of every pixel, rows then columns.
void Separable(std::vector<BYTE>& img, int width, int height, int bpp, int channels,
               const std::function<std::vector<BYTE>(const std::vector<BYTE>&, bool rows)>& f)
{
    // The row pass writes its bytes back before the column pass reads them. Bytes from channels up
    // to bpp - 1 are never read or written, and the bool tells f which pass is calling.
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < channels; ++c) {
            std::vector<BYTE> line(width);
            for (int x = 0; x < width; ++x)
                line[x] = img[(size_t(y) * width + x) * bpp + c];
            line = f(line, true);
            for (int x = 0; x < width; ++x)
                img[(size_t(y) * width + x) * bpp + c] = line[x];
        }
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < channels; ++c) {
            std::vector<BYTE> line(height);
            for (int y = 0; y < height; ++y)
                line[y] = img[(size_t(y) * width + x) * bpp + c];
            line = f(line, false);
            for (int y = 0; y < height; ++y)
                img[(size_t(y) * width + x) * bpp + c] = line[y];
        }
}

// Adds two independent recursions over the same input, f running forward and b backward, unlike
// the Young-van Vliet twin, which feeds one sweep into the next. SumToBytes is the tested code
// itself, so its rounding is checked separately in SumToBytesAndColumns.
std::vector<BYTE> DericheLineTwin(const std::vector<BYTE>& line, const DericheCoefs& k)
{
    const int n = static_cast<int>(line.size());
    std::vector<double> s(line.begin(), line.end()), f(n, 0.0), b(n, 0.0);
    for (int i = 0; i < n; ++i) {
        // Number of earlier samples that exist, at most 4. Capping by i also lets lines shorter
        // than five samples work.
        const int t = std::min(i, 4);
        double acc = 0;
        // At j = 0 this reads f[i] before it is set. That adds nothing, because f starts at zero
        // and D[0] is zero.
        for (int j = 0; j <= t; ++j)
            acc += k.P[j] * s[i - j] - k.D[j] * f[i - j];
        // Taps before the line act as if s[0] had been repeated for ever. The recursion would then
        // have settled at s[0] * sum(P) / (1 + sum(D)), and E[j] is D[j] times that gain, so P - E
        // covers both the sample and the output term.
        for (int j = t + 1; j <= 4; ++j)
            acc += (k.P[j] - k.E[j]) * s[0];
        f[i] = acc;
        // Mirror index, so the backward sweep fills b from the right end in the same loop.
        const int m = n - 1 - i;
        acc = 0;
        for (int j = 0; j <= t; ++j)
            acc += k.M[j] * s[m + j] - k.D[j] * b[m + j];
        for (int j = t + 1; j <= 4; ++j)
            acc += (k.M[j] - k.F[j]) * s[n - 1];
        b[m] = acc;
    }
    std::vector<BYTE> out(n);
    SumToBytes(f.data(), b.data(), out.data(), 1, n);
    return out;
}

// Tap by tap over the line extended with its end samples.
std::vector<BYTE> KernelLineTwin(const std::vector<BYTE>& line, const GaussianKernel255& k)
{
    const int n = static_cast<int>(line.size()), L = k.halfLength;
    std::vector<BYTE> out(n);
    for (int x = 0; x < n; ++x) {
        // Starting at half the total rounds to nearest instead of down. A flat line of 173 gives
        // (173 * total + total / 2) / total = 173.
        long long v = k.total / 2;
        for (int j = -L; j <= L; ++j)
            v += (long long)k.Centre()[j] * line[std::clamp(x + j, 0, n - 1)];
        out[x] = static_cast<BYTE>(std::min<long long>(v / k.total, 255));
    }
    return out;
}

struct Size {
    int width, height;
};
// Includes single pixels, single rows and columns, and lines shorter than most radii, where
// clamped reads dominate. 3 x 3 is the smallest size the recursive blur works on.
const Size kAwkwardSizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 3}, {5, 300}, {300, 5}, {257, 3}, {131, 67}};

// ---- stack blur -----------------------------------------------------------------------------

TEST(StackBlurTest, FlatImageUnchangedForEveryRadiusAndLevel)
{
    // Flat input shows up any error in the reciprocal. Rounding mul up adds less than 255 * w to
    // the product, which is below 2^shift, so the level never tips over to the next one.
    for (int r = 1; r <= 254; ++r) {
        for (int level : {0, 1, 77, 128, 254, 255}) {
            std::vector<BYTE> img(7 * 5, static_cast<BYTE>(level));
            CGaussianRecBlur().StackBlur8(img.data(), 7, 5, r, r);
            ASSERT_EQ(img, std::vector<BYTE>(35, static_cast<BYTE>(level))) << "radius " << r;
        }
    }
    // The largest radius has the least headroom, so it gets all 256 levels. Level 255 gives
    // 4294576125 >> 24 = 255.
    for (int level = 0; level < 256; ++level) {
        std::vector<BYTE> img(40 * 3, static_cast<BYTE>(level));
        CGaussianRecBlur().StackBlur8(img.data(), 40, 3, 254, 254);
        ASSERT_EQ(img, std::vector<BYTE>(120, static_cast<BYTE>(level))) << "level " << level;
    }
}

TEST(StackBlurTest, WorkedValues)
{
    const StackEntry t0 = StackTable(0), t1 = StackTable(1), t2 = StackTable(2),
                     t7 = StackTable(7), t254 = StackTable(254);
    EXPECT_EQ((std::vector<uint32_t>{t0.mul, t1.mul, t2.mul, t7.mul, t254.mul}),
              (std::vector<uint32_t>{512, 512, 456, 512, 259}));
    EXPECT_EQ((std::vector<uint32_t>{t0.shift, t1.shift, t2.shift, t7.shift, t254.shift}),
              (std::vector<uint32_t>{9, 11, 12, 15, 24}));

    // With r = 1 the weights are 1, 2, 1 and the divisor is 4: the middle is 510 / 4 = 127.5, cut
    // to 127, and its neighbours 255 / 4 = 63.75, cut to 63. The vertical radius 0 leaves the
    // column pass out.
    std::vector<BYTE> row = {0, 0, 255, 0, 0};
    CGaussianRecBlur().StackBlur8(row.data(), 5, 1, 1, 0);
    EXPECT_EQ(row, (std::vector<BYTE>{0, 63, 127, 63, 0}));

    const std::vector<BYTE> source = RandomBytes(31 * 17, 7);
    std::vector<BYTE> zero = source;
    CGaussianRecBlur().StackBlur8(zero.data(), 31, 17, 0, 0);
    EXPECT_EQ(zero, source);

    std::vector<BYTE> capped = source, at254 = source;
    CGaussianRecBlur().StackBlur8(capped.data(), 31, 17, 300, 300);
    CGaussianRecBlur().StackBlur8(at254.data(), 31, 17, 254, 254);
    EXPECT_EQ(capped, at254);
}

TEST(StackBlurTest, MatchesTwinAtAwkwardSizes)
{
    // Covers one direction switched off, radii far beyond the image size and, with 300, the cap at
    // 254.
    const int radii[][2] = {{1, 1}, {2, 0}, {0, 3}, {10, 10}, {40, 7}, {254, 254}, {300, 2}};
    uint32_t seed = 1;
    for (const Size& s : kAwkwardSizes) {
        for (const auto& r : radii) {
            SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " r " << r[0] << ","
                                            << r[1]);
            std::vector<BYTE> img = RandomBytes(size_t(s.width) * s.height, seed++);
            std::vector<BYTE> twin = img;
            CGaussianRecBlur().StackBlur8(img.data(), s.width, s.height, r[0], r[1]);
            StackTwin(twin, s.width, s.height, r[0], r[1]);
            ASSERT_EQ(img, twin);
        }
    }
}

// Rows wider than the blur's transposed window, strips with columns left over, bright images
// whose sums come near the top of their range, and every radius on an image just past 16 x 16.
TEST(StackBlurTest, MatchesTwinOnWideImagesAndEveryRadius)
{
    struct Case {
        int width, height, rx, ry, low;
    } cases[] = {
        {1500, 18, 40, 0, 0},
        {1500, 18, 254, 3, 0},
        {1037, 33, 1, 254, 200},
        {2100, 17, 254, 254, 250},
    };
    uint32_t seed = 100;
    // A failed ASSERT_EQ leaves just this lambda, so the remaining cases still run.
    auto check = [&](int width, int height, int rx, int ry, int low) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " r " << rx << "," << ry
                                        << " low " << low);
        std::vector<BYTE> img = RandomBytes(size_t(width) * height, seed++, low);
        std::vector<BYTE> twin = img;
        CGaussianRecBlur().StackBlur8(img.data(), width, height, rx, ry);
        StackTwin(twin, width, height, rx, ry);
        ASSERT_EQ(img, twin);
    };
    for (const Case& c : cases)
        check(c.width, c.height, c.rx, c.ry, c.low);
    for (int r = 1; r <= 254; ++r)
        for (int low : {0, 240})
            check(19, 17, r, r, low);
}

// ---- Young-van Vliet ------------------------------------------------------------------------

TEST(RecursiveBlurTest, Coefficients)
{
    struct Case {
        // 2.49 and 2.5 sit on either side of the change of formula. At 2.5 the linear one gives q
        // = 1.504 and the square-root one 1.598, so a wrong choice shows clearly in c3.
        double sigma;
        bool large;
    } cases[] = {{0.31, false}, {0.5, false}, {2.49, false}, {2.5, true}, {3.0, true}, {40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sigma);
        double B, c1, c2, c3;
        YoungVanVlietCoefficients(c.sigma, B, c1, c2, c3);
        EXPECT_NEAR(B + c1 + c2 + c3, 1.0, 1e-12);
        // Which formula gave q: compare with both.
        const Yvv k = YvvTwinCoefs(c.sigma * 2);
        // The twin takes a size, hence the doubled sigma. Doubling and halving are exact in
        // binary, so exact equality is a fair demand.
        EXPECT_EQ(c1, k.c1);
        const double qSmall = 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * c.sigma);
        const double qLarge = 0.98711 * c.sigma - 0.9633;
        const double q = c.large ? qLarge : qSmall;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * (q * q) + 0.422205 * (q * q * q);
        EXPECT_NEAR(c3, 0.422205 * (q * q * q) / b0, 1e-15);
    }
}

TEST(RecursiveBlurTest, ThresholdsLeaveImageUnchanged)
{
    // Holds 6 x 5 pixels of four bytes. The gray call covers the first 30 bytes, but the whole
    // buffer is compared, so a write past the image would show too.
    const std::vector<BYTE> source = RandomBytes(6 * 5 * 4, 3);
    struct Case {
        int width, height;
        double size;
    } cases[] = {{6, 5, 0.6}, {6, 5, 0.0}, {6, 5, -3}, {2, 5, 4.0}, {6, 2, 4.0}, {6, 5, NAN},
                 {6, 5, INFINITY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        std::vector<BYTE> gray = source, rgb = source;
        CGaussianRecBlur().RecursiveBlurGray8(gray.data(), c.width, c.height, c.size);
        CGaussianRecBlur().RecursiveBlurRGB8(rgb.data(), c.width, c.height, c.size, 4);
        EXPECT_EQ(gray, source);
        EXPECT_EQ(rgb, source);
    }
}

TEST(RecursiveBlurTest, MatchesTwin)
{
    // 0.62 lies just above the size that leaves the image alone, and 4.99 and 5.0 straddle the
    // change of formula for q.
    const double sizes[] = {0.62, 1.0, 4.99, 5.0, 6.0, 30.0};
    const int bpps[] = {1, 3, 4};
    uint32_t seed = 100;
    for (const Size& s : kAwkwardSizes) {
        if (s.width <= 2 || s.height <= 2)
            continue;
        for (double size : sizes)
            for (int bpp : bpps) {
                SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " size " << size
                                                << " bpp " << bpp);
                std::vector<BYTE> img = RandomBytes(size_t(s.width) * s.height * bpp, seed++);
                std::vector<BYTE> twin = img;
                if (bpp == 1)
                    CGaussianRecBlur().RecursiveBlurGray8(img.data(), s.width, s.height, size);
                else
                    CGaussianRecBlur().RecursiveBlurRGB8(img.data(), s.width, s.height, size, bpp);
                const Yvv k = YvvTwinCoefs(size);
                // The fourth byte of a four-byte pixel is kept out of the twin's blur, so the
                // comparison demands that the recursive blur keeps it as well.
                Separable(twin, s.width, s.height, bpp, std::min(bpp, 3),
                          [&](const std::vector<BYTE>& l, bool) { return YvvLineTwin(l, k); });
                ASSERT_EQ(img, twin);  // includes every fourth byte left alone
            }
    }
}

// ---- Deriche and the integer kernel ---------------------------------------------------------

TEST(DericheBlurTest, CoefficientRelations)
{
    DericheCoefs k;
    DericheCoefficients(k, 2.0);
    EXPECT_EQ(k.P[4], 0);
    EXPECT_EQ(k.M[0], 0);
    EXPECT_EQ(k.D[0], 0);
    EXPECT_EQ(k.E[0], 0);
    EXPECT_EQ(k.F[0], 0);
    double sP = 0, sM = 0, sD = 0;
    for (int i = 0; i < 5; ++i) {
        sP += k.P[i];
        sM += k.M[i];
        sD += k.D[i];
    }
    for (int i = 1; i < 5; ++i) {
        // The backward part leaves out the centre sample, which the forward part already counts.
        // Subtracting D[i] * P[0] and having M[0] = 0 does that.
        EXPECT_DOUBLE_EQ(k.M[i], k.P[i] - k.D[i] * k.P[0]);
        EXPECT_DOUBLE_EQ(k.E[i], k.D[i] * sP / (1 + sD));
    }
    // For constant input each recursion settles at its sum of taps over 1 + sD, so this is the
    // gain of both together. It is close to 1 but not exact, as the flat images in
    // PathChoiceAndFlatGain show.
    EXPECT_NEAR((sP + sM) / (1 + sD), 1.0, 0.01);
}

TEST(DericheBlurTest, PathChoiceAndFlatGain)
{
    const std::vector<BYTE> source = RandomBytes(23 * 19, 11);
    // A radius of 1.0 or less in either direction sends both passes to the integer kernel, even
    // when the other radius is 5.0. Both must be larger for the recursion to run.
    struct Case {
        double rx, ry;
        bool deriche;
    } cases[] = {{1.0, 5.0, false}, {5.0, 1.0, false}, {0.5, 0.5, false}, {2.0, 2.0, true},
                 {1.5, 3.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << ", " << c.ry);
        std::vector<BYTE> img = source, twin = source;
        CGaussianRecBlur().DericheBlur8(img.data(), 23, 19, c.rx, c.ry, 1);
        if (c.deriche) {
            DericheCoefs kx, ky;
            DericheCoefficients(ky, RadiusToSigma(c.ry));
            DericheCoefficients(kx, RadiusToSigma(c.rx));
            // Columns first here: run the twin's column pass, then its row pass.
            for (int x = 0; x < 23; ++x) {
                std::vector<BYTE> col(19);
                for (int y = 0; y < 19; ++y)
                    col[y] = twin[size_t(y) * 23 + x];
                col = DericheLineTwin(col, ky);
                for (int y = 0; y < 19; ++y)
                    twin[size_t(y) * 23 + x] = col[y];
            }
            for (int y = 0; y < 19; ++y) {
                std::vector<BYTE> row(twin.begin() + y * 23, twin.begin() + (y + 1) * 23);
                row = DericheLineTwin(row, kx);
                std::copy(row.begin(), row.end(), twin.begin() + y * 23);
            }
        } else {
            KernelBlur8(twin.data(), 23, 19, c.rx, c.ry, 1);
        }
        EXPECT_EQ(img, twin);
    }

    // Each pass lands just under its input and is truncated: 255 becomes 254, then 253. At radius
    // 2.0 below, level 200 survives both passes.
    std::vector<BYTE> flat(9 * 7, 255);
    CGaussianRecBlur().DericheBlur8(flat.data(), 9, 7, 1.5, 1.5, 1);
    EXPECT_EQ(flat, std::vector<BYTE>(63, 253));  // gain just below 1, twice
    std::vector<BYTE> flat2(9 * 7, 200);
    CGaussianRecBlur().DericheBlur8(flat2.data(), 9, 7, 2.0, 2.0, 1);
    EXPECT_EQ(flat2, std::vector<BYTE>(63, 200));
}

TEST(KernelBlurTest, KernelAtRadiusOne)
{
    // This sigma makes the curve fall to 1/255 at distance 2, one past the radius. The weight at
    // distance 1 is 255 / 255^(1/4) = 63.8, cut to 63.
    const double sigma = 2 / std::sqrt(2 * std::log(255.0));
    EXPECT_NEAR(RadiusToSigma(1.0), sigma, 1e-12);
    const GaussianKernel255 k = MakeGaussianKernel255(RadiusToSigma(1.0));
    ASSERT_EQ(k.halfLength, 2);
    const int* w = k.Centre();
    EXPECT_EQ(w[0], 255);
    EXPECT_EQ(w[-1], 63);
    EXPECT_EQ(w[1], 63);
    EXPECT_EQ(w[-2], w[2]);
    // The exact value is 255 / 255 = 1, so floating-point rounding decides whether truncation
    // gives 1 or 0. Later checks use w[2] rather than a fixed number.
    EXPECT_TRUE(w[2] == 0 || w[2] == 1);
    EXPECT_EQ(k.total, 255 + 2 * 63 + 2 * w[2]);
    // Entry j holds the sum of the weights before tap j, so taps a to b together weigh s[b + 1] -
    // s[a]. It therefore runs one entry further than the weights, up to s[3].
    const int* s = k.PrefixCentre();
    EXPECT_EQ(s[-2], 0);
    EXPECT_EQ(s[3], k.total);
    EXPECT_EQ(s[1] - s[0], 255);
}

TEST(KernelBlurTest, RunsEqualFullAndTwin)
{
    const double sigmas[] = {0.5, 1.2, RadiusToSigma(1.0), 4.0};
    uint32_t seed = 40;
    for (double sigma : sigmas) {
        const GaussianKernel255 k = MakeGaussianKernel255(sigma);
        const int L = k.halfLength;
        for (int n : {1, 2, 5, 64}) {
            for (int flatness : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << "sigma " << sigma << " n " << n << " flat "
                                                << flatness);
                // flatness 0: random; 1: long runs; 2: all equal.
                std::vector<BYTE> line = RandomBytes(n, seed++, 0, flatness == 0 ? 255 : 3);
                if (flatness == 2)
                    std::fill(line.begin(), line.end(), line[0]);
                if (flatness == 1)
                    std::sort(line.begin(), line.end());
                // The line is padded with L copies of each end sample. Passing data() + L makes
                // index 0 the first real sample and keeps reads from -L to n - 1 + L inside the
                // buffer.
                std::vector<int> ext(size_t(n) + 2 * L), runs(ext.size());
                for (size_t i = 0; i < ext.size(); ++i)
                    ext[i] = line[std::clamp(int(i) - L, 0, n - 1)];
                // runs[i] counts the equal samples from i onwards, so it is filled from the back:
                // 5, 5, 7 gives 2, 1, 1.
                runs.back() = 1;
                for (int i = int(ext.size()) - 2; i >= 0; --i)
                    runs[i] = ext[i] == ext[i + 1] ? runs[i + 1] + 1 : 1;
                // Output is written with stride 2, and the 0xEE filler in between reveals any
                // write to the wrong byte.
                std::vector<BYTE> full(size_t(n) * 2, 0xEE), byRuns(size_t(n) * 2, 0xEE);
                ConvolveFull(ext.data() + L, full.data(), n, L, 2, k.Centre(), k.total);
                ConvolveRuns(runs.data() + L, ext.data() + L, byRuns.data(), n, L, 2, k.Centre(),
                             k.total, k.PrefixCentre());
                EXPECT_EQ(full, byRuns);
                const std::vector<BYTE> twin = KernelLineTwin(line, k);
                for (int x = 0; x < n; ++x) {
                    EXPECT_EQ(full[2 * x], twin[x]);
                    EXPECT_EQ(full[2 * x + 1], 0xEE);  // stride respected
                }
            }
        }
    }
}

TEST(KernelBlurTest, BlurMatchesTwinAndKeepsFlat)
{
    uint32_t seed = 60;
    // The kernel blurs all bytes of a pixel, the fourth included, unlike RecursiveBlurRGB8. The
    // loops below therefore run c up to bpp.
    for (int bpp : {1, 2, 3, 4}) {
        for (const Size& s : kAwkwardSizes) {
            SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " bpp " << bpp);
            std::vector<BYTE> img = RandomBytes(size_t(s.width) * s.height * bpp, seed++);
            std::vector<BYTE> twin = img;
            KernelBlur8(img.data(), s.width, s.height, 0.8, 1.0, bpp);
            const GaussianKernel255 kx = MakeGaussianKernel255(RadiusToSigma(0.8));
            const GaussianKernel255 ky = MakeGaussianKernel255(RadiusToSigma(1.0));
            // Columns first, then rows: transpose the twin's order by running it per pass.
            std::vector<BYTE> t = twin;
            for (int x = 0; x < s.width; ++x)
                for (int c = 0; c < bpp; ++c) {
                    std::vector<BYTE> col(s.height);
                    for (int y = 0; y < s.height; ++y)
                        col[y] = t[(size_t(y) * s.width + x) * bpp + c];
                    col = KernelLineTwin(col, ky);
                    for (int y = 0; y < s.height; ++y)
                        t[(size_t(y) * s.width + x) * bpp + c] = col[y];
                }
            for (int y = 0; y < s.height; ++y)
                for (int c = 0; c < bpp; ++c) {
                    std::vector<BYTE> row(s.width);
                    for (int x = 0; x < s.width; ++x)
                        row[x] = t[(size_t(y) * s.width + x) * bpp + c];
                    row = KernelLineTwin(row, kx);
                    for (int x = 0; x < s.width; ++x)
                        t[(size_t(y) * s.width + x) * bpp + c] = row[x];
                }
            ASSERT_EQ(img, t);
        }
    }
    std::vector<BYTE> flat(12 * 8, 173);
    KernelBlur8(flat.data(), 12, 8, 3.0, 0.5, 1);
    EXPECT_EQ(flat, std::vector<BYTE>(96, 173));
    // Radii of zero and below skip their pass, so the image must come back as it was.
    std::vector<BYTE> untouched = RandomBytes(12 * 8, 5), copy = untouched;
    KernelBlur8(untouched.data(), 12, 8, 0, -2, 1);
    EXPECT_EQ(untouched, copy);
}

TEST(KernelBlurTest, SumToBytesAndColumns)
{
    struct Case {
        double a, b;
        BYTE expected;
    } cases[] = {{-0.5, 0.2, 0}, {250, 60, 255}, {10.9, 0, 10}, {NAN, 1, 0}, {254.99, 0, 254}};
    for (const Case& c : cases) {
        BYTE out = 0x77;
        SumToBytes(&c.a, &c.b, &out, 1, 1);
        EXPECT_EQ(out, c.expected) << c.a << " + " << c.b;
    }

    // Each byte holds its own offset, so expected values can be read as positions. Column 2 of row
    // 1 starts at (1 * 4 + 2) * 3 = 18, and that of row 2 at 30.
    std::vector<BYTE> img(4 * 3 * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<BYTE>(i);
    std::vector<BYTE> line(9, 0xCC);
    GetColumn8(img.data(), 4, 3, 3, line.data(), 2, 1, 2);
    EXPECT_EQ(line, (std::vector<BYTE>{18, 19, 20, 30, 31, 32, 0xCC, 0xCC, 0xCC}));
    // Writes the line back to column 0 over three rows. The third pixel of the line was not filled
    // by GetColumn8, so row 2 receives the 0xCC filler.
    SetColumn8(img.data(), 4, 3, 3, line.data(), 0, 0, 3);
    EXPECT_EQ(img[0], 18);   // row 0
    EXPECT_EQ(img[12], 30);  // row 1
    EXPECT_EQ(img[14], 32);
    EXPECT_EQ(img[24], 0xCC);  // row 2
    EXPECT_EQ(img[15], 15);  // next column untouched

    struct Bad {
        int bpp, column, first, count;
    } bad[] = {{2, 0, 0, 1}, {3, -1, 0, 1}, {3, 4, 0, 1}, {3, 0, -1, 1}, {3, 0, 0, -1}, {3, 0, 2, 2}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(testing::Message() << b.bpp << " " << b.column << " " << b.first << " " << b.count);
        std::vector<BYTE> l(16, 0xCC);
        GetColumn8(img.data(), 4, 3, b.bpp, l.data(), b.column, b.first, b.count);
        EXPECT_EQ(l, std::vector<BYTE>(16, 0xCC));
        const std::vector<BYTE> before = img;
        SetColumn8(img.data(), 4, 3, b.bpp, l.data(), b.column, b.first, b.count);
        EXPECT_EQ(img, before);
    }
}

// ---- threads --------------------------------------------------------------------------------

TEST(BlurThreadsTest, SameBytesOnOneThreadAndMany)
{
    const int w = 613, h = 421;
    struct Op {
        const char* name;
        int bpp;
        std::function<void(BYTE*)> run;
    } ops[] = {
        {"stack", 1, [&](BYTE* p) { CGaussianRecBlur().StackBlur8(p, w, h, 40, 17); }},
        {"yvv gray", 1, [&](BYTE* p) { CGaussianRecBlur().RecursiveBlurGray8(p, w, h, 7.5); }},
        {"yvv rgba", 4, [&](BYTE* p) { CGaussianRecBlur().RecursiveBlurRGB8(p, w, h, 3.0, 4); }},
        {"deriche", 3, [&](BYTE* p) { CGaussianRecBlur().DericheBlur8(p, w, h, 6, 4, 3); }},
        {"kernel", 1, [&](BYTE* p) { KernelBlur8(p, w, h, 1, 0.7, 1); }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        const std::vector<BYTE> source = RandomBytes(size_t(w) * h * op.bpp, 99);
        // Both runs start from the same bytes. The separate blocks end the first thread setting
        // before the second begins.
        std::vector<BYTE> one = source, many = source;
        {
            ScopedThreadCount t(1);
            op.run(one.data());
        }
        {
            ScopedThreadCount t(8);
            op.run(many.data());
        }
        // Guards the next check: an operation that did nothing would also give equal results on
        // one thread and on many.
        EXPECT_NE(one, source);
        EXPECT_EQ(one, many);
    }
}

}  // namespace
