// The keyboard and mouse managers: dispatch order and answers, Alt and deactivation closing
// menus, clicks outside, the swallowed button-up, mouse-leave polling and real input through
// the installed hooks.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/CXTPDialogBar.h"
#include "toolkit/commandbars/CXTPKeyboardManager.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/CXTPShortcutManager.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlCustom.h"
#include "toolkit/commandbars/controls/CXTPControlEdit.h"
#include "toolkit/commandbars/controls/CXTPControlLabel.h"
#include "toolkit/commandbars/controls/CXTPControlOleItems.h"
#include "toolkit/commandbars/controls/CXTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/CXTPControlSelector.h"
#include "toolkit/commandbars/controls/CXTPControlToolbars.h"
#include "toolkit/commandbars/controls/CXTPControlWindowList.h"
#include "toolkit/commandbars/controls/CXTPControlWorkspaceActions.h"
#include "toolkit/common/XTPGlobals.h"

#include "tests/toolkit/XTPGlobalsTableOrder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A hooked object that gives a preset answer and counts how often it is asked. Answer 0 leaves the
// message to the next object, 1 handles and swallows it, 2 handles it but lets it travel on to the
// window.
struct Answering : CXTPHookManagerHookAble {
    int answer = 0;
    int seen = 0;
    int OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) override
    {
        ++seen;
        return answer;
    }
};

// Opens a menu of two items, 11 with mnemonic A and 12 with mnemonic B, at screen point 100,100.
// Each test therefore starts with the bar in tracking mode and hooked into the managers, and reads
// the outcome from the commands the site has recorded.
struct TrackingPopup : ::testing::Test {
    void SetUp() override
    {
        // The paint manager has to exist before a bar is laid out. The pointer goes far from the
        // menu so that it selects no item, and the site comes to the front because injected keys
        // go to the foreground window's thread.
        EnsurePaintManager();
        ::SetCursorPos(1270, 1010);
        ::SetForegroundWindow(site.GetSafeHwnd());
        popup = CXTPPopupBar::CreatePopupBar(nullptr);
        popup->SetOwner(&site);
        site.handled = {11, 12};
        popup->GetControls()->Add(kControlButton, 11)->SetCaption("&Alpha");
        popup->GetControls()->Add(kControlButton, 12)->SetCaption("&Beta");
        popup->SetPopupOrigin(CPoint(100, 100));
        popup->SetExcludeRect(CRect(100, 100, 100, 100));
        ASSERT_TRUE(popup->Popup(nullptr));
        PumpPending();
    }
    void TearDown() override
    {
        // A tracking bar is hooked into the keyboard manager, so tracking ends before the fixture
        // lets go of its reference. Tests that have closed the menu themselves arrive here with
        // tracking already off.
        popup->SetTrackingMode(kTrackingOff);
        popup->InternalRelease();
        PumpPending();
    }
    // Control rectangles are in the bar's client coordinates, while the mouse hook and injected
    // clicks work with screen points.
    CPoint ScreenCentre(int index) const
    {
        CPoint p = popup->GetControl(index)->GetRect().CenterPoint();
        popup->ClientToScreen(&p);
        return p;
    }

    CommandSite site;
    CXTPPopupBar* popup = nullptr;
};

}  // namespace

