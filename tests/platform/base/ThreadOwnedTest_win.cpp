// Per-thread objects on threads the program starts with CreateThread (the browser's loader),
// after std::thread workers have run: plain thread_local objects with destructors were handed
// to their destructors in freed memory there. A process out of fiber-local slots still keeps one
// bag per thread.
#include "platform/base/ThreadOwned.h"

#include "platform/base/ThreadBagSlot_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks that per-thread objects are still whole when their destructors run at thread end, and
// that a thread keeps one bag whichever kind of slot holds it. The first part fills objects with a
// known pattern and counts in their destructors whether it survived. The second part passes slot
// allocators to ThreadBagSlot, some of which fail, to force each kind. Atomic counters carry the
// results out of the threads, and the tests compare them with values read beforehand, after each
// thread has been waited for.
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
                // Leaves at the first bad mark, so an object is counted once, as damaged or as
                // intact.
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
    // This worker's object is deleted before join returns, so its count is already part of the
    // baseline read next.
    std::thread([] { ThreadOwned<Guarded>(); }).join();
    const int before = g_intact;
    constexpr int kThreads = 8;
    for (int i = 0; i < kThreads; ++i) {
        HANDLE thread = ::CreateThread(nullptr, 0, UseGuarded, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        // The handle is signalled once the thread has ended, after its cleanup has run, so the
        // counters can be read. The limit of 30 seconds turns a hang into a failure.
        ASSERT_EQ(::WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
        ::CloseHandle(thread);
    }
    EXPECT_EQ(g_damaged, 0);
    EXPECT_EQ(g_intact - before, kThreads);
}

using thread_owned::Bag;
using thread_owned::ThreadBagSlot;

// Has the signature of FlsAlloc and fails the way it does when the process has no index left.
DWORD WINAPI NoFiberSlot(PFLS_CALLBACK_FUNCTION)
{
    return FLS_OUT_OF_INDEXES;
}

DWORD WINAPI NoThreadSlot()
{
    return TLS_OUT_OF_INDEXES;
}

std::atomic<int> g_bagObjectsDeleted{0};

struct BagUse {
    ThreadBagSlot* slot;
    // Points to the bag seen by the thread. Where bags outlive their threads, the test frees them
    // through this pointer.
    Bag* first = nullptr;
    bool sameEachCall = false;
};

// Asks for the thread's bag a few times and leaves an object in it.
DWORD WINAPI UseBag(void* param)
{
    auto* use = static_cast<BagUse*>(param);
    use->first = &use->slot->ThisThreadsBag();
    use->sameEachCall = &use->slot->ThisThreadsBag() == use->first &&
                        &use->slot->ThisThreadsBag() == use->first;
    // The object travels with its own deleter, which counts calls and so shows whether the bag was
    // emptied.
    use->first->objects.push_back({new int(1), [](void* p) {
                                       delete static_cast<int*>(p);
                                       ++g_bagObjectsDeleted;
                                   }});
    return 0;
}

TEST(ThreadOwnedWinTest, EachThreadHasOneBagWhateverSlotTheProcessCanHave)
{
    const struct Case {
        const char* name;
        ThreadBagSlot::FiberSlotAllocator fiber;
        ThreadBagSlot::ThreadSlotAllocator thread;
        ThreadBagSlot::Kind kind;
        bool deletedAtThreadEnd;
    } cases[] = {
        {"fiber slot", ::FlsAlloc, ::TlsAlloc, ThreadBagSlot::Kind::Fiber, true},
        {"no fiber slot left", NoFiberSlot, ::TlsAlloc, ThreadBagSlot::Kind::Thread, true},
        {"no slot at all", NoFiberSlot, NoThreadSlot, ThreadBagSlot::Kind::Kept, false},
    };
    constexpr int kThreads = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadBagSlot slot(c.fiber, c.thread);
        EXPECT_EQ(slot.GetKind(), c.kind);
        const int deletedBefore = g_bagObjectsDeleted;
        // The vector has its full size from the start and is not resized, so the element addresses
        // given to the threads stay valid.
        std::vector<BagUse> uses(kThreads, BagUse{&slot});
        for (int i = 0; i < kThreads; ++i) {
            // Odd rounds use std::thread and even ones CreateThread, giving two of each for every
            // slot kind.
            if (i % 2) {
                std::thread([&use = uses[i]] { UseBag(&use); }).join();
                continue;
            }
            HANDLE thread = ::CreateThread(nullptr, 0, UseBag, &uses[i], 0, nullptr);
            ASSERT_NE(thread, nullptr);
            ASSERT_EQ(::WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
            ::CloseHandle(thread);
        }
        for (const BagUse& use : uses)
            EXPECT_TRUE(use.sameEachCall);
        EXPECT_EQ(g_bagObjectsDeleted - deletedBefore, c.deletedAtThreadEnd ? kThreads : 0);
        // Kept bags survive their threads, hence the expected 0 above. They are deleted here after
        // that check, and the next case reads a new baseline.
        if (!c.deletedAtThreadEnd)
            for (const BagUse& use : uses)
                thread_owned::DeleteBag(use.first);
    }
}

}  // namespace
