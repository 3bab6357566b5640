// The real program rests with its editors open, wherever the pointer rests on them: the alignment
// editor after its first run, the ghost-mask editor after a ghost detection, and the pages after
// both were left open by a step change and after New Project. Nothing of the program's own wakes
// its interface thread, and no thread of it wakes over and over, counted as the host system
// counts each thread's wake-ups.
#include "tests/app/ProgramTest_win.h"
#include "tests/app/WakeWatch_win.h"

#include <cstdlib>
// The C library names its environment block `environ` by a macro, which the wake counter's local
// of that name would expand.
#pragma push_macro("environ")
#undef environ
#include "tests/app/ThreadWakes_win.h"
#pragma pop_macro("environ")

#include "image/CISImageEx.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kContinueButton = 140;
constexpr int kHdrStep = 2;
constexpr int kToneMapStep = 3;
constexpr int kView = 0xE900;
constexpr int kEditorPicture = 123456;  // the preview window of either editor
constexpr const char* kAlignRun = "Auto-Aligning MTB...";
constexpr DWORD kRestMs = 2000;
// What the act before a rest set off (a detection's tour of the pairs, a button's flashes, a
// repaint) ends within this.
constexpr DWORD kSettleMs = 20000;

class ProgramGhostEditorRest : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the program's threads are read from the host's /proc";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("ghost-rest"));
        // Three exposures of one chequered scene; a dark block stands elsewhere in each, a ghost
        // for the detection to find.
        std::vector<std::string> shots;
        for (UINT i = 0; i < 3; ++i) {
            const std::string shot = PathIn("shot" + std::to_string(i) + ".jpg");
            CISImageEx image;
            ASSERT_EQ(image.Create(320, 240, 24), kImageOk);
            for (UINT y = 0; y < image.Height; ++y) {
                BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
                for (UINT x = 0; x < image.Width; ++x) {
                    const bool block = x >= 40 + 90 * i && x < 100 + 90 * i && y >= 80 && y < 160;
                    const UINT v = block ? 10 : 40 + i * 50 + ((x / 8 + y / 8) % 2) * 30;
                    std::fill_n(line + 3 * x, 3, BYTE(std::min<UINT>(255, v)));
                }
            }
            ASSERT_EQ(image.SaveFile(shot.c_str(), kFileTypeJpeg), kImageOk);
            shots.push_back(shot);
        }
        tag = ThreadWakes::Tag();
        ASSERT_NO_FATAL_FAILURE(Start(true, {}, ProgramPath(), tag));
        threads = std::make_unique<ThreadWakes>(tag);
        ASSERT_TRUE(threads->Found()) << "the program's threads are not to be read";
        queue = std::make_unique<WakeWatch>(main);
        ASSERT_TRUE(queue->Placed()) << "the counting hook was not placed in the program";
        queue->Reset();
        ::PostMessageA(main, WM_NULL, 0, 0);
        ASSERT_TRUE(Poll([&] { return queue->Own() >= 1; })) << "the hook counts nothing";
        ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
    }
    void TearDown() override
    {
        queue.reset();
        ProgramTest::TearDown();
    }

    // Rests the pointer at the point (from a step beside it, a move the program sees) and waits
    // for two seconds in a row in which the interface thread took nothing of the program's own
    // from its queue (a timer, a posted wake) and no thread woke more than a sleeping one does.
    void ExpectRestAt(const std::string& where, POINT at)
    {
        SCOPED_TRACE(where);
        Mouse(POINT{at.x + 3, at.y + 3});
        Mouse(at);
        std::string restless, own;
        const DWORD start = ::GetTickCount();
        do {
            queue->Reset();
            restless = threads->RestlessOver(kRestMs);
            own = queue->Own() > 0 ? queue->Seen() : "";
        } while ((!restless.empty() || !own.empty()) && ::GetTickCount() - start < kSettleMs);
        EXPECT_EQ(restless, "") << "with the pointer on " << where;
        EXPECT_EQ(own, "") << "with the pointer on " << where << ", the interface thread took";
    }
    void ExpectRestOn(const std::string& where, HWND window)
    {
        ASSERT_NE(window, nullptr) << where << "; shown:" << program->Shown();
        ExpectRestAt(where, CentreOf(window));
    }
    HWND GhostPanel()
    {
        HWND copyMerge = FindControl(main, IDC_GHOST_COPY_MERGE);
        return copyMerge ? ::GetParent(copyMerge) : nullptr;
    }

    std::unique_ptr<ThreadWakes> threads;
    std::unique_ptr<WakeWatch> queue;
    std::string tag;
};

