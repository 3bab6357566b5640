#include "platform/base/WorkOnStack.h"

#include "platform/base/ThreadOwned.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <mutex>
#include <utility>

namespace {

// The interface thread's alone: another thread's wait says nothing of the windows' work. The
// list has a destructor, so it is thread-owned, not thread_local: a loader thread that waits
// here ends safely.
thread_local int t_runs = 0;
thread_local int t_gestures = 0;
thread_local int t_menus = 0;
thread_local int t_endedMenus = 0;  // menu loops told to end that have not returned yet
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

struct Probe {
    GestureProbe probe;
    MenuEnder end;  // none for a gesture that only the user ends
};
// Added as the program's objects are made, during static initialisation and on any thread, and
// asked on every thread: a slot is filled before the count that publishes it, and never changes.
constexpr int kMaxProbes = 16;
std::array<Probe, kMaxProbes> g_probes{};
std::atomic<int> g_probeCount{0};
std::mutex g_addingProbes;

void AddProbe(GestureProbe probe, MenuEnder end)
{
    if (!probe)
        return;
    const std::lock_guard<std::mutex> lock(g_addingProbes);
    const int count = g_probeCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        if (g_probes[i].probe == probe)
            return;
    assert(count < kMaxProbes);
    if (count == kMaxProbes)
        return;
    g_probes[count] = {probe, end};
    g_probeCount.store(count + 1, std::memory_order_release);
}

template <class F>
void ForEachProbe(F&& f)
{
    const int count = g_probeCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (f(g_probes[i]))
            return;
}

bool ProbedGestureGoesOn(bool menus)
{
    bool on = false;
    ForEachProbe([&](const Probe& p) { return on = (p.end != nullptr) == menus && p.probe(); });
    return on;
}

bool DragGoesOn()
{
    return t_gestures > 0 || ProbedGestureGoesOn(false);
}

bool MenuIsOpen()
{
    return t_menus > t_endedMenus || ProbedGestureGoesOn(true);
}

bool GestureGoesOn()
{
    return DragGoesOn() || MenuIsOpen();
}

int& Depth(WorkKind kind)
{
    switch (kind) {
    case WorkKind::kGesture:
        return t_gestures;
    case WorkKind::kMenu:
        return t_menus;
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
    t_endedMenus = std::min(t_endedMenus, t_menus);
    WakeIfWorkEnded();
}

void WakeIfWorkEnded()
{
    HeldRequests& held = Held();
    if (held.items.empty() || held.woken || !g_wake || IsWorkOnStack())
        return;
    held.woken = true;
    g_wake();
}

void AddGestureProbe(GestureProbe probe)
{
    AddProbe(probe, nullptr);
}

void AddMenuProbe(GestureProbe probe, MenuEnder end)
{
    AddProbe(probe, end);
}

bool EndMenusOnStack()
{
    if (t_runs > 0 || DragGoesOn() || !MenuIsOpen())
        return false;
    ForEachProbe([](const Probe& p) {
        if (p.end)
            p.end();
        return false;
    });
    t_endedMenus = t_menus;
    return true;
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

bool AreRequestsHeld()
{
    return !Held().items.empty();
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
