// A writer's reports on a progress box: the bar over the whole range, Cancel heard and kept,
// and no more looks at the box than the interval allows, yet always its first and last.
#include "platform/base/WriteProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Box : public IProgressSink {
public:
    void SetRange(int lower, int upper) override { range = {lower, upper}; }
    int SetPos(int position) override
    {
        positions.push_back(position);
        return 0;
    }
    void SetStatus(const char* text) override { statuses.push_back(text); }
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override { return ++looks == cancelAtLook; }

    std::vector<int> range;
    std::vector<int> positions;
    std::vector<std::string> statuses;
    int looks = 0;
    int cancelAtLook = 0;
};

// Restores the interval a test changed.
class WriteProgressTest : public testing::Test {
protected:
    void TearDown() override { WriteProgress::SetLookInterval(WriteProgress::kLookInterval); }
};

TEST_F(WriteProgressTest, EveryReportLooksWithoutAnIntervalAndCancelStopsForGood)
{
    WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
    Box box;
    WriteProgress progress(&box);
    EXPECT_EQ(box.range, (std::vector<int>{0, WriteProgress::kSteps}));
    for (unsigned done : {0u, 100u, 250u, 400u})
        EXPECT_TRUE(progress.Report(done, 400));
    EXPECT_EQ(box.positions, (std::vector<int>{0, 250, 625, 1000}));
    EXPECT_EQ(box.looks, 4);
    EXPECT_FALSE(progress.Stopped());

    Box cancelled;
    cancelled.cancelAtLook = 2;
    WriteProgress stopping(&cancelled);
    EXPECT_TRUE(stopping.Report(1, 10));
    EXPECT_FALSE(stopping.Report(2, 10));
    EXPECT_TRUE(stopping.Stopped());
    // Stopped once is stopped: the box is not looked at again.
    EXPECT_FALSE(stopping.Report(10, 10));
    EXPECT_EQ(cancelled.looks, 2);
}

TEST_F(WriteProgressTest, ReportsWithinTheIntervalPassOverTheBoxButNotTheFirstAndLast)
{
    WriteProgress::SetLookInterval(std::chrono::hours(1));
    Box box;
    WriteProgress progress(&box);
    for (unsigned done = 1; done <= 500; ++done)
        EXPECT_TRUE(progress.Report(done, 500));
    // The pieces of a large write after its last row report the end again.
    for (int piece = 0; piece < 3; ++piece)
        EXPECT_TRUE(progress.Report(500, 500));
    EXPECT_EQ(box.positions, (std::vector<int>{2, 1000}));
    EXPECT_EQ(box.looks, 2);
}

// As the writer waits for its disk it looks again at the last report; once Cancel was pressed,
// the box goes on answering while the disk gives the file back, and says it is cancelling, once.
TEST_F(WriteProgressTest, LooksWhileTheDiskIsWaitedForAndKeepsAnsweringAfterCancel)
{
    WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
    Box box;
    box.cancelAtLook = 3;
    WriteProgress progress(&box);
    EXPECT_TRUE(progress.Report(5, 10));
    EXPECT_TRUE(progress.Look());
    EXPECT_EQ(box.positions, (std::vector<int>{500, 500}));
    EXPECT_FALSE(progress.Look());
    EXPECT_TRUE(progress.Stopped());
    EXPECT_TRUE(box.statuses.empty());
    for (int wait = 0; wait < 3; ++wait)
        EXPECT_FALSE(progress.Look());
    WriteProgress::WaitThunk(&progress);
    EXPECT_EQ(box.looks, 3 + 4) << "the box went unanswered while the disk was waited for";
    EXPECT_EQ(box.statuses, (std::vector<std::string>{kCancellingStatus}));
    EXPECT_EQ(box.positions.size(), 3u) << "the bar stays where the Cancel found it";
}

TEST_F(WriteProgressTest, WithoutABoxNothingIsReportedAndNothingStops)
{
    WriteProgress progress(nullptr);
    EXPECT_TRUE(progress.Report(1, 2));
    EXPECT_TRUE(WriteProgress::Thunk(&progress, 2, 2));
    EXPECT_FALSE(progress.Stopped());
}

}  // namespace
