// Closing the real main frame, over the real document and view, while a step's work lets the
// messages through: the frame and the document stay until the work is done, and the message loop
// then closes them.
#include "frame/CMainFrame.h"

#include "app/AppShell.h"
#include "app/CZELIMDoc.h"
#include "app/CZELIMDocCommands.h"
#include "app/CZELIMView.h"
#include "browser/CThread.h"
#include "platform/base/WorkOnStack.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/MessagePump.h"
#include "platform/fw/ShutdownReason.h"
#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "ui/controls/CProgressDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr const char* kProfile = "ZELIM6-frame-close-tests";
constexpr const char* kProfileKey = "Software\\Kestrelvane\\ZELIM6-frame-close-tests";

class MainFrameClose : public testing::Test {
protected:
    void SetUp() override
    {
        app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        savedProfile = app->m_pszProfileName;
        savedMain = app->m_pMainWnd;
        app->m_pszProfileName = kProfile;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        GetDocWindows().shell = &shell;
        docTemplate = std::make_unique<CSingleDocTemplate>(
            IDR_MAINFRAME, []() -> CDocumentState* { return new CZELIMDoc; },
            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZELIMView));
        docTemplate->m_pDocCommands = &docCommands;
        // The program's main window: closing it closes the template's document.
        app->m_pMainWnd = nullptr;
        ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
        frame = docTemplate->GetFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(app->m_pMainWnd, frame);
        frameWindow = frame->m_hWnd;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        PumpPending();
        BreakAfterEarlierBoxes();
    }
    void TearDown() override
    {
        docTemplate.reset();
        // The main window's end asked the test program to end.
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app->m_pMainWnd = savedMain;
        GetDocWindows() = DocWindows{};
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        app->m_pszProfileName = savedProfile;
    }

    // The case before closed the main window: a new one, as at the program's start; shown and
    // drawn when asked.
    void ReopenIfClosed(bool show = false)
    {
        if (docTemplate->GetFrame())
            return;
        app->m_pMainWnd = nullptr;
        ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
        frame = docTemplate->GetFrame();
        frameWindow = frame->m_hWnd;
        if (show) {
            frame->ShowWindow(SW_SHOW);
            PumpPending();
        }
    }

    // Long enough after the boxes of earlier tests or cases went that a box now does not take
    // their place.
    static void BreakAfterEarlierBoxes()
    {
        for (const DWORD start = ::GetTickCount();
             ::GetTickCount() - start <= CProgressDlg::kReplacesWithinMs + 50;)
            PumpPending();
    }

    // The box pumps until it has drawn itself and a moment has passed: the user sees it.
    static void PumpUntilSeen(CProgressDlg& box)
    {
        const DWORD start = ::GetTickCount();
        while (!CProgressDlg::WasOnScreenAt(::GetTickCount()) && ::GetTickCount() - start < 10000)
            box.SetPos(10);
        ASSERT_TRUE(CProgressDlg::WasOnScreenAt(::GetTickCount())) << "the box never drew itself";
    }

    // A close held under the run: the frame still there, and the message loop carries it out.
    void ExpectClosedByTheMessageLoop(const char* lost)
    {
        ASSERT_TRUE(::IsWindow(frameWindow)) << "closed under the run";
        PumpPending();
        FwCarryOutHeldRequests();
        EXPECT_FALSE(::IsWindow(frameWindow)) << lost;
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    CWinApp* app = nullptr;
    CString savedProfile;
    CWnd* savedMain = nullptr;
    CAppShell shell;
    CZELIMDocCommands docCommands;
    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
};

// A close request posted by another program, and the close box's (the system command sends the
// close to the frame from inside the pump).
TEST_F(MainFrameClose, ARequestWhileAStepsWorkPumpsClosesOnceTheWorkIsDone)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"posted", WM_CLOSE, 0},
        {"the close box", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ReopenIfClosed());
        CDocumentState* doc = docTemplate->GetDocument();
        ASSERT_NE(doc, nullptr);
        ::PostMessageA(frameWindow, c.message, c.wParam, 0);
        // A step's work lets the panes paint.
        PumpMessages();
        ASSERT_TRUE(::IsWindow(frameWindow)) << "closed under the work";
        ASSERT_EQ(docTemplate->GetDocument(), doc) << "the document went under the work";
        // The work is done: the message loop carries the request out.
        FwCarryOutHeldRequests();
        EXPECT_FALSE(::IsWindow(frameWindow)) << "the request was lost";
        EXPECT_EQ(docTemplate->GetFrame(), nullptr);
        EXPECT_EQ(docTemplate->GetDocument(), nullptr);
        MSG quit;
        EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(quit.wParam, 0u);
    }
}

