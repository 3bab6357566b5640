// Per-thread objects of the thread-local holders, kept by holder and thread until the holder
// goes (at exit). Kept out of thread-local storage, whose destructors run too late at exit on
// some runtimes.
#include "platform/base/ProcessLocal.h"

#include <map>
#include <thread>
#include <utility>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::pair<const void*, std::thread::id>, CNoTrackObject*> items;
};

// Never destroyed: holders may outlive any static of this file.
Registry& Items()
{
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

CNoTrackObject*& ThreadLocalSlots::Slot(const void* owner)
{
    Registry& r = Items();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.items[{owner, std::this_thread::get_id()}];  // map references stay valid
}

// The holder is going: every thread's object goes with it.
void ThreadLocalSlots::Forget(const void* owner)
{
    std::vector<CNoTrackObject*> gone;
    {
        Registry& r = Items();
        std::lock_guard<std::mutex> hold(r.lock);
        for (auto it = r.items.begin(); it != r.items.end();) {
            if (it->first.first == owner) {
                gone.push_back(it->second);
                it = r.items.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CNoTrackObject* object : gone)
        delete object;
}
