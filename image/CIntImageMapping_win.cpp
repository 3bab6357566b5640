// Samples backed by an anonymous mapping of the page file.
#include "image/CIntImage.h"

#include <cstdint>

bool CIntImage::CreateMapping(int width, int height)
{
    const size_t count = SampleCount(width, height, Channels);
    if (count == 0)
        return false;
    // The size is passed as two 32-bit halves, so buffers beyond 4 GiB work: 6 GiB gives a high
    // part of 1 and a low part of 0x80000000.
    const uint64_t bytes = uint64_t(count) * sizeof(short);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                        static_cast<DWORD>(bytes >> 32),
                                        static_cast<DWORD>(bytes & 0xFFFFFFFFu), nullptr);
    if (!mapping)
        return false;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        CloseHandle(mapping);
        return false;
    }
    // The members are set only when both steps have succeeded, so Create can fall back to the heap
    // with nothing left to undo.
    MappingHandle = mapping;
    MappedView = view;
    Samples = static_cast<short*>(view);
    return true;
}

void CIntImage::ReleaseMapping()
{
    if (!MappingHandle)
        return;
    if (MappedView) {
        UnmapViewOfFile(MappedView);
        MappedView = nullptr;
        // Samples pointed into the view, and clearing it keeps Free from passing that address to
        // delete[].
        Samples = nullptr;
    }
    CloseHandle(MappingHandle);
    MappingHandle = nullptr;
}

// Large pages need a privilege the program does not ask for.
void CIntImage::AdviseLargeBuffer(void*, size_t) {}
