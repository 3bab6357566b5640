// What the window procedure does with a failure that reaches it: the exception is freed, the user
// is told through the program's message sink, and the message gets an answer that fails it.
#pragma once

#include "WinTypes.h"

class CException;

// Deletes e and returns the message's result.
LRESULT ReportWindowProcException(CException* e, HWND hwnd, UINT msg);
// For failures not thrown by pointer (a standard allocation failure when outOfMemory).
LRESULT ReportWindowProcFailure(HWND hwnd, UINT msg, bool outOfMemory);
