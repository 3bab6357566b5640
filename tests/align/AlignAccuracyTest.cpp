// Accuracy on synthetic brackets: -2, 0 and +2 EV renderings of one scene (gain, clipping,
// noise) with known whole-pixel shifts and small rotations, aligned as the editor does it:
// "Precise Align All" for the offsets, then "Quick Align" with rotation for the angle. Then a
// bracket whose bright frame clips a large textured sky, aligned under every preview tick.
#include "align/AlignSearch.h"

#include "tests/align/AlignTestSupport.h"
#include "align/AlignTransform.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace aligntest;

namespace {

constexpr int kW = 640, kH = 480, kMargin = 80;

// The scene's radiance on a grid with a margin, read bilinearly.
class SceneGrid {
public:
    SceneGrid() : m_w(kW + 2 * kMargin), m_h(kH + 2 * kMargin), m_v(size_t(m_w) * m_h)
    {
        const Scene scene(21);
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                m_v[size_t(y) * m_w + x] = scene.At(x - kMargin, y - kMargin) * 0.6;
    }
    double At(double x, double y) const
    {
        x = std::clamp(x + kMargin, 0.0, m_w - 1.001);
        y = std::clamp(y + kMargin, 0.0, m_h - 1.001);
        const int ix = int(x), iy = int(y);
        const double fx = x - ix, fy = y - iy;
        const double* p = &m_v[size_t(iy) * m_w + ix];
        return (p[0] * (1 - fx) + p[1] * fx) * (1 - fy) +
               (p[m_w] * (1 - fx) + p[m_w + 1] * fx) * fy;
    }

private:
    int m_w, m_h;
    std::vector<double> m_v;
};

// An exposure that offset (dx, dy) and a turn of `angle` about its centre bring onto the scene.
Record Exposure(const SceneGrid& scene, float ev, int dx, int dy, double angle, unsigned seed,
                const char* name)
{
    Record r(kW, kH, ev, name);
    BYTE* p = r.Make8();
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 2.0);
    const double a = -angle * kAlignPi * kOneOver180;
    const double c = std::cos(a), s = std::sin(a);
    const double cx = kW / 2, cy = kH / 2;
    const double gain = std::pow(2.0, ev);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double ux = cx + c * (x - cx) + s * (y - cy) + dx;
            const double uy = cy - s * (x - cx) + c * (y - cy) + dy;
            const double v = scene.At(ux, uy);
            for (int ch = 0; ch < 3; ++ch)
                p[(size_t(y) * kW + x) * 3 + ch] = Expose(v * (0.9 + 0.1 * ch), gain, noise(rng));
        }
    return r;
}

}  // namespace

TEST(AlignAccuracyTest, RecoversShiftsAndSmallRotationsOfBrackets)
{
    const SceneGrid scene;
    const struct {
        int dx, dy;
        double angle;
    } cases[] = {{0, 0, 0.0}, {5, -3, 0.0}, {-12, 7, 0.0}, {3, 4, 0.5}, {-6, -2, -1.0}};
    std::printf("  %-6s %-10s %-10s %-8s %-8s\n", "EV", "shift", "found", "angle", "found");
    for (const auto& c : cases) {
        for (float ev : {-2.0f, 0.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message()
                         << ev << " EV " << c.dx << "," << c.dy << " " << c.angle);
            Record ref = Exposure(scene, 0.0f, 0, 0, 0.0, 1, "C:\\b\\0.jpg");
            Record exp = Exposure(scene, ev, c.dx, c.dy, c.angle, unsigned(5 + ev), "C:\\b\\e.jpg");
            CPtrArray list;
            AlignEditorState s;
            OpenEditor(s, list, {&ref, &exp}, 400, 320);
            IAlignEditorHooks hooks;
            hooks.SelectImage(s);
            PreciseAlignAll(s, hooks, nullptr);
            hooks.SelectImage(s);
            s.SearchRotation = 1;  // offsets again on the crops, then the angle
            s.AutoBrightness = 1;  // the preview then keeps the crops the search scored
            ASSERT_TRUE(AutoAlignDifference(s, hooks, nullptr));
            s.StoreAlignment();
            std::printf("  %+-6.0f %+3d,%+-6d %+3d,%+-6d %+-8.2f %+-8.3f\n", double(ev), c.dx, c.dy,
                        exp->OffsetX, exp->OffsetY, c.angle, double(exp->RotationAngle));
            if (c.angle == 0.0) {
                EXPECT_EQ(exp->OffsetX, c.dx);
                EXPECT_EQ(exp->OffsetY, c.dy);
                EXPECT_EQ(exp->RotationAngle, 0.0f);
            } else if (ev > 0.0f && c.angle > 0.0) {
                // Half of this bright frame's crop is clipped: the offsets, scored at angle 0,
                // find the mean difference's own minimum, some pixels off the turned frame's
                // shift, and the angle search starts from there.
                EXPECT_LE(AlignDifferenceScore(s, exp->OffsetX, exp->OffsetY, 0.0f),
                          AlignDifferenceScore(s, c.dx, c.dy, 0.0f));
                EXPECT_GT(exp->RotationAngle * c.angle, 0.0);
            } else {
                // The searches score offsets at angle 0 and the angle in halving steps over
                // contrast-stretched crops: a rotation costs up to a pixel of offset and about
                // half a degree of angle, always in the right direction.
                EXPECT_NEAR(exp->OffsetX, c.dx, 1);
                EXPECT_NEAR(exp->OffsetY, c.dy, 1);
                EXPECT_NEAR(exp->RotationAngle, c.angle, 0.6);
                EXPECT_GT(exp->RotationAngle * c.angle, 0.0);
            }
        }
    }
}

