// The real program with the exposure-fusion method: the full-size fusion shows its own box,
// "Calculating Full Fusion", over the box of the work it serves. Its Cancel button, Escape and
// Alt+F4 are that work's Cancel: a save or a send stops with no message and no file, the Effects
// step's entry leaves the Tone-Mapping step as it was, a batch stops as at its own Cancel. The
// view keeps its picture, and the next save tone-maps again and writes its file.
#include "tests/app/ProgramTest_win.h"

#include "app/SendToList.h"
#include "ui/controls/CProgressDlg.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr UINT kSaveToneMapped = 32928;
constexpr UINT kSaveWithEffects = 32931;
constexpr int kJpegWithExif = 178;
constexpr int kFilesStep = 0;
constexpr int kToneMappingStep = 3;
constexpr int kEffectsStep = 4;
constexpr int kFusionMethod = IDC_TM_METHOD_FIRST + 3;
constexpr int kContinueButton = 140;
constexpr int kView = 0xE900;
constexpr int kToggleBatch = 1161;
constexpr int kAddSet = 1162;
constexpr int kRunBatch = 1163;
constexpr int kOutputFolder = 1017;
constexpr const char* kFusionBox = "Calculating Full Fusion";
constexpr const char* kAtToneMapping = "Save Tone-Mapped Image";
// Three exposures of 16 MP: the full fusion runs for a second or more, time to press at its box.
constexpr int kWidth = 4896, kHeight = 3264;

enum class Press { CancelButton, Escape, AltF4 };
const struct {
    const char* name;
    Press press;
} kPresses[] = {{"Cancel button", Press::CancelButton},
                {"Escape", Press::Escape},
                {"Alt+F4", Press::AltF4}};

// The text a control holds, read without waiting for the program.
std::string StoredText(HWND hwnd)
{
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The percentage the box shows; -1 once it has gone.
int ShownPercent(HWND box)
{
    if (!::IsWindow(box))
        return -1;
    return std::atoi(StoredText(::GetDlgItem(box, IDC_PROGRESS_PERCENT)).c_str());
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

class ProgramFusionCancel : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("fusioncancel"));
        out = PathIn("out");
        ASSERT_TRUE(std::filesystem::create_directory(out));
    }
    void TearDown() override
    {
        if (program && main)
            program->CloseUnsaved(main);
        ProgramTest::TearDown();
    }

    // The program (the given build) with the bracket loaded, at the Tone-Mapping step with the
    // fusion method chosen, idle.
    void OpenFusion(const std::string& build = ProgramPath())
    {
        std::vector<std::string> shots;
        for (int i = 0; i < 3; ++i)
            shots.push_back(WriteScene("s" + std::to_string(i) + ".jpg", kWidth, kHeight, 0, 0,
                                       0.5 + 0.4 * i));
        ASSERT_NO_FATAL_FAILURE(Start(true, {}, build));
        ASSERT_NO_FATAL_FAILURE(DropInputs(shots));
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
        HWND method = nullptr;
        ASSERT_TRUE(Poll([&] { return (method = FindControl(main, kFusionMethod, "ZOD-Uvuzido")) != nullptr; },
                         kStepTimeoutMs))
            << "the Tone-mapping step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(Click(method));
        ASSERT_TRUE(Poll([&] { return Checked(method); })) << "the method was not chosen";
        // The preview made with it, after the pane's deferred render.
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }

    // Save Tone-Mapped Image as a JPEG to path: the options and the file dialog answered.
    void StartSave(const std::string& path)
    {
        ::PostMessageA(main, WM_COMMAND, kSaveToneMapped, 0);
        HWND options = program->WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}}),
                                        kStepTimeoutMs);
        ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(Answer(options, IDOK, kStepTimeoutMs));
        HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(AnswerFileDialog(dialog, path, kStepTimeoutMs));
    }

    // The fusion's box, waited for: in front where keys go and drawn, its run still short of the
    // blend; seen long enough for Alt+F4 to count as pressed at it. Then the press, as a user
    // makes it, and the wait for the box to go. False when there was no such box to press at or
    // it stayed; took: how long it took to go.
    bool PressAtTheFusionBox(Press press, DWORD& took)
    {
        HWND box = program->WaitFor(ProgressBoxWindow(kFusionBox), kStepTimeoutMs);
        if (!box) {
            ADD_FAILURE() << "the fusion shows no box; shown:" << program->Shown();
            return false;
        }
        EXPECT_TRUE(WaitDrawn(box));
        const DWORD drawn = ::GetTickCount();
        EXPECT_TRUE(Foreground(box)) << "the box is not in front";
        if (press == Press::AltF4)
            Poll([&] { return ::GetTickCount() - drawn > CProgressDlg::kUnseenMs + 100; });
        const POINT cancel = CentreOf(::GetDlgItem(box, IDCANCEL));
        EXPECT_EQ(::GetAncestor(::WindowFromPoint(cancel), GA_ROOT), box)
            << "another window covers the fusion box's Cancel";
        // The blend, the run's last stretch, begins at 35 of 40.
        const int percent = ShownPercent(box);
        if (percent < 0 || percent >= 85) {
            ADD_FAILURE() << "the fusion was over or blending before the press (" << percent
                          << "%): larger pictures are needed";
            return false;
        }
        const DWORD pressed = ::GetTickCount();
        switch (press) {
        case Press::CancelButton: SendLeftClick(cancel); break;
        case Press::Escape: SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}}); break;
        case Press::AltF4:
            SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
            break;
        }
        if (!Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, kStepTimeoutMs)) {
            ADD_FAILURE() << "the box stays";
            return false;
        }
        took = ::GetTickCount() - pressed;
        return true;
    }

    // The fusion's box, or a message shown instead of it; null after the timeout.
    HWND WaitForFusionBoxOrMessage()
    {
        const WindowMatch fusion = ProgressBoxWindow(kFusionBox);
        const WindowMatch message{kDialogClass, "", {IDC_MESSAGE_HEADING, {}, {}}};
        HWND found = nullptr;
        Poll([&] {
            return (found = program->Find(fusion)) != nullptr ||
                   (found = program->Find(message)) != nullptr;
        }, kStepTimeoutMs);
        return found;
    }

    // What the view shows, as the screen has it.
    std::vector<DWORD> ViewPixels()
    {
        RECT rc{};
        ::GetWindowRect(FindControl(main, kView), &rc);
        return ScreenPixels(rc);
    }

    std::string out;
};

}  // namespace

