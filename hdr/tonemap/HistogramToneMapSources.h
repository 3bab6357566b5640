// The pixels the tone-mapping bodies feed the histogram-adjustment library, chunk by chunk.
#pragma once

#include "hdr/tonemap/HistogramToneMap.h"
#include "hdr/CHDRIFIle.h"

// RGBE pixels decoded as mantissas x exponent factor x scale ((0, 0, 0) when E is 0).
class RgbeChunks : public HistogramChunkSource {
public:
    RgbeChunks(const CHDRIFIle& image, float scale) : m_image(image), m_scale(scale) {}
    void Convert(size_t first, size_t count, float* rgb) const override
    {
        const BYTE* p = m_image.GetData() + first * 4;
        const double* exponents = m_image.GetExponentTable();
        for (size_t i = 0; i < count; ++i, p += 4, rgb += 3) {
            const float f = p[3] ? (float)exponents[p[3]] * m_scale : 0.0f;
            rgb[0] = p[0] * f;
            rgb[1] = p[1] * f;
            rgb[2] = p[2] * f;
        }
    }

private:
    const CHDRIFIle& m_image;
    float m_scale;
};

// 24-bit RGB pixels as bytes / 255.
class ByteChunks : public HistogramChunkSource {
public:
    explicit ByteChunks(const BYTE* rgb) : m_rgb(rgb) {}
    void Convert(size_t first, size_t count, float* rgb) const override
    {
        const BYTE* p = m_rgb + first * 3;
        for (size_t i = 0; i < count * 3; ++i)
            rgb[i] = p[i] / 255.0f;
    }

private:
    const BYTE* m_rgb;
};
