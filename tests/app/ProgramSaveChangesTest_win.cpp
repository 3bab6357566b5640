// The real program asks before a modified project goes: the close box, File Exit, File New and
// Open Template each bring the save-changes question; Cancel keeps everything, No lets the
// project go unsaved, Yes saves the template to its file first. A template the program refuses
// leaves nothing to ask about. Every kind of edit a user makes after Ctrl+S brings the question
// back; walking through the steps of a saved project does not.
#include "tests/app/ProgramTest_win.h"
#include "tests/align/AlignTestSupport.h"
#include "image/CISImageEx.h"
#include "resources/resource.h"
#include "ui/controls/KitFonts.h"
#include "ui/controls/KitLayoutModel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr UINT kFileNew = 57600;
constexpr UINT kOpenTemplate = 57601;
constexpr UINT kFileExit = 57665;
constexpr const char* kSaveChanges = "Save changes";
// The interface's control ids the edits reach.
constexpr int kContinueButton = 140;
constexpr int kAddImages = 1140;
constexpr int kQuickAlignAll = 1066;
constexpr int kOffsetXEdit = 1062;
constexpr int kShift = 3;
constexpr int kSaveHdrFile = 1034;
constexpr int kUltraContrast = IDC_TM_METHOD_FIRST + 1;
constexpr int kGamma = IDC_TM_GAMMA;
constexpr int kEffectsLibrary = 1056;
constexpr int kAddEffect = 1165;
constexpr int kEyeCatching = IDC_TM_METHOD_FIRST;
constexpr int kToneMapPlaceholder = IDC_TM_PLACEHOLDER;  // where each page's list or panel sits
constexpr int kParameterControl = 123456;
// The parameter panel's first row, the default method's "Brightness" (18 of 6..30): its bar
// ends 15 px before the right edge, its thumb in the middle; its value box above the bar's end.
constexpr int kBarY = 21;
constexpr int kBarRightMargin = 15;
constexpr POINT kValueBoxFromBarEnd{-20, 4};
// The preset grid: three columns of cells 3:4 high, from (2, 2), 8 px kept at the right.
constexpr int kPresetColumns = 3;
constexpr double kPresetAspect = 0.75;
// The weighting profiles: one column of rows 50 px high.
constexpr int kWeightingRowHeight = 50;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window's title once it reads this, or what it reads after the timeout.
std::string WaitForTitle(HWND hwnd, const std::string& title, DWORD timeoutMs = kPollTimeoutMs)
{
    Poll([&] { return Title(hwnd) == title; }, timeoutMs);
    return Title(hwnd);
}

// Clicks the box's button with this answer's id, as the user would, and waits for the box to go.
void AnswerBox(HWND box, int answer)
{
    ASSERT_TRUE(Answer(box, answer)) << "no button " << answer << ", or the box stays";
}

