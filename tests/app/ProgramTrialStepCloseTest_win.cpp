// A trial rather than a test, run by scripts/trial-step-close on a display of its own: the user
// clicks Continue at Load Files on large photos that load at full size and closes the main window
// right behind it (Alt+F4, a click on its close box, or another program's WM_CLOSE), with real X
// events, while busy loops load the machine. The trial watches the boxes
// and the save-changes question come and go, and adds a row per try: when each came, and whether
// the question came only once the alignment was done (a close another program posts once the
// loading box has drawn itself is refused at the box instead). Without the script (no
// ZELIM_TRIAL_DIR) it is skipped.
#include "tests/app/ProgramTest_win.h"

#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kContinueButton = 140;
constexpr int kOffsetXEdit = 1062;
constexpr const char* kLoading = "Loading files";
constexpr const char* kAligning = "Auto-Aligning MTB...";
constexpr const char* kSaveChanges = "Save changes";

std::string TrialDir()
{
    const char* dir = std::getenv("ZELIM_TRIAL_DIR");
    return dir ? dir : "";
}

// How the main window is closed: "altf4", "closebox" or "posted"; or "atbox", Alt+F4 typed 0.8 s
// after the alignment's box shows its first position, which is the box's Cancel and asks nothing.
std::string CloseKind()
{
    const char* kind = std::getenv("ZELIM_TRIAL_CLOSE");
    return kind && *kind ? kind : "altf4";
}

// How long after the click another program posts its close (ZELIM_TRIAL_POST_MS, default 130).
DWORD PostAfterMs()
{
    const char* text = std::getenv("ZELIM_TRIAL_POST_MS");
    return text && *text ? DWORD(std::atoi(text)) : 130;
}

int Tries()
{
    const char* text = std::getenv("ZELIM_TRIAL_TRIES");
    const int tries = text ? std::atoi(text) : 0;
    return tries > 0 ? tries : 10;
}

// The X side, through files in the trial's folder: a click at a point, and right behind it
// Alt+F4 ("altf4"), a click at a second point ("click") or nothing ("none").
class XKeys {
public:
    explicit XKeys(std::string dir) : m_dir(std::move(dir)) {}
    bool ClickThen(POINT at, const char* then, POINT second = {})
    {
        std::filesystem::remove(Path("done"));
        const std::string temp = Path("click") + ".tmp";
        std::ofstream(temp) << at.x << " " << at.y << " " << then << " " << second.x << " "
                            << second.y << "\n";
        ::MoveFileExA(temp.c_str(), Path("click").c_str(), MOVEFILE_REPLACE_EXISTING);
        const DWORD start = ::GetTickCount();
        while (!std::filesystem::exists(Path("done"))) {
            if (::GetTickCount() - start > 60000)
                return false;
            ::Sleep(1);  // the time of the click is what a posted close follows
        }
        return true;
    }
    bool AltF4()
    {
        std::filesystem::remove(Path("done"));
        std::ofstream(Path("keys")) << "alt+F4\n";
        return Poll([&] { return std::filesystem::exists(Path("done")); }, 60000);
    }
    void AddRow(const std::string& row) { std::ofstream(Path("rows"), std::ios::app) << row << "\n"; }

private:
    std::string Path(const char* name) const { return m_dir + "\\" + name; }
    std::string m_dir;
};

class ProgramTrialStepClose : public ProgramTest {
protected:
    void SetUp() override
    {
        if (TrialDir().empty())
            GTEST_SKIP() << "a trial for scripts/trial-step-close";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("trial-step-close"));
        // Three 16-megapixel exposures of one scene, shifted.
        for (int i = 0; i < 3; ++i)
            shots.push_back(WriteScene("shot" + std::to_string(i) + ".jpg", 4896, 3264, 4 * (i - 1),
                                       -3 * (i - 1), 0.5 + 0.6 * i));
    }
    std::vector<std::string> shots;
};

