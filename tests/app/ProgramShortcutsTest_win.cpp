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

BOOL CALLBACK MatchId(HWND hwnd, LPARAM param)
{
    auto* q = reinterpret_cast<std::pair<int, HWND>*>(param);
    if (::GetDlgCtrlID(hwnd) != q->first || !::IsWindowVisible(hwnd))
        return TRUE;
    q->second = hwnd;
    return FALSE;
}

HWND FindControl(HWND root, int id)
{
    std::pair<int, HWND> q{id, nullptr};
    ::EnumChildWindows(root, MatchId, reinterpret_cast<LPARAM>(&q));
    return q.second;
}

HWND FocusOf(HWND main)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info) ? info.hwndFocus
                                                                                : nullptr;
}

std::string Text(HWND hwnd)
{
    char text[256] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                          &copied);
    return text;
}

void Ctrl(WORD key)
{
    SendKeys({{VK_CONTROL, true}, {key, true}, {key, false}, {VK_CONTROL, false}});
}

class ProgramShortcuts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
        program = std::make_unique<Program>("", std::vector<std::string>{});
        ASSERT_TRUE(program->started);
        main = program->WaitForMainWindow(kStartTimeoutMs);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(Poll([&] { return program->Windows().size() == 1; }, 10000));
        ::SetForegroundWindow(main);
        ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == main; }, 5000));
    }
    void TearDown() override
    {
        if (program && main)
            EXPECT_EQ(program->CloseAndWait(main), 0);
        program.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        WriteTree(saved);
    }

    // The one window the program shows besides the main one, waited for.
    HWND OtherWindow()
    {
        HWND other = nullptr;
        Poll(
            [&] {
                for (HWND w : program->Windows())
                    if (w != main)
                        other = w;
                return other != nullptr;
            },
            5000);
        return other;
    }
    // Escape ends the dialog (the question's answer is then not Yes).
    void Dismiss(HWND dialog)
    {
        SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
        EXPECT_TRUE(WaitUntilGone(dialog, 5000)) << Title(dialog) << " stays open";
    }
    void ClickControl(HWND control)
    {
        RECT rc;
        ::GetWindowRect(control, &rc);
        SendClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        ASSERT_TRUE(Poll([&] { return FocusOf(main) == control; }, 5000))
            << "the click gives the control no focus";
    }
    // Ctrl+N asks, Ctrl+O then opens the template file dialog.
    void ExpectShortcutsWork()
    {
        Ctrl('N');
        HWND question = OtherWindow();
        ASSERT_NE(question, nullptr) << "Ctrl+N asks nothing";
        Dismiss(question);
        Ctrl('O');
        HWND open = OtherWindow();
        ASSERT_NE(open, nullptr) << "Ctrl+O after the question opens nothing";
        EXPECT_EQ(Title(open), "Load Project file");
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
    const std::string original = Text(edit);
    ASSERT_NE(original, "-1");
    ClickControl(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    // "-" is also the view's zoom-out key; in a text field it is typing.
    SendKeys({{VK_OEM_MINUS, true}, {VK_OEM_MINUS, false}, {'1', true}, {'1', false}});
    EXPECT_TRUE(Poll([&] { return Text(edit) == "-1"; }, 5000)) << Text(edit);
    // Ctrl+Z is the box's own undo there, not the document's.
    Ctrl('Z');
    EXPECT_TRUE(Poll([&] { return Text(edit) == original; }, 5000))
        << "Ctrl+Z left \"" << Text(edit) << "\" in the box";
    ExpectShortcutsWork();
}

}  // namespace
