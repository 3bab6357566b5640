// Dialog data exchange: whole numbers, and how a field that is not one is reported. Keys from
// the controls of a dialog inside a frame: which of them are the frame's shortcuts.
#include "platform/fw/CDialog.h"
#include "tests/platform/fw/PaneKeysTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/TestDialogs.h"

#include <gtest/gtest.h>

namespace {

class NumberDlg : public CDialog {
public:
    int value = 5;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_TEST_EDIT_PLAIN, value); }
};

TEST(CDialogTest, WholeNumberFieldsAndTheMessageForOthers)
{
    struct Case {
        const char* text;
        bool accepted;
        int value;
    } cases[] = {
        {" 42 ", true, 42},        {"-7", true, -7},           {"2147483647", true, 2147483647},
        {"12x", false, 5},         {"", false, 5},             {"1.5", false, 5},
        {"99999999999", false, 5}, {"-2147483649", false, 5},  {"0x10", false, 5},
    };
    NotificationRecorder owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageSinkRecorder sink;
        // Nothing else may answer: a system box would be closed here and the test would see no message.
        ScriptedResponder closeStray([](HWND box) { ::PostMessageA(box, WM_CLOSE, 0, 0); });
        NumberDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST_DARK, &owner));
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_TEST_EDIT_PLAIN, c.text);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.accepted);
        EXPECT_EQ(dlg.value, c.value);
        if (c.accepted) {
            EXPECT_TRUE(sink.shown.empty());
        } else {
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].text, "Enter an integer.");
            EXPECT_EQ(sink.shown[0].type & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
        }
        dlg.DestroyWindow();
    }
}

// Ctrl+Z is the frame's undo unless the focus is in a field that edits text, which keeps it as
// its own; a list's type-ahead has nothing to undo. Ctrl's other chords are the frame's from
// every control.
TEST(CDialogTest, CtrlZIsTheFramesUndoOutsideTextFields)
{
    using namespace panekeys;
    struct Case {
        const char* name;
        const char* className;
        DWORD style;
        bool keepsUndo;
    } cases[] = {
        {"edit box", "EDIT", ES_AUTOHSCROLL | WS_BORDER, true},
        {"multi-line edit box", "EDIT", ES_MULTILINE | ES_WANTRETURN, true},
        {"combo box with an edit", "COMBOBOX", CBS_DROPDOWN, true},
        {"drop-down list", "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, false},
        {"list box", "LISTBOX", LBS_NOTIFY | WS_VSCROLL, false},
        {"slider", "msctls_trackbar32", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneKeysFixture f;
        HWND control = f.AddControl(c.className, c.style, 1200);
        ASSERT_NE(control, nullptr);
        const UINT add = std::string(c.className) == "COMBOBOX" ? CB_ADDSTRING : LB_ADDSTRING;
        if (std::string(c.className) != "EDIT")
            for (const char* item : {"Normal", "Multiply", "Screen"})
                ::SendMessageA(control, add, 0, LPARAM(item));
        ::SetFocus(control);
        HWND focus = ::GetFocus();  // the combo box's own edit when it has one
        ASSERT_TRUE(focus == control || ::GetParent(focus) == control);
        f.Take();
        f.Press(focus, 'Z', true);
        EXPECT_EQ(f.Take(), c.keepsUndo ? std::vector<std::string>{}
                                        : std::vector<std::string>{"command 57643"});
        f.Press(focus, 'S', true);
        EXPECT_EQ(f.Take(), std::vector<std::string>{"command 57603"});
    }
}

}  // namespace