TEST_F(ProgramTrialStepClose, DISABLED_CloseRightBehindContinueToAlign)
{
    constexpr long kKeysAfterDrawnMs = 800;  // a user's Alt+F4 at a box seen a moment ago
    const std::string kind = CloseKind();
    XKeys x(TrialDir());
    for (int attempt = 1; attempt <= Tries(); ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        ClearProfile();  // a first run: the files load at full size
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
        HWND button = FindControl(main, kContinueButton);
        ASSERT_NE(button, nullptr);
        RECT rc;
        ::GetWindowRect(button, &rc);
        const POINT closeBox = CloseBoxPoint(main);
        const POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        const DWORD start = ::GetTickCount();
        const WindowMatch loading = Dialog(kLoading), aligning = Dialog(kAligning);
        // Another program's close once the loading box has drawn itself is made at the box on the
        // screen: refused, and nothing is asked. Made before, it is the main window's, asked after.
        bool postedAtDrawnBox = false;
        long postedAt = -1;
        if (kind == "closebox") {
            ASSERT_TRUE(x.ClickThen(centre, "click", closeBox));
        } else if (kind == "posted" || kind == "atbox") {
            ASSERT_TRUE(x.ClickThen(centre, "none"));
            if (kind == "posted") {
                ::Sleep(PostAfterMs());
                HWND box = program->Find(loading);
                postedAtDrawnBox = box && ::IsWindowVisible(box) && !::GetUpdateRect(box, nullptr, FALSE);
                ::PostMessageA(main, WM_CLOSE, 0, 0);
                postedAt = long(::GetTickCount() - start);
            }
        } else {
            ASSERT_TRUE(x.ClickThen(centre, "altf4"));
        }
        const WindowMatch asking = MessageBoxWindow(kSaveChanges);
        long loadingAt = -1, aligningAt = -1, aligningGoneAt = -1, askedAt = -1, keysAt = -1;
        long drawnAt = -1;
        bool boxUnderQuestion = false;
        std::string offsetThen;
        HWND question = nullptr;
        // Watched until the question has been up for a while with no box coming over it.
        Poll([&] {
            const long now = long(::GetTickCount() - start);
            if (loadingAt < 0 && program->Find(loading))
                loadingAt = now;
            HWND box = program->Find(aligning);
            const bool boxUp = box != nullptr;
            if (boxUp && aligningAt < 0)
                aligningAt = now;
            if (kind == "atbox" && drawnAt < 0 && box && AllText(box).find("50%") != std::string::npos)
                drawnAt = now;
            if (kind == "atbox" && keysAt < 0 && drawnAt >= 0 && now - drawnAt >= kKeysAfterDrawnMs) {
                x.AltF4();
                keysAt = now;
            }
            if (!boxUp && aligningAt >= 0 && aligningGoneAt < 0)
                aligningGoneAt = now;
            if (!question && (question = program->Find(asking))) {
                askedAt = now;
                HWND offsetX = FindControl(main, kOffsetXEdit);
                offsetThen = offsetX ? TextOf(offsetX) : "(no pane)";
            }
            if (question && boxUp)
                boxUnderQuestion = true;
            if (kind == "atbox" || postedAtDrawnBox)
                return !program->Running() || question ||
                       (aligningGoneAt >= 0 && now - aligningGoneAt > 3000);
            return !program->Running() || (question && now - askedAt > 3000 && !boxUp);
        }, kStepTimeoutMs);
        const bool refused = kind == "atbox" || postedAtDrawnBox;
        const bool after = kind == "atbox" ? !question && program->Running() && keysAt >= 0 &&
                                                 keysAt < aligningGoneAt
                           : refused ? !question && program->Running() && aligningGoneAt >= 0
                                     : question && aligningGoneAt >= 0 && aligningGoneAt <= askedAt &&
                                           !boxUnderQuestion && offsetThen != "0";
        x.AddRow(kind + " try " + std::to_string(attempt) + " loading-at " + std::to_string(loadingAt) +
                 " align-box " + std::to_string(aligningAt) + ".." + std::to_string(aligningGoneAt) +
                 " keys-at " + std::to_string(keysAt) + " posted-at " + std::to_string(postedAt) +
                 (postedAtDrawnBox ? " (box drawn)" : "") + " question-at " + std::to_string(askedAt) +
                 " offset-then " + offsetThen +
                 " box-over-question " + (boxUnderQuestion ? "yes" : "no") + " => " +
                 (!after                ? "WRONG"
                  : kind == "atbox"     ? "cancelled"
                  : refused             ? "refused-at-the-box"
                                        : "after-alignment"));
        EXPECT_TRUE(after);
        if (question) {
            Answer(question, IDNO);
            EXPECT_EQ(program->WaitForExit(), 0);
        }
        program.reset();
    }
}

}  // namespace
