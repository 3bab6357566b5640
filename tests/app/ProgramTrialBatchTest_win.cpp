// A trial rather than a test, run by scripts/trial-batch: a batch of two sets of three large
// photos (24 megapixels unless ZELIM_TRIAL_SIZE says WxH) in the real program, another program's
// log-off query sent about every 0.6 s all along, and, when ZELIM_TRIAL_CANCEL names a stretch,
// the front box's Cancel clicked 0.5 s into that stretch of the second set. Adds to the rows file
// of the trial's folder the answers per stretch (how many, the longest) and for the Cancel when
// "Cancelling..." showed and when the batch said it was cancelled; the outputs stay in the
// trial's folder (out1, out2 ... per try). Without the script (no ZELIM_TRIAL_DIR) it is skipped.
#include "tests/app/BatchWatch_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

std::string Env(const char* name, const char* fallback = "")
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class ProgramTrialBatch : public ProgramBatchTest {
protected:
    void SetUp() override
    {
        if (Env("ZELIM_TRIAL_DIR").empty())
            GTEST_SKIP() << "a trial for scripts/trial-batch";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("trial-batch"));
        int width = 6000, height = 4000;
        std::sscanf(Env("ZELIM_TRIAL_SIZE", "6000x4000").c_str(), "%dx%d", &width, &height);
        sets = {WriteSet("a", width, height, 3), WriteSet("b", width, height, 3)};
    }
    void AddRow(const std::string& row)
    {
        std::ofstream(Env("ZELIM_TRIAL_DIR") + "\\rows", std::ios::app) << row << "\n";
        std::printf("%s\n", row.c_str());
    }
    std::vector<std::vector<std::string>> sets;
};

TEST_F(ProgramTrialBatch, DISABLED_TwoSetsAnsweringAllAlong)
{
    constexpr DWORD kQueryGapMs = 500;       // with its answer, about every 0.6 s
    constexpr DWORD kCancelIntoMs = 500;     // how far into the stretch its Cancel is clicked
    const std::string cancelAt = Env("ZELIM_TRIAL_CANCEL");
    const int tries = std::max(1, std::atoi(Env("ZELIM_TRIAL_TRIES", "1").c_str()));
    for (int attempt = 1; attempt <= tries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        ClearProfile();  // a first run: the files load at full size
        ASSERT_NO_FATAL_FAILURE(Start(true));
        const std::string out = Env("ZELIM_TRIAL_DIR") + "\\out" + std::to_string(attempt);
        ::CreateDirectoryA(out.c_str(), nullptr);
        ASSERT_TRUE(RunBatchOf(sets, out)) << "shown:" << program->Shown();
        BatchWatch watch(*program);
        LogOffQueries queries(main, watch, kQueryGapMs);
        DWORD enteredAt = 0, clickedAt = 0;
        HWND end = nullptr;
        Poll(
            [&] {
                if (!cancelAt.empty() && !clickedAt) {
                    const BatchPlace place = watch.Place();
                    const bool there = place.set == 2 && place.stretch == cancelAt;
                    if (there && !enteredAt)
                        enteredAt = ::GetTickCount();
                    if (there && ::GetTickCount() - enteredAt >= kCancelIntoMs && ClickFrontCancel())
                        clickedAt = ::GetTickCount();
                }
                end = program->Find(MessageBoxWindow("Cancelled"));
                if (!end)
                    end = program->Find(MessageBoxWindow("Finished"));
                return end != nullptr || !program->Running();
            },
            30 * 60 * 1000);
        const DWORD endedAt = ::GetTickCount();
        queries.Stop();
        ASSERT_NE(end, nullptr) << "shown:" << program->Shown();
        AddRow("try " + std::to_string(attempt) + " ended " + Title(::GetDlgItem(end, IDC_MESSAGE_HEADING)));
        for (const LogOffQueries::Summary& s : queries.ByPlace()) {
            char row[200];
            std::snprintf(row, sizeof row, "  %-40s %3d answers, longest %5lu ms", s.place.c_str(),
                          s.count, (unsigned long)s.longestMs);
            AddRow(row);
        }
        for (const LogOffQueries::Answer& a : queries.Answers())
            EXPECT_EQ(a.answer, FALSE) << a.place;
        if (clickedAt) {
            const DWORD said = watch.CancellingSaidAt();
            AddRow("  Cancel at " + cancelAt + ": 'Cancelling...' " +
                   (said ? std::to_string(long(said - clickedAt)) + " ms" : std::string("never")) +
                   " after the click, the batch cancelled " +
                   std::to_string(long(endedAt - clickedAt)) + " ms after");
        } else if (!cancelAt.empty()) {
            AddRow("  no Cancel: the second set's " + cancelAt + " was not seen");
        }
        Answer(end, IDOK);
        EXPECT_EQ(program->CloseUnsaved(main), 0);
        program.reset();
    }
}

}  // namespace
