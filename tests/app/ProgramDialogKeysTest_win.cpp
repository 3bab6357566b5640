// The real program's dialogs that open from a command, by real clicks and keys: after a click on
// a control, Tab keeps the focus in the dialog, and Enter and Escape end it.
#include "tests/app/ProgramTest_win.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using namespace programtest;

struct DialogKeysRow {
    const char* name;
    UINT command;
    const char* caption;
    int clicked;  // a control of the dialog, 0: none
    WORD endKey;  // pressed after Tab, ends the dialog
};

class ProgramDialogKeys : public ProgramTest, public testing::WithParamInterface<DialogKeysRow> {};

TEST_P(ProgramDialogKeys, AfterAClickTabMovesAndTheKeyEndsTheDialog)
{
    const DialogKeysRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    ::PostMessageA(main, WM_COMMAND, row.command, 0);
    HWND dialog = program->WaitFor(Dialog(row.caption));
    ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
    ASSERT_TRUE(Foreground(dialog));
    if (row.clicked) {
        HWND control = ::GetDlgItem(dialog, row.clicked);
        ASSERT_NE(control, nullptr);
        SendLeftClick(CentreOf(control));
        ASSERT_TRUE(Poll([&] { return FocusOf(dialog) == control; }))
            << "the click left the focus on " << FocusOf(dialog);
    }
    ASSERT_TRUE(Poll([&] { return ::IsChild(dialog, FocusOf(dialog)) != FALSE; }))
        << "no control of the dialog has the focus";
    const HWND before = FocusOf(dialog);
    SendKeys({{VK_TAB, true}, {VK_TAB, false}});
    // With one control to visit, Tab comes back to it.
    const bool moves = TabStops(dialog) > 1;
    EXPECT_TRUE(Poll([&] {
        HWND focus = FocusOf(dialog);
        return ::IsChild(dialog, focus) && (focus != before) == moves;
    })) << "Tab left the focus on " << FocusOf(dialog);
    SendKeys({{row.endKey, true}, {row.endKey, false}});
    EXPECT_TRUE(WaitUntilGone(dialog, kPollTimeoutMs)) << "the key did not end the dialog";
    EXPECT_EQ(program->CloseAndWait(main), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ProgramDialogKeys,
    testing::Values(DialogKeysRow{"AboutEnter", ID_APP_ABOUT, "ZELIM 6 (64-bit build)", 0, VK_RETURN},
                    DialogKeysRow{"SendToListEscape", ID_SEND_TO_MANAGE, "Send to...",
                                  1078, VK_ESCAPE}),
    [](const testing::TestParamInfo<DialogKeysRow>& info) { return std::string(info.param.name); });

}  // namespace
