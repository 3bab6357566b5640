// Native: decoded pictures are offered to transparent huge pages before their first touch; a
// 20-megapixel read otherwise spends much of its time in page faults.
#include "platform/is6/is6FilesInternal.h"

#include <sys/mman.h>

void is6::AdviseLargeBlock(void* block, size_t bytes)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (start + bytes) & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
