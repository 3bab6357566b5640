// Hooked objects and classic hooks on real windows: order, changed parameters, removal inside a
// dispatch and a foreign subclasser between hooks.
#include "toolkit/common/CXTPHookManager.h"
#include "toolkit/common/CXTWndHook.h"
#include "toolkit/common/XTPGlobals.h"

#include "platform/base/CException.h"
#include "platform/fw/ThreadState.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Taken from the WM_APP range, which the system does not use for its own messages, so a log entry
// can only come from a test's own send.
constexpr UINT kProbe = WM_APP + 7;
// Shared by all procedures and hooks below and not cleared between tests, so a test clears it
// before a send whose log it checks. The windows belong to the test's thread, so SendMessageA
// returns only after the whole dispatch has been logged.
std::vector<std::string> g_log;

// Answers the probe with 100 so that a test can tell who answered: 100 is the window itself, 7 is
// a hooked object and 0 is a dispatch ended by a failure.
LRESULT CALLBACK OriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kProbe) {
        g_log.push_back("window " + std::to_string(lParam));
        return 100;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The static initializer registers the class once, since a second registration under the same name
// would fail. The window is a popup that is not shown, and the caller must destroy it.
HWND MakeWindow()
{
    static const char* cls = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OriginalProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "XTPHookTestWnd";
        ::RegisterClassA(&wc);
        return "XTPHookTestWnd";
    }();
    return ::CreateWindowExA(0, cls, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

// Uses the ANSI call to match the ANSI class and window. For a mismatched character set Windows
// may return a conversion handle instead of the address, and comparing with OriginalProc would
// then fail.
WNDPROC ProcOf(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
}

// A hooked object whose reaction to the probe is set through its fields. The steps run in a fixed
// order: log, fail, change lParam, remove itself, answer.
struct Hooked : CXTPHookManagerHookAble {
    std::string name;
    int answer = 0;
    // A negative value leaves lParam alone, so only values from 0 up can be passed on as a change.
    LPARAM setLParam = -1;
    bool removeSelf = false;
    std::function<void()> fail;  // throws instead of answering
    int OnHookMessage(HWND hwnd, UINT msg, WPARAM&, LPARAM& lParam, LRESULT& result) override
    {
        if (msg != kProbe)
            return 0;
        // Logged before lParam is changed, so the entry shows what the previous hook handed over
        // and not what this one passes on.
        g_log.push_back(name + " " + std::to_string(lParam));
        if (fail)
            fail();
        // The thread's current-message record names this message.
        EXPECT_EQ(AfxCurrentMessage().msg, kProbe);
        EXPECT_EQ(AfxCurrentMessage().hwnd, hwnd);
        if (setLParam >= 0)
            lParam = setLParam;
        if (removeSelf)
            XTPHookManager()->RemoveHook(hwnd, this);
        // Set whatever the answer is. The sender sees 7 only with answer 1; with 0 or 2 the
        // window's own 100 comes back, which shows that this value was dropped.
        result = 7;
        return answer;
    }
};

// A foreign subclasser that passes everything on.
WNDPROC g_foreignNext = nullptr;
// Goes on to the procedure saved in g_foreignNext, which a test must fill in when it installs this
// one. The hooks know nothing of this link, so they must not remove it.
LRESULT CALLBACK ForeignProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kProbe)
        g_log.push_back("foreign");
    return ::CallWindowProcA(g_foreignNext, hwnd, msg, wParam, lParam);
}

// Logs its name only, then leaves the rest of the chain to the base class, whose WindowProc
// carries the message to the next older hook or the window.
struct ClassicHook : CXTWndHook {
    std::string name;
    bool removeSelf = false;
    std::function<void()> fail;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kProbe) {
            g_log.push_back(name);
            if (fail)
                fail();
            // Hooking null unhooks. It happens before the base call below, so that call has to
            // find the rest of the chain although this hook has already left it.
            if (removeSelf)
                HookWindow(static_cast<HWND>(nullptr));
        }
        return CXTWndHook::WindowProc(msg, wParam, lParam);
    }
};

// An exception whose deletion the test can see.
class CountedException : public CException {
public:
    // Only the pointer is kept, so the counter must outlive the exception.
    explicit CountedException(int* deleted) : m_deleted(deleted) {}
    ~CountedException() override { ++*m_deleted; }
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override
    {
        return CopyMessage("The hooked step failed.", buffer, maxChars, helpContext);
    }

private:
    int* m_deleted;
};

}  // namespace