TEST(XTPKeyboardManager, HooksLiveWhileObjectsAreHookedAndNewestAnswersFirst)
{
    CXTPKeyboardManager* keys = XTPKeyboardManager();
    Answering older, newer;
    keys->HookKeyboard(&older);
    keys->HookKeyboard(&newer);
    // Hooking an object a second time adds nothing: the count stays 2, and one unhook below is
    // enough to remove it. The exact count also means that no bar may be left tracking by an
    // earlier test.
    keys->HookKeyboard(&newer);
    EXPECT_TRUE(keys->IsKeyboardHooked());
    EXPECT_EQ(keys->GetHookedCount(), 2);
    struct Case {
        const char* name;
        int olderAnswer, newerAnswer;
        BOOL swallowed;
        int olderSeen;
    };
    // The newest object is asked first, and any answer but 0 ends the round, which is why the
    // older one is seen 0 times in the second and third cases. Only answer 2 gives FALSE; a key
    // nobody claims is still swallowed.
    const Case cases[] = {
        {"nobody answers: swallowed", 0, 0, TRUE, 1},
        {"newest handles", 0, 1, TRUE, 0},
        {"newest passes the key on", 1, 2, FALSE, 0},
        {"older handles", 1, 0, TRUE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        older.answer = c.olderAnswer;
        newer.answer = c.newerAnswer;
        // Only the older object's count matters, since the newest is asked in every case.
        older.seen = 0;
        EXPECT_EQ(keys->DispatchKeyboardHooks(WM_KEYDOWN, 'Q'), c.swallowed);
        EXPECT_EQ(older.seen, c.olderSeen);
    }
    // The hooks stay as long as one object remains and go with the last.
    keys->UnhookKeyboard(&newer);
    EXPECT_TRUE(keys->IsKeyboardHooked());
    keys->UnhookKeyboard(&older);
    EXPECT_FALSE(keys->IsKeyboardHooked());
}

TEST_F(TrackingPopup, UnclaimedLettersAreSwallowedAndAltCloses)
{
    CXTPKeyboardManager* keys = XTPKeyboardManager();
    ASSERT_TRUE(keys->IsKeyboardHooked());
    // While a menu is open, a letter that fits no caption must neither reach the window behind it
    // nor close the menu.
    EXPECT_TRUE(keys->DispatchKeyboardHooks(WM_KEYDOWN, 'Q')) << "no caption has Q";
    EXPECT_TRUE(popup->IsTrackingMode());
    // Alt held down (a repeat) does nothing; a fresh Alt closes.
    constexpr LPARAM kAlt = 0x20000000, kRepeat = 0x40000000;
    // Bit 30 of lParam says the key was already down before this message, as when Alt is still
    // held from earlier; without that test a held Alt would close the menu by its own repeats.
    CXTPKeyboardManager::KeyboardProc(HC_ACTION, VK_MENU, kAlt | kRepeat | 1);
    EXPECT_TRUE(popup->IsTrackingMode());
    // A result of 1 keeps the system from passing the key on, so the Alt that closes the menu does
    // not also reach the window.
    EXPECT_EQ(CXTPKeyboardManager::KeyboardProc(HC_ACTION, VK_MENU, kAlt | 1), 1);
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_FALSE(keys->IsKeyboardHooked()) << "hooks go with the last tracking bar";
}

TEST_F(TrackingPopup, AMnemonicKeyThroughTheHookProcedureExecutes)
{
    // B is the mnemonic of "&Beta", so command 12 is due. The menu closes inside the hook call,
    // but the command is only queued there and arrives with the next pump.
    EXPECT_EQ(CXTPKeyboardManager::KeyboardProc(HC_ACTION, 'B', 1), 1);
    EXPECT_FALSE(popup->IsTrackingMode()) << "the menu closes at once";
    EXPECT_TRUE(site.Commands().empty()) << "the command waits until the hook has returned";
    PumpPending();
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{12});
}

