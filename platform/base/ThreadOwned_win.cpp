// The thread's bag in a fiber-local slot, whose callback runs as the thread ends on every kind
// of thread, outside the emulated thread storage.
#include "platform/base/ThreadOwnedInternal.h"

#include "WinTypes.h"

namespace thread_owned {

namespace {

void WINAPI OnThreadEnd(void* bag)
{
    if (bag)
        DeleteBag(static_cast<Bag*>(bag));
}

DWORD BagSlot()
{
    static const DWORD slot = ::FlsAlloc(OnThreadEnd);
    return slot;
}

}  // namespace

Bag& ThisThreadsBag()
{
    const DWORD slot = BagSlot();
    if (auto* bag = static_cast<Bag*>(::FlsGetValue(slot)))
        return *bag;
    auto* bag = new Bag;
    ::FlsSetValue(slot, bag);
    return *bag;
}

}  // namespace thread_owned
