// Boxes that the program opens on its own while another program is in front: they neither take
// the front nor cover that program, and wait until the user comes back to the program.
#include "tests/ui/FloatingPaneSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/MessageBoxSupport.h"
#include "ui/controls/CBlackMessageBox.h"
#include "ui/controls/CProgressDlg.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/OwnedWindowOrder.h"
#include "platform/fw/ShutOut.h"
#include "resources/resource.h"

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A script's way out when it gives up: the box it waited on, if there is one still, is cancelled,
// so that the modal loop under the test ends.
std::function<void()> CancelTheBox(const HWND& box)
{
    return [&box] {
        if (box && ::IsWindow(box))
            ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    };
}

// The message shown as a modal box while a script runs from a timer inside its loop: first it
// waits for the box, then each step is given the box and is taken again until it returns true.
// When the script is not through within 20 seconds, the box is cancelled and the test fails,
// saying what that means. The box's answer.
INT_PTR AnswerWithScript(CBlackMessageBox& message,
                         const std::vector<std::function<bool(HWND box)>>& steps,
                         const char* stuckMeans = "")
{
    HWND box = nullptr;
    std::vector<std::function<bool()>> script{
        [&box] { return (box = MessageBoxOfThread()) != nullptr; }};
    for (const auto& step : steps)
        script.push_back([&box, &step] { return step(box); });
    PolledSteps polled(std::move(script), CancelTheBox(box), 20000);
    const INT_PTR answer = message.DoModal();
    EXPECT_FALSE(polled.gaveUp) << "stuck at step " << polled.next << stuckMeans;
    return answer;
}

// A run's box opened and past its first step while the user is away: it waits, hidden.
testing::AssertionResult OpensHidden(CProgressDlg& box)
{
    if (!box.Create(nullptr))
        return testing::AssertionFailure() << "the box was not made";
    box.SetPos(10);
    if (box.IsWindowVisible())
        return testing::AssertionFailure() << "the box showed rather than wait";
    return testing::AssertionSuccess();
}

// True when a stands above b among the top-level windows.
bool Above(HWND a, HWND b)
{
    for (HWND w = ::GetWindow(b, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (w == a)
            return true;
    return false;
}

bool FocusIn(HWND box)
{
    const HWND focus = ::GetFocus();
    return focus && (focus == box || ::IsChild(box, focus));
}

// A control of the box has the focus, so that its keys work; on the box itself they do nothing.
bool FocusOnAControlOf(HWND box)
{
    const HWND focus = ::GetFocus();
    return focus && focus != box && ::IsChild(box, focus);
}

// A main window that counts the clicks, keys and dropped files that reach it.
class InputCountingWindow : public NotificationRecorder {
public:
    using NotificationRecorder::NotificationRecorder;
    int input = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_LBUTTONDOWN || msg == WM_KEYDOWN || msg == WM_DROPFILES)
            ++input;
        return NotificationRecorder::WindowProc(msg, wParam, lParam);
    }
};

// The main window on the left, the other program over its right half: the box opens centred over
// the main window, where the other program lies, and the left half is free for a click.
struct Desk {
    InputCountingWindow main{500, 400};
    ScopedMainWindow mainWindow{&main};
    // As the program's message loop has them.
    ScopedShutOutInputFilter shutOutInput;
    ScopedFocusKeptBehindTheFront focusBehindTheFront;

    Desk()
    {
        ::SetForegroundWindow(main.m_hWnd);
        PumpUntil([&] { return ::GetForegroundWindow() == main.m_hWnd; });
    }
    // The other program, come in front, moved over the right half of the main window. Fails when
    // it did not come in front: then nothing of the test stands behind another program.
    testing::AssertionResult CoveredBy(const OtherProgram& other) const
    {
        if (::GetForegroundWindow() != other.hwnd)
            return testing::AssertionFailure() << "the other program did not come in front";
        ::SetWindowPos(other.hwnd, nullptr, 270, 20, 500, 500, SWP_NOZORDER | SWP_NOACTIVATE);
        return testing::AssertionSuccess();
    }
    POINT FreePartOfMain() const { return {120, 220}; }
};

// A run that another program comes in front of, before it starts, while it pumps messages or
// while it computes without looking at them: its progress box and its end leave that program in
// front. A box opened behind the other program waits, hidden; with the program in front the box
// is active, so that its keys reach it.
TEST(BehindAnotherProgram, RunLeavesTheOtherProgramInFront)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    enum class When { AtTheStart, WhilePumping, WhileComputing };
    const std::pair<When, const char*> cases[] = {
        {When::AtTheStart, "other program in front at the start"},
        {When::WhilePumping, "other program in front during the run"},
        {When::WhileComputing, "other program in front while the run computes, up to its end"},
    };
    for (const auto& [when, name] : cases) {
        SCOPED_TRACE(name);
        Desk desk;
        ASSERT_EQ(::GetForegroundWindow(), desk.main.m_hWnd);
        std::unique_ptr<OtherProgram> other;
        if (when == When::AtTheStart) {
            other = std::make_unique<OtherProgram>();
            ASSERT_TRUE(desk.CoveredBy(*other));
        }
        {
            CProgressDlg dlg("Merging", nullptr);
            ASSERT_TRUE(dlg.Create(nullptr));
            EXPECT_TRUE(IsShutOut(desk.main.m_hWnd));
            EXPECT_EQ(desk.main.IsWindowEnabled() != FALSE, when == When::AtTheStart)
                << "a box that waits holds its owner enabled; one that shows, disabled";
            if (when == When::AtTheStart) {
                EXPECT_FALSE(dlg.IsWindowVisible()) << "a box opened behind another program covers it";
            } else {
                EXPECT_TRUE(dlg.IsWindowVisible());
                // Where each activation moves the keys, the box leaves them with its owner.
                EXPECT_EQ(::GetActiveWindow(), ActivationMovesTheKeys() ? desk.main.m_hWnd : dlg.m_hWnd);
            }
            if (when == When::WhileComputing) {
                // Nothing of this thread's queue is looked at from here to the end of the run.
                other = std::make_unique<OtherProgram>(OtherProgram::Wait::WithoutPumping);
                ASSERT_EQ(::GetForegroundWindow(), other->hwnd) << "the other program did not come in front";
            } else {
                if (when == When::WhilePumping) {
                    other = std::make_unique<OtherProgram>();
                    ASSERT_TRUE(desk.CoveredBy(*other));
                }
                dlg.SetRange(0, 100);
                for (int pos = 0; pos <= 100; pos += 25)
                    dlg.SetPos(pos);
                EXPECT_EQ(::GetForegroundWindow(), other->hwnd);
                EXPECT_EQ(dlg.IsWindowVisible(), when != When::AtTheStart) << "the box came forward during the run";
            }
            dlg.DestroyWindow();
            PumpPending();
            EXPECT_EQ(::GetForegroundWindow(), other->hwnd);
            EXPECT_EQ(::GetActiveWindow(), nullptr) << "closing the box activated a window of the program";
        }
        EXPECT_TRUE(desk.main.IsWindowEnabled());
        EXPECT_FALSE(IsShutOut(desk.main.m_hWnd));
    }
}

