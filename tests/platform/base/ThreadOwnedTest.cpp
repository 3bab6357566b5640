// Per-thread objects: one per thread, kept while the thread runs, deleted when it ends.
#include "platform/base/ThreadOwned.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> g_made{0};
std::atomic<int> g_deleted{0};

struct Counted {
    int value = 0;
    Counted() { ++g_made; }
    ~Counted() { ++g_deleted; }
};

// Its destructor uses another slot of the same thread, as the window maps' wrappers may.
struct UsesOtherSlot {
    ~UsesOtherSlot() { ThreadOwned<Counted>().value += 1; }
};

TEST(ThreadOwnedTest, EachThreadHasItsOwnObjectDeletedWhenTheThreadEnds)
{
    ThreadOwned<Counted>().value = 7;
    const int made = g_made, deleted = g_deleted;
    int seenOnWorker = -1;
    std::thread worker([&] {
        seenOnWorker = ThreadOwned<Counted>().value;
        ThreadOwned<Counted>().value = 3;
        EXPECT_EQ(&ThreadOwned<Counted>(), &ThreadOwned<Counted>());
    });
    worker.join();
    EXPECT_EQ(seenOnWorker, 0);
    EXPECT_EQ(g_made - made, 1);
    EXPECT_EQ(g_deleted - deleted, 1);
    EXPECT_EQ(ThreadOwned<Counted>().value, 7);
}

TEST(ThreadOwnedTest, ADestructorThatUsesAnotherSlotAtThreadEndLeavesNothingBehind)
{
    const int made = g_made, deleted = g_deleted;
    std::thread worker([] {
        ThreadOwned<UsesOtherSlot>();
        ThreadOwned<Counted>();
    });
    worker.join();
    EXPECT_EQ(g_made - made, g_deleted - deleted);
    EXPECT_GE(g_made - made, 1);
}

}  // namespace
