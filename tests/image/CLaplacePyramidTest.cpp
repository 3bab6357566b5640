/*
 * Compares the image pyramid's kernels and whole builds with plain scalar versions of the same
 * arithmetic. A build halves the source level by level, then replaces every level but the coarsest
 * by its difference from the expanded next one; Collapse adds the expansions back and must restore
 * the source exactly. That works only because subtraction and addition use the same truncated
 * expansion. Further cases fix the level sizes, the luminance maps, copying and clearing, and
 * equal results for one thread and many.
 */
#include "image/CLaplacePyramid.h"

#include "tests/image/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// ---- scalar twins ---------------------------------------------------------------------------

const int kTaps[5] = {1, 4, 6, 4, 1};

// Reference for Reduce: each output sample is a 5 x 5 weighted sum centred on source sample (2x,
// 2y), with coordinates clamped so that the border sample repeats. Output sides are rounded up, so
// 5 x 3 becomes 3 x 2.
std::vector<short> ReduceTwin(const std::vector<short>& src, int w, int h)
{
    const int dw = (w + 1) / 2, dh = (h + 1) / 2;
    std::vector<short> dst(size_t(dw) * dh * 3);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int c = 0; c < 3; ++c) {
                int s = 0;
                for (int j = -2; j <= 2; ++j)
                    for (int i = -2; i <= 2; ++i)
                        s += kTaps[i + 2] * kTaps[j + 2] *
                             src[(size_t(std::clamp(2 * y + j, 0, h - 1)) * w +
                                  std::clamp(2 * x + i, 0, w - 1)) * 3 + c];
                // The taps add up to 16 in each direction, hence 16 * 16 = 256. Division truncates
                // toward zero, which matters for signed samples: -300 / 256 is -1, while a shift
                // right by 8 would give -2.
                dst[(size_t(y) * dw + x) * 3 + c] = static_cast<short>(s / 256);
            }
    return dst;
}

// Weight of a coarse sample for a fine one, where d is the distance in fine samples from the
// coarse sample's place at 2 * i. Beyond two steps it contributes nothing.
int Weight(int d) { return d == 0 ? 6 : (d == 1 || d == -1) ? 4 : (d == 2 || d == -2) ? 1 : 0; }

// One channel at offset c of 3-channel levels.
void ExpandTwin(const std::vector<short>& coarse, int cw, int ch, std::vector<short>& fine,
                int fw, int fh, int mode, int c)
{
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            // Every coarse sample is visited and those out of reach get weight 0. Dividing by the
            // weights actually met normalises the borders: inside the image they sum to 8 * 8 =
            // 64, but less at an edge where neighbours are missing.
            int sum = 0, weights = 0;
            for (int j = 0; j < ch; ++j)
                for (int i = 0; i < cw; ++i) {
                    const int wgt = Weight(x - 2 * i) * Weight(y - 2 * j);
                    sum += wgt * coarse[(size_t(j) * cw + i) * 3 + c];
                    weights += wgt;
                }
            short& f = fine[(size_t(y) * fw + x) * 3 + c];
            // Mode 0 subtracts the expansion and mode 1 adds it. The quotient is truncated before
            // it is applied, so running one mode after the other on the same coarse level returns
            // the old value exactly.
            f = static_cast<short>(mode == 0 ? f - sum / weights : f + sum / weights);
        }
}

// Returns a copy of one level's interleaved samples, which stays as it was when the pyramid is
// later cleared or rebuilt.
std::vector<short> Samples(const CLaplacePyramid& p, int level)
{
    int w, h;
    p.GetLevelSize(level, w, h);
    const short* d = p.GetLevelData(level);
    return std::vector<short>(d, d + size_t(w) * h * 3);
}

// ---- tests ----------------------------------------------------------------------------------