// The user comes back to the program while a box waits for it, by a click on the main window
// that the box shuts out or by activating the main window (the taskbar, Alt+Tab): the box shows
// with the main window under it, both over the other program, and is active with a control of it
// focused. The click itself does not reach the main window.
TEST(BehindAnotherProgram, ComingBackLandsOnTheBoxThatWaited)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    const std::pair<const char*, std::function<void(HWND main, POINT free)>> ways[] = {
        {"a click on the main window", [](HWND, POINT free) { SendLeftClick(free); }},
        {"the main window activated", [](HWND main, POINT) { ::SetForegroundWindow(main); }},
        // What the system does when a window manager activates a window: it drops the request
        // for a window that is disabled, else asks the window as a click on its menu would, and
        // unless refused, brings it to the front.
        {"a window manager's activation of the main window",
         [](HWND main, POINT) {
             ASSERT_TRUE(::IsWindowVisible(main) && ::IsWindowEnabled(main))
                 << "the system drops a window manager's activation of a disabled window";
             const LRESULT answer = ::SendMessageA(main, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(main),
                                                   MAKELPARAM(HTMENU, WM_LBUTTONDOWN));
             ASSERT_NE(answer, MA_NOACTIVATE);
             ASSERT_NE(answer, MA_NOACTIVATEANDEAT);
             ::SetForegroundWindow(main);
         }},
        // As the system posts a drop from a file manager.
        {"files dropped on the main window",
         [](HWND main, POINT) {
             const char names[] = "C:\\shot.jpg\0";
             HGLOBAL drop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + sizeof names);
             auto* header = static_cast<DROPFILES*>(::GlobalLock(drop));
             header->pFiles = sizeof(DROPFILES);
             std::memcpy(header + 1, names, sizeof names);
             ::GlobalUnlock(drop);
             ::PostMessageA(main, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
         }},
    };
    for (const auto& [name, comeBack] : ways) {
        SCOPED_TRACE(name);
        Desk desk;
        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        CProgressDlg dlg("Loading files", nullptr);
        ASSERT_TRUE(OpensHidden(dlg));
        comeBack(desk.main.m_hWnd, desk.FreePartOfMain());
        EXPECT_TRUE(PumpUntil([&] {
            dlg.SetPos(20);
            return dlg.IsWindowVisible() && ::GetForegroundWindow() == dlg.m_hWnd;
        }, 10000));
        EXPECT_EQ(::GetActiveWindow(), dlg.m_hWnd);
        EXPECT_TRUE(FocusOnAControlOf(dlg.m_hWnd)) << "the focus is on " << ::GetFocus();
        EXPECT_TRUE(Above(desk.main.m_hWnd, other.hwnd)) << "the box came up without the main window";
        EXPECT_FALSE(desk.main.IsWindowEnabled());
        PumpPending();
        EXPECT_EQ(desk.main.input, 0) << "the main window took input or files under the box";
        dlg.DestroyWindow();
        EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == desk.main.m_hWnd; }))
            << "closing the box in front gives the activation back to the main window";
    }
}

