// The source record's reset.
#include "align/SourceImage.h"

#include <gtest/gtest.h>

// Gives the fields values other than their cleared state, calls Reset once and checks both halves
// of its rule: alignment results, buffer pointers and texts go back to zero, null or empty, while
// size, exposure and the reference mark stay.
TEST(SourceImageTest, ResetClearsAlignmentBuffersAndTextsOnly)
{
    SourceImage rec;
    rec.Width = 640;
    rec.Height = 480;
    rec.ExposureFactor = 4.0f;
    rec.ExposureValue = 2.0f;
    rec.IsReference = 1;
    BYTE pixel[3] = {};
    WORD sample[3] = {};
    rec.Is16Bit = 1;
    // These buffers live on the stack and are shared between fields, so Reset may only drop the
    // pointers, not free them. Heap buffers have to be freed by their owner before the call.
    rec.Rgb8 = rec.AlignedRgb8 = rec.GhostMask = pixel;
    rec.Rgb16 = rec.AlignedRgb16 = sample;
    rec.FileName = "C:\\shots\\a.jpg";
    rec.SpareText1 = "x";
    rec.SpareText2 = "y";
    rec.OffsetX = -3;
    rec.OffsetY = 5;
    rec.RotationCentreX = 7;
    rec.RotationCentreY = -9;
    rec.RotationAngle = 1.5f;
    rec.AlignedWidth = 600;
    rec.AlignedHeight = 400;

    rec.Reset();
    EXPECT_EQ(rec.Is16Bit, 0);
    EXPECT_EQ(rec.Rgb8, nullptr);
    EXPECT_EQ(rec.Rgb16, nullptr);
    EXPECT_EQ(rec.GhostMask, nullptr);
    EXPECT_EQ(rec.AlignedRgb8, nullptr);
    EXPECT_EQ(rec.AlignedRgb16, nullptr);
    EXPECT_TRUE(rec.FileName.IsEmpty());
    EXPECT_TRUE(rec.SpareText1.IsEmpty());
    EXPECT_TRUE(rec.SpareText2.IsEmpty());
    EXPECT_EQ(rec.OffsetX, 0);
    EXPECT_EQ(rec.OffsetY, 0);
    EXPECT_EQ(rec.RotationCentreX, 0);
    EXPECT_EQ(rec.RotationCentreY, 0);
    EXPECT_EQ(rec.RotationAngle, 0.0f);
    EXPECT_EQ(rec.AlignedWidth, 0);
    EXPECT_EQ(rec.AlignedHeight, 0);
    // The creator's fields stay.
    EXPECT_EQ(rec.Width, 640);
    EXPECT_EQ(rec.Height, 480);
    EXPECT_EQ(rec.ExposureFactor, 4.0f);
    EXPECT_EQ(rec.ExposureValue, 2.0f);
    EXPECT_EQ(rec.IsReference, 1);
}