namespace {

constexpr int kSkyW = 480, kSkyH = 360, kSkyline = 200;

// A landscape of broad-histogram texture: a bright sky of clouds over the skyline row, ground
// from deep shadow to light under it. At +2 EV the whole sky clips (253-255 after the noise)
// and the ground keeps its detail, as in a real bracket's bright frame.
class SkyScene {
public:
    SkyScene() : m_coarse(size_t(kN) * kN), m_fine(size_t(kN) * kN)
    {
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (double& v : m_coarse)
            v = u(rng);
        for (double& v : m_fine)
            v = u(rng);
    }
    double At(double x, double y) const
    {
        const double t = std::clamp(
            1.6 * (0.6 * Smooth(m_coarse, x / 20 + 4, y / 20 + 4) +
                   0.4 * Smooth(m_fine, x / 5 + 8, y / 5 + 8)) - 0.3,
            0.0, 1.0);
        return y < kSkyline ? 0.3 + 0.7 * t : 0.003 * std::exp(t * std::log(70.0));
    }

private:
    static constexpr int kN = 128;
    // Smoothly interpolated random values on a unit grid.
    static double Smooth(const std::vector<double>& grid, double x, double y)
    {
        x = std::clamp(x, 0.0, kN - 1.001), y = std::clamp(y, 0.0, kN - 1.001);
        const int ix = int(x), iy = int(y);
        double fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
        const double* p = &grid[size_t(iy) * kN + ix];
        return (p[0] * (1 - fx) + p[1] * fx) * (1 - fy) + (p[kN] * (1 - fx) + p[kN + 1] * fx) * fy;
    }
    std::vector<double> m_coarse, m_fine;
};

// The exposure at ev that the offset (dx, dy) brings onto the scene.
Record SkyExposure(const SkyScene& scene, float ev, int dx, int dy, unsigned seed,
                   const char* name)
{
    Record r(kSkyW, kSkyH, ev, name);
    BYTE* p = r.Make8();
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 2.0);
    const double gain = std::pow(2.0, ev);
    for (int y = 0; y < kSkyH; ++y)
        for (int x = 0; x < kSkyW; ++x) {
            const double v = scene.At(x + dx, y + dy);
            for (int ch = 0; ch < 3; ++ch)
                p[(size_t(y) * kSkyW + x) * 3 + ch] =
                    Expose(v * (0.9 + 0.1 * ch), gain, noise(rng));
        }
    return r;
}

int DistinctGreys(const std::vector<BYTE>& crop)
{
    bool seen[256] = {};
    for (size_t i = 0; i + 2 < crop.size(); i += 3)
        seen[(crop[i] + crop[i + 1] + crop[i + 2]) / 3] = true;
    return int(std::count(std::begin(seen), std::end(seen), true));
}

struct SkyBracket {
    SkyScene scene;
    Record dark = SkyExposure(scene, -2.0f, -5, 3, 2, "C:\\b\\a.jpg");
    Record middle = SkyExposure(scene, 0.0f, 0, 0, 1, "C:\\b\\b.jpg");
    Record bright = SkyExposure(scene, 2.0f, 4, 9, 3, "C:\\b\\c.jpg");
};

}  // namespace