class ProgramSaveChanges : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("save-changes"));
    }

    // A file in the test's folder with these bytes; its full path.
    std::string Write(const char* name, const std::string& bytes)
    {
        const std::string path = PathIn(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Open Template through its file dialog. An empty file is a template that changes nothing,
    // and the opened project counts as modified.
    void OpenTemplate(const std::string& path)
    {
        ::PostMessageA(main, WM_COMMAND, kOpenTemplate, 0);
        HWND dialog = program->WaitFor(FileDialogWindow("Load Project file"));
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(AnswerFileDialog(dialog, path));
    }
    // The save-changes question, waited for.
    HWND Question()
    {
        HWND box = WaitForMessageBox(*program, kSaveChanges);
        EXPECT_NE(box, nullptr) << "no save-changes question; shown:" << program->Shown();
        return box;
    }

    // Two exposures of a textured scene in the test's folder, the darker one moved sideways;
    // their paths.
    std::vector<std::string> WriteExposures()
    {
        static const aligntest::Scene scene(5);
        struct Shot {
            const char* name;
            double gain;
            int dx;
        };
        std::vector<std::string> paths;
        for (const Shot& shot : {Shot{"dark.jpg", 0.4, kShift}, Shot{"bright.jpg", 1.6, 0}}) {
            CISImageEx image;
            image.CreateSize(SIZE{320, 240}, 24);
            for (UINT y = 0; y < image.Height; ++y) {
                BYTE* row = image.GetPixels() + size_t(image.GetRowBytes()) * y;
                for (UINT x = 0; x < image.Width; ++x)
                    row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] =
                        aligntest::Expose(scene.At(x + shot.dx, y), shot.gain);
            }
            paths.push_back(PathIn(shot.name));
            EXPECT_EQ(image.SaveFile(paths.back().c_str(), kFileTypeJpeg), 0) << paths.back();
        }
        return paths;
    }
    // No window but the main one, and the interface thread answers.
    bool Idle()
    {
        for (HWND other : program->Windows())
            if (other != main)
                return false;
        DWORD_PTR result = 0;
        return ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result) != 0;
    }
    // Idle at three polls in a row: a step's work pumps messages between its parts, and the
    // tone-mapping page renders from a timer after a click.
    void WaitIdle()
    {
        int calm = 0;
        ASSERT_TRUE(Poll([&] { return (calm = Idle() ? calm + 1 : 0) >= 3; }, kStepTimeoutMs))
            << "the program stays busy or shows another window";
    }
    // The exposures dropped on the Files pane, as the shell drops them.
    void DropExposures(const std::vector<std::string>& paths)
    {
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr) << "not in the Files step";
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), paths, kStepTimeoutMs))
            << "the drop was not taken";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // The footer button, then the control the next step shows, waited for.
    void Continue(int nextControl)
    {
        ASSERT_NO_FATAL_FAILURE(Click(FindControl(main, kContinueButton)));
        ASSERT_TRUE(Poll([&] { return FindControl(main, nextControl) != nullptr; }, kStepTimeoutMs))
            << "the next step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // Clicks the step bar's tab of the step where the bar draws it, as a user would.
    void ClickStepTab(int step, int nextControl)
    {
        HWND bar = FindChild(main, {0, "ZelimStepBar", {}});
        ASSERT_NE(bar, nullptr);
        const POINT tab = StepTabPoint(bar, step);
        ASSERT_GE(tab.x, 0) << "no tab for step " << step;
        ClickAt(bar, tab.x, tab.y);
        ASSERT_TRUE(Poll([&] { return FindControl(main, nextControl) != nullptr; }, kStepTimeoutMs))
            << "step " << step << " did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // From the Files step with the exposures loaded to the step, through each step before it.
    void WalkTo(int step)
    {
        const int controls[] = {kAddImages, kQuickAlignAll, kSaveHdrFile, kUltraContrast, kAddEffect};
        for (int s = 1; s <= step && s <= 3; ++s) {
            ASSERT_NO_FATAL_FAILURE(Continue(controls[s]));
            if (s == 1) {
                // The first visit aligns the exposures from a timer; the pane then shows the
                // shift found.
                HWND offsetX = FindControl(main, kOffsetXEdit);
                ASSERT_NE(offsetX, nullptr);
                ASSERT_TRUE(Poll([&] { return TextOf(offsetX) != "0"; }, kStepTimeoutMs))
                    << "no alignment on opening";
                ASSERT_NO_FATAL_FAILURE(WaitIdle());
            }
        }
        if (step == 4) {
            ASSERT_NO_FATAL_FAILURE(ClickStepTab(4, kAddEffect));
        }
    }
    // Ctrl+S on the keyboard: a project without a file is saved as a template through the
    // dialog; the title then names the file.
    void SaveWithCtrlS(const std::string& path)
    {
        ::SetForegroundWindow(main);
        ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == main; }, 5000))
            << "the main window does not come to the front";
        SendKeys({{VK_CONTROL, true}, {'S', true}, {'S', false}, {VK_CONTROL, false}});
        HWND dialog = WaitForWindow(*program, "Save Template", kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "Ctrl+S showed no save dialog";
        HWND name = FileNameBox(dialog);
        ASSERT_NE(name, nullptr);
        ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        ASSERT_TRUE(WaitUntilGone(dialog, kStepTimeoutMs));
        const std::string title = std::filesystem::path(path).filename().string() + " - ZELIM";
        ASSERT_EQ(WaitForTitle(main, title, kStepTimeoutMs), title);
        ASSERT_EQ(FileText(path).substr(0, 8), "ZELIM6  ") << "the template was not written";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }

    // The tone-mapping method page's parameter panel: the other steps' pages hold controls of
    // its id.
    HWND ParameterPanel()
    {
        HWND method = FindControl(main, kEyeCatching);
        if (!method)
            return nullptr;
        return FindChild(::GetParent(method), {kParameterControl, "ZelimWnd", {}});
    }
    // The screen point of the tone-mapping presets' first cell.
    POINT FirstPreset()
    {
        HWND gamma = FindControl(main, kGamma);
        HWND place = gamma ? ::GetDlgItem(::GetParent(gamma), kToneMapPlaceholder) : nullptr;
        if (!place)
            return {-1, -1};
        // The list keeps the top-left corner of the hidden placeholder it replaced.
        RECT rc;
        ::GetWindowRect(place, &rc);
        HWND list = ::WindowFromPoint({rc.left + 4, rc.top + 4});
        RECT client;
        ::GetClientRect(list, &client);
        const int cell = (client.right - 2 - 8) / kPresetColumns;
        POINT p{2 + cell / 2, 2 + int(cell * kPresetAspect) / 2};
        ::ClientToScreen(list, &p);
        return p;
    }
    // Alt+F4 on the keyboard, behind any input before it.
    void AltF4()
    {
        SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
    }

};

}  // namespace

