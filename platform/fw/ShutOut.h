// Windows that a modal window or a run shuts out. A shut-out window is disabled, except while
// the box over it waits, hidden, for the program to come back to the front: then it is held
// enabled. A window manager's activation of a disabled window (from its taskbar or Alt+Tab) is
// dropped by the system without a word to the program, so the box would stay hidden; held
// enabled, the window takes the activation, and the activation brings the box up. Its input is
// kept from it all the same.
//
// A window's floating windows (the mini frames it owns: floated panes) are windows of their own,
// which disabling their owner leaves enabled: they are shut out with it, and let in with it.
//
// This is the lower half of the window rules: which windows are shut out. The upper half,
// Foreground.h, decides when a box shows or waits, brings it up when the user reaches a window it
// shuts out, and keeps their input from those windows; ModalOwner.h is a modal window's side.
#pragma once

#include "WinTypes.h"

// Whether a modal window or a run shuts the window out: disabled, or held enabled for its box.
bool IsShutOut(HWND window);

// Whether the window is held enabled for a box that waits hidden over it.
bool IsHeldForItsBox(HWND window);

// Ends the shutting out: the window takes input again.
void LetIn(HWND window);

// Brings the window's floating windows into line with it: disabled while it is shut out, enabled
// again when it is let in. One that something else disabled is left as it is. Called when the
// window is enabled or disabled, whoever did it (a modal window of the system too).
void FollowOwner(HWND owner);

// Puts the window's floating windows back over it, in their order, without activating them, and
// the window's boxes back over them: the system keeps a window's owned windows over it, but not
// every system does. Wine raises the window that takes the focus over every other on the screen,
// its floating windows too, and then takes that order as its own without a word to the program:
// the events the window system sent are taken in first, so that the order is put right after
// that, not before it. Only while the program is in front are they raised on the screen; else
// they go back right over the window in the system's order alone, never over another program.
// Where the screen keeps them over the window by itself (OwnedWindowOrder.h), the system's order
// alone is put right, always.
void KeepFloatingWindowsOver(HWND owner);
// The program in front has just activated the window, which the window system brought up over
// its floating windows: they are raised over it at once, and its boxes over them but the one
// given (a box hiding), with no look at the queue in between. Their requests go to the window
// system with the activation's own, so the user's move to another program cannot come between
// the window coming up and its floating windows following it. Where the screen keeps them over
// the window by itself, the system's order alone is put right.
void RaiseFloatingWindowsWithTheActivated(HWND owner, HWND except = nullptr);
// Whether some of the window's floating windows lie below it, or were put over it only in the
// system's order while another window lay over it, which a screen can still show otherwise.
bool MayShowFloatingWindowsBelow(HWND owner);
// Posted to a window to bring its floating windows back over it once the system is done with what
// it is doing; the window rules answer it with KeepFloatingWindowsOverIfDue.
UINT KeepFloatingOverMessage();
// Something may have put the window over its floating windows (it took the focus, moved in the
// order, a box over it ended): they are due to go back over it, and the message is posted.
void AskToKeepFloatingOver(HWND owner);
// KeepFloatingWindowsOver, when it is due: asked for and not done since. A raise asked for a while
// ago and done meanwhile is not done again later, when the user may have gone to another program.
void KeepFloatingWindowsOverIfDue(HWND owner);

// A floating window is made (true) or destroyed (false). While the thread holds one, each focus
// change in a window that owns floating windows has them put back over it, once the system is
// done (see KeepFloatingWindowsOver).
void WatchFocusForFloatingWindow(bool made);

// The window that a box shuts out, for a window shut out with its owner: that owner; else the
// window itself.
HWND ShutOutOwner(HWND window);

// The box waits hidden: the shut-out windows above it that a user can see are held enabled.
void HoldOwnersOpen(HWND box);

// No box waits any longer: the windows held enabled are disabled again.
void CloseHeldOwners();

// A window held enabled for its box keeps its place and size: a move or a size that a user or a
// window manager asks of it would move what a run works on. The system's own changes pass: a
// minimise, a restore from the icon (the task bar), and the window fitted to the screen after the
// screen changed, for the rest of the hold. Called with each message to the window, before its
// own handling.
void KeepHeldWindowInPlace(HWND window, UINT msg, LPARAM lParam);
