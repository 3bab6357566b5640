// In-place editors: number validation by real EN_CHANGE, ending keys pumped through the
// framework, reports to the parent, and each object deleting itself.
#include "platform/fw/CDialog.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "tests/ui/controls/TestDialogs.h"
#include "toolkit/common/CXTPColorManager.h"
#include "ui/controls/CInplaceEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Opens in-place editors over a parent that records their closing messages, ends them by key or
// loss of focus, and checks the report, the text and the deletion. The editors are created with
// new and delete themselves; the tracked subclasses set a caller's flag in their destructors,
// which is the proof. After a closing key or focus change the object pointer is dead, so tests
// keep the window handle and the flag. Keys normally go through the framework's dispatch step,
// followed by a pump, before anything is checked.
struct Report {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;
};

// Stands in for the owner of an editor. It has two forms: a child used as a tab stop inside a
// pane, and a popup that waits until it is the foreground window, since the editors depend on
// focus.
class ReportRecorder : public CWnd {
public:
    // A child of the pane, seen by its dialog manager as a tab stop.
    explicit ReportRecorder(CWnd* pane)
    {
        CreateEx(0, nullptr, "params", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), pane, 0);
    }
    ReportRecorder()
    {
        CreateEx(0, nullptr, "params", WS_POPUP | WS_VISIBLE, CRect(30, 30, 430, 330), nullptr, 0);
        ::SetForegroundWindow(m_hWnd);
        // Let the display's activation and focus events settle, so none takes the focus from an
        // editor in the middle of a test.
        PumpUntil([this] { return ::GetForegroundWindow() == m_hWnd; }, 2000);
        // The condition is never true, so this pumps messages for the whole time limit.
        PumpUntil([] { return false; }, 200);
    }
    std::vector<Report> reports;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // For this message lParam points to the text. It is copied at once, because the editor
        // that sent it is about to go.
        if (msg == UWM_INPLACE_EDIT_DONE)
            reports.push_back({msg, wParam, lParam, reinterpret_cast<const char*>(lParam)});
        // Here lParam is the selected index, not a pointer, so it must not be read as text.
        if (msg == UWM_INPLACE_COMBO_DONE)
            reports.push_back({msg, wParam, lParam, ""});
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

