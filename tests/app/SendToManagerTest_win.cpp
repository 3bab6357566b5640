// The send-to list's Windows half: the submenu on real popups, the manager dialog driven through
// its messages, and a real send that starts a program of the tree.
#include "app/CSendToManagerDlg.h"
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "app/HandOff.h"
#include "app/SendToList.h"
#include "platform/fw/CFileDialog.h"
#include "tests/support/TempPaths.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// The shell calls these tests look at: menu reloads; the rest does nothing.
class MenuShell : public IDocShell {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool PeekMessage(ShellMessage&) override { return false; }
    void PostQuitMessage(int) override {}
    bool PreTranslateMessage(ShellMessage&) override { return false; }
    void TranslateAndDispatch(ShellMessage&) override {}
    void OnIdle(int) override {}
    void Beep(int, int) override {}
    bool PlaySoundFile(const char*) override { return false; }
    bool LoadBitmapRgb(int, std::vector<BYTE>&, int&, int&) override { return false; }
    int GetProfileInt(const char*, const char*, int def) override { return def; }
    // Only the resource number is recorded and no menu is built, so the tests fill their own
    // popups through FillMenu.
    void ReloadMenuBar(int menuId) override { menuReloads.push_back(menuId); }
    std::vector<int> menuReloads;
};

// Installs the shell and takes the program's messages around each test.
class SendToWinFixture : public testing::Test {
protected:
    void SetUp() override { GetDocWindows().shell = &shell; }
    // Resetting the whole record drops the pointer to the shell before the fixture goes, together
    // with any hooks a test installed in it.
    void TearDown() override { GetDocWindows() = DocWindows{}; }
    MenuShell shell;
    MessageSinkRecorder messages;
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : messages.shown)
            texts.push_back(shown.text);
        return texts;
    }
};

// Looks the item up by position, not by command. The buffer starts zeroed, so a position without
// text gives an empty string.
std::string MenuText(HMENU menu, int position)
{
    char text[256] = {};
    ::GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// An Edit popup with a "Send Output to..." item whose submenu holds "Manage...".
struct EditPopup {
    HMENU popup = ::CreatePopupMenu();
    HMENU first = ::CreatePopupMenu();
    HMENU second = ::CreatePopupMenu();
    // The second item added without a submenu starts with the same words as the send-to item, so a
    // search by text alone could pick the wrong one. With twice set, another matching submenu
    // follows it.
    explicit EditPopup(bool withSendTo, bool twice = false)
    {
        ::AppendMenuA(popup, MF_STRING, 57643, "&Undo\tCtrl+Z");
        ::AppendMenuA(first, MF_STRING, kSendToManageCommand, "Manage...");
        ::AppendMenuA(second, MF_STRING, kSendToManageCommand, "Manage...");
        if (withSendTo)
            ::AppendMenuA(popup, MF_POPUP, UINT_PTR(first), "Send Output to...");
        ::AppendMenuA(popup, MF_STRING, 32940, "Send Output to Quorrelix");
        if (twice)
            ::AppendMenuA(popup, MF_POPUP, UINT_PTR(second), "Send Output to... (more)");
    }
    ~EditPopup() { ::DestroyMenu(popup); }  // its submenus go with it
};

// Adds to whatever the list holds. The entries share one path, so only the numbered labels tell
// them apart.
void Fill(SendToList& list, int count)
{
    for (int i = 0; i < count; ++i) {
        CString label;
        label.Format("Program %d", i);
        list.ProgramPaths.Add("C:\\p.exe");
        list.MenuLabels.Add(label);
    }
}

TEST(SendToMenuTest, EntriesFollowManageInTheLastSendToSubmenu)
{
    SendToList list;
    Fill(list, 14);
    EditPopup edit(true);
    list.FillMenu(edit.popup);
    // Fourteen entries plus "Manage...", which keeps position 0.
    ASSERT_EQ(::GetMenuItemCount(edit.first), 15);
    EXPECT_EQ(MenuText(edit.first, 0), "Manage...");
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        // Position and command differ by one step: entry 0 sits at position 1 and has the command
        // kSendToFirstCommand.
        EXPECT_EQ(int(::GetMenuItemID(edit.first, i + 1)), kSendToFirstCommand + i);
        EXPECT_EQ(MenuText(edit.first, i + 1), "Program " + std::to_string(i));
        const UINT state = ::GetMenuState(edit.first, UINT(i + 1), MF_BYPOSITION);
        // The document serves twelve entries; the rest are shown but cannot be chosen.
        EXPECT_EQ((state & MF_GRAYED) != 0, i >= 12);
    }

    // With two matching submenus only the later one is filled; the first keeps its single item.
    EditPopup two(true, true);
    list.FillMenu(two.popup);
    EXPECT_EQ(::GetMenuItemCount(two.first), 1);
    EXPECT_EQ(::GetMenuItemCount(two.second), 15);

    // Without a send-to submenu, nothing is added to the popup itself, which keeps its two plain
    // items, nor to the submenu that was never attached.
    EditPopup none(false);
    list.FillMenu(none.popup);
    EXPECT_EQ(::GetMenuItemCount(none.popup), 2);
    EXPECT_EQ(::GetMenuItemCount(none.first), 1);

    // An empty list adds neither an entry nor a separator.
    SendToList empty;
    EditPopup bare(true);
    empty.FillMenu(bare.popup);
    EXPECT_EQ(::GetMenuItemCount(bare.first), 1);
}

