// Pumping as the framework's loops do: each message pre-translated up its parent chain first.
#pragma once

#include "platform/fw/MessagePump.h"

inline void PumpFramework()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        FwDispatchStep(&msg);
}
