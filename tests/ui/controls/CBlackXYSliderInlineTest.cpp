#include "ui/controls/CBlackXYSliderInline.h"

#include <gtest/gtest.h>

namespace {

// Brightness of the picture's pixel at (x, row from the top).
int Brightness(const CBlackXYSliderInline& pad, int x, int rowFromTop)
{
    const int w = pad.GetImageWidth(), h = pad.GetImageHeight();
    const BYTE* p = pad.GetImage() + (size_t(h - 1 - rowFromTop) * w + x) * 4;
    return p[0] + p[1] + p[2];
}

TEST(CBlackXYSliderInline, TriangleCornersArePureColours)
{
    struct Case {
        int x, y;
        COLORREF expected;
    } cases[] = {{0, 255, RGB(255, 0, 0)}, {127, 0, RGB(0, 255, 0)}, {255, 255, RGB(0, 0, 255)},
                 {-40, 400, RGB(255, 0, 0)}};  // clamped to the corner
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CBlackXYSliderInline pad;
        pad.SetSize(12, 12);  // nothing to render; only the position matters
        pad.SetXY(c.x, c.y);
        EXPECT_EQ(pad.PositionColor(), c.expected);
    }
}

TEST(CBlackXYSliderInline, PositionZeroLightsTheSphereFromTheUpperLeft)
{
    CBlackXYSliderInline pad;
    pad.SetSize(112, 112);
    pad.SetXY(0, 0);
    ASSERT_EQ(pad.GetImageWidth(), 100);
    EXPECT_GT(Brightness(pad, 30, 30), Brightness(pad, 70, 70) + 60);
    EXPECT_GT(Brightness(pad, 30, 50), Brightness(pad, 70, 50));
    pad.SetXY(255, 255);
    EXPECT_GT(Brightness(pad, 70, 70), Brightness(pad, 30, 30) + 60);
}

TEST(CBlackXYSliderInline, ColourMapBlendsPointsAndSurvivesDegenerateCases)
{
    CBlackXYSliderInline pad;
    pad.m_backgroundColor = RGB(10, 20, 30);
    // One point: its distance is both the largest and the sum, so it adds nothing anywhere.
    pad.AddColorPoint(0, 0, RGB(200, 0, 0));
    EXPECT_EQ(pad.BlendAt(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(pad.BlendAt(100, 100), RGB(10, 20, 30));
    pad.AddColorPoint(255, 0, RGB(0, 200, 0));
    // At the first point: d = 0 and 255, so the first point adds all of its colour.
    EXPECT_EQ(pad.BlendAt(0, 0), RGB(210, 20, 30));
    for (int k = 0; k < 8; ++k)
        pad.AddColorPoint(255, 255, RGB(0, 0, 0));
    pad.AddColorPoint(0, 255, RGB(0, 0, 250));  // an eleventh point is ignored
    EXPECT_EQ(GetBValue(pad.BlendAt(0, 255)), 30);
    // 20 and 21 pixel images: a radius of 1, the sample spots still render.
    for (int side : {32, 33}) {
        CBlackXYSliderInline small;
        small.SetSize(side, side);
        small.SetXY(128, 128);
        ASSERT_NE(small.GetImage(), nullptr);
        EXPECT_EQ(small.GetImageWidth(), side - 12);
    }
}

TEST(CBlackXYSliderInline, TinyPadRendersNothingAndMarkerFollowsPosition)
{
    CBlackXYSliderInline pad;
    pad.SetSize(12, 12);
    pad.SetXY(10, 10);
    EXPECT_EQ(pad.GetImage(), nullptr);
    pad.m_sphere = 0;
    pad.SetSize(60, 40);
    pad.SetXY(255, 255);
    const RECT inner{3, 3, 57, 37};
    const POINT p = pad.MarkerPoint(inner);
    EXPECT_EQ(p.x, 57);
    EXPECT_EQ(p.y, 37);
    pad.SetXY(0, 0);
    EXPECT_EQ(pad.MarkerPoint(inner).x, 3);
}

}  // namespace