// The flag is written from the destructor, so it must outlive the editor; tests declare it before
// they create the object.
class TrackedEdit : public CInplaceEdit {
public:
    explicit TrackedEdit(bool* deleted) : m_deleted(deleted) {}
    ~TrackedEdit() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

class TrackedCombo : public CInPlaceComboBox {
public:
    // The base constructor already creates the window and opens the list, so unlike the edit there
    // is no Create call to make.
    TrackedCombo(bool* deleted, CWnd* parent, const CStringArray& choices, int value)
        : CInPlaceComboBox(parent, CRect(10, 10, 150, 30), choices, value), m_deleted(deleted)
    {
    }
    ~TrackedCombo() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// The key goes through the framework's step at once: no display event (a focus change on the
// virtual display) can come between opening an editor and the key.
void Key(HWND target, UINT vk)
{
    // An lParam of 1 is a repeat count of one.
    MSG down{target, WM_KEYDOWN, vk, 1, static_cast<DWORD>(::GetMessageTime()), {}};
    FwDispatchStep(&down);
    // Besides the repeat count, the two top bits are set, as Windows does for a key that was down
    // and is now released.
    MSG up{target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), static_cast<DWORD>(::GetMessageTime()), {}};
    FwDispatchStep(&up);
    // Lets whatever the key set off finish before the caller looks at the result.
    PumpFramework();
}

TEST(CInplaceEditTest, NumberValidationTable)
{
    ReportRecorder parent;
    // A maximum of 0 means no upper limit, so 123456 stays, while 150 is cut to a maximum of 100.
    // Signs, letters, leading zeros and an empty field all turn into 0.
    struct Case {
        const char* typed;
        int maximum;
        const char* shown;
    } cases[] = {{"-3", 0, "0"}, {"abc", 0, "0"}, {"+5", 0, "0"}, {"007", 0, "0"},
                 {"", 0, "0"},   {"123456", 0, "123456"}, {"150", 100, "100"}, {"42", 100, "42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool deleted = false;
        auto* edit = new TrackedEdit(&deleted);
        // Set before Create, so the limit holds from the first change of text.
        edit->m_maximum = c.maximum;
        ASSERT_TRUE(edit->Create(CRect(10, 10, 200, 30), &parent, "1"));
        // Kept apart from the object, which is gone after Escape.
        HWND hwnd = edit->m_hWnd;
        ::SetWindowTextA(hwnd, c.typed);  // EN_CHANGE as typing makes it
        char text[32];
        ::GetWindowTextA(hwnd, text, sizeof text);
        EXPECT_STREQ(text, c.shown);
        // A corrected text is left fully selected, so the next typed character replaces it. Text
        // that was accepted is not checked for this.
        if (std::string(c.typed) != c.shown) {
            DWORD start = 0, end = 0;
            ::SendMessageA(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, strlen(c.shown));  // all selected
        }
        Key(hwnd, VK_ESCAPE);
        EXPECT_TRUE(deleted);
        // Escape must close without a report, so anything recorded is a failure.
        for (const Report& r : parent.reports)
            ADD_FAILURE() << "report " << r.text;
        // Keeps a failure of this case from being counted again in the next one.
        parent.reports.clear();
    }
}

TEST(CInplaceEditTest, EnterReportsOnceAndDeletes)
{
    ReportRecorder parent;
    bool deleted = false;
    auto* edit = new TrackedEdit(&deleted);
    // Without this, the number check would turn the word into 0.
    edit->m_numeric = FALSE;
    // The index comes back as wParam, which is how the parent tells which item was edited.
    edit->m_itemIndex = 7;
    ASSERT_TRUE(edit->Create(CRect(10, 10, 200, 30), &parent, "sky"));
    HWND hwnd = edit->m_hWnd;
    EXPECT_EQ(::GetFocus(), hwnd);
    ::SetWindowTextA(hwnd, "cloud");
    Key(hwnd, VK_RETURN);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(hwnd));
    // Closing also takes the focus away, and losing the focus is itself a reason to report, so the
    // count guards against a second report.
    ASSERT_EQ(parent.reports.size(), 1u);
    EXPECT_EQ(parent.reports[0].msg, UWM_INPLACE_EDIT_DONE);
    EXPECT_EQ(parent.reports[0].wParam, 7u);
    EXPECT_EQ(parent.reports[0].text, "cloud");
}

// The field's parent inside a pane dialog, as the parameter control sits in a step pane, with
// the pane's "Apply" button as the next tab stop.
struct PaneWithField {
    CWnd top;
    CDialog pane{IDD_TEST_PANE, nullptr};
    std::unique_ptr<ReportRecorder> recorder;
    HWND apply = nullptr;

