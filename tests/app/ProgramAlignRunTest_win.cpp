// The real program's automatic alignment met by every way a user or another program can try to
// end it while it runs: a close request, the end-of-session query, a forced end of the session,
// a click on Continue or on a step tab, Escape and Ctrl+N on its progress box. The run goes on
// to its end with the program alive, no question comes over its box, the editor stays in its
// step with the alignment the run found, and the close asked for afterwards works as usual.
#include "tests/app/ProgramTest_win.h"

#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kContinueButton = 140;
constexpr int kPreciseAlignAll = 1211;
constexpr int kOffsetXEdit = 1062;
constexpr int kOffsetYEdit = 1063;
constexpr int kFilesStep = 0;
constexpr const char* kRunCaption = "Auto-Aligning MTB...";
constexpr const char* kAlignContinue = "Continue to HDR >>";

// How an ending reaches the program while its run shows its box.
struct Ending {
    const char* name;
    std::function<void(HWND main, HWND box)> send;
};

class ProgramAlignRun : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("align-run"));
        // Large exposures of one textured scene, each moved by its own offset, so that each
        // pair keeps the search busy for a while and the run has several pairs.
        const int moves[][2] = {{6, -4}, {0, 0}, {-5, 3}, {3, 7}, {-7, -2}};
        std::vector<std::string> shots;
        for (int i = 0; i < 5; ++i)
            shots.push_back(WriteScene("shot" + std::to_string(i) + ".jpg", 3200, 2400,
                                       moves[i][0], moves[i][1], 0.5 + 0.35 * i));
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
        // Continue to Align loads the files, and the editor aligns them once by itself.
        ASSERT_NO_FATAL_FAILURE(ClickContinue());
        ASSERT_NE(program->WaitFor(ProgressBoxWindow(kRunCaption), kStepTimeoutMs), nullptr)
            << "the automatic alignment did not start; shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_EQ(TextOf(FindControl(main, kContinueButton)), kAlignContinue);
        found = Offsets();
        ASSERT_NE(found, "0,0") << "the run found no alignment";
    }
    void TearDown() override
    {
        // After a failure the program may be in any state: it is ended with the test.
        if (program && main && program->Running() && !HasFailure())
            EXPECT_EQ(program->CloseUnsaved(main), 0);
        ProgramTest::TearDown();
    }

    // A real click on the Continue button at the foot of the step pane.
    void ClickContinue()
    {
        HWND button = FindControl(main, kContinueButton);
        ASSERT_NE(button, nullptr);
        SendLeftClick(CentreOf(button));
    }
    // The offsets the step pane shows for the selected pair, "x,y".
    std::string Offsets()
    {
        return TextOf(FindControl(main, kOffsetXEdit)) + "," +
               TextOf(FindControl(main, kOffsetYEdit));
    }

    std::string found;
};

TEST_F(ProgramAlignRun, AnEndingWhileTheAlignmentRunsWaitsAndTheRunEndsWithItsResult)
{
    const Ending endings[] = {
        // As a task list ends a task: to every top-level window of the process, hidden or shown,
        // the run's box among them.
        {"a close request from another program",
         [](HWND main, HWND) {
             DWORD process = 0;
             ::GetWindowThreadProcessId(main, &process);
             ::EnumWindows(
                 [](HWND w, LPARAM param) -> BOOL {
                     DWORD owner = 0;
                     ::GetWindowThreadProcessId(w, &owner);
                     if (owner == DWORD(param))
                         ::PostMessageA(w, WM_CLOSE, 0, 0);
                     return TRUE;
                 },
                 LPARAM(process));
         }},
        {"the end-of-session query",
         [](HWND main, HWND) {
             DWORD_PTR allowed = 1;
             EXPECT_TRUE(::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, 0, 0,
                                               kStepTimeoutMs, &allowed));
             EXPECT_EQ(allowed, 0u) << "the log-off is allowed in the middle of the run";
             ::SendMessageTimeoutA(main, WM_ENDSESSION, FALSE, 0, 0, kStepTimeoutMs, &allowed);
         }},
        {"a forced end of the session",
         [](HWND main, HWND) {
             // The system ends the program after this; here it runs on, and must stay whole.
             DWORD_PTR answer = 0;
             EXPECT_TRUE(::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_CRITICAL,
                                               0, kStepTimeoutMs, &answer));
             EXPECT_TRUE(::SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL, 0,
                                               kStepTimeoutMs, &answer));
         }},
        {"a click on Continue",
         [](HWND main, HWND) { SendLeftClick(CentreOf(FindControl(main, kContinueButton))); }},
        {"a click on the Load Files step",
         [](HWND main, HWND) {
             HWND bar = FindChild(main, {0, "ZelimStepBar", {}});
             ASSERT_NE(bar, nullptr);
             POINT p = StepTabPoint(bar, kFilesStep);
             ::ClientToScreen(bar, &p);
             SendLeftClick(p);
         }},
        {"Escape on the box", [](HWND, HWND) { SendKey(VK_ESCAPE); }},
        {"Ctrl+N on the box", [](HWND, HWND) { Ctrl('N'); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        ASSERT_TRUE(program->Running());
        // Another run of the same search, from the step pane's button.
        HWND precise = FindControl(main, kPreciseAlignAll);
        ASSERT_NE(precise, nullptr);
        ::PostMessageA(precise, BM_CLICK, 0, 0);
        HWND box = program->WaitFor(ProgressBoxWindow(kRunCaption), kStepTimeoutMs);
        ASSERT_NE(box, nullptr) << "the run did not start; shown:" << program->Shown();
        // Ended at the box on the screen: a close made before it drew itself would be the main
        // window's, held for the run's end.
        ASSERT_TRUE(WaitDrawn(box)) << "the run's box does not draw itself";
        ending.send(main, box);
        // The run is still on when the ending has been delivered (or answered, when sent).
        EXPECT_TRUE(::IsWindow(box) && ::IsWindowVisible(box))
            << "the run was over before the ending came";
        // No question may come over the run, and the run ends by itself.
        std::string asked;
        ASSERT_TRUE(Poll(
            [&] {
                if (!program->Running())
                    return true;
                for (const char* heading : {"Save changes", "New Project"})
                    if (HWND q = program->Find(MessageBoxWindow(heading))) {
                        asked += heading;
                        ::PostMessageA(::GetDlgItem(q, IDNO), BM_CLICK, 0, 0);
                    }
                return !::IsWindow(box) || !::IsWindowVisible(box);
            },
            kStepTimeoutMs))
            << "the run does not end";
        ASSERT_EQ(asked, "") << "a question came in the middle of the run";
        ASSERT_TRUE(program->Running()) << "the program ended under the run";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_TRUE(::IsWindowEnabled(main));
        EXPECT_EQ(program->Find(MessageBoxWindow("Save changes")), nullptr);
        EXPECT_EQ(TextOf(FindControl(main, kContinueButton)), kAlignContinue)
            << "the step changed";
        EXPECT_EQ(Offsets(), found) << "the run's alignment is not shown";
    }
}

}  // namespace
