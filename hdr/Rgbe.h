// The shared-exponent RGBE pixel: three 8-bit mantissas and one exponent byte.
#pragma once

#include "WinTypes.h"

#include <cmath>

constexpr int kRgbeBias = 136;  // channel = mantissa x 2^(E - 136)

// Encodes a linear triple (all >= 0). The mantissa of the largest channel lands in 128..255;
// rounding at the top of the range is held at 255 rather than wrapping to 0.
inline void EncodeRgbe(float r, float g, float b, BYTE* rgbe)
{
    float m = r > g ? r : g;
    if (b > m)
        m = b;
    if (!(m >= 1e-32f)) {
        rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 0;
        return;
    }
    if (!(m < 0x1p127f)) {  // beyond what one exponent byte holds
        rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 255;
        return;
    }
    int e = 0;
    const float f = std::frexp(m, &e);
    const float scale = f * 256.0f / m;
    const auto mant = [scale](float v) {
        const float s = scale * v;
        return static_cast<BYTE>(s >= 255.0f ? 255 : (s > 0.0f ? static_cast<int>(s) : 0));
    };
    rgbe[0] = mant(r);
    rgbe[1] = mant(g);
    rgbe[2] = mant(b);
    rgbe[3] = static_cast<BYTE>(e + 128);
}

// Decodes to linear values; E = 0 is black whatever the mantissas.
inline void DecodeRgbe(const BYTE* rgbe, float* rgb)
{
    if (rgbe[3] == 0) {
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    const float f = std::ldexp(1.0f, static_cast<int>(rgbe[3]) - kRgbeBias);
    rgb[0] = rgbe[0] * f;
    rgb[1] = rgbe[1] * f;
    rgb[2] = rgbe[2] * f;
}
