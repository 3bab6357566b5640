// A trial rather than a test, run by scripts/trial-front on a display of its own: the user starts
// a run with a real click, then moves the keys to another X window after a given time, while busy
// loops load the machine. The X side moves the focus and watches that window: whether a window of
// the program came over it or took the keys, and where a key typed after the run went. Each run
// adds a row to the trial's table. Without the script (no ZELIM_TRIAL_DIR) it is skipped.
#include "tests/app/ProgramTest_win.h"

#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kContinueButton = 140;
constexpr int kPreciseAlignAll = 1211;
constexpr int kToggleBatch = 1161;
constexpr int kAddSet = 1162;
constexpr int kRunBatch = 1163;
constexpr int kOutputFolder = 1017;
constexpr int kSaveHdrFile = 1034;
constexpr int kHdrStep = 2;
constexpr int kToneMapStep = 3;
constexpr const char* kAlignContinue = "Continue to HDR >>";
constexpr const char* kToneMapContinue = "Save Tone-Mapped Image";

std::string TrialDir()
{
    const char* dir = std::getenv("ZELIM_TRIAL_DIR");
    return dir ? dir : "";
}

std::vector<int> Delays()
{
    const char* text = std::getenv("ZELIM_TRIAL_DELAYS");
    std::vector<int> delays;
    std::stringstream in(text ? text : "200,300,500,700,1000,1500");
    for (std::string item; std::getline(in, item, ',');)
        delays.push_back(std::atoi(item.c_str()));
    return delays;
}