// The save, the send and the Effects step's entry, each stopped at the fusion's box by each way
// a user stops a box: no message, no file, the Tone-Mapping step and its picture as before. Then
// a save tone-maps again and writes its file.
TEST_F(ProgramFusionCancel, ACancelAtTheFusionsBoxStopsTheSaveTheSendAndTheStepChange)
{
    // A copy of the program whose send list names a program that records how it was started.
    const std::string copy = PathIn("program");
    std::filesystem::copy(ModuleFolder() + "\\..\\program", copy,
                          std::filesystem::copy_options::recursive);
    const std::string recorder = PathIn("recorder.exe");
    ASSERT_TRUE(std::filesystem::copy_file(ModuleFolder() + "\\zelim_args_recorder.exe", recorder));
    SendToList sendTo;
    sendTo.SetFilePath((copy + "\\sendto.lib").c_str());
    sendTo.ProgramPaths.Add(recorder.c_str());
    sendTo.MenuLabels.Add("Recorder");
    ASSERT_TRUE(sendTo.LoadOrSave(0));
    ASSERT_NO_FATAL_FAILURE(OpenFusion(copy + "\\ZELIM6.exe"));

    const std::vector<DWORD> picture = ViewPixels();
    enum class Work { Save, Send, EffectsEntry };
    const struct {
        const char* name;
        Work work;
    } works[] = {{"save", Work::Save}, {"send", Work::Send}, {"Effects step", Work::EffectsEntry}};
    for (const auto& w : works) {
        for (const auto& p : kPresses) {
            SCOPED_TRACE(std::string(w.name) + ", " + p.name);
            const std::string path = out + "\\stopped.jpg";
            switch (w.work) {
            case Work::Save: ASSERT_NO_FATAL_FAILURE(StartSave(path)); break;
            case Work::Send: ::PostMessageA(main, WM_COMMAND, kSendToFirstCommand, 0); break;
            case Work::EffectsEntry: ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kEffectsStep)); break;
            }
            DWORD took = 0;
            ASSERT_TRUE(PressAtTheFusionBox(p.press, took));
            EXPECT_LT(took, 1000u) << "the Cancel waited for the fusion";
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
            ASSERT_EQ(DialogTexts(*program), std::vector<std::string>{}) << "a message for a Cancel";
            ASSERT_EQ(NamesIn(out), std::vector<std::string>{}) << "the save went on";
            ASSERT_FALSE(std::filesystem::exists(recorder + ".args")) << "the send went on";
            EXPECT_EQ(StoredText(FindControl(main, kContinueButton)), kAtToneMapping)
                << "the step changed";
            EXPECT_TRUE(ViewPixels() == picture) << "the view's picture changed";
        }
    }

    const std::string saved = out + "\\saved.jpg";
    ASSERT_NO_FATAL_FAILURE(StartSave(saved));
    HWND next = WaitForFusionBoxOrMessage();
    ASSERT_TRUE(next && Matches(next, ProgressBoxWindow(kFusionBox)))
        << "the save did not tone-map again; shown:" << program->Shown();
    EXPECT_TRUE(WaitForSaved(saved, kJpegHead, kJpegEnd)) << "shown:" << program->Shown();
    EXPECT_TRUE(program->WaitIdle(main));
    EXPECT_EQ(DialogTexts(*program), std::vector<std::string>{});
    EXPECT_TRUE(ViewPixels() == picture) << "the view's picture changed";
    EXPECT_FALSE(std::filesystem::exists(recorder + ".args")) << "a stopped send went on";
}

