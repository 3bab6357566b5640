// The float plane's buffer.
#include "hdr/FloatPlane.h"

#include <cstddef>

// Allocates uninitialised cells, counting a negative side as zero, and frees them again, leaving
// width and height as they were.
void FloatPlane::Allocate(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    const size_t w = newWidth > 0 ? static_cast<size_t>(newWidth) : 0;
    const size_t h = newHeight > 0 ? static_cast<size_t>(newHeight) : 0;
    cells = new float[w * h];
}

void FloatPlane::Release()
{
    delete[] cells;
    cells = nullptr;
}