// The top-level windows of the program, shown or waiting hidden, of the dialog class and holding
// this control.
std::vector<HWND> BoxesHolding(const Program& program, int control, const std::string& text = {})
{
    struct Search {
        DWORD pid;
        int control;
        std::string text;
        std::vector<HWND> found;
    } search{program.info.dwProcessId, control, text, {}};
    ::EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            HWND c = pid == s->pid && ClassOf(w) == kDialogClass ? ::GetDlgItem(w, s->control) : nullptr;
            if (c && (s->text.empty() || TextOf(c) == s->text))
                s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The X side, through files in the trial's folder: a click at a point, the focus moved to the
// other window after the delay, then the watch until the run is over.
class XSide {
public:
    explicit XSide(std::string dir) : m_dir(std::move(dir)) {}
    // True once the click is made and the focus moved. With a place given, the other window is
    // first moved there (under the program's windows) and comes over them there.
    bool ClickThenMoveFocus(POINT at, int delayMs, const RECT& place = {})
    {
        std::filesystem::remove(Path("moved"));
        std::string request = std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(delayMs);
        if (!::IsRectEmpty(&place))
            request += " " + std::to_string(place.left) + " " + std::to_string(place.top) + " " +
                       std::to_string(place.right - place.left) + " " + std::to_string(place.bottom - place.top);
        Write("click", request);
        return Poll([&] { return std::filesystem::exists(Path("moved")); }, 60000);
    }
    // Ends the watch, types a key for the other window; what the watch saw.
    std::string Stop()
    {
        std::filesystem::remove(Path("result"));
        Write("stop", "");
        std::string result;
        Poll([&] { return std::filesystem::exists(Path("result")); }, 60000);
        std::ifstream in(Path("result"));
        std::getline(in, result);
        return result;
    }
    void AddRow(const std::string& row)
    {
        std::ofstream(Path("rows"), std::ios::app) << row << "\n";
    }

private:
    std::string Path(const char* name) const { return m_dir + "\\" + name; }
    void Write(const char* name, const std::string& text)
    {
        const std::string temp = Path(name) + ".tmp";
        std::ofstream(temp) << text << "\n";
        ::MoveFileExA(temp.c_str(), Path(name).c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    std::string m_dir;
};

class ProgramTrialFront : public ProgramTest {
protected:
    void SetUp() override
    {
        if (TrialDir().empty())
            GTEST_SKIP() << "a trial for scripts/trial-front";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("trial-front"));
        // ZELIM_TRIAL_SIZE (WIDTHxHEIGHT) makes the runs longer.
        int width = 1600, height = 1200;
        if (const char* size = std::getenv("ZELIM_TRIAL_SIZE"))
            std::sscanf(size, "%dx%d", &width, &height);
        for (int i = 0; i < 3; ++i)
            shots.push_back(WriteScene("shot" + std::to_string(i) + ".jpg", width, height, 3 * i,
                                       -2 * i, 0.6 + 0.3 * i, {1.0, 0.9, 0.8}));
    }

    void StartWithShots()
    {
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
        ASSERT_NO_FATAL_FAILURE(WaitForRunsToSettle());
    }
    // The runs that the program starts on its own (the load after a drop, the alignment on
    // entering its step) are over: the trial's click then starts the scenario's run, rather than
    // landing on a window that one of those runs' boxes shuts out.
    void WaitForRunsToSettle()
    {
        DWORD calmSince = ::GetTickCount();
        ASSERT_TRUE(Poll([&] {
            if (!NoProgressBox())
                calmSince = ::GetTickCount();
            return ::GetTickCount() - calmSince >= 2000;
        }, kStepTimeoutMs)) << "a run's box stays";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // A click of the user's own on a control with the program in front.
    void ClickInFront(HWND control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(Foreground(control));
        SendLeftClick(CentreOf(control));
    }
    bool NoProgressBox() { return BoxesHolding(*program, IDC_PROGRESS_BAR).empty(); }
    // Floats the Adjustment pane; where the other window goes: over the middle of the pane.
    void FloatTheAdjustmentPane(RECT& place)
    {
        constexpr int kFullAutoDeveloper = 180;  // in the Adjustment pane
        ASSERT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));  // unlocks: the panes show captions
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        HWND pane = FloatPaneHolding(kFullAutoDeveloper);
        ASSERT_NE(pane, nullptr) << "shown:" << program->Shown();
        ::GetWindowRect(pane, &place);
        const int w = place.right - place.left, h = place.bottom - place.top;
        ::InflateRect(&place, -w / 4, -h / 4);
    }
    // Floats the docked pane that holds the control as a user floats it (the layout unlocked, a
    // double-click on its caption); the floated pane, once it stands still.
    HWND FloatPaneHolding(int controlId)
    {
        HWND control = FindControl(main, controlId);
        EXPECT_NE(control, nullptr) << "no control " << controlId;
        HWND pane = ProgramTest::FloatPaneHolding(control);
        if (!pane)
            return nullptr;
        EXPECT_TRUE(program->WaitIdle(main));
        EXPECT_TRUE(Settled(pane));
        return pane;
    }
    // The window has stood still for a moment.
    static bool Settled(HWND window)
    {
        RECT last{};
        ::GetWindowRect(window, &last);
        DWORD stillSince = ::GetTickCount();
        return Poll([&] {
            RECT now{};
            ::GetWindowRect(window, &now);
            if (!::EqualRect(&now, &last)) {
                last = now;
                stillSince = ::GetTickCount();
            }
            return ::GetTickCount() - stillSince >= 300;
        }, 10000);
    }

    // One run: the click made by the X side, the focus moved after the delay, the run waited for
    // until over, then the row: what the other window met, and the boxes left waiting.
    void Run(const char* scenario, int delayMs, HWND target, const std::function<bool()>& over,
             const RECT& place = {})
    {
        ASSERT_NE(target, nullptr) << scenario;
        Run(scenario, delayMs, target, CentreOf(target), over, place);
    }
    // The same, the click at a point of the target (a tab of the step bar).
    void Run(const char* scenario, int delayMs, HWND target, POINT at, const std::function<bool()>& over,
             const RECT& place = {})
    {
        ASSERT_NE(target, nullptr) << scenario;
        ASSERT_TRUE(Foreground(target));
        // A window manager places a new window after it is shown: the click waits until the
        // program has taken in where it stands.
        ASSERT_TRUE(Settled(::GetAncestor(target, GA_ROOT))) << scenario << ": the window keeps moving";
        XSide x(TrialDir());
        const POINT centre = CentreOf(target);
        ASSERT_TRUE(x.ClickThenMoveFocus(at, delayMs, place)) << "the X side did not answer";
        const bool ended = Poll([&] { return !program->Running() || over(); }, kStepTimeoutMs);
        // Time for what the run's end does to show.
        ::Sleep(1500);
        const std::string seen = x.Stop();
        std::string waiting;
        for (HWND box : BoxesHolding(*program, IDC_MESSAGE_HEADING))
            waiting += " \"" + Title(box) + "\"" + (::IsWindowVisible(box) ? "(shown)" : "(hidden)");
        // A run that never ended: where it stands.
        std::string standing;
        if (!ended && program->Running()) {
            for (HWND box : BoxesHolding(*program, IDC_PROGRESS_BAR))
                standing += " progress \"" + Title(box) + "\"" + (::IsWindowVisible(box) ? "(shown)" : "(hidden)");
            if (::IsWindow(target)) {
                const POINT now = CentreOf(target);
                standing += " clicked " + std::to_string(at.x) + "," + std::to_string(at.y) + " on a window at " +
                            std::to_string(centre.x) + "," + std::to_string(centre.y) + " now at " +
                            std::to_string(now.x) + "," + std::to_string(now.y);
            }
            standing += std::string(" main ") + (::IsWindowEnabled(main) ? "enabled" : "disabled") + " shown:";
            for (char c : program->Shown())
                standing += c == '\n' ? ';' : c;
        }
        x.AddRow(std::string(scenario) + " " + std::to_string(delayMs) + " " + seen +
                 (ended ? "" : " NOT-ENDED") + (program->Running() ? "" : " PROGRAM-ENDED") +
                 " boxes:" + (waiting.empty() ? " none" : waiting) + standing);
        program.reset();
    }

    std::vector<std::string> shots;
};

TEST_F(ProgramTrialFront, DISABLED_ContinueToAlign)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        Run("continue-to-align", delay, FindControl(main, kContinueButton), [&] {
            return TextOf(FindControl(main, kContinueButton)) == kAlignContinue && NoProgressBox() &&
                   program->Idle(main);
        });
    }
}