// The message at the end of a run, while another program is in front: it waits until the user
// comes back, however the user comes back, then shows in front with the focus on its button, so
// that Enter answers it.
TEST(BehindAnotherProgram, TheMessageAtTheEndWaitsAndThenTakesItsKeys)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    struct Way {
        const char* name;
        std::function<void(HWND main, POINT freeOfMain)> comeBack;
    };
    const Way ways[] = {
        {"a click on the main window", [](HWND, POINT free) { SendLeftClick(free); }},
        {"the main window activated", [](HWND main, POINT) { ::SetForegroundWindow(main); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Desk desk;
        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        bool hiddenWhileAway = false, otherKeptFront = false, controlFocused = false;
        DWORD shownAt = 0;
        CBlackMessageBox message(&desk.main, "Finished\nBatch Processing Finished.", "Finished", MB_OK, 0);
        const INT_PTR answer = AnswerWithScript(message, {
            [&](HWND box) {
                // Given time to come forward, it does not.
                if (!shownAt)
                    shownAt = ::GetTickCount();
                if (::GetTickCount() - shownAt < 500)
                    return false;
                hiddenWhileAway = !::IsWindowVisible(box);
                otherKeptFront = ::GetForegroundWindow() == other.hwnd;
                way.comeBack(desk.main.m_hWnd, desk.FreePartOfMain());
                return true;
            },
            [&](HWND box) {
                return ::IsWindowVisible(box) && ::GetForegroundWindow() == box && FocusIn(box);
            },
            [&](HWND box) {
                controlFocused = FocusOnAControlOf(box);
                SendKey(VK_RETURN);  // ends the box
                return true;
            },
        });
        EXPECT_EQ(answer, IDOK);
        EXPECT_TRUE(hiddenWhileAway) << "the box covered the other program";
        EXPECT_TRUE(otherKeptFront);
        EXPECT_TRUE(controlFocused) << "no control of the box had the focus";
    }
}

// A message comes during a run whose box waits, both behind another program: the message ends
// with the run still going, and the main window stays shut out until the run ends.
TEST(BehindAnotherProgram, AMessageDuringARunThatWaitsLeavesTheMainWindowToTheRun)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    Desk desk;
    OtherProgram other;
    ASSERT_TRUE(desk.CoveredBy(other));
    CProgressDlg run("Merging", nullptr);
    ASSERT_TRUE(run.Create(nullptr));
    ASSERT_FALSE(run.IsWindowVisible());
    bool bothWaited = false;
    CBlackMessageBox message(&desk.main, "Warning\nThe file could not be read.", "Warning", MB_OK, 0);
    const INT_PTR answer = AnswerWithScript(message, {
        [&](HWND box) {
            bothWaited = !::IsWindowVisible(box) && !run.IsWindowVisible();
            ::SetForegroundWindow(desk.main.m_hWnd);
            return true;
        },
        [&](HWND box) {
            return ::IsWindowVisible(box) && ::GetForegroundWindow() == box &&
                   FocusOnAControlOf(box);
        },
        [&](HWND) {
            SendKey(VK_RETURN);  // ends the box
            return true;
        },
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(bothWaited);
    EXPECT_TRUE(run.IsWindowVisible());
    EXPECT_FALSE(desk.main.IsWindowEnabled()) << "the message's end let the main window in under the run";
    run.DestroyWindow();
    EXPECT_TRUE(desk.main.IsWindowEnabled());
    EXPECT_FALSE(IsShutOut(desk.main.m_hWnd));
}

// The window in front has closed and left none in front (also how the system stands between two
// windows, or on a locked workstation). Where the program is alone on screen, a box shows; where
// another program that took the front still shows its window, the box waits for the user.
TEST(BehindAnotherProgram, WithNoWindowInFrontTheWindowOnTopDecides)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    const std::pair<const char*, bool> rows[] = {{"the program alone", false},
                                                 {"another program's window still shown", true}};
    for (const auto& [name, otherOnTop] : rows) {
        SCOPED_TRACE(name);
        Desk desk;
        std::unique_ptr<OtherProgram> below;
        if (otherOnTop) {
            below = std::make_unique<OtherProgram>();
            ASSERT_TRUE(desk.CoveredBy(*below));
        }
        {
            OtherProgram front;
            ASSERT_TRUE(desk.CoveredBy(front));
        }
        // The program in front has closed.
        PumpUntil([] { return ::GetForegroundWindow() == nullptr; }, 5000);
        ASSERT_EQ(::GetForegroundWindow(), nullptr);
        CProgressDlg dlg("Loading files", nullptr);
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.SetPos(10);
        EXPECT_EQ(dlg.IsWindowVisible() == FALSE, otherOnTop)
            << (otherOnTop ? "the box came over the other program's window"
                           : "the box waits while the program is alone");
        dlg.DestroyWindow();
    }
}

// The keys went from the program to a window that the system does not manage: the front passes
// to the desktop, whose thread takes it a moment later. A box opened in that moment, with no
// window in front yet, waits as it does once the desktop is in front. The desktop's thread is held
// still for the moment, so that the moment is there on every run.
TEST(BehindAnotherProgram, ABoxOpenedWhileTheFrontPassesToTheDesktopWaits)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    Desk desk;
    ASSERT_EQ(::GetForegroundWindow(), desk.main.m_hWnd);
    const DWORD desktopThread = ::GetWindowThreadProcessId(::GetDesktopWindow(), nullptr);
    HANDLE desktop = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, desktopThread);
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(::SuspendThread(desktop), DWORD(-1));
    ::SetForegroundWindow(::GetDesktopWindow());
    const bool noFrontYet = ::GetForegroundWindow() == nullptr;
    std::thread resume([desktop] {
        ::Sleep(30);
        ::ResumeThread(desktop);
    });
    bool boxShown = true;
    {
        CProgressDlg dlg("Loading files", nullptr);
        if (dlg.Create(nullptr)) {
            dlg.SetPos(10);
            boxShown = dlg.IsWindowVisible() != FALSE;
            dlg.DestroyWindow();
        }
    }
    resume.join();
    ::CloseHandle(desktop);
    EXPECT_TRUE(noFrontYet) << "the desktop took the front at once: the moment was not there";
    EXPECT_FALSE(boxShown) << "the box came up while the front passed to the desktop";
    EXPECT_TRUE(PumpUntil([] { return ::GetForegroundWindow() == ::GetDesktopWindow(); }, 5000));
}

// The desktop's thread held still, so that the front passed to the desktop stays with no window
// meanwhile, as it stays on Windows while the system switches between two programs. It is let go
// at the end, or after five seconds should anything wait for the desktop.
class HeldDesktop {
public:
    HeldDesktop()
        : m_thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE,
                                ::GetWindowThreadProcessId(::GetDesktopWindow(), nullptr))),
          m_done(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        held = m_thread && m_done && ::SuspendThread(m_thread) != DWORD(-1);
        if (held)
            m_watch = std::thread([this] {
                ::WaitForSingleObject(m_done, 5000);
                ::ResumeThread(m_thread);
            });
    }
    ~HeldDesktop()
    {
        if (m_watch.joinable()) {
            ::SetEvent(m_done);
            m_watch.join();
        }
        if (m_done)
            ::CloseHandle(m_done);
        if (m_thread)
            ::CloseHandle(m_thread);
    }
    HeldDesktop(const HeldDesktop&) = delete;
    HeldDesktop& operator=(const HeldDesktop&) = delete;
    bool held = false;

