// Image of signed 16-bit samples, 3 or 4 interleaved channels, rows top-down and packed.
// The level type of the image pyramid.
#pragma once

#include "WinTypes.h"

#include <cstddef>

class CIntImage {
public:
    CIntImage();
    virtual ~CIntImage();
    CIntImage(const CIntImage&) = delete;
    CIntImage& operator=(const CIntImage&) = delete;

    void Free();
    // The samples are not cleared. False (and 0 x 0) when no buffer could be had, including
    // sizes whose byte count does not fit the address space.
    bool Create(int width, int height);
    // Page-file-backed buffer, zero-filled; used by Create when UseMapping is set.
    bool CreateMapping(int width, int height);

    void Fill(int c0, int c1, int c2, int c3);
    void CopyFromRGB8(const BYTE* source, int width, int height);
    void CopyFrom(const CIntImage& other);
    // Bottom-up 4-byte pixels B, G, R clamped to 0..255; alpha bytes are left alone.
    void CopyToDIB32(BYTE* destination, int width, int height) const;

    short* GetData() const { return Samples; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetChannels() const { return Channels; }
    // 3 or 4; a change releases the buffer, whose size depends on it.
    void SetChannels(int channels);
    bool GetUseMapping() const { return UseMapping != 0; }
    void SetUseMapping(bool use) { UseMapping = use ? 1 : 0; }

    // Sample count of a width x height x channels buffer, or 0 when a side is not positive
    // or the byte size would not fit.
    static size_t SampleCount(int width, int height, int channels);
    // Lets the system back a large heap buffer with large pages where it can (faults cost).
    static void AdviseLargeBuffer(void* buffer, size_t bytes);

private:
    void ReleaseMapping();

    short* Samples = nullptr;
    int Width = 0;
    int Height = 0;
    int Channels = 3;
    int UseMapping = 0;
    HANDLE MappingHandle = nullptr;
    void* MappedView = nullptr;  // same address as Samples while mapped
};
