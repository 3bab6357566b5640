// The real program's shortcuts from the keyboard whichever pane control has the focus: Ctrl+N asks
// its question and Ctrl+O opens its file dialog after a click on a pane's slider or into its edit
// box and after the question, while the keys a text field types (the view's zoom-out key "-"
// among them) and its undo key Ctrl+Z stay with the edit box. From a pane's lists Ctrl+Z is the
// project's undo and Ctrl's other keys are the program's.
#include "tests/app/ProgramTest_win.h"

#include "image/CISImageEx.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kExposureSlider = 193;
constexpr int kExposureEdit = 1017;
constexpr int kAddImages = 1140;
constexpr int kInputList = 207;  // the placeholder the Files list lies over
constexpr int kEffectsLibrary = 1056;
constexpr int kAddEffect = 1165;
constexpr int kBlendMode = 1037;
constexpr int kLibraryRow = 25;  // the height of a row of the effects library

class ProgramShortcuts : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        // The start-up picture closes after a moment; keys go to the window in front.
        ASSERT_NO_FATAL_FAILURE(Start(true));
    }
    void TearDown() override
    {
        if (program && main) {
            EXPECT_EQ(program->CloseAndWait(main), 0);
        }
        ProgramTest::TearDown();
    }

    // Escape ends the dialog (the question's answer is then not Yes).
    void Dismiss(HWND dialog)
    {
        SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
        EXPECT_TRUE(WaitUntilGone(dialog)) << Title(dialog) << " stays open";
    }
    void ClickControl(HWND control)
    {
        RECT rc;
        ::GetWindowRect(control, &rc);
        SendLeftClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        ASSERT_TRUE(Poll([&] { return FocusOf(main) == control; }))
            << "the click gives the control no focus";
    }
    // Ctrl+N asks, Ctrl+O then opens the template file dialog.
    void ExpectShortcutsWork()
    {
        Ctrl('N');
        HWND question = program->WaitFor(MessageBoxWindow("New Project"));
        ASSERT_NE(question, nullptr) << "Ctrl+N asks nothing; shown:" << program->Shown();
        Dismiss(question);
        Ctrl('O');
        HWND open = program->WaitFor(FileDialogWindow("Load Project file"));
        ASSERT_NE(open, nullptr) << "Ctrl+O after the question opens nothing; shown:"
                                 << program->Shown();
        Dismiss(open);
    }
};

TEST_F(ProgramShortcuts, WorkWithTheFocusOnAPaneSlider)
{
    HWND slider = FindControl(main, kExposureSlider);
    ASSERT_NE(slider, nullptr);
    ClickControl(slider);
    ExpectShortcutsWork();
}

