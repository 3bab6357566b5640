// Pixel classes of the two-pass scaler: how one packed pixel is read into float accumulators
// and written back. Accumulation is float(sample * weight + acc), the sample and weight in double.
#pragma once

#include "WinTypes.h"

#include <cmath>

namespace scale_detail {
inline BYTE TruncateToByte(float v)
{
    // Weights are non-negative and sum to 1; the clamp only guards float rounding.
    return v >= 255.0f ? BYTE(255) : v <= 0.0f ? BYTE(0) : BYTE(v);
}
}  // namespace scale_detail

// One byte per pixel (grey planes, masks).
struct CDataBYTE {
    static constexpr int kBytes = 1;
    static constexpr int kChannels = 1;
    static void Accumulate(const BYTE* p, double w, float* acc)
    {
        acc[0] = float(double(p[0]) * w + acc[0]);
    }
    static void Store(const float* acc, BYTE* p) { p[0] = scale_detail::TruncateToByte(acc[0]); }
};

// Three bytes per pixel, each channel alike (R, G, B or B, G, R).
struct CDataRGB_UBYTE {
    static constexpr int kBytes = 3;
    static constexpr int kChannels = 3;
    static void Accumulate(const BYTE* p, double w, float* acc)
    {
        acc[0] = float(double(p[0]) * w + acc[0]);
        acc[1] = float(double(p[1]) * w + acc[1]);
        acc[2] = float(double(p[2]) * w + acc[2]);
    }
    static void Store(const float* acc, BYTE* p)
    {
        p[0] = scale_detail::TruncateToByte(acc[0]);
        p[1] = scale_detail::TruncateToByte(acc[1]);
        p[2] = scale_detail::TruncateToByte(acc[2]);
    }
};

// Four bytes per pixel; the fourth (alpha) is filtered like the colours.
struct CDataRGBA_UBYTE {
    static constexpr int kBytes = 4;
    static constexpr int kChannels = 4;
    static void Accumulate(const BYTE* p, double w, float* acc)
    {
        acc[0] = float(double(p[0]) * w + acc[0]);
        acc[1] = float(double(p[1]) * w + acc[1]);
        acc[2] = float(double(p[2]) * w + acc[2]);
        acc[3] = float(double(p[3]) * w + acc[3]);
    }
    static void Store(const float* acc, BYTE* p)
    {
        for (int c = 0; c < 4; ++c)
            p[c] = scale_detail::TruncateToByte(acc[c]);
    }
};

// Shared-exponent HDR pixels: red, green, blue mantissas and an exponent byte.
// A channel is mantissa * 2^(exponent - 136); exponent 0 is black.
struct CDataRGBE_UBYTE {
    static constexpr int kBytes = 4;
    static constexpr int kChannels = 3;
    static float Scale(BYTE exponent)
    {
        static const auto table = [] {
            struct Table {
                float v[256];
            } t{};
            for (int e = 1; e < 256; ++e)
                t.v[e] = std::ldexp(1.0f, e - 136);
            return t;
        }();
        return table.v[exponent];
    }
    static void Accumulate(const BYTE* p, double w, float* acc)
    {
        const float s = Scale(p[3]);
        acc[0] = float(double(float(p[0]) * s) * w + acc[0]);
        acc[1] = float(double(float(p[1]) * s) * w + acc[1]);
        acc[2] = float(double(float(p[2]) * s) * w + acc[2]);
    }
    static void Store(const float* acc, BYTE* p)
    {
        float m = acc[0] > acc[1] ? acc[0] : acc[1];
        if (acc[2] > m)
            m = acc[2];
        if (m < 1e-32f) {
            p[0] = p[1] = p[2] = p[3] = 0;
            return;
        }
        int e = 0;
        const double f = std::frexp(double(m), &e);
        for (int c = 0; c < 3; ++c) {
            const double v = double(acc[c]) * f * 256.0 / double(m);
            p[c] = v <= 0.0 ? BYTE(0) : v >= 255.0 ? BYTE(255) : BYTE(v);
        }
        p[3] = BYTE(e > 127 ? 255 : e + 128);
    }
};
