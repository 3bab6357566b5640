// The real program's save of the tone-mapped image from a bracket of sixteen megapixels: the
// full-size tone map runs for seconds under the save's box, and Alt+F4 pressed at the box then is
// its Cancel, acted on at once: the box goes within a second, no file is left and nothing is
// asked.
#include "tests/app/ProgramTest_win.h"

#include "ui/controls/CProgressDlg.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr UINT kSaveToneMapped = 32928;
constexpr int kJpegWithExif = 178;
constexpr int kToneMappingStep = 3;
constexpr int kSmoothCompressor = IDC_TM_METHOD_FIRST + 4;
// The tone map's share of the save's bar, in percent.
constexpr int kToneMapShare = 20;

// The percentage the box shows, as the system keeps its text: read without waiting for the
// program; -1 once the box has gone.
int ShownPercent(HWND box)
{
    if (!::IsWindow(box))
        return -1;
    return std::atoi(Title(::GetDlgItem(box, IDC_PROGRESS_PERCENT)).c_str());
}

class ProgramSaveToneMapCancel : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("savetonemapcancel"));
    }
    void TearDown() override
    {
        if (program && main)
            program->CloseUnsaved(main);
        ProgramTest::TearDown();
    }
};

}  // namespace

TEST_F(ProgramSaveToneMapCancel, AltF4AtTheBoxDuringTheToneMapEndsTheSaveAtOnce)
{
    std::vector<std::string> shots;
    for (int i = 0; i < 3; ++i)
        shots.push_back(WriteScene("s" + std::to_string(i) + ".jpg", 4900, 3300, 0, 0, 0.5 + 0.4 * i));
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
    // The slowest method, so that the full-size tone map runs for seconds on any machine.
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
    HWND method = nullptr;
    ASSERT_TRUE(Poll([&] { return (method = FindControl(main, kSmoothCompressor)) != nullptr; }))
        << "the Tone-mapping step did not come";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_NO_FATAL_FAILURE(Click(method));
    ASSERT_TRUE(Poll([&] { return Checked(method); })) << "the method was not chosen";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());

    ::PostMessageA(main, WM_COMMAND, kSaveToneMapped, 0);
    HWND options = program->WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}}),
                                    kStepTimeoutMs);
    ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
    ASSERT_TRUE(Answer(options, IDOK, kStepTimeoutMs));
    HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
    ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
    const std::string path = PathIn("stopped.jpg");
    ASSERT_TRUE(AnswerFileDialog(dialog, path, kStepTimeoutMs));

    HWND box = program->WaitFor(ProgressBoxWindow("Processing Full Image"), kStepTimeoutMs);
    ASSERT_NE(box, nullptr) << "the save shows no box; shown:" << program->Shown();
    // Under way, in front where the keys go, and seen: keys at a box just come are the window's
    // behind it.
    ASSERT_TRUE(Poll([&] { return ::IsWindowVisible(box) || !::IsWindow(box); }, kStepTimeoutMs));
    const DWORD shown = ::GetTickCount();
    ASSERT_TRUE(Foreground(box)) << "the box is not in front";
    ASSERT_TRUE(Poll([&] { return ::GetTickCount() - shown > CProgressDlg::kUnseenMs + 100; },
                     kStepTimeoutMs));
    ASSERT_LT(ShownPercent(box), kToneMapShare)
        << "the tone map ended before the keys: larger pictures are needed";
    const DWORD pressed = ::GetTickCount();
    SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
    ASSERT_TRUE(Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, kStepTimeoutMs))
        << "the box stays";
    const DWORD tookMs = ::GetTickCount() - pressed;
    EXPECT_LT(tookMs, 1000u) << "the Cancel waited for the tone map";

    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_TRUE(::IsWindow(main)) << "Alt+F4 at the box closed the program";
    EXPECT_FALSE(std::filesystem::exists(path)) << "the save went on after its Cancel";
    for (const char* heading : {"Save changes", "Error"})
        EXPECT_EQ(program->Find(MessageBoxWindow(heading)), nullptr)
            << heading << "; shown:" << program->Shown();
}
