// The system's file dialogs behind CFileDialog, answered through their own windows.
#include "platform/fw/CFileDialog.h"
#include "tests/support/TempPaths.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Runs CFileDialog against the dialogs Windows shows, while a ScriptedResponder gets the dialog's
// window and fills it in or cancels it. The responder has to be set up before DoModal, which does
// not return until the dialog has closed. Choose enters a name and presses the button, and
// FolderWithFiles gives the tests that need a path a temporary folder with known contents.
constexpr int kNameCombo = 0x47C;
constexpr int kNameEdit = 0x480;

// Types the name into the dialog's file-name box and presses Open or Save.
void Choose(HWND dialog, const std::string& name)
{
    // SetDlgItemTextA fails without effect for an id the dialog lacks, so both can be tried. The
    // button press is posted, not sent, so the responder returns before the dialog handles it.
    for (int id : {kNameCombo, kNameEdit})
        ::SetDlgItemTextA(dialog, id, name.c_str());
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// The two files really exist on disk because OFN_FILEMUSTEXIST rejects names that do not.
struct FolderWithFiles {
    std::filesystem::path folder = testsupport::ProcessTempPath("file-dialog");
    FolderWithFiles()
    {
        std::filesystem::create_directories(folder);
        for (const char* name : {"a.exe", "b.exe"})
            std::ofstream(folder / name) << "x";
    }
    ~FolderWithFiles()
    {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

TEST(CFileDialogWinTest, OpenDialogShowsTitleAndReturnsTheChosenPath)
{
    FolderWithFiles files;
    const std::string dir = files.folder.string();
    std::string title;
    // Runs while DoModal is still waiting, so title is filled by the time it is checked.
    ScriptedResponder responder([&](HWND dialog) {
        char text[128] = {};
        ::GetWindowTextA(dialog, text, sizeof text);
        title = text;
        Choose(dialog, "a.exe");
    });
    CFileDialog dlg(TRUE, "*.exe", "*.exe", OFN_FILEMUSTEXIST, "Executable File (*.exe)|*.exe||");
    dlg.m_ofn.lpstrTitle = "Path to External Program";
    // lpstrInitialDir only points at the text, so dir has to outlive DoModal.
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(responder.done);
    EXPECT_EQ("Path to External Program", title);
    EXPECT_STRCASEEQ((dir + "\\a.exe").c_str(), dlg.GetPathName());
    EXPECT_STREQ("a.exe", dlg.GetFileName());
}

TEST(CFileDialogWinTest, CancelChoosesNothing)
{
    ScriptedResponder responder([](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    CFileDialog dlg(FALSE, "*.zelim", "Untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "ZELIM6 Template (*.zelim)|*.zelim||");
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // IDCANCEL alone could also come from a dialog that never opened; done tells the two apart.
    EXPECT_TRUE(responder.done);
}

TEST(CFileDialogWinTest, SaveDialogAddsTheDefaultExtension)
{
    FolderWithFiles files;
    const std::string dir = files.folder.string();
    // The folder holds only a.exe and b.exe, so look.zelim is new and no overwrite question comes
    // up.
    ScriptedResponder responder([](HWND dialog) { Choose(dialog, "look"); });
    CFileDialog dlg(FALSE, "*.zelim", "Untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "ZELIM6 Template (*.zelim)|*.zelim||");
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STRCASEEQ((dir + "\\look.zelim").c_str(), dlg.GetPathName());
}

TEST(CFileDialogWinTest, MultiSelectReturnsEveryFile)
{
    FolderWithFiles files;
    const std::string dir = files.folder.string();
    // Several names are typed in quotes with a space between them.
    ScriptedResponder responder([](HWND dialog) { Choose(dialog, "\"a.exe\" \"b.exe\""); });
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                    "All (*.*)|*.*||");
    char buffer[2048] = {};
    dlg.m_ofn.lpstrFile = buffer;
    dlg.m_ofn.nMaxFile = sizeof buffer;
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    ASSERT_EQ(IDOK, dlg.DoModal());
    std::vector<std::string> chosen;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        chosen.push_back(dlg.GetNextPathName(pos).GetString());
    ASSERT_EQ(2u, chosen.size());
    EXPECT_STRCASEEQ((dir + "\\a.exe").c_str(), chosen[0].c_str());
    EXPECT_STRCASEEQ((dir + "\\b.exe").c_str(), chosen[1].c_str());
}

}  // namespace