    PaneWithField()
    {
        top.CreateEx(0, nullptr, "pane host", WS_POPUP | WS_VISIBLE, CRect(30, 30, 430, 330), nullptr, 0);
        // EXPECT rather than ASSERT, because a failing ASSERT returns from the function, which
        // GoogleTest does not allow in a constructor.
        EXPECT_TRUE(pane.Create(IDD_TEST_PANE, &top));
        pane.MoveWindow(0, 0, 400, 300, FALSE);
        recorder = std::make_unique<ReportRecorder>(&pane);
        // SWP_NOZORDER matters: a dialog's tab order follows the order of its child windows, and
        // the test counts on the button coming next.
        recorder->SetWindowPos(nullptr, 0, 30, 300, 100, SWP_NOZORDER);
        apply = ::GetDlgItem(pane.m_hWnd, IDC_TEST_PANE_BUTTON);
        ::SetForegroundWindow(top.m_hWnd);
        PumpUntil([this] { return ::GetForegroundWindow() == top.m_hWnd; }, 2000);
        PumpUntil([] { return false; }, 200);
    }
    // Destroying the top window takes the pane and the field with it. This runs before the members
    // are destroyed, so their objects still exist while their windows go.
    ~PaneWithField() { top.DestroyWindow(); }
};

// Tab in a single-line field is the pane's, as in any dialog: the focus moves on to the next tab
// stop, and the field reports its text once as it loses the focus and goes. A multi-line field
// keeps the key, the focus and its text.
TEST(CInplaceEditTest, TabMovesOnFromASingleLineFieldAndStaysInAMultiLineOne)
{
    for (const bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine ? "multi-line" : "single-line");
        // A new pane for each round, so reports and focus start afresh.
        PaneWithField f;
        ASSERT_NE(f.apply, nullptr);
        bool deleted = false;
        auto* edit = new TrackedEdit(&deleted);
        edit->m_numeric = FALSE;
        edit->m_itemIndex = 3;
        const CRect rect(10, 10, 200, multiLine ? 80 : 30);
        ASSERT_TRUE(multiLine ? edit->CreateMultiLine(rect, f.recorder.get(), "sky") : edit->Create(rect, f.recorder.get(), "sky"));
        HWND hwnd = edit->m_hWnd;
        ASSERT_EQ(::GetFocus(), hwnd);
        ::SetWindowTextA(hwnd, "cloud");
        ::SendMessageA(hwnd, EM_SETSEL, 5, 5);
        Key(hwnd, VK_TAB);
        if (multiLine) {
            EXPECT_EQ(::GetFocus(), hwnd);
            EXPECT_FALSE(deleted);
            EXPECT_TRUE(f.recorder->reports.empty());
            // The multi-line editor is still open here and has to be closed before its parent goes
            // out of scope.
            Key(hwnd, VK_ESCAPE);
            EXPECT_TRUE(deleted);
            continue;
        }
        // The focus must land on the button itself, not merely leave the editor.
        EXPECT_EQ(::GetFocus(), f.apply) << "the focus went to " << ::GetFocus();
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(::IsWindow(hwnd));
        ASSERT_EQ(f.recorder->reports.size(), 1u);
        EXPECT_EQ(f.recorder->reports[0].wParam, 3u);
        EXPECT_EQ(f.recorder->reports[0].text, "cloud");
    }
}

