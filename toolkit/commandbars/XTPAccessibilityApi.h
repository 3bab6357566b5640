// The accessibility functions the bars look up at run time: USER32's NotifyWinEvent and
// oleacc's LresultFromObject, each resolved once per process; missing ones stay null.
#pragma once

#include "WinTypes.h"

#include <unknwn.h>

struct XTPAccessibilityApi {
    using NotifyWinEventFn = void(WINAPI*)(DWORD event, HWND window, LONG object, LONG child);
    using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID iid, WPARAM wParam, LPUNKNOWN object);

    NotifyWinEventFn notifyWinEvent = nullptr;
    LresultFromObjectFn lresultFromObject = nullptr;
    BOOL notifyResolved = FALSE;
    BOOL oleaccResolved = FALSE;
    HMODULE oleacc = nullptr;
};

// The table in use (the process's unless a test set its own); NotifyWinEvent is resolved by
// the first call, LresultFromObject by the first XTPLresultFromObject.
XTPAccessibilityApi& XTPAccessibility();
XTPAccessibilityApi* XTPSetAccessibility(XTPAccessibilityApi* api);
// NotifyWinEvent when it exists; nothing otherwise.
void XTPNotifyWinEvent(DWORD event, HWND window, LONG object, LONG child);
// LresultFromObject, loading oleacc on first use; 0 when it cannot be found.
LRESULT XTPLresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object);
