// Whether the program is in front, and how the windows it opens on its own behave while another
// program is: they wait, hidden, until the user comes back, so that they neither take the front
// nor cover that program's window. The upper half of the window rules (ShutOut.h the lower): a
// box comes up when the user reaches a window it shuts out, and keys, clicks and dropped files
// are kept from those windows.
#pragma once

#include "platform/fw/ShutOut.h"

// Lets the system take in the focus changes already queued for this thread, so that what
// follows sees the front as it is now rather than as it was when the thread last looked.
void CatchUpWithFocusChanges();

// Whether the message being handled is a key or a mouse button going down that the user gave,
// taken from the input queue; one that a program posted or sent is not the user's. A turn of the
// wheel, which moves no window to the front, is not among them.
bool IsUsersKeyOrClick(UINT msg);

// Brings the window to the front, where the system lets the program take it.
bool TakeTheFront(HWND window);

// False while another program's window is in front. A window the program opens on its own (a
// run's progress, the message at its end) must not take the front from it there.
bool IsForegroundProcess();

// Shows a window that the program opens on its own: as cmd while the program is in front (a box
// shown with SW_SHOWNA leaves the keys with its owner and takes the keys typed there). Else
// the window stays hidden until the program comes back to the front, the taskbar button of the
// window it belongs to flashes, and the windows it shuts out are held enabled (ShutOut.h).
void ShowUnasked(HWND hwnd, int cmd);

// The user reached a window that a box shuts out (a click, a key): the box comes up.
void ComeBackTo(HWND window);

// Called with each message to a window of the program: notes the front going to another program
// and coming back, shows the windows that waited, and sends a click on (or an activation of) a
// window that a modal window shuts out on to that modal window.
void WatchFront(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The window no longer waits to be shown: it ended hidden.
void StopWaiting(HWND hwnd);

// For the time of an answer to the user's own act that leaves another program in front (files
// dropped from it): the program counts as in front, so that the answer shows, and comes forward
// with the window that took the act where the system lets it.
class AnsweringTheUser {
public:
    explicit AnsweringTheUser(HWND window);
    ~AnsweringTheUser();
    AnsweringTheUser(const AnsweringTheUser&) = delete;
    AnsweringTheUser& operator=(const AnsweringTheUser&) = delete;
};

// A move, size, maximise or restore of a shut-out window from the window menu, its caption or a
// window manager would move the windows a run works on: it is refused, and the box comes up as
// for a click. A window held enabled for its box keeps its place and size as well, the system's
// own changes apart (ShutOut.h). True when the message is answered so.
bool RefuseWhileShutOut(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// While it lives, a window of the thread takes the activation or the focus only while the program
// is in front, or by the user's own click. Where the window system gives the keyboard to whichever
// window of a program takes the focus (Wine without a window manager), a box that closes or a pane
// that takes the focus in the background would otherwise take the front from the program the user
// went to. On Windows it changes nothing: the focus of a program in the background stays there.
// An active window that hides hands the activation to its owner first, while it is still shown.
// A window still hidden is not activated for the focus it takes as it is made (a dialog's first
// focus) while a shown window of the program is active: it takes that focus once shown and active.
class ScopedFocusKeptBehindTheFront {
public:
    ScopedFocusKeptBehindTheFront();
    ~ScopedFocusKeptBehindTheFront();
    ScopedFocusKeptBehindTheFront(const ScopedFocusKeptBehindTheFront&) = delete;
    ScopedFocusKeptBehindTheFront& operator=(const ScopedFocusKeptBehindTheFront&) = delete;

private:
    HHOOK m_hook;
    HHOOK m_hidingHook;
    HHOOK m_activatedHook;
};

// While it lives, the thread keeps keys, clicks and dropped files from the windows that a box or
// a run shuts out, a window held enabled among them: they bring the box up instead.
class ScopedShutOutInputFilter {
public:
    ScopedShutOutInputFilter();
    ~ScopedShutOutInputFilter();
    ScopedShutOutInputFilter(const ScopedShutOutInputFilter&) = delete;
    ScopedShutOutInputFilter& operator=(const ScopedShutOutInputFilter&) = delete;

private:
    HHOOK m_hook;
};