TEST(CLaplacePyramidTest, LevelSizes)
{
    // Halving rounds up and stops at the requested count or when the next level would have a side
    // below 2: 5 x 3 gives 3 x 2 and no 2 x 1. The source is level 0 even for a limit of 0 or a
    // side of 1.
    struct Case {
        int width, height, maxLevels;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {5, 3, 2, {{5, 3}, {3, 2}}},
        {5, 3, 10, {{5, 3}, {3, 2}}},
        {4, 4, 10, {{4, 4}, {2, 2}}},
        {4, 4, 1, {{4, 4}}},
        {4, 4, 0, {{4, 4}}},
        {1, 7, 5, {{1, 7}}},
        {13, 11, 3, {{13, 11}, {7, 6}, {4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " max " << c.maxLevels);
        const std::vector<BYTE> src = RandomBytes(size_t(c.width) * c.height * 3, 1);
        CLaplacePyramid p;
        // The build returns the samples of the coarsest level, which is the last index.
        const short* last = p.BuildLaplacian(src.data(), c.width, c.height, c.maxLevels, true);
        ASSERT_EQ(p.GetLevelCount(), static_cast<int>(c.sizes.size()));
        EXPECT_EQ(last, p.GetLevelData(p.GetLevelCount() - 1));
        for (int k = 0; k < p.GetLevelCount(); ++k) {
            int w, h;
            p.GetLevelSize(k, w, h);
            EXPECT_EQ(std::make_pair(w, h), c.sizes[k]);
            EXPECT_NE(p.GetLuminance(k), nullptr);
        }
        // Starting from -1 shows that the call itself writes the zeros for a level that does not
        // exist.
        int w = -1, h = -1;
        p.GetLevelSize(p.GetLevelCount(), w, h);
        EXPECT_EQ(w + h, 0);
        EXPECT_EQ(p.GetLevelData(p.GetLevelCount()), nullptr);
        EXPECT_EQ(p.GetLevelData(-1), nullptr);
        EXPECT_EQ(p.GetLuminance(p.GetLevelCount()), nullptr);
        EXPECT_EQ(p.GetWidth(), c.width);
        EXPECT_EQ(p.GetHeight(), c.height);
    }
}

TEST(CLaplacePyramidTest, ReduceWorkedValuesAndTwin)
{
    // Columns of 0 and 100. Around x = 0 the taps at -2, -1 and 0 fall on the black column and
    // those at 1 and 2 on the other, so the sum is (4 + 1) * 16 * 100 = 8000, and 8000 / 256
    // truncates to 31.
    const std::vector<short> square = {0, 0, 0, 100, 100, 100, 0, 0, 0, 100, 100, 100};
    std::vector<short> out(3);
    ASSERT_TRUE(CLaplacePyramid::Reduce(square.data(), 2, 2, out.data(), 1));
    EXPECT_EQ(out, (std::vector<short>{31, 31, 31}));

    const std::vector<short> flat(7 * 5 * 3, 201);
    std::vector<short> reduced(4 * 3 * 3);
    ASSERT_TRUE(CLaplacePyramid::Reduce(flat.data(), 7, 5, reduced.data(), 4));
    EXPECT_EQ(reduced, std::vector<short>(reduced.size(), 201));

    // Refused are a source with a side of 1 and, in the third call, an output row of 3 pixels
    // where a width of 7 needs 4.
    EXPECT_FALSE(CLaplacePyramid::Reduce(flat.data(), 1, 5, reduced.data(), 1));
    EXPECT_FALSE(CLaplacePyramid::Reduce(flat.data(), 5, 1, reduced.data(), 3));
    EXPECT_FALSE(CLaplacePyramid::Reduce(flat.data(), 7, 5, reduced.data(), 3));

    const std::pair<int, int> sizes[] = {{2, 2}, {3, 2}, {2, 9}, {17, 5}, {64, 33}, {129, 70}};
    uint32_t seed = 10;
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const std::vector<BYTE> bytes = RandomBytes(size_t(w) * h * 3, seed++);
        std::vector<short> src(bytes.begin(), bytes.end());
        // Goes down to -255 * 3 = -765. A step of 7 is no multiple of 3, so the negative samples
        // fall on all the channels.
        for (size_t i = 0; i < src.size(); i += 7)
            src[i] = static_cast<short>(-src[i] * 3);  // signed samples too
        std::vector<short> dst(size_t((w + 1) / 2) * ((h + 1) / 2) * 3);
        ASSERT_TRUE(CLaplacePyramid::Reduce(src.data(), w, h, dst.data(), (w + 1) / 2));
        EXPECT_EQ(dst, ReduceTwin(src, w, h));
    }
}

TEST(CLaplacePyramidTest, ExpandFlatAndTwin)
{
    CLaplacePyramid p;
    const std::pair<int, int> coarse[] = {{2, 2}, {3, 2}, {2, 5}, {9, 7}, {33, 17}};
    uint32_t seed = 30;
    for (auto [cw, ch] : coarse) {
        // Both 2n - 1 and 2n reduce to n, so these are the two fine sizes a coarse side can belong
        // to. They end differently at the far border: an odd size ends on a coarse sample, an even
        // one a step beyond it.
        for (int fw : {2 * cw - 1, 2 * cw})
            for (int fh : {2 * ch - 1, 2 * ch})
                for (int mode : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << cw << "x" << ch << " -> " << fw << "x" << fh
                                                    << " mode " << mode);
                    // Flat coarse level: the expansion is the flat value everywhere.
                    const std::vector<short> flat(size_t(cw) * ch * 3, 117);
                    // Starting from zero leaves just the expansion, negated in mode 0.
                    std::vector<short> fine(size_t(fw) * fh * 3, 0);
                    for (int c = 0; c < 3; ++c)
                        p.Expand(flat.data() + c, cw, ch, fine.data() + c, fw, fh, mode);
                    EXPECT_EQ(fine, std::vector<short>(fine.size(), mode == 0 ? -117 : 117));

                    const std::vector<BYTE> cb = RandomBytes(flat.size(), seed++);
                    std::vector<short> q(cb.begin(), cb.end());
                    for (size_t i = 0; i < q.size(); i += 5)
                        q[i] = static_cast<short>(-q[i]);
                    const std::vector<BYTE> fb = RandomBytes(fine.size(), seed++);
                    // Three equal starting copies: f is changed one channel per call, twin by the
                    // scalar version, and all by the routine that handles the three channels
                    // together.
                    std::vector<short> f(fb.begin(), fb.end()), twin = f, all = f;
                    for (int c = 0; c < 3; ++c) {
                        p.Expand(q.data() + c, cw, ch, f.data() + c, fw, fh, mode);
                        ExpandTwin(q, cw, ch, twin, fw, fh, mode, c);
                    }
                    EXPECT_EQ(f, twin);
                    ExpandChannels(q.data(), cw, ch, all.data(), fw, fh, mode, 3, 3);
                    EXPECT_EQ(all, twin);
                }
    }
    // Border weights of the worked values: corner 49, first row even x 56.
    std::vector<short> q(3 * 2 * 3, 0);
    // A single lit coarse sample exposes the border weights. At the corner 6 * 6 * 98 / 49 = 72;
    // at x = 2 the weights across are 1 + 6 + 1 = 8 and down 6 + 1 = 7, so 1 * 6 * 98 / 56 = 588 /
    // 56 gives 10.
    q[0] = 98;
    std::vector<short> f(6 * 4 * 3, 0);
    p.Expand(q.data(), 3, 2, f.data(), 6, 4, 1);
    EXPECT_EQ(f[0], 6 * 6 * 98 / 49);
    EXPECT_EQ(f[2 * 3 * 1], 1 * 6 * 98 / 56);  // x = 2, y = 0
}

