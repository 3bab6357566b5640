// Core count from the process affinity mask.
#include "platform/base/CoreCount.h"

#include "WinTypes.h"

#include <bit>

int AvailableCores()
{
    DWORD_PTR process = 0, system = 0;
    // One bit per core, so mask 0x0F gives 4. A zero mask, possible when a process spans processor
    // groups, falls through to the system's count.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process)
        return std::popcount(static_cast<unsigned long long>(process));
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
