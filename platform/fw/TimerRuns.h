// Runs that the program starts on its own from a timer (a render once the user's choice has
// settled, an editor's alignment once it is drawn), not at the user's word.
#pragma once

#include "WinTypes.h"

// Whether such a run may start now for the window. Not inside a loop that other work runs (a
// run's box, a step, a menu, a drag, a short look), nor while a modal window of the program shuts
// the window out (a question, a dialog, a file box): the run would go on under that window, and
// its loop would wait for the run.
bool MayStartTimerRun(HWND window);

// Called by a timer that starts such a run, once it has fired: true when the run may start now;
// else false, and the timer is set again to look after the same delay, so that the run comes once
// the loop has ended, as long as the window lives.
bool TimerMayStartRun(HWND window, UINT_PTR timer, UINT delayMs);
