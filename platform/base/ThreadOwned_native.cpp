// The thread's bag behind a thread_local holder: the native runtime runs its destructor at the
// thread's end with the storage still alive.
#include "platform/base/ThreadOwnedInternal.h"

namespace thread_owned {

namespace {

struct Holder {
    Bag* bag = nullptr;
    ~Holder()
    {
        if (bag)
            DeleteBag(bag);
        bag = nullptr;
    }
};

thread_local Holder t_holder;

}  // namespace

Bag& ThisThreadsBag()
{
    if (!t_holder.bag)
        t_holder.bag = new Bag;
    return *t_holder.bag;
}

}  // namespace thread_owned
