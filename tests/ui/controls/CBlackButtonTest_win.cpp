// Dark button: faces by state, check box, radio group, clicks and focus on disabling.
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/DarkColors.h"
#include "tests/ui/controls/TestDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ButtonFixture {
    NotificationRecorder parent;
    CBlackButton buttons[3];
    ButtonFixture(DWORD style, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            HWND b = ::CreateWindowExA(0, "BUTTON", i == 0 ? "Go" : "Other",
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | style | (i == 0 ? WS_GROUP : 0),
                                       10, 10 + 30 * i, 80, 24, parent.m_hWnd, (HMENU)(INT_PTR)(100 + i), nullptr,
                                       nullptr);
            buttons[i].SubclassWindow(b);
        }
    }
};

TEST(CBlackButtonTest, FaceColoursByState)
{
    ButtonFixture f(BS_PUSHBUTTON);
    CBlackButton& b = f.buttons[0];
    EXPECT_EQ(b.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    struct Case {
        const char* name;
        int hover, lit, accent;
        bool disabled;
        COLORREF inner, outer;
    } cases[] = {
        {"normal", 0, 0, 0, false, RGB(159, 163, 176), RGB(30, 31, 32)},
        {"hover", 1, 0, 0, false, RGB(106, 165, 236), RGB(30, 31, 32)},
        {"lit red", 0, 1, 1, false, RGB(231, 143, 140), RGB(30, 31, 32)},
        {"disabled", 0, 0, 0, true, RGB(128, 133, 148), RGB(63, 67, 76)},
    };
    ::SetFocus(f.parent.m_hWnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.m_hover = c.hover;
        b.m_lit = c.lit;
        b.m_accentStyle = c.accent;
        b.EnableWindow(!c.disabled);
        auto px = CaptureClient(b.m_hWnd);
        EXPECT_EQ(px->Pixel(0, 10), c.outer) << RgbText(px->Pixel(0, 10));
        EXPECT_EQ(px->Pixel(40, 3), c.outer) << RgbText(px->Pixel(0, 10));
        EXPECT_EQ(px->Pixel(40, 4), c.inner) << RgbText(px->Pixel(40, 4));  // inner frame of the face
        EXPECT_EQ(px->Pixel(40, 1), RGB(132, 137, 150));                   // 3 pixels above the face
    }
}

TEST(CBlackButtonTest, ClickNotifiesParentAndCheckBoxToggles)
{
    ButtonFixture f(BS_AUTOCHECKBOX);
    CBlackButton& b = f.buttons[0];
    EXPECT_EQ(b.m_checkStyle, 1);
    b.SendMessage(BM_CLICK);
    EXPECT_EQ(b.SendMessage(BM_GETCHECK), 1);
    ASSERT_FALSE(f.parent.notes.empty());
    EXPECT_EQ(f.parent.notes.back().wParam, MAKEWPARAM(100, BN_CLICKED));
    b.SendMessage(BM_SETCHECK, 2);  // indeterminate shows as checked
    EXPECT_EQ(b.SendMessage(BM_GETCHECK), 1);
    auto px = CaptureClient(b.m_hWnd);
    EXPECT_EQ(px->Pixel(0 + 1 + 8, 2 + 1 + 1), RGB(30, 31, 32));  // a check-mark pixel
}

TEST(CBlackButtonTest, RadioGroupUnchecksSiblings)
{
    ButtonFixture f(BS_AUTORADIOBUTTON, 3);
    f.buttons[1].SendMessage(BM_SETCHECK, 1);
    f.buttons[2].SendMessage(BM_CLICK);
    EXPECT_EQ(f.buttons[2].SendMessage(BM_GETCHECK), 1);
    EXPECT_EQ(f.buttons[1].SendMessage(BM_GETCHECK), 0);
    EXPECT_EQ(f.buttons[0].SendMessage(BM_GETCHECK), 0);
}

// Disabling moves on the focus the button had, and only that: a row of controls disabled
// together leaves the focus where the user put it.
TEST(CBlackButtonTest, DisablingMovesOnlyItsOwnFocusOn)
{
    struct Case {
        const char* name;
        int focused;                // button given the focus first
        std::vector<int> disabled;  // in this order
        int focusAfter;             // button with the focus after; -1 the parent
    } cases[] = {
        {"the focused one", 1, {1}, 2},
        {"the last focused one", 2, {2}, 0},
        {"another one", 2, {0}, 2},
        {"a row before the focused one", 2, {0, 1}, 2},
        {"the focused one, then the next", 0, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture f(BS_PUSHBUTTON, 3);
        f.parent.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(f.parent.m_hWnd);
        ::SetFocus(f.buttons[c.focused].m_hWnd);
        ASSERT_EQ(::GetFocus(), f.buttons[c.focused].m_hWnd);
        for (int i : c.disabled)
            f.buttons[i].EnableWindow(FALSE);
        const HWND want = c.focusAfter < 0 ? f.parent.m_hWnd : f.buttons[c.focusAfter].m_hWnd;
        EXPECT_EQ(::GetFocus(), want);
    }
}

// A check box or radio with the focus shows it around its caption, as a push button does with
// its face; without the focus, or disabled, nothing frames the caption.
TEST(CBlackButtonTest, FocusedBoxesFrameTheirCaption)
{
    for (DWORD style : {DWORD(BS_AUTOCHECKBOX), DWORD(BS_AUTORADIOBUTTON)}) {
        SCOPED_TRACE(style == BS_AUTOCHECKBOX ? "check box" : "radio");
        ButtonFixture f(style, 2);
        f.parent.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(f.parent.m_hWnd);
        CBlackButton& b = f.buttons[0];
        // Pixels of the caption's frame: dots left of the text and along its top.
        auto frameDots = [&] {
            auto px = CaptureClient(b.m_hWnd);
            int dots = 0;
            for (int y = 0; y < px->height; ++y)
                for (int x = 14; x < 18; ++x)
                    dots += px->Pixel(x, y) != kPaneBackground;
            return dots;
        };
        ::SetFocus(f.buttons[1].m_hWnd);
        EXPECT_EQ(frameDots(), 0) << "framed without the focus";
        ::SetFocus(b.m_hWnd);
        EXPECT_GT(frameDots(), 4) << "no frame with the focus";
    }
}

TEST(CBlackButtonTest, SegmentedClickResult)
{
    ButtonFixture f(BS_PUSHBUTTON);
    CBlackButton& b = f.buttons[0];
    b.SetWindowText("25%|50%|75%|100%");
    b.m_segmented = 1;
    CaptureClient(b.m_hWnd);
    EXPECT_EQ(b.m_segmentCount, 4);
    b.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(45, 10));
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 10));
    PumpPending();
    EXPECT_EQ(b.GetClickResult(), 45 / 20);
}

