// Slots of the per-thread objects and their deletion at a thread's end.
#include "platform/base/ThreadOwned.h"

#include "platform/base/ThreadOwnedInternal.h"

#include <atomic>

namespace thread_owned {

int NewSlot()
{
    static std::atomic<int> next{0};
    return next++;
}

void* Get(int slot)
{
    const Bag& bag = ThisThreadsBag();
    return size_t(slot) < bag.objects.size() ? bag.objects[size_t(slot)].first : nullptr;
}

void Set(int slot, void* object, Deleter deleter)
{
    Bag& bag = ThisThreadsBag();
    if (size_t(slot) >= bag.objects.size())
        bag.objects.resize(size_t(slot) + 1, {nullptr, nullptr});
    bag.objects[size_t(slot)] = {object, deleter};
}

// Newest slot first. A destructor that uses another slot of this thread finds it empty or
// alive, never deleted; whatever it makes is deleted here too.
void DeleteBag(Bag* bag)
{
    for (;;) {
        size_t i = bag->objects.size();
        while (i > 0 && !bag->objects[i - 1].first)
            --i;
        if (i == 0)
            break;
        const auto [object, deleter] = bag->objects[i - 1];
        bag->objects[i - 1] = {nullptr, nullptr};
        deleter(object);
    }
    delete bag;
}

}  // namespace thread_owned
