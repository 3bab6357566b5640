// What a crash tells the user, and the end of the program with the crash's code in bounded time.
#pragma once

#include "WinTypes.h"

#include <exception>

// While it lives, a fault or a C++ exception that nothing handled ends the process with its code
// (an exception nothing handled: its system code through the filter, 3 through std::terminate)
// after "<program> stopped after an internal error (...)" is shown. The box comes from a thread
// made here, never from the faulting one: a crash that holds the heap's or the loader's lock
// would hang the box, and a box on the faulting thread would run the program's window
// procedures in the crashed state. A box that does not come up within a few seconds is given up
// and the process ends without it; one that comes up waits for the user.
class ScopedCrashReports {
public:
    ScopedCrashReports();
    ~ScopedCrashReports();
    ScopedCrashReports(const ScopedCrashReports&) = delete;
    ScopedCrashReports& operator=(const ScopedCrashReports&) = delete;

private:
    LPTOP_LEVEL_EXCEPTION_FILTER m_filter;
    std::terminate_handler m_terminate;
};
