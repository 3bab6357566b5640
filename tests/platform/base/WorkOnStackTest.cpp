// Work on the stack: requests held while loops with work under them run wait for the outermost
// to end, come out once and in order, and belong to the thread that held them. A worker that
// waits with the same loop (the browser's loader) neither marks the interface thread as working
// nor takes its requests, and ends whole. The message loop is woken once for them, however often
// work comes and goes before it takes them; a gesture of the user's holds them as a run does.
#include "platform/base/WorkOnStack.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

int g_wakes = 0;
void CountWake() { ++g_wakes; }

bool g_gesture = false;  // a menu open or the mouse held, as a layer above reports it
bool TestGesture() { return g_gesture; }

bool g_menu = false;  // a menu open in the program's own loop, which the program may close
int g_menuEnds = 0;
bool TestMenu() { return g_menu; }
void EndTestMenu()
{
    ++g_menuEnds;
    g_menu = false;
}

HWND Window(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(n)); }

class WorkOnStack : public testing::Test {
protected:
    void SetUp() override
    {
        DropHeldRequests();
        g_wakes = 0;
        g_gesture = false;
        g_menu = false;
        g_menuEnds = 0;
        AddGestureProbe(TestGesture);
        AddMenuProbe(TestMenu, EndTestMenu);
        SetHeldRequestWaker(CountWake);
    }
    void TearDown() override
    {
        g_gesture = false;
        g_menu = false;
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

// A loop that raises its work per message, with a close held under it, ends its work between
// messages: each end used to wake the loop again, which then took the wake as its next message
// and never saw the mouse's release behind it.
TEST_F(WorkOnStack, WorkEndingOverAndOverWakesTheMessageLoopOnceUntilItTakesTheRequests)
{
    const HeldRequest close{Window(4), 0x10, 0, 0};
    for (int message = 0; message < 50; ++message) {
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        if (message == 3)
            HoldUntilWorkEnds(close);
    }
    EXPECT_EQ(g_wakes, 1);
    EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});

    // Taken: a later request wakes the loop again.
    { const ScopedWorkOnStack run; HoldUntilWorkEnds(close); }
    EXPECT_EQ(g_wakes, 2);
    EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});

    // Dropped with the program's end: nothing is left to wait for a wake.
    { const ScopedWorkOnStack run; HoldUntilWorkEnds(close); }
    DropHeldRequests();
    { const ScopedWorkOnStack run; HoldUntilWorkEnds(close); }
    EXPECT_EQ(g_wakes, 4);
}

// A run and a gesture both hold requests; only a run is the program's own work. A gesture with no
// loop of its own (a menu bar's menu) holds them until the user ends it, past any run inside it.
TEST_F(WorkOnStack, AGestureHoldsRequestsAsARunDoesButIsNoRun)
{
    const HeldRequest close{Window(5), 0x10, 0, 0};
    struct Case {
        const char* name;
        bool scopedGesture;
        bool probedGesture;
        bool run;
    } cases[] = {
        {"a drag's own loop", true, false, false},
        {"a menu in the program's loop", false, true, false},
        {"a run", false, false, true},
        {"a run inside a drag's loop", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_wakes = 0;
        g_gesture = c.probedGesture;
        {
            std::optional<ScopedWorkOnStack> gesture, run;
            if (c.scopedGesture)
                gesture.emplace(WorkKind::kGesture);
            if (c.run)
                run.emplace();
            EXPECT_TRUE(IsWorkOnStack());
            EXPECT_EQ(IsRunOnStack(), c.run);
            HoldUntilWorkEnds(close);
            run.reset();
            EXPECT_FALSE(IsRunOnStack());
            if (c.scopedGesture || c.probedGesture)
                EXPECT_TRUE(TakeHeldRequests().empty()) << "taken inside the gesture";
        }
        if (c.probedGesture) {
            EXPECT_TRUE(IsWorkOnStack());
            EXPECT_TRUE(TakeHeldRequests().empty()) << "taken while the menu is open";
            g_gesture = false;
        }
        EXPECT_FALSE(IsWorkOnStack());
        if (c.scopedGesture || c.probedGesture)
            EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});
        else
            EXPECT_EQ(g_wakes, 1) << "the run's end did not wake the message loop";
        TakeHeldRequests();
        EXPECT_LE(g_wakes, 1);
    }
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

// A gesture seen only by its probe ends inside a message with no scope of its own (Escape closes
// a drop-down): the message loop is woken for what it held, once, and only once nothing else is
// on the stack.
TEST_F(WorkOnStack, AProbedGestureEndingWakesTheMessageLoopOnce)
{
    const HeldRequest close{Window(6), 0x10, 0, 0};
    g_menu = true;
    HoldUntilWorkEnds(close);
    WakeIfWorkEnded();
    EXPECT_EQ(g_wakes, 0) << "woken with the menu open";
    {
        const ScopedWorkOnStack run;
        g_menu = false;
        WakeIfWorkEnded();
        EXPECT_EQ(g_wakes, 0) << "woken with a run on the stack";
    }
    EXPECT_EQ(g_wakes, 1);
    WakeIfWorkEnded();
    WakeIfWorkEnded();
    EXPECT_EQ(g_wakes, 1) << "woken again before the loop took them";
    EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});
    WakeIfWorkEnded();
    EXPECT_EQ(g_wakes, 1) << "woken with nothing held";

    g_gesture = true;
    HoldUntilWorkEnds(close);
    WakeIfWorkEnded();
    EXPECT_EQ(g_wakes, 1);
    g_gesture = false;
    WakeIfWorkEnded();
    EXPECT_EQ(g_wakes, 2);
    EXPECT_EQ(TakeHeldRequests(), std::vector<HeldRequest>{close});
}

// An open menu is no work: the program closes it for a question that cannot wait, unless work
// of its own or a drag is under it. A menu loop told to end holds nothing until it returns.
TEST_F(WorkOnStack, OnlyMenusAreEndedForAQuestion)
{
    struct Case {
        const char* name;
        bool probedMenu;
        bool menuLoop;
        bool run;
        bool drag;
        bool ended;
    } cases[] = {
        {"nothing open", false, false, false, false, false},
        {"a menu in the program's loop", true, false, false, false, true},
        {"a menu loop of the system's", false, true, false, false, true},
        {"a menu from a menu loop", true, true, false, false, true},
        {"a menu over a run", true, false, true, false, false},
        {"a menu during a drag", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_menuEnds = 0;
        g_menu = c.probedMenu;
        {
            std::optional<ScopedWorkOnStack> run, drag, loop;
            if (c.run)
                run.emplace();
            if (c.drag)
                drag.emplace(WorkKind::kGesture);
            if (c.menuLoop)
                loop.emplace(WorkKind::kMenu);
            EXPECT_EQ(EndMenusOnStack(), c.ended);
            EXPECT_EQ(g_menuEnds, c.ended ? 1 : 0);
            const bool anything = c.probedMenu || c.menuLoop || c.run || c.drag;
            EXPECT_EQ(IsWorkBeyondShortLooksOnStack(), !c.ended && anything);
            if (c.ended) {
                HoldUntilWorkEnds({Window(7), 0x10, 0, 0});
                EXPECT_EQ(TakeHeldRequests().size(), 1u) << "held by a menu told to end";
            }
        }
        // A menu loop that starts after one was ended counts again.
        {
            const ScopedWorkOnStack loop(WorkKind::kMenu);
            EXPECT_TRUE(IsWorkOnStack());
        }
        g_menu = false;
        EXPECT_FALSE(IsWorkOnStack());
        TakeHeldRequests();
    }
}

}  // namespace