TEST_F(ProgramSaveChanges, CloseBoxAndFileExitAskBeforeAModifiedProjectGoes)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        int answer;  // after a first Cancel
        bool saved;
    } cases[] = {
        {"close box, No", WM_CLOSE, 0, IDNO, false},
        {"File Exit, Yes", WM_COMMAND, kFileExit, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string look = Write("look.zelim", "");
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(OpenTemplate(look));
        EXPECT_EQ(WaitForTitle(main, "look.zelim - ZELIM"), "look.zelim - ZELIM");

        // Cancel keeps the program and the project.
        ::PostMessageA(main, c.message, c.wParam, 0);
        HWND box = Question();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDC_MESSAGE_BODY)), "Save changes to look.zelim?");
        ASSERT_NO_FATAL_FAILURE(AnswerBox(box, IDCANCEL));
        // Handled to its end once the program answers again.
        ASSERT_TRUE(program->WaitIdle(main)) << "shown:" << program->Shown();
        EXPECT_TRUE(program->Running());
        EXPECT_TRUE(::IsWindowVisible(main));
        EXPECT_EQ(Title(main), "look.zelim - ZELIM");

        ::PostMessageA(main, c.message, c.wParam, 0);
        box = Question();
        ASSERT_NE(box, nullptr) << "the second time";
        ASSERT_NO_FATAL_FAILURE(AnswerBox(box, c.answer));
        EXPECT_EQ(program->WaitForExit(), 0);
        const std::string text = FileText(look);
        if (c.saved)
            EXPECT_EQ(text.substr(0, 8), "ZELIM6  ") << "the template was not saved to its file";
        else
            EXPECT_TRUE(text.empty()) << "No wrote the template";
        program.reset();
    }
}

TEST_F(ProgramSaveChanges, NewAndOpenAskFirstAndCancelKeepsTheProject)
{
    const std::string first = Write("first.zelim", "");
    const std::string second = Write("second.zelim", "");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenTemplate(first));
    ASSERT_EQ(WaitForTitle(main, "first.zelim - ZELIM"), "first.zelim - ZELIM");

    // File New, cancelled.
    ::PostMessageA(main, WM_COMMAND, kFileNew, 0);
    HWND box = Question();
    ASSERT_NE(box, nullptr) << "File New did not ask";
    ASSERT_NO_FATAL_FAILURE(AnswerBox(box, IDCANCEL));
    // Open Template, cancelled at the question: the first template stays.
    ::PostMessageA(main, WM_COMMAND, kOpenTemplate, 0);
    HWND dialog = program->WaitFor(FileDialogWindow("Load Project file"));
    ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
    ::SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    box = Question();
    ASSERT_NE(box, nullptr) << "Open Template did not ask";
    ASSERT_NO_FATAL_FAILURE(AnswerBox(box, IDCANCEL));
    ASSERT_TRUE(program->WaitIdle(main)) << "shown:" << program->Shown();
    EXPECT_EQ(Title(main), "first.zelim - ZELIM");

    // File New, not saved: a new project, with nothing left to ask about.
    ::PostMessageA(main, WM_COMMAND, kFileNew, 0);
    box = Question();
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(box, IDNO));
    EXPECT_EQ(WaitForTitle(main, "Untitled - ZELIM"), "Untitled - ZELIM");
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program->WaitForExit(), 0) << "the new project asked to be saved; shown:"
                                         << program->Shown();
    EXPECT_TRUE(FileText(first).empty());
    EXPECT_TRUE(FileText(second).empty());
}