// Each loop that lets messages through while work is under it, as the program runs them.
enum class Loop {
    kDocumentPump,
    kRunAfterThePump,
    kBrowserClose,
    kFocusCatchUp,
    kTrackingLoop,
    kPopupMenu,
    kMenuBarMenu,
    kLookWithNothingUnder
};
// What another program, the system or the user asks meanwhile.
enum class Request { kPostedClose, kSentClose, kLogOff, kStepClick, kContinue, kMenuCommand };

// Looks without taking anything in, as a look at the queue would run the sent message.
bool SentMessageWaits()
{
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < 10000; ::Sleep(1))
        if (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) != 0)
            return true;
    return false;
}

constexpr UINT kLockLayoutCommand = 32888;

struct CountingContinue : IContinueStepHandler {
    void ContinueActiveDocument() override { ++calls; }
    int calls = 0;
};

// The loop runs with the request already waiting for it, as it takes it first.
void RunLoop(Loop loop, CFrameWnd* frame)
{
    switch (loop) {
    case Loop::kDocumentPump:
        PumpMessages();
        break;
    case Loop::kRunAfterThePump: {
        // A step draws its panes, then starts a run under its box: what the pump held must
        // outlive the box, which shuts the frame out.
        PumpMessages();
        CProgressDlg box("Processing", frame);
        ASSERT_TRUE(box.Create(frame));
        box.SetPos(50);
        box.CheckCancelButton();
        box.DestroyWindow();
        break;
    }
    case Loop::kBrowserClose: {
        // The browser waits for its loader, which goes on past the wait.
        HANDLE stop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE loader = ::CreateThread(
            nullptr, 0,
            [](LPVOID event) -> DWORD {
                ::WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
                return 0;
            },
            stop, 0, nullptr);
        std::atomic<HANDLE> handle{loader};
        WaitWithMessagePump(&handle, 300);
        ::SetEvent(stop);
        ::WaitForSingleObject(loader, INFINITE);
        ::CloseHandle(loader);
        ::CloseHandle(stop);
        break;
    }
    case Loop::kFocusCatchUp: {
        // A run's box ending catches up with the focus before it goes.
        const ScopedWorkOnStack run;
        CatchUpWithFocusChanges();
        break;
    }
    case Loop::kLookWithNothingUnder:
        CatchUpWithFocusChanges();
        break;
    case Loop::kTrackingLoop: {
        ::PostMessageA(frame->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
        CXTPDragTracker tracker;
        RECT rect{10, 10, 14, 100};
        const RECT bounds{0, 0, 400, 400};
        tracker.Track(frame, bounds, rect, POINT{12, 20}, TRUE);
        break;
    }
    case Loop::kPopupMenu: {
        // A drop-down's menu, left by the user once the requests came, as a click outside leaves it.
        ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            XTPMouseManager()->SendTrackLost();
        });
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
        CMenu file;
        file.Attach(menu.GetSubMenu(0));
        CXTPCommandBars::TrackPopupMenu(&file, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, frame);
        file.Detach();
        break;
    }
    case Loop::kMenuBarMenu: {
        // The menu bar tracks in the program's own loop, which runs on with the File menu open.
        CXTPMenuBar* bar = static_cast<CMainFrame*>(frame)->GetCommandBars()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        bar->SetTrackingMode(kTrackingOn, TRUE, TRUE);
        ASSERT_TRUE(bar->SetPopuped(0, TRUE));
        ASSERT_NE(bar->GetPopupedIndex(), -1) << "the File menu did not open";
        PumpPending();
        FwCarryOutHeldRequests();
        bar->SetTrackingMode(kTrackingOff);
        break;
    }
    }
}

const char* LoopName(Loop loop)
{
    static const char* const names[] = {"the document's pump", "a run after the pump",
                                        "the browser's close", "the focus catch-up in a run",
                                        "a tracking loop", "a drop-down's menu",
                                        "the menu bar's menu", "a look with nothing under it"};
    return names[int(loop)];
}

