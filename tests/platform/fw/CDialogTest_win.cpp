// Dialog data exchange: whole numbers, and how a field that is not one is reported.
#include "platform/fw/CDialog.h"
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

}  // namespace
