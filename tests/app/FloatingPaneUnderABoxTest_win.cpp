// A floated pane while a box is up: whatever the box (a message, an option dialog, the system's
// file dialog, a box that waited behind another program), the pane is shut out with the main
// window, and drawn over it under the box. A click, a key or a dropped file aimed at it brings the
// box up and does nothing else; once the box ends, the pane takes input again and is still over
// the main window, drawn.
#include "app/CBatchOptionsDlg.h"
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/ShutOut.h"
#include "tests/ui/FloatingPaneSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackMessageBox.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

POINT CentreOnScreen(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT CaptionOf(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    return {rc.right - 40, rc.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
}

// The dialog of this thread that the window owns (the system's file dialog, the program's
// boxes), shown or waiting hidden.
HWND BoxOwnedBy(HWND owner)
{
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char name[16] = {};
            ::GetClassNameA(w, name, sizeof name);
            if (::GetWindow(w, GW_OWNER) != s->owner || std::strcmp(name, "#32770") != 0)
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The other program holds the front that it was given (by the test, or by the system when the
// test's active window closed): its window is the foreground, its thread has activated it, and it
// has placed its window since: it takes the placement after the activation, in order, and ends it
// by sending its requests to the window system. The test then asks the window system something
// itself and takes in the focus changes it reports. Until all that, the other program's activation
// is still on its way, and where the window system gives the keyboard to whichever window
// activates (Wine without a window manager), it would take the keys from a window of the test
// brought up meanwhile: that window would then find another program in front.
bool OtherProgramHoldsTheFront(const OtherProgram& other)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (::GetForegroundWindow() != other.hwnd ||
        !::GetGUIThreadInfo(::GetWindowThreadProcessId(other.hwnd, nullptr), &info) ||
        info.hwndActive != other.hwnd ||
        !::SetWindowPos(other.hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                            SWP_NOACTIVATE))
        return false;
    CatchUpWithFocusChanges();
    return ::GetForegroundWindow() == other.hwnd;
}

// Brings the window to the front and waits until it holds there: the foreground and the active
// window, once the focus changes that the window system has sent so far are taken in. A late focus
// change that took the front away is answered by taking it again.
bool TakeTheFrontAndHoldIt(HWND window)
{
    return PumpUntil(
        [&] {
            CatchUpWithFocusChanges();
            if (::GetForegroundWindow() == window && ::GetActiveWindow() == window)
                return true;
            ::SetForegroundWindow(window);
            return false;
        },
        10000);
}

// The front as the test sees it, for a failure.
std::string FrontState(const char* what, HWND window)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s %p; the foreground %p, the active window %p", what,
                  static_cast<void*>(window), static_cast<void*>(::GetForegroundWindow()),
                  static_cast<void*>(::GetActiveWindow()));
    return text;
}

enum class Box { Message, Options, File, Waiting };
enum class Input { Click, Key, Drop };

// The main window on the left, the floated pane beside it over its right edge, the other
// program on the right: the box opens centred over the main window and leaves the pane free.
struct Desk {
    NotificationRecorder main{700, 500};
    ScopedMainWindow mainWindow{&main};
    ScopedShutOutInputFilter shutOutInput;  // as the program's message loop has it
    FloatingPane pane{&main, CRect(680, 100, 980, 400)};

    // A point of the pane's client area that lies over the main window.
    POINT OverlapOfPaneAndMain() const { return pane.OnScreen({8, 200}); }

    // The box over the pane, the pane over the main window, in the order and on the screen
    // (where the box leaves that point of the pane free).
    bool PaneDrawnUnder(HWND box) const
    {
        RECT boxRect;
        ::GetWindowRect(box, &boxRect);
        const POINT overlap = OverlapOfPaneAndMain();
        return IsAbove(box, pane.m_hWnd) && IsAbove(pane.m_hWnd, main.m_hWnd) &&
               (::PtInRect(&boxRect, overlap) || ScreenPixel(overlap) == FloatingPane::kColour);
    }
    std::string PaneState(HWND box) const
    {
        return "the box over the pane " + std::to_string(IsAbove(box, pane.m_hWnd)) +
               ", the pane over the main window " + std::to_string(IsAbove(pane.m_hWnd, main.m_hWnd)) +
               ", on the screen " + RgbText(ScreenPixel(OverlapOfPaneAndMain()));
    }
};

// Opens the box over the main window, modally, and returns when it ends.
void RunBox(Box box, CWnd& main)
{
    switch (box) {
    case Box::Message:
    case Box::Waiting: {
        CBlackMessageBox message(&main, "Warning\nThe file could not be read.", "Warning", MB_OKCANCEL, 0);
        message.DoModal();
        break;
    }
    case Box::Options: {
        CBatchOptionsDlg options(&main);
        options.DoModal();
        break;
    }
    case Box::File: {
        CFileDialog files(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                          "Image Files (*.jpg)|*.jpg||", &main);
        files.m_ofn.hwndOwner = main.m_hWnd;
        files.m_ofn.lpstrTitle = "Import Images";
        files.DoModal();
        break;
    }
    }
}

TEST(FloatingPaneUnderABox, InputOnThePaneBringsTheBoxUpAndThePaneIsBackOnTopAfterIt)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    OtherProgram other;
    ASSERT_EQ(::GetForegroundWindow(), other.hwnd) << "the other program did not come in front";
    ::SetWindowPos(other.hwnd, nullptr, 1000, 20, 270, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    const std::pair<Box, const char*> boxes[] = {
        {Box::Message, "a message box"},
        {Box::Options, "an option dialog"},
        {Box::File, "the system's file dialog"},
        {Box::Waiting, "a box that waited behind another program"},
    };
    const std::pair<Input, const char*> inputs[] = {
        {Input::Click, "a click on the pane's button"},
        {Input::Key, "a key, after a click on the pane's caption"},
        {Input::Drop, "files dropped on the pane"},
    };
    for (const auto& [box, boxName] : boxes) {
        for (const auto& [input, inputName] : inputs) {
            SCOPED_TRACE(std::string(boxName) + ", " + inputName);
            // Each case starts from the other program in front, as the last one left it.
            if (::GetForegroundWindow() != other.hwnd)
                ::SetForegroundWindow(other.hwnd);
            ASSERT_TRUE(PumpUntil([&] { return OtherProgramHoldsTheFront(other); }))
                << "the other program did not take the front: "
                << FrontState("its window", other.hwnd);
            Desk desk;
            ASSERT_TRUE(desk.pane.m_hWnd && desk.pane.Button());
            ASSERT_TRUE(TakeTheFrontAndHoldIt(desk.main.m_hWnd))
                << "the main window did not hold the front: " << FrontState("it", desk.main.m_hWnd);
            if (box == Box::Waiting) {
                ::SetForegroundWindow(other.hwnd);
                ASSERT_TRUE(PumpUntil([&] { return OtherProgramHoldsTheFront(other); }))
                    << "the other program did not take the front: "
                << FrontState("its window", other.hwnd);
            }
            HWND dialog = nullptr;
            bool paneShutOut = false, waitedHidden = false, cameUp = false;
            int paneInput = -1;
            std::string stuck;
            PolledSteps script(
                {
                    [&] {
                        dialog = BoxOwnedBy(desk.main.m_hWnd);
                        if (!dialog)
                            return false;
                        if (box == Box::Waiting)
                            return true;
                        return ::IsWindowVisible(dialog) && ::GetForegroundWindow() == dialog;
                    },
                    [&] { return box == Box::Waiting || desk.PaneDrawnUnder(dialog); },
                    [&] {
                        // The user goes to the other program, leaving the box up, and comes back by
                        // the pane.
                        waitedHidden = !::IsWindowVisible(dialog);
                        paneShutOut = IsShutOut(desk.pane.m_hWnd) && !desk.pane.IsWindowEnabled();
                        ::SetForegroundWindow(other.hwnd);
                        return true;
                    },
                    [&] { return OtherProgramHoldsTheFront(other); },
                    [&] {
                        if (input == Input::Click)
                            SendLeftClick(CentreOnScreen(desk.pane.Button()));
                        else if (input == Input::Key)
                            SendLeftClick(CaptionOf(desk.pane.m_hWnd));
                        else
                            ::PostMessageA(desk.pane.Button(), WM_DROPFILES,
                                           reinterpret_cast<WPARAM>(MakeDropFiles({"C:\\shot.jpg"})), 0);
                        return true;
                    },
                    [&] {
                        cameUp = ::IsWindowVisible(dialog) && ::GetForegroundWindow() == dialog;
                        return cameUp;
                    },
                    [&] { return desk.PaneDrawnUnder(dialog); },
                    [&] {
                        if (input == Input::Key)
                            SendKey(VK_F7);
                        return true;
                    },
                    [] { return true; },  // a tick after the key: it has been handled
                    [&] {
                        paneInput = desk.pane.input;
                        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                        return true;
                    },
                },
                [&] {
                    stuck = FrontState("the box", dialog) + ", the box shown " +
                            std::to_string(dialog && ::IsWindowVisible(dialog)) + "; " +
                            desk.PaneState(dialog);
                    if (dialog && ::IsWindow(dialog))
                        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                },
                20000);
            RunBox(box, desk.main);
            EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.next << ": " << stuck;
            EXPECT_EQ(waitedHidden, box == Box::Waiting);
            EXPECT_TRUE(paneShutOut) << "the box left the floating pane enabled";
            EXPECT_TRUE(cameUp) << "the box did not come up";
            EXPECT_EQ(paneInput, 0) << "input reached the pane under the box";
            // The box has ended: the pane takes input again, over the main window, drawn.
            EXPECT_TRUE(PumpUntil([&] {
                return desk.pane.IsWindowEnabled() && IsAbove(desk.pane.m_hWnd, desk.main.m_hWnd) &&
                       ScreenPixel(desk.OverlapOfPaneAndMain()) == FloatingPane::kColour;
            })) << "enabled " << desk.pane.IsWindowEnabled() << ", above the main window "
                << IsAbove(desk.pane.m_hWnd, desk.main.m_hWnd) << ", on the screen "
                << RgbText(ScreenPixel(desk.OverlapOfPaneAndMain()));
            EXPECT_FALSE(IsShutOut(desk.pane.m_hWnd));
            EXPECT_FALSE(::GetWindowLongA(desk.pane.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST)
                << "the pane was left over every window, the program's boxes and other programs";
            EXPECT_EQ(desk.pane.input, 0);
        }
    }
}

}  // namespace