private:
    HANDLE m_thread;
    HANDLE m_done;
    std::thread m_watch;
};

// While the front passes from the program to no window at all, nothing the program does waits
// for it to settle: the system may be waiting for the program's answer to hand the front on. A
// box asked for then waits, hidden, and the program's own focus change returns at once. Where no
// window has taken the front by the end of the moment, the program is alone: the box that waited
// comes up then.
TEST(BehindAnotherProgram, NothingWaitsWhileTheFrontPasses)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    constexpr DWORD kAtOnceMs = 200;
    Desk desk;
    const HWND control = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 24,
                                           desk.main.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    CProgressDlg box("Loading files", nullptr);
    {
        HeldDesktop desktop;
        ASSERT_TRUE(desktop.held);
        ::SetForegroundWindow(::GetDesktopWindow());
        ASSERT_EQ(::GetForegroundWindow(), nullptr) << "the desktop took the front at once";
        const auto atOnce = [&](const std::function<void()>& call) {
            const DWORD start = ::GetTickCount();
            call();
            const DWORD took = ::GetTickCount() - start;
            return took < kAtOnceMs ? testing::AssertionSuccess()
                                    : testing::AssertionFailure() << "the call waited " << took << " ms";
        };
        EXPECT_TRUE(atOnce([&] {
            if (box.Create(nullptr))
                box.SetPos(10);
        })) << "a box asked for";
        ASSERT_NE(box.m_hWnd, nullptr);
        EXPECT_FALSE(box.IsWindowVisible()) << "the box came up while the front passed";
        EXPECT_TRUE(atOnce([&] { ::SetFocus(control); })) << "the program's own focus change";
        EXPECT_TRUE(PumpUntil([&] {
            box.SetPos(20);
            return box.IsWindowVisible() != FALSE;
        }, 3000)) << "the box still waits with the program alone";
        box.DestroyWindow();
    }
    PumpUntil([] { return ::GetForegroundWindow() == ::GetDesktopWindow(); }, 5000);
}

// A box of two fields, made hidden by the system's dialog code as a box is: as it initialises it
// gives the focus to its second field when asked to (a nonzero creation parameter), else it leaves
// the first focus to the system.
constexpr int kFirstField = 101;
constexpr int kSecondField = 102;

std::vector<WORD> TwoFieldBoxTemplate()
{
    std::vector<WORD> t;
    auto put = [&t](const void* data, size_t bytes) {
        const auto* words = static_cast<const WORD*>(data);
        t.insert(t.end(), words, words + bytes / sizeof(WORD));
    };
    const DLGTEMPLATE box{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 2, 40, 40, 160, 60};
    put(&box, sizeof box);
    t.insert(t.end(), {0, 0, L'B', L'o', L'x', 0});  // no menu, the dialog class, its title
    for (int id : {kFirstField, kSecondField}) {
        if (t.size() % 2)
            t.push_back(0);  // each item on a DWORD
        const DLGITEMTEMPLATE field{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10,
                                    short(id == kFirstField ? 10 : 30), 140, 14, WORD(id)};
        put(&field, sizeof field);
        t.insert(t.end(), {0xFFFF, 0x0081, 0, 0});  // an edit field, no text, no creation data
    }
    return t;
}

INT_PTR CALLBACK TwoFieldBoxProc(HWND box, UINT msg, WPARAM, LPARAM param)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    if (!param)
        return TRUE;
    ::SetFocus(::GetDlgItem(box, kSecondField));
    return FALSE;
}

// A box being made while the program is in front stays inactive until it shows: the shown window
// keeps the front meanwhile, so that the user going to another program in that moment is seen (a
// hidden active box losing the front reads as a box that gave it up). Shown, the box takes the
// front, and the focus that it chose as it initialised.
TEST(BehindAnotherProgram, ABoxBeingMadeLeavesTheFrontToTheShownWindowUntilItShows)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    struct Row {
        const char* name;
        bool choosesSecond;
        bool userLeaves;
        int focused;
    };
    const Row rows[] = {{"the first focus left to the system", false, false, kFirstField},
                        {"the box gives its second field the focus", true, false, kSecondField},
                        {"the user goes to another program meanwhile", false, true, 0}};
    const std::vector<WORD> tmpl = TwoFieldBoxTemplate();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        const HWND box = ::CreateDialogIndirectParamW(
            ::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), desk.main.m_hWnd,
            TwoFieldBoxProc, row.choosesSecond);
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(::IsWindowVisible(box));
        EXPECT_EQ(::GetActiveWindow(), desk.main.m_hWnd) << "the hidden box took the front";
        if (row.userLeaves) {
            // The keys went to a window that the system does not manage: the desktop is in front.
            ::SetForegroundWindow(::GetDesktopWindow());
            PumpUntil([] { return ::GetForegroundWindow() == ::GetDesktopWindow(); }, 5000);
            ASSERT_EQ(::GetForegroundWindow(), ::GetDesktopWindow());
        }
        ShowUnasked(box, SW_SHOW);
        if (row.userLeaves) {
            EXPECT_FALSE(::IsWindowVisible(box)) << "the box came up over the other program";
        } else {
            EXPECT_TRUE(::IsWindowVisible(box));
            EXPECT_EQ(::GetActiveWindow(), box);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(box, row.focused));
        }
        StopWaiting(box);
        ::DestroyWindow(box);
    }
}

