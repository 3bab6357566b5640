// A close that another program sends while the user is in the middle of a gesture in the real
// program, by real mouse and keys: a drag of the left pane's edge or of a docked pane's caption,
// the File menu, the toolbar's drop-down, the system menu. The gesture ends as the user ends it,
// the close comes within a quarter second of that, and the program sleeps while it waits and once
// the menu is gone.
#include "tests/app/ProgramMenuPoints_win.h"
#include "tests/app/ProgramTest_win.h"
#include "tests/app/ThreadWakes_win.h"
#include "tests/app/WakeWatch_win.h"
#include "tests/ui/WindowTestSupport.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <climits>
#include <functional>

namespace {

using namespace programtest;

const WindowMatch kPopupMenu{"XTPPopupBarWindow", "", {}};
const WindowMatch kSystemMenu{"#32768", "", {}};

// The ways a user opens a menu and leaves it with the keyboard, and what shows while it is open.
struct MenuGesture {
    const char* name;
    bool (*point)(HWND main, POINT& at);
    const WindowMatch* shown;
    int escapes;  // to leave it entirely
};

const MenuGesture kMenuGestures[] = {
    {"the File menu, opened by a click, left by Escape twice", FileTitle, &kPopupMenu, 2},
    {"the toolbar's drop-down, left by Escape", ToolbarChevron, &kPopupMenu, 1},
    {"the system menu, left by Escape", CaptionIcon, &kSystemMenu, 1},
};

// The edge between the left panel and the view: the left-most of the frame's narrow, tall windows.
HWND LeftPanelEdge(HWND main)
{
    struct Search {
        HWND found = nullptr;
        LONG left = LONG_MAX;
    } search;
    ::EnumChildWindows(
        main,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            RECT r{};
            ::GetWindowRect(hwnd, &r);
            if (::IsWindowVisible(hwnd) && ClassOf(hwnd) == "ZelimWnd" && r.right - r.left <= 8 &&
                r.bottom - r.top > 200 && r.left < s->left) {
                s->found = hwnd;
                s->left = r.left;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND CaptureOf(HWND main)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info) ? info.hwndCapture
                                                                                : nullptr;
}

// Sent as another program sends it; true once the program's loop took it in (and held it).
bool SendTakenIn(HWND main, UINT message, LRESULT* answer = nullptr)
{
    DWORD_PTR result = 0;
    const bool taken =
        ::SendMessageTimeoutA(main, message, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
    if (answer)
        *answer = LRESULT(result);
    return taken;
}

// The longest a held close may take to come once the gesture that held it is over, as the
// program saw it end: the quarter second a user takes for at once.
constexpr long kCloseComesWithinMs = 250;

// How long after the gesture was over, as the program saw it end, the close held through it came:
// with nothing to save, the main window leaves the screen. Looked at every millisecond or so; -1
// when the end or the close never came.
long CloseCameAfter(HWND main, const std::function<bool()>& gestureOver)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point over{};
    bool ended = false;
    while (Clock::now() - start < std::chrono::milliseconds(kPollTimeoutMs)) {
        const Clock::time_point now = Clock::now();
        if (!ended && gestureOver()) {
            ended = true;
            over = now;
        }
        if (ended && (!::IsWindow(main) || !::IsWindowVisible(main)))
            return long(std::chrono::duration_cast<std::chrono::milliseconds>(now - over).count());
        ::Sleep(1);
    }
    return -1;
}

// The share of one core the program used over about a second.
double CoreShareOverASecond(HANDLE process)
{
    const auto cpu = [process] {
        FILETIME created, ended, kernel, user;
        ::GetProcessTimes(process, &created, &ended, &kernel, &user);
        const auto ticks = [](FILETIME t) {
            return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        return ticks(kernel) + ticks(user);  // 100 ns units
    };
    const ULONGLONG before = cpu();
    const DWORD start = ::GetTickCount();
    ::Sleep(1000);
    const double wallMs = double(::GetTickCount() - start);
    return double(cpu() - before) / 10000.0 / wallMs;
}

class ProgramHeldRequests : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(Start(true, {}, ProgramPath(), tag));
    }
    const std::string tag = ThreadWakes::Tag();  // on the first program's command line
};

// A drag in the main window, from where it is pressed: found once the program is up, after what
// the drag needs (the layout unlocked for a pane's caption).
struct DragGesture {
    const char* name;
    bool (*grip)(HWND main, POINT& at);
};

bool LeftPanelEdgeMiddle(HWND main, POINT& at)
{
    HWND edge = LeftPanelEdge(main);
    if (!edge)
        return false;
    RECT r{};
    ::GetWindowRect(edge, &r);
    at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

// The caption of the docked Images pane, which shows once the layout is unlocked.
bool ImagesPaneCaption(HWND main, POINT& at)
{
    constexpr int kAddImages = 1140;
    if (!Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT))
        return false;
    // The captions come with the idle pass's layout, which a posted message sets off.
    ::PostMessageA(main, WM_NULL, 0, 0);
    HWND addImages = FindControl(main, kAddImages);
    return addImages && Poll([&] { return PaneCaptionPoint(main, addImages, at); });
}

const DragGesture kDragGestures[] = {
    {"the left pane's edge", LeftPanelEdgeMiddle},
    {"a docked pane's caption", ImagesPaneCaption},
};

// The close that came while the mouse held a drag: the program stays, asleep, with the drag going
// on; the release ends the drag and then the close (nothing to save: the program ends), within a
// quarter second of the release as the program saw it.
TEST_F(ProgramHeldRequests, ACloseDuringADragComesAfterTheReleaseWithTheProgramAsleep)
{
    for (const DragGesture& gesture : kDragGestures) {
        SCOPED_TRACE(gesture.name);
        if (!program->Running()) {
            ClearProfile();  // as the first start: the last one's close kept its layout
            ASSERT_NO_FATAL_FAILURE(Start(true));
        }
        POINT grip{};
        ASSERT_TRUE(gesture.grip(main, grip));
        Mouse(grip, MOUSEEVENTF_LEFTDOWN);
        Mouse(POINT{grip.x + 20, grip.y});
        Mouse(POINT{grip.x + 30, grip.y});
        ASSERT_TRUE(Poll([&] { return CaptureOf(main) != nullptr; }, kPollTimeoutMs))
            << "the drag did not start";

        ASSERT_TRUE(SendTakenIn(main, WM_CLOSE)) << "the program stopped answering";
        EXPECT_TRUE(program->Running()) << "closed inside the drag";
        EXPECT_EQ(program->Find(MessageBoxWindow("Save changes")), nullptr) << "asked inside the drag";
        EXPECT_NE(CaptureOf(main), nullptr) << "the close ended the drag";
        // The drag goes on after the close, as the user's hand does.
        Mouse(POINT{grip.x + 40, grip.y});
        EXPECT_LT(CoreShareOverASecond(program->info.hProcess), 0.2)
            << "the drag's loop spins with the close held";

        Mouse(POINT{grip.x + 40, grip.y}, MOUSEEVENTF_LEFTUP);
        const long ms = CloseCameAfter(main, [&] { return CaptureOf(main) == nullptr; });
        ASSERT_GE(ms, 0) << "the held close never came; shown:" << program->Shown();
        EXPECT_LE(ms, kCloseComesWithinMs) << "the close came " << ms << " ms after the release";
        std::printf("[ timing   ] %s: the close came %ld ms after\n", gesture.name, ms);
        EXPECT_EQ(program->WaitForExit(kPollTimeoutMs), 0) << program->Ending();
    }
}

// Each menu open: the close waits while it is open, with the program asleep, and comes as soon as
// the Escape that leaves the menu is handled, within a quarter second of the menu's going
// (nothing to save: the program ends), with no click to wake it.
TEST_F(ProgramHeldRequests, ACloseHeldByAMenuComesAsEscapeLeavesIt)
{
    for (const MenuGesture& gesture : kMenuGestures) {
        SCOPED_TRACE(gesture.name);
        if (!program->Running()) {
            ASSERT_NO_FATAL_FAILURE(Start(true));
        }
        POINT at{};
        ASSERT_TRUE(gesture.point(main, at));
        ClickAtScreen(at);
        HWND menu = program->WaitFor(*gesture.shown, kPollTimeoutMs);
        ASSERT_NE(menu, nullptr) << "the menu did not open; shown:" << program->Shown();

        ASSERT_TRUE(SendTakenIn(main, WM_CLOSE)) << "the program stopped answering";
        EXPECT_TRUE(program->Running()) << "closed inside the menu";
        EXPECT_TRUE(::IsWindowVisible(menu)) << "the close closed the menu";
        EXPECT_LT(CoreShareOverASecond(program->info.hProcess), 0.2)
            << "the menu's loop spins with the close held";

        for (int i = 0; i < gesture.escapes; ++i)
            SendKey(VK_ESCAPE);
        const long ms = CloseCameAfter(main, [&] { return !::IsWindowVisible(menu); });
        ASSERT_GE(ms, 0) << "the held close did not come after the Escape; shown:" << program->Shown();
        EXPECT_LE(ms, kCloseComesWithinMs) << "the close came " << ms << " ms after the menu went";
        std::printf("[ timing   ] %s: the close came %ld ms after\n", gesture.name, ms);
        EXPECT_EQ(program->WaitForExit(kPollTimeoutMs), 0) << program->Ending();
    }
}

// With nothing to do the program sleeps in its wait: after each way of leaving a menu by the
// keyboard, and with the pointer resting on the menu bar, nothing of its own wakes it (no timer,
// no posted wake, no look at the pointer of its own); the system's look for the mouse's leave and
// a tooltip's are the system's, and counted apart.
TEST_F(ProgramHeldRequests, TheProgramSleepsOnceAMenuIsLeftAndWithThePointerOnTheMenuBar)
{
    WakeWatch wakes(main);
    ASSERT_TRUE(wakes.Placed()) << "the counting hook was not placed in the program";
    ThreadWakes threads(tag);
    ASSERT_TRUE(threads.Found()) << "the program's host process was not found";
    // The hook counts inside the program: a posted message is one wake.
    wakes.Reset();
    ::PostMessageA(main, WM_NULL, 0, 0);
    ASSERT_TRUE(Poll([&] { return wakes.Own() >= 1; }, kPollTimeoutMs))
        << "the hook counts nothing";

    // Asleep: once the act's own work is done (the idle pass, a repaint, a tip's few seconds
    // under the pointer), two seconds in which no thread of the program wakes over and over and
    // the interface thread takes at most one message of the program's own from its queue (the
    // last of a timer the act started). What wakes it then is what failed; empty when it slept.
    const auto restless = [&] {
        std::string text;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Poll([&] { return !ToolTipShows(*program); }, 20000);
            if (!program->WaitIdle(main))
                return std::string(" the program never came to rest");
            wakes.Reset();
            text = threads.RestlessOver(2000);
            if (wakes.Own() > 1)
                text += " its own messages:" + wakes.Seen();
            // A tip that came up meanwhile watches the pointer until it goes: look again then.
            if (text.empty() || !ToolTipShows(*program))
                break;
        }
        return text;
    };
    for (const MenuGesture& gesture : kMenuGestures) {
        SCOPED_TRACE(gesture.name);
        POINT at{};
        ASSERT_TRUE(gesture.point(main, at));
        ClickAtScreen(at);
        HWND menu = program->WaitFor(*gesture.shown, kPollTimeoutMs);
        ASSERT_NE(menu, nullptr) << "the menu did not open; shown:" << program->Shown();
        for (int i = 0; i < gesture.escapes; ++i)
            SendKey(VK_ESCAPE);
        ASSERT_TRUE(Poll([&] { return !::IsWindowVisible(menu); }, kPollTimeoutMs));
        EXPECT_EQ(restless(), "") << "still woken";
        // What the system's and a tooltip's looks set off costs nothing either.
        EXPECT_LT(CoreShareOverASecond(program->info.hProcess), 0.05);
    }
    SCOPED_TRACE("the pointer resting on the menu bar");
    POINT title{};
    ASSERT_TRUE(FileTitle(main, title));
    Mouse(POINT{title.x + 30, title.y});
    Mouse(title);
    EXPECT_EQ(restless(), "") << "still woken";
    EXPECT_LT(CoreShareOverASecond(program->info.hProcess), 0.05);
}

}  // namespace