// A command chosen by a real key may open a dialog, whose loop reads the keys still waiting:
// the key that chose the command is not among them, else the dialog takes it as its own Enter
// and closes at once.
TEST_F(TrackingPopup, RealKeysRunTheCommandAfterTheChoosingKeyIsGone)
{
    struct Case {
        const char* name;
        WORD key;
    };
    const Case cases[] = {{"Enter on the selected item", VK_RETURN}, {"its mnemonic", 'B'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one popup and one site. The first leaves the menu closed and a command
        // recorded, so the record is cleared and the menu opened again.
        site.sent.clear();
        if (!popup->IsTrackingMode())
            ASSERT_TRUE(popup->Popup(nullptr));
        PumpPending();
        // Enter acts on the selected item, so item 1 is selected first; for the mnemonic the
        // selection makes no difference.
        popup->SetSelected(1, TRUE);
        std::vector<WPARAM> keysSeen;
        // Plays the part of a dialog's message loop: at the moment the command arrives it takes
        // every key press still in the queue. Had the choosing key been left there, it would turn
        // up in keysSeen.
        site.onCommand = [&keysSeen] {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
                keysSeen.push_back(msg.wParam);
        };
        // The press and the release go in together, so no other input can fall between them.
        INPUT keys[2] = {};
        for (INPUT& k : keys) {
            k.type = INPUT_KEYBOARD;
            k.ki.wVk = c.key;
        }
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, keys, sizeof(INPUT));
        // Real input arrives in its own time, so the test waits for the command, up to 3 seconds,
        // instead of pumping once.
        ASSERT_TRUE(PumpUntil([&] { return !site.Commands().empty(); }, 3000));
        // The handler refers to keysSeen, which ends with this pass of the loop, so it has to be
        // taken off before then.
        site.onCommand = nullptr;
        EXPECT_EQ(site.Commands(), std::vector<WPARAM>{12});
        EXPECT_EQ(keysSeen, std::vector<WPARAM>{});
        EXPECT_FALSE(popup->IsTrackingMode());
    }
}

TEST_F(TrackingPopup, DeactivatingTheApplicationCloses)
{
    // FALSE in wParam means that the application is losing activation. The message is sent, not
    // posted, so the menu must be closed by the time the call returns.
    site.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(popup->IsTrackingMode());
}

TEST_F(TrackingPopup, ClicksOutsideCloseAndInsideDoNot)
{
    CXTPMouseManager* mouse = XTPMouseManager();
    // FALSE lets the press go on to the bar, which needs it to act on its item.
    EXPECT_FALSE(mouse->OnMouseHookMessage(WM_LBUTTONDOWN, ScreenCentre(0)));
    EXPECT_TRUE(popup->IsTrackingMode());
    // A release outside during a bar drag keeps it; without the lock it closes.
    mouse->LockMouseMove();
    mouse->OnMouseHookMessage(WM_LBUTTONUP, POINT{700, 500});
    EXPECT_TRUE(popup->IsTrackingMode());
    mouse->UnlockMouseMove();
    mouse->OnMouseHookMessage(WM_LBUTTONUP, POINT{700, 500});
    EXPECT_FALSE(popup->IsTrackingMode());

    ASSERT_TRUE(popup->Popup(nullptr));
    // The click that closes the menu is not swallowed, so whatever lies under the pointer still
    // receives it.
    EXPECT_FALSE(mouse->OnMouseHookMessage(WM_RBUTTONDOWN, POINT{5, 5}));
    EXPECT_FALSE(popup->IsTrackingMode());
}

TEST_F(TrackingPopup, RepeatedMovesAndTheIgnoredButtonUpAreSwallowed)
{
    CXTPMouseManager* mouse = XTPMouseManager();
    const CPoint at = ScreenCentre(1);
    // Windows may send a mouse move without any movement, so only the first move at a given point
    // is let through.
    EXPECT_FALSE(mouse->OnMouseHookMessage(WM_MOUSEMOVE, at));
    EXPECT_TRUE(mouse->OnMouseHookMessage(WM_MOUSEMOVE, at)) << "the same point again";
    EXPECT_EQ(popup->GetSelectedIndex(), -1) << "inside the bar the preview does nothing";
    // The request holds for one release only: the first is swallowed and uses it up, and the
    // second, at the same point, passes.
    mouse->SetIgnoreNextButtonUp(TRUE);
    EXPECT_TRUE(mouse->OnMouseHookMessage(WM_LBUTTONUP, at));
    EXPECT_FALSE(mouse->OnMouseHookMessage(WM_LBUTTONUP, at));
}

