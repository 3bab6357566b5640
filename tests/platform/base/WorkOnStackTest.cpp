// Work on the stack: requests held while loops with work under them run wait for the outermost
// to end, come out once and in order, and belong to the thread that held them. A worker that
// waits with the same loop (the browser's loader) neither marks the interface thread as working
// nor takes its requests, and ends whole.
#include "platform/base/WorkOnStack.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

int g_wakes = 0;
void CountWake() { ++g_wakes; }

HWND Window(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(n)); }

class WorkOnStack : public testing::Test {
protected:
    void SetUp() override
    {
        DropHeldRequests();
        g_wakes = 0;
        SetHeldRequestWaker(CountWake);
    }
    void TearDown() override
    {
        DropHeldRequests();
        SetHeldRequestWaker(nullptr);
    }
};

TEST_F(WorkOnStack, HeldRequestsWaitForTheOutermostWorkAndComeOutOnceInOrder)
{
    const HeldRequest close{Window(1), 0x10, 0, 0};
    const HeldRequest command{Window(1), 0x111, 57600, 0};
    {
        const ScopedWorkOnStack pump;
        EXPECT_TRUE(IsWorkOnStack());
        HoldUntilWorkEnds(close);
        {
            const ScopedWorkOnStack box;
            HoldUntilWorkEnds(command);
            HoldUntilWorkEnds(close);  // asked twice: one question
            EXPECT_TRUE(TakeHeldRequests().empty());
        }
        EXPECT_EQ(g_wakes, 0) << "woken while work was still on the stack";
        EXPECT_TRUE(TakeHeldRequests().empty());
    }
    EXPECT_FALSE(IsWorkOnStack());
    EXPECT_EQ(g_wakes, 1);
    EXPECT_EQ(TakeHeldRequests(), (std::vector<HeldRequest>{close, command}));
    EXPECT_TRUE(TakeHeldRequests().empty());

    // Work that ends with nothing held wakes nobody.
    { const ScopedWorkOnStack pump; }
    EXPECT_EQ(g_wakes, 1);
}

TEST_F(WorkOnStack, AnotherThreadsWaitIsItsOwn)
{
    const HeldRequest close{Window(2), 0x10, 0, 0};
    HoldUntilWorkEnds(close);
    const HeldRequest workers{Window(3), 0x10, 0, 0};
    for (int round = 0; round < 4; ++round) {
        bool sawWork = true;
        std::vector<HeldRequest> taken;
        std::thread([&] {
            sawWork = IsWorkOnStack();
            {
                const ScopedWorkOnStack wait;   // as the loader waits between its passes
                HoldUntilWorkEnds(workers);
            }
            taken = TakeHeldRequests();
        }).join();
        EXPECT_FALSE(sawWork) << "the interface thread's work seen from a worker";
        EXPECT_EQ(taken, std::vector<HeldRequest>{workers});
    }
    EXPECT_FALSE(IsWorkOnStack());
    EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});
}

// A short look at the queue holds a request as any work does, but it is no run; a run under it
// or started inside it is.
TEST_F(WorkOnStack, AShortLookHoldsRequestsButIsNoRun)
{
    struct Case {
        const char* name;
        bool runUnder;
        bool runInside;
    } cases[] = {
        {"a look alone", false, false},
        {"a look in a run", true, false},
        {"a run started in a look", false, true},
    };
    const HeldRequest close{Window(4), 0x10, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::optional<ScopedWorkOnStack> under;
            if (c.runUnder)
                under.emplace();
            const ScopedShortLook look;
            std::optional<ScopedWorkOnStack> inside;
            if (c.runInside)
                inside.emplace();
            EXPECT_TRUE(IsWorkOnStack());
            EXPECT_EQ(IsWorkBeyondShortLooksOnStack(), c.runUnder || c.runInside);
            HoldUntilWorkEnds(close);
            EXPECT_TRUE(TakeHeldRequests().empty()) << "carried out inside the look";
        }
        EXPECT_FALSE(IsWorkOnStack());
        EXPECT_FALSE(IsWorkBeyondShortLooksOnStack());
        EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});
    }
}

}  // namespace
