/*
 * Compares PhotographicToneMap with a slow, literal computation of the same operator. RandomScene
 * builds a repeatable luminance plane, the operator maps it into a second plane, and Reference
 * derives the expected cells from the same input and parameters. The other tests cover the cases
 * that collapse to a global curve, refused arguments, a failed allocation and simultaneous calls.
 * Two pieces of shared state matter here, the message sink in Services() and the parallel thread
 * count; the tests that change them put the old value back.
 */
#include "hdr/tonemap/PhotographicOperator.h"

#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// p is a view into data, so data has to be declared first and must not be resized. Moving a Plane
// keeps the buffer and the view valid, but the p of a copy would still point at the source's
// cells.
struct Plane {
    std::vector<float> data;
    FloatPlane p;
    Plane(int w, int h, float fill = 0) : data((size_t)w * h, fill), p{data.data(), w, h} {}
};

// The floor is exp(0.3 x [-6, 6]), about 0.17 to 6. The bump centred on (w / 3, h / 2) adds up to
// 500, with a standard deviation of sqrt(w) pixels, about 6 for a width of 37.
Plane RandomScene(int w, int h, unsigned seed)
{
    Plane plane(w, h);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> logL(-6, 6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // a few bright blobs over a textured floor, so that the scale search stops at
            // every level somewhere
            const double blob = std::exp(-((x - w / 3.0) * (x - w / 3.0) + (y - h / 2.0) * (y - h / 2.0)) / (w * 2.0));
            plane.data[(size_t)y * w + x] = (float)(std::exp(logL(rng) * 0.3) + 500 * blob);
        }
    return plane;
}

// The operator exactly as defined: double working planes, a full square pyramid of side
// 2^f built with the direct 5 x 5 sum, the bilinear lookup and the scale search.
std::vector<float> Reference(const FloatPlane& in, double key, double phi, int ns, int slo,
                             int shi)
{
    const int w = in.width, h = in.height;
    const size_t n = (size_t)w * h;
    std::vector<double> lum(n);
    double logSum = 0;
    for (size_t i = 0; i < n; ++i) {
        lum[i] = in.cells[i];
        // The 1e-5 keeps the logarithm finite for a black pixel.
        logSum += std::log(lum[i] + 1e-5);
    }
    const double avg = std::exp(logSum / ((double)w * h));
    for (double& v : lum)
        v = key * v / avg;
    const int m = std::max(w, h);
    // 2^f is the largest power of two below the longer side: 37 and 64 both give f = 5 and a base
    // side of 32, while 2 gives f = 0 and a single cell. The base level halves the picture, so
    // twice its side still reaches the last row and column.
    const int f = (int)std::floor(std::log(m - 0.5) / std::log(2.0));
    // The weights add up to 1, so a uniform area keeps its value away from the borders.
    const double k5[5] = {0.05, 0.25, 0.4, 0.25, 0.05};
    std::vector<std::vector<double>> pyr;
    std::vector<int> sides;
    for (int i = 0; i <= f; ++i) {
        const int side = (1 << f) >> i;
        std::vector<double> level((size_t)side * side);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                double v = 0;
                for (int a = 0; a < 5; ++a)
                    for (int b = 0; b < 5; ++b) {
                        // The taps are centred on cell (2r, 2c) of the finer plane. Those outside
                        // it count as zero and the weights are not renormalised, so the corner
                        // cell of a uniform plane of 3 x 3 or more keeps only 0.7 x 0.7 = 0.49 of
                        // the value.
                        const int y = 2 * r - 2 + b, x = 2 * c - 2 + a;
                        if (i == 0) {
                            if (y >= 0 && y < h && x >= 0 && x < w)
                                v += k5[a] * k5[b] * lum[(size_t)y * w + x];
                        } else {
                            const int s = sides[i - 1];
                            if (y >= 0 && y < s && x >= 0 && x < s)
                                v += k5[a] * k5[b] * pyr[i - 1][(size_t)y * s + x];
                        }
                    }
                level[(size_t)r * side + c] = v;
            }
        pyr.push_back(std::move(level));
        sides.push_back(side);
    }
    // Level 0 is the luminance itself; level k reads pyr[k - 1], whose cells lie 2^k pixels apart.
    // For k = 2 and x = 7 that is d = 4, a = 1 and u = 0.75, three quarters of the way to cell 2.
    auto sample = [&](int x, int y, int k) {
        if (k == 0)
            return lum[(size_t)y * w + x];
        const int b = sides[k - 1], d = 1 << k;
        const std::vector<double>& P = pyr[k - 1];
        const int a = std::min(x / d, b - 1), e = std::min(y / d, b - 1);
        // The last cell is its own neighbour, which holds the value constant there instead of
        // reading past the row.
        const int a1 = a + 1 == b ? a : a + 1, e1 = e + 1 == b ? e : e + 1;
        const double u = (double)(x - d * a) / d, v = (double)(y - d * e) / d;
        return (u * P[(size_t)e * b + a1] + (1 - u) * P[(size_t)e * b + a]) * (1 - v) +
               (u * P[(size_t)e1 * b + a1] + (1 - u) * P[(size_t)e1 * b + a]) * v;
    };
    std::vector<float> out(n);
    const int last = ns - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int chosen = last;
            if (last > 0) {
                for (int hh = 0;; ++hh) {
                    // Level f + 1 already reads the last pyramid entry, so the search has to stop
                    // before it samples hh + 1.
                    if (hh == f + 1) {
                        chosen = hh;
                        break;
                    }
                    // The scale grows geometrically from slo towards shi: with 1, 43 and 8 scales,
                    // hh = 0 gives 1 and hh = 4 gives sqrt(43), about 6.6.
                    const double s = std::exp((double)hh / ns * (std::log((double)shi) - std::log((double)slo)) + std::log((double)slo));
                    const double v1 = sample(x, y, hh), v2 = sample(x, y, hh + 1);
                    // The constant in the denominator keeps small differences in dark areas from
                    // ending the search. With key 0.18 and phi 8 it is 46.1 at scale 1 and about
                    // 1.07 at scale 6.6, so the test grows more sensitive with each level.
                    if (std::fabs((v1 - v2) / (v1 + std::pow(2.0, phi) * key / (s * s))) > 0.05) {
                        chosen = hh;
                        break;
                    }
                    // If no tested level passes the threshold, chosen keeps its initial value,
                    // last.
                    if (!(hh + 1 < last))
                        break;
                }
            }
            out[(size_t)y * w + x] = (float)(lum[(size_t)y * w + x] / (1 + sample(x, y, chosen)));
        }
    return out;
}

