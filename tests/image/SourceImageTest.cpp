// The source record's reset, buffer release and reference choice.
#include "image/SourceImage.h"

#include "platform/base/CPtrArray.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SourceImageTest, ResetClearsAlignmentBuffersAndTextsOnly)
{
    SourceImage rec;
    rec.Width = 640;
    rec.Height = 480;
    rec.ExposureFactor = 4.0f;
    rec.ExposureValue = 2.0f;
    rec.IsReference = 1;
    // The buffers are on the stack and one address goes into several pointers, so Reset may only
    // set the pointers to null; freeing them would be an error.
    BYTE pixel[3] = {};
    WORD sample[3] = {};
    rec.Is16Bit = 1;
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

TEST(SourceImageTest, ReferenceIsTheSmallestAbsoluteExposureFirstOfEquals)
{
    // The sign does not count: in {2, -1, 1} the last two are both 1 away from zero, and the
    // earlier one, index 1, wins.
    const struct {
        std::vector<float> evs;
        int reference;
    } cases[] = {
        {{-2, 0, 2}, 1}, {{-1, 1}, 0}, {{2, -1, 1}, 1}, {{0.5f}, 0}, {{3, -0.5f, 0.5f}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // Sized once before the loop, because the list keeps the addresses of the elements and a
        // growing vector would move them.
        std::vector<SourceImage> recs(c.evs.size());
        CPtrArray list;
        for (size_t i = 0; i < recs.size(); ++i) {
            recs[i].Reset();
            recs[i].ExposureValue = c.evs[i];
            list.Add(&recs[i]);
        }
        EXPECT_EQ(ChooseReference(list), &recs[size_t(c.reference)]);
        // Checks every record, so a mark on a second record fails as surely as a missing one.
        for (size_t i = 0; i < recs.size(); ++i)
            EXPECT_EQ(recs[i].IsReference, int(i) == c.reference);
    }
    // With nothing to choose from the result is null.
    CPtrArray empty;
    EXPECT_EQ(ChooseReference(empty), nullptr);
}

TEST(SourceImageTest, FreeSourceBuffersReleasesAllFive)
{
    SourceImage rec;
    rec.Reset();
    rec.Width = 2;
    // The buffers come from new[] because FreeSourceBuffers takes them over and releases them; the
    // test has no delete of its own.
    rec.GhostMask = new BYTE[4];
    rec.Rgb8 = new BYTE[12];
    rec.Rgb16 = new WORD[12];
    rec.AlignedRgb8 = new BYTE[12];
    rec.AlignedRgb16 = new WORD[12];
    FreeSourceBuffers(rec);  // the sanitizer run reports a leak or a double free
    EXPECT_EQ(rec.GhostMask, nullptr);
    EXPECT_EQ(rec.Rgb8, nullptr);
    EXPECT_EQ(rec.Rgb16, nullptr);
    EXPECT_EQ(rec.AlignedRgb8, nullptr);
    EXPECT_EQ(rec.AlignedRgb16, nullptr);
    // Only the buffers go; the size of the record stays.
    EXPECT_EQ(rec.Width, 2);
    // A second call finds five null pointers and must do nothing, so releasing twice is allowed.
    FreeSourceBuffers(rec);
}
