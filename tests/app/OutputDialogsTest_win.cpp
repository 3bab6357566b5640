// The save options dialog, the batch options dialog and the folder picker through real
// window messages.
#include "tests/app/OutputFakes.h"

#include "app/CBatchOptionsDlg.h"
#include "app/CSaveFinalDlg.h"
#include "app/ThumbnailOverlay.h"
#include "image/CISImageEx.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CPathDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its contents.
class DialogFolder {
public:
    // The folder is named after the running test, so tests don't share files; outside a test the
    // name ends in "x". Two of these in one test would share one folder, and the second would
    // empty it.
    DialogFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = (fs::temp_directory_path() /
                 (std::string("zelim-dialogs-") + (info ? info->name() : "x")))
                    .string();
        // Clears what a stopped run may have left, so the test starts with an empty folder.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~DialogFolder()
    {
        // The error code keeps a failed removal, such as a file still held open, from throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Path(const std::string& name) const { return m_dir + "\\" + name; }

private:
    std::string m_dir;
};

// A smooth picture in a display bitmap.
void MakePicture(CQuickBitmap& bitmap, int w, int h, int seed)
{
    std::vector<BYTE> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie one after another with three bytes to a pixel and no padding: with w 160,
            // pixel (2, 1) starts at byte (160 + 2) * 3 = 486.
            BYTE* p = &rgb[(size_t(y) * w + x) * 3];
            // The first two bytes rise across and down without wrapping: at w 160 the last column
            // gives 159 * 255 / 160 = 253. The third wraps at 256 and is shifted by the seed, so
            // pictures of different seeds differ.
            p[0] = BYTE(x * 255 / w);
            p[1] = BYTE(y * 255 / h);
            p[2] = BYTE((x + y + seed * 40) & 0xFF);
        }
    bitmap.FromRGB(rgb.data(), w, h);
}

bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

// CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE that a
// user's choice would send follows by hand. Without it the dialog would not react.
void SelectOverlay(HWND dialog, int index)
{
    HWND list = ::GetDlgItem(dialog, 1037);
    ::SendMessageA(list, CB_SETCURSEL, index, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1037, CBN_SELCHANGE), LPARAM(list));
}

// A copy of the bitmap's bytes, four to a pixel, so a state taken now can be compared after the
// bitmap has changed again.
std::vector<BYTE> Pixels(const CQuickBitmap& b)
{
    return std::vector<BYTE>(b.GetBits(), b.GetBits() + size_t(b.GetWidth()) * b.GetHeight() * 4);
}

// Answers questions Yes and records every message.
class YesSink : public IMessageSink {
public:
    // Takes the place of the current message sink for as long as it lives and puts that one back
    // at the end. Several at once must therefore end in the reverse order of their making.
    YesSink() : m_previous(Services().messages) { Services().messages = this; }
    ~YesSink() override { Services().messages = m_previous; }
    int ShowMessage(const char* text, UINT) override
    {
        texts.emplace_back(text);
        return IDYES;
    }
    std::vector<std::string> texts;

private:
    IMessageSink* m_previous;
};

