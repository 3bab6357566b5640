// The bar base: keys by orientation, mnemonics, hover opening, command updates, executing,
// split buttons, help hits and leaving the bar.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "platform/base/WorkOnStack.h"
#include "toolkit/commandbars/CXTPMouseManager.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <iterator>
#include <string>

namespace {

// A horizontal bar with File (popup: Open, Find, Format), Edit (popup) and Help (button).
struct MenuBarFixture : ::testing::Test {
    // Layout comes last because the tests aim their mouse messages at the control rectangles. A
    // failed ASSERT in here keeps the test body from running, so the tests can rely on the bar
    // being there.
    void SetUp() override
    {
        EnsurePaintManager();
        // Real mouse moves from the system stay away from the bars.
        ::SetCursorPos(1270, 1010);
        ::SetForegroundWindow(site.GetSafeHwnd());
        // Every command has an update handler, so the popups' update passes keep them enabled.
        site.handled = {0, 101, 102, 103, 201, 301};
        TestMenu file, edit;
        file.Item("&Open", 101).Item("&Find", 102).Item("F&ormat", 103);
        edit.Item("&Undo", 201).Popup("&File again", file);
        // File on the bar and the submenu under Edit get separate menus with the same items, so
        // that neither is attached to two parents.
        TestMenu file2;
        file2.Item("&Open", 101).Item("&Find", 102).Item("F&ormat", 103);
        TestMenu menu;
        menu.Popup("&File", file2).Popup("&Edit", edit).Item("&Help", 301);
        ASSERT_TRUE(LoadInto(&bar, menu.Handle()));
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 400, 26)));
        bar.Layout();
    }
    // googletest calls this after a failed ASSERT in a test as well, so a menu may still be open.
    // Tracking ends while the bar's window still exists; then the queue is emptied, so that
    // leftover messages do not run into the next test.
    void TearDown() override
    {
        bar.SetTrackingMode(kTrackingOff);
        bar.DestroyWindow();
        PumpPending();
    }
    // Returns the popup that belongs to the control whether or not it is open; callers ask
    // IsTrackingMode for that. An index without a control gives nullptr.
    CXTPCommandBar* OpenedBar(int index)
    {
        CXTPControl* control = bar.GetControl(index);
        return control ? control->GetCommandBar() : nullptr;
    }
    // Sent rather than posted, so the bar has handled the move on return. The system cursor stays
    // where it is; a test that needs it over the item moves it separately.
    void MoveTo(CXTPCommandBar* target, CPoint client)
    {
        target->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    }

    // Declared before the bar and so destroyed after it: the bar's window is created as a child of
    // this one.
    CommandSite site;
    TestBar bar;
};

}  // namespace

TEST_F(MenuBarFixture, DownOpensOnAHorizontalBarAndEscapeClosesOneLevel)
{
    // Tracking starts with the first control selected. OnHookKeyDown returns 1 for a key the bar
    // used and 0 for one it left alone.
    bar.SetTrackingMode(kTrackingOn, TRUE, TRUE);
    EXPECT_EQ(bar.GetSelectedIndex(), 0);
    EXPECT_EQ(bar.OnHookKeyDown(VK_RIGHT), 1);
    EXPECT_EQ(bar.GetSelectedIndex(), 1);
    EXPECT_EQ(bar.OnHookKeyDown(VK_LEFT), 1);
    EXPECT_EQ(bar.OnHookKeyDown(VK_DOWN), 1);
    EXPECT_EQ(bar.GetPopupedIndex(), 0);
    CXTPCommandBar* popup = OpenedBar(0);
    ASSERT_TRUE(popup->IsTrackingMode());
    EXPECT_EQ(popup->GetSelectedIndex(), 0) << "opened by keyboard: first item selected";
    // Keys go to the newest bar: Down moves in the vertical popup.
    EXPECT_EQ(popup->OnHookKeyDown(VK_DOWN), 1);
    EXPECT_EQ(popup->GetSelectedIndex(), 1);
    // Left in a popup without an open sub-popup is not handled there.
    EXPECT_EQ(popup->OnHookKeyDown(VK_LEFT), 0);
    EXPECT_EQ(popup->OnHookKeyDown(VK_ESCAPE), 1);
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_EQ(popup->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(bar.IsTrackingMode()) << "the menu bar stays in tracking mode";
    EXPECT_EQ(bar.GetPopupedIndex(), -1);
    EXPECT_EQ(site.Of(UWM_POPUP_CLOSED).size(), 1u);
}

// A popup left by Escape has the frame under it painted at once, so that whatever follows shows
// over a clean frame; but a close or a command that came while the menu was open is next, and
// does not wait for that repaint: the frame is painted in its turn.
TEST_F(MenuBarFixture, APopupLeftWithARequestHeldLeavesTheSiteToBePaintedInItsTurn)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a request held" : "nothing held");
        bar.SetTrackingMode(kTrackingOn, TRUE, TRUE);
        ASSERT_EQ(bar.OnHookKeyDown(VK_DOWN), 1);
        CXTPCommandBar* popup = OpenedBar(0);
        ASSERT_TRUE(popup && popup->IsTrackingMode());
        // Works off the paints that opening the menu has queued, so that the update region checked
        // below comes from the next Invalidate.
        PumpPending();
        site.Invalidate(FALSE);
        if (held)
            HoldUntilWorkEnds({site.GetSafeHwnd(), WM_APP + 9, 0, 0});
        EXPECT_EQ(popup->OnHookKeyDown(VK_ESCAPE), 1);
        EXPECT_EQ(popup->GetSafeHwnd(), nullptr);
        // GetUpdateRect is nonzero while part of the window still waits for painting. With nothing
        // held, Escape has already painted the site and the region is empty; with a request held
        // the region must still be there.
        EXPECT_EQ(::GetUpdateRect(site.GetSafeHwnd(), nullptr, FALSE) != FALSE, held)
            << (held ? "the request waited for the frame's repaint" : "the frame was not painted at once");
        // The held message is dropped before the queue is pumped, so that it is neither delivered
        // nor carried into the next round.
        DropHeldRequests();
        bar.SetTrackingMode(kTrackingOff);
        PumpPending();
    }
}

