// Native stand-in for the page-file mapping: a zero-filled heap buffer, released by Free.
#include "image/CIntImage.h"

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