// The pointer resting on a bar costs nothing: the system tells of the leave, no timer of the
// program's looks at the pointer meanwhile. A window watched before is told at once when another
// is watched, and the watch ends with the program leaving the front.
TEST(XTPMouseManager, LeavingIsToldByTheSystemWithNoTimerWhileThePointerRests)
{
    // Counts the leaves it is told of and reports each one back to the manager, which then forgets
    // the watched window. Without that report GetMouseLeaveWindow would go on naming a window the
    // pointer has left.
    struct Watched : CWnd {
        int leaves = 0;
        int timers = 0;
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == WM_MOUSELEAVE) {
                ++leaves;
                XTPMouseManager()->OnMouseLeft(m_hWnd);  // as a bar does
            }
            return CWnd::WindowProc(msg, wParam, lParam);
        }
    } first, second;
    // Every timer of the thread's taken from the queue, those with a procedure of their own too.
    static Watched* s_first = nullptr;
    // A hook procedure is a plain function and cannot capture, so it reaches the counting window
    // through this static.
    s_first = &first;
    // Counting in WindowProc would miss timers that have a callback, because DispatchMessage calls
    // the callback in place of the window procedure. This hook sees every message as the thread
    // takes it from the queue.
    const HHOOK hook = ::SetWindowsHookExA(
        WH_GETMESSAGE,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const MSG* msg = reinterpret_cast<const MSG*>(lParam);
            // Only messages really removed are counted; one merely peeked at would be seen again
            // later and counted twice.
            if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_TIMER &&
                msg->hwnd == s_first->GetSafeHwnd())
                ++s_first->timers;
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // Removes the hook on every way out, including a failed ASSERT, which returns from the test
    // early.
    const struct Unhook {
        HHOOK hook;
        ~Unhook() { ::UnhookWindowsHookEx(hook); }
    } unhook{hook};
    // The two windows lie side by side without touching: 30,30 is inside the first, 120,30 inside
    // the second and 500,500 in neither.
    ASSERT_TRUE(first.CreateEx(0, CWnd::DefaultClassName(), "", WS_POPUP | WS_VISIBLE,
                               CRect(10, 10, 60, 60), nullptr, 0));
    ASSERT_TRUE(second.CreateEx(0, CWnd::DefaultClassName(), "", WS_POPUP | WS_VISIBLE,
                                CRect(100, 10, 150, 60), nullptr, 0));
    ::SetCursorPos(30, 30);
    // The condition never holds, so this simply pumps messages for the whole time given. The same
    // form is used below wherever the test shows that something does not happen.
    PumpUntil([] { return false; }, 100);
    CXTPMouseManager* mouse = XTPMouseManager();
    mouse->TrackMouseLeave(first.GetSafeHwnd());
    EXPECT_EQ(mouse->GetMouseLeaveWindow(), first.GetSafeHwnd());
    // Long enough for a polling timer to fire several times, were there one.
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(first.leaves, 0) << "told of a leave with the pointer on the window";
    EXPECT_EQ(first.timers, 0) << "a timer of the program's ran while the pointer rested";

    ::SetCursorPos(500, 500);
    ASSERT_TRUE(PumpUntil([&] { return first.leaves == 1; }, 3000));
    EXPECT_EQ(mouse->GetMouseLeaveWindow(), nullptr);
    EXPECT_EQ(first.timers, 0);

    // Back on it: watched again, and told at once when another window is watched.
    ::SetCursorPos(30, 30);
    mouse->TrackMouseLeave(first.GetSafeHwnd());
    EXPECT_EQ(mouse->GetMouseLeaveWindow(), first.GetSafeHwnd());
    ::SetCursorPos(120, 30);
    // No pumping comes between this call and the check, so the first window must be told within
    // the call itself. Its count goes from 1 to 2.
    mouse->TrackMouseLeave(second.GetSafeHwnd());
    EXPECT_EQ(first.leaves, 2);
    EXPECT_EQ(mouse->GetMouseLeaveWindow(), second.GetSafeHwnd());
    // Ending the watch also tells the watched window at once, again without pumping.
    mouse->EndMouseLeaveWatch();
    EXPECT_EQ(second.leaves, 1);
    EXPECT_EQ(mouse->GetMouseLeaveWindow(), nullptr);
    // Leaves the system time to deliver a late leave message for either window; the counts must
    // not move.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(first.leaves, 2) << "a cancelled watch still told of a leave";
    EXPECT_EQ(second.leaves, 1) << "a cancelled watch still told of a leave";
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(TrackingPopup, RealClicksThroughTheInstalledHooks)
{
    // A click on an item executes it; the site stays the active window.
    const HWND active = ::GetActiveWindow();
    // The injected press and release pass through the system's input queue and the installed
    // hooks, unlike the direct calls in the tests above. Item 0 carries command 11.
    SendLeftClick(ScreenCentre(0));
    ASSERT_TRUE(PumpUntil([&] { return !site.Commands().empty(); }, 3000));
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{11});
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_EQ(::GetActiveWindow(), active);
    // A click outside closes without a command.
    site.sent.clear();
    ASSERT_TRUE(popup->Popup(nullptr));
    // A point well outside the menu, so the bar closes and the command record, cleared just
    // before, stays empty.
    SendLeftClick(CPoint(900, 900));
    ASSERT_TRUE(PumpUntil([&] { return !popup->IsTrackingMode(); }, 3000));
    EXPECT_TRUE(site.Commands().empty());
}