TEST_F(MenuBarFixture, VerticalAndRightToLeftBars)
{
    struct Case {
        const char* name;
        XTPBarPosition position;
        DWORD exStyle;
        UINT key;
        int selected;
        int popuped;
    };
    // Tracking starts at control 0, so a key that moves on ends at 1, a key that opens stays at 0
    // with popup 0, and End reaches 2, the last of three. A popuped value of -1 means that nothing
    // is open.
    const Case cases[] = {
        {"down on a vertical bar moves", kBarLeft, 0, VK_DOWN, 1, -1},
        {"right on a vertical bar opens", kBarLeft, 0, VK_RIGHT, 0, 0},
        {"left on a right-to-left vertical bar opens", kBarLeft, WS_EX_LAYOUTRTL, VK_LEFT, 0, 0},
        {"left on a right-to-left horizontal bar moves on", kBarTop, WS_EX_LAYOUTRTL, VK_LEFT, 1,
         -1},
        {"end", kBarTop, 0, VK_END, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBar vertical;
        // Each case gets a copy with a window of its own, because the right-to-left style is given
        // at creation; the fixture's bar keeps its position.
        vertical.Copy(&bar, TRUE);
        vertical.SetBarPosition(c.position);
        ASSERT_TRUE(vertical.Create(&site, CRect(0, 30, 80, 200), c.exStyle));
        vertical.Layout();
        vertical.SetTrackingMode(kTrackingOn, TRUE, TRUE);
        EXPECT_EQ(vertical.OnHookKeyDown(c.key), 1);
        EXPECT_EQ(vertical.GetSelectedIndex(), c.selected);
        EXPECT_EQ(vertical.GetPopupedIndex(), c.popuped);
        // Some cases have opened a popup, which is closed before its bar's window goes.
        vertical.SetTrackingMode(kTrackingOff);
        vertical.DestroyWindow();
    }
}

TEST_F(MenuBarFixture, MnemonicsSelectAndExecuteOnlyWhenUnique)
{
    bar.SetPopuped(0, TRUE);
    CXTPCommandBar* popup = OpenedBar(0);
    ASSERT_TRUE(popup->IsTrackingMode());
    // "&Find" and "F&ormat": F is one mnemonic (Find), O is one (Format; "&Open" is O too).
    EXPECT_EQ(popup->OnHookKeyDown('F'), 1);
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{102});
    EXPECT_FALSE(popup->IsTrackingMode()) << "executing closes the popups";

    site.sent.clear();
    // TRUE opens the menu as the keyboard does, with Open at index 0 selected. The search for a
    // mnemonic starts behind the selection, so O finds Format first.
    bar.SetPopuped(0, TRUE);
    popup = OpenedBar(0);
    EXPECT_EQ(popup->OnHookKeyDown('O'), 1);
    EXPECT_TRUE(site.Commands().empty()) << "two captions with the mnemonic O";
    EXPECT_EQ(popup->GetSelectedIndex(), 2) << "the first after the current selection";
    // From Format at 2 the search runs past the end and wraps round to Open at 0. With two matches
    // a key only moves the selection, however often it is pressed.
    EXPECT_EQ(popup->OnHookKeyDown('O'), 1);
    EXPECT_EQ(popup->GetSelectedIndex(), 0);

    // A caption ending in "&" matches by its first letter.
    popup->GetControl(1)->SetCaption("Zoom&");
    // Z is the only match, so it runs at once. The command is still 102, since only the caption
    // was changed.
    EXPECT_EQ(popup->OnHookKeyDown('Z'), 1);
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{102});
}