// The front went from the other program to no program's window (the desktop), as when a window
// of a program outside the system took the keys: boxes wait. The user's own click that then reaches
// a window of the program is the user back: the box that waited shows, and the next box does not
// wait. A click, key or wheel turn that another program posts is not the user: the box waits on.
TEST(BehindAnotherProgram, OnlyTheUsersOwnInputEndsTheWaiting)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    struct Row {
        const char* name;
        std::function<void(HWND main, POINT free)> input;
        bool userBack;
    };
    const Row rows[] = {
        {"the user's click", [](HWND, POINT free) { SendLeftClick(free); }, true},
        {"a posted click",
         [](HWND main, POINT) { ::PostMessageA(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)); }, false},
        {"a posted key", [](HWND main, POINT) { ::PostMessageA(main, WM_KEYDOWN, VK_SHIFT, 0); }, false},
        {"a posted wheel turn",
         [](HWND main, POINT) {
             ::PostMessageA(main, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(20, 20));
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        ::SetForegroundWindow(::GetDesktopWindow());
        PumpUntil([] { return ::GetForegroundWindow() == ::GetDesktopWindow(); }, 5000);
        ASSERT_EQ(::GetForegroundWindow(), ::GetDesktopWindow());
        CProgressDlg waited("Loading files", nullptr);
        ASSERT_TRUE(OpensHidden(waited)) << "behind the desktop";
        row.input(desk.main.m_hWnd, desk.FreePartOfMain());
        const bool shown = PumpUntil([&] {
            waited.SetPos(20);
            return waited.IsWindowVisible() != FALSE;
        }, row.userBack ? 5000 : 1500);
        EXPECT_EQ(shown, row.userBack) << (row.userBack ? "the box that waited stays hidden"
                                                        : "input another program posted brought the box up");
        PumpPending();
        EXPECT_EQ(desk.main.input, 0) << "the main window took input under the box";
        waited.DestroyWindow();
        if (!row.userBack)
            continue;
        CProgressDlg next("Processing", nullptr);
        ASSERT_TRUE(next.Create(nullptr));
        next.SetPos(10);
        EXPECT_TRUE(next.IsWindowVisible()) << "the next box waits although the user is back";
        next.DestroyWindow();
    }
}