// A drag or a menu is no run: the program waits for the user to end it.
std::wstring ReasonDuring(Loop loop)
{
    const bool gesture =
        loop == Loop::kTrackingLoop || loop == Loop::kPopupMenu || loop == Loop::kMenuBarMenu;
    return gesture ? L"Waiting for your answer." : L"A run is in progress.";
}

const char* RequestName(Request request)
{
    static const char* const names[] = {"a posted close", "a sent close", "the log-off query",
                                        "a step click", "Continue", "a menu command"};
    return names[int(request)];
}

// Nothing that the work under a loop goes on with is destroyed or changed by a request let
// through; the message loop carries a close or a command out once, after the work, and the
// log-off query is refused at once with the reason. A short look at the queue with nothing under
// it holds the rest too, but answers the log-off as the idle program would, and so does an open
// menu, which closes for it.
TEST_F(MainFrameClose, RequestsLetThroughByWorkOnTheStackWaitForTheMessageLoop)
{
    CountingContinue continuing;
    SetContinueStepHandler(&continuing);
    for (Loop loop : {Loop::kDocumentPump, Loop::kRunAfterThePump, Loop::kBrowserClose,
                      Loop::kFocusCatchUp, Loop::kTrackingLoop, Loop::kPopupMenu,
                      Loop::kMenuBarMenu, Loop::kLookWithNothingUnder})
        for (Request request : {Request::kPostedClose, Request::kSentClose, Request::kLogOff,
                                Request::kStepClick, Request::kContinue, Request::kMenuCommand}) {
            SCOPED_TRACE(std::string(RequestName(request)) + " during " + LoopName(loop));
            ASSERT_NO_FATAL_FAILURE(ReopenIfClosed(true));
            auto* mainFrame = static_cast<CMainFrame*>(frame);
            auto* doc = static_cast<CZELIMDoc*>(docTemplate->GetDocument());
            ASSERT_NE(doc, nullptr);
            doc->SetStep(kStepHDR);
            PumpPending();
            continuing.calls = 0;
            const int locked = mainFrame->LayoutLocked;

            // A sent request waits in the queue until the loop looks at it.
            std::atomic<LRESULT> answer{-1};
            std::thread sender;
            const auto send = [&](UINT message, WPARAM wParam) {
                sender = std::thread([&, message, wParam] {
                    DWORD_PTR result = 0;
                    if (::SendMessageTimeoutA(frameWindow, message, wParam, 0, SMTO_NORMAL, 10000,
                                              &result))
                        answer = LRESULT(result);
                });
                ASSERT_TRUE(SentMessageWaits()) << "the request never reached the queue";
            };
            switch (request) {
            case Request::kPostedClose:
                ::PostMessageA(frameWindow, WM_CLOSE, 0, 0);
                break;
            case Request::kSentClose:
                send(WM_CLOSE, 0);
                break;
            case Request::kLogOff:
                ASSERT_FALSE(doc->IsModified()) << "nothing to ask about";
                send(WM_QUERYENDSESSION, 0);
                break;
            case Request::kStepClick:
                mainFrame->StepBar.SetCurSel(kStepFiles);
                ::PostMessageA(frameWindow, WM_COMMAND, kStepBarCommand, 0);
                break;
            case Request::kContinue:
                ASSERT_TRUE(::IsWindow(mainFrame->Footer.m_hWnd));
                ::PostMessageA(mainFrame->Footer.m_hWnd, WM_COMMAND, MAKEWPARAM(140, BN_CLICKED), 0);
                break;
            case Request::kMenuCommand:
                ::PostMessageA(frameWindow, WM_COMMAND, kLockLayoutCommand, 0);
                break;
            }

            RunLoop(loop, frame);
            if (request == Request::kSentClose || request == Request::kLogOff) {
                // Answered inside the loop: nothing here takes it in any more.
                bool answered = false;
                for (const DWORD start = ::GetTickCount();
                     !(answered = answer.load() != -1) && ::GetTickCount() - start < 5000;)
                    ::Sleep(1);
                EXPECT_TRUE(answered) << "the loop left a sent request waiting";
            }
            // The work goes on here: all of it must still be there, at its step.
            ASSERT_TRUE(::IsWindow(frameWindow)) << "closed under the work";
            ASSERT_EQ(docTemplate->GetDocument(), doc) << "the document went under the work";
            EXPECT_EQ(doc->Step, kStepHDR) << "a step change ran under the work";
            EXPECT_EQ(continuing.calls, 0) << "Continue ran under the work";
            EXPECT_EQ(mainFrame->LayoutLocked, locked) << "a command ran under the work";
            if (request == Request::kLogOff) {
                if (sender.joinable())
                    sender.join();
                if (loop == Loop::kLookWithNothingUnder || loop == Loop::kPopupMenu ||
                    loop == Loop::kMenuBarMenu) {
                    // No run goes on, and an open menu is none: answered as the idle program
                    // answers, with nothing to ask; the menu closed as a click elsewhere closes it.
                    EXPECT_EQ(answer.load(), TRUE) << "the log-off was refused";
                    EXPECT_EQ(ShutdownReasonOf(frameWindow), L"");
                } else {
                    EXPECT_EQ(answer.load(), FALSE) << "the log-off was not refused at once";
                    // The box's end looks at the reason again, with nothing shut out any more.
                    if (loop != Loop::kRunAfterThePump) {
                        EXPECT_EQ(ShutdownReasonOf(frameWindow), ReasonDuring(loop));
                    }
                }
            }

            // Back in the message loop.
            PumpPending();
            FwCarryOutHeldRequests();
            PumpPending();
            if (sender.joinable())
                sender.join();
            MSG quit;
            int quits = 0;
            while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                ++quits;
            switch (request) {
            case Request::kPostedClose:
            case Request::kSentClose:
                EXPECT_FALSE(::IsWindow(frameWindow)) << "the close was lost";
                EXPECT_EQ(docTemplate->GetDocument(), nullptr);
                EXPECT_EQ(quits, 1) << "carried out once";
                break;
            case Request::kLogOff:
                EXPECT_TRUE(::IsWindow(frameWindow));
                EXPECT_EQ(ShutdownReasonOf(frameWindow), L"") << "the reason outlived the work";
                break;
            case Request::kStepClick:
                EXPECT_EQ(doc->Step, kStepFiles) << "the click was lost";
                break;
            case Request::kContinue:
                EXPECT_EQ(continuing.calls, 1) << "the click was lost, or ran twice";
                break;
            case Request::kMenuCommand:
                EXPECT_NE(mainFrame->LayoutLocked, locked) << "the command was lost";
                break;
            }
            EXPECT_TRUE(TakeHeldRequests().empty());
        }
    SetContinueStepHandler(nullptr);
}