TEST_F(MenuBarFixture, HoverOpensASubmenuAfterTheDelayButNotAfterKeyboardSelection)
{
    bar.SetPopuped(1, FALSE);
    CXTPCommandBar* edit = OpenedBar(1);
    ASSERT_TRUE(edit->IsTrackingMode());
    CXTPControl* sub = edit->GetControl(1);
    // Selected by keyboard: no hover timer.
    edit->SetSelected(1, TRUE);
    // The condition never holds, so messages are pumped for the whole 450 ms and a hover timer set
    // by mistake gets its chance to fire.
    PumpUntil([] { return false; }, 450);
    EXPECT_FALSE(sub->GetCommandBar()->IsTrackingMode());
    // Selected by the mouse, which rests there: timer 112223 opens it.
    edit->SetSelected(-1);
    // GetRect is in the bar's client coordinates, but SetCursorPos takes screen coordinates. The
    // cursor has to be moved for real, since the sent WM_MOUSEMOVE alone would leave it where
    // SetUp put it, away from the item.
    CPoint rest = sub->GetRect().CenterPoint();
    edit->ClientToScreen(&rest);
    ::SetCursorPos(rest.x, rest.y);
    MoveTo(edit, sub->GetRect().CenterPoint());
    EXPECT_EQ(edit->GetSelectedIndex(), 1);
    EXPECT_FALSE(sub->GetCommandBar()->IsTrackingMode());
    // Returns as soon as the submenu opens; the 2000 ms are only an upper limit.
    EXPECT_TRUE(PumpUntil([&] { return sub->GetCommandBar()->IsTrackingMode() != FALSE; }, 2000));
}

TEST_F(MenuBarFixture, MovingOverAnotherTitleSwitchesMenusAndLeavingKeepsIt)
{
    bar.SetPopuped(0, FALSE);
    ASSERT_TRUE(OpenedBar(0)->IsTrackingMode());
    // While one menu is open, moving onto another title is enough to switch; no click is sent.
    MoveTo(&bar, bar.GetControl(1)->GetRect().CenterPoint());
    EXPECT_FALSE(OpenedBar(0)->IsTrackingMode());
    EXPECT_TRUE(OpenedBar(1)->IsTrackingMode());
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar.GetSelectedIndex(), 1) << "a tracking bar keeps its selection";
    // Clicking the open title closes the menu and ends tracking.
    const CPoint title = bar.GetControl(1)->GetRect().CenterPoint();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.x, title.y));
    EXPECT_FALSE(bar.IsTrackingMode());
    EXPECT_FALSE(OpenedBar(1)->IsTrackingMode());
    // An idle bar clears its selection when the mouse leaves.
    MoveTo(&bar, bar.GetControl(2)->GetRect().CenterPoint());
    EXPECT_EQ(bar.GetSelectedIndex(), 2);
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
}

TEST_F(MenuBarFixture, CommandUpdatesSkipHiddenBarsAndFlag8)
{
    CXTPControl* help = bar.GetControl(2);
    // With no handlers left, a pass that reached Help would disable it. Help staying enabled
    // therefore shows that it was skipped, first because the bar is hidden, then because of the
    // flag.
    site.handled = {};
    bar.ShowWindow(SW_HIDE);
    bar.OnUpdateCmdUI(TRUE);
    EXPECT_TRUE(help->GetEnabled()) << "a hidden bar gets no updates";
    bar.ShowWindow(SW_SHOW);
    help->SetFlags(kFlagNoUpdate);
    bar.OnUpdateCmdUI(TRUE);
    EXPECT_TRUE(help->GetEnabled()) << "flag 8 is never updated";
    help->SetFlags(0);
    bar.OnUpdateCmdUI(TRUE);
    EXPECT_FALSE(help->GetEnabled()) << "no handler disables";
    site.handled = {301};
    site.checked = {301};
    bar.OnUpdateCmdUI(TRUE);
    EXPECT_TRUE(help->GetEnabled());
    EXPECT_TRUE(help->GetChecked());
    // The idle message runs the same pass.
    site.checked = {};
    // The message's wParam takes the place of the OnUpdateCmdUI argument. The site no longer
    // reports 301 as checked, so the mark must go.
    bar.SendMessage(0x0363, TRUE);
    EXPECT_FALSE(help->GetChecked());
}

