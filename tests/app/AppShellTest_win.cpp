// The application shell over the test program's application object: profile strings, the
// recent-file list and template opening; and the template save commands reaching the document
// through the frame's command routing.
#include "tests/app/MainViewTestSupport_win.h"

#include "app/AppShell.h"
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "tests/support/TempPaths.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kShellTestSection = "ShellWiringTest";
// Eight characters, the two trailing spaces included, to match the eight bytes the tests read with
// FileStart.
constexpr const char* kTemplateMagic = "ZELIM6  ";

// Returns at most count bytes. A missing or shorter file gives a shorter string, since only the
// bytes really read are kept, and so the comparison with the magic fails.
std::string FileStart(const std::filesystem::path& path, size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    return bytes.substr(0, size_t(in.gcount()));
}

// A profile value of the test program's key, put back as it was at the end.
class SavedProfileValue {
public:
    // Only the pointers are kept, so section and key must outlive the object; the tests pass
    // literals and constants.
    SavedProfileValue(const char* section, const char* key) : m_section(section), m_key(key)
    {
        // The marker is passed as the default, which tells a value that does not exist from one
        // that is stored empty.
        m_value = AfxGetApp()->GetProfileString(section, key, kAbsent);
    }
    ~SavedProfileValue()
    {
        // A value that existed is written back. One that did not is deleted below, alone, because
        // writing the marker would leave an entry behind.
        if (m_value != kAbsent) {
            AfxGetApp()->WriteProfileString(m_section, m_key, m_value);
            return;
        }
        const std::string key = "Software\\Kestrelvane\\ZELIM6\\" + std::string(m_section);
        ::RegDeleteKeyValueA(HKEY_CURRENT_USER, key.c_str(), m_key);
    }

private:
    // The literal is in two pieces because a hex escape takes every hex digit that follows: in one
    // piece, the "ab" of "absent" would become part of the number.
    static constexpr const char* kAbsent = "\x01" "absent";
    const char* m_section;
    const char* m_key;
    CString m_value;
};

class AppShellWiring : public MainViewFixture {
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        folder = testsupport::ProcessTempPath("appshell");
        // Clears what an earlier run may have left, so a file found in the folder was written by
        // this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GetDocWindows().shell = &shell;
        // The recent-file list exists once the standard settings are loaded.
        AfxGetApp()->LoadStdProfileSettings(4);
    }
    void TearDown() override
    {
        MainViewFixture::TearDown();
        std::filesystem::remove_all(folder);
    }

    CAppShell shell;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(AppShellWiring, ProfileStringsGoThroughTheApplicationsProfile)
{
    // Only "Text" is written below, so it is the only value to put back; "Missing" is just read.
    SavedProfileValue saved(kShellTestSection, "Text");
    EXPECT_STREQ(shell.GetProfileString(kShellTestSection, "Missing", "fallback"), "fallback");
    shell.WriteProfileString(kShellTestSection, "Text", "D:\\Looks");
    // Reading past the shell first shows that it wrote to the application's own profile and not to
    // a store of its own.
    EXPECT_STREQ(AfxGetApp()->GetProfileString(kShellTestSection, "Text", ""), "D:\\Looks");
    EXPECT_STREQ(shell.GetProfileString(kShellTestSection, "Text", "fallback"), "D:\\Looks");

    CWinApp* app = AfxGetApp();
    CWnd* savedMain = app->m_pMainWnd;
    // The shell has to answer null when there is no main window, so that case is tried before the
    // frame takes the place.
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(shell.GetMainWindow(), nullptr);
    app->m_pMainWnd = frame;
    EXPECT_EQ(shell.GetMainWindow(), frame->m_hWnd);
    app->m_pMainWnd = savedMain;
}

TEST_F(AppShellWiring, SaveCommandsReachTheDocumentAndTheRecentList)
{
    // Save As stores the chosen folder under this value, so the one found before the test is kept
    // and put back.
    SavedProfileValue savedFolder("Document", "outPath");
    const std::filesystem::path target = folder / "look.zelim";
    // One answer is scripted, for the first Save As; the second one, further down, finds none left
    // and counts as cancelled.
    FileDialogScript script({FileDialogAnswer::Ok(target.string().c_str())});

    // Save As always asks, saves there and puts the file first in the recent list.
    SendCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(script.requests.size(), 1u);
    EXPECT_FALSE(script.requests[0].open);
    EXPECT_STREQ(script.requests[0].title, "Save Template");
    EXPECT_EQ(FileStart(target, 8), kTemplateMagic);
    EXPECT_STREQ(doc->GetPathName(), target.string().c_str());
    EXPECT_STREQ(AfxGetApp()->GetRecentFile(0), target.string().c_str());
    EXPECT_STREQ(AfxGetApp()->GetProfileString("Document", "outPath", ""),
                 folder.string().c_str());

    // Save with an existing file writes it again without a dialog.
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "old bytes";
    // The file was just filled with other bytes, so finding the magic again proves that it was
    // rewritten. The request count staying at 1 proves that no dialog came up.
    SendCommand(ID_FILE_SAVE);
    EXPECT_EQ(script.requests.size(), 1u);
    EXPECT_EQ(FileStart(target, 8), kTemplateMagic);

    // A cancelled Save As writes nothing and keeps the path.
    std::filesystem::remove(target);
    // The file was removed just before, so its absence afterwards shows that the cancelled command
    // wrote nothing.
    SendCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(script.requests.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_STREQ(doc->GetPathName(), target.string().c_str());
}

TEST_F(AppShellWiring, OpeningATemplateAddsItToTheRecentListOnlyWhenItOpens)
{
    SavedProfileValue savedFolder("Document", "outPath");
    const std::filesystem::path good = folder / "good.zelim";
    const std::filesystem::path bad = folder / "bad.zelim";
    std::ofstream(bad, std::ios::binary) << "not a template at all";
    {
        // The valid template is made by the program's own Save As, which also puts it first in the
        // recent list.
        FileDialogScript script({FileDialogAnswer::Ok(good.string().c_str())});
        SendCommand(ID_FILE_SAVE_AS);
        ASSERT_TRUE(std::filesystem::exists(good));
    }
    // Moves good.zelim off the first place; otherwise the list would look the same whether or not
    // opening it added it.
    AfxGetApp()->AddToRecentFileList("C:\\other.zelim");
    // With the flag cleared, opening another file has no changes to ask about.
    doc->SetModifiedFlag(FALSE);

    EXPECT_FALSE(shell.OpenDocumentFile(bad.string().c_str()));
    // The failed opening must leave the order alone: other.zelim is still first.
    EXPECT_STREQ(AfxGetApp()->GetRecentFile(0), "C:\\other.zelim");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "Error opening file\nThis isn't ZELIM6 Project file");

    EXPECT_TRUE(shell.OpenDocumentFile(good.string().c_str()));
    EXPECT_STREQ(AfxGetApp()->GetRecentFile(0), good.string().c_str());
    // From other, good the list has become good, other: the opened file moved to the front and
    // pushed the other one down a place.
    EXPECT_STREQ(AfxGetApp()->GetRecentFile(1), "C:\\other.zelim");
    EXPECT_STREQ(doc->GetPathName(), good.string().c_str());
}
