#include "platform/base/WorkOnStack.h"

#include "platform/base/ThreadOwned.h"

#include <algorithm>
#include <utility>

namespace {

// The interface thread's alone: another thread's wait says nothing of the windows' work. The
// list has a destructor, so it is thread-owned, not thread_local: a loader thread that waits
// here ends safely.
thread_local int t_runs = 0;
thread_local int t_gestures = 0;
thread_local int t_looks = 0;
struct HeldRequests {
    std::vector<HeldRequest> items;
    bool woken = false;  // a wake is on its way to the message loop
};
HeldRequests& Held()
{
    return ThreadOwned<HeldRequests>();
}
HeldRequestWaker g_wake = nullptr;
// Added as the program's objects are made, during static initialisation too.
std::vector<GestureProbe>& Probes()
{
    static std::vector<GestureProbe> probes;
    return probes;
}

bool GestureGoesOn()
{
    if (t_gestures > 0)
        return true;
    const std::vector<GestureProbe>& probes = Probes();
    return std::any_of(probes.begin(), probes.end(), [](GestureProbe probe) { return probe(); });
}

int& Depth(WorkKind kind)
{
    switch (kind) {
    case WorkKind::kGesture:
        return t_gestures;
    case WorkKind::kShortLook:
        return t_looks;
    case WorkKind::kRun:
        break;
    }
    return t_runs;
}

}  // namespace

ScopedWorkOnStack::ScopedWorkOnStack(WorkKind kind) : m_kind(kind)
{
    ++Depth(kind);
}

ScopedWorkOnStack::~ScopedWorkOnStack()
{
    --Depth(m_kind);
    if (IsWorkOnStack() || !g_wake)
        return;
    HeldRequests& held = Held();
    if (held.items.empty() || held.woken)
        return;
    held.woken = true;
    g_wake();
}

void AddGestureProbe(GestureProbe probe)
{
    std::vector<GestureProbe>& probes = Probes();
    if (probe && std::find(probes.begin(), probes.end(), probe) == probes.end())
        probes.push_back(probe);
}

bool IsWorkOnStack()
{
    return t_runs > 0 || t_looks > 0 || GestureGoesOn();
}

bool IsRunOnStack()
{
    return t_runs > 0;
}

bool IsWorkBeyondShortLooksOnStack()
{
    return t_runs > 0 || GestureGoesOn();
}

void HoldUntilWorkEnds(const HeldRequest& request)
{
    std::vector<HeldRequest>& held = Held().items;
    if (std::find(held.begin(), held.end(), request) == held.end())
        held.push_back(request);
}

void DropHeldRequests()
{
    HeldRequests& held = Held();
    held.items.clear();
    held.woken = false;
}

std::vector<HeldRequest> TakeHeldRequests()
{
    if (IsWorkOnStack())
        return {};
    HeldRequests& held = Held();
    held.woken = false;
    return std::exchange(held.items, {});
}

void SetHeldRequestWaker(HeldRequestWaker wake)
{
    g_wake = wake;
}
