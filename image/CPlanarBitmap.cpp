#include "image/CPlanarBitmap.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {
constexpr uint64_t kMaxBytes = uint64_t(1) << 39;
}

CPlanarBitmap::CPlanarBitmap() = default;

CPlanarBitmap::~CPlanarBitmap() { Release(); }

void CPlanarBitmap::Release()
{
    delete[] Samples;
    Samples = nullptr;
    Width = 0;
    Height = 0;
}

void CPlanarBitmap::Create(int width, int height, int channels)
{
    uint64_t count = 0;
    if (width > 0 && height > 0 && channels > 0) {
        const uint64_t pixels = uint64_t(width) * uint64_t(height);  // below 2^62
        if (pixels <= kMaxBytes / sizeof(float) / uint64_t(channels))
            count = pixels * uint64_t(channels);
    }
    if (width != Width || height != Height || channels != Channels || !Samples) {
        Release();
        Channels = channels;
        if (count == 0)
            return;
        Samples = new (std::nothrow) float[static_cast<size_t>(count)];
        if (!Samples)
            return;
        Width = width;
        Height = height;
    }
    std::memset(Samples, 0, static_cast<size_t>(count) * sizeof(float));
}