// LB_GETTEXT is given no buffer size, so the lines used in these tests must stay below 512
// characters. An index with no line leaves the zeroed buffer alone and gives an empty string.
std::string ListLine(HWND dlg, int index)
{
    HWND box = ::GetDlgItem(dlg, kSendToListBox);
    char text[512] = {};
    ::SendMessageA(box, LB_GETTEXT, WPARAM(index), LPARAM(text));
    return text;
}

int ListCount(HWND dlg)
{
    return int(::SendMessageA(::GetDlgItem(dlg, kSendToListBox), LB_GETCOUNT, 0, 0));
}

std::string Field(HWND dlg, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// Sends the notification a button would send, without any mouse input. SendMessage returns only
// after the dialog has handled it, so the next line of a script already sees the result.
void Click(HWND dlg, int id)
{
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
}

// LB_SETCURSEL moves the selection without notifying the parent. The LBN_SELCHANGE that a user's
// click would cause is therefore sent by hand, and with it the dialog loads the entry into its
// fields.
void Select(HWND dlg, int index)
{
    HWND box = ::GetDlgItem(dlg, kSendToListBox);
    ::SendMessageA(box, LB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kSendToListBox, LBN_SELCHANGE), LPARAM(box));
}

class SendToManagerWinTest : public SendToWinFixture {
protected:
    void SetUp() override
    {
        SendToWinFixture::SetUp();
        path = testsupport::ProcessTempPath("manager-sendto.lib").string();
        // remove_all also clears a folder, which the failed-write test puts at this path.
        fs::remove_all(path);
        list.SetFilePath(path.c_str());
        // This entry is in memory only. A test that needs it on file has to save the list first.
        list.ProgramPaths.Add("D:\\Tools\\viewer.exe");
        list.MenuLabels.Add("Viewer");
    }
    void TearDown() override
    {
        fs::remove_all(path);
        SendToWinFixture::TearDown();
    }
    // Runs the manager; script works on the open dialog.
    BOOL Run(std::function<void(HWND)> script)
    {
        // The responder must be in place before RunManager, which does not return until the dialog
        // has ended. For the same reason each script has to close the dialog itself.
        ScriptedResponder responder(std::move(script));
        const BOOL result = list.RunManager();
        // Guards against a dialog that never opened, where the checks inside the script would
        // simply not have run.
        EXPECT_TRUE(responder.done);
        return result;
    }
    std::string path;
    SendToList list;
};

