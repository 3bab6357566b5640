// The small preview's fitting into its box.
#include "align/PreviewFit.h"

#include <gtest/gtest.h>

TEST(PreviewFitTest, KeepsTheAspectInsideTheBox)
{
    struct Case {
        int srcW, srcH, boxW, boxH;
        bool fits;
        int w, h;
    } cases[] = {
        {400, 100, 200, 200, true, 200, 50},   // width-led
        {100, 400, 200, 200, true, 50, 200},   // height-led
        {200, 200, 200, 100, true, 100, 100},
        {50, 25, 200, 200, true, 200, 100},    // small sources grow to the box
        {300, 200, 199, 199, true, 199, 132},  // truncated, not rounded
        {0, 100, 200, 200, false, 0, 0},       // empty source
        {100, 0, 200, 200, false, 0, 0},
        {100, 100, 0, 0, false, 0, 0},         // empty box
        {100, 100, 0, 50, false, 0, 0},
        {1000, 1, 200, 200, false, 0, 0},      // too flat to keep a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcW << " x " << c.srcH << " into " << c.boxW
                                        << " x " << c.boxH);
        int w = -1, h = -1;
        EXPECT_EQ(FitPreviewSize(c.srcW, c.srcH, c.boxW, c.boxH, w, h), c.fits);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}
