// Work on the stack: a loop that lets messages through while work further down the interface
// thread's stack goes on (a step's work drawing its panes, a run's box, a wait for a thread to
// end, the focus catch-up, a drag's tracking loop), or a gesture of the user's still going on (a
// menu open, the mouse held for a drag). A request that would pull the windows or the document
// from under that work (a close, a command) is held, and carried out once by the program's
// message loop after all of that work is over.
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

// A run is the program's own work; a gesture waits for the user to end it (a drag); a menu is a
// gesture that the program may end itself, as a click elsewhere ends it; a short look at the
// queue runs what other threads and programs sent (the focus catch-up, the end of a modal box)
// with no work of its own.
enum class WorkKind { kRun, kGesture, kMenu, kShortLook };

// Raised by every loop that dispatches messages with work under it; nests. A loop raises it once
// around the whole loop, not per message.
class ScopedWorkOnStack {
public:
    explicit ScopedWorkOnStack(WorkKind kind = WorkKind::kRun);
    ~ScopedWorkOnStack();
    ScopedWorkOnStack(const ScopedWorkOnStack&) = delete;
    ScopedWorkOnStack& operator=(const ScopedWorkOnStack&) = delete;

private:
    WorkKind m_kind;
};

// A gesture that runs in the program's own message loop, with no loop of its own to raise the
// work (a menu bar's menu, a drag by mouse capture): each layer that has such gestures says
// whether one goes on now, on the calling thread.
// Probes may be added from any thread, and are asked on the calling one.
using GestureProbe = bool (*)();
void AddGestureProbe(GestureProbe probe);
// A menu open with no loop of this layer's own: end closes it as a click elsewhere would (the
// loop it runs in, if any, ends when it next looks).
using MenuEnder = void (*)();
void AddMenuProbe(GestureProbe probe, MenuEnder end);

// An open menu is no work: a question that cannot wait for the user to leave it (the system's
// log-off query) closes it first. Closes every open menu when nothing but menus is on this
// thread's stack (no run, no drag), and answers whether it did; a menu loop still on the stack
// then counts as ended, and holds requests no more, until it returns.
bool EndMenusOnStack();

// Whether work of either kind goes on on this thread.
bool IsWorkOnStack();

// Whether a run is under this thread's loops (not just a gesture of the user's or a look).
bool IsRunOnStack();

// A short look holds requests as any work does, but a question answered there is answered as the
// idle program would.
class ScopedShortLook : public ScopedWorkOnStack {
public:
    ScopedShortLook() : ScopedWorkOnStack(WorkKind::kShortLook) {}
};

// Whether work other than short looks is on this thread's stack: a run, a step, a wait, a drag,
// a menu.
bool IsWorkBeyondShortLooksOnStack();

// Kept for the message loop, in order of arrival; a request already held is held once (a close
// asked twice asks its question once).
void HoldUntilWorkEnds(const HeldRequest& request);

// The program ends without them (a quit was taken inside the work).
void DropHeldRequests();

// Whether requests wait on this thread for the work to end.
bool AreRequestsHeld();

// What the message loop carries out now: everything held, in order, once no work is on the
// stack; nothing while some is.
std::vector<HeldRequest> TakeHeldRequests();

// Called once when the outermost work ends with requests held, so that a message loop asleep in
// its wait wakes up for them; not again until they are taken, so a loop that cannot take them
// (a drag's, a menu's) is not woken over and over.
using HeldRequestWaker = void (*)();
void SetHeldRequestWaker(HeldRequestWaker wake);

// Wakes the message loop when requests are held and no work is left on the stack: a gesture
// seen only by its probe (a menu, a drag by capture) ends inside a message with no scope of its
// own, perhaps one sent while the loop sleeps. Cheap when nothing is held.
void WakeIfWorkEnded();
