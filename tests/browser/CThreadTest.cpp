// The worker-thread base: start, stop, the allowance and its three tones.
#include "browser/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Tone {
    DWORD frequency, duration;
    bool operator==(const Tone&) const = default;
};

// Guards g_tones, since the beeper may be called on a different thread from the one reading the
// list.
std::mutex g_tonesLock;
std::vector<Tone> g_tones;

void RecordTone(DWORD frequency, DWORD duration)
{
    std::lock_guard<std::mutex> lock(g_tonesLock);
    g_tones.push_back({frequency, duration});
}

// Polls the flag like a well-behaved worker; counts its runs.
class PollingThread : public CThread {
public:
    // Ends the thread here rather than leaving it to the base: Run uses runs, which is destroyed
    // before the base destructor starts.
    ~PollingThread() override { Stop(); WaitUntilEnded(); }
    void Run() override
    {
        ++runs;
        while (!StopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::atomic<int> runs{0};
};

// Ignores the flag until the test lets it go.
class StubbornThread : public CThread {
public:
    // The release must come before the wait. Run looks at nothing else, so waiting first would
    // block forever.
    ~StubbornThread() override { release = true; WaitUntilEnded(); }
    void Run() override
    {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::atomic<bool> release{false};
};

class QuickThread : public CThread {
public:
    // Needs no Stop, because Run returns by itself after one increment.
    ~QuickThread() override { WaitUntilEnded(); }
    void Run() override { ++runs; }
    std::atomic<int> runs{0};
};

class CThreadTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of the allowance test, so it must stay safe to repeat
    // within one test.
    void SetUp() override
    {
        CThread::SetBeeper(RecordTone);
        std::lock_guard<std::mutex> lock(g_tonesLock);
        g_tones.clear();
    }
    void TearDown() override { CThread::SetBeeper(nullptr); }
    // Returns a copy taken under the lock, so callers compare it without holding the lock.
    static std::vector<Tone> Tones()
    {
        std::lock_guard<std::mutex> lock(g_tonesLock);
        return g_tones;
    }
};

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

}  // namespace

TEST_F(CThreadTest, StopOfNeverStartedOrEndedThreadIsTrueAndSilent)
{
    PollingThread never;
    EXPECT_TRUE(never.Stop());
    EXPECT_TRUE(never.StopQuick());

    QuickThread quick;
    ASSERT_TRUE(quick.Start());
    quick.WaitUntilEnded();
    EXPECT_FALSE(quick.IsRunning());   // the handle was recorded before the thread cleared it
    const auto t = Clock::now();
    EXPECT_TRUE(quick.Stop());
    // 500 ms is well below the shorter allowance of 1000 ms, so a Stop that waited one out would
    // fail here.
    EXPECT_LT(MsSince(t), 500);
    EXPECT_EQ(quick.runs, 1);
    EXPECT_TRUE(Tones().empty());
}

TEST_F(CThreadTest, StopOfPollingThreadReturnsTrueAtOnce)
{
    PollingThread t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(t.IsRunning());
    const auto start = Clock::now();
    EXPECT_TRUE(t.Stop());
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(Tones().empty());
}

TEST_F(CThreadTest, StartWhileRunningStopsFirstThenClearsTheFlag)
{
    PollingThread t;
    ASSERT_TRUE(t.Start());
    // Makes sure the first Run is in its loop, so the second Start meets a thread that is really
    // working.
    while (t.runs == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(t.Start());
    // The count reaches 2 only when a second Run has begun; a flag still set would end that run at
    // once.
    while (t.runs < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(t.StopRequested());   // the fresh thread runs with the flag cleared
    EXPECT_TRUE(t.IsRunning());
    EXPECT_TRUE(t.Stop());
}

TEST_F(CThreadTest, ThreadIgnoringTheFlagGivesFalseAfterAllowanceWithThreeTones)
{
    struct Case {
        const char* name;
        bool quick;
        long long allowance;
    } cases[] = {{"Stop", false, 3000}, {"StopQuick", true, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the recorded tones; otherwise the StopQuick case would find six tones instead of
        // three.
        SetUp();
        StubbornThread t;
        ASSERT_TRUE(t.Start());
        const auto start = Clock::now();
        EXPECT_FALSE(c.quick ? t.StopQuick() : t.Stop());
        const long long waited = MsSince(start);
        // Leaves 20 ms for timer rounding below and 1500 ms for a busy machine above: Stop passes
        // from 2980 to 4499 ms, StopQuick from 980 to 2499 ms.
        EXPECT_GE(waited, c.allowance - 20);
        EXPECT_LT(waited, c.allowance + 1500);
        EXPECT_TRUE(t.IsRunning());   // not killed: the owner must wait before releasing
        const std::vector<Tone> expected{{392, 200}, {262, 200}, {196, 250}};
        EXPECT_EQ(Tones(), expected);
        // Only now can Run return, which lets the wait succeed and IsRunning turn false.
        t.release = true;
        EXPECT_TRUE(t.WaitUntilEnded());
        EXPECT_FALSE(t.IsRunning());
    }
}
