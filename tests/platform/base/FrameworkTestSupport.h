// Helpers for the framework tests: run code expected to throw one of the framework's exceptions.
#pragma once

#include "platform/base/CException.h"

#include <gtest/gtest.h>

// Runs f, expecting an E* to come out; returns E's cause (or 0 when E has none), -1 when nothing
// was thrown. The exception is deleted as the framework's catchers do.
template <class E, class F>
int CaughtCause(F&& f)
{
    try {
        f();
    } catch (E* e) {
        int cause = 0;
        if constexpr (requires { e->m_cause; })
            cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}