TEST_F(ProgramGhostEditorRest, NoThreadWakesOverAndOverWithTheEditorsOpenOrLeftOpen)
{
    // Continue to Align opens the alignment editor, which aligns the files once by itself.
    ASSERT_TRUE(Foreground(main));
    SendLeftClick(CentreOf(FindControl(main, kContinueButton)));
    ASSERT_NE(program->WaitFor(ProgressBoxWindow(kAlignRun), kStepTimeoutMs), nullptr)
        << "the alignment editor did not open; shown:" << program->Shown();
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ExpectRestOn("the alignment editor's picture", FindControl(main, kEditorPicture));
    ExpectRestOn("the Align page's Continue button", FindControl(main, kContinueButton));

    // The step changed with the alignment editor open; a ghost detection over all pairs opens
    // the ghost-mask editor.
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kHdrStep));
    HWND autoGhost = nullptr;
    ASSERT_TRUE(Poll([&] { return (autoGhost = FindControl(main, IDC_HDR_AUTO_GHOST)) != nullptr; },
                     kStepTimeoutMs))
        << "the HDR step did not come";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ExpectRestOn("the HDR page's Auto-Ghost button", autoGhost);
    SendLeftClick(CentreOf(autoGhost));
    HWND find = program->WaitFor(Dialog("Identify Ghosts"), kStepTimeoutMs);
    ASSERT_NE(find, nullptr) << "shown:" << program->Shown();
    SendLeftClick(CentreOf(::GetDlgItem(find, IDOK)));
    ASSERT_TRUE(WaitUntilGone(find));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_EQ(program->Find(MessageBoxWindow("No Significant Ghosts")), nullptr)
        << "the detection found no ghost to tour";
    ASSERT_NE(GhostPanel(), nullptr) << "the ghost-mask editor is not open";

    const struct {
        const char* name;
        int id;
    } stops[] = {
        {"the ghost-mask editor's picture", kEditorPicture},
        {"the editor's Copy/Merge button", IDC_GHOST_COPY_MERGE},
        {"the editor's paint tool", IDC_GHOST_PAINT},
        {"the editor's brush slider", IDC_GHOST_BRUSH},
        {"the editor's pair list", IDC_GHOST_PAIRS},
        {"the HDR page's Apply/Close button", IDC_HDR_GHOST_EDITOR},
    };
    for (const auto& stop : stops)
        ExpectRestOn(stop.name, FindControl(main, stop.id));

    // The step changed with the ghost-mask editor open, and the pages after it.
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMapStep));
    ASSERT_TRUE(Poll([&] { return GhostPanel() == nullptr; }, kStepTimeoutMs))
        << "the ghost-mask editor stays open in the Tone-Mapping step";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ExpectRestOn("the view after the step change", FindControl(main, kView));
    ExpectRestOn("the Tone-Mapping page's Continue button", FindControl(main, kContinueButton));

    Ctrl('N');
    HWND question = program->WaitFor(MessageBoxWindow("New Project"), kStepTimeoutMs);
    ASSERT_NE(question, nullptr) << "shown:" << program->Shown();
    SendLeftClick(CentreOf(::GetDlgItem(question, IDYES)));
    ASSERT_TRUE(WaitUntilGone(question));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ExpectRestOn("the view after New Project", FindControl(main, kView));
    ExpectRestOn("the Files page's Continue button", FindControl(main, kContinueButton));
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

// The trial of scripts/trial-ghost-rest: at each stop the test names the point and the program's
// tag in the trial folder's "stop" and waits for its "done", while the host side rests the
// pointer there by real X input and reads the program's share of a core.
TEST_F(ProgramGhostEditorRest, DISABLED_TrialRestFigures)
{
    const char* dir = std::getenv("ZELIM_TRIAL_DIR");
    ASSERT_NE(dir, nullptr);
    const auto stop = [&](const char* name, HWND window) {
        ASSERT_NE(window, nullptr) << name;
        const POINT at = CentreOf(window);
        const std::string done = std::string(dir) + "\\done";
        {
            std::ofstream out(std::string(dir) + "\\stop.tmp");
            out << name << " " << at.x << " " << at.y << " " << tag << "\n";
        }
        std::filesystem::rename(std::string(dir) + "\\stop.tmp", std::string(dir) + "\\stop");
        ASSERT_TRUE(Poll([&] { return std::filesystem::exists(done); }, 120000)) << name;
        std::filesystem::remove(done);
    };
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kHdrStep));
    HWND autoGhost = nullptr;
    ASSERT_TRUE(Poll([&] { return (autoGhost = FindControl(main, IDC_HDR_AUTO_GHOST)) != nullptr; },
                     kStepTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_TRUE(Foreground(main));
    SendLeftClick(CentreOf(autoGhost));
    HWND find = program->WaitFor(Dialog("Identify Ghosts"), kStepTimeoutMs);
    ASSERT_NE(find, nullptr);
    SendLeftClick(CentreOf(::GetDlgItem(find, IDOK)));
    ASSERT_TRUE(WaitUntilGone(find));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_NE(GhostPanel(), nullptr);
    stop("editor-picture", FindControl(main, kEditorPicture));
    stop("apply-close", FindControl(main, IDC_HDR_GHOST_EDITOR));
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMapStep));
    ASSERT_TRUE(Poll([&] { return GhostPanel() == nullptr; }, kStepTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    stop("left-open-view", FindControl(main, kView));
    Ctrl('N');
    HWND question = program->WaitFor(MessageBoxWindow("New Project"), kStepTimeoutMs);
    ASSERT_NE(question, nullptr);
    SendLeftClick(CentreOf(::GetDlgItem(question, IDYES)));
    ASSERT_TRUE(WaitUntilGone(question));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    stop("after-new-project-view", FindControl(main, kView));
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

}  // namespace
