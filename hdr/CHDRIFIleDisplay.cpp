// Quick display of the HDR image: measuring the display range and rendering to a bitmap.
#include "hdr/CHDRIFIle.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Turns the RGBE pixels into a bitmap for quick viewing, in two steps. ComputeDisplayRange passes
// the green of every step-th pixel through an exposure and gamma curve and keeps the extremes in
// DisplayLow and DisplayHigh. RenderToDIB spreads that range over the byte values, so it depends
// on the range having been measured first.
void CHDRIFIle::ComputeDisplayRange(int step)
{
    float low = 1e9f;
    float high = -1e9f;
    if (step < 1)
        step = 1;
    const int64_t count = static_cast<int64_t>(Width) * Height;
    const float invGamma = 1.0f / Gamma;
    for (int64_t i = 0; Pixels && i < count; i += step) {
        const BYTE* p = Pixels + i * 4;
        const float g = p[3] ? static_cast<float>(p[1] * ExponentTable[p[3]]) : 0.0f;
        const float t = std::pow(1.0f - std::exp(-Exposure * g), invGamma);
        high = std::max(high, t);
        low = std::min(low, t);
    }
    // Written as a negation so that a NaN is replaced as well.
    if (!(low > 1e-6f))
        low = 1e-6f;
    DisplayLow = low;
    DisplayHigh = high;
}

void CHDRIFIle::RenderToDIB(BYTE* dest, int width, int height, float contrast)
{
    if (!Pixels || !dest || width != Width || height != Height)
        return;
    // Equal ends would make the span zero and the gain infinite.
    if (DisplayLow == DisplayHigh)
        DisplayHigh = DisplayLow + 0.5f;
    const float low = DisplayLow;
    // Contrast widens the span and so darkens: with a range of 0 to 1, contrast 0 puts the value 1
    // at 255 and contrast 1 puts it at 127.
    const float span = ((DisplayHigh - low) * contrast + DisplayHigh - low) / 255.0f;
    const float gain = 1.0f / span;
    const float invGamma = 1.0f / Gamma;

    // Every (exponent, mantissa) pair maps to one display byte: a table replaces pow per channel.
    std::vector<BYTE> lut(65536, 0);
    for (int e = 1; e < 256; ++e) {
        for (int m = 0; m < 256; ++m) {
            const float v = std::pow(static_cast<float>(m * ExponentTable[e]), invGamma);
            const float d = (v - low) * gain;
            lut[(e << 8) | m] = d >= 255.0f ? 255 : (d > 0.0f ? static_cast<BYTE>(d) : 0);
        }
    }
    for (int m = 0; m < 256; ++m) {  // E = 0 is black
        const float d = (std::pow(0.0f, invGamma) - low) * gain;
        lut[m] = d >= 255.0f ? 255 : (d > 0.0f ? static_cast<BYTE>(d) : 0);
    }

    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const BYTE* table = lut.data();
    ParallelRows(
        height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const BYTE* s = Pixels + static_cast<size_t>(y) * rowBytes;
                // The first image row goes to the last bitmap row. Red and blue change places
                // below, and the fourth destination byte is not written.
                BYTE* d = dest + static_cast<size_t>(height - 1 - y) * rowBytes;
                for (int x = 0; x < width; ++x, s += 4, d += 4) {
                    const int e = s[3] << 8;
                    d[0] = table[e | s[2]];
                    d[1] = table[e | s[1]];
                    d[2] = table[e | s[0]];
                }
            }
        },
        width);
}