// The Adjustment pane floated as a user floats it (the layout unlocked, a double-click on its
// caption), and the other window put over the middle of the pane rather than of the screen.
TEST_F(ProgramTrialFront, DISABLED_FloatedPaneContinueToAlign)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        RECT place{};
        ASSERT_NO_FATAL_FAILURE(FloatTheAdjustmentPane(place));
        HWND next = FindControl(main, kContinueButton);
        ASSERT_NE(next, nullptr);
        const POINT at = CentreOf(next);
        ASSERT_FALSE(::PtInRect(&place, at)) << "the other window would lie over Continue";
        Run("floated-pane-continue-to-align", delay, next, [&] {
            return TextOf(FindControl(main, kContinueButton)) == kAlignContinue && NoProgressBox() &&
                   program->Idle(main);
        }, place);
    }
}

// The same pane floated and the Align step's run over; then the step bar's "4. Tone-Mapping": the
// merge under its box, the pane's page for the new step, the tone-mapped preview.
TEST_F(ProgramTrialFront, DISABLED_FloatedPaneStepToToneMapping)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        RECT place{};
        ASSERT_NO_FATAL_FAILURE(FloatTheAdjustmentPane(place));
        ASSERT_NO_FATAL_FAILURE(ClickInFront(FindControl(main, kContinueButton)));
        ASSERT_TRUE(Poll([&] {
            return TextOf(FindControl(main, kContinueButton)) == kAlignContinue && NoProgressBox();
        }, kStepTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(WaitForRunsToSettle());
        HWND bar = FindChild(main, {0, "ZelimStepBar", {}});
        ASSERT_NE(bar, nullptr);
        POINT tab = StepTabPoint(bar, kToneMapStep);
        ASSERT_GE(tab.x, 0) << "no tab for the tone-mapping step";
        ::ClientToScreen(bar, &tab);
        ASSERT_FALSE(::PtInRect(&place, tab)) << "the other window would lie over the tab";
        Run("floated-pane-step-to-tone-mapping", delay, bar, tab, [&] {
            return TextOf(FindControl(main, kContinueButton)) == kToneMapContinue && NoProgressBox() &&
                   program->Idle(main);
        }, place);
    }
}

TEST_F(ProgramTrialFront, DISABLED_AlignAgain)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        ASSERT_NO_FATAL_FAILURE(ClickInFront(FindControl(main, kContinueButton)));
        ASSERT_TRUE(Poll([&] {
            return TextOf(FindControl(main, kContinueButton)) == kAlignContinue && NoProgressBox();
        }, kStepTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(WaitForRunsToSettle());
        Run("align-again", delay, FindControl(main, kPreciseAlignAll),
            [&] { return NoProgressBox() && program->Idle(main); });
    }
}