// While a run's box waits behind another program, the main window is held enabled, so that a window
// manager can bring the program back. A maximise, a size or a move asked of it then (its menu, its
// caption, a window manager) would move what the run works on: it keeps its place and size, and
// one asked through its menu brings the box up as a click does. The system's own changes pass: a
// minimise, a restore from the task bar (also of a window minimised before the box came), which
// brings the box up with the window, and the place the system fits it to after a display change.
TEST(BehindAnotherProgram, TheHeldMainWindowKeepsItsPlaceAndSize)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    enum class Ends { InPlace, Minimised, WhereTheSystemPutIt };
    struct Row {
        const char* name;
        bool minimisedFirst;  // before the box came
        std::function<void(HWND main)> ask;
        bool boxComesUp;
        Ends ends;
    };
    static constexpr RECT kSystemsPlace{40, 50, 740, 570};
    const auto minimise = [](HWND main) { ::SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0); };
    // The task bar restores a minimised window as its window menu does.
    const auto restore = [](HWND main) { ::PostMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0); };
    const Row rows[] = {
        {"maximise from its menu", false, [](HWND main) { ::SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
         true, Ends::InPlace},
        {"size from its menu", false, [](HWND main) { ::PostMessageA(main, WM_SYSCOMMAND, SC_SIZE, 0); }, true,
         Ends::InPlace},
        {"a window manager's move and size", false,
         [](HWND main) { ::SetWindowPos(main, nullptr, 40, 50, 700, 520, SWP_NOZORDER | SWP_NOACTIVATE); }, false,
         Ends::InPlace},
        {"minimise from its menu", false, minimise, false, Ends::Minimised},
        {"minimise, then restore from the task bar", false,
         [&](HWND main) {
             minimise(main);
             restore(main);
         },
         true, Ends::InPlace},
        {"restore from the task bar, minimised before the box came", true, restore, true, Ends::InPlace},
        {"the system's fitting after a display change", false,
         [](HWND main) {
             ::SendMessageA(main, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
             ::SetWindowPos(main, nullptr, kSystemsPlace.left, kSystemsPlace.top,
                            kSystemsPlace.right - kSystemsPlace.left, kSystemsPlace.bottom - kSystemsPlace.top,
                            SWP_NOZORDER | SWP_NOACTIVATE);
         },
         false, Ends::WhereTheSystemPutIt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        RECT before{};
        ::GetWindowRect(desk.main.m_hWnd, &before);
        if (row.minimisedFirst) {
            ::ShowWindow(desk.main.m_hWnd, SW_MINIMIZE);
            ASSERT_TRUE(::IsIconic(desk.main.m_hWnd));
        }
        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        CProgressDlg run("Merging", nullptr);
        ASSERT_TRUE(OpensHidden(run));
        ASSERT_TRUE(desk.main.IsWindowEnabled()) << "the waiting box holds the main window enabled";
        {
            // A sizing loop that the old answer enters ends at Escape.
            PolledSteps escape({[] { return false; }}, [] { SendKey(VK_ESCAPE); }, 1500);
            row.ask(desk.main.m_hWnd);
            PumpUntil([&] {
                run.SetPos(20);
                return escape.gaveUp;
            }, 3000);
        }
        RECT after{};
        ::GetWindowRect(desk.main.m_hWnd, &after);
        const auto where = [](const RECT& r) {
            return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
                   ", " + std::to_string(r.bottom) + ")";
        };
        EXPECT_FALSE(::IsZoomed(desk.main.m_hWnd));
        EXPECT_EQ(::IsIconic(desk.main.m_hWnd) != FALSE, row.ends == Ends::Minimised);
        switch (row.ends) {
        case Ends::InPlace:
            EXPECT_TRUE(::EqualRect(&before, &after)) << "moved or sized to " << where(after);
            break;
        case Ends::Minimised:
            EXPECT_FALSE(::EqualRect(&before, &after)) << "minimised, it still covers its place";
            break;
        case Ends::WhereTheSystemPutIt:
            EXPECT_TRUE(::EqualRect(&kSystemsPlace, &after)) << "at " << where(after);
            break;
        }
        EXPECT_EQ(run.IsWindowVisible() != FALSE, row.boxComesUp);
        run.DestroyWindow();
    }
}

// The answer to the user's own act that leaves another program in front (a drop from it) shows,
// in front, with its keys.
TEST(BehindAnotherProgram, TheAnswerToTheUsersOwnActShows)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    Desk desk;
    OtherProgram other;
    ASSERT_TRUE(desk.CoveredBy(other));
    bool shownInFront = false, controlFocused = false;
    {
        const AnsweringTheUser answering(desk.main.m_hWnd);
        CBlackMessageBox message(&desk.main, "Files not added\nThese files could not be read as images:",
                                 "ZELIM", MB_OK, 0);
        const INT_PTR answer = AnswerWithScript(message, {
            [&](HWND box) {
                shownInFront = ::IsWindowVisible(box) && ::GetForegroundWindow() == box;
                return shownInFront;
            },
            [&](HWND box) {
                controlFocused = FocusOnAControlOf(box);
                SendKey(VK_RETURN);  // ends the box
                return true;
            },
        });
        EXPECT_EQ(answer, IDOK);
    }
    EXPECT_TRUE(shownInFront);
    EXPECT_TRUE(controlFocused) << "no control of the answer had the focus";
}

// A box ends while it still waits hidden: the program answered it itself, or the run that opened
// it ended. The windows it held open are let in, the floating pane with them; nothing of the
// program came forward, and a click on the main window is the main window's again.
TEST(BehindAnotherProgram, ABoxThatEndsWhileHiddenLetsItsWindowsIn)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    const char* const boxes[] = {"a message", "a run's progress"};
    for (const char* which : boxes) {
        SCOPED_TRACE(which);
        Desk desk;
        FloatingPane pane(&desk.main, CRect(560, 60, 800, 300));
        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        bool waited = false, mainHeld = false, paneShutOut = false;
        auto whileHidden = [&](HWND box) {
            waited = box && !::IsWindowVisible(box);
            mainHeld = IsShutOut(desk.main.m_hWnd) && desk.main.IsWindowEnabled();
            paneShutOut = IsShutOut(pane.m_hWnd) && !pane.IsWindowEnabled();
        };
        if (std::strcmp(which, "a message") == 0) {
            CBlackMessageBox message(&desk.main, "Warning\nThe file could not be read.", "Warning",
                                     MB_OKCANCEL, 0);
            const INT_PTR answer = AnswerWithScript(message, {[&](HWND box) {
                whileHidden(box);
                ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
                return true;
            }});
            EXPECT_EQ(answer, IDCANCEL);
        } else {
            CProgressDlg run("Merging", nullptr);
            ASSERT_TRUE(run.Create(nullptr));
            run.SetPos(10);
            whileHidden(run.m_hWnd);
            run.DestroyWindow();
        }
        EXPECT_TRUE(waited);
        EXPECT_TRUE(mainHeld) << "the main window was not held open for the box";
        EXPECT_TRUE(paneShutOut) << "the floating pane was not shut out with the main window";
        PumpPending();
        EXPECT_TRUE(desk.main.IsWindowEnabled());
        EXPECT_FALSE(IsShutOut(desk.main.m_hWnd));
        EXPECT_TRUE(pane.IsWindowEnabled()) << "the box's end left the floating pane shut out";
        EXPECT_FALSE(IsShutOut(pane.m_hWnd));
        EXPECT_EQ(::GetForegroundWindow(), other.hwnd);
        EXPECT_EQ(::GetActiveWindow(), nullptr) << "the box's end activated a window of the program";
        SendLeftClick(desk.FreePartOfMain());
        EXPECT_TRUE(PumpUntil([&] { return desk.main.input == 1; })) << "the click did not reach the main window";
        SendLeftClick(pane.OnScreen({20, 150}));
        EXPECT_TRUE(PumpUntil([&] { return pane.input == 1; })) << "the click did not reach the floating pane";
    }
}