TEST_F(MenuBarFixture, ChildWindowsGetTheDialogControlUpdate)
{
    struct Child {
        int id;
        DWORD style;
        BOOL enabledAfter;
    };
    // No handler disables a push button, but never a button that keeps its own state; a
    // handled id is enabled and checked by its handler.
    const Child children[] = {
        {5001, BS_PUSHBUTTON, FALSE},
        {5002, BS_CHECKBOX, TRUE},
        {5003, BS_AUTOCHECKBOX, TRUE},
        {5004, BS_GROUPBOX, TRUE},
    };
    // With 5002 handled, the check box gets its state from the site. 5003 and 5004 have no handler
    // and stay enabled only because of their button style.
    site.handled = {0, 101, 102, 103, 201, 301, 5002};
    site.checked = {5002};
    std::vector<HWND> windows;
    // For a child window the HMENU argument of CreateWindowEx carries the control id, here the
    // number that site.handled lists.
    for (const Child& c : children)
        windows.push_back(::CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE | c.style, 0,
                                            0, 20, 20, bar.GetSafeHwnd(),
                                            (HMENU)(INT_PTR)c.id, nullptr, nullptr));
    // The two passes that must leave the push button alone come first, while it is still enabled;
    // the third, sent as a message, disables it.
    bar.ShowWindow(SW_HIDE);
    bar.OnUpdateCmdUI(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(windows[0])) << "a hidden bar updates nothing";
    bar.ShowWindow(SW_SHOW);
    bar.OnUpdateCmdUI(FALSE);
    EXPECT_TRUE(::IsWindowEnabled(windows[0])) << "without disabling, no handler leaves it";
    bar.SendMessage(0x0363, TRUE);
    for (size_t i = 0; i < std::size(children); ++i) {
        SCOPED_TRACE(children[i].id);
        EXPECT_EQ(::IsWindowEnabled(windows[i]) != FALSE, children[i].enabledAfter != FALSE);
    }
    EXPECT_EQ(::SendMessageA(windows[1], BM_GETCHECK, 0, 0), BST_CHECKED);
    for (HWND w : windows)
        ::DestroyWindow(w);
}

TEST_F(MenuBarFixture, PopupStaysOpenWithoutCloseSubMenuOnClick)
{
    bar.SetPopuped(0, FALSE);
    CXTPCommandBar* popup = OpenedBar(0);
    CXTPControl* find = popup->GetControl(1);
    find->SetCloseSubMenuOnClick(FALSE);
    // Set after the popup has opened, so the mark found on Find below can only come from an update
    // made after this line.
    site.checked = {102};
    const CPoint at = find->GetRect().CenterPoint();
    popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(site.Commands().empty()) << "a popup item runs on button up";
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{102});
    EXPECT_TRUE(popup->IsTrackingMode());
    EXPECT_TRUE(find->GetChecked()) << "check marks are refreshed";
    // The default closes everything.
    const CPoint open = popup->GetControl(0)->GetRect().CenterPoint();
    // A button up without a press before it is enough to run a popup item.
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(open.x, open.y));
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_FALSE(bar.IsTrackingMode());
}

TEST_F(MenuBarFixture, SplitButtonPartsInAToolbarAndInAPopup)
{
    CXTPControl* split = bar.GetControls()->Add(kControlSplitButtonPopup, 901);
    split->SetCaption("Split");
    split->GetCommandBar()->GetControls()->Add(kControlButton, 902);
    // Layout assigns the rectangles, so it has to come before the SetRect below. The fixed width
    // of 40 makes the border between the parts known: 28 is still the button, 30 is already the
    // arrow.
    bar.Layout();
    CRect r = split->GetRect();
    split->SetRect(CRect(r.left, r.top, r.left + 40, r.bottom));
    const int y = r.CenterPoint().y;
    // x = 28: the button part; the press loop ends over it.
    ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 28, y));
    // The call waits for the button to be released, so the WM_LBUTTONUP must already be in the
    // queue.
    split->OnClick(FALSE, CPoint(r.left + 28, y));
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{901});
    EXPECT_FALSE(split->GetCommandBar()->IsTrackingMode());
    // x = 30: the arrow opens the popup.
    site.sent.clear();
    split->OnClick(FALSE, CPoint(r.left + 30, y));
    EXPECT_TRUE(split->GetCommandBar()->IsTrackingMode());
    EXPECT_TRUE(site.Commands().empty());
    bar.SetTrackingMode(kTrackingOff);
}