TEST_F(ProgramSaveChanges, ARefusedTemplateLeavesNothingToSave)
{
    const std::string picture = Write("picture.zelim", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenTemplate(picture));
    HWND box = WaitForMessageBox(*program, "Error opening file");
    ASSERT_NE(box, nullptr) << "the file was not refused; shown:" << program->Shown();
    ASSERT_NO_FATAL_FAILURE(AnswerBox(box, IDOK));
    EXPECT_EQ(Title(main), "Untitled - ZELIM");
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program->WaitForExit(), 0) << "closing asked about a project nothing changed; shown:"
                                         << program->Shown();
}

// Each kind of edit after Ctrl+S makes the project modified again: closing asks, and No ends
// the program.
TEST_F(ProgramSaveChanges, EachKindOfEditAfterCtrlSAsksAtTheCloseBox)
{
    struct Case {
        const char* name;
        int step;  // where the project is saved and edited
        std::function<void()> edit;
    } cases[] = {
        {"files dropped", 0,
         [this] {
             const std::string third = PathIn("third.jpg");
             std::filesystem::copy_file(PathIn("dark.jpg"), third,
                                        std::filesystem::copy_options::overwrite_existing);
             ASSERT_NO_FATAL_FAILURE(DropExposures({third}));
         }},
        {"a tone-mapping method picked", 3,
         [this] {
             HWND method = FindControl(main, kUltraContrast);
             ASSERT_NO_FATAL_FAILURE(Click(method));
             ASSERT_TRUE(Poll([&] { return ::SendMessageA(method, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
                 << "the method was not picked";
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
         }},
        {"the gamma slider moved", 3,
         [this] {
             // One step to the right from the keyboard, as the slider takes it.
             HWND gamma = FindControl(main, kGamma);
             ASSERT_NE(gamma, nullptr);
             ASSERT_TRUE(Send(gamma, WM_KEYDOWN, VK_RIGHT, 1));
             ASSERT_TRUE(Send(gamma, WM_KEYUP, VK_RIGHT, 0xC0000001));
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
         }},
        {"an effect layer added", 4,
         [this] {
             HWND addEffect = FindControl(main, kAddEffect);
             ASSERT_NE(addEffect, nullptr);
             // The library's first effect chosen, then added on top.
             RECT place;
             ::GetWindowRect(::GetDlgItem(::GetParent(addEffect), kEffectsLibrary), &place);
             POINT first{place.left + 30, place.top + 10};
             HWND library = ::WindowFromPoint(first);
             ASSERT_NE(library, nullptr);
             ::ScreenToClient(library, &first);
             ClickAt(library, first.x, first.y);
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
             ASSERT_NO_FATAL_FAILURE(Click(addEffect));
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> exposures = WriteExposures();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(DropExposures(exposures));
        ASSERT_NO_FATAL_FAILURE(WalkTo(c.step));
        const std::string look = PathIn("look.zelim");
        ASSERT_NO_FATAL_FAILURE(SaveWithCtrlS(look));
        const std::string savedText = FileText(look);

        ASSERT_NO_FATAL_FAILURE(c.edit());
        ::PostMessageA(main, WM_CLOSE, 0, 0);
        HWND box = WaitForMessageBox(*program, kSaveChanges, kStepTimeoutMs);
        ASSERT_NE(box, nullptr) << "closing after the edit did not ask";
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDC_MESSAGE_BODY)), "Save changes to look.zelim?");
        ASSERT_NO_FATAL_FAILURE(Answer(box, IDNO));
        EXPECT_EQ(program->WaitForExit(), 0);
        EXPECT_EQ(FileText(look), savedText) << "No wrote the template";
        program.reset();
        std::filesystem::remove(look);
    }
}

// Stepping through a saved project, there and back, changes nothing: closing does not ask and
// the program ends.
TEST_F(ProgramSaveChanges, ASavedProjectWalkedThroughEveryStepClosesWithoutAsking)
{
    const std::vector<std::string> exposures = WriteExposures();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(DropExposures(exposures));
    // The first visit aligns the new exposures by itself; that is work on the project.
    ASSERT_NO_FATAL_FAILURE(WalkTo(4));
    ASSERT_NO_FATAL_FAILURE(SaveWithCtrlS(PathIn("walk.zelim")));

    ASSERT_NO_FATAL_FAILURE(ClickStepTab(0, kAddImages));
    ASSERT_NO_FATAL_FAILURE(WalkTo(4));
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(3, kUltraContrast));
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(1, kQuickAlignAll));
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(0, kAddImages));
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    const long code = program->WaitForExit(kStepTimeoutMs);
    EXPECT_EQ(code, 0);
    if (HWND box = code < 0 ? WaitForMessageBox(*program, kSaveChanges, 1000) : nullptr) {
        ADD_FAILURE() << "closing asked about a project nothing changed since it was saved";
        ASSERT_NO_FATAL_FAILURE(Answer(box, IDNO));
        EXPECT_EQ(program->WaitForExit(), 0);
    }
}

