// A trial rather than a test, run by scripts/trial-step-close on a display of its own: the user
// clicks Continue at Load Files on large photos that load at full size and presses Alt+F4 right
// behind it, with real X events, while busy loops load the machine. The trial watches the boxes
// and the save-changes question come and go, and adds a row per try: when each came, and whether
// the question came only once the alignment was done. Without the script (no ZELIM_TRIAL_DIR) it
// is skipped.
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

int Tries()
{
    const char* text = std::getenv("ZELIM_TRIAL_TRIES");
    const int tries = text ? std::atoi(text) : 0;
    return tries > 0 ? tries : 10;
}

// The X side, through files in the trial's folder: a click at a point with Alt+F4 right behind.
class XKeys {
public:
    explicit XKeys(std::string dir) : m_dir(std::move(dir)) {}
    bool ClickThenAltF4(POINT at)
    {
        std::filesystem::remove(Path("done"));
        const std::string temp = Path("click") + ".tmp";
        std::ofstream(temp) << at.x << " " << at.y << "\n";
        ::MoveFileExA(temp.c_str(), Path("click").c_str(), MOVEFILE_REPLACE_EXISTING);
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

TEST_F(ProgramTrialStepClose, DISABLED_AltF4RightBehindContinueToAlign)
{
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
        const DWORD start = ::GetTickCount();
        ASSERT_TRUE(x.ClickThenAltF4({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
        const WindowMatch loading = Dialog(kLoading), aligning = Dialog(kAligning);
        const WindowMatch asking = MessageBoxWindow(kSaveChanges);
        long loadingAt = -1, aligningAt = -1, aligningGoneAt = -1, askedAt = -1;
        bool boxUnderQuestion = false;
        std::string offsetThen;
        HWND question = nullptr;
        // Watched until the question has been up for a while with no box coming over it.
        Poll([&] {
            const long now = long(::GetTickCount() - start);
            if (loadingAt < 0 && program->Find(loading))
                loadingAt = now;
            const bool boxUp = program->Find(aligning) != nullptr;
            if (boxUp && aligningAt < 0)
                aligningAt = now;
            if (!boxUp && aligningAt >= 0 && aligningGoneAt < 0)
                aligningGoneAt = now;
            if (!question && (question = program->Find(asking))) {
                askedAt = now;
                HWND offsetX = FindControl(main, kOffsetXEdit);
                offsetThen = offsetX ? TextOf(offsetX) : "(no pane)";
            }
            if (question && boxUp)
                boxUnderQuestion = true;
            return !program->Running() || (question && now - askedAt > 3000 && !boxUp);
        }, kStepTimeoutMs);
        const bool after = question && aligningGoneAt >= 0 && aligningGoneAt <= askedAt &&
                           !boxUnderQuestion && offsetThen != "0";
        x.AddRow("try " + std::to_string(attempt) + " loading-at " + std::to_string(loadingAt) +
                 " align-box " + std::to_string(aligningAt) + ".." + std::to_string(aligningGoneAt) +
                 " question-at " + std::to_string(askedAt) + " offset-then " + offsetThen +
                 " box-over-question " + (boxUnderQuestion ? "yes" : "no") + " => " +
                 (after ? "after-alignment" : "WRONG"));
        EXPECT_TRUE(after);
        if (question) {
            Answer(question, IDNO);
            EXPECT_EQ(program->WaitForExit(), 0);
        }
        program.reset();
    }
}

}  // namespace