TEST(CBlackButtonTest, ArrowCaptionDrawsOnlyTheTriangle)
{
    ButtonFixture f(BS_PUSHBUTTON);  // 80 x 24
    CBlackButton& b = f.buttons[0];
    b.SetWindowText(">");
    ::SetFocus(f.parent.m_hWnd);
    auto px = CaptureClient(b.m_hWnd);
    EXPECT_EQ(b.m_hasArrow, 1);
    // Columns x0 + i from y0 + i to y0 + 7 - i, with x0 = 80 - 5 and y0 = 12 - 3.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(px->Pixel(75 + i, 9 + i), kBlack);
        EXPECT_EQ(px->Pixel(75 + i, 15 - i), kBlack);
        EXPECT_EQ(px->Pixel(75 + i, 8 + i), kPaneBackground);
        EXPECT_EQ(px->Pixel(75 + i, 16 - i), kPaneBackground);
    }
    EXPECT_EQ(px->Pixel(79, 12), kPaneBackground);
    for (int x = 0; x < 74; ++x)  // no face, no frame, no text
        for (int y = 0; y < 24; ++y)
            ASSERT_EQ(px->Pixel(x, y), kPaneBackground) << x << "," << y;

    // "&>" is a plain push button with ">" in the middle.
    b.SetWindowText("&>");
    px = CaptureClient(b.m_hWnd);
    EXPECT_EQ(px->Pixel(0, 12), RGB(30, 31, 32));  // outer frame of the face
    EXPECT_NE(px->Pixel(75, 9), kBlack);
    int dark = 0;
    for (int x = 30; x < 50; ++x)
        for (int y = 5; y < 19; ++y)
            dark += px->Pixel(x, y) == kBlack;
    EXPECT_GT(dark, 2);
}