// A click after Ctrl+S that sets nothing new leaves nothing to save: the "Brightness" thumb
// pressed and let go where it is, its value box opened and left with Escape, the method, the
// preset or the weighting profile already chosen clicked again. Alt+F4 then ends the program
// without a question.
TEST_F(ProgramSaveChanges, ClicksThatChangeNothingAfterCtrlSCloseWithoutAsking)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> beforeSave = [] {};
    } cases[] = {
        {"the thumb pressed and let go",
         [this] {
             HWND panel = ParameterPanel();
             ASSERT_NE(panel, nullptr);
             RECT client;
             ::GetClientRect(panel, &client);
             POINT thumb{(client.right - kBarRightMargin) / 2, kBarY};
             ::ClientToScreen(panel, &thumb);
             SendLeftClick(thumb);
             // The press gives the panel the focus.
             ASSERT_TRUE(Poll([&] { return FocusOf(main) == panel; })) << "the press missed";
         }},
        {"the value box left with Escape",
         [this] {
             HWND panel = ParameterPanel();
             ASSERT_NE(panel, nullptr);
             RECT client;
             ::GetClientRect(panel, &client);
             POINT box{client.right - kBarRightMargin + kValueBoxFromBarEnd.x,
                       kValueBoxFromBarEnd.y};
             ::ClientToScreen(panel, &box);
             SendLeftClick(box);
             ASSERT_TRUE(Poll([&] { return FocusOf(main) == panel; })) << "the click missed";
             SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
         }},
        {"the chosen method clicked",
         [this] {
             HWND method = FindControl(main, kEyeCatching);
             ASSERT_NE(method, nullptr);
             ASSERT_EQ(::SendMessageA(method, BM_GETCHECK, 0, 0), BST_CHECKED);
             RECT rc;
             ::GetWindowRect(method, &rc);
             SendLeftClick({rc.left + 6, (rc.top + rc.bottom) / 2});
         }},
        {"the chosen preset clicked",
         [this] {
             const POINT preset = FirstPreset();
             ASSERT_GE(preset.x, 0);
             SendLeftClick(preset);
         },
         [this] {
             // Chosen once before the save: that loads it.
             const POINT preset = FirstPreset();
             ASSERT_GE(preset.x, 0) << "no preset list";
             SendLeftClick(preset);
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
         }},
        {"the chosen weighting profile clicked in HDR Tuning",
         [this] {
             ASSERT_NO_FATAL_FAILURE(ClickStepTab(2, IDC_HDR_ADD_PRESET));
             HWND add = FindControl(main, IDC_HDR_ADD_PRESET);
             ASSERT_NE(add, nullptr);
             // The list sits where its hidden placeholder is; its first row is chosen.
             RECT rc;
             ::GetWindowRect(::GetDlgItem(::GetParent(add), IDC_HDR_PRESET_LIST), &rc);
             HWND list = ::WindowFromPoint({rc.left + 4, rc.top + 4});
             ASSERT_NE(list, nullptr);
             RECT client;
             ::GetClientRect(list, &client);
             POINT row{client.right / 2, kWeightingRowHeight / 2};
             ::ClientToScreen(list, &row);
             SendLeftClick(row);
             ASSERT_NO_FATAL_FAILURE(WaitIdle());
         }},
    };
    const std::vector<std::string> exposures = WriteExposures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(DropExposures(exposures));
        ASSERT_NO_FATAL_FAILURE(WalkTo(3));
        ASSERT_NO_FATAL_FAILURE(c.beforeSave());
        const std::string look = PathIn("look.zelim");
        ASSERT_NO_FATAL_FAILURE(SaveWithCtrlS(look));

        ASSERT_NO_FATAL_FAILURE(c.act());
        AltF4();
        HWND question = nullptr;
        const WindowMatch asking = MessageBoxWindow(kSaveChanges);
        ASSERT_TRUE(Poll([&] { return !program->Running() || (question = program->Find(asking)); },
                         kStepTimeoutMs))
            << "Alt+F4 did not close the program; shown:" << program->Shown();
        if (question) {
            ADD_FAILURE() << "closing asked about a project nothing changed since it was saved";
            ASSERT_NO_FATAL_FAILURE(AnswerBox(question, IDNO));
        }
        EXPECT_EQ(program->WaitForExit(), 0);
        program.reset();
        std::filesystem::remove(look);
    }
}