// A hooked object or a classic hook that fails: the failure is reported once, a framework
// exception is freed, and the window's own procedure never sees the half-handled message.
TEST(CXTPHookManagerTest, FailuresInHooksAreReportedAndEndTheMessage)
{
    // Declared outside both loops because it adds up the deletions of all rounds.
    int deleted = 0;
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* text;
    } cases[] = {
        {"framework exception by pointer", [&] { throw new CountedException(&deleted); },
         "The hooked step failed."},
        {"standard allocation failure", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"anything else", [] { throw 7; }, "An unsupported operation was attempted."},
    };
    // Runs each failure through both kinds of hook, since both must treat it in the same way.
    for (bool classic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (classic ? " (classic hook)" : " (hooked object)"));
            HWND hwnd = MakeWindow();
            // Both kinds are created in each round but only one is attached. The clean-up can then
            // call both removals, as removing a hook that is not attached does nothing.
            Hooked managed;
            managed.name = "managed";
            ClassicHook old;
            old.name = "classic";
            if (classic) {
                old.fail = c.fail;
                old.HookWindow(hwnd);
            } else {
                managed.fail = c.fail;
                XTPHookManager()->SetHook(hwnd, &managed);
            }
            // A new recorder for each round, so exactly one entry means that this round's failure
            // was shown once.
            MessageSinkRecorder sink;
            g_log.clear();
            // 0 is neither the hook's 7 nor the window's 100, so no half-made result reaches the
            // sender.
            EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 1), 0);
            // The single entry is the hook's own, written before it threw. A second one would be
            // "window 1".
            EXPECT_EQ(g_log.size(), 1u) << "the window procedure got a half-handled message";
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].text, c.text);
            EXPECT_TRUE(::IsWindow(hwnd));
            XTPHookManager()->RemoveHook(hwnd, &managed);
            old.HookWindow(static_cast<HWND>(nullptr));
            ::DestroyWindow(hwnd);
        }
    }
    // Of the six rounds only the framework exception carries the counter, once as a hooked object
    // and once as a classic hook, so two deletions mean that neither was leaked or freed twice.
    EXPECT_EQ(deleted, 2);
}

TEST(CXTPHookManagerTest, OrderStopAndChangedParameters)
{
    HWND hwnd = MakeWindow();
    Hooked older, newer;
    older.name = "older";
    newer.name = "newer";
    // Answer 2 skips the older hooks but still lets the window have the message: "older" is absent
    // from the log and the result is the window's 100.
    newer.answer = 2;
    XTPHookManager()->SetHook(hwnd, &older);
    XTPHookManager()->SetHook(hwnd, &newer);
    XTPHookManager()->SetHook(hwnd, &newer);  // twice: no effect
    g_log.clear();
    EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 1), 100);
    EXPECT_EQ(g_log, (std::vector<std::string>{"newer 1", "window 1"}));

    // Answer 0 passes the message on. The changed lParam goes with it, so the older hook and the
    // window both see 5 while the newer one logged the original 1.
    newer.answer = 0;
    newer.setLParam = 5;
    g_log.clear();
    ::SendMessageA(hwnd, kProbe, 0, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"newer 1", "older 5", "window 5"}));

    // Answer 1 ends the message at this hook, and the sender gets the hook's result, 7.
    older.answer = 1;
    EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 1), 7);
    // The older hook goes first, so the newer one still holds the window. The original procedure
    // and the empty lookup are expected only after the last removal.
    XTPHookManager()->RemoveHook(hwnd, &older);
    XTPHookManager()->RemoveHook(hwnd, &newer);
    EXPECT_EQ(ProcOf(hwnd), OriginalProc);
    EXPECT_EQ(XTPHookManager()->Lookup(hwnd), nullptr);
    ::DestroyWindow(hwnd);
}

TEST(CXTPHookManagerTest, SelfRemovalInsideDispatchAndDestroy)
{
    HWND hwnd = MakeWindow();
    Hooked only;
    only.name = "only";
    // The only hook leaves during its own dispatch, which drops the window's entry while the
    // manager is still using it. The message must still reach the window.
    only.removeSelf = true;
    XTPHookManager()->SetHook(hwnd, &only);
    g_log.clear();
    EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 3), 100);  // the window still gets it
    EXPECT_EQ(g_log, (std::vector<std::string>{"only 3", "window 3"}));
    EXPECT_EQ(ProcOf(hwnd), OriginalProc);

    // Left attached on purpose: destroying the window has to drop the entry without a RemoveHook
    // call.
    Hooked watcher;
    watcher.name = "watcher";
    XTPHookManager()->SetHook(hwnd, &watcher);
    ::DestroyWindow(hwnd);
    EXPECT_EQ(XTPHookManager()->Lookup(hwnd), nullptr);
}

