// One step of the framework's message loops: the message is offered to the target window and
// then to each parent up to its top-level window (PreTranslateMessage) before it is dispatched.
#pragma once

#include "WinTypes.h"

// TRUE when a window on the way took the message.
BOOL FwPreTranslateMessage(MSG* msg);
// Pre-translates, translates and dispatches one message already taken from the queue.
void FwDispatchStep(MSG* msg);
// Waits for one message and runs the step; FALSE on WM_QUIT, which is posted again so that the
// program's own loop sees it too.
BOOL FwPumpMessage();
// Carries out, once each and in order, the closes and commands held while work was on the stack;
// the message loop calls it with no work on the stack. One whose window went meanwhile is dropped.
void FwCarryOutHeldRequests();
// Wakes this thread's message loop when the outermost work ends with requests held.
void FwWakeForHeldRequests();
// Shows the tool tip of a window with tips for a mouse message (called before pre-translation).
void FwFilterToolTipMessage(MSG* msg);
