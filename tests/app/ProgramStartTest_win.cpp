// The real program started by this test: command-line arguments and the environment open or
// switch nothing (a file named is told of), the program folder is noted in the profile, and
// built with a profile that refuses writes and with a file where the user-data folder goes the
// main window still comes, alone, closes with 0 and changes nothing. A first start comes to idle
// alone; each step of a start that fails, a crash and an exception nothing handled end with a
// message and a non-zero code.
#include "tests/app/ProgramTest_win.h"
#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace programtest;

std::string DocumentsFolder()
{
    char path[MAX_PATH] = {};
    ::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
    return path;
}

// Some tests start the program with arguments, or the build whose profile refuses writes.
class ProgramStart : public ProgramTest {};

}  // namespace

TEST_F(ProgramStart, CommandLineOpensNothingTellsOfAFileAndTheProgramFolderIsNoted)
{
    const auto file = testsupport::ProcessTempPath("start") / "scene.wqb";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "not a project";
    const std::string missing = (file.parent_path() / "gone.zelim").string();
    struct Case {
        std::string arguments;
        std::string named;  // the file the message names; empty: no message
        const char* error;  // the system's error the message gives, if any
    } cases[] = {
        {"\"" + file.string() + "\" /p", file.string(), nullptr},
        {"\"" + missing + "\"", missing, "(error 2: "},
        {"/p /dde", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        SetProfileString("Settings", "path", "C:\\elsewhere");
        // The program reads no switch from its environment: a name a test build once used is
        // nothing to it.
        Program program(c.arguments, {"ZELIM_PROFILE_READ_ONLY=1"});
        ASSERT_TRUE(program.started);
        if (!c.named.empty()) {
            // Told once the main window shows, which then holds an empty project.
            HWND box = program.WaitFor(MessageBoxWindow("File not opened"));
            ASSERT_NE(box, nullptr) << "no message; shown:" << program.Shown();
            EXPECT_NE(program.Find({kMainClass, "Untitled - ZELIM", {}}), nullptr);
            const std::string body = TextOf(::GetDlgItem(box, IDC_MESSAGE_BODY));
            EXPECT_EQ(body.rfind(c.named, 0), 0u) << body;
            EXPECT_EQ(body.find("(error") != std::string::npos, c.error != nullptr) << body;
            if (c.error)
                EXPECT_NE(body.find(c.error), std::string::npos) << body;
            EXPECT_NE(body.find("started with a new project"), std::string::npos) << body;
            ASSERT_TRUE(Answer(box, IDOK));
        }
        EXPECT_EQ(program.RunToClose(), 0);

        const std::string programFolder =
            ProgramPath().substr(0, ProgramPath().find_last_of('\\'));
        EXPECT_EQ(_stricmp(ProfileString("Settings", "path").c_str(), programFolder.c_str()), 0)
            << ProfileString("Settings", "path") << " vs " << programFolder;
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a project");
    EXPECT_EQ(::GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ProgramStart, RefusedProfileAndBlockedUserFolderChangeNothing)
{
    // Values from before: a recent file, an odd-typed value the program reads, and a setting.
    SetProfileString("Settings", "path", "C:\\elsewhere");
    SetProfileString("Recent File List", "File1", "C:\\old\\one.zelim");
    WriteTree({{std::string(kProfileKey) + "\\Settings\\LiveUpdate", {REG_SZ, std::string("x\0", 2)}},
               {std::string(kProfileKey) + "\\Settings\\RawProc2", {REG_DWORD, std::string("\2\0\0\0", 4)}}});
    RegistryValues before;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, before);

    // A file where the user-data folder goes, when no such folder exists already.
    const std::string userFolder = DocumentsFolder() + "\\ZELIM6";
    bool placedFile = false;
    if (::GetFileAttributesA(userFolder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::ofstream(userFolder, std::ios::binary) << "user file";
        placedFile = true;
    }

    ASSERT_NE(::GetFileAttributesA(ReadOnlyProfileProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
    Program program("", {}, ReadOnlyProfileProgramPath());
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.RunToClose(), 0);

    RegistryValues after;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, after);
    EXPECT_EQ(after, before);
    if (placedFile) {
        std::ifstream in(userFolder, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "user file");
        in.close();
        ::DeleteFileA(userFolder.c_str());
    }
}

TEST_F(ProgramStart, MenuCommandsReachTheirDialogs)
{
    // The template commands of the application's and the document's command maps, and the
    // send-to manager the start-up hooks up; each dialog is cancelled, which writes nothing.
    struct Case {
        UINT command;
        const char* dialogTitle;
    } cases[] = {
        {57601, "Load Project file"},
        {57603, "Save Template"},  // an untitled project has no file yet
        {57604, "Save Template"},
        {32942, "Send to..."},
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ::PostMessageA(main, WM_COMMAND, c.command, 0);
        HWND dialog = program->WaitFor(Dialog(c.dialogTitle));
        ASSERT_NE(dialog, nullptr) << "no \"" << c.dialogTitle << "\" dialog; shown:"
                                   << program->Shown();
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntilGone(dialog));
    }
    EXPECT_EQ(program->CloseAndWait(main), 0);
}

TEST_F(ProgramStart, SavedTemplateIsRememberedAsRecentFile)
{
    ASSERT_NO_FATAL_FAILURE(MakeFolder("start-save"));
    const std::string target = PathIn("look.zelim");

    ASSERT_NO_FATAL_FAILURE(Start());
    ::PostMessageA(main, WM_COMMAND, 57604, 0);
    HWND dialog = program->WaitFor(FileDialogWindow("Save Template"));
    ASSERT_NE(dialog, nullptr) << "no file dialog; shown:" << program->Shown();
    ASSERT_TRUE(AnswerFileDialog(dialog, target));
    EXPECT_EQ(program->CloseAndWait(main), 0);

    std::ifstream in(target, std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, "ZELIM6  ");
    // The recent-file list is written at exit with the saved file first.
    EXPECT_EQ(_stricmp(ProfileString("Recent File List", "File1").c_str(), target.c_str()), 0)
        << ProfileString("Recent File List", "File1");
    EXPECT_EQ(_stricmp(ProfileString("Document", "outPath").c_str(), folder.c_str()), 0)
        << ProfileString("Document", "outPath");
}

namespace {

// The system's message box of the program: its caption is the program's name and its text sits
// in the box's text control.
constexpr int kMessageBoxTextId = 0xFFFF;
WindowMatch SystemMessageBox()
{
    return {kDialogClass, "ZELIM6", {kMessageBoxTextId, "Static", {}}};
}

}  // namespace

TEST_F(ProgramStart, AFailedStartACrashOrAnExceptionNothingHandledEndsWithAMessage)
{
    // A failed start ends with 1; a crash with the exception's code.
    struct Case {
        const char* fault;
        const char* said;  // the message's beginning
        long exitCode;     // 0: any but 0
    } cases[] = {
        {"/crash", "ZELIM6 stopped after an internal error (exception 0xC0000005 at ", 0},
        {"/throw", "ZELIM6 stopped after an internal error (an exception nothing handled).", 0},
        {"/start", "ZELIM6 could not start.\nStart-up stopped on an unexpected error.", 1},
        {"/document", "ZELIM6 could not start.\nThe document could not be made (error 8", 1},
        {"/frame", "ZELIM6 could not start.\nThe main window could not be created", 1},
        {"/project", "ZELIM6 could not start.\nThe new project could not be set up.", 1},
        {"/shell", "ZELIM6 could not start.\nThe new project could not be opened.", 1},
    };
    const std::string faulty = ModuleFolder() + "\\ZELIM6StartFaults.exe";
    ASSERT_NE(::GetFileAttributesA(faulty.c_str()), INVALID_FILE_ATTRIBUTES) << faulty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Program program(c.fault, {}, faulty);
        ASSERT_TRUE(program.started);
        HWND box = program.WaitFor(SystemMessageBox());
        ASSERT_NE(box, nullptr) << "no message; shown:" << program.Shown()
                                << "; exit code " << program.WaitForExit(0);
        const std::string text = TextOf(::GetDlgItem(box, kMessageBoxTextId));
        EXPECT_EQ(text.rfind(c.said, 0), 0u) << text;
        ASSERT_TRUE(Answer(box, IDOK));
        const long code = program.WaitForExit();
        EXPECT_FALSE(program.Running());
        if (c.exitCode != 0)
            EXPECT_EQ(code, c.exitCode);
        else
            EXPECT_NE(code, 0);
    }
}

// A crash while the process heap is locked, by another thread or by the faulting one, leaves no
// heap for a message box; the program still ends with the crash's code within seconds.
TEST_F(ProgramStart, ACrashHoldingTheHeapEndsWithItsCodeInSeconds)
{
    constexpr DWORD kEndLimitMs = 20000;  // the box is given 5 s, the rest is a busy machine's
    const std::string faulty = ModuleFolder() + "\\ZELIM6StartFaults.exe";
    ASSERT_NE(::GetFileAttributesA(faulty.c_str()), INVALID_FILE_ATTRIBUTES) << faulty;
    for (const char* fault : {"/heldheap", "/ownheap"}) {
        SCOPED_TRACE(fault);
        Program program(fault, {}, faulty);
        ASSERT_TRUE(program.started);
        // The fault comes in the first idle pass after the main window shows.
        HWND main = program.WaitForMainWindow();
        const DWORD faulted = ::GetTickCount();
        const long code = program.WaitForExit(kEndLimitMs);
        EXPECT_EQ(code, long(EXCEPTION_ACCESS_VIOLATION))
            << (main ? "" : "no main window; ") << "ended after "
            << ::GetTickCount() - faulted << " ms; shown:" << program.Shown();
    }
}

TEST_F(ProgramStart, AFirstStartComesToIdleAloneAndKeepsItsFirstLayout)
{
    // No settings: the first run saves the pane arrangement and fills the user's folders.
    ClearProfile();
    const DWORD start = ::GetTickCount();
    Program program("", {});
    ASSERT_TRUE(program.started);
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr) << "no main window; shown:" << program.Shown() << "; exit code "
                             << program.WaitForExit(0);
    const DWORD shownMs = ::GetTickCount() - start;
    ASSERT_TRUE(program.WaitIdle(main)) << "the program stays busy; shown:" << program.Shown();
    const DWORD idleMs = ::GetTickCount() - start;
    // For runs that compare starts: the times to the window and to the idle program.
    RecordProperty("window_ms", int(shownMs));
    RecordProperty("idle_ms", int(idleMs));
    std::printf("first start: window after %lu ms, idle after %lu ms\n",
                static_cast<unsigned long>(shownMs), static_cast<unsigned long>(idleMs));
    for (HWND other : program.Windows())
        EXPECT_EQ(other, main) << "another window: " << ClassOf(other) << " \"" << Title(other)
                               << "\"";

    RegistryValues values;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, values);
    const auto layoutSaved = values.find(std::string(kProfileKey) + "\\Settings\\Layoutsave");
    ASSERT_NE(layoutSaved, values.end());
    EXPECT_EQ(layoutSaved->second, std::make_pair(DWORD(REG_DWORD), std::string("\1\0\0\0", 4)));
    EXPECT_EQ(program.CloseAndWait(main), 0);
}
