// A run that a window's timer starts waits while another loop runs the messages: a modal box's,
// or a run's that lets messages through. It comes once that loop has ended.
#include "platform/fw/TimerRuns.h"

#include "platform/base/WorkOnStack.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace {

constexpr UINT_PTR kRunTimer = 7;
constexpr UINT kRunDelayMs = 10;

// What the child's timer saw each time it started its run.
struct Runs {
    int started = 0;
    int underAnotherLoop = 0;
    bool loopUp = false;
};
Runs g_runs;

LRESULT CALLBACK TimedChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == kRunTimer) {
        ::KillTimer(hwnd, kRunTimer);
        if (TimerMayStartRun(hwnd, kRunTimer, kRunDelayMs)) {
            ++g_runs.started;
            g_runs.underAnotherLoop += g_runs.loopUp ? 1 : 0;
        }
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class TimerRuns : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TimedChildProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZelimTimedChild";
        ::RegisterClassA(&wc);
        top = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                300, 200, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(top, nullptr);
        child = ::CreateWindowExA(0, "ZelimTimedChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                  top, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(child, nullptr);
        g_runs = Runs{};
    }
    void TearDown() override
    {
        if (top)
            ::DestroyWindow(top);
    }

    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(TimerRuns, ARunWaitsForTheLoopItsTimerFiredInAndComesAfterIt)
{
    // Each loop runs for many times the timer's delay, with the timer set as it starts.
    const struct {
        const char* name;
        std::function<void(HWND top, HWND child)> loop;
    } cases[] = {
        {"a message box over the window",
         [](HWND owner, HWND timed) {
             std::vector<std::function<void()>> steps(6, [] {});
             steps.push_back([] {
                 HWND found = ::FindWindowA("#32770", "question");
                 if (found)
                     ::PostMessageA(found, WM_COMMAND, IDOK, 0);
             });
             TimerScript closeLater(50, steps);
             ::SetTimer(timed, kRunTimer, kRunDelayMs, nullptr);
             g_runs.loopUp = true;
             ::MessageBoxA(owner, "asked", "question", MB_OK);
             g_runs.loopUp = false;
         }},
        {"a run that lets the messages through",
         [](HWND, HWND timed) {
             const ScopedWorkOnStack run;
             ::SetTimer(timed, kRunTimer, kRunDelayMs, nullptr);
             g_runs.loopUp = true;
             PumpUntil([] { return false; }, 300);
             g_runs.loopUp = false;
         }},
        {"a gesture (a menu open)",
         [](HWND, HWND timed) {
             const ScopedWorkOnStack menu(WorkKind::kGesture);
             ::SetTimer(timed, kRunTimer, kRunDelayMs, nullptr);
             g_runs.loopUp = true;
             PumpUntil([] { return false; }, 300);
             g_runs.loopUp = false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_runs = Runs{};
        c.loop(top, child);
        EXPECT_EQ(g_runs.underAnotherLoop, 0) << "a run started inside the loop";
        EXPECT_TRUE(PumpUntil([] { return g_runs.started > 0; })) << "the run never came";
        EXPECT_EQ(g_runs.started, 1);
        EXPECT_TRUE(::IsWindowEnabled(top));
    }
}

// Nothing holds it: the run starts at once, and the timer is not set again.
TEST_F(TimerRuns, WithNoOtherLoopTheRunStartsAtOnce)
{
    EXPECT_TRUE(TimerMayStartRun(child, kRunTimer, kRunDelayMs));
    EXPECT_FALSE(::KillTimer(child, kRunTimer));
}

}  // namespace
