// The real program's shortcuts from the keyboard whichever pane control has the focus: Ctrl+N asks
// its question and Ctrl+O opens its file dialog after a click on a pane's slider or into its edit
// box and after the question, while the keys a text field types (the view's zoom-out key "-"
// among them) and its undo key Ctrl+Z stay with the edit box.
#include "tests/app/ProgramProcess_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kExposureSlider = 193;
constexpr int kExposureEdit = 1017;

class ProgramShortcuts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
        program = std::make_unique<Program>("", std::vector<std::string>{});
        ASSERT_TRUE(program->started);
        main = program->WaitForMainWindow();
        ASSERT_NE(main, nullptr) << "shown:" << program->Shown();
        // The start-up picture closes after a moment; keys go to the window in front.
        ASSERT_TRUE(program->WaitIdle(main)) << "the program stays busy; shown:" << program->Shown();
        ASSERT_TRUE(Foreground(main));
    }
    void TearDown() override
    {
        if (program && main) {
            EXPECT_EQ(program->CloseAndWait(main), 0);
        }
        program.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        WriteTree(saved);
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
        SendClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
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

    RegistryValues saved;
    std::unique_ptr<Program> program;
    HWND main = nullptr;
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

}  // namespace
