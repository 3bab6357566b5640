// Accuracy on synthetic brackets: -2, 0 and +2 EV renderings of one scene (gain, clipping,
// noise) with known whole-pixel shifts and small rotations, aligned as the editor does it:
// "Precise Align All" for the offsets, then "Quick Align" with rotation for the angle.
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
            ASSERT_TRUE(AutoAlignDifference(s, hooks, nullptr));
            s.StoreAlignment();
            std::printf("  %+-6.0f %+3d,%+-6d %+3d,%+-6d %+-8.2f %+-8.3f\n", double(ev), c.dx, c.dy,
                        exp->OffsetX, exp->OffsetY, c.angle, double(exp->RotationAngle));
            if (c.angle == 0.0) {
                EXPECT_EQ(exp->OffsetX, c.dx);
                EXPECT_EQ(exp->OffsetY, c.dy);
                EXPECT_EQ(exp->RotationAngle, 0.0f);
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