TEST_F(MenuBarFixture, HelpHitTest)
{
    // On a control the answer is its id plus 0x10000, elsewhere on the bar the window's id plus
    // 0x50000. The point (398, 24) lies in the far corner of the 400 x 26 bar, clear of the three
    // controls.
    const CPoint help = bar.GetControl(2)->GetRect().CenterPoint();
    EXPECT_EQ(bar.SendMessage(0x0366, 0, MAKELPARAM(help.x, help.y)), 301 + 0x10000);
    // The bar window's id is 1.
    EXPECT_EQ(bar.SendMessage(0x0366, 0, MAKELPARAM(398, 24)), 1 + 0x50000);
    ::SetWindowLongPtrA(bar.GetSafeHwnd(), GWLP_ID, 0);
    // With a window id of 0 the answer is a plain 0, without the 0x50000 added.
    EXPECT_EQ(bar.SendMessage(0x0366, 0, MAKELPARAM(398, 24)), 0);
}

TEST_F(MenuBarFixture, StatusTextAndSelectionNotices)
{
    bar.GetControl(2)->SetDescription("Shows help");
    bar.SetSelected(2);
    ASSERT_EQ(site.Of(0x362).size(), 1u);
    // The notice carries the selected control as a pointer in its wParam, or 0 once nothing is
    // selected, as at the end of the test.
    EXPECT_EQ(site.Of(UWM_CONTROL_SELECTED).back(), (WPARAM)bar.GetControl(2));
    bar.SetSelected(0);
    // Leaving Help and selecting File, which has no description, both pop the message.
    EXPECT_EQ(site.Of(0x375).size(), 2u);
    bar.SetSelected(-1);
    EXPECT_EQ(site.Of(UWM_CONTROL_SELECTED).back(), 0u);
}

TEST_F(MenuBarFixture, AccessibilityAnswersForTheControls)
{
    IAccessible* accessible = bar.GetAccessible();
    ASSERT_NE(accessible, nullptr);
    VARIANT child{};
    child.vt = VT_I4;
    // Child ids count from 1, so 3 is the control at index 2, Help. An id of 0 stands for the bar
    // itself.
    child.lVal = 3;
    BSTR name = nullptr;
    ASSERT_EQ(accessible->get_accName(child, &name), S_OK);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"&Help");
    using SysFreeStringFn = void(WINAPI*)(BSTR);
    // The caller owns the returned BSTR and has to free it. SysFreeString is looked up in the
    // loaded oleaut32.dll at run time; if it is not found, the string is left unfreed and the test
    // goes on.
    auto freeString = reinterpret_cast<SysFreeStringFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("oleaut32.dll"), "SysFreeString")));
    if (freeString)
        freeString(name);
    VARIANT value{};
    ASSERT_EQ(accessible->get_accRole(child, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 12);
    bar.SetSelected(2, TRUE);
    ASSERT_EQ(accessible->get_accState(child, &value), S_OK);
    // The selected control reports 6 on top of the 0x300000 that the unselected File reports
    // below.
    EXPECT_EQ(value.lVal, 0x300006);
    child.lVal = 1;
    ASSERT_EQ(accessible->get_accState(child, &value), S_OK);
    EXPECT_EQ(value.lVal, 0x300000);
    long left, top, width, height;
    child.lVal = 3;
    ASSERT_EQ(accessible->accLocation(&left, &top, &width, &height, child), S_OK);
    CRect window;
    bar.GetWindowRect(&window);
    // accLocation answers in screen coordinates, so the window's left edge is added to the
    // control's client rectangle.
    EXPECT_EQ(left, window.left + bar.GetControl(2)->GetRect().left);
    EXPECT_EQ(width, bar.GetControl(2)->GetRect().Width());
    child.lVal = 0;
    ASSERT_EQ(accessible->accLocation(&left, &top, &width, &height, child), S_OK);
    EXPECT_EQ(width, window.Width());
    ASSERT_EQ(accessible->get_accRole(child, &value), S_OK);
    // For the bar itself the call succeeds but leaves the variant empty, so a caller has to look
    // at vt and not just at the result.
    EXPECT_EQ(value.vt, VT_EMPTY);
    // An id beyond the last control is answered with E_NOTIMPL by the name, state and default
    // action calls alike.
    child.lVal = 99;
    EXPECT_EQ(accessible->get_accName(child, &name), E_NOTIMPL);
    EXPECT_EQ(accessible->get_accState(child, &value), E_NOTIMPL);
    EXPECT_EQ(accessible->accDoDefaultAction(child), E_NOTIMPL);
}
