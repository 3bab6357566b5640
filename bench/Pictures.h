// Pictures the timing programs work on: a smooth scene with grain, and a small patterned file
// for the layers that read one.
#pragma once

#include "image/CISImageEx.h"

#include <algorithm>
#include <string>

namespace bench {

// width x height packed RGB into p: a smooth slope with some grain, brighter by gain.
inline void FillScene(BYTE* p, int width, int height, double gain, unsigned seed)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int(seed >> 28) - 8;
            const double base = 40.0 + 120.0 * x / width + 60.0 * y / height;
            for (int c = 0; c < 3; ++c)
                p[c] = BYTE(std::clamp(int(base * gain * (1.0 - 0.1 * c)) + grain, 0, 255));
        }
}

// A 640 x 400 patterned PNG of 3 or 4 channels at path (the Texture File and Match Colors
// layers' file); returns the path.
inline std::string WritePatternFile(const std::string& path, int channels)
{
    CISImageEx image;
    image.Create(640, 400, UINT(channels * 8));
    for (UINT y = 0; y < 400; ++y)
        for (UINT x = 0; x < 640; ++x)
            for (int c = 0; c < channels; ++c)
                image.GetPixels()[y * image.GetRowBytes() + x * channels + c] =
                    BYTE(c == 3 ? (x + y) % 256 : (x * (c + 1) + y) % 256);
    image.SaveFile(path.c_str(), channels == 4 ? int(kFileTypePng32) : int(kFileTypePng));
    return path;
}

}  // namespace bench
