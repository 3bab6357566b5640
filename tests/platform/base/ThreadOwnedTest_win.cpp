// Per-thread objects on threads the program starts with CreateThread (the browser's loader),
// after std::thread workers have run: plain thread_local objects with destructors were handed
// to their destructors in freed memory there.
#include "platform/base/ThreadOwned.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kIntact = 0x5A17C0DEu;

std::atomic<int> g_intact{0};
std::atomic<int> g_damaged{0};

struct Guarded {
    std::array<unsigned, 32> marks;
    std::vector<std::string> texts;
    Guarded() { marks.fill(kIntact); }
    ~Guarded()
    {
        for (unsigned m : marks)
            if (m != kIntact) {
                ++g_damaged;
                return;
            }
        ++g_intact;
    }
};

DWORD WINAPI UseGuarded(void*)
{
    ThreadOwned<Guarded>().texts.emplace_back(40, 'x');  // on the heap
    return 0;
}

TEST(ThreadOwnedWinTest, ObjectsOfCreateThreadThreadsAreWholeWhenTheThreadEnds)
{
    std::thread([] { ThreadOwned<Guarded>(); }).join();
    const int before = g_intact;
    constexpr int kThreads = 8;
    for (int i = 0; i < kThreads; ++i) {
        HANDLE thread = ::CreateThread(nullptr, 0, UseGuarded, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(::WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
        ::CloseHandle(thread);
    }
    EXPECT_EQ(g_damaged, 0);
    EXPECT_EQ(g_intact - before, kThreads);
}

}  // namespace