TEST(CLaplacePyramidTest, LaplacianThenCollapseGivesSourceBack)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {5, 3}, {4, 4}, {37, 23}, {300, 7}, {255, 129}};
    uint32_t seed = 50;
    for (auto [w, h] : sizes) {
        for (int levels : {1, 2, 3, 10}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " levels " << levels);
            const std::vector<BYTE> src = RandomBytes(size_t(w) * h * 3, seed++);
            CLaplacePyramid p;
            p.BuildLaplacian(src.data(), w, h, levels, false);
            // Has to work from the coarsest level upward, as each level needs its already restored
            // neighbour for the expansion. A single level is the source itself and stays
            // unchanged.
            p.Collapse();
            EXPECT_EQ(Samples(p, 0), std::vector<short>(src.begin(), src.end()));
            std::vector<BYTE> dib(size_t(w) * h * 4, 9);
            p.CopyToDIB32(dib.data(), w, h);
            // Offset 2 is red in a B G R pixel, so it must equal the first source byte. The check
            // after it shows that the fourth byte keeps its 9.
            EXPECT_EQ(dib[(size_t(h - 1) * w) * 4 + 2], src[0]);  // first row, bottom-up
            EXPECT_EQ(dib[3], 9);
        }
    }
}

TEST(CLaplacePyramidTest, BuildMatchesTwinSteps)
{
    const int w = 45, h = 31;
    const std::vector<BYTE> src = RandomBytes(size_t(w) * h * 3, 77);
    CLaplacePyramid p;
    p.BuildLaplacian(src.data(), w, h, 4, false);
    ASSERT_EQ(p.GetLevelCount(), 4);
    std::vector<std::vector<short>> g = {std::vector<short>(src.begin(), src.end())};
    std::vector<std::pair<int, int>> sz = {{w, h}};
    // All levels are reduced first, from undifferenced samples. Sizes run 45 x 31, 23 x 16, 12 x
    // 8, 6 x 4.
    for (int k = 1; k < 4; ++k) {
        g.push_back(ReduceTwin(g.back(), sz.back().first, sz.back().second));
        sz.push_back({(sz.back().first + 1) / 2, (sz.back().second + 1) / 2});
    }
    // The order must be finest first: g[k + 1] still holds the reduced image when g[k] is
    // subtracted from it. Going the other way would expand differences instead.
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            ExpandTwin(g[k + 1], sz[k + 1].first, sz[k + 1].second, g[k], sz[k].first,
                       sz[k].second, 0, c);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Samples(p, k), g[k]) << "level " << k;
}