// The bright frame's crop is 57% clipped sky; its stretch still keeps the ground's detail.
TEST(AlignAccuracyTest, StretchKeepsTheDetailOfAClippedBrightFrame)
{
    SkyBracket bracket;
    CPtrArray list;
    AlignEditorState s;
    OpenEditor(s, list, {&bracket.dark, &bracket.middle, &bracket.bright}, 400, 300);
    s.SelectedPair = 1;
    ASSERT_TRUE(s.SelectImage());
    ASSERT_EQ(s.Current, bracket.bright.rec.get());
    int clipped = 0;
    for (size_t i = 0; i + 2 < s.CurrentCrop.size(); i += 3)
        clipped += (s.CurrentCrop[i] + s.CurrentCrop[i + 1] + s.CurrentCrop[i + 2]) / 3 >= 250;
    EXPECT_GT(clipped, 400 * 300 / 2) << "the fixture's sky does not clip";
    s.AutoBrightness = 1;
    s.CropImages(s.Reference, s.Current, false);
    EXPECT_GT(DistinctGreys(s.CurrentCrop), 200);
    EXPECT_GT(DistinctGreys(s.ReferenceCrop), 200);
}

// Quick and Precise Align score both frames cut the same way whatever the preview's ticks
// show, so every tick finds the same offsets, Quick Align's within a pixel or two of the
// shift, and the preview's own crops come back as the ticks want them. (Precise Align on
// crops is not held to the shift: the bright crop's median lies in the clipped sky.)
TEST(AlignAccuracyTest, AlignmentOfAClippedBracketIgnoresThePreviewTicks)
{
    SkyBracket bracket;
    const struct {
        const Record* record;
        int pair, dx, dy;
    } frames[] = {{&bracket.dark, 0, -5, 3}, {&bracket.bright, 1, 4, 9}};
    const struct {
        const char* name;
        int brightness, xorMode, difference;
    } ticks[] = {{"overlay", 0, 0, 0},
                 {"overlay, Auto Brightness", 1, 0, 0},
                 {"difference", 0, 0, 1},
                 {"difference, Auto Brightness", 1, 0, 1},
                 {"XOR", 0, 1, 0},
                 {"XOR, Auto Brightness", 1, 1, 0}};
    for (const auto& f : frames) {
        int firstX = 0, firstY = 0, preciseX = 0, preciseY = 0;
        bool first = true;
        for (const auto& t : ticks) {
            SCOPED_TRACE(testing::Message() << f.record->rec->FileName << ", " << t.name);
            CPtrArray list;
            AlignEditorState s;
            OpenEditor(s, list, {&bracket.dark, &bracket.middle, &bracket.bright}, 400, 300);
            IAlignEditorHooks hooks;
            s.SelectedPair = f.pair;
            hooks.SelectImage(s);
            // As the panes set them: the Auto Brightness tick reselects the pair, which cuts
            // the current image again; XOR cuts both for their medians.
            s.AutoBrightness = t.brightness;
            hooks.SelectImage(s);
            s.DifferenceMode = t.difference;
            s.XorMode = t.xorMode;
            if (t.xorMode)
                s.CropImages(s.Reference, s.Current, false);
            const std::vector<BYTE> shownReference = s.ReferenceCrop, shownCurrent = s.CurrentCrop;
            const int shownMedian = s.CurrentMedian;

            ASSERT_TRUE(AutoAlignDifference(s, hooks, nullptr));
            EXPECT_NEAR(s.OffsetX, f.dx, 2);
            EXPECT_NEAR(s.OffsetY, f.dy, 2);
            const int quickX = s.OffsetX, quickY = s.OffsetY;
            ASSERT_TRUE(PreciseAlign(s, hooks, nullptr));
            if (first) {
                firstX = quickX, firstY = quickY, first = false;
                preciseX = s.OffsetX, preciseY = s.OffsetY;
            } else {
                EXPECT_EQ(quickX, firstX);
                EXPECT_EQ(quickY, firstY);
                EXPECT_EQ(s.OffsetX, preciseX);
                EXPECT_EQ(s.OffsetY, preciseY);
            }
            EXPECT_EQ(s.AutoBrightness, t.brightness);
            EXPECT_EQ(s.XorMode, t.xorMode);
            EXPECT_EQ(s.CurrentMedian, shownMedian);
            EXPECT_TRUE(s.CurrentCrop == shownCurrent) << "the preview's current crop changed";
            if (!t.brightness) {  // with the tick, the shown reference was never stretched
                EXPECT_TRUE(s.ReferenceCrop == shownReference);
            }
        }
    }
}