TEST(CBlackButtonTest, BlinkingTogglesTheLitLook)
{
    ButtonFixture f(BS_PUSHBUTTON);
    CBlackButton& b = f.buttons[0];
    CBlackButton unattached;
    unattached.SetBlink(TRUE);  // no window yet: nothing
    ::SetFocus(f.parent.m_hWnd);
    b.SetBlink(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return b.m_lit == 1; }, 3000));
    auto px = CaptureClient(b.m_hWnd);
    EXPECT_EQ(px->Pixel(40, 4), RGB(140, 188, 230));  // the focused look's inner frame
    ASSERT_TRUE(PumpUntil([&] { return b.m_lit == 0; }, 3000));
    b.SetBlink(FALSE);
    const int lit = b.m_lit;
    DWORD start = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - start > 700; }, 1000);
    EXPECT_EQ(b.m_lit, lit);  // stopped where the last tick left it
}

// The flashes end by themselves on the look the button had before them: a blink left on would
// wake the program twice a second for as long as the button lives. A tick that finds the button
// out of sight ends the blink at once, on that look too.
TEST(CBlackButtonTest, BlinkingEndsByItselfOnTheLookItBeganWith)
{
    struct Case {
        const char* name;
        int lit;           // the look before the blink
        int shownTicks;    // ticks while the button shows
        bool thenHidden;   // one more tick with the button hidden
    } cases[] = {
        {"all its flashes, from the lit look", 1, 10, false},
        {"all its flashes, from the plain look", 0, 10, false},
        {"hidden after three ticks", 1, 3, true},
        {"hidden after four ticks", 0, 4, true},
        {"hidden from the start", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture f(BS_PUSHBUTTON);
        CBlackButton& b = f.buttons[0];
        b.m_lit = c.lit;
        b.SetBlink(TRUE);
        // The ticks are sent: nothing is pumped, so the button's own timer adds none.
        for (int i = 0; i < c.shownTicks; ++i) {
            b.SendMessage(WM_TIMER, 0);
            ASSERT_EQ(b.m_lit, (c.lit + i + 1) % 2) << "tick " << i << " toggled nothing";
        }
        if (c.thenHidden) {
            b.ShowWindow(SW_HIDE);
            b.SendMessage(WM_TIMER, 0);
        }
        EXPECT_EQ(b.m_lit, c.lit);
        EXPECT_FALSE(::KillTimer(b.m_hWnd, 0)) << "the blink goes on";
    }
    // Fewer ticks leave it blinking.
    ButtonFixture f(BS_PUSHBUTTON);
    f.buttons[0].SetBlink(TRUE);
    for (int i = 0; i < 9; ++i)
        f.buttons[0].SendMessage(WM_TIMER, 0);
    EXPECT_TRUE(::KillTimer(f.buttons[0].m_hWnd, 0)) << "the blink ended early";
}

// The messages of a quick double-click: the second press comes as a double-click.
void DoubleClick(HWND button)
{
    const LPARAM at = MAKELPARAM(20, 10);
    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(button, WM_LBUTTONUP, 0, at);
    ::SendMessageA(button, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageA(button, WM_LBUTTONUP, 0, at);
}

// A quick second click counts as the system's own buttons count it: a push button is clicked
// twice, a check box toggles twice, a radio button is clicked again; a button made to tell
// double-clicks (BS_NOTIFY, a plain radio button) tells one instead. Each dark button answers
// the same messages as a system button made with its style.
TEST(CBlackButtonTest, AQuickSecondClickCountsAsOnTheSystemsButtons)
{
    const struct {
        const char* name;
        DWORD style;
        bool compareCheck;  // the system's button checks itself
    } cases[] = {
        {"push button", BS_PUSHBUTTON, false},
        {"default push button", BS_DEFPUSHBUTTON, false},
        {"check box", BS_AUTOCHECKBOX, true},
        {"radio button", BS_AUTORADIOBUTTON, true},
        {"push button telling double-clicks", BS_PUSHBUTTON | BS_NOTIFY, false},
        {"check box telling double-clicks", BS_AUTOCHECKBOX | BS_NOTIFY, true},
        {"plain radio button", BS_RADIOBUTTON, false},
    };
    const auto count = [](const NotificationRecorder& parent, int code) {
        int n = 0;
        for (const Notification& note : parent.notes)
            n += note.msg == WM_COMMAND && HIWORD(note.wParam) == code;
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationRecorder system;
        HWND plain = ::CreateWindowExA(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style,
                                       10, 10, 80, 24, system.m_hWnd, (HMENU)100, nullptr, nullptr);
        ASSERT_NE(plain, nullptr);
        DoubleClick(plain);
        PumpPending();
        ButtonFixture f(c.style);
        DoubleClick(f.buttons[0].m_hWnd);
        PumpPending();
        EXPECT_EQ(count(f.parent, BN_CLICKED), count(system, BN_CLICKED));
        EXPECT_EQ(count(f.parent, BN_DOUBLECLICKED), count(system, BN_DOUBLECLICKED));
        if (c.compareCheck)
            EXPECT_EQ(f.buttons[0].SendMessage(BM_GETCHECK), ::SendMessageA(plain, BM_GETCHECK, 0, 0));
    }
    // What the system's buttons do, as the cases above take it.
    ButtonFixture check(BS_AUTOCHECKBOX);
    DoubleClick(check.buttons[0].m_hWnd);
    PumpPending();
    EXPECT_EQ(count(check.parent, BN_CLICKED), 2);
    EXPECT_EQ(check.buttons[0].SendMessage(BM_GETCHECK), BST_UNCHECKED) << "toggled once";
}

// A mouse event through the system's input queue at a screen point.
void SendMouse(CPoint screen, DWORD flags)
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN) - 1, h = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = screen.x * 65535 / w;
    in.mi.dy = screen.y * 65535 / h;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

// The toolkit popup bar this thread shows, or none.
CXTPPopupBar* ShownPopupBar()
{
    CXTPPopupBar* found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) -> BOOL {
            auto* popup = dynamic_cast<CXTPPopupBar*>(CWnd::FromHandlePermanent(hwnd));
            if (!popup || !::IsWindowVisible(hwnd))
                return TRUE;
            *reinterpret_cast<CXTPPopupBar**>(out) = popup;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

struct DropDownCase {
    const char* what;
    UINT menu;
    int x;        // click position in the 80-pixel button
    int choose;   // the menu row clicked, -1 for a click outside the menu
    int clickResult;
    bool command; // the parent receives WM_COMMAND
};

// The drop-down zone opens the menu as the toolkit's popup bar, the program's menu look; the
// user's clicks choose from it or dismiss it.
TEST(CBlackButtonTest, DropDownZone)
{
    const DropDownCase cases[] = {
        {"zone without a menu", 0, 70, -1, 1, true},
        {"menu, second command chosen", IDR_TEST_MENU, 70, 1, ID_TEST_MENU_SECOND, true},
        {"menu dismissed", IDR_TEST_MENU, 70, -1, 0, false},
    };
    // The program installs its bar theme with the main frame; toolkit popups draw through it.
    if (!CXTPPaintManager::Instance())
        CXTPPaintManager::SetTheme(0);
    for (const DropDownCase& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonFixture f(BS_PUSHBUTTON);
        CBlackButton& b = f.buttons[0];
        b.SetDropDownMenu(c.menu);
        CRect window;
        b.GetWindowRect(&window);
        std::vector<std::string> rows;
        bool shown = false;
        // Inside the menu's loop: the release of the press that opened it, then the user's click.
        auto answer = [&] {
            CXTPPopupBar* popup = ShownPopupBar();
            if (!popup)
                return;
            shown = true;
            for (int i = 0; i < popup->GetControlCount(); ++i)
                rows.push_back(popup->GetControl(i)->GetCaption().GetString());
            SendMouse(CPoint(window.right - 8, window.top + 10), MOUSEEVENTF_LEFTUP);
            CPoint at(window.left + 5, window.bottom + 150);  // beside the menu
            if (c.choose >= 0) {
                at = popup->GetControl(c.choose)->GetRect().CenterPoint();
                popup->ClientToScreen(&at);
            }
            SendMouse(at, MOUSEEVENTF_LEFTDOWN);
            SendMouse(at, MOUSEEVENTF_LEFTUP);
        };
        // Should the clicks not close it, or a system menu show instead, the menu is closed so
        // the test goes on.
        auto giveUp = [] {
            if (CXTPPopupBar* popup = ShownPopupBar())
                popup->SetTrackingMode(kTrackingOff);
            ::EndMenu();
        };
        std::unique_ptr<TimerScript> script;
        if (c.menu)
            script = std::make_unique<TimerScript>(
                50, std::vector<std::function<void()>>{answer, [] {}, [] {}, [] {}, giveUp});
        b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 10));
        if (c.menu) {
            EXPECT_TRUE(shown) << "the toolkit's popup bar showed the menu";
            EXPECT_EQ(rows, (std::vector<std::string>{"First", "Second"}));
            EXPECT_EQ(ShownPopupBar(), nullptr);
        }
        EXPECT_EQ(b.GetClickResult(), c.clickResult);
        EXPECT_EQ(b.SendMessage(BM_GETSTATE) & BST_PUSHED, 0);  // the platform button is not pressed
        PumpPending();
        if (c.command) {
            ASSERT_EQ(f.parent.notes.size(), 1u);
            EXPECT_EQ(f.parent.notes[0].wParam, MAKEWPARAM(100, BN_CLICKED));
            EXPECT_EQ(f.parent.notes[0].lParam, (LPARAM)b.m_hWnd);
        } else {
            EXPECT_TRUE(f.parent.notes.empty());
        }
        b.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 10));
        b.ResetClickResult();
        EXPECT_EQ(b.GetClickResult(), -1);
    }
}

