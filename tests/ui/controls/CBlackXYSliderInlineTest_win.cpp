// Two-axis pad drawn into a device context: background, frame, image, crosshair and marker.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackXYSliderInline.h"

#include <gtest/gtest.h>

namespace {

TEST(CBlackXYSliderInlineTest, FlatPadMarkerAtInnerBottomRight)
{
    DibSurface s(120, 100);
    s.dc.FillSolidRect(CRect(0, 0, 120, 100), RGB(1, 2, 3));
    CBlackXYSliderInline pad;
    pad.m_sphere = 0;
    pad.SetSize(100, 80);
    pad.SetXY(255, 255);
    pad.Draw(&s.dc, 10, 10, 100, 80);
    // Inner rectangle (13, 13)-(107, 87): the marker is centred on its bottom-right corner.
    EXPECT_EQ(s.Pixel(107, 87), RGB(214, 112, 112)) << RgbText(s.Pixel(107, 87));
    EXPECT_EQ(s.Pixel(103, 83), RGB(0, 0, 0));   // marker frame
    EXPECT_EQ(s.Pixel(107, 40), RGB(136, 35, 35));  // vertical line
    EXPECT_EQ(s.Pixel(40, 87), RGB(136, 35, 35));   // horizontal line
    EXPECT_EQ(s.Pixel(10, 10), RGB(0, 0, 0));       // frame
    EXPECT_EQ(s.Pixel(12, 12), RGB(132, 137, 150));  // background outside the image
    EXPECT_EQ(s.Pixel(1, 1), RGB(1, 2, 3));          // nothing outside the rectangle
}

TEST(CBlackXYSliderInlineTest, SphereImageAndTinyPad)
{
    DibSurface s(130, 130);
    CBlackXYSliderInline pad;
    pad.SetSize(112, 112);
    pad.SetXY(0, 0);
    pad.Draw(&s.dc, 0, 0, 112, 112);
    // The image starts 6 pixels in; lit upper left brighter than lower right.
    const COLORREF ul = s.Pixel(6 + 30, 6 + 30), lr = s.Pixel(6 + 70, 6 + 70);
    EXPECT_GT(GetRValue(ul), GetRValue(lr) + 20) << RgbText(ul) << " " << RgbText(lr);
    EXPECT_NE(s.Pixel(40, 40), RGB(132, 137, 150));

    DibSurface t(20, 20);
    t.dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(1, 2, 3));
    CBlackXYSliderInline tiny;
    tiny.SetSize(12, 12);
    tiny.SetXY(128, 128);
    tiny.Draw(&t.dc, 0, 0, 12, 12);
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x)
            ASSERT_EQ(t.Pixel(x, y), RGB(132, 137, 150)) << x << "," << y;
    EXPECT_EQ(t.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(t.Pixel(11, 11), RGB(0, 0, 0));
}

}  // namespace
