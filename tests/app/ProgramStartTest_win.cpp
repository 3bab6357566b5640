// The real program started by this test: command-line arguments and the environment open or
// switch nothing, the program folder is noted in the profile, and built with a profile that
// refuses writes and with a file where the user-data folder goes the main window still comes,
// alone, closes with 0 and changes nothing.
#include "tests/app/ProgramTest_win.h"
#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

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

TEST_F(ProgramStart, CommandLineOpensNothingAndTheProgramFolderIsNoted)
{
    const auto file = testsupport::ProcessTempPath("start") / "scene.wqb";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "not a project";
    SetProfileString("Settings", "path", "C:\\elsewhere");

    // The program reads no switch from its environment: a name a test build once used is
    // nothing to it.
    Program program("\"" + file.string() + "\" /p", {"ZELIM_PROFILE_READ_ONLY=1"});
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.RunToClose(), 0);

    const std::string programFolder = ProgramPath().substr(0, ProgramPath().find_last_of('\\'));
    EXPECT_EQ(_stricmp(ProfileString("Settings", "path").c_str(), programFolder.c_str()), 0)
        << ProfileString("Settings", "path") << " vs " << programFolder;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a project");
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