TEST_F(ProgramSaveChanges, KeysOnTheQuestionKeepTheWorkUnlessNoIsChosen)
{
    enum Route { AltF4Keys, CloseBox, FileNew };
    struct Case {
        const char* name;
        Route route;
        int clickOn;  // a part of the box clicked first, 0 for none
        std::vector<WORD> keys;
        bool exits;  // the program ends, the project unsaved
    } cases[] = {
        {"Alt+F4, Enter", AltF4Keys, 0, {VK_RETURN}, false},
        {"Alt+F4, a click on the heading, Enter", AltF4Keys, IDC_MESSAGE_HEADING, {VK_RETURN}, false},
        {"close box, a click on the body, Enter", CloseBox, IDC_MESSAGE_BODY, {VK_RETURN}, false},
        {"File New, Enter", FileNew, 0, {VK_RETURN}, false},
        {"Alt+F4, Esc", AltF4Keys, IDC_MESSAGE_HEADING, {VK_ESCAPE}, false},
        // Tab from the default Cancel to No: Enter then answers No.
        {"Alt+F4, Tab, Enter", AltF4Keys, IDC_MESSAGE_BODY, {VK_TAB, VK_RETURN}, true},
    };
    const std::string look = Write("look.zelim", "");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenTemplate(look));
    ASSERT_EQ(WaitForTitle(main, "look.zelim - ZELIM"), "look.zelim - ZELIM");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(program->WaitIdle(main)) << "shown:" << program->Shown();
        if (c.route == AltF4Keys) {
            ASSERT_TRUE(Foreground(main));
            AltF4();
        } else {
            ::PostMessageA(main, c.route == CloseBox ? WM_CLOSE : WM_COMMAND,
                           c.route == FileNew ? kFileNew : 0, 0);
        }
        HWND box = Question();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Foreground(box));
        if (c.clickOn) {
            RECT rc;
            ::GetWindowRect(::GetDlgItem(box, c.clickOn), &rc);
            SendLeftClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        }
        // The key goes to the button drawn as the default: the focus is there, on Cancel.
        EXPECT_TRUE(Poll([&] { return FocusOf(box) == ::GetDlgItem(box, IDCANCEL); }, kPollTimeoutMs))
            << "the focus is not on Cancel";
        for (WORD key : c.keys)
            SendKeys({{key, true}, {key, false}});
        if (c.exits) {
            EXPECT_EQ(program->WaitForExit(), 0);
            EXPECT_TRUE(FileText(look).empty()) << "No wrote the template";
            break;
        }
        ASSERT_TRUE(WaitUntilGone(box)) << "the key left the question open";
        ASSERT_TRUE(Poll([&] { return !program->Running() || program->Idle(main); }, kStepTimeoutMs));
        ASSERT_TRUE(program->Running()) << "the key let the project go";
        ASSERT_TRUE(program->WaitIdle(main)) << "shown:" << program->Shown();
        EXPECT_EQ(Title(main), "look.zelim - ZELIM");
        EXPECT_TRUE(FileText(look).empty());
    }
    EXPECT_FALSE(program->Running());
}

