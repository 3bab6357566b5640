// A close or a log-off query that another program sends while the user is in the middle of a
// gesture in the real program, by real mouse and keys: a drag of the left pane's edge, the File
// menu. The gesture ends as the user ends it, the close comes after it, and the program sleeps
// while it waits.
#include "tests/app/ProgramTest_win.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>

namespace {

using namespace programtest;

const WindowMatch kPopupMenu{"XTPPopupBarWindow", "", {}};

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
        ASSERT_NO_FATAL_FAILURE(Start(true));
    }
};

// The close that came while the left pane's edge was held: the program stays, asleep, with the
// drag going on; the release ends the drag and then the close (nothing to save: the program ends).
TEST_F(ProgramHeldRequests, ACloseDuringASplitterDragComesAfterTheReleaseWithTheProgramAsleep)
{
    HWND edge = LeftPanelEdge(main);
    ASSERT_NE(edge, nullptr);
    RECT r{};
    ::GetWindowRect(edge, &r);
    const POINT grip{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Mouse(grip, MOUSEEVENTF_LEFTDOWN);
    Mouse(POINT{grip.x + 20, grip.y});
    ASSERT_TRUE(Poll([&] { return CaptureOf(main) != nullptr; }, kPollTimeoutMs))
        << "the drag did not start";

    ASSERT_TRUE(SendTakenIn(main, WM_CLOSE)) << "the program stopped answering";
    EXPECT_TRUE(program->Running()) << "closed inside the drag";
    EXPECT_EQ(program->Find(MessageBoxWindow("Save changes")), nullptr) << "asked inside the drag";
    EXPECT_NE(CaptureOf(main), nullptr) << "the close ended the drag";
    // The drag goes on after the close, as the user's hand does.
    Mouse(POINT{grip.x + 30, grip.y});
    EXPECT_LT(CoreShareOverASecond(program->info.hProcess), 0.2)
        << "the drag's loop spins with the close held";

    Mouse(POINT{grip.x + 30, grip.y}, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(program->WaitForExit(kPollTimeoutMs), 0) << "the held close never came; shown:"
                                                        << program->Shown();
}

// The File menu open, by Alt+F as the user opens it: the log-off query is refused at once, the
// close waits, and both leave the menu as it was; the close comes once Escape has left the menu.
TEST_F(ProgramHeldRequests, ACloseWhileTheFileMenuIsOpenComesAfterTheMenu)
{
    SendKeys({{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}});
    HWND menu = program->WaitFor(kPopupMenu, kPollTimeoutMs);
    ASSERT_NE(menu, nullptr) << "the File menu did not open; shown:" << program->Shown();

    LRESULT answer = -1;
    const DWORD asked = ::GetTickCount();
    ASSERT_TRUE(SendTakenIn(main, WM_QUERYENDSESSION, &answer));
    EXPECT_LT(::GetTickCount() - asked, 500u) << "the log-off query waited";
    EXPECT_EQ(answer, FALSE) << "the session may end with the menu open";
    ASSERT_TRUE(SendTakenIn(main, WM_CLOSE));
    EXPECT_TRUE(program->Running()) << "closed inside the menu";
    EXPECT_EQ(program->Find(MessageBoxWindow("Save changes")), nullptr) << "asked inside the menu";
    EXPECT_TRUE(::IsWindowVisible(menu)) << "the requests closed the menu";
    EXPECT_LT(CoreShareOverASecond(program->info.hProcess), 0.2)
        << "the menu's loop spins with the close held";

    // Escape leaves the submenu, then the menu bar.
    SendKey(VK_ESCAPE);
    SendKey(VK_ESCAPE);
    EXPECT_EQ(program->WaitForExit(kPollTimeoutMs), 0) << "the held close never came; shown:"
                                                        << program->Shown();
}

}  // namespace