TEST(CLaplacePyramidTest, FlatSourceGivesZeroLevels)
{
    const std::vector<BYTE> src(19 * 14 * 3, 143);
    CLaplacePyramid p;
    p.BuildLaplacian(src.data(), 19, 14, 10, true);
    // The limit of 10 is not reached: 19 x 14, 10 x 7, 5 x 4, 3 x 2, and then a side would drop to
    // 1.
    ASSERT_EQ(p.GetLevelCount(), 4);
    for (int k = 0; k + 1 < p.GetLevelCount(); ++k)
        EXPECT_EQ(Samples(p, k), std::vector<short>(Samples(p, k).size(), 0)) << k;
    const std::vector<short> last = Samples(p, p.GetLevelCount() - 1);
    EXPECT_EQ(last, std::vector<short>(last.size(), 143));
}

TEST(CLaplacePyramidTest, LuminanceMaps)
{
    const BYTE white[] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    CLaplacePyramid p;
    p.BuildLaplacian(white, 2, 2, 1, true);
    ASSERT_NE(p.GetLuminance(0), nullptr);
    // The three weights sum to 0.99995, so white gives 254.99, truncated to 254.
    EXPECT_EQ(p.GetLuminance(0)[0], 254);

    const std::vector<BYTE> src = RandomBytes(9 * 8 * 3, 4);
    p.BuildLaplacian(src.data(), 9, 8, 3, true);
    ASSERT_EQ(p.GetLevelCount(), 3);
    CLaplacePyramid gauss;
    // The difference pyramid must hold luminance of the plain reduced levels, not of the
    // differences it stores, so a second pyramid without subtraction supplies the expected values.
    // BuildGaussian makes no maps of its own.
    gauss.BuildGaussian(src.data(), 9, 8, 3);
    for (int k = 0; k < 3; ++k) {
        int w, h;
        gauss.GetLevelSize(k, w, h);
        const short* s = gauss.GetLevelData(k);
        for (int i = 0; i < w * h; ++i, s += 3) {
            const double y = 0.21268 * s[0] + 0.7151 * s[1] + 0.07217 * s[2];
            ASSERT_EQ(p.GetLuminance(k)[i], static_cast<BYTE>(static_cast<int>(y))) << k << " " << i;
        }
        EXPECT_EQ(gauss.GetLuminance(k), nullptr);
    }
    CLaplacePyramid copy;
    // Copying takes the level samples but not the luminance maps. ClearLevels then zeroes the
    // samples and keeps the sizes, while FreeLevels drops the levels and the size as well.
    copy.CopyFrom(p);
    ASSERT_EQ(copy.GetLevelCount(), 3);
    EXPECT_EQ(copy.GetLuminance(0), nullptr);
    EXPECT_EQ(Samples(copy, 1), Samples(p, 1));
    copy.ClearLevels();
    EXPECT_EQ(Samples(copy, 1), std::vector<short>(Samples(p, 1).size(), 0));
    copy.FreeLevels();
    EXPECT_EQ(copy.GetLevelCount(), 0);
    EXPECT_EQ(copy.GetWidth(), 0);
}

TEST(CLaplacePyramidTest, SameLevelsOnOneThreadAndMany)
{
    // These sides allow all 10 levels, down to 3 x 2, so the comparison covers odd and even sizes
    // and levels with fewer rows than the 8 threads.
    const int w = 1031, h = 517;
    const std::vector<BYTE> src = RandomBytes(size_t(w) * h * 3, 123);
    CLaplacePyramid one, many;
    {
        ScopedThreadCount t(1);
        one.BuildLaplacian(src.data(), w, h, 10, true);
    }
    {
        ScopedThreadCount t(8);
        many.BuildLaplacian(src.data(), w, h, 10, true);
    }
    ASSERT_EQ(one.GetLevelCount(), many.GetLevelCount());
    for (int k = 0; k < one.GetLevelCount(); ++k) {
        EXPECT_EQ(Samples(one, k), Samples(many, k)) << k;
        int lw, lh;
        one.GetLevelSize(k, lw, lh);
        EXPECT_TRUE(std::equal(one.GetLuminance(k), one.GetLuminance(k) + size_t(lw) * lh,
                               many.GetLuminance(k)));
    }
    {
        ScopedThreadCount t(8);
        many.Collapse();
    }
    EXPECT_EQ(Samples(many, 0), std::vector<short>(src.begin(), src.end()));
}

}  // namespace
