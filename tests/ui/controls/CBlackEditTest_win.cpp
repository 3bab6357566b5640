// Dark edit: flat border, light background, buddy slider by typing and wheel, read-only look,
// the number an entry ends with, and the keys that end and select it.
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "ui/controls/CBlackEdit.h"
#include "ui/controls/CBlackSlider.h"
#include "ui/controls/DarkColors.h"

#include <commctrl.h>
#include <string>
#include <gtest/gtest.h>

namespace {

struct EditFixture {
    NotificationRecorder parent;
    CBlackSlider slider;
    CBlackEdit edit;
    CRect before;
    explicit EditFixture(DWORD style = 0)
    {
        HWND tb = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 219, 20, parent.m_hWnd,
                                    (HMENU)77, nullptr, nullptr);
        slider.SubclassWindow(tb);
        HWND e = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, 10,
                                   40, 60, 22, parent.m_hWnd, (HMENU)78, nullptr, nullptr);
        ::GetClientRect(e, &before);
        edit.SubclassWindow(e);
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
    }
};

TEST(CBlackEditTest, FlatBorderOnePixelLowerAndLightBackground)
{
    EditFixture f;
    EXPECT_EQ(f.edit.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_NE(f.edit.GetStyle() & WS_BORDER, 0u);
    CRect client;
    f.edit.GetClientRect(&client);
    CRect window;
    f.edit.GetWindowRect(&window);
    f.parent.ScreenToClient(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(10, 40));
    EXPECT_EQ(client.Width(), f.before.Width());
    EXPECT_EQ(client.Height(), f.before.Height() - 1);
    f.edit.SetWindowText("12");
    auto px = CaptureClient(f.edit.m_hWnd);
    EXPECT_EQ(px->Pixel(client.Width() - 3, client.Height() / 2), kListBackground)
        << RgbText(px->Pixel(client.Width() - 3, client.Height() / 2));
}

TEST(CBlackEditTest, TypingMovesTheBuddyAtOnce)
{
    struct Case {
        const char* what;
        bool fractional;
        double factor;
        int offset;
        const char* typed;
        int position;
    } cases[] = {
        {"whole number", false, 1, 0, "42", 42},
        {"whole number with factor and offset", false, 2, 10, "15", 40},
        {"letters read as zero: the offset", false, 1, 7, "abc", 7},
        {"a sign alone", false, 1, 3, "-", 3},
        {"fractional", true, 10, 0, "2.5", 25},
        {"fractional, negative", true, 10, 0, "-1.25", -12},
        // Hundredths whose products lie a hair under the position they name.
        {"fractional, 0.57 in hundredths", true, 100, 0, "0.57", 57},
        {"fractional, -0.29 in hundredths", true, 100, 0, "-0.29", -29},
        {"fractional, 0.575 still cut", true, 100, 0, "0.575", 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        f.slider.SetRange(-100, 100, 0);
        f.slider.SetPos(99, FALSE);
        if (c.fractional)
            f.edit.SetBuddySliderFractional(&f.slider, c.factor, c.offset);
        else
            f.edit.SetBuddySlider(&f.slider, c.factor, c.offset);
        f.edit.SetWindowText("");
        f.Type(c.typed);
        EXPECT_EQ(f.slider.GetPos(), c.position);
        EXPECT_STREQ(f.edit.GetWindowText(), c.typed);  // never rewritten while typing
        PumpPending();
        ASSERT_FALSE(f.parent.notes.empty());
        EXPECT_EQ(f.parent.notes.back().Code(), SB_ENDSCROLL);
    }
}

TEST(CBlackEditTest, TextSetByAPaneReadsAsPlainNumbersOnly)
{
    struct Case {
        const char* what;
        bool fractional;
        int offset;
        const char* text;
        int position;  // the slider's range is -100..100
    } cases[] = {
        {"infinity is no number", true, 0, "inf", 0},
        {"nor is NaN", true, 3, "nan", 3},
        {"nor hexadecimal", true, 0, "0x10", 0},
        {"hexadecimal, whole numbers", false, 0, "0x10", 0},
        {"a leading line break ends the number", true, 0, "\r\n5", 0},
        {"blanks and tabs are skipped", true, 0, " \t5", 50},
        {"a number beyond double's range ends at the top", true, 0, "1e999", 100},
        {"and at the bottom", true, 0, "-1e999", -100},
        {"a whole number beyond int ends at the top", false, 10, "99999999999", 100},
        {"and at the bottom", false, 0, "-99999999999", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        f.slider.SetRange(-100, 100, 0);
        f.slider.SetPos(42, FALSE);
        if (c.fractional)
            f.edit.SetBuddySliderFractional(&f.slider, 10, c.offset);
        else
            f.edit.SetBuddySlider(&f.slider, 1, c.offset);
        f.edit.SetWindowText(c.text);
        f.edit.UpdateBuddySlider();
        EXPECT_EQ(f.slider.GetPos(), c.position);
    }
}

TEST(CBlackEditTest, BackspaceMovesTheBuddyToo)
{
    EditFixture f;
    f.slider.SetRange(0, 100, 0);
    f.edit.SetBuddySlider(&f.slider, 1, 0);
    f.Type("57");
    EXPECT_EQ(f.slider.GetPos(), 57);
    f.edit.SendMessage(WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(f.slider.GetPos(), 5);
}

TEST(CBlackEditTest, WheelStepsTheBuddyOncePerMessage)
{
    EditFixture f;
    f.slider.SetRange(0, 100, 0);
    f.slider.SetPos(50, FALSE);
    f.edit.SetBuddySlider(&f.slider, 1, 0);
    CRect window;
    f.edit.GetWindowRect(&window);
    const CPoint inside = window.CenterPoint();
    EXPECT_EQ(f.edit.OnWheel(0, -120 * 3, inside), 1);
    EXPECT_EQ(f.slider.GetPos(), 51);
    EXPECT_EQ(f.edit.OnWheel(0, 120, inside), 1);
    EXPECT_EQ(f.slider.GetPos(), 50);
    EXPECT_EQ(f.edit.OnWheel(0, 120, CPoint(window.right + 5, window.top)), 0);  // outside
    EXPECT_EQ(f.slider.GetPos(), 50);
    f.edit.EnableWindow(FALSE);
    EXPECT_EQ(f.edit.OnWheel(0, 120, inside), 0);
    EXPECT_EQ(f.slider.GetPos(), 50);

    CBlackEdit lonely;  // no buddy: taken, nothing happens
    lonely.SubclassWindow(::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 100, 100, 40, 20,
                                            f.parent.m_hWnd, (HMENU)79, nullptr, nullptr));
    lonely.GetWindowRect(&window);
    EXPECT_EQ(lonely.OnWheel(0, 120, window.CenterPoint()), 1);
}

TEST(CBlackEditTest, ReadOnlyRefusesInputButShowsTheSlidersValue)
{
    EditFixture f(ES_READONLY);
    EXPECT_EQ(f.edit.GetStyle() & ES_READONLY, 0u);  // writable underneath, refused by the handlers
    f.slider.SetRange(0, 100, 0);
    f.slider.LinkEdit(&f.edit, 1, 0);
    f.edit.SetBuddySlider(&f.slider, 1, 0);
    f.slider.SetPos(30, FALSE);
    EXPECT_STREQ(f.edit.GetWindowText(), "30");
    f.Type("9");
    f.edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    f.edit.SendMessage(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_STREQ(f.edit.GetWindowText(), "30");
    EXPECT_EQ(f.slider.GetPos(), 30);
    ::SetFocus(f.parent.m_hWnd);
    f.edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    f.edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_NE(::GetFocus(), f.edit.m_hWnd);  // a click does not reach the edit
    EXPECT_EQ(f.edit.SendMessage(WM_SETCURSOR, (WPARAM)f.edit.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    CRect client;
    f.edit.GetClientRect(&client);
    auto px = CaptureClient(f.edit.m_hWnd);
    EXPECT_EQ(px->Pixel(client.Width() - 3, client.Height() / 2), kListBackground);  // not the grey read-only look
}

// An edit linked both ways with a slider, as the panes link them, in front and with the focus,
// driven by real keys.
struct LinkedFixture : EditFixture {
    LinkedFixture(bool fractional, double divisor, int minimum, int maximum, bool unbounded, int start)
    {
        slider.SetRange(minimum, maximum, 0);
        slider.SetDragMode(FALSE, unbounded, 1.0f);
        if (fractional) {
            slider.LinkEditInverse(&edit, divisor, 0);
            edit.SetBuddySliderFractional(&slider, divisor, 0);
        } else {
            slider.LinkEdit(&edit, 1, 0);
            edit.SetBuddySlider(&slider, 1, 0);
        }
        slider.SetPos(start, FALSE);
        ::SetForegroundWindow(parent.m_hWnd);
        PumpUntil([this] { return ::GetForegroundWindow() == parent.m_hWnd; }, 2000);
        edit.SetFocus();
        PumpFramework();
    }
    // The whole text is selected, as after Ctrl+A.
    bool AllSelected()
    {
        DWORD start = 0, end = 0;
        edit.SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return start == 0 && int(end) == edit.GetWindowText().GetLength();
    }
    void SelectAll()
    {
        SendKeys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
        EXPECT_TRUE(PumpFrameworkUntil([this] { return AllSelected(); }, 3000));
    }
    // Types the text over the selection and waits until the edit holds it.
    void TypeOver(const char* text)
    {
        SendText(text);
        EXPECT_TRUE(PumpFrameworkUntil([&] { return edit.GetWindowText() == text; }, 3000))
            << edit.GetWindowText().GetString();
    }
    int Changes() const
    {
        int n = 0;
        for (const Notification& note : parent.notes)
            n += note.msg == WM_COMMAND && HIWORD(note.wParam) == EN_CHANGE;
        return n;
    }
};

// Enter ends an entry: the box shows the number its slider took, in the slider's own way of
// writing it, held in the slider's range; a text with no number gives way to the text the box
// had before. The slider and the parent (by a change of the text) follow what is shown.
TEST(CBlackEditTest, EnterShowsTheNumberTheEntryApplied)
{
    struct Case {
        const char* what;
        bool fractional;
        double divisor;
        int minimum, maximum;
        bool unbounded;
        int start;
        const char* typed;
        const char* shown;
        int position;
    } cases[] = {
        {"a second point ends the number", true, 10, -60, 60, false, 15, "1.1.40", "1.10", 11},
        {"more decimals than the box shows", true, 10, -60, 60, false, 15, "0.333", "0.33", 3},
        {"above the range", true, 10, -60, 60, false, 15, "9", "6.00", 60},
        {"below the range", true, 100, 40, 260, false, 100, "0.1", "0.40", 40},
        {"hundredths the slider holds", true, 100, 40, 260, false, 100, "1.234", "1.23", 123},
        {"no number: the text before", true, 10, -60, 60, false, 15, "abc", "1.50", 15},
        {"a sign alone: the text before", true, 10, -60, 60, false, -15, "-", "-1.50", -15},
        {"a number as shown stays", true, 10, -60, 60, false, 15, "-2.50", "-2.50", -25},
        {"whole number, letters after", false, 1, -50, 50, true, 5, "12abc", "12", 12},
        {"whole number, unbounded slider", false, 1, -50, 50, true, 5, "99", "99", 99},
        {"whole number, a fraction cut", false, 1, -50, 50, true, 5, "-7.9", "-7", -7},
        {"whole number, no digits", false, 1, -50, 50, true, 5, "x", "5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedFixture f(c.fractional, c.divisor, c.minimum, c.maximum, c.unbounded, c.start);
        f.SelectAll();
        f.TypeOver(c.typed);
        const int changesTyping = f.Changes();
        SendKey(VK_RETURN);
        EXPECT_TRUE(PumpFrameworkUntil([&] { return f.edit.GetWindowText() == c.shown && f.AllSelected(); }, 3000))
            << f.edit.GetWindowText().GetString();
        EXPECT_EQ(f.slider.GetPos(), c.position);
        // A rewritten text reaches the parent as one more change; a kept one as none.
        EXPECT_EQ(f.Changes() - changesTyping, std::string(c.typed) == c.shown ? 0 : 1);
        EXPECT_EQ(::GetFocus(), f.edit.m_hWnd);
    }
}

// Escape takes a typed entry back: the box shows the text it had before, also a number finer than
// it writes, and the slider and the parent (by a change of the text) go back with it. Escape with
// nothing typed leaves the box as it is.
TEST(CBlackEditTest, EscapeTakesATypedEntryBack)
{
    struct Case {
        const char* what;
        const char* before;  // set by the pane, as the program sets it
        const char* typed;
        int position;
    } cases[] = {
        {"a number as the slider writes it", "2.50", "4", 25},
        {"a number finer than the slider writes", "0.333333333333333", "-5.5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedFixture f(true, 10, -60, 60, false, 0);
        f.edit.SetWindowText(c.before);
        f.edit.UpdateBuddySlider();
        ASSERT_EQ(f.slider.GetPos(), c.position);
        f.SelectAll();
        f.TypeOver(c.typed);
        EXPECT_NE(f.slider.GetPos(), c.position);
        const int changesTyping = f.Changes();
        SendKey(VK_ESCAPE);
        EXPECT_TRUE(PumpFrameworkUntil([&] { return f.edit.GetWindowText() == c.before && f.AllSelected(); }, 3000))
            << f.edit.GetWindowText().GetString();
        EXPECT_EQ(f.slider.GetPos(), c.position);
        EXPECT_EQ(f.Changes() - changesTyping, 1);
        EXPECT_EQ(::GetFocus(), f.edit.m_hWnd);

        SendKey(VK_ESCAPE);
        PumpFrameworkUntil([] { return false; }, 200);
        EXPECT_STREQ(f.edit.GetWindowText(), c.before);
        EXPECT_EQ(f.Changes() - changesTyping, 1);
    }
}

// Leaving the box ends an entry as Enter does; leaving it without typing rewrites nothing, so a
// number finer than the box shows, set by its pane, stays as it was.
TEST(CBlackEditTest, LeavingTheBoxEndsTheEntryOnlyWhenSomethingWasTyped)
{
    LinkedFixture f(true, 10, -60, 60, false, 0);
    CWnd other;
    other.SubclassWindow(::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 40, 60, 22,
                                           f.parent.m_hWnd, (HMENU)80, nullptr, nullptr));
    CRect otherRect;
    other.GetWindowRect(&otherRect);

    f.edit.SetWindowText("0.333333333333333");
    f.edit.UpdateBuddySlider();
    const int changes = f.Changes();
    SendLeftClick(otherRect.CenterPoint());
    ASSERT_TRUE(PumpFrameworkUntil([&] { return ::GetFocus() == other.m_hWnd; }, 3000));
    EXPECT_STREQ(f.edit.GetWindowText(), "0.333333333333333");
    EXPECT_EQ(f.Changes(), changes);

    CRect editRect;
    f.edit.GetWindowRect(&editRect);
    SendLeftClick(editRect.CenterPoint());
    ASSERT_TRUE(PumpFrameworkUntil([&] { return ::GetFocus() == f.edit.m_hWnd; }, 3000));
    f.SelectAll();
    f.TypeOver("1.1.40");
    EXPECT_EQ(f.slider.GetPos(), 11);
    SendLeftClick(otherRect.CenterPoint());
    ASSERT_TRUE(PumpFrameworkUntil([&] { return ::GetFocus() == other.m_hWnd; }, 3000));
    EXPECT_STREQ(f.edit.GetWindowText(), "1.10");
    EXPECT_EQ(f.slider.GetPos(), 11);
    other.DestroyWindow();
}

// Ctrl+A selects the whole text, wherever the caret was, and types nothing; the next character
// replaces it.
TEST(CBlackEditTest, CtrlASelectsTheWholeText)
{
    LinkedFixture f(true, 10, -60, 60, false, 25);
    ASSERT_STREQ(f.edit.GetWindowText(), "2.50");
    f.edit.SetSel(2, 2);
    f.SelectAll();
    EXPECT_STREQ(f.edit.GetWindowText(), "2.50");
    f.TypeOver("4");
    EXPECT_EQ(f.slider.GetPos(), 40);

    CBlackEdit lonely;  // a dark edit with no slider selects all too
    lonely.SubclassWindow(::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "name", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                            100, 40, 60, 22, f.parent.m_hWnd, (HMENU)79, nullptr, nullptr));
    lonely.SetFocus();
    lonely.SetSel(4, 4);
    SendKeys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
    DWORD start = 1, end = 0;
    EXPECT_TRUE(PumpFrameworkUntil(
        [&] {
            lonely.SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            return start == 0 && end == 4;
        },
        3000));
    EXPECT_STREQ(lonely.GetWindowText(), "name");
}

}  // namespace
