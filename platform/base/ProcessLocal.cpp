// Per-thread slots of the thread-local objects.
#include "platform/base/ProcessLocal.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Set once the thread's slots are gone: the main thread's end comes before the static holders'.
thread_local bool t_ended = false;

struct ThreadSlots {
    std::vector<std::pair<const void*, CNoTrackObject*>> items;
    ~ThreadSlots()
    {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            delete it->second;
        items.clear();
        t_ended = true;
    }
};

thread_local ThreadSlots t_slots;

}  // namespace

CNoTrackObject*& ThreadLocalSlots::Slot(const void* owner)
{
    for (auto& item : t_slots.items)
        if (item.first == owner)
            return item.second;
    t_slots.items.emplace_back(owner, nullptr);
    return t_slots.items.back().second;
}

// The holder is going: this thread's object goes with it.
void ThreadLocalSlots::Forget(const void* owner)
{
    if (t_ended)
        return;
    auto& items = t_slots.items;
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const auto& item) { return item.first == owner; });
    if (it != items.end()) {
        delete it->second;
        items.erase(it);
    }
}