// What a dialog's buttons show: 1 for each checked one, in the order asked.
std::vector<int> CheckStates(HWND dialog, const std::vector<int>& ids)
{
    // The answers are 1 or 0 in the order of the ids, so two lists taken with the same ids can be
    // compared directly. A button in the indeterminate state counts as 0.
    std::vector<int> states;
    for (int id : ids)
        states.push_back(::SendMessageA(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED);
    return states;
}

// Runs a modal dialog of the given caption and clicks its radios in order with the real mouse,
// each click waited for; after every click the check boxes must show what they showed at the
// start and the clicked radio alone of its group is checked. Then the button that ends it.
template <class Dialog>
void ClickRadiosByMouse(Dialog& dialog, const char* caption, const std::vector<int>& radios,
                        const std::vector<int>& clicks, const std::vector<int>& checks,
                        int end = IDOK)
{
    // The steps below hold these by reference. That works because DoModal, during which the steps
    // run, returns before this function does.
    HWND shown = nullptr;
    InputSeen seen;
    int ups = 0;
    std::vector<int> before;
    std::vector<std::string> failures;
    // A step that returns false is tried again later, and one that returns true hands over to the
    // next. The first waits until the dialog can be found by its caption.
    std::vector<std::function<bool()>> steps = {
        [&] { return (shown = ::FindWindowA("#32770", caption)) != nullptr; },
        [&] {
            // Real mouse input goes to whatever window lies under the pointer, so the dialog must
            // be in front before the first click. The step asks for that and returns false, so the
            // next try checks whether it happened.
            if (::GetForegroundWindow() != shown) {
                ::SetForegroundWindow(shown);
                return false;
            }
            before = CheckStates(shown, checks);
            return true;
        },
    };
    for (int radio : clicks) {
        // The id is captured by value because the loop has moved on by the time the step runs; the
        // rest is shared by reference.
        steps.push_back([&, radio] {
            RECT rc;
            ::GetWindowRect(::GetDlgItem(shown, radio), &rc);
            // The count is noted just before the click, so the next step can tell this click's
            // release from earlier ones.
            ups = seen.buttonUps;
            // The round mark at the left end, where a user clicks a radio.
            SendLeftClick({rc.left + 6, (rc.top + rc.bottom) / 2});
            return true;
        });
        steps.push_back([&, radio] {
            // Sent input arrives later through the message queue. Until the release has been seen
            // the buttons may still show the old state, so nothing is compared yet.
            if (seen.buttonUps == ups)
                return false;
            const std::string after = " after a click on " + std::to_string(radio);
            if (CheckStates(shown, checks) != before)
                failures.push_back("check boxes changed" + after);
            // Builds the state wanted for the whole group: for radios 178 to 181 and a click on
            // 181 it is 0, 0, 0, 1.
            std::vector<int> expected;
            for (int id : radios)
                expected.push_back(id == radio);
            if (CheckStates(shown, radios) != expected)
                failures.push_back("radios" + after);
            return true;
        });
    }
    steps.push_back([&] {
        PressButton(shown, end);
        return true;
    });
    steps.push_back([] { return false; });  // the button ends the dialog
    // Runs when the steps get stuck. It records how far things came and cancels the dialog, since
    // DoModal would otherwise not return. With no dialog found there is nothing to report on or
    // close.
    PolledSteps script(std::move(steps), [&] {
        if (!shown)
            return;
        std::string state = "gave up with radios";
        for (int id : CheckStates(shown, radios))
            state += " " + std::to_string(id);
        state += ", " + std::to_string(seen.buttonUps) + " button releases seen";
        failures.push_back(state);
        ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), end);
    EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.next;
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// Gives each test its own folder, an in-memory profile and a message sink that answers Yes, so a
// message from the dialogs doesn't wait for a user.
class OutputDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // The output services are shared by the whole program, so the complete set is kept here
        // and put back in TearDown; a later test must not reach this fixture's profile.
        m_saved = GetOutputServices();
        GetOutputServices().profile = &profile;
        GetOutputServices().programFolder = folder.Path("prog").c_str();
        // Ends in a backslash because file names are appended to it directly.
        overlays = folder.Path("prog") + "\\EXIFoverlay\\";
        fs::create_directories(overlays);
    }
    void TearDown() override { GetOutputServices() = m_saved; }
    // Writes a PNG of one colour into the overlay folder. Call it before the dialog opens, so the
    // file is there when the list is filled. It returns void because ASSERT_EQ can only be used in
    // such functions.
    void WriteOverlay(const std::string& name, int w, int h, BYTE r, BYTE g, BYTE b)
    {
        std::vector<BYTE> rgb(size_t(w) * h * 3);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = r;
            rgb[i + 1] = g;
            rgb[i + 2] = b;
        }
        CISImageEx image;
        ASSERT_EQ(image.CopyFromRGB(rgb.data(), UINT(w), UINT(h)), kImageOk);
        ASSERT_EQ(image.SaveFile((overlays + name).c_str(), kFileTypePng), kImageOk);
    }

    DialogFolder folder;
    FakeOutputProfile profile;
    std::string overlays;
    YesSink sink;

private:
    OutputServices m_saved;
};

}  // namespace