// A batch set stopped at the fusion's box, by each way: the batch stops as its own Cancel stops
// it, with its own word and no file. Then the save of the Effects step's image, whose entry
// tone-maps again, writes its file.
TEST_F(ProgramFusionCancel, ACancelAtTheFusionsBoxStopsTheBatch)
{
    ASSERT_NO_FATAL_FAILURE(OpenFusion());
    HWND runBatch = nullptr;
    for (const auto& p : kPresses) {
        SCOPED_TRACE(p.name);
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kFilesStep));
        ASSERT_TRUE(Poll([&] { return FindControl(main, kToggleBatch) != nullptr; },
                         kStepTimeoutMs))
            << "the Files step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        if (!runBatch) {
            Click(FindControl(main, kToggleBatch));
            HWND addSet = WaitForChild(main, {kAddSet, {}, {}});
            ASSERT_TRUE(addSet && Poll([&] { return ::IsWindowEnabled(addSet) != FALSE; }))
                << "no inputs to add";
            Click(addSet);
        }
        runBatch = WaitForChild(main, {kRunBatch, {}, {}});
        ASSERT_TRUE(runBatch && Poll([&] { return ::IsWindowEnabled(runBatch) != FALSE; }))
            << "no set to run";
        // Run Batch runs the options dialog modally: posted, not waited for.
        ::PostMessageA(runBatch, BM_CLICK, 0, 0);
        HWND options = WaitForWindow(*program, "Batch Options");
        ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
        ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM)out.c_str());
        ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);

        DWORD took = 0;
        ASSERT_TRUE(PressAtTheFusionBox(p.press, took));
        EXPECT_LT(took, 1000u) << "the Cancel waited for the fusion";
        HWND answer = nullptr;
        const WindowMatch cancelled = MessageBoxWindow("Cancelled");
        ASSERT_TRUE(Poll([&] { return (answer = program->Find(cancelled)) != nullptr; },
                         kStepTimeoutMs))
            << "the batch did not stop as at its own Cancel; shown:" << program->Shown();
        EXPECT_NE(AllText(answer).find("Batch Has Been Cancelled"), std::string::npos)
            << AllText(answer);
        ASSERT_TRUE(Answer(answer, IDOK));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_EQ(DialogTexts(*program), std::vector<std::string>{});
        ASSERT_EQ(NamesIn(out), std::vector<std::string>{}) << "the batch wrote on";

        // The step is entered first, and its full-size result made, under the fusion's box.
        const std::string saved = PathIn("saved" + std::to_string(&p - kPresses) + ".jpg");
        ::PostMessageA(main, WM_COMMAND, kSaveWithEffects, 0);
        HWND next = WaitForFusionBoxOrMessage();
        ASSERT_TRUE(next && Matches(next, ProgressBoxWindow(kFusionBox)))
            << "the Effects step's entry did not tone-map again; shown:" << program->Shown();
        options = program->WaitFor(Dialog("Save Final Image", {kJpegWithExif, {}, {}}),
                                   kStepTimeoutMs);
        ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(Answer(options, IDOK, kStepTimeoutMs));
        HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(AnswerFileDialog(dialog, saved, kStepTimeoutMs));
        ASSERT_TRUE(WaitForSaved(saved, kJpegHead, kJpegEnd)) << "shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_EQ(DialogTexts(*program), std::vector<std::string>{});
    }
}
