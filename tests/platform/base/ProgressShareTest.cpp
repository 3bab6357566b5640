// A share of a progress bar: the run's range mapped onto its share, texts and Cancel passed on.
#include "platform/base/ProgressShare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what a progress share passes on to the bar it draws on, so the tests can compare exact
// positions and texts. A share is built over an outer bar with a start and an end there; the run
// then sets its own range and reports positions in it. SetRange has to come before SetPos, since
// positions are scaled by it.
class OuterBar : public IProgressSink {
public:
    void SetRange(int, int) override { ++ranges; }
    int SetPos(int position) override
    {
        positions.push_back(position);
        return 0;
    }
    void SetStatus(const char* text) override { texts.push_back(std::string("status ") + text); }
    void SetFileName(const char* text) override { texts.push_back(std::string("label ") + text); }
    // Says yes on the second look alone, so a share that looked twice or kept an old answer would
    // fail the test.
    BOOL CheckCancelButton() override { return ++looks == 2; }

    int ranges = 0;
    int looks = 0;
    std::vector<int> positions;
    std::vector<std::string> texts;
};

TEST(ProgressShareTest, TheRunsRangeLandsOnItsShare)
{
    // The outer position is 200 + (position - lower) * 800 / (upper - lower): 150 in 100..300
    // gives 200 + 50 * 800 / 200 = 400. Positions outside the range are clamped first. In the last
    // row the product is 800,000,000,000, too big for a 32-bit int.
    struct Case {
        const char* name;
        int lower, upper, position;
        int outer;
    } cases[] = {
        {"start", 0, 10, 0, 200},
        {"middle", 0, 10, 5, 600},
        {"end", 0, 10, 10, 1000},
        {"a range not from zero", 100, 300, 150, 400},
        {"below the range", 0, 10, -3, 200},
        {"past the range", 0, 10, 99, 1000},
        {"an empty range is done", 5, 5, 5, 1000},
        {"a range past 31 bits of product", 0, 2000000000, 1000000000, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OuterBar outer;
        ProgressShare share(outer, 200, 1000);
        share.SetRange(c.lower, c.upper);
        share.SetPos(c.position);
        EXPECT_EQ(outer.positions, std::vector<int>{c.outer});
        EXPECT_EQ(outer.ranges, 0) << "the outer range is its owner's";
    }
}

TEST(ProgressShareTest, PositionsTextsAndCancelPassThrough)
{
    OuterBar outer;
    ProgressShare share(outer, 0, 50);
    share.SetRange(0, 4);
    EXPECT_EQ(share.SetPos(2), 0);
    // The recording bar returns 0 from SetPos, so the 2 must come from the share's own memory.
    EXPECT_EQ(share.SetPos(3), 2);   // the previous position in the run's own range
    share.SetFileName("Saving:");
    share.SetStatus("IMG_0001.JPG");
    EXPECT_EQ(outer.texts, (std::vector<std::string>{"label Saving:", "status IMG_0001.JPG"}));
    EXPECT_FALSE(share.CheckCancelButton());
    EXPECT_TRUE(share.CheckCancelButton());
    EXPECT_EQ(outer.looks, 2);
}

}  // namespace