// A box that waits opens a second one, which waits too (a warning raised while a question waits):
// coming back shows both and lands on the second; its end leaves the first in front with its
// keys and the main window still shut out; the first one's end lets the main window in.
TEST(BehindAnotherProgram, TwoNestedBoxesThatWaitComeBackInTheirOrder)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    Desk desk;
    FloatingPane pane(&desk.main, CRect(560, 60, 800, 300));
    OtherProgram other;
    ASSERT_TRUE(desk.CoveredBy(other));
    CBlackMessageBox outer(&desk.main, "Save changes\nSave the changes to the project?", "ZELIM",
                           MB_OKCANCEL, 0);
    CBlackMessageBox inner(&desk.main, "Warning\nThe file could not be read.", "Warning", MB_OK, 0);
    INT_PTR innerAnswer = -1;
    // The second box opens from a timer of its own, inside the first one's loop.
    static CBlackMessageBox* s_inner = nullptr;
    static INT_PTR* s_innerAnswer = nullptr;
    s_inner = &inner;
    s_innerAnswer = &innerAnswer;
    bool bothWaited = false, mainShutOutUnderTheFirst = false, paneShutOutUnderTheFirst = false;
    bool innerFocused = false, outerShownBehind = false, outerFocused = false;
    PolledSteps script(
        {
            [&] { return outer.m_hWnd && ::IsWindow(outer.m_hWnd); },
            [&] {
                ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
                    ::KillTimer(nullptr, id);
                    *s_innerAnswer = s_inner->DoModal();
                });
                return true;
            },
            [&] { return inner.m_hWnd && ::IsWindow(inner.m_hWnd); },
            [&] {
                bothWaited = !::IsWindowVisible(outer.m_hWnd) && !::IsWindowVisible(inner.m_hWnd) &&
                             ::GetForegroundWindow() == other.hwnd;
                SendLeftClick(desk.FreePartOfMain());
                return true;
            },
            [&] { return ::IsWindowVisible(inner.m_hWnd) && ::GetForegroundWindow() == inner.m_hWnd; },
            [&] {
                innerFocused = FocusOnAControlOf(inner.m_hWnd);
                outerShownBehind = ::IsWindowVisible(outer.m_hWnd) && IsAbove(inner.m_hWnd, outer.m_hWnd);
                SendKey(VK_RETURN);
                return true;
            },
            [&] {
                return innerAnswer != -1 && ::GetForegroundWindow() == outer.m_hWnd &&
                       FocusOnAControlOf(outer.m_hWnd);
            },
            [&] {
                outerFocused = true;
                mainShutOutUnderTheFirst = IsShutOut(desk.main.m_hWnd) && !desk.main.IsWindowEnabled();
                paneShutOutUnderTheFirst = IsShutOut(pane.m_hWnd);
                SendKey(VK_ESCAPE);
                return true;
            },
        },
        [&] {
            if (inner.m_hWnd && ::IsWindow(inner.m_hWnd))
                ::PostMessageA(inner.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            if (outer.m_hWnd && ::IsWindow(outer.m_hWnd))
                ::PostMessageA(outer.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        },
        30000);
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.next;
    EXPECT_EQ(innerAnswer, IDOK);
    EXPECT_TRUE(bothWaited);
    EXPECT_TRUE(innerFocused) << "no control of the second box had the focus";
    EXPECT_TRUE(outerShownBehind) << "the first box did not show behind the second";
    EXPECT_TRUE(outerFocused) << "the first box did not take the keys back";
    EXPECT_TRUE(mainShutOutUnderTheFirst) << "the second box's end let the main window in";
    EXPECT_TRUE(paneShutOutUnderTheFirst) << "the second box's end let the floating pane in";
    EXPECT_TRUE(desk.main.IsWindowEnabled());
    EXPECT_TRUE(pane.IsWindowEnabled());
    EXPECT_EQ(desk.main.input, 0);
    EXPECT_EQ(pane.input, 0);
}

// The filter keeps input from the windows a box shuts out, and from nothing else: a floating pane
// that nothing shuts out takes its keys, clicks and dropped files, and a box that waits hidden,
// its owner held open, takes its own keys and clicks.
TEST(BehindAnotherProgram, TheFilterLetsInputThroughToTheBoxAndToAFreeFloatingPane)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    // As the window system hands them on: a key, a click (its press and release) and a drop.
    struct Input {
        const char* name;
        std::function<void(HWND)> send;
        bool endsTheBox;  // sent to the box's Cancel button
    };
    const Input inputs[] = {
        {"a key", [](HWND w) { ::PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0); }, true},
        {"a click",
         [](HWND w) {
             ::PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             ::PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         },
         true},
        {"a drop",
         [](HWND w) {
             ::PostMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles({"C:\\shot.jpg"})), 0);
         },
         false},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        Desk desk;
        FloatingPane pane(&desk.main, CRect(560, 60, 800, 300));
        input.send(pane.m_hWnd);
        EXPECT_TRUE(PumpUntil([&] { return pane.input == 1; })) << "the free floating pane lost its input";
        if (!input.endsTheBox)
            continue;

        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        bool waitedHeld = false;
        CBlackMessageBox message(&desk.main, "Warning\nThe file could not be read.", "Warning",
                                 MB_OKCANCEL, 0);
        const INT_PTR answer = AnswerWithScript(
            message,
            {[&](HWND box) {
                waitedHeld = !::IsWindowVisible(box) && IsShutOut(desk.main.m_hWnd) &&
                             desk.main.IsWindowEnabled();
                input.send(::GetDlgItem(box, IDCANCEL));  // ends the box
                return true;
            }},
            ": the box's own input was lost");
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_TRUE(waitedHeld);
        EXPECT_EQ(pane.input, 1);
    }
}

// While another program is in front, the program's own focus changes (a pane that takes the focus
// at a step change, the activation handed back at a box's end) neither bring it forward nor show a
// box that waits: the user has not come back.
TEST(BehindAnotherProgram, FocusChangesInTheBackgroundLeaveTheOtherProgramInFront)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    const std::pair<const char*, std::function<void(HWND main, HWND control)>> changes[] = {
        {"a control of the main window takes the focus", [](HWND, HWND control) { ::SetFocus(control); }},
        {"the main window is activated", [](HWND main, HWND) { ::SetActiveWindow(main); }},
        {"the main window takes the focus", [](HWND main, HWND) { ::SetFocus(main); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Desk desk;
        const HWND control = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 24,
                                               desk.main.m_hWnd, nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        OtherProgram other;
        ASSERT_TRUE(desk.CoveredBy(other));
        CProgressDlg dlg("Loading files", nullptr);
        ASSERT_TRUE(OpensHidden(dlg));
        change(desk.main.m_hWnd, control);
        for (int pos = 10; pos <= 100; pos += 10) {
            dlg.SetPos(pos);
            PumpPending();
        }
        EXPECT_EQ(::GetForegroundWindow(), other.hwnd) << "the program came forward";
        EXPECT_FALSE(dlg.IsWindowVisible()) << "the box showed over the other program";
        EXPECT_NE(::GetActiveWindow(), desk.main.m_hWnd);
        // The user comes back: the box shows, in front, with its keys.
        SendLeftClick(desk.FreePartOfMain());
        EXPECT_TRUE(PumpUntil([&] {
            dlg.SetPos(50);
            return dlg.IsWindowVisible() && ::GetForegroundWindow() == dlg.m_hWnd;
        }, 10000));
        EXPECT_TRUE(FocusOnAControlOf(dlg.m_hWnd)) << "the focus is on " << ::GetFocus();
        dlg.DestroyWindow();
    }
}

// A main window that notes whether the box it names was still shown when it was activated.
class ActivationWatchingWindow : public NotificationRecorder {
public:
    using NotificationRecorder::NotificationRecorder;
    HWND box = nullptr;
    int activations = 0;
    int whileTheBoxShowed = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && box) {
            ++activations;
            if (::IsWindow(box) && ::IsWindowVisible(box))
                ++whileTheBoxShowed;
        }
        return NotificationRecorder::WindowProc(msg, wParam, lParam);
    }
};