// A close that comes while the mouse is held for a drag waits for the release: the drag's loop
// sleeps between messages meanwhile (a wake for the held close would come before the release
// each time, and the loop would spin past it for good), ends on the release, and the close
// comes after it.
TEST_F(MainFrameClose, ACloseDuringADragWaitsForTheReleaseWithoutWakingTheDragsLoop)
{
    static int wakes;
    wakes = 0;
    HHOOK hook = ::SetWindowsHookExA(
        WH_GETMESSAGE,
        [](int code, WPARAM removed, LPARAM lParam) -> LRESULT {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_NULL && !msg->hwnd)
                ++wakes;
            return ::CallNextHookEx(nullptr, code, removed, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    SetHeldRequestWaker(FwWakeForHeldRequests);  // as the program's message loop sets it
    ::PostMessageA(frameWindow, WM_CLOSE, 0, 0);
    const HWND target = frameWindow;
    std::thread release([target] {
        ::Sleep(300);
        ::PostMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    });
    CXTPDragTracker tracker;
    RECT rect{10, 10, 14, 100};
    const RECT bounds{0, 0, 400, 400};
    const BOOL done = tracker.Track(frame, bounds, rect, POINT{12, 20}, TRUE);
    release.join();
    const int wakesDuringTheDrag = wakes;
    ::UnhookWindowsHookEx(hook);
    SetHeldRequestWaker(nullptr);
    EXPECT_TRUE(done) << "the drag did not end on the release";
    EXPECT_EQ(wakesDuringTheDrag, 0) << "the held close kept waking the drag's loop";
    ExpectClosedByTheMessageLoop("the close was lost");
}

// A close made while a run's box shuts the frame out stays refused: the box has its own Cancel.
// Alt+F4 pressed before the run began or before its box could be seen, reaching the frame through
// the run's loop, was taken: it waits for the work.
TEST_F(MainFrameClose, ACloseWhileARunsBoxIsUpStaysRefusedOneMadeBeforeItWaits)
{
    {
        const ScopedWorkOnStack step;
        ::PostMessageA(frameWindow, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29);
        ::Sleep(2);  // the run starts a moment after the keys
        CProgressDlg box("Processing", frame);
        ASSERT_TRUE(box.Create(frame));
        box.SetPos(50);
        box.DestroyWindow();
    }
    ExpectClosedByTheMessageLoop("the keys pressed before the run were lost");

    app->m_pMainWnd = nullptr;
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    frame = docTemplate->GetFrame();
    frameWindow = frame->m_hWnd;
    CProgressDlg box("Processing", frame);
    ASSERT_TRUE(box.Create(frame));
    // The box is on the screen: a close now is the user's, refused.
    ASSERT_NO_FATAL_FAILURE(PumpUntilSeen(box));
    ::PostMessageA(frameWindow, WM_CLOSE, 0, 0);
    box.SetPos(50);
    box.DestroyWindow();
    PumpPending();
    FwCarryOutHeldRequests();
    PumpPending();
    EXPECT_TRUE(::IsWindow(frameWindow));
    EXPECT_NE(docTemplate->GetDocument(), nullptr);
}

// A close made after a run's box shut the frame out but before the box had drawn itself was made
// at the frame, all the user saw there: another program's WM_CLOSE, or a click on the frame's
// close box, which the system refuses the shut-out frame. Both close the frame after the work.
// The user's click in the moment after the box drew was still begun for the frame; another
// program sees the box at once, and its close then stays refused.
TEST_F(MainFrameClose, ACloseMadeBeforeARunsBoxDrewItselfClosesTheFrameAfterTheWork)
{
    const auto closeBox = [](HWND window) {
        RECT rc{};
        ::GetWindowRect(window, &rc);
        for (LONG y = rc.top; y < rc.top + 48; ++y)
            for (LONG x = rc.right - 1; x > rc.right - 120; --x)
                if (::SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                    return POINT{x - 3, y + 3};
        ADD_FAILURE() << "the frame has no close box";
        return POINT{rc.right - 10, rc.top + 10};
    };
    const struct {
        const char* name;
        bool click;
        bool afterDrawn;
        bool closes;
    } cases[] = {
        {"WM_CLOSE posted before the box drew", false, false, true},
        {"the close box clicked before the box drew", true, false, true},
        {"the close box clicked the moment after the box drew", true, true, true},
        {"WM_CLOSE posted the moment after the box drew", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ReopenIfClosed());
        frame->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(frameWindow);
        PumpPending();
        BreakAfterEarlierBoxes();
        const POINT at = closeBox(frameWindow);
        {
            const ScopedWorkOnStack step;
            CProgressDlg box("Processing", frame);
            ASSERT_TRUE(box.Create(frame));
            ASSERT_FALSE(frame->IsWindowEnabled());
            if (c.afterDrawn) {
                const DWORD start = ::GetTickCount();
                while (!CProgressDlg::WasOnScreenAt(::GetTickCount(), 0) &&
                       ::GetTickCount() - start < 10000)
                    box.SetPos(10);
                ASSERT_TRUE(CProgressDlg::WasOnScreenAt(::GetTickCount(), 0));
                ASSERT_FALSE(CProgressDlg::WasOnScreenAt(::GetTickCount()))
                    << "the moment after the box drew was over before the close";
            }
            if (c.click) {
                SendLeftClick(at);
            } else {
                ::PostMessageA(frameWindow, WM_CLOSE, 0, 0);
            }
            // The box takes what came in before it paints itself, then stays on the screen a while.
            ASSERT_NO_FATAL_FAILURE(PumpUntilSeen(box));
            box.SetPos(50);
            box.DestroyWindow();
        }
        if (c.closes) {
            ExpectClosedByTheMessageLoop("the close made before the box was seen was lost");
        } else {
            PumpPending();
            FwCarryOutHeldRequests();
            PumpPending();
            EXPECT_TRUE(::IsWindow(frameWindow)) << "a close made at the drawn box closed the frame";
        }
    }
}

// Alt+F4 reaching a run's box in its first moments was pressed for the frame, before the box could
// be seen: the frame's close, after the work. Later it is the box's own Cancel.
TEST_F(MainFrameClose, AltF4ReachingARunsBoxBeforeItCouldBeSeenClosesTheFrameAfterTheWork)
{
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    {
        const ScopedWorkOnStack step;
        CProgressDlg box("Processing", frame);
        ASSERT_TRUE(box.Create(frame));
        ::PostMessageA(box.m_hWnd, WM_SYSKEYDOWN, VK_F4, kAltDown);
        EXPECT_FALSE(box.CheckCancelButton()) << "keys meant for the frame cancelled the run";
        ASSERT_NO_FATAL_FAILURE(PumpUntilSeen(box));
        ::PostMessageA(box.m_hWnd, WM_SYSKEYDOWN, VK_F4, kAltDown);
        EXPECT_TRUE(box.CheckCancelButton()) << "Alt+F4 on a box in sight is its Cancel";
        box.DestroyWindow();
    }
    ExpectClosedByTheMessageLoop("the keys pressed for the frame were lost");
}

// Alt+F4 pressed at a run's box on the screen, which the run ended without looking at: the
// program's loop takes the keys after the box went. They were the box's Cancel and close nothing.
TEST_F(MainFrameClose, AltF4PressedAtARunsBoxThatEndedBeforeTakingItClosesNothing)
{
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    {
        const ScopedWorkOnStack step;
        CProgressDlg box("Auto-Aligning MTB...", frame);
        ASSERT_TRUE(box.Create(frame));
        ASSERT_NO_FATAL_FAILURE(PumpUntilSeen(box));
        ::PostMessageA(frameWindow, WM_SYSKEYDOWN, VK_F4, kAltDown);
        box.DestroyWindow();
    }
    // The program's loop: each message through the application's translation, then dispatched.
    MSG msg;
    for (int i = 0; i < 50 && ::IsWindow(frameWindow); ++i)
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            FwDispatchStep(&msg);
    FwCarryOutHeldRequests();
    PumpPending();
    EXPECT_TRUE(::IsWindow(frameWindow)) << "the keys at the box closed the frame after it";
}

// Boxes one after another or one over another, as a batch's steps open theirs over the batch's
// own box: once a box has been in sight, Alt+F4 at a box is its Cancel, even at a box that has
// just come in its place or over it. At the first box, over a box that has just come, or after a
// break, the keys were meant for the frame: its close, after the work, though the box that took
// them is owned by another box.
TEST_F(MainFrameClose, AltF4AtABoxThatTookTheSeenPlaceOfAnotherIsItsCancel)
{
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    enum class Before { kNothing, kSeenBoxStays, kSeenBoxGoes, kSeenBoxWentBeforeABreak, kNewBoxStays };
    const struct {
        const char* name;
        Before before;
        bool cancels;
    } cases[] = {
        {"the first box", Before::kNothing, false},
        {"a box over one in sight", Before::kSeenBoxStays, true},
        {"a box in place of one in sight", Before::kSeenBoxGoes, true},
        {"a box after a break", Before::kSeenBoxWentBeforeABreak, false},
        {"a box over one that has just come", Before::kNewBoxStays, false},
    };
    const auto keep = [](DWORD ms, const std::function<void()>& meanwhile) {
        for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start <= ms;)
            meanwhile();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ReopenIfClosed(true));
        BreakAfterEarlierBoxes();
        bool cancelled = false;
        {
            const ScopedWorkOnStack batch;
            std::unique_ptr<CProgressDlg> first;
            if (c.before != Before::kNothing) {
                first = std::make_unique<CProgressDlg>("Batch Process", frame);
                ASSERT_TRUE(first->Create(frame));
                if (c.before != Before::kNewBoxStays)
                    ASSERT_NO_FATAL_FAILURE(PumpUntilSeen(*first));
                if (c.before == Before::kSeenBoxGoes || c.before == Before::kSeenBoxWentBeforeABreak)
                    first.reset();
                if (c.before == Before::kSeenBoxWentBeforeABreak)
                    keep(CProgressDlg::kReplacesWithinMs + 50, PumpPending);
            }
            CWnd* owner = first ? static_cast<CWnd*>(first.get()) : frame;
            CProgressDlg box("Creating HDR Image", owner);
            ASSERT_TRUE(box.Create(owner));
            ::PostMessageA(box.m_hWnd, WM_SYSKEYDOWN, VK_F4, kAltDown);
            cancelled = box.CheckCancelButton();
            box.DestroyWindow();
        }
        EXPECT_EQ(cancelled, c.cancels);
        PumpPending();
        FwCarryOutHeldRequests();
        PumpPending();
        if (c.cancels) {
            EXPECT_TRUE(::IsWindow(frameWindow)) << "the box's Cancel closed the frame";
        } else {
            EXPECT_FALSE(::IsWindow(frameWindow)) << "the keys pressed for the frame were lost";
        }
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
}

}  // namespace
