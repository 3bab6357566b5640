// The HDR image's lifetime, buffer and copies.
#include "hdr/CHDRIFIle.h"

#include <cmath>
#include <cstring>
#include <new>

// Owns the image's pixel buffer, four bytes a pixel. Create and CopyFrom fill a new buffer first
// and then pass it to Adopt, which frees the old one and takes ownership, so a failed allocation
// leaves the image as it was.
CHDRIFIle::CHDRIFIle()
{
    // Each entry passes through single precision; these powers of two stay exact.
    for (int e = 0; e < 256; ++e)
        ExponentTable[e] = static_cast<float>(std::ldexp(1.0, e - 136));
}

CHDRIFIle::~CHDRIFIle()
{
    Release();
}

// Leaves Width and Height alone; Adopt and Free set them afterwards.
void CHDRIFIle::Release()
{
    delete[] Pixels;
    Pixels = nullptr;
}

void CHDRIFIle::Adopt(BYTE* pixels, int width, int height)
{
    Release();
    Pixels = pixels;
    Width = width;
    Height = height;
}

int CHDRIFIle::Free()
{
    Release();
    Width = 0;
    Height = 0;
    return 0;
}

bool CHDRIFIle::Create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // Widened before multiplying: 40000 x 20000 pixels need 3.2 billion bytes, too many for an
    // int.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    BYTE* pixels = new (std::nothrow) BYTE[bytes];
    if (!pixels)
        return false;
    std::memset(pixels, 0, bytes);
    Adopt(pixels, width, height);
    return true;
}

void CHDRIFIle::CopyFrom(const CHDRIFIle& source)
{
    if (!source.Pixels || &source == this)
        return;
    const size_t bytes = static_cast<size_t>(source.Width) * static_cast<size_t>(source.Height) * 4;
    BYTE* pixels = new (std::nothrow) BYTE[bytes];
    if (!pixels)
        return;
    std::memcpy(pixels, source.Pixels, bytes);
    Adopt(pixels, source.Width, source.Height);
    Exposure = source.Exposure;
    Gamma = source.Gamma;
}
