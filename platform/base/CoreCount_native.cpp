// Core count from the scheduler's affinity mask.
#include "platform/base/CoreCount.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int AvailableCores()
{
    cpu_set_t set;
    // Pid 0 means the calling thread; the call fails where the kernel's mask is larger than
    // cpu_set_t.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