TEST_F(OutputDialogs, KindsSwitchTheExifFieldsAndKeepTheirValues)
{
    CQuickBitmap thumb;
    MakePicture(thumb, 160, 120, 3);
    CSaveFinalDlg dlg;
    dlg.Thumbnail = &thumb;
    dlg.Dpi = 300;
    dlg.Copyright = "Mine";
    const int jpegOnly[] = {143, 144, 1019, 149, 1021, 1020, 1017, 1037};
    std::vector<std::string> failures;
    // The responder works on the open dialog while DoModal runs. Findings are gathered as texts
    // and compared afterwards, so one run reports all that is wrong and still reaches the button
    // that closes the dialog.
    ScriptedResponder responder([&](HWND d) {
        for (const char* note : {"Standard 8-bit per channel images",
                                 "Double precision image format for further editing",
                                 "Layered Photoshop file with the original Aligned files as bottom layers"})
            if (!::FindWindowExA(d, nullptr, "Static", note))
                failures.push_back(std::string("no note ") + note);
        for (int radio : {179, 180, 181}) {
            ::SendMessageA(::GetDlgItem(d, radio), BM_CLICK, 0, 0);
            // These controls belong to the JPEG kind, 178, and must be disabled under each of the
            // other three, while the radios and both closing buttons stay usable.
            for (int id : jpegOnly)
                if (Enabled(d, id))
                    failures.push_back("enabled " + std::to_string(id) + " with " + std::to_string(radio));
            for (int id : {178, 179, 180, 181, IDOK, IDCANCEL})
                if (!Enabled(d, id))
                    failures.push_back("disabled " + std::to_string(id));
        }
        ::SendMessageA(::GetDlgItem(d, 178), BM_CLICK, 0, 0);
        for (int id : jpegOnly)
            if (!Enabled(d, id))
                failures.push_back("still disabled " + std::to_string(id));
        if (ControlText(d, 149) != "300" || ControlText(d, 1020) != "Mine")
            failures.push_back("values lost");
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(responder.done);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(dlg.FileType, 0);
    EXPECT_EQ(dlg.Dpi, 300);
}

// A click on a kind, the kind already chosen among them, changes the kind and what is enabled,
// nothing else: the boxes stay as the user left them, and a JPEG is saved with them.
TEST_F(OutputDialogs, ARadioClickByTheMouseLeavesTheCheckBoxes)
{
    CQuickBitmap thumb;
    MakePicture(thumb, 160, 120, 3);
    const struct {
        const char* name;
        int enhancedSampling;
        // Each list ends with 178, so the dialog closes with JPEG chosen and FileType 0. The first
        // also clicks 178 twice running, which covers a click on the radio already chosen.
        std::vector<int> clicks;
    } rows[] = {
        {"one box ticked, one not", 0, {178, 178, 181, 179, 178}},
        {"both boxes ticked", 1, {178}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CSaveFinalDlg dlg;
        dlg.Thumbnail = &thumb;
        dlg.Dpi = 72;
        dlg.EnhancedSampling = row.enhancedSampling;
        ClickRadiosByMouse(dlg, "Save Final Image", {178, 179, 180, 181}, row.clicks, {143, 144});
        EXPECT_EQ(dlg.FileType, 0);
        EXPECT_EQ(dlg.CopyExifTags, 1);
        EXPECT_EQ(dlg.EnhancedSampling, row.enhancedSampling);
    }

    // Ended with Cancel, because OK would need an output folder and this part is only about the
    // buttons.
    CBatchOptionsDlg batch;
    ClickRadiosByMouse(batch, "Batch Options", {178, 179}, {178, 179, 179, 178},
                       {143, 144, 145, 146}, IDCANCEL);
}

TEST_F(OutputDialogs, OverlaysTurnRestoreAndReplace)
{
    // One overlay is wide and one tall, against a tall thumbnail, and their colours differ, so the
    // two results can't be mistaken for each other.
    WriteOverlay("a-wide.png", 80, 40, 30, 0, 0);
    WriteOverlay("b-second.png", 40, 80, 0, 0, 50);
    CQuickBitmap thumb, original;
    MakePicture(thumb, 120, 160, 4);
    // The dialog draws into the thumbnail it was given, so an untouched copy is needed both to
    // work out the expected pictures and to check that None restores the first state.
    original.Copy(thumb);
    CQuickBitmap expectFirst, expectSecond;
    ApplyThumbnailOverlay(expectFirst, original, (overlays + "a-wide.png").c_str());
    ApplyThumbnailOverlay(expectSecond, original, (overlays + "b-second.png").c_str());
    CSaveFinalDlg dlg;
    dlg.Thumbnail = &thumb;
    dlg.Dpi = 72;
    std::vector<std::string> items;
    std::vector<std::vector<BYTE>> seen;
    ScriptedResponder responder([&](HWND d) {
        HWND list = ::GetDlgItem(d, 1037);
        for (int i = 0; i < int(::SendMessageA(list, CB_GETCOUNT, 0, 0)); ++i) {
            char text[100] = {};
            ::SendMessageA(list, CB_GETLBTEXT, i, LPARAM(text));
            items.emplace_back(text);
        }
        // Index 0 is None and the files follow it, so 1 is a-wide.png and 2 is b-second.png.
        SelectOverlay(d, 1);
        seen.push_back(Pixels(thumb));
        SelectOverlay(d, 0);
        seen.push_back(Pixels(thumb));
        // Goes from one overlay straight to the other. The result must equal the second laid on
        // the original; if the first were still underneath, the pixels would differ.
        SelectOverlay(d, 1);
        SelectOverlay(d, 2);
        seen.push_back(Pixels(thumb));
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(items, (std::vector<std::string>{"None", "a-wide.png", "b-second.png"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Pixels(expectFirst));
    // Shows that the overlay changes the picture at all; otherwise the comparisons around it could
    // pass with nothing drawn.
    EXPECT_NE(seen[0], Pixels(original));
    EXPECT_EQ(seen[1], Pixels(original));
    EXPECT_EQ(seen[2], Pixels(expectSecond));
}

TEST_F(OutputDialogs, ABadResolutionKeepsTheDialogOpen)
{
    CSaveFinalDlg dlg;
    dlg.Dpi = 72;
    std::vector<bool> open;
    ScriptedResponder responder([&](HWND d) {
        // One text that is no number, then zero, a negative number and the first value past the
        // upper limit. SendMessage returns only once the dialog has handled OK, so its visibility
        // can be read right after.
        for (const char* text : {"abc", "0", "-5", "65536"}) {
            ::SetDlgItemTextA(d, 149, text);
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            open.push_back(::IsWindowVisible(d) != FALSE);
        }
        ::SetDlgItemTextA(d, 149, "65535");
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(open, std::vector<bool>(4, true));
    ASSERT_EQ(sink.texts.size(), 4u);
    EXPECT_EQ(sink.texts[0], "Enter an integer.");
    EXPECT_EQ(sink.texts[1], "Enter an integer between 1 and 65535.");
    EXPECT_EQ(dlg.Dpi, 65535);
}

TEST_F(OutputDialogs, BatchStartNeedsAFolderAndMakesIt)
{
    // An empty stored path makes the first OK fail with a message and leave the dialog open. The
    // second comes after a folder has been typed.
    profile.strings["Batch\\Path"] = "";
    profile.strings["Batch\\Suffix"] = "_b";
    // Neither of the two levels exists yet, so the dialog has to make both.
    const std::string made = folder.Path("batch out") + "\\new";
    CBatchOptionsDlg dlg;
    std::vector<bool> open;
    ScriptedResponder responder([&](HWND d) {
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        open.push_back(::IsWindowVisible(d) != FALSE);
        ::SetDlgItemTextA(d, 1017, made.c_str());
        ::SendMessageA(::GetDlgItem(d, 179), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(d, 143), BM_CLICK, 0, 0);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(open, std::vector<bool>{true});
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Error\nCan't create EMPTY output folder"});
    EXPECT_TRUE(fs::is_directory(made));
    const BatchOptions options = dlg.Options();
    EXPECT_STREQ(options.OutputFolder, made.c_str());
    EXPECT_STREQ(options.FileNameSuffix, "_b");
    EXPECT_EQ(options.OutputFormat, kBatchFormatPng);
    EXPECT_EQ(options.AutoAlign, 0);
    EXPECT_EQ(options.CopyExif, 1);
    EXPECT_EQ(profile.strings["Batch\\Path"], made);
}

TEST_F(OutputDialogs, PickerTakesTypedFoldersAndRefusesBadOnes)
{
    struct Case {
        std::string typed;
        // What DoModal returns: IDOK for an accepted folder, or -1 where the folder is refused and
        // the responder then cancels.
        INT_PTR answer;
        const char* message;  // the last message shown
    } cases[] = {
        {folder.Path("typed") + "\\New Folder", IDOK, "does not exist."},
        {folder.Path("x|y"), -1, "is invalid. Please reenter."},
        {folder.Path("data."), -1, "is invalid. Please reenter."},
        {"C:\\" + std::string(280, 'n'), -1, "is invalid. Please reenter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 60));
        // The sink lives for the whole test, so it is emptied for each case; the first message
        // after this is the one compared below.
        sink.texts.clear();
        CPathDialog picker("Select Directory", "Output Folder", nullptr, nullptr);
        bool stayed = false;
        bool emptyDisablesOk = false;
        ScriptedResponder responder([&](HWND d) {
            ::SetWindowTextA(picker.m_edit, "");
            emptyDisablesOk = !Enabled(d, IDOK);
            ::SetWindowTextA(picker.m_edit, c.typed.c_str());
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // An accepted dialog can still exist as a hidden window while its OK is being handled,
            // so existence alone doesn't show that it stayed open.
            stayed = ::IsWindow(d) && ::IsWindowVisible(d);
            if (stayed)
                PressButton(d, IDCANCEL);
        });
        EXPECT_EQ(picker.DoModal(), c.answer);
        EXPECT_TRUE(responder.done);
        EXPECT_EQ(stayed, c.answer != IDOK);
        EXPECT_TRUE(emptyDisablesOk);
        ASSERT_FALSE(sink.texts.empty());
        EXPECT_NE(sink.texts.front().find(c.message), std::string::npos) << sink.texts.front();
        if (c.answer == IDOK) {
            // The typed folder and its parent were both missing. The sink's Yes to the question
            // lets the picker create them.
            EXPECT_TRUE(fs::is_directory(c.typed));
            EXPECT_EQ(std::string(picker.GetPathName()), c.typed);
        }
    }
}
