// Native: large scratch planes are offered to transparent huge pages before their first touch,
// which saves most of the page faults of a full-size run.
#include "hdr/tonemap/ToneMapBodiesInternal.h"

#include <sys/mman.h>

#include <cstdint>

void tonemap::AdviseLargeBuffer(void* buffer, size_t bytes)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
    const uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (start + bytes) & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