TEST(CBlackButtonTest, ClickLeftOfTheDropDownZoneIsAnOrdinaryClick)
{
    ButtonFixture f(BS_PUSHBUTTON);
    CBlackButton& b = f.buttons[0];
    b.SetDropDownMenu(IDR_TEST_MENU);
    // Press and release with nothing dispatched between them: the platform button drops a press
    // when it loses the focus, and another program of the same session may take the activation
    // at any moment.
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    b.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    PumpPending();
    EXPECT_EQ(b.GetClickResult(), -1);
    ASSERT_EQ(f.parent.notes.size(), 1u);
    EXPECT_EQ(f.parent.notes[0].wParam, MAKEWPARAM(100, BN_CLICKED));
}

}  // namespace

TEST(CBlackButtonTest, DisabledFooterBoxesKeepTheFooterCaptionColour)
{
    struct Case {
        const char* name;
        DWORD style;
        int footer;
        COLORREF caption, absent;
    } cases[] = {
        {"footer check box", BS_AUTOCHECKBOX, 1, RGB(200, 202, 204), RGB(70, 71, 72)},
        {"footer radio button", BS_AUTORADIOBUTTON, 1, RGB(200, 202, 204), RGB(70, 71, 72)},
        {"check box elsewhere", BS_AUTOCHECKBOX, 0, RGB(70, 71, 72), RGB(200, 202, 204)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture f(c.style);
        CBlackButton& b = f.buttons[0];
        b.m_footer = c.footer;
        b.EnableWindow(FALSE);
        auto px = CaptureClient(b.m_hWnd);
        int caption = 0, absent = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x) {
                caption += px->Pixel(x, y) == c.caption;
                absent += px->Pixel(x, y) == c.absent;
            }
        EXPECT_GT(caption, 5);
        EXPECT_EQ(absent, 0);
    }
}
