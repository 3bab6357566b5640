// The ghost editor's letters, tour, zoom steps and wheel steps.
#include "align/GhostEditorRules.h"

#include <gtest/gtest.h>

#include <string>

// Checks the editor's small rules against tables of inputs and results, without a window. Only the
// pair tour keeps state between calls: Start gives the first entry or a negative value, then Tick
// is called until it sets finished. The zoom rules return a flag and hand the factor back through
// z.
TEST(GhostEditorRulesTest, LettersGoOnPastZ)
{
    struct Case {
        // Letters count in base 26 without a zero, from B at index 0: 25 + 2 = 27 = 1 x 26 + 1
        // gives AA.
        int index;
        const char* letters;
    } cases[] = {{0, "B"}, {1, "C"}, {24, "Z"}, {25, "AA"}, {26, "AB"}, {50, "AZ"},
                 {51, "BA"}, {25 + 675, "ZZ"}, {25 + 676, "AAA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(std::string(PairLetters(c.index)), c.letters);
    }
    EXPECT_EQ(std::string(GhostPairName(0)), "Image A + Image B");
}

TEST(GhostEditorRulesTest, TourStepsBackwardsAndEndsOnTheFirstEntry)
{
    struct Case {
        int entries;
        // Three entries start at 1, wrap from 0 to 2 and stop when 0 comes up again.
        std::vector<int> shown;
    } cases[] = {{3, {1, 0, 2, 1, 0}}, {2, {0, 1, 0}}, {1, {}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        PairTour tour;
        std::vector<int> shown;
        int entry = tour.Start(c.entries);
        if (entry >= 0) {
            shown.push_back(entry);
            bool finished = false;
            // The cap ends the loop if finished is never set.
            while (!finished && shown.size() < 20)
                shown.push_back(tour.Tick(finished));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(tour.Running());
    }
}

TEST(GhostEditorRulesTest, ZoomSteps)
{
    double z = 0;
    EXPECT_TRUE(ZoomInFactor(1.25, z));
    EXPECT_DOUBLE_EQ(z, 0.75);  // raised to 1 by the preview
    EXPECT_FALSE(ZoomInFactor(1.0, z));
    EXPECT_TRUE(ZoomInFactor(3.0, z));
    EXPECT_DOUBLE_EQ(z, 2.5);
    // 1000 x 800 over 300 x 200: out stops at max(3.33 + 0.5, 4 + 0.5) = 4.5.
    EXPECT_TRUE(ZoomOutFactor(1.0, 1000, 800, 300, 200, z));
    EXPECT_DOUBLE_EQ(z, 1.5);
    EXPECT_TRUE(ZoomOutFactor(4.25, 1000, 800, 300, 200, z));
    EXPECT_DOUBLE_EQ(z, 4.5);
    EXPECT_TRUE(FitFactor(1000, 800, 300, 200, z));
    EXPECT_DOUBLE_EQ(z, 4.0);
    // An empty display keeps the zoom.
    z = 2.0;
    EXPECT_FALSE(ZoomOutFactor(1.0, 1000, 800, 0, 200, z));
    EXPECT_FALSE(FitFactor(1000, 800, 300, 0, z));
    EXPECT_FALSE(FitFactor(0, 0, 300, 200, z));
    EXPECT_DOUBLE_EQ(z, 2.0);
}

TEST(GhostEditorRulesTest, WheelKeepsTheBrushWithinItsRange)
{
    struct Case {
        // The slider holds tenths and a notch of 120 is worth 5: 1980 is 198, plus 5 is 203, cut
        // to 200.
        int slider, delta, size;
    } cases[] = {{600, 120, 65}, {600, -120, 55}, {100, -120, 10}, {120, -120, 10},
                 {2000, 120, 200}, {1980, 120, 200}, {600, 0, 60}, {55, 120, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " " << c.delta);
        EXPECT_EQ(WheelBrushSize(c.slider, c.delta), c.size);
    }
}