// Where each activation moves the keys, a run's box leaves them with its owner: a key typed there
// is the box's, as if typed in it: Escape and Alt+F4 are its Cancel.
TEST(BehindAnotherProgram, AKeyTypedAtTheWindowARunsBoxShutsOutIsTheBoxs)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    if (!ActivationMovesTheKeys())
        GTEST_SKIP() << "the box takes the keys as it shows";
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"Escape", [] { SendKey(VK_ESCAPE); }},
        {"Alt+F4", [] { SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}}); }},
    };
    for (const auto& [name, type] : keys) {
        SCOPED_TRACE(name);
        Desk desk;
        ASSERT_EQ(::GetForegroundWindow(), desk.main.m_hWnd);
        CProgressDlg dlg("Merging", nullptr);
        ASSERT_TRUE(dlg.Create(nullptr));
        ASSERT_TRUE(dlg.IsWindowVisible());
        EXPECT_EQ(::GetActiveWindow(), desk.main.m_hWnd) << "the box took the keys";
        // Seen on the screen: a close typed before the box could be seen is its owner's.
        ASSERT_TRUE(PumpUntil([] { return CProgressDlg::WasOnScreenAt(::GetTickCount()); }));
        type();
        // Looked for as the run looks: its box's own look at the queue.
        bool cancelled = false;
        for (const DWORD start = ::GetTickCount(); !cancelled && ::GetTickCount() - start < 5000;) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            cancelled = dlg.CheckCancelButton() != FALSE;
        }
        EXPECT_TRUE(cancelled) << "the box did not take the key";
        EXPECT_EQ(desk.main.input, 0) << "the key reached the window the box shuts out";
    }
}

// A box that ends while the program is in front gives the activation back to its owner while it
// is still shown. Hidden first, it would drop the keys to the screen (Wine without a window
// manager), and the program would no longer hear that the user went to another program. Where
// each activation moves the keys, a run's box never took them: its owner keeps them throughout.
TEST(BehindAnotherProgram, ABoxThatEndsInFrontHandsTheActivationBackBeforeItHides)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    const bool runBoxTakesTheKeys = !ActivationMovesTheKeys();
    const struct {
        const char* name;
        bool handsBack;
        std::function<void(ActivationWatchingWindow& main)> end;
    } ends[] = {
        {"a message box answered by Return", true,
         [](ActivationWatchingWindow& main) {
             CBlackMessageBox message(&main, "Finished\nBatch Processing Finished.", "Finished", MB_OK, 0);
             EXPECT_EQ(AnswerWithScript(message, {
                           [&](HWND box) {
                               if (!::IsWindowVisible(box) || !FocusOnAControlOf(box))
                                   return false;
                               main.box = box;
                               SendKey(VK_RETURN);
                               return true;
                           },
                       }),
                       IDOK);
         }},
        {"a run's box closed at the run's end", runBoxTakesTheKeys,
         [&](ActivationWatchingWindow& main) {
             CProgressDlg dlg("Merging", nullptr);
             ASSERT_TRUE(dlg.Create(nullptr));
             ASSERT_TRUE(dlg.IsWindowVisible());
             ASSERT_EQ(::GetActiveWindow(), runBoxTakesTheKeys ? dlg.m_hWnd : main.m_hWnd);
             main.box = dlg.m_hWnd;
             dlg.SetPos(50);
             dlg.DestroyWindow();
         }},
    };
    for (const auto& [name, handsBack, end] : ends) {
        SCOPED_TRACE(name);
        ActivationWatchingWindow main(500, 400);
        ScopedMainWindow mainWindow(&main);
        ScopedShutOutInputFilter shutOutInput;
        ScopedFocusKeptBehindTheFront focusBehindTheFront;
        ::SetForegroundWindow(main.m_hWnd);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == main.m_hWnd; }));
        end(main);
        PumpPending();
        EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
        if (handsBack) {
            EXPECT_GE(main.activations, 1);
            EXPECT_EQ(main.whileTheBoxShowed, main.activations) << "the owner was activated only once the box had hidden";
        } else {
            EXPECT_EQ(main.activations, 0) << "the owner kept the keys, yet was activated again";
        }
    }
}

// Wine asks the X server for the keys with the time of the thread's message in hand. Taking in
// the window system's events leaves a message time of now, not of the message being answered,
// so that an ask after it is not refused as older than the server's last focus change.
TEST(BehindAnotherProgram, TakingInTheFocusChangesLeavesAMessageTimeOfNow)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    const LONG answered = ::GetMessageTime();
    ::Sleep(50);
    const DWORD before = ::GetTickCount();
    CatchUpWithFocusChanges();
    EXPECT_GE(static_cast<LONG>(::GetMessageTime() - static_cast<LONG>(before)), 0)
        << "the message time stayed " << static_cast<LONG>(before) - ::GetMessageTime()
        << " ms old (the message in hand: " << static_cast<LONG>(before) - answered << " ms)";
}

}  // namespace