// Ctrl+A by real keys selects the whole text and types nothing; the editor stays open.
TEST(CInplaceEditTest, CtrlASelectsTheWholeText)
{
    ReportRecorder parent;
    bool deleted = false;
    auto* edit = new TrackedEdit(&deleted);
    edit->m_numeric = FALSE;
    // Turns off the selection made on opening, so a full selection later can come only from
    // Ctrl+A.
    edit->m_selectAll = FALSE;
    ASSERT_TRUE(edit->Create(CRect(10, 10, 200, 30), &parent, "sky blue"));
    HWND hwnd = edit->m_hWnd;
    // A start after the end is no valid selection, so these values show up if the call below fills
    // in nothing.
    DWORD start = 1, end = 0;
    ::SendMessageA(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    ASSERT_EQ(start, 8u);  // the caret at the end
    // These keys travel through the system's input and not through Key, so their effect arrives
    // later and is polled for with a time limit.
    SendKeys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
    EXPECT_TRUE(PumpFrameworkUntil(
        [&] {
            ::SendMessageA(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            return start == 0 && end == 8;
        },
        3000));
    char text[32];
    ::GetWindowTextA(hwnd, text, sizeof text);
    // Had the key also typed a character, it would have replaced the selected text.
    EXPECT_STREQ(text, "sky blue");
    EXPECT_FALSE(deleted);
    Key(hwnd, VK_ESCAPE);
    EXPECT_TRUE(deleted);
}

TEST(CInplaceEditTest, MultiLineEnterBreaksTheLineAndFocusLossReports)
{
    ReportRecorder parent;
    bool deleted = false;
    auto* edit = new TrackedEdit(&deleted);
    edit->m_numeric = FALSE;
    // With the text selected, Enter would replace "ab"; this way the caret stands behind it and
    // the line break is added.
    edit->m_selectAll = FALSE;
    ASSERT_TRUE(edit->CreateMultiLine(CRect(10, 10, 200, 80), &parent, "ab"));
    HWND hwnd = edit->m_hWnd;
    Key(hwnd, VK_RETURN);
    // Enter does not end a multi-line field, so only Escape or a loss of focus closes it.
    EXPECT_FALSE(deleted);
    char text[32];
    ::GetWindowTextA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, "ab\r\n");
    ::SetFocus(parent.m_hWnd);
    PumpFramework();
    EXPECT_TRUE(deleted);
    ASSERT_EQ(parent.reports.size(), 1u);
    EXPECT_EQ(parent.reports[0].text, "ab\r\n");
}

TEST(CInPlaceComboBoxTest, ChoiceBeyondListReportsMinusOneAndEscapeNothing)
{
    ReportRecorder parent;
    CStringArray choices;
    for (const char* c : {"Linear", "Smooth", "Sharp"})
        choices.Add(c);
    bool deleted = false;
    // Index 5 lies past the three choices, so nothing is selected, and the report carries -1 and
    // not 5.
    auto* combo = new TrackedCombo(&deleted, &parent, choices, 5);
    ASSERT_TRUE(combo->IsCreated());
    HWND hwnd = combo->m_hWnd;
    EXPECT_EQ(::GetDlgCtrlID(hwnd), 103);
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(combo->GetDroppedState());
    EXPECT_EQ(::GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER, 0);
    // Clicking elsewhere: the focus goes, the list closes and the selection is reported.
    ::SetFocus(parent.m_hWnd);
    // The closing and the deletion are complete only after this pump.
    PumpFramework();
    EXPECT_TRUE(deleted);
    ASSERT_EQ(parent.reports.size(), 1u);
    EXPECT_EQ(parent.reports[0].msg, UWM_INPLACE_COMBO_DONE);
    EXPECT_EQ(parent.reports[0].lParam, -1);

    // The first object is gone, so flag and pointer can be used again. The reports are kept, and
    // the counts below go on from 1.
    deleted = false;
    combo = new TrackedCombo(&deleted, &parent, choices, 1);
    hwnd = combo->m_hWnd;
    EXPECT_EQ(combo->GetCurSel(), 1);
    Key(hwnd, VK_ESCAPE);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(parent.reports.size(), 1u);  // nothing more

    deleted = false;
    combo = new TrackedCombo(&deleted, &parent, choices, 2);
    // The handle is read before the call, while the object still exists.
    Key(combo->m_hWnd, VK_RETURN);
    EXPECT_TRUE(deleted);
    ASSERT_EQ(parent.reports.size(), 2u);
    EXPECT_EQ(parent.reports[1].lParam, 2);
}

TEST(CInPlaceComboBoxTest, AutoSizeWidensToTheLongestChoice)
{
    ReportRecorder parent;
    CStringArray choices;
    choices.Add("A");
    choices.Add("A much longer choice");
    bool deleted = false;
    auto* combo = new TrackedCombo(&deleted, &parent, choices, 0);
    HWND hwnd = combo->m_hWnd;
    ::MoveWindow(hwnd, 10, 10, 40, 200, TRUE);
    // The window was first narrowed to 40 pixels, so the width found below is the work of this
    // call.
    combo->AutoSize();
    // Measures the longest choice in the parent's font, to get the expected width independently of
    // the control.
    HDC dc = ::GetDC(parent.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(parent.m_hWnd, WM_GETFONT, 0, 0));
    SIZE text{};
    ::GetTextExtentPoint32A(dc, "A much longer choice", 20, &text);
    ::SelectObject(dc, old);
    ::ReleaseDC(parent.m_hWnd, dc);
    CRect rc;
    ::GetWindowRect(hwnd, &rc);
    // 25 pixels are added to the text for the parts around it.
    EXPECT_EQ(rc.Width(), text.cx + 25);
    ::SetFocus(parent.m_hWnd);
    PumpFramework();
    EXPECT_TRUE(deleted);
}

// The closed field's drop-down button keeps its fill and separator line when the editor is
// disabled; only the frame, the inner area and the arrow change.
TEST(CInPlaceComboBoxTest, DisabledFieldStillDrawsItsButton)
{
    ReportRecorder parent;
    CStringArray choices;
    choices.Add("Linear");
    choices.Add("Smooth");
    const CXTPColorManager* colors = CXTPColorManager::Instance();
    // Disabled rows share frame, inner and arrow colours whatever the state, while the button's
    // fill still follows the state: state 2 has the same fill enabled or not.
    struct Case {
        BOOL enabled;
        int state;
        COLORREF frame, inner, button, arrow;
    } cases[] = {
        {FALSE, 1, colors->GetColor(52), colors->GetColor(51), RGB(132, 168, 199), RGB(190, 192, 199)},
        {FALSE, 2, colors->GetColor(52), colors->GetColor(51), RGB(86, 152, 233), RGB(190, 192, 199)},
        {FALSE, 3, colors->GetColor(52), colors->GetColor(51), RGB(132, 168, 199), RGB(190, 192, 199)},
        {TRUE, 1, RGB(57, 69, 82), RGB(203, 207, 218), RGB(132, 168, 199), RGB(255, 255, 255)},
        {TRUE, 2, RGB(0, 0, 0), RGB(203, 207, 218), RGB(86, 152, 233), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.enabled ? "enabled" : "disabled") << " state " << c.state);
        bool deleted = false;
        auto* combo = new TrackedCombo(&deleted, &parent, choices, 0);
        ASSERT_TRUE(combo->IsCreated());
        // The list opens with the control, and this test is about the closed field.
        combo->ShowDropDown(FALSE);
        combo->EnableWindow(c.enabled);
        CRect client;
        combo->GetClientRect(&client);
        DibSurface surface(client.Width(), client.Height());
        // A colour that none of the cases expects, so an area left unpainted cannot pass.
        surface.dc.FillSolidRect(client, RGB(255, 0, 255));
        combo->DrawFrame(&surface.dc, c.state);
        CRect inner = client;
        inner.DeflateRect(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
        // The button is as wide as a scroll bar plus one pixel. Its fill starts 2 pixels into that
        // width; the column before it is the separator.
        const int buttonWidth = ::GetSystemMetrics(SM_CXVSCROLL) + 1;
        const CRect button(inner.right - buttonWidth + 2, inner.top, inner.right, inner.bottom);
        // Top left pixel of the arrow, which is 5 wide and 3 high. For a button from 20 to 36
        // across and 2 to 18 down, x0 is 26 and y0 is 9, with the tip at (28, 11).
        const int x0 = (button.left + button.right - 4) / 2, y0 = (button.top + button.bottom - 2) / 2;
        // Compares colours as text, so a failure prints them readably.
        auto at = [&](int x, int y) { return RgbText(surface.Pixel(x, y)); };
        EXPECT_EQ(at(0, 0), RgbText(c.frame));
        EXPECT_EQ(at(client.right - 1, client.bottom - 1), RgbText(c.frame));
        EXPECT_EQ(at(inner.left + 2, inner.top + 2), RgbText(c.inner));
        EXPECT_EQ(at(button.left, button.top), RgbText(c.button));
        EXPECT_EQ(at(button.right - 1, button.bottom - 1), RgbText(c.button));
        EXPECT_EQ(at(button.left - 1, button.top), RgbText(RGB(57, 69, 82)));  // separator
        EXPECT_EQ(at(button.left - 1, button.bottom - 1), RgbText(RGB(57, 69, 82)));
        // One column further left is inner colour again, so the separator is a single pixel wide.
        EXPECT_EQ(at(button.left - 2, button.top), RgbText(c.inner));
        EXPECT_EQ(at(x0, y0), RgbText(c.arrow));
        EXPECT_EQ(at(x0 + 4, y0), RgbText(c.arrow));
        EXPECT_EQ(at(x0 + 2, y0 + 2), RgbText(c.arrow));
        // The row under the tip is button fill, which proves that the arrow ends after three rows.
        EXPECT_EQ(at(x0 + 2, y0 + 3), RgbText(c.button));
        // Disabling takes the focus, which closes the editor; otherwise moving it away does.
        ::SetFocus(parent.m_hWnd);
        PumpFramework();
        // Must hold before the round ends, because the object writes to a flag that lives only in
        // this round.
        EXPECT_TRUE(deleted);
    }
}

}  // namespace