// The process's table as the program builds it before its main entry: all 23 rows in table
// order, the exit routines registered in that order (so they run in the reverse), and the
// bar and control classes joining the class list in their order.
TEST(XTPBarGlobalsTest, ProcessTableHasEveryRowInOrder)
{
    XTPGetGlobals();
    EXPECT_EQ(XTPProcessExits().GetBuiltNames(), XTPGlobalsTableOrder());
    const std::vector<std::string> pending = XTPProcessExits().GetPendingNames();
    const std::vector<std::string>& withExit = XTPGlobalsRowsWithExit();
    // Other exit routines may have been registered after the table's own, so only the leading
    // names are compared. The size check keeps that range within the list.
    ASSERT_GE(pending.size(), withExit.size());
    EXPECT_EQ(std::vector<std::string>(pending.begin(), pending.begin() + withExit.size()),
              withExit);

    // The class list links newest first: a class registered later has more classes after it.
    CRuntimeClass* const order[] = {
        RUNTIME_CLASS(CXTPPopupBar),          RUNTIME_CLASS(CXTPPopupToolBar),
        RUNTIME_CLASS(CXTPMenuBar),           RUNTIME_CLASS(CXTPCommandBar),
        RUNTIME_CLASS(CXTPControlComboBox),   RUNTIME_CLASS(CXTPControlComboBoxList),
        RUNTIME_CLASS(CXTPToolBar),           RUNTIME_CLASS(CXTPControl),
        RUNTIME_CLASS(CXTPControlButton),     RUNTIME_CLASS(CXTPControlWindowList),
        RUNTIME_CLASS(CXTPControlToolbars),   RUNTIME_CLASS(CXTPControlOleItems),
        RUNTIME_CLASS(CXTPControlRecentFileList), RUNTIME_CLASS(CXTPControlSelector),
        RUNTIME_CLASS(CXTPControlWorkspaceActions), RUNTIME_CLASS(CXTPControlLabel),
        RUNTIME_CLASS(CXTPControlPopup),      RUNTIME_CLASS(CXTPControlEdit),
        RUNTIME_CLASS(CXTPControlCustom),     RUNTIME_CLASS(CXTPDialogBar),
    };
    // Each class is placed by how many classes follow it in the list. Starting at -1 lets the
    // first class pass even with none after it.
    int previous = -1;
    for (CRuntimeClass* cls : order) {
        SCOPED_TRACE(cls->m_lpszClassName);
        ASSERT_EQ(CRuntimeClass::FromName(cls->m_lpszClassName), cls) << "registered";
        int after = 0;
        for (CRuntimeClass* c = cls->m_pNextClass; c; c = c->m_pNextClass)
            ++after;
        // The numbers need only grow; classes not named in the table may lie between two of these.
        EXPECT_GT(after, previous);
        previous = after;
    }
}

