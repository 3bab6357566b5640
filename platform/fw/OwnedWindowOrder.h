// Whether the screen keeps a window's owned windows (its floating windows, its boxes) over it by
// itself. Windows does; so does a window manager, which Wine hands its windows to unless told
// otherwise (they then stand in its transient order). Wine's own windows without one (unmanaged
// windows, or Wine's virtual desktop) do not: there the window that takes the focus is raised on
// the screen over the windows it owns, and the program has to put them back over it.
#pragma once

bool ScreenKeepsOwnedWindowsOver();