TEST_F(SendToManagerWinTest, AddThenCloseDropsPlaceholdersWritesAndReloads)
{
    // The script only collects what it sees; the comparison waits until the dialog is closed, so
    // the order of these entries must match the expected list.
    std::vector<std::string> seen;
    const BOOL closed = Run([&](HWND dlg) {
        char caption[64] = {};
        ::GetWindowTextA(dlg, caption, sizeof caption);
        seen.push_back(caption);
        seen.push_back(ListLine(dlg, 0));
        Click(dlg, kSendToAddButton);
        Click(dlg, kSendToAddButton);
        seen.push_back(std::to_string(ListCount(dlg)));
        seen.push_back(ListLine(dlg, 2));
        seen.push_back(std::to_string(::SendMessageA(::GetDlgItem(dlg, kSendToListBox), LB_GETCURSEL, 0, 0)));
        seen.push_back(Field(dlg, kSendToLabelEdit) + "|" + Field(dlg, kSendToPathEdit));
        ::RedrawWindow(dlg, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The redraw before this has already painted the dialog and its children, so the picture
        // does not depend on paint messages still waiting.
        SaveScreenshot(dlg, "sendto-manager");
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(closed);
    const std::vector<std::string> expected = {
        "Send to...", "Viewer (D:\\Tools\\viewer.exe)", "3", "<empty> (<empty>)", "2",
        "<empty>|<empty>"};
    EXPECT_EQ(seen, expected);
    // Both placeholders are gone once the dialog is closed, and only the entry from SetUp is left.
    EXPECT_EQ(list.ProgramPaths.GetSize(), 1);
    EXPECT_EQ(shell.menuReloads, std::vector<int>{kSendToMenuResource});
    SendToList back;
    back.SetFilePath(path.c_str());
    ASSERT_TRUE(back.LoadOrSave(1));
    ASSERT_EQ(back.ProgramPaths.GetSize(), 1);
    EXPECT_STREQ(back.MenuLabels[0], "Viewer");
}

TEST_F(SendToManagerWinTest, ApplyNeedsBothFieldsAndASelection)
{
    std::vector<std::string> lines;
    // The script ends by posting IDCANCEL, so it can return before the dialog closes. Only the
    // collected lines matter here, not the result of the run.
    Run([&](HWND dlg) {
        // No selection: the fields are kept out of the list, which is only refreshed.
        ::SetDlgItemTextA(dlg, kSendToLabelEdit, "Editor");
        ::SetDlgItemTextA(dlg, kSendToPathEdit, "E:\\edit.exe");
        Click(dlg, kSendToApplyButton);
        lines.push_back(ListLine(dlg, 0));
        // Selecting the line loads the entry over the text typed above, which the next line
        // records as "Viewer|D:\Tools\viewer.exe".
        Select(dlg, 0);
        lines.push_back(Field(dlg, kSendToLabelEdit) + "|" + Field(dlg, kSendToPathEdit));
        // An empty field changes nothing.
        ::SetDlgItemTextA(dlg, kSendToLabelEdit, "");
        ::SetDlgItemTextA(dlg, kSendToPathEdit, "E:\\edit.exe");
        Click(dlg, kSendToApplyButton);
        lines.push_back(ListLine(dlg, 0));
        // Selecting again makes sure that the empty path is the only reason for the next Apply to
        // be refused, and not a selection lost in a refresh.
        Select(dlg, 0);
        ::SetDlgItemTextA(dlg, kSendToLabelEdit, "Editor");
        ::SetDlgItemTextA(dlg, kSendToPathEdit, "");
        Click(dlg, kSendToApplyButton);
        lines.push_back(ListLine(dlg, 0));
        // Both fields and a selection: the entry takes them.
        Select(dlg, 0);
        ::SetDlgItemTextA(dlg, kSendToLabelEdit, "Editor");
        ::SetDlgItemTextA(dlg, kSendToPathEdit, "E:\\edit.exe");
        Click(dlg, kSendToApplyButton);
        lines.push_back(ListLine(dlg, 0));
        // Remove keeps the fields' text.
        Select(dlg, 0);
        Click(dlg, kSendToRemoveButton);
        // The count falls to 0 while the label field still reads "Editor".
        lines.push_back(std::to_string(ListCount(dlg)));
        lines.push_back(Field(dlg, kSendToLabelEdit));
        ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    const std::vector<std::string> expected = {
        "Viewer (D:\\Tools\\viewer.exe)", "Viewer|D:\\Tools\\viewer.exe",
        "Viewer (D:\\Tools\\viewer.exe)", "Viewer (D:\\Tools\\viewer.exe)",
        "Editor (E:\\edit.exe)", "0", "Editor"};
    EXPECT_EQ(lines, expected);
}

// The entries as the list holds them, as a fresh read of the file gives them and as a menu load
// shows them in the submenu (label and command of each line after "Manage...").
struct SendToViews {
    // The order matters: ViewsOf fills these members by position.
    std::vector<std::string> list, file, submenu;
};

std::vector<std::string> EntryLines(const SendToList& list)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < list.ProgramPaths.GetSize(); ++i)
        lines.push_back(std::string(list.MenuLabels[i]) + "=" + std::string(list.ProgramPaths[i]));
    return lines;
}

// The submenu is filled from the file, as a menu load does, but its paths are looked up in the
// list in memory, as a send does. If the two drift apart, the lines show it: with Viewer removed
// from memory but still on file, the first line would read "Viewer=D:\Tools\editor.exe".
SendToViews ViewsOf(const SendToList& list, const std::string& path)
{
    SendToViews views{EntryLines(list), {}, {}};
    SendToList file;
    file.SetFilePath(path.c_str());
    // When the file cannot be loaded, its view stays empty and the submenu gets no entries.
    if (file.LoadOrSave(1))
        views.file = EntryLines(file);
    EditPopup edit(true);
    file.FillMenu(edit.popup);
    // Starts at 1 to pass over "Manage...".
    for (int i = 1; i < ::GetMenuItemCount(edit.first); ++i) {
        // Turns the command back into an index: kSendToFirstCommand + 2 gives entry 2.
        const int entry = int(::GetMenuItemID(edit.first, i)) - kSendToFirstCommand;
        // What the command of this line sends to: the list's entry of that number.
        views.submenu.push_back(MenuText(edit.first, i) + "=" +
                                std::string(list.GetProgramPath(entry)));
    }
    return views;
}

// The painted close box in the dark dialog's caption band.
void ClickCloseBox(HWND dlg)
{
    RECT rc;
    ::GetClientRect(dlg, &rc);
    // The caption band is painted inside the client area, so the point is in client coordinates:
    // 12 pixels in from the right edge and 10 down from the top.
    const LPARAM at = MAKELPARAM(rc.right - 12, 10);
    ::PostMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(dlg, WM_LBUTTONUP, 0, at);
}

// The key goes to the list box, which has the focus, and not straight to the dialog. It is posted
// because the step that turns Escape into IDCANCEL belongs to the message loop, which a sent
// message would bypass.
void PressEscape(HWND dlg)
{
    HWND focus = ::GetDlgItem(dlg, kSendToListBox);
    ::SetFocus(focus);
    ::PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

TEST_F(SendToManagerWinTest, EditsLeftByEscapeOrTheCloseBoxAreUndone)
{
    const struct {
        const char* way;
        void (*end)(HWND);
    } cases[] = {{"Escape", PressEscape}, {"close box", ClickCloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Both passes share the fixture's list, so each one starts by building and saving the same
        // three entries.
        list.ProgramPaths.RemoveAll();
        list.MenuLabels.RemoveAll();
        for (const char* name : {"Viewer", "Editor", "Printer"}) {
            list.ProgramPaths.Add(CString("D:\\Tools\\") + name + ".exe");
            list.MenuLabels.Add(name);
        }
        ASSERT_TRUE(list.LoadOrSave(0));
        const SendToViews before = ViewsOf(list, path);
        // Checks the starting point: three entries, and all three views in agreement. A difference
        // found later must then come from the dialog.
        ASSERT_EQ(before.list.size(), 3u);
        ASSERT_EQ(before.file, before.list);
        ASSERT_EQ(before.submenu, before.list);
        const BOOL closed = Run([&](HWND dlg) {
            Select(dlg, 0);
            Click(dlg, kSendToRemoveButton);
            Click(dlg, kSendToAddButton);
            Select(dlg, 1);
            ::SetDlgItemTextA(dlg, kSendToLabelEdit, "Renamed");
            ::SetDlgItemTextA(dlg, kSendToPathEdit, "E:\\renamed.exe");
            Click(dlg, kSendToApplyButton);
            c.end(dlg);
        });
        EXPECT_FALSE(closed);
        EXPECT_TRUE(shell.menuReloads.empty());
        const SendToViews after = ViewsOf(list, path);
        EXPECT_EQ(after.list, before.list);
        // The file is compared with the list as it was before the dialog, so edits written while
        // the dialog was open would show here too.
        EXPECT_EQ(after.file, before.list);
        // Each submenu line still sends to the program it names.
        EXPECT_EQ(after.submenu, before.list);
    }
}

TEST_F(SendToManagerWinTest, RemoveThenCloseSavesTheRemoval)
{
    list.ProgramPaths.Add("D:\\Tools\\editor.exe");
    list.MenuLabels.Add("Editor");
    // Saves both entries first, so that the file can only lose Viewer by being written again when
    // the dialog closes.
    ASSERT_TRUE(list.LoadOrSave(0));
    const BOOL closed = Run([](HWND dlg) {
        Select(dlg, 0);
        Click(dlg, kSendToRemoveButton);
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(shell.menuReloads, std::vector<int>{kSendToMenuResource});
    const SendToViews after = ViewsOf(list, path);
    const std::vector<std::string> kept = {"Editor=D:\\Tools\\editor.exe"};
    EXPECT_EQ(after.list, kept);
    EXPECT_EQ(after.file, kept);
    EXPECT_EQ(after.submenu, kept);
}

TEST_F(SendToManagerWinTest, BrowseTakesThePickedProgram)
{
    // Answers the file dialog with a picked path and records what was asked for, so no real file
    // dialog has to be worked.
    FileDialogScript files({FileDialogAnswer::Ok("D:\\Tools\\other.exe")});
    std::string field;
    Run([&](HWND dlg) {
        ::SetDlgItemTextA(dlg, kSendToLabelEdit, "Typed");
        Click(dlg, kSendToBrowseButton);
        // Browsing replaces the path only; the label typed before it stays.
        field = Field(dlg, kSendToPathEdit) + "|" + Field(dlg, kSendToLabelEdit);
        ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(field, "D:\\Tools\\other.exe|Typed");
    ASSERT_EQ(files.requests.size(), 1u);
    const FileDialogRequest& r = files.requests[0];
    EXPECT_TRUE(r.open);
    EXPECT_STREQ(r.title, "Path to External Program");
    EXPECT_STREQ(r.filter, "Executable File (*.exe)|*.exe||");
    EXPECT_STREQ(r.fileName, "*.exe");
    EXPECT_STREQ(r.defaultExt, "exe");
    // Tests the single bit, since other flags may be set beside it.
    EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
}

TEST_F(SendToManagerWinTest, AFailedWriteIsReported)
{
    fs::create_directories(path + "\\inside");  // a folder where the file should be
    // Closing with IDOK saves even when nothing was edited, so the write fails here without any
    // change to the list.
    const BOOL closed = Run([](HWND dlg) { Click(dlg, IDOK); });
    EXPECT_TRUE(closed);
    // The failure is told once, not once for each attempt or entry.
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].rfind("Error\nThe send-to list could not be saved to\n", 0), 0u);
    EXPECT_TRUE(list.HasUnsavedEdits());
}

// The recorder program beside the test program.
std::string RecorderPath()
{
    // Starts from the running program's own path, so the recorder is found whatever the current
    // folder is.
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    return (fs::path(self).parent_path() / "zelim_args_recorder.exe").string();
}

using RealSendTest = SendToWinFixture;

TEST_F(RealSendTest, StartsTheProgramWithTheQuotedBitmap)
{
    const std::string recorder = RecorderPath();
    // Stops here when the recorder is not there; otherwise its absence would only show as a long
    // wait for a record that never comes.
    ASSERT_TRUE(fs::exists(recorder)) << recorder;
    const std::string argsFile = recorder + ".args";
    // A record left by an earlier run would end the wait below at once and be taken for this one.
    fs::remove(argsFile);
    SendToList list;
    // Ties the document's send command to this list, so it has to come before OnSendTo.
    InstallSendToHooks(GetDocWindows(), list);
    list.ProgramPaths.Add(recorder.c_str());
    list.MenuLabels.Add("Recorder");
    auto doc = std::make_unique<CZELIMDoc>();
    doc->AddInputFile(nullptr, "C:\\in\\a.jpg", 0.0, "");
    // Nothing is marked as needing work and the step is set to tone mapping, so the result filled
    // in by hand below is what gets sent. The input file only has to have a name.
    doc->NeedReload = doc->NeedRealign = doc->NeedNewHDR = doc->NeedToneMap = 0;
    doc->Step = kStepToneMap;
    CQuickBitmap& result = doc->ToneMapper.ToneMappedResult;
    // In a 24-bit BMP a row of 5 pixels takes 15 bytes and is padded to 16, so a mistake in the
    // padding would shift the second row.
    result.Create(5, 2);
    // The first channel grows with x, the second with y and the third is constant, so swapped axes
    // or channels would show. The largest value is 200, which still fits in a byte.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            result.SetPixel(x, y, 50.0 * x, 100.0 * y, 30.0);
    // The first command means entry 0, the recorder.
    doc->OnSendTo(kSendToFirstCommand);
    EXPECT_TRUE(Texts().empty());
    // The program runs on its own; wait for its record.
    for (int i = 0; i < 500 && !fs::exists(argsFile); ++i)
        ::Sleep(20);
    // The loop above gives up after 500 waits of 20 ms, about ten seconds. A program that wrote
    // nothing by then fails the test here.
    ASSERT_TRUE(fs::exists(argsFile));
    std::string line;
    {
        // The inner block closes the stream, since Windows would not let the file be removed
        // further down while it is still open.
        std::ifstream in(argsFile, std::ios::binary);
        line.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string bitmap(MakeTempFilePath("zelimoutput.bmp"));
    const std::string quoted = "\"" + bitmap + "\"";
    // Must come first: the sizes are unsigned, so on a shorter line the subtraction below would
    // wrap round to a huge start position.
    ASSERT_GE(line.size(), quoted.size());
    // Only the end of the line is compared, because the path of the program before it is not what
    // is tested. The quotes keep a temporary path with spaces together as one argument.
    EXPECT_EQ(line.substr(line.size() - quoted.size()), quoted) << line;
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(bitmap.c_str(), kFileTypeNone, 0), kImageOk);
    ASSERT_EQ(back.Width, 5u);
    ASSERT_EQ(back.Height, 2u);
    // The pointer moves 3 bytes a pixel and is not realigned between rows, so the loaded pixels
    // are expected to be packed without padding.
    const BYTE* p = back.GetPixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x, p += 3)
            EXPECT_TRUE(p[0] == 50 * x && p[1] == 100 * y && p[2] == 30) << x << "," << y;
    fs::remove(argsFile);
    // The started program took the front: without a window manager nothing hands it back when
    // the program ends, and the boxes of the tests after this one would wait for the user.
    EXPECT_TRUE(ComeBackToThisProgram());
}

}  // namespace