TEST(XTPBarGlobalsTest, StoredClassesFoundByNameOthersNot)
{
    struct Case {
        const char* name;
        CRuntimeClass* cls;  // null: must not be found
    };
    const Case cases[] = {
        {"CXTPPopupBar", RUNTIME_CLASS(CXTPPopupBar)},
        {"CXTPPopupToolBar", RUNTIME_CLASS(CXTPPopupToolBar)},
        {"CXTPCommandBar", RUNTIME_CLASS(CXTPCommandBar)},
        {"CXTPControl", RUNTIME_CLASS(CXTPControl)},
        {"CXTPControlButton", RUNTIME_CLASS(CXTPControlButton)},
        {"CXTPControlWindowList", RUNTIME_CLASS(CXTPControlWindowList)},
        {"CXTPControlToolbars", RUNTIME_CLASS(CXTPControlToolbars)},
        {"CXTPControlOleItems", RUNTIME_CLASS(CXTPControlOleItems)},
        {"CXTPControlRecentFileList", RUNTIME_CLASS(CXTPControlRecentFileList)},
        {"CXTPControlSelector", RUNTIME_CLASS(CXTPControlSelector)},
        {"CXTPControlWorkspaceActions", RUNTIME_CLASS(CXTPControlWorkspaceActions)},
        {"CXTPControlLabel", RUNTIME_CLASS(CXTPControlLabel)},
        {"CXTPControlPopup", RUNTIME_CLASS(CXTPControlPopup)},
        {"CXTPMenuBar", RUNTIME_CLASS(CXTPMenuBar)},
        {"CXTPToolBar", RUNTIME_CLASS(CXTPToolBar)},
        {"CXTPControlComboBox", RUNTIME_CLASS(CXTPControlComboBox)},
        {"CXTPControlEdit", RUNTIME_CLASS(CXTPControlEdit)},
        {"CXTPControlCustom", RUNTIME_CLASS(CXTPControlCustom)},
        {"CXTPDialogBar", RUNTIME_CLASS(CXTPDialogBar)},
        {"CXTPControls", nullptr},  // a run-time class, but never stored by name
        {"cxtpcontrolbutton", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup is case sensitive, as the last entry shows. For the entries with a null
        // class, finding anything at all is the failure.
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.cls);
    }
    // A control stored by name comes back as that class.
    CObject* made = CRuntimeClass::FromName("CXTPControlLabel")->CreateObject();
    // The object comes back as a plain CObject pointer, so its class is checked before the cast
    // below. It is then given up through InternalRelease, not deleted, because controls are
    // reference counted.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CXTPControlLabel));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CXTPControl)));
    static_cast<CXTPControl*>(made)->InternalRelease();
}

TEST(XTPBarGlobalsTest, ManagersComeFromTheTablePerThread)
{
    CXTPKeyboardManager* keyboard = CXTPKeyboardManager::Instance();
    CXTPMouseManager* mouse = CXTPMouseManager::Instance();
    ASSERT_NE(keyboard, nullptr);
    // Instance, the short global function and the table's per-thread data must all lead to the
    // same object, or hooks set through one would be unknown to another.
    EXPECT_EQ(keyboard, XTPGetGlobals().keyboardStates->GetData());
    EXPECT_EQ(mouse, XTPGetGlobals().mouseStates->GetData());
    EXPECT_EQ(XTPKeyboardManager(), keyboard);
    EXPECT_EQ(XTPMouseManager(), mouse);
    // Another thread gets its own keyboard manager, released with that thread.
    CXTPKeyboardManager* other = nullptr;
    // Joining first makes the pointer safe to read here. The object itself went with its thread,
    // so the pointer is only compared and never followed.
    std::thread([&] { other = CXTPKeyboardManager::Instance(); }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, keyboard);
    // The other thread's start and end must leave this thread's manager as it was.
    EXPECT_EQ(CXTPKeyboardManager::Instance(), keyboard);
    EXPECT_EQ(CXTPShortcutManager::Instance(), XTPGetGlobals().shortcutManager->GetData());
}
