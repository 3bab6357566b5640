// Pumping as the framework's loops do: each message pre-translated up its parent chain first.
#pragma once

#include "platform/fw/MessagePump.h"

#include <functional>

inline void PumpFramework()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        FwDispatchStep(&msg);
}

// Pumps so until the condition holds (real input arrives through the display); FALSE when it
// did not within the time allowed.
inline bool PumpFrameworkUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (int(::GetTickCount() - start) > timeoutMs)
            return condition();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpFramework();
    }
    return true;
}
