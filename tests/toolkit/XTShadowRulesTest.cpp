// Shadow darkness, strips, joins and the cut-out.
#include "toolkit/common/XTShadowRules.h"

#include <gtest/gtest.h>

TEST(XTShadowRulesTest, DarknessBandsAndCornerRamps)
{
    // Bottom strip 154 wide: the band in the middle, ramps at both ends.
    const int bottom[4][5] = {
        // columns 0, 3, 4, 150, 153
        {12, 48, 60, 48, 12},
        {9, 36, 45, 36, 9},
        {6, 24, 30, 24, 6},
        {3, 12, 15, 12, 3},
    };
    const int columns[5] = {0, 3, 4, 150, 153};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << columns[k]);
            EXPECT_EQ(XTShadowDarkness(TRUE, columns[k], row, 154, 4), bottom[row][k]);
            // The right strip is the same pattern turned: its top rows ramp.
            if (columns[k] < 5) {
                EXPECT_EQ(XTShadowDarkness(FALSE, row, columns[k], 4, 116), bottom[row][k]);
            }
        }
    EXPECT_EQ(XTShadowDarkness(FALSE, 0, 115, 4, 116), 60);
    EXPECT_EQ(XTShadowDarkness(FALSE, 3, 50, 4, 116), 15);
    EXPECT_EQ(XTShadowDarkness(TRUE, 10, 4, 154, 4), 0);
}

TEST(XTShadowRulesTest, StripsJoinsAndCutOut)
{
    const CRect popup(100, 100, 250, 220);
    const CRect bottom = XTShadowStripRect(TRUE, popup, 4);
    const CRect right = XTShadowStripRect(FALSE, popup, 4);
    EXPECT_EQ(bottom, CRect(104, 220, 254, 224));
    EXPECT_EQ(right, CRect(250, 104, 254, 220));
    EXPECT_EQ(XTShadowStripRect(TRUE, CRect(5, 5, 5, 5), 4), CRect(0, 0, 0, 0));
    // A right strip whose top sits one row above a bottom strip's bottom edge rises.
    EXPECT_EQ(XTShadowJoin(FALSE, CRect(250, 225, 254, 300), CRect(200, 220, 260, 226)),
              CRect(250, 213, 254, 300));
    EXPECT_EQ(XTShadowJoin(FALSE, right, bottom), right);  // not touching that way
    EXPECT_EQ(XTShadowJoin(TRUE, CRect(253, 150, 300, 154), CRect(250, 104, 254, 220)),
              CRect(244, 150, 300, 154));

    CRect cut;
    EXPECT_FALSE(XTShadowCutOut(bottom, CRect(0, 0, 50, 50), cut));
    ASSERT_TRUE(XTShadowCutOut(bottom, CRect(90, 200, 130, 260), cut));
    EXPECT_EQ(cut, CRect(0, 0, 26, 4));
}
