// Median-threshold alignment: known shifts, the pyramid depth, blank and differently sized
// images, 16-bit records, and the bit-packed search against a byte-per-pixel twin.
#include "align/CMedianThreshold.h"

#include "tests/align/AlignTestSupport.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace aligntest;

namespace {

// A grey plane of the scene seen with its top-left corner at (x0, y0).
std::vector<BYTE> GreyScene(const Scene& scene, int w, int h, int x0, int y0, double gain = 1.0)
{
    // A scene point at X lands in column X - x0, so x0 = -3 shows the scene moved three pixels
    // right.
    std::vector<BYTE> g(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g[size_t(y) * w + x] = Expose(scene.At(x + x0, y + y0), gain);
    return g;
}

// Three equal channels average back to the grey value itself, so the RGB path can be held to the
// same shifts as the grey one.
std::vector<BYTE> RgbFromGrey(const std::vector<BYTE>& g)
{
    std::vector<BYTE> rgb(g.size() * 3);
    for (size_t i = 0; i < g.size(); ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = g[i];
    return rgb;
}

// The move that lays image 2 over image 1: column bx of image 2 lands on column bx + x of image 1,
// plus the centring margin when the sizes differ.
struct Shift {
    int x, y;
};

Shift AlignPlanes(const std::vector<BYTE>& a, int wa, int ha, const std::vector<BYTE>& b,
                  int wb, int hb, int radius)
{
    CMedianThreshold mt;
    mt.SearchRadius = radius;
    // 99 lies beyond the reach of all the searches in these tests (the longest is 35 pixels), so
    // an output left unwritten shows up as a wrong shift.
    int out[2] = {99, 99};
    mt.AlignGrey(out, a.data(), wa, ha, b.data(), wb, hb);
    return {out[0], out[1]};
}

// The search spelled out one byte per pixel: the truth the packed search must equal.
Shift ScalarTwin(std::vector<BYTE> a, int wa, int ha, std::vector<BYTE> b, int wb, int hb, int R)
{
    // Both thresholds come from the full-size planes and are reused at each level; the halved
    // planes get no median of their own.
    const int t1 = MedianGreyLevel(a.data(), a.size());
    const int t2 = MedianGreyLevel(b.data(), b.size());
    const int depth = MedianThresholdDepth(std::min({wa, ha, wb, hb}));
    struct Level {
        std::vector<BYTE> g;
        int w, h;
    };
    // Averages 2 x 2 blocks, adding 2 before the shift to round to nearest. An odd last row or
    // column is dropped, which also keeps p[s.w + 1] inside the plane.
    const auto halve = [](const Level& s) {
        Level d{{}, s.w / 2, s.h / 2};
        d.g.resize(size_t(d.w) * d.h);
        for (int y = 0; y < d.h; ++y)
            for (int x = 0; x < d.w; ++x) {
                const BYTE* p = &s.g[size_t(2 * y) * s.w + 2 * x];
                d.g[size_t(y) * d.w + x] = BYTE((p[0] + p[1] + p[s.w] + p[s.w + 1] + 2) >> 2);
            }
        return d;
    };
    std::vector<Level> p1{{a, wa, ha}}, p2{{b, wb, hb}};
    for (int d = 1; d <= depth; ++d) {
        p1.push_back(halve(p1.back()));
        p2.push_back(halve(p2.back()));
    }
    const auto bit = [](int g, int t) { return g >= t; };
    // Pixels within 3 levels of the median are left out, because noise could flip their bit: with
    // t = 100, levels 97 to 103 do not count.
    const auto inc = [](int g, int t) { return !(t - 4 < g && g < t + 4); };
    int x = 0, y = 0;
    for (int d = depth; d >= 0; --d) {
        const Level& A = p1[d];
        const Level& B = p2[d];
        // The centring margin is worked out afresh per level and truncates toward zero. Heights
        // 300 and 290 give 5 at full size but (150 - 145) / 2 = 2 one level down; the finer level
        // makes up the lost half pixel.
        const int ex = (A.w - B.w) / 2, ey = (A.h - B.h) / 2;
        // Counts the pixels whose bits differ at shift (sx, sy). Pixels without a partner in B are
        // skipped, not counted as differences, and both partners must lie outside their exclusion
        // band.
        const auto count = [&](int sx, int sy) {
            long n = 0;
            for (int yy = 0; yy < A.h; ++yy)
                for (int xx = 0; xx < A.w; ++xx) {
                    const int bx = xx - ex - sx, by = yy - ey - sy;
                    if (bx < 0 || by < 0 || bx >= B.w || by >= B.h)
                        continue;
                    const int ga = A.g[size_t(yy) * A.w + xx], gb = B.g[size_t(by) * B.w + bx];
                    if (inc(ga, t1) && inc(gb, t2) && bit(ga, t1) != bit(gb, t2))
                        ++n;
                }
            return n;
        };
        // The shift carried down from the coarser level is scored first and only a strictly
        // smaller count replaces it, so a tie stays put. Among equal better candidates the first
        // wins, with dx as the outer loop; the packed search must break ties alike to match.
        long best = count(x, y);
        int bx = x, by = y;
        for (int dx = -R; dx <= R; ++dx)
            for (int dy = -R; dy <= R; ++dy)
                if (long n = count(x + dx, y + dy); n < best)
                    best = n, bx = x + dx, by = y + dy;
        // x and y change only after the whole window is scored, so the window stays centred on the
        // inherited shift.
        x = bx, y = by;
        // One pixel here is two on the next finer level. The total reach is therefore R *
        // (2^(depth + 1) - 1): radius 1 at depth 1 gives 2 + 1 = 3.
        if (d > 0)
            x *= 2, y *= 2;
    }
    return {x, y};
}

}  // namespace

TEST(CMedianThresholdTest, DepthFollowsTheShorterSide)
{
    // A level is added for each doubling from 128 on, which leaves the shorter side at 64 to 127
    // pixels on the coarsest level: 1000 / 8 = 125 and 4000 / 32 = 125.
    const struct {
        int side, depth;
    } cases[] = {{1, 0}, {100, 0}, {127, 0}, {128, 1}, {255, 1}, {256, 2}, {1000, 3}, {4000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(MedianThresholdDepth(c.side), c.depth);
    }
}

TEST(CMedianThresholdTest, FindsKnownShiftsWithinReach)
{
    const Scene scene;
    const int w = 300, h = 220;  // depth 1: radius 1 reaches 3 pixels, radius 5 reaches 15
    const auto ref = GreyScene(scene, w, h, 0, 0);
    const struct {
        int dx, dy, radius;  // image 2 shows the scene moved right by dx, down by dy
    } cases[] = {{0, 0, 1}, {3, 0, 1}, {-2, 3, 1}, {11, -7, 5}, {-15, 14, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " r" << c.radius);
        // Image 2 gets half the exposure. Its median drops along with its pixels, so the
        // thresholded pictures still match.
        const auto moved = GreyScene(scene, w, h, -c.dx, -c.dy, 0.5);
        const Shift s = AlignPlanes(ref, w, h, moved, w, h, c.radius);
        // Image 2 must move back by the scene's shift.
        EXPECT_EQ(s.x, -c.dx);
        EXPECT_EQ(s.y, -c.dy);
    }
}

TEST(CMedianThresholdTest, RgbImageMovedThreeRightGivesMinusThree)
{
    const Scene scene;
    const int w = 320, h = 240;  // depth 1: the default radius 1 reaches 3 pixels
    const auto a = RgbFromGrey(GreyScene(scene, w, h, 0, 0));
    const auto b = RgbFromGrey(GreyScene(scene, w, h, -3, 0));
    CMedianThreshold mt;
    // The shift of 3 below is exactly what radius 1 can reach at depth 1, so a smaller default
    // would miss it.
    EXPECT_EQ(mt.SearchRadius, 1);
    int out[2];
    mt.Align(out, a.data(), w, h, b.data(), w, h);
    EXPECT_EQ(out[0], -3);
    EXPECT_EQ(out[1], 0);
    mt.Align(out, a.data(), w, h, a.data(), w, h);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

TEST(CMedianThresholdTest, ShortSideOfHundredSearchesFullSizeOnly)
{
    const Scene scene;
    const auto a = GreyScene(scene, 150, 100, 0, 0);
    const auto b = GreyScene(scene, 150, 100, 6, -6);  // beyond a reach of 1
    // The true answer (6, -6) is out of reach at depth 0, so only the bound of one pixel is
    // checked, not a particular shift.
    const Shift s = AlignPlanes(a, 150, 100, b, 150, 100, 1);
    EXPECT_GE(s.x, -1);
    EXPECT_LE(s.x, 1);
    EXPECT_GE(s.y, -1);
    EXPECT_LE(s.y, 1);
}

// A blank first image leaves nothing to compare: the search stays at (0, 0) instead of running
// to minus the reach.
TEST(CMedianThresholdTest, BlankImageGivesZero)
{
    const Scene scene;
    const int w = 400, h = 300;
    const std::vector<BYTE> grey(size_t(w) * h, 128);
    const auto textured = GreyScene(scene, w, h, 0, 0);
    for (int radius : {1, 2, 5}) {
        SCOPED_TRACE(radius);
        // All grey pixels equal their median of 128 and fall in the exclusion band, so each shift
        // counts 0 differences and none beats the start. One blank image is enough, hence both
        // orders.
        const Shift s = AlignPlanes(grey, w, h, textured, w, h, radius);
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
        const Shift t = AlignPlanes(textured, w, h, grey, w, h, radius);
        EXPECT_EQ(t.x, 0);
        EXPECT_EQ(t.y, 0);
    }
}

// Images of different sizes are compared centred, as the transform places them, and the
// pyramid depth comes from the smaller one.
TEST(CMedianThresholdTest, DifferentSizesAreComparedCentred)
{
    const Scene scene;
    const int w = 420, h = 300;
    const auto ref = GreyScene(scene, w, h, 0, 0);
    // The 130-pixel height allows depth 1 where the reference alone would give 2. The 460 x 340
    // image is larger than the reference, so its margins are negative.
    const struct {
        int w2, h2, dx, dy;
    } cases[] = {{400, 290, 0, 0}, {380, 260, 4, -3}, {300, 130, -2, 2}, {460, 340, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w2 << "x" << c.h2);
        // Image 2 centred on image 1 shows the same scene, moved by (dx, dy).
        const int x0 = (w - c.w2) / 2 - c.dx, y0 = (h - c.h2) / 2 - c.dy;
        // For 380 x 260 moved by 4, x0 = 20 - 4 = 16: column 0 shows scene column 16 but is
        // centred over column 20, so the answer is -4.
        const auto other = GreyScene(scene, c.w2, c.h2, x0, y0, 2.0);
        const Shift s = AlignPlanes(ref, w, h, other, c.w2, c.h2, 2);
        EXPECT_EQ(s.x, -c.dx);
        EXPECT_EQ(s.y, -c.dy);
    }
}

TEST(CMedianThresholdTest, PackedSearchEqualsByteTwinOnRandomPlanes)
{
    std::mt19937 rng(5);
    // The shorter sides give depths 0, 1 and 2. Sizes 260 x 257 against 257 x 260 have odd
    // differences, whose margins truncate to 1 and -1.
    const struct {
        int wa, ha, wb, hb, radius;
    } cases[] = {{67, 45, 67, 45, 1}, {131, 129, 131, 129, 2}, {200, 140, 190, 150, 1},
                 {260, 257, 257, 260, 3}, {129, 300, 140, 250, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wa << "x" << c.ha << " " << c.wb << "x" << c.hb);
        // Blocky noise, so coarse levels still carry structure.
        std::vector<BYTE> a(size_t(c.wa) * c.ha), b(size_t(c.wb) * c.hb);
        std::uniform_int_distribution<int> v(0, 255);
        // 64 blocks of 5 pixels span 320, more than any side above, so the pattern does not repeat
        // within a plane.
        std::vector<int> blocks(64 * 64);
        for (int& x : blocks)
            x = v(rng);
        for (int y = 0; y < c.ha; ++y)
            for (int x = 0; x < c.wa; ++x)
                a[size_t(y) * c.wa + x] = BYTE(blocks[(y / 5 % 64) * 64 + x / 5 % 64]);
        for (int y = 0; y < c.hb; ++y)
            for (int x = 0; x < c.wb; ++x) {
                // Plane b is the same pattern read 7 columns and 3 rows further on, with noise of
                // -10 to 10. No shift is expected by value; only agreement with the twin counts.
                const int base = blocks[((y + 3) / 5 % 64) * 64 + (x + 7) / 5 % 64];
                b[size_t(y) * c.wb + x] = BYTE(std::clamp(base + v(rng) % 21 - 10, 0, 255));
            }
        const Shift packed = AlignPlanes(a, c.wa, c.ha, b, c.wb, c.hb, c.radius);
        const Shift twin = ScalarTwin(a, c.wa, c.ha, b, c.wb, c.hb, c.radius);
        EXPECT_EQ(packed.x, twin.x);
        EXPECT_EQ(packed.y, twin.y);
    }
}

TEST(CMedianThresholdTest, SameResultOnOneThread)
{
    const Scene scene(3);
    const int w = 700, h = 500;
    const auto a = GreyScene(scene, w, h, 0, 0);
    // Depth 2 with radius 2 reaches 2 * (4 + 2 + 1) = 14 pixels, just enough for the 13 rows.
    const auto b = GreyScene(scene, w, h, 9, -13, 0.3);
    const Shift many = AlignPlanes(a, w, h, b, w, h, 2);
    // The thread count is global to the process, so it is put back for the tests that follow.
    const int saved = ParallelThreadCount();
    SetParallelThreadCount(1);
    const Shift one = AlignPlanes(a, w, h, b, w, h, 2);
    SetParallelThreadCount(saved);
    EXPECT_EQ(many.x, one.x);
    EXPECT_EQ(many.y, one.y);
    EXPECT_EQ(many.x, 9);
    EXPECT_EQ(many.y, -13);
}

TEST(CMedianThresholdTest, MedianAndGreyPlanes)
{
    const BYTE grey[] = {10, 20, 30, 40};
    EXPECT_EQ(MedianGreyLevel(grey, 4), 20);  // half the pixels are <= 20
    const BYTE one[] = {200};
    EXPECT_EQ(MedianGreyLevel(one, 1), 200);

    const BYTE rgb[] = {255, 255, 254, 1, 1, 2, 0, 0, 0};
    BYTE out[3];
    GreyFromRgb8(rgb, 3, out);
    EXPECT_EQ(out[0], 254);  // 764 / 3
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);
    // The high bytes are taken before averaging: (255 + 255 + 254) / 3 gives 254, while averaging
    // the full words first would give 65322, whose high byte is 255.
    const WORD rgb16[] = {0xFFFF, 0xFF00, 0xFE80, 0x01FF, 0x0100, 0x0200};
    GreyFromRgb16(rgb16, 2, out);
    EXPECT_EQ(out[0], 254);
    EXPECT_EQ(out[1], 1);
}

// A camera RAW record without an 8-bit buffer is read through its 16-bit high bytes.
TEST(CMedianThresholdTest, RecordGreyFromEitherBuffer)
{
    Record raw(2, 1);
    WORD* p = raw.Make16();
    // The second pixel has one full channel, so its grey is (255 + 0 + 0) / 3 = 85.
    p[0] = 0x3000, p[1] = 0x3000, p[2] = 0x3000, p[3] = 0xFFFF, p[4] = 0, p[5] = 0;
    std::vector<BYTE> grey;
    ASSERT_TRUE(GreyFromRecord(*raw.rec, grey));
    EXPECT_EQ(grey, (std::vector<BYTE>{0x30, 85}));
    Record empty(2, 1);
    EXPECT_FALSE(GreyFromRecord(*empty.rec, grey));

    CMedianThreshold mt;
    // Starting from 5 shows that null pixels still get a written result of (0, 0), not an
    // untouched output.
    int out[2] = {5, 5};
    mt.Align(out, nullptr, 4, 4, nullptr, 4, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}
