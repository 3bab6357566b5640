// Whether the screen keeps a window's owned windows (its floating windows, its boxes) over it by
// itself. Windows does; so does a window manager, which Wine hands its windows to unless told
// otherwise (they then stand in its transient order). Wine's own windows without one (unmanaged
// windows, or Wine's virtual desktop) do not: there the window that takes the focus is raised on
// the screen over the windows it owns, and the program has to put them back over it.
#pragma once

bool ScreenKeepsOwnedWindowsOver();

// Whether each activation the program makes moves the window system's keys to that window at once
// and raises it over every window on the screen, with no window manager between: the same Wine
// windows. There a window that took the keys and hides hands them on to another window of the
// program, and a move of the user's to another program in that moment goes unseen.
bool ActivationMovesTheKeys();
