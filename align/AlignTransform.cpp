// Renders an exposure's aligned buffers: a clamped copy without rotation, bicubic with it.
#include "align/AlignTransform.h"

#include "align/SourceImage.h"
#include "platform/base/ParallelRows.h"

#include <cstring>
#include <new>

TransformGeometry MakeTransformGeometry(int refWidth, int refHeight, int width, int height,
                                        int offsetX, int offsetY, int centreX, int centreY,
                                        float angleDegrees)
{
    TransformGeometry g;
    g.refWidth = refWidth;
    g.refHeight = refHeight;
    g.width = width;
    g.height = height;
    g.shiftX = (refWidth - width) / 2 + offsetX;
    g.shiftY = (refHeight - height) / 2 + offsetY;
    g.rotated = angleDegrees != 0.0f;
    g.centreX = width / 2 + centreX;
    g.centreY = height / 2 + centreY;
    const double radians = double(angleDegrees) * kAlignPi * kOneOver180;
    g.cosA = std::cos(radians);
    g.sinA = std::sin(radians);
    return g;
}

TransformGeometry MakeTransformGeometry(const SourceImage& reference, const SourceImage& exposure)
{
    return MakeTransformGeometry(reference.Width, reference.Height, exposure.Width,
                                 exposure.Height, exposure.OffsetX, exposure.OffsetY,
                                 exposure.RotationCentreX, exposure.RotationCentreY,
                                 exposure.RotationAngle);
}

namespace {

// S source samples, D output samples; Shift 8 takes the high byte of 16-bit samples.
template <typename S, typename D, int Shift>
void CopyRows(const S* src, const TransformGeometry& g, D* dst, int r0, int r1)
{
    const int W = g.refWidth;
    const int w = g.width;
    // Output columns [a, b) read source columns q - shiftX; the rest repeat an edge column.
    const int a = std::clamp(g.shiftX, 0, W);
    const int b = std::clamp(g.shiftX + w, a, W);
    for (int r = r0; r < r1; ++r) {
        const int sy = std::clamp(r - g.shiftY, 0, g.height - 1);
        const S* s = src + size_t(sy) * w * 3;
        D* d = dst + size_t(r) * W * 3;
        const S* last = s + size_t(w - 1) * 3;
        for (int q = 0; q < a; ++q)
            for (int c = 0; c < 3; ++c)
                d[3 * q + c] = D(s[c] >> Shift);
        const S* from = s + size_t(a - g.shiftX) * 3;
        if constexpr (Shift == 0 && sizeof(S) == sizeof(D)) {
            std::memcpy(d + size_t(a) * 3, from, size_t(b - a) * 3 * sizeof(D));
        } else {
            for (int i = 0; i < (b - a) * 3; ++i)
                d[size_t(a) * 3 + i] = D(from[i] >> Shift);
        }
        for (int q = b; q < W; ++q)
            for (int c = 0; c < 3; ++c)
                d[3 * q + c] = D(last[c] >> Shift);
    }
}

template <typename S, typename D, int Shift>
void RotateRows(const S* src, const TransformGeometry& g, D* dst, int r0, int r1)
{
    const int W = g.refWidth;
    const int w = g.width;
    const int h = g.height;
    const size_t srcStride = size_t(w) * 3;
    for (int r = r0; r < r1; ++r) {
        D* d = dst + size_t(r) * W * 3;
        for (int q = 0; q < W; ++q) {
            double x, y;
            MapToSource(q, r, g, x, y);
            int tx[4], ty[4];
            CubicTaps(x, w, tx);
            CubicTaps(y, h, ty);
            double kx[4], ky[4];
            CubicWeights(x - std::floor(x), kx);
            CubicWeights(y - std::floor(y), ky);
            const S* rows[4];
            for (int j = 0; j < 4; ++j)
                rows[j] = src + size_t(ty[j]) * srcStride;
            const size_t c0 = size_t(tx[0]) * 3, c1 = size_t(tx[1]) * 3;
            const size_t c2 = size_t(tx[2]) * 3, c3 = size_t(tx[3]) * 3;
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int j = 0; j < 4; ++j) {
                    const S* p = rows[j] + c;
                    const double hsum = kx[0] * double(p[c0] >> Shift) +
                                        kx[1] * double(p[c1] >> Shift) +
                                        kx[2] * double(p[c2] >> Shift) +
                                        kx[3] * double(p[c3] >> Shift);
                    sum += ky[j] * hsum;
                }
                d[3 * q + c] = StoreSample<D>(sum);
            }
        }
    }
}

template <typename S, typename D, int Shift>
void Render(const S* src, const TransformGeometry& g, D* dst)
{
    if (g.refWidth <= 0 || g.refHeight <= 0 || g.width <= 0 || g.height <= 0)
        return;
    ParallelRows(
        g.refHeight,
        [&](int r0, int r1) {
            if (g.rotated)
                RotateRows<S, D, Shift>(src, g, dst, r0, r1);
            else
                CopyRows<S, D, Shift>(src, g, dst, r0, r1);
        },
        g.rotated ? g.refWidth * 16 : g.refWidth);
}

template <typename T>
bool ReplaceAligned(T*& slot, T* rendered, SourceImage& rec, const TransformGeometry& g)
{
    delete[] slot;
    slot = rendered;
    rec.AlignedWidth = g.refWidth;
    rec.AlignedHeight = g.refHeight;
    return true;
}

}  // namespace

void RenderAligned8(const BYTE* src, const TransformGeometry& g, BYTE* dst)
{
    Render<BYTE, BYTE, 0>(src, g, dst);
}

void RenderAligned8From16(const WORD* src, const TransformGeometry& g, BYTE* dst)
{
    Render<WORD, BYTE, 8>(src, g, dst);
}

void RenderAligned16(const WORD* src, const TransformGeometry& g, WORD* dst)
{
    Render<WORD, WORD, 0>(src, g, dst);
}

int TransformImage8(const SourceImage& reference, SourceImage* exposure)
{
    if (!exposure || (!exposure->Rgb8 && !exposure->Rgb16) || exposure->Width <= 0 ||
        exposure->Height <= 0 || reference.Width <= 0 || reference.Height <= 0)
        return 0;
    const TransformGeometry g = MakeTransformGeometry(reference, *exposure);
    BYTE* out = new (std::nothrow) BYTE[size_t(g.refWidth) * g.refHeight * 3];
    if (!out)
        return 0;
    if (exposure->Rgb8)
        RenderAligned8(exposure->Rgb8, g, out);
    else
        RenderAligned8From16(exposure->Rgb16, g, out);
    ReplaceAligned(exposure->AlignedRgb8, out, *exposure, g);
    return 1;
}

int TransformImage16(const SourceImage& reference, SourceImage* exposure)
{
    if (!exposure || !exposure->Rgb16 || exposure->Width <= 0 || exposure->Height <= 0 ||
        reference.Width <= 0 || reference.Height <= 0)
        return 0;
    const TransformGeometry g = MakeTransformGeometry(reference, *exposure);
    WORD* out = new (std::nothrow) WORD[size_t(g.refWidth) * g.refHeight * 3];
    if (!out)
        return 0;
    RenderAligned16(exposure->Rgb16, g, out);
    ReplaceAligned(exposure->AlignedRgb16, out, *exposure, g);
    return 1;
}
