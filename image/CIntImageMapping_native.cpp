// Native stand-ins: the page-file mapping becomes a zero-filled heap buffer, released by Free;
// large buffers are offered to transparent huge pages.
#include "image/CIntImage.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

bool CIntImage::CreateMapping(int width, int height)
{
    const size_t count = SampleCount(width, height, Channels);
    if (count == 0)
        return false;
    Samples = new (std::nothrow) short[count]();
    return Samples != nullptr;
}

void CIntImage::ReleaseMapping() {}

void CIntImage::AdviseLargeBuffer(void* buffer, size_t bytes)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(buffer) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