namespace {

// Alt+F4 pressed right behind a click that starts a step's work: the step bar's Align while the
// file browser closes with its loader busy on large files, Continue at Load Files as large photos
// load at full size and the Align step aligns them, Continue as the HDR step's work draws its
// panes and then merges under its box. The close waits for the whole of the step's work, its
// alignment too, then asks; the program never goes down under it.
TEST_F(ProgramSaveChanges, AltF4RightBehindAStepsWorkAsksOnceTheWorkIsDone)
{
    constexpr int kOpenBrowser = 1001;
    constexpr int kBrowserClose = 153;
    struct Case {
        const char* name;
        bool browser;  // open on a folder of large photos, its loader busy
        bool largeInputs;
        int walkTo;
        bool aligns;  // the step the click goes to aligns the exposures on opening
    } cases[] = {
        {"the step bar's Align while the browser loads", true, false, 0, true},
        {"Continue at Load Files with large photos", false, true, 0, true},
        {"Continue at HDR Tuning", false, false, 2, false},
    };
    const std::vector<std::string> exposures = WriteExposures();
    const std::string large = PathIn("large");
    ASSERT_TRUE(std::filesystem::create_directories(large));
    for (int i = 0; i < 6; ++i)
        WriteScene("large\\photo" + std::to_string(i) + ".jpg", 3000, 2000, i, 0, 1.0);
    const std::vector<std::string> largeExposures = {
        WriteScene("large-dark.jpg", 3000, 2000, 6, 0, 0.5),
        WriteScene("large-middle.jpg", 3000, 2000, 0, 0, 1.0),
        WriteScene("large-bright.jpg", 3000, 2000, -6, 0, 1.8),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileString("browser", "init", large);
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_NO_FATAL_FAILURE(DropExposures(c.largeInputs ? largeExposures : exposures));
        ASSERT_NO_FATAL_FAILURE(WalkTo(c.walkTo));
        if (c.browser) {
            ASSERT_NO_FATAL_FAILURE(Click(FindControl(main, kOpenBrowser)));
            ASSERT_NE(WaitForChild(main, {kBrowserClose, {}, {}}), nullptr)
                << "the file browser did not open";
        }
        ASSERT_TRUE(Foreground(main));
        if (c.browser) {
            ASSERT_NO_FATAL_FAILURE(programtest::ClickStepTab(main, 1));
        } else {
            SendLeftClick(CentreOf(FindControl(main, kContinueButton)));
        }
        AltF4();
        HWND box = Question();
        ASSERT_NE(box, nullptr) << (program->Running() ? "the close was lost" : program->Ending());
        if (c.aligns) {
            // The pane shows the shift the alignment found, and no run goes on under the question.
            HWND offsetX = FindControl(main, kOffsetXEdit);
            ASSERT_NE(offsetX, nullptr) << "asked before the Align step came";
            EXPECT_NE(TextOf(offsetX), "0") << "asked before the alignment";
            EXPECT_EQ(program->Find(Dialog("Auto-Aligning MTB...")), nullptr)
                << "asked during the alignment";
        }
        ASSERT_NO_FATAL_FAILURE(AnswerBox(box, IDNO));
        EXPECT_EQ(program->WaitForExit(), 0);
        program.reset();
    }
}

// Continue at Load Files as large photos load at full size, and a click on the main window's close
// box right behind it, before the loading box has drawn itself: the box shuts the main window out
// as the click reaches it, and the system refuses it the click. The close waits for the whole
// step, the alignment too, then asks.
TEST_F(ProgramSaveChanges, TheCloseBoxClickedBeforeAStepsBoxIsDrawnAsksAfterTheStep)
{
    const std::vector<std::string> largeExposures = {
        WriteScene("large-dark.jpg", 3000, 2000, 6, 0, 0.5),
        WriteScene("large-middle.jpg", 3000, 2000, 0, 0, 1.0),
        WriteScene("large-bright.jpg", 3000, 2000, -6, 0, 1.8),
    };
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(DropExposures(largeExposures));
    ASSERT_TRUE(Foreground(main));
    const POINT closeBox = CloseBoxPoint(main);
    SendLeftClick(CentreOf(FindControl(main, kContinueButton)));
    SendLeftClick(closeBox);
    HWND question = Question();
    ASSERT_NE(question, nullptr) << (program->Running() ? "the close was lost" : program->Ending());
    // The pane shows the shift the alignment found, and no run goes on under the question.
    HWND offsetX = FindControl(main, kOffsetXEdit);
    ASSERT_NE(offsetX, nullptr) << "asked before the Align step came";
    EXPECT_NE(TextOf(offsetX), "0") << "asked before the alignment";
    EXPECT_EQ(program->Find(Dialog("Auto-Aligning MTB...")), nullptr) << "asked during the alignment";
    ASSERT_NO_FATAL_FAILURE(AnswerBox(question, IDNO));
    EXPECT_EQ(program->WaitForExit(), 0);
}

}  // namespace
