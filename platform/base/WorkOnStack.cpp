#include "platform/base/WorkOnStack.h"

#include "platform/base/ThreadOwned.h"

#include <algorithm>
#include <utility>

namespace {

// The interface thread's alone: another thread's wait says nothing of the windows' work. The
// list has a destructor, so it is thread-owned, not thread_local: a loader thread that waits
// here ends safely.
thread_local int t_depth = 0;
thread_local int t_looks = 0;  // of t_depth, the short looks
struct HeldRequests {
    std::vector<HeldRequest> items;
};
std::vector<HeldRequest>& Held()
{
    return ThreadOwned<HeldRequests>().items;
}
HeldRequestWaker g_wake = nullptr;

}  // namespace

ScopedWorkOnStack::ScopedWorkOnStack()
{
    ++t_depth;
}

ScopedWorkOnStack::~ScopedWorkOnStack()
{
    if (--t_depth == 0 && g_wake && !Held().empty())
        g_wake();
}

bool IsWorkOnStack()
{
    return t_depth > 0;
}

ScopedShortLook::ScopedShortLook()
{
    ++t_looks;
}

ScopedShortLook::~ScopedShortLook()
{
    --t_looks;
}

bool IsWorkBeyondShortLooksOnStack()
{
    return t_depth > t_looks;
}

void HoldUntilWorkEnds(const HeldRequest& request)
{
    std::vector<HeldRequest>& held = Held();
    if (std::find(held.begin(), held.end(), request) == held.end())
        held.push_back(request);
}

void DropHeldRequests()
{
    Held().clear();
}

std::vector<HeldRequest> TakeHeldRequests()
{
    if (t_depth > 0)
        return {};
    return std::exchange(Held(), {});
}

void SetHeldRequestWaker(HeldRequestWaker wake)
{
    g_wake = wake;
}
