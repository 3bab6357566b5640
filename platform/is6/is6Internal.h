// Helpers shared by the library's own files.
#pragma once

#include "platform/is6/is6.h"

#include <cstddef>
#include <cstdint>

namespace is6 {

inline BOOL Fail(UINT code)
{
    _is6_SetLastError(code);
    return FALSE;
}

inline BOOL Succeed()
{
    _is6_SetLastError(kIs6Ok);
    return TRUE;
}

// Row of a top-down buffer.
template <typename T>
inline T* RowAt(T* base, UINT rowBytes, UINT y)
{
    return base + size_t(rowBytes) * y;
}

// A buffer that holds width x height pixels of bytesPerPixel with rows rowBytes apart.
inline bool BufferOk(const void* p, UINT width, UINT height, UINT rowBytes, UINT bytesPerPixel)
{
    return p && width && height && uint64_t(rowBytes) >= uint64_t(width) * bytesPerPixel;
}

inline bool OneBitBufferOk(const void* p, UINT width, UINT height, UINT rowBytes)
{
    return p && width && height && rowBytes >= (uint64_t(width) + 7) / 8;
}

inline BYTE GetBit(const BYTE* row, UINT x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

inline void PutBit(BYTE* row, UINT x, BYTE bit)
{
    const BYTE mask = BYTE(0x80 >> (x & 7));
    if (bit)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= BYTE(~mask);
}

}  // namespace is6
