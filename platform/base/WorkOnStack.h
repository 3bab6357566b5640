// Work on the stack: a loop that lets messages through while work further down the interface
// thread's stack goes on (a step's work drawing its panes, a run's box, a wait for a thread to
// end, the focus catch-up, a drag's tracking loop). A request that would pull the windows or the
// document from under that work (a close, a command) is held, and carried out once by the
// program's message loop after all of that work is over.
#pragma once

#include "WinTypes.h"

#include <vector>

struct HeldRequest {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    bool operator==(const HeldRequest&) const = default;
};

// Raised by every loop that dispatches messages with work under it; nests.
class ScopedWorkOnStack {
public:
    ScopedWorkOnStack();
    ~ScopedWorkOnStack();
    ScopedWorkOnStack(const ScopedWorkOnStack&) = delete;
    ScopedWorkOnStack& operator=(const ScopedWorkOnStack&) = delete;
};

// Whether a loop with work under it is running on this thread.
bool IsWorkOnStack();

// A short look at the queue that runs what other threads and programs sent (the focus catch-up,
// the end of a modal box): a request is held under it as under any work, but no run goes on for
// it, and a question answered there is answered as the idle program would.
class ScopedShortLook {
public:
    ScopedShortLook();
    ~ScopedShortLook();
    ScopedShortLook(const ScopedShortLook&) = delete;
    ScopedShortLook& operator=(const ScopedShortLook&) = delete;

private:
    ScopedWorkOnStack m_work;
};

// Whether work other than short looks is on this thread's stack: a run, a step, a wait, a drag.
bool IsWorkBeyondShortLooksOnStack();

// Kept for the message loop, in order of arrival; a request already held is held once (a close
// asked twice asks its question once).
void HoldUntilWorkEnds(const HeldRequest& request);

// The program ends without them (a quit was taken inside the work).
void DropHeldRequests();

// What the message loop carries out now: everything held, in order, once no work is on the
// stack; nothing while some is.
std::vector<HeldRequest> TakeHeldRequests();

// Called when the outermost work ends with requests held, so that a message loop asleep in its
// wait wakes up for them.
using HeldRequestWaker = void (*)();
void SetHeldRequestWaker(HeldRequestWaker wake);
