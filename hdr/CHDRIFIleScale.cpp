// Bilinear resizing of the HDR image and its scaled copies.
#include "hdr/CHDRIFIle.h"

#include "image/C2PassScale.h"
#include "platform/base/EngineServices.h"

#include <memory>
#include <new>

// Resamples source into a new buffer that then becomes this image's; false (image unchanged,
// message shown) when the memory is missing.
bool CHDRIFIle::ScaleInto(const CHDRIFIle& source, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[bytes]);
    C2PassScale<CDataRGBE_UBYTE, CBilinearFilter> scaler;
    // The result goes to a separate buffer and is adopted only once complete, so source may be
    // this same image, as in Resize.
    if (!pixels || !scaler.Scale(source.Pixels, source.Width, source.Height, pixels.get(), width,
                                 height)) {
        ShowEngineMessage("Memory allocation error!");
        return false;
    }
    Adopt(pixels.release(), width, height);
    return true;
}

void CHDRIFIle::Resize(int newWidth, int newHeight, int method)
{
    if (!Pixels)
        return;
    ScaleInto(*this, newWidth, newHeight);
}

void CHDRIFIle::CopyScaled(const CHDRIFIle& source, int width, int height)
{
    if (!source.Pixels)
        return;
    // Taken before ScaleInto, because source may be this image, whose pixels are replaced there.
    // They are set again only after success.
    const float exposure = source.Exposure, gamma = source.Gamma;
    const float low = source.DisplayLow, high = source.DisplayHigh;
    if (!ScaleInto(source, width, height))
        return;
    Exposure = exposure;
    Gamma = gamma;
    DisplayLow = low;
    DisplayHigh = high;
}

// The factor divides: 2 turns 1024 x 768 into 512 x 384, and 0.5 doubles both sides. Fractions are
// cut off, so a height of 5 becomes 2. A side that falls to 0 is refused by ScaleInto without a
// message, leaving this image unchanged.
void CHDRIFIle::CopyScaledBy(const CHDRIFIle& source, float factor)
{
    const float inverse = 1.0f / factor;
    const int height = static_cast<int>(static_cast<float>(source.Height) * inverse);
    const int width = static_cast<int>(inverse * static_cast<float>(source.Width));
    CopyScaled(source, width, height);
}
