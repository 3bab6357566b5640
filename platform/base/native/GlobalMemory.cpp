// Native stand-in for the global heap: fixed blocks with their size stored in front.
#include "WinTypes.h"

#include <cstdlib>
#include <cstring>

namespace {
// 16 bytes keep the block aligned for any pixel type.
constexpr size_t kHeader = 16;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (bytes > SIZE_MAX - kHeader)
        return nullptr;
    BYTE* block = static_cast<BYTE*>((flags & GMEM_ZEROINIT) ? std::calloc(1, bytes + kHeader)
                                                              : std::malloc(bytes + kHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kHeader;
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    if (mem)
        std::free(static_cast<BYTE*>(mem) - kHeader);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem)
{
    if (!mem)
        return 0;
    SIZE_T bytes;
    std::memcpy(&bytes, static_cast<BYTE*>(mem) - kHeader, sizeof bytes);
    return bytes;
}

LPVOID GlobalLock(HGLOBAL mem) { return mem; }

BOOL GlobalUnlock(HGLOBAL) { return FALSE; }
