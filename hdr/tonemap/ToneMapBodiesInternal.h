// Helpers shared by the tone-mapping method bodies of this folder.
#pragma once

#include "hdr/FloatPlane.h"
#include "image/CQuickBitmap.h"

#include <cstddef>
#include <vector>

namespace tonemap {

// Offers a large scratch buffer, not yet touched, to bigger memory pages where the system has
// them; nothing elsewhere.
void AdviseLargeBuffer(void* buffer, size_t bytes);

// A float plane that releases its cells when it leaves scope.
struct ScopedPlane : FloatPlane {
    ScopedPlane(int w, int h)
    {
        Allocate(w, h);
        AdviseLargeBuffer(cells, Size() * sizeof(float));
    }
    ~ScopedPlane() { Release(); }
    ScopedPlane(const ScopedPlane&) = delete;
    ScopedPlane& operator=(const ScopedPlane&) = delete;
    size_t Size() const { return (size_t)width * (size_t)height; }
};

// The destination a body may write: valid and of the source's size.
inline bool DestinationFits(const CQuickBitmap& dest, int width, int height)
{
    return width > 0 && height > 0 && dest.IsValid() && dest.GetWidth() == width &&
           dest.GetHeight() == height;
}

// Luminance weights of the 0-255 working luminance the bodies equalise or filter.
constexpr double kLumaRed = 0.299;
constexpr double kLumaGreen = 0.587;
constexpr double kLumaBlue = 0.114;

// Rows per band when a body splits its per-pixel loop.
constexpr int kMinBandPixels = 16384;

}  // namespace tonemap
