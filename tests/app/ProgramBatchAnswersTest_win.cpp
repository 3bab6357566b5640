// The real program's batch answers all along: another program's log-off query, asked over and
// over while a batch of two sets of three 12-megapixel photos runs, is answered (no, a batch
// runs) within half a second in every stretch of both sets; and the front box's Cancel, clicked
// in the middle of a set's loading, alignment, merge or full-size render, says "Cancelling..."
// at once and stops the batch within a second, with no file.
#include "tests/app/BatchWatch_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The rule, met on two busy cores too.
constexpr DWORD kAnswerMs = 500;
constexpr DWORD kCancelMs = 1000;
// "At once": the box says it before anything else of the program's comes.
constexpr DWORD kSayCancellingMs = 500;
constexpr int kWidth = 4000, kHeight = 3000;

class ProgramBatchAnswers : public ProgramBatchTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        SetProfileString("Batch", "Path", "");
        ASSERT_NO_FATAL_FAILURE(MakeFolder("batchanswers"));
        sets = {WriteSet("a", kWidth, kHeight, 3), WriteSet("b", kWidth, kHeight, 3)};
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(AddSets(sets)) << "shown:" << program->Shown();
    }
    void TearDown() override
    {
        if (program && main)
            EXPECT_EQ(program->CloseUnsaved(main), 0);
        ProgramTest::TearDown();
    }
    std::string FreshFolder(const std::string& name)
    {
        const std::string out = PathIn(name);
        std::filesystem::create_directory(out);
        return out;
    }
    std::vector<std::vector<std::string>> sets;
};

TEST_F(ProgramBatchAnswers, EveryStretchOfBothSetsAnswersTheLogOffQuery)
{
    const std::string out = FreshFolder("out");
    ASSERT_TRUE(StartBatch(out)) << "shown:" << program->Shown();
    BatchWatch watch(*program);
    LogOffQueries queries(main, watch, 100);
    HWND end = WaitForBatchEnd();
    queries.Stop();
    ASSERT_NE(end, nullptr) << "shown:" << program->Shown();
    EXPECT_TRUE(Matches(end, MessageBoxWindow("Finished"))) << AllText(end);

    const std::vector<LogOffQueries::Answer> answers = queries.Answers();
    for (const LogOffQueries::Answer& a : answers) {
        EXPECT_EQ(a.answer, FALSE) << a.place << ": a running batch let the session end";
        EXPECT_LT(a.ms, kAnswerMs) << a.place;
    }
    for (const LogOffQueries::Summary& s : queries.ByPlace())
        std::printf("  %-40s %3d answers, longest %4lu ms\n", s.place.c_str(), s.count,
                    (unsigned long)s.longestMs);
    // Each long stretch was asked in, in one set or the other.
    for (const char* stretch : {kLoadingBox, "Auto-Align", kMergeBox, "Tone-Mapping Full Image",
                                kEffectsBox}) {
        const bool asked = std::any_of(answers.begin(), answers.end(), [&](const auto& a) {
            return a.place.size() > std::string(stretch).size() &&
                   a.place.compare(a.place.size() - std::string(stretch).size(),
                                   std::string::npos, stretch) == 0;
        });
        EXPECT_TRUE(asked) << "never asked during " << stretch;
    }
    EXPECT_TRUE(Answer(end, IDOK));
    EXPECT_TRUE(std::filesystem::exists(out + "\\a1_zelim.jpg"));
    EXPECT_TRUE(std::filesystem::exists(out + "\\b1_zelim.jpg"));
}

// The Cancel of the box in front, clicked some way into a stretch of the first set.
TEST_F(ProgramBatchAnswers, ACancelInAnyStretchSaysSoAtOnceAndStopsTheBatchWithinASecond)
{
    constexpr DWORD kIntoStretchMs = 300;
    int run = 0;
    for (const char* stretch : {kLoadingBox, "Auto-Align", kMergeBox, kEffectsBox}) {
        SCOPED_TRACE(stretch);
        const std::string out = FreshFolder("cancel" + std::to_string(++run));
        ASSERT_TRUE(StartBatch(out)) << "shown:" << program->Shown();
        BatchWatch watch(*program);
        DWORD enteredAt = 0, clickedAt = 0;
        std::string clickedIn;
        ASSERT_TRUE(Poll(
            [&] {
                const BatchPlace place = watch.Place();
                if (place.set != 1 || place.stretch != stretch)
                    return !program->Running() || place.set > 1 || place.stretch == "Finished";
                if (!enteredAt)
                    enteredAt = ::GetTickCount();
                if (::GetTickCount() - enteredAt < kIntoStretchMs)
                    return false;
                clickedAt = ::GetTickCount();
                clickedIn = place.Name();
                return ClickFrontCancel();
            },
            kStepTimeoutMs))
            << "shown:" << program->Shown();
        ASSERT_NE(clickedAt, DWORD(0)) << "the stretch went by before its Cancel; seen:"
                                       << testing::PrintToString(watch.Seen());
        HWND end = WaitForBatchEnd();
        const DWORD endedMs = ::GetTickCount() - clickedAt;
        ASSERT_NE(end, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(Matches(end, MessageBoxWindow("Cancelled"))) << AllText(end);
        const DWORD said = watch.CancellingSaidAt();
        std::printf("  Cancel in %s: 'Cancelling...' after %ld ms, cancelled after %lu ms\n",
                    clickedIn.c_str(), said ? long(said - clickedAt) : -1L,
                    (unsigned long)endedMs);
        EXPECT_LT(endedMs, kCancelMs) << "clicked in " << clickedIn;
        ASSERT_NE(said, DWORD(0)) << "no box said it was cancelling";
        EXPECT_LT(said - clickedAt, kSayCancellingMs) << "clicked in " << clickedIn;
        EXPECT_TRUE(Answer(end, IDOK));
        EXPECT_TRUE(std::filesystem::is_empty(out)) << "the batch wrote on after its Cancel";
        ASSERT_TRUE(program->WaitIdle(main)) << "shown:" << program->Shown();
    }
}

}  // namespace