struct RecordingSink : IMessageSink {
    std::vector<std::string> texts;
    int ShowMessage(const char* text, UINT) override
    {
        texts.emplace_back(text);
        return IDOK;
    }
};

// The destructor restores the old sink even when a failed ASSERT leaves the test early; otherwise
// Services() would keep a pointer to a destroyed object.
struct SinkInstall {
    RecordingSink sink;
    IMessageSink* previous;
    SinkInstall() : previous(Services().messages) { Services().messages = &sink; }
    ~SinkInstall() { Services().messages = previous; }
};

}  // namespace

// The local search at awkward sizes, against the definition with the full square pyramid.
TEST(PhotographicOperator, MatchesTheSquarePyramidDefinition)
{
    // The sizes exercise the pyramid's limits: 64 is an exact power of two, 33 is just above one,
    // and 2 x 2 has a single-cell pyramid. With 3 scales the search ends before the pyramid does.
    const struct {
        int w, h, scales;
        float key, phi;
    } cases[] = {
        {37, 23, 8, 0.18f, 8}, {64, 64, 8, 0.18f, 8}, {5, 70, 8, 0.3f, 4},
        {33, 2, 8, 0.18f, 8},  {2, 2, 8, 0.18f, 8},   {40, 31, 3, 0.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scales " << c.scales);
        Plane in = RandomScene(c.w, c.h, (unsigned)(c.w * 31 + c.h));
        Plane out(c.w, c.h, -1);
        ASSERT_EQ(PhotographicToneMap(in.p, out.p, c.key, c.phi, c.scales, 1, 43),
                  kPhotographicOk);
        const std::vector<float> ref = Reference(in.p, c.key, c.phi, c.scales, 1, 43);
        // With one scale the search is skipped and each pixel is divided by 1 plus its own
        // luminance.
        const std::vector<float> global = Reference(in.p, c.key, c.phi, 1, 1, 43);
        int local = 0;
        for (size_t i = 0; i < ref.size(); ++i) {
            // The tolerance becomes relative above 1, since a bright pixel with a darker surround
            // can exceed 1.
            ASSERT_NEAR(out.data[i], ref[i], 1e-5 * std::max(1.0f, ref[i])) << i;
            local += out.data[i] != global[i];
        }
        EXPECT_GT(local, 0);  // the scene makes the search leave level 0
    }
}

// One scale, or no pyramid at all (a larger side of 1), is the global L / (1 + L) of the
// key-scaled luminance; a zero plane stays zero.
TEST(PhotographicOperator, GlobalCasesAndZeroPlane)
{
    // A single pixel is its own average, so its scaled luminance is close to 0.18 and its result
    // close to 0.18 / 1.18 = 0.153. For a zero plane the average is 1e-5 rather than 0, which
    // keeps the division finite.
    const struct {
        const char* name;
        int w, h, scales;
        bool zero;
    } cases[] = {
        {"one scale", 19, 11, 1, false}, {"one pixel, eight scales", 1, 1, 8, false},
        {"one pixel, one scale", 1, 1, 1, false}, {"zero plane, eight scales", 16, 9, 8, true},
        {"zero plane, one scale", 16, 9, 1, true}, {"zero pixel", 1, 1, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane in = c.zero ? Plane(c.w, c.h, 0) : RandomScene(c.w, c.h, 7);
        Plane out(c.w, c.h, -1);
        ASSERT_EQ(PhotographicToneMap(in.p, out.p, 0.18f, 8, c.scales, 1, 43), kPhotographicOk);
        double logSum = 0;
        for (float v : in.data)
            logSum += std::log((double)v + 1e-5);
        const double avg = std::exp(logSum / in.data.size());
        for (size_t i = 0; i < in.data.size(); ++i) {
            const double L = 0.18 * in.data[i] / avg;
            ASSERT_FLOAT_EQ(out.data[i], (float)(L / (1 + L))) << i;
            ASSERT_TRUE(std::isfinite(out.data[i]));
        }
    }
}

TEST(PhotographicOperator, RefusesBadArgumentsAndMissingMemory)
{
    SinkInstall messages;
    Plane in = RandomScene(8, 8, 3);
    // Each row spoils one argument of an otherwise valid call, so a refusal can only come from
    // that argument.
    const struct {
        const char* name;
        int outW, outH, scales, lo, hi;
    } bad[] = {
        {"size differs", 8, 7, 8, 1, 43}, {"no scales", 8, 8, 0, 1, 43},
        {"lowest scale 0", 8, 8, 8, 0, 43}, {"highest scale 0", 8, 8, 8, 1, 0},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        Plane out(c.outW, c.outH, -1);
        EXPECT_EQ(PhotographicToneMap(in.p, out.p, 0.18f, 8, c.scales, c.lo, c.hi),
                  kPhotographicBadArgument);
        for (float v : out.data)
            ASSERT_EQ(v, -1);
    }
    EXPECT_TRUE(messages.sink.texts.empty());

    // A pyramid past what can be allocated: reported, nothing written, the process goes on.
    float cell = 1, outCell = -1;
    // Both planes claim 2^42 cells, 16 TiB of floats, but each is backed by one float. The call
    // must therefore fail before it walks the cells.
    const FloatPlane huge{&cell, 1 << 21, 1 << 21};
    FloatPlane hugeOut{&outCell, 1 << 21, 1 << 21};
    EXPECT_EQ(PhotographicToneMap(huge, hugeOut, 0.18f, 8, 8, 1, 43), kPhotographicNoMemory);
    EXPECT_EQ(outCell, -1);
    ASSERT_EQ(messages.sink.texts.size(), 1u);
    EXPECT_EQ(messages.sink.texts[0], "Memory allocation error!");
}

// Working state is per call: calls on two threads at once, in place or not, agree with a
// lone call.
TEST(PhotographicOperator, CallsAreIndependent)
{
    Plane a = RandomScene(120, 90, 1), b = RandomScene(77, 131, 2);
    Plane expectA(120, 90), expectB(77, 131);
    // These lone results must be taken first, because the in-place call below overwrites b.
    ASSERT_EQ(PhotographicToneMap(a.p, expectA.p, 0.18f, 8, 8, 1, 43), kPhotographicOk);
    ASSERT_EQ(PhotographicToneMap(b.p, expectB.p, 0.18f, 8, 8, 1, 43), kPhotographicOk);

    Plane outA(120, 90);
    std::thread other([&] { PhotographicToneMap(a.p, outA.p, 0.18f, 8, 8, 1, 43); });
    ASSERT_EQ(PhotographicToneMap(b.p, b.p, 0.18f, 8, 8, 1, 43), kPhotographicOk);  // in place
    other.join();
    // The comparison is exact: neither the other call nor the shared buffer may change a single
    // bit.
    EXPECT_EQ(outA.data, expectA.data);
    EXPECT_EQ(b.data, expectB.data);

    // The row split never changes the result.
    const int threads = ParallelThreadCount();
    SetParallelThreadCount(1);
    Plane serial(120, 90);
    PhotographicToneMap(a.p, serial.p, 0.18f, 8, 8, 1, 43);
    // The thread count outlives this test, so it goes back before the comparison.
    SetParallelThreadCount(threads);
    EXPECT_EQ(serial.data, expectA.data);
}
