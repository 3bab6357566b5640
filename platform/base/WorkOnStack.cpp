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
struct HeldRequests {
    std::vector<HeldRequest> items;
    bool woken = false;  // a wake is on its way to the message loop
};
HeldRequests& Held()
{
    return ThreadOwned<HeldRequests>();
}
HeldRequestWaker g_wake = nullptr;
std::vector<GestureProbe> g_probes;

bool GestureGoesOn()
{
    if (t_gestures > 0)
        return true;
    return std::any_of(g_probes.begin(), g_probes.end(), [](GestureProbe probe) { return probe(); });
}

}  // namespace

ScopedWorkOnStack::ScopedWorkOnStack(WorkKind kind) : m_kind(kind)
{
    ++(kind == WorkKind::kRun ? t_runs : t_gestures);
}

ScopedWorkOnStack::~ScopedWorkOnStack()
{
    --(m_kind == WorkKind::kRun ? t_runs : t_gestures);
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
    if (probe && std::find(g_probes.begin(), g_probes.end(), probe) == g_probes.end())
        g_probes.push_back(probe);
}

bool IsWorkOnStack()
{
    return t_runs > 0 || GestureGoesOn();
}

bool IsRunOnStack()
{
    return t_runs > 0;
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
