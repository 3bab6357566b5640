#include "platform/base/WorkOnStack.h"

#include <algorithm>
#include <utility>

namespace {

// The interface thread's alone: another thread's wait says nothing of the windows' work.
thread_local int t_depth = 0;
thread_local std::vector<HeldRequest> t_held;
HeldRequestWaker g_wake = nullptr;

}  // namespace

ScopedWorkOnStack::ScopedWorkOnStack()
{
    ++t_depth;
}

ScopedWorkOnStack::~ScopedWorkOnStack()
{
    if (--t_depth == 0 && !t_held.empty() && g_wake)
        g_wake();
}

bool IsWorkOnStack()
{
    return t_depth > 0;
}

void HoldUntilWorkEnds(const HeldRequest& request)
{
    if (std::find(t_held.begin(), t_held.end(), request) == t_held.end())
        t_held.push_back(request);
}

void DropHeldRequests()
{
    t_held.clear();
}

std::vector<HeldRequest> TakeHeldRequests()
{
    if (t_depth > 0)
        return {};
    return std::exchange(t_held, {});
}

void SetHeldRequestWaker(HeldRequestWaker wake)
{
    g_wake = wake;
}
