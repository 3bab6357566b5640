// Geometry of the alignment preview: the reference's extent, the bands, the cross, the text.
#include "align/AlignPreviewLayout.h"

#include <gtest/gtest.h>

#include <string>

TEST(AlignPreviewLayoutTest, ExtentFollowsTheShownCropPosition)
{
    EXPECT_EQ(ReferenceExtent(200, 150, 0, 0, 100, 150), CRect(50, 0, 150, 150));
    // The view moved 20 right and 10 down over the image: the image moves left and up.
    EXPECT_EQ(ReferenceExtent(200, 150, 20, 10, 100, 150), CRect(30, -10, 130, 140));
    EXPECT_EQ(ReferenceExtent(201, 151, 0, 0, 101, 51), CRect(50, 50, 151, 101));
}

TEST(AlignPreviewLayoutTest, BandsCoverOnlyWhatLiesOutsideTheReference)
{
    struct Case {
        CRect extent;
        std::vector<CRect> bands;
    } cases[] = {
        {CRect(50, 0, 150, 150), {CRect(0, 0, 50, 150), CRect(150, 0, 200, 150)}},
        {CRect(-10, -10, 210, 160), {}},  // the reference fills the window
        {CRect(0, 20, 200, 100), {CRect(0, 0, 200, 20), CRect(0, 100, 200, 150)}},
        {CRect(10, 10, 190, 140),
         {CRect(0, 0, 10, 150), CRect(190, 0, 200, 150), CRect(0, 0, 200, 10),
          CRect(0, 140, 200, 150)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent.left << "," << c.extent.top);
        EXPECT_EQ(OutsideBands(c.extent, 200, 150), c.bands);
    }
}

TEST(AlignPreviewLayoutTest, CrossIsThirtyPixelsLongAndTwoThick)
{
    CRect vertical, horizontal;
    MarkerCross(200, 150, 0, 0, 0, 0, vertical, horizontal);
    EXPECT_EQ(vertical, CRect(99, 60, 101, 90));
    EXPECT_EQ(horizontal, CRect(85, 74, 115, 76));
    // Rotation centre 40 right of the image centre, view moved 10 right: cross at 130.
    MarkerCross(200, 150, 40, -5, 10, 0, vertical, horizontal);
    EXPECT_EQ(vertical, CRect(129, 55, 131, 85));
}

TEST(AlignPreviewLayoutTest, MeanDifferenceTextOnlyWhenPositive)
{
    EXPECT_EQ(std::string(MeanDifferenceText(3.14159f)), " 3.142");
    EXPECT_EQ(std::string(MeanDifferenceText(0.0f)), "");
    EXPECT_EQ(std::string(MeanDifferenceText(-1.0f)), "");
    EXPECT_EQ(std::string(MeanDifferenceText(12.5f)), " 12.500");
}

TEST(AlignPreviewLayoutTest, DragMovesTheCropAgainstTheMouse)
{
    EXPECT_EQ(DragCropFor(CPoint(0, 0), CPoint(50, 50), CPoint(80, 50)), CPoint(-30, 0));
    EXPECT_EQ(DragCropFor(CPoint(10, -5), CPoint(50, 50), CPoint(40, 70)), CPoint(20, -25));
}
