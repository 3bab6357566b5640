// The real program asks before a modified project goes: the close box, File Exit, File New and
// Open Template each bring the save-changes question; Cancel keeps everything, No lets the
// project go unsaved, Yes saves the template to its file first. A template the program refuses
// leaves nothing to ask about.
#include "tests/app/ProgramProcess_win.h"
#include "resources/resource.h"
#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace programtest;

constexpr UINT kFileNew = 57600;
constexpr UINT kOpenTemplate = 57601;
constexpr UINT kFileExit = 57665;
constexpr const char* kSaveChanges = "Save changes";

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

class ProgramSaveChanges : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES)
            << ProgramPath();
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
        folder = testsupport::ProcessTempPath("save-changes");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        WriteTree(saved);
        std::filesystem::remove_all(folder);
    }

    // A file in the test's folder with these bytes; its full path.
    std::string Write(const char* name, const std::string& bytes)
    {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Starts the program and waits for its main window.
    void Start()
    {
        program = std::make_unique<Program>("", std::vector<std::string>{});
        ASSERT_TRUE(program->started);
        main = program->WaitForMainWindow();
        ASSERT_NE(main, nullptr) << "shown:" << program->Shown();
    }
    // Open Template through its file dialog. An empty file is a template that changes nothing,
    // and the opened project counts as modified.
    void OpenTemplate(const std::string& path)
    {
        ::PostMessageA(main, WM_COMMAND, kOpenTemplate, 0);
        HWND dialog = program->WaitFor(FileDialogSpec("Load Project file"));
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

    RegistryValues saved;
    std::filesystem::path folder;
    std::unique_ptr<Program> program;
    HWND main = nullptr;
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
    HWND dialog = program->WaitFor(FileDialogSpec("Load Project file"));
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