TEST_F(ProgramShortcuts, WorkWithTheFocusInAPaneEditBoxWhichKeepsItsTyping)
{
    HWND edit = FindControl(main, kExposureEdit);
    ASSERT_NE(edit, nullptr);
    const std::string original = TextOf(edit);
    ASSERT_NE(original, "-1");
    ClickControl(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    // "-" is also the view's zoom-out key; in a text field it is typing.
    SendKeys({{VK_OEM_MINUS, true}, {VK_OEM_MINUS, false}, {'1', true}, {'1', false}});
    EXPECT_TRUE(Poll([&] { return TextOf(edit) == "-1"; })) << TextOf(edit);
    // Ctrl+Z is the box's own undo there, not the document's.
    Ctrl('Z');
    EXPECT_TRUE(Poll([&] { return TextOf(edit) == original; }))
        << "Ctrl+Z left \"" << TextOf(edit) << "\" in the box";
    ExpectShortcutsWork();
}

// The window that shows at the middle of a pane control's row, for lists drawn over a placeholder.
HWND WindowAt(HWND placeholder, int y)
{
    RECT rc;
    ::GetWindowRect(placeholder, &rc);
    return ::WindowFromPoint({(rc.left + rc.right) / 2, rc.top + y});
}

TEST_F(ProgramShortcuts, CtrlKeysFromAPaneListAreTheProgramsAndCtrlZItsUndo)
{
    ASSERT_NO_FATAL_FAILURE(MakeFolder("list-keys"));
    const std::string shot = PathIn("shot.jpg");
    {
        CISImageEx image;
        ASSERT_EQ(image.Create(320, 240, 24), kImageOk);
        for (UINT y = 0; y < image.Height; ++y)
            for (UINT x = 0; x < image.Width * 3; ++x)
                image.GetPixels()[size_t(y) * image.GetRowBytes() + x] = BYTE((x + y) & 0xFF);
        ASSERT_EQ(image.SaveFile(shot.c_str(), kFileTypeJpeg), kImageOk);
    }
    HWND addImages = FindControl(main, kAddImages);
    ASSERT_NE(addImages, nullptr);
    HWND filesPane = ::GetParent(addImages);
    ASSERT_TRUE(DropFiles(*program, filesPane, {shot}));
    ASSERT_TRUE(program->WaitIdle(main));
    const auto focusByClick = [&](HWND control, POINT at) {
        SendLeftClick(at);
        ASSERT_TRUE(Poll([&] { return FocusOf(main) == control; }))
            << "the click gives the list no focus";
    };
    struct Row {
        const char* name;
        std::function<void()> run;
    } rows[] = {
        {"Files list",
         [&] {
             HWND list = WindowAt(::GetDlgItem(filesPane, kInputList), 20);
             ASSERT_NE(list, nullptr);
             RECT rc;
             ::GetWindowRect(list, &rc);
             ASSERT_NO_FATAL_FAILURE(focusByClick(list, {(rc.left + rc.right) / 2, rc.top + 20}));
             ExpectShortcutsWork();
         }},
        {"blend list",
         [&] {
             // A Brightness/Contrast layer, the library's second row, added on top.
             HWND bar = FindChild(main, {0, "ZelimStepBar", {}});
             ASSERT_NE(bar, nullptr);
             POINT tab = StepTabPoint(bar, 4);
             ASSERT_GE(tab.x, 0);
             ::ClientToScreen(bar, &tab);
             SendLeftClick(tab);
             HWND addEffect = nullptr;
             ASSERT_TRUE(Poll([&] { return (addEffect = FindControl(main, kAddEffect)) != nullptr; },
                              kStepTimeoutMs))
                 << "the Effects step did not come";
             ASSERT_TRUE(program->WaitIdle(main));
             HWND pane = ::GetParent(addEffect);
             HWND library = WindowAt(::GetDlgItem(pane, kEffectsLibrary), kLibraryRow * 3 / 2);
             ASSERT_NE(library, nullptr);
             RECT rc;
             ::GetWindowRect(::GetDlgItem(pane, kEffectsLibrary), &rc);
             POINT row{(rc.left + rc.right) / 2, rc.top + kLibraryRow * 3 / 2};
             ::ScreenToClient(library, &row);
             ClickAt(library, row.x, row.y);
             ASSERT_TRUE(program->WaitIdle(main));
             Click(addEffect);
             ASSERT_TRUE(program->WaitIdle(main));
             HWND blend = ::GetDlgItem(pane, kBlendMode);
             ASSERT_TRUE(blend && ::IsWindowEnabled(blend));
             const LRESULT mode = ::SendMessageA(blend, CB_GETCURSEL, 0, 0);
             // The first click drops the list down, the second closes it again.
             RECT field;
             ::GetWindowRect(blend, &field);
             const POINT middle{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
             ASSERT_NO_FATAL_FAILURE(focusByClick(blend, middle));
             ASSERT_TRUE(Poll([&] { return ::SendMessageA(blend, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
             SendLeftClick(middle);
             ASSERT_TRUE(Poll([&] { return ::SendMessageA(blend, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
             ASSERT_EQ(FocusOf(main), blend);
             SendKeys({{VK_DOWN, true}, {VK_DOWN, false}});
             ASSERT_TRUE(Poll([&] { return ::SendMessageA(blend, CB_GETCURSEL, 0, 0) == mode + 1; }))
                 << "Down chose no other mode";
             ASSERT_TRUE(program->WaitIdle(main));
             Ctrl('Z');
             EXPECT_TRUE(Poll([&] { return ::SendMessageA(blend, CB_GETCURSEL, 0, 0) == mode; }))
                 << "Ctrl+Z left mode " << ::SendMessageA(blend, CB_GETCURSEL, 0, 0);
             EXPECT_EQ(FocusOf(main), blend);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(r.run());
        ASSERT_TRUE(program->WaitIdle(main));
    }
    // The dropped image makes the project one to save: let it go.
    EXPECT_EQ(program->CloseUnsaved(main), 0);
    main = nullptr;
}

}  // namespace
