// The per-thread bag of ThreadOwned objects, shared by the two ways a thread's end is heard.
#pragma once

#include "platform/base/ThreadOwned.h"

#include <utility>
#include <vector>

namespace thread_owned {

struct Bag {
    std::vector<std::pair<void*, Deleter>> objects;  // by slot; null where the thread has none
};

// The calling thread's bag, made on first use and handed to DeleteBag when the thread ends.
Bag& ThisThreadsBag();
void DeleteBag(Bag* bag);

}  // namespace thread_owned
