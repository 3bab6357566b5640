// A trial rather than a test, run by scripts/trial-fusion-cancel on a display of its own: the
// exposure-fusion method chosen by a real click on a bracket of three 16 MP photos, Save
// Tone-Mapped Image as a JPEG, and a real click on the Cancel of the fusion's box "Calculating
// Full Fusion"; then the same save again, left to run. A row per try: the box's percentage at the
// click, whether a message came, whether the cancelled save left a file, whether the next save
// wrote its file. Without the script (no ZELIM_TRIAL_DIR) it is skipped.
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

constexpr UINT kSaveToneMapped = 32928;
constexpr int kJpegWithExif = 178;
constexpr int kToneMappingStep = 3;
constexpr int kFusionMethod = IDC_TM_METHOD_FIRST + 3;
constexpr const char* kFusionBox = "Calculating Full Fusion";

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

// The X side, through files in the trial's folder: "click X Y", "key KEYS" or "shot NAME", each
// answered by "done".
class XSide {
public:
    explicit XSide(std::string dir) : m_dir(std::move(dir)) {}
    bool Ask(const std::string& request)
    {
        std::filesystem::remove(Path("done"));
        const std::string temp = Path("ask.tmp");
        std::ofstream(temp) << request << "\n";
        ::MoveFileExA(temp.c_str(), Path("ask").c_str(), MOVEFILE_REPLACE_EXISTING);
        return Poll([&] { return std::filesystem::exists(Path("done")); }, 60000);
    }
    void AddRow(const std::string& row) { std::ofstream(Path("rows"), std::ios::app) << row << "\n"; }

private:
    std::string Path(const char* name) const { return m_dir + "\\" + name; }
    std::string m_dir;
};

class ProgramTrialFusionCancel : public ProgramTest {
protected:
    void SetUp() override
    {
        if (TrialDir().empty())
            GTEST_SKIP() << "a trial for scripts/trial-fusion-cancel";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("trial-fusion-cancel"));
    }
    void TearDown() override
    {
        if (program && main)
            program->CloseUnsaved(main);
        ProgramTest::TearDown();
    }

    // Save Tone-Mapped Image to path, its options and file name answered.
    bool StartSave(const std::string& path)
    {
        ::PostMessageA(main, WM_COMMAND, kSaveToneMapped, 0);
        HWND options = program->WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}}),
                                        kStepTimeoutMs);
        if (!options || !Answer(options, IDOK, kStepTimeoutMs))
            return false;
        HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
        return dialog && AnswerFileDialog(dialog, path, kStepTimeoutMs);
    }
};

}  // namespace

TEST_F(ProgramTrialFusionCancel, DISABLED_CancelAtTheFusionBoxThenSaveAgain)
{
    XSide x(TrialDir());
    std::vector<std::string> shots;
    for (int i = 0; i < 3; ++i)
        shots.push_back(WriteScene("s" + std::to_string(i) + ".jpg", 4896, 3264, 2 * i, -i,
                                   0.5 + 0.4 * i, {1.0, 0.9, 0.8}));
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
    HWND method = nullptr;
    ASSERT_TRUE(Poll([&] { return (method = FindControl(main, kFusionMethod, "ZOD-Uvuzido")) != nullptr; },
                     kStepTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    // The method chosen by a real click.
    const POINT at = CentreOf(method);
    ASSERT_TRUE(x.Ask("click " + std::to_string(at.x) + " " + std::to_string(at.y)));
    ASSERT_TRUE(Poll([&] { return Checked(method); }));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());

    // A saved result stands until a setting changes: another method and back, by real clicks,
    // makes the next save run the fusion again.
    auto chooseAgain = [&] {
        HWND other = FindControl(main, IDC_TM_METHOD_FIRST, "Eye Catching");
        for (HWND button : {other, method}) {
            if (!button)
                return false;
            const POINT centre = CentreOf(button);
            if (!x.Ask("click " + std::to_string(centre.x) + " " + std::to_string(centre.y)))
                return false;
            WaitIdle();
        }
        return Checked(method);
    };

    int clean = 0;
    const int tries = Tries();
    for (int t = 0; t < tries; ++t) {
        if (t > 0) {
            ASSERT_TRUE(chooseAgain()) << "the method was not chosen again";
        }
        const std::string stopped = PathIn("stopped" + std::to_string(t) + ".jpg");
        const std::string saved = PathIn("saved" + std::to_string(t) + ".jpg");
        std::string row = "try " + std::to_string(t + 1) + ":";
        bool good = StartSave(stopped);
        HWND box = good ? program->WaitFor(ProgressBoxWindow(kFusionBox), kStepTimeoutMs) : nullptr;
        int percent = -1;
        if (box && WaitDrawn(box)) {
            char text[32] = {};
            ::GetWindowTextA(::GetDlgItem(box, IDC_PROGRESS_PERCENT), text, sizeof text);
            percent = std::atoi(text);
            const POINT cancel = CentreOf(::GetDlgItem(box, IDCANCEL));
            good = x.Ask("click " + std::to_string(cancel.x) + " " + std::to_string(cancel.y));
            good = good && Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); },
                                kStepTimeoutMs);
        } else {
            good = false;
            row += " no fusion box;";
        }
        WaitIdle();
        if (t == 0)
            x.Ask("shot after-cancel.png");
        const std::vector<std::string> messages = DialogTexts(*program);
        const bool leftFile = std::filesystem::exists(stopped);
        row += " box at " + std::to_string(percent) + "%, message after Cancel: " +
               (messages.empty() ? std::string("none") : messages.front()) +
               ", file left: " + (leftFile ? "yes" : "no");
        good = good && messages.empty() && !leftFile;

        const bool next = StartSave(saved) && WaitForSaved(saved, kJpegHead, kJpegEnd);
        WaitIdle();
        const std::vector<std::string> after = DialogTexts(*program);
        row += std::string(", next save wrote its file: ") + (next ? "yes" : "no") +
               (after.empty() ? "" : ", then shown: " + after.front());
        good = good && next && after.empty();
        clean += good ? 1 : 0;
        x.AddRow(row + (good ? "  CLEAN" : "  FAULT"));
        std::filesystem::remove(saved);
        if (!after.empty())
            break;
    }
    x.AddRow(std::to_string(clean) + " of " + std::to_string(tries) + " clean");
    EXPECT_EQ(clean, tries);
}
