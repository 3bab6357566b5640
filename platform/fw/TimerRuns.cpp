#include "platform/fw/TimerRuns.h"

#include "platform/fw/ShutOut.h"
#include "platform/base/WorkOnStack.h"

bool MayStartTimerRun(HWND window)
{
    if (IsWorkOnStack())
        return false;
    // A modal window shuts its owner out, and a floating window with it; a modal window's own
    // windows are not shut out.
    return !window || !IsShutOut(::GetAncestor(window, GA_ROOT));
}

bool TimerMayStartRun(HWND window, UINT_PTR timer, UINT delayMs)
{
    if (MayStartTimerRun(window))
        return true;
    if (window && ::IsWindow(window))
        ::SetTimer(window, timer, delayMs, nullptr);
    return false;
}
