// The worker-thread base on Win32: messages handled inside the stop wait, WM_QUIT kept.
#include "browser/CThread.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Ends only once the owner's window has handled a posted message.
class WaitsForMessage : public CThread {
public:
    ~WaitsForMessage() override { release = true; WaitUntilEnded(); }
    void Run() override
    {
        while (!release)
            ::Sleep(2);
    }
    std::atomic<bool> release{false};
};

class Sleeper : public CThread {
public:
    explicit Sleeper(DWORD ms) : m_ms(ms) {}
    ~Sleeper() override { WaitUntilEnded(); }
    void Run() override { ::Sleep(m_ms); }

private:
    DWORD m_ms;
};

class ReleasingWindow : public CWnd {
public:
    explicit ReleasingWindow(std::atomic<bool>& flag) : m_flag(flag)
    {
        CreateEx(0, DefaultClassName(), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }
    ~ReleasingWindow() override { DestroyWindow(); }
    int handled = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP + 7) {
            ++handled;
            m_flag = true;
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }

private:
    std::atomic<bool>& m_flag;
};

}  // namespace

TEST(CThreadWinTest, PostedMessageIsHandledDuringTheStopWait)
{
    WaitsForMessage thread;
    ReleasingWindow window(thread.release);
    ASSERT_TRUE(thread.Start());
    ::PostMessageA(window.m_hWnd, WM_APP + 7, 0, 0);
    const DWORD start = ::GetTickCount();
    EXPECT_TRUE(thread.Stop());   // the message released the thread inside the wait
    EXPECT_LT(::GetTickCount() - start, 2000u);
    EXPECT_EQ(1, window.handled);
}

TEST(CThreadWinTest, QuitTakenDuringTheWaitIsPostedAgainAndTheWaitGoesOn)
{
    PumpPending();
    Sleeper thread(400);
    ASSERT_TRUE(thread.Start());
    ::PostQuitMessage(7);
    // Wakes the wait so that its pumping meets the quit.
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP + 9, 0, 0);
    const DWORD start = ::GetTickCount();
    EXPECT_TRUE(thread.Stop());
    EXPECT_GE(::GetTickCount() - start, 300u);   // waited for the thread, not ended by the quit
    MSG msg{};
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

TEST(CThreadWinTest, HandleIsRecordedBeforeAnImmediateEndAndStopIsQuiet)
{
    for (int i = 0; i < 20; ++i) {
        Sleeper thread(0);
        ASSERT_TRUE(thread.Start());
        const DWORD start = ::GetTickCount();
        EXPECT_TRUE(thread.Stop());
        EXPECT_LT(::GetTickCount() - start, 1000u);
        EXPECT_FALSE(thread.IsRunning());
    }
}