TEST_F(ProgramTrialFront, DISABLED_TwoSetBatch)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        ASSERT_NO_FATAL_FAILURE(ClickInFront(FindControl(main, kToggleBatch)));
        HWND addSet = WaitForChild(main, {kAddSet, {}, {}});
        ASSERT_NE(addSet, nullptr);
        for (int set = 0; set < 2; ++set) {
            // A set takes the inputs in the list: the second is dropped again.
            if (set) {
                ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
            }
            ASSERT_TRUE(Poll([&] { return ::IsWindowEnabled(addSet) != FALSE; }));
            Click(addSet);
        }
        HWND runBatch = WaitForChild(main, {kRunBatch, {}, {}});
        ASSERT_TRUE(runBatch && Poll([&] { return ::IsWindowEnabled(runBatch) != FALSE; }));
        ::PostMessageA(runBatch, BM_CLICK, 0, 0);
        HWND options = WaitForWindow(*program, "Batch Options");
        ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
        const std::string out = PathIn("out" + std::to_string(delay));
        ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM)out.c_str());
        Run("two-set-batch", delay, ::GetDlgItem(options, IDOK),
            [&] { return !BoxesHolding(*program, IDC_MESSAGE_HEADING).empty() && NoProgressBox(); });
    }
}

TEST_F(ProgramTrialFront, DISABLED_GhostDetection)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kHdrStep));
        HWND autoGhost = nullptr;
        ASSERT_TRUE(Poll([&] { return (autoGhost = FindControl(main, IDC_HDR_AUTO_GHOST)) != nullptr; },
                         kStepTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(ClickInFront(autoGhost));
        HWND question = program->WaitFor(Dialog("Identify Ghosts"), kStepTimeoutMs);
        ASSERT_NE(question, nullptr) << "shown:" << program->Shown();
        Run("ghost-detection", delay, ::GetDlgItem(question, IDOK), [&] {
            return !::IsWindow(question) && NoProgressBox() &&
                   (!BoxesHolding(*program, IDC_MESSAGE_HEADING).empty() || program->Idle(main));
        });
    }
}

// Two panes floated over the main window on the HDR step, as the user left them (the layout
// unlocked): the step's curve and presets pane, and the Quick Help pane.
TEST_F(ProgramTrialFront, DISABLED_FloatedPanesGhostDetection)
{
    constexpr int kQuickHelpText = 102;
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kHdrStep));
        ASSERT_TRUE(Poll([&] { return FindControl(main, IDC_HDR_AUTO_GHOST) != nullptr; }, kStepTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));  // unlocks: the panes show captions
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NE(FloatPaneHolding(IDC_HDR_ADD_PRESET), nullptr);
        ASSERT_NE(FloatPaneHolding(kQuickHelpText), nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickInFront(FindControl(main, IDC_HDR_AUTO_GHOST)));
        HWND question = program->WaitFor(Dialog("Identify Ghosts"), kStepTimeoutMs);
        ASSERT_NE(question, nullptr) << "shown:" << program->Shown();
        Run("floated-panes-ghost-detection", delay, ::GetDlgItem(question, IDOK), [&] {
            return !::IsWindow(question) && NoProgressBox() &&
                   (!BoxesHolding(*program, IDC_MESSAGE_HEADING).empty() || program->Idle(main));
        });
    }
}

TEST_F(ProgramTrialFront, DISABLED_SaveHdr)
{
    for (int delay : Delays()) {
        ASSERT_NO_FATAL_FAILURE(StartWithShots());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kHdrStep));
        HWND save = nullptr;
        ASSERT_TRUE(Poll([&] { return (save = FindControl(main, kSaveHdrFile)) != nullptr; }, kStepTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(ClickInFront(save));
        HWND dialog = program->WaitFor(FileDialogWindow("Save HDR image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        const std::string path = PathIn("saved" + std::to_string(delay) + ".hdr");
        HWND name = FileNameBox(dialog);
        ASSERT_NE(name, nullptr);
        ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
        Run("save-hdr", delay, ::GetDlgItem(dialog, IDOK), [&] {
            return std::filesystem::exists(path) && !::IsWindow(dialog) && NoProgressBox() &&
                   program->Idle(main);
        });
    }
}

}  // namespace