TEST(CXTWndHookTest, ChainOrderAndMiddleRemoval)
{
    HWND hwnd = MakeWindow();
    ClassicHook a, b, c;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    a.HookWindow(hwnd);
    b.HookWindow(hwnd);
    c.HookWindow(hwnd);
    g_log.clear();
    ::SendMessageA(hwnd, kProbe, 0, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c", "b", "a", "window 0"}));
    // Removing the middle hook must not touch the window's procedure, because a and c still depend
    // on it.
    const WNDPROC hooked = ProcOf(hwnd);
    b.HookWindow(static_cast<HWND>(nullptr));
    EXPECT_EQ(ProcOf(hwnd), hooked);
    g_log.clear();
    ::SendMessageA(hwnd, kProbe, 0, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c", "a", "window 0"}));
    c.removeSelf = true;  // removes itself inside its dispatch, then passes the message on
    g_log.clear();
    ::SendMessageA(hwnd, kProbe, 0, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c", "a", "window 0"}));
    // The last hook to leave puts the original procedure back.
    a.HookWindow(static_cast<HWND>(nullptr));
    EXPECT_EQ(ProcOf(hwnd), OriginalProc);
    ::DestroyWindow(hwnd);
}

TEST(CXTWndHookTest, ForeignSubclasserBetweenTwoHooksRemovedOutOfOrder)
{
    HWND hwnd = MakeWindow();
    ClassicHook classic;
    classic.name = "classic";
    classic.HookWindow(hwnd);
    // The foreign procedure saves what the classic hook had installed. With the managed hook added
    // next, a message passes managed, foreign, classic and then the window.
    g_foreignNext = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForeignProc)));
    Hooked managed;
    managed.name = "managed";
    XTPHookManager()->SetHook(hwnd, &managed);

    // The classic hook goes first: the foreign procedure above it must not be cut off.
    classic.HookWindow(static_cast<HWND>(nullptr));
    g_log.clear();
    ::SendMessageA(hwnd, kProbe, 0, 2);
    // The foreign procedure still calls the address it saved from the classic hook, so that
    // address must go on leading to the window even with no classic hook left.
    EXPECT_EQ(g_log, (std::vector<std::string>{"managed 2", "foreign", "window 2"}));
    XTPHookManager()->RemoveHook(hwnd, &managed);
    // Restores what was there when the managed hook arrived. Putting OriginalProc back here would
    // silently drop the foreign subclasser.
    EXPECT_EQ(ProcOf(hwnd), ForeignProc);
    g_log.clear();
    ::SendMessageA(hwnd, kProbe, 0, 4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"foreign", "window 4"}));
    ::DestroyWindow(hwnd);
}

TEST(CXTPHookManagerTest, DestroyRemoveAllAndRemoveAllHooks)
{
    HWND one = MakeWindow();
    HWND two = MakeWindow();
    Hooked shared, other;
    shared.name = "shared";
    other.name = "other";
    XTPHookManager()->SetHook(one, &shared);
    XTPHookManager()->SetHook(two, &shared);
    XTPHookManager()->SetHook(two, &other);
    // Takes the object off both windows. Window one has no hook left and gets its procedure back,
    // while window two keeps its entry because "other" is still attached.
    XTPHookManager()->RemoveAll(&shared);
    EXPECT_EQ(XTPHookManager()->Lookup(one), nullptr);
    EXPECT_EQ(ProcOf(one), OriginalProc);
    ASSERT_NE(XTPHookManager()->Lookup(two), nullptr);
    XTPHookManager()->RemoveAllHooks(two);
    EXPECT_EQ(ProcOf(two), OriginalProc);
    XTPHookManager()->RemoveHook(two, &other);  // not hooked: nothing happens

    // A destroyed window loses its entry; the objects never see WM_NCDESTROY.
    struct Watcher : CXTPHookManagerHookAble {
        int ncDestroy = 0;
        int OnHookMessage(HWND, UINT msg, WPARAM&, LPARAM&, LRESULT&) override
        {
            // Adds 1 when the comparison is true, so the counter stays 0 unless WM_NCDESTROY gets
            // through.
            ncDestroy += msg == WM_NCDESTROY;
            return 0;
        }
    } watcher;
    XTPHookManager()->SetHook(one, &watcher);
    ::DestroyWindow(one);
    EXPECT_EQ(watcher.ncDestroy, 0);
    EXPECT_EQ(XTPHookManager()->Lookup(one), nullptr);
    ::DestroyWindow(two);
}

TEST(CXTWndHookTest, DestructionUnhooksAndRestores)
{
    HWND hwnd = MakeWindow();
    {
        ClassicHook first;
        first.name = "first";
        EXPECT_FALSE(first.IsWindowHooked());
        first.HookWindow(hwnd);
        EXPECT_TRUE(first.IsWindowHooked());
        EXPECT_EQ(ProcOf(hwnd), XTHookWndProc);
        {
            // Destroyed at the end of the inner scope without an explicit unhook. Its destructor
            // must leave the older hook in place, as the next log shows.
            ClassicHook second;
            second.name = "second";
            second.HookWindow(hwnd);
        }
        g_log.clear();
        ::SendMessageA(hwnd, kProbe, 0, 0);
        EXPECT_EQ(g_log, (std::vector<std::string>{"first", "window 0"}));
    }
    EXPECT_EQ(ProcOf(hwnd), OriginalProc);

    ClassicHook survivor;
    survivor.HookWindow(hwnd);
    ::DestroyWindow(hwnd);  // every hook of the window is let go
    EXPECT_FALSE(survivor.IsWindowHooked());
    // With the handle cleared, the destructor that runs later has no dead window to unhook.
    EXPECT_EQ(survivor.m_hWnd, nullptr);
}
