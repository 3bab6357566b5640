// Renders an exposure's aligned buffers: a clamped copy without rotation, bicubic with it.
#include "align/AlignTransform.h"

#include "image/SourceImage.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"

#include <cstring>
#include <new>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ALIGN_TRANSFORM_SSE2 1
#define ALIGN_TRANSFORM_AVX2 __attribute__((target("avx2")))
#endif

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

// Horizontal then vertical cubic sums of one pixel's three channels, taps at the given
// offsets (in samples) from each tap row; the same order of operations as BicubicSample.
template <typename S, typename D, int Shift>
inline void CubicPixel(const S* const rows[4], const size_t cols[4], const double kx[4],
                       const double ky[4], D* out)
{
    for (int c = 0; c < 3; ++c) {
        double sum = 0.0;
        for (int j = 0; j < 4; ++j) {
            const S* p = rows[j] + c;
            const double h = kx[0] * double(p[cols[0]] >> Shift) +
                             kx[1] * double(p[cols[1]] >> Shift) +
                             kx[2] * double(p[cols[2]] >> Shift) +
                             kx[3] * double(p[cols[3]] >> Shift);
            sum += ky[j] * h;
        }
        out[c] = StoreSample<D>(sum);
    }
}

#ifdef ALIGN_TRANSFORM_SSE2
// Channels 0-1 and 2-3 of the four samples at p as doubles (the fourth is the next pixel's and
// is never used; callers keep p one pixel short of the buffer's end).
template <int Shift>
inline void LoadChannels(const WORD* p, __m128d& lo, __m128d& hi)
{
    __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if constexpr (Shift > 0)
        v = _mm_srli_epi16(v, Shift);
    const __m128i i32 = _mm_unpacklo_epi16(v, _mm_setzero_si128());
    lo = _mm_cvtepi32_pd(i32);
    hi = _mm_cvtepi32_pd(_mm_srli_si128(i32, 8));
}

template <int Shift>
inline void LoadChannels(const BYTE* p, __m128d& lo, __m128d& hi)
{
    int bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    const __m128i zero = _mm_setzero_si128();
    const __m128i i32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    lo = _mm_cvtepi32_pd(i32);
    hi = _mm_cvtepi32_pd(_mm_srli_si128(i32, 8));
}

// CubicPixel for a 4 x 4 block of neighbouring taps, two channels per register: each lane adds
// its products in CubicPixel's order, so the sums are the same doubles.
template <typename S, typename D, int Shift>
inline void CubicBlock(const S* base, size_t stride, const double kx[4], const double ky[4],
                       D* out)
{
    __m128d sumLo = _mm_setzero_pd(), sumHi = _mm_setzero_pd();
    for (int j = 0; j < 4; ++j) {
        const S* p = base + size_t(j) * stride;
        __m128d lo, hi;
        LoadChannels<Shift>(p, lo, hi);
        __m128d k = _mm_set1_pd(kx[0]);
        __m128d hLo = _mm_mul_pd(k, lo), hHi = _mm_mul_pd(k, hi);
        for (int i = 1; i < 4; ++i) {
            LoadChannels<Shift>(p + 3 * i, lo, hi);
            k = _mm_set1_pd(kx[i]);
            hLo = _mm_add_pd(hLo, _mm_mul_pd(k, lo));
            hHi = _mm_add_pd(hHi, _mm_mul_pd(k, hi));
        }
        const __m128d kyj = _mm_set1_pd(ky[j]);
        sumLo = _mm_add_pd(sumLo, _mm_mul_pd(kyj, hLo));
        sumHi = _mm_add_pd(sumHi, _mm_mul_pd(kyj, hHi));
    }
    double v[4];
    _mm_storeu_pd(v, sumLo);
    _mm_storeu_pd(v + 2, sumHi);
    out[0] = StoreSample<D>(v[0]);
    out[1] = StoreSample<D>(v[1]);
    out[2] = StoreSample<D>(v[2]);
}

// The same with the three channels in one register of four doubles; no fused multiply-add, so
// every lane rounds as the scalar sum does.
template <int Shift>
ALIGN_TRANSFORM_AVX2 inline __m256d LoadChannels4(const WORD* p)
{
    __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if constexpr (Shift > 0)
        v = _mm_srli_epi16(v, Shift);
    return _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(v));
}

template <int Shift>
ALIGN_TRANSFORM_AVX2 inline __m256d LoadChannels4(const BYTE* p)
{
    int bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}

template <typename S, typename D, int Shift>
ALIGN_TRANSFORM_AVX2 inline void CubicBlockAvx2(const S* base, size_t stride,
                                                                const double kx[4],
                                                                const double ky[4], D* out)
{
    const __m256d k0 = _mm256_set1_pd(kx[0]), k1 = _mm256_set1_pd(kx[1]);
    const __m256d k2 = _mm256_set1_pd(kx[2]), k3 = _mm256_set1_pd(kx[3]);
    __m256d sum = _mm256_setzero_pd();
    for (int j = 0; j < 4; ++j) {
        const S* p = base + size_t(j) * stride;
        __m256d h = _mm256_mul_pd(k0, LoadChannels4<Shift>(p));
        h = _mm256_add_pd(h, _mm256_mul_pd(k1, LoadChannels4<Shift>(p + 3)));
        h = _mm256_add_pd(h, _mm256_mul_pd(k2, LoadChannels4<Shift>(p + 6)));
        h = _mm256_add_pd(h, _mm256_mul_pd(k3, LoadChannels4<Shift>(p + 9)));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(ky[j]), h));
    }
    // StoreSample on four lanes: add 0.5, hold to [0, max + 0.5], truncate.
    constexpr double kTop = sizeof(D) == 1 ? 255.5 : 65535.5;
    const __m256d held = _mm256_min_pd(
        _mm256_max_pd(_mm256_add_pd(sum, _mm256_set1_pd(0.5)), _mm256_setzero_pd()),
        _mm256_set1_pd(kTop));
    alignas(16) int v[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(v), _mm256_cvttpd_epi32(held));
    out[0] = D(v[0]);
    out[1] = D(v[1]);
    out[2] = D(v[2]);
}
#endif

enum class Kernel { Scalar, Sse2, Avx2 };

// One output pixel at source position (x, y), floor (fx, fy), with its cubic weights.
template <typename S, typename D, int Shift, Kernel K>
inline void SamplePixel(const S* src, int w, int h, double x, double y, int fx, int fy,
                        const double kx[4], const double ky[4], D* d)
{
    const size_t srcStride = size_t(w) * 3;
#ifdef ALIGN_TRANSFORM_SSE2
    // All taps inside and the last tap pixel not the buffer's last.
    if (K != Kernel::Scalar && fx >= 1 && fx + 3 < w && fy >= 1 && fy + 2 < h) {
        const S* base = src + size_t(fy - 1) * srcStride + size_t(fx - 1) * 3;
        if constexpr (K == Kernel::Avx2)
            CubicBlockAvx2<S, D, Shift>(base, srcStride, kx, ky, d);
        else
            CubicBlock<S, D, Shift>(base, srcStride, kx, ky, d);
        return;
    }
#endif
    const S* rows[4];
    size_t cols[4];
    if (fx >= 1 && fx + 2 < w && fy >= 1 && fy + 2 < h) {
        const S* base = src + size_t(fy - 1) * srcStride + size_t(fx - 1) * 3;
        for (int j = 0; j < 4; ++j) {
            rows[j] = base + size_t(j) * srcStride;
            cols[j] = size_t(j) * 3;
        }
    } else {
        int tx[4], ty[4];
        CubicTaps(x, w, tx);
        CubicTaps(y, h, ty);
        for (int j = 0; j < 4; ++j) {
            rows[j] = src + size_t(ty[j]) * srcStride;
            cols[j] = size_t(tx[j]) * 3;
        }
    }
    CubicPixel<S, D, Shift>(rows, cols, kx, ky, d);
}

// Output columns [q0, W) of row r: MapToSource spelled out with its row terms computed once,
// the same operations in the same order.
template <typename S, typename D, int Shift, Kernel K>
inline void RotateRowFrom(const S* src, const TransformGeometry& g, D* d, int r, int q0)
{
    const double maxX = double(g.width - 1), maxY = double(g.height - 1);
    const double sy = r - g.shiftY;
    const double rowX = g.sinA * (sy - g.centreY);
    const double rowY = g.cosA * (sy - g.centreY);
    d += size_t(q0) * 3;
    for (int q = q0; q < g.refWidth; ++q, d += 3) {
        const double sx = q - g.shiftX;
        const double x = std::clamp(g.centreX + g.cosA * (sx - g.centreX) + rowX, 0.0, maxX);
        const double y = std::clamp(g.centreY - g.sinA * (sx - g.centreX) + rowY, 0.0, maxY);
        const int fx = int(x), fy = int(y);  // x, y >= 0: truncation is the floor
        double kx[4], ky[4];
        CubicWeights(x - fx, kx);
        CubicWeights(y - fy, ky);
        SamplePixel<S, D, Shift, K>(src, g.width, g.height, x, y, fx, fy, kx, ky, d);
    }
}

template <typename S, typename D, int Shift, Kernel K>
inline void RotateRows(const S* src, const TransformGeometry& g, D* dst, int r0, int r1)
{
    for (int r = r0; r < r1; ++r)
        RotateRowFrom<S, D, Shift, K>(src, g, dst + size_t(r) * g.refWidth * 3, r, 0);
}

template <typename S, typename D, int Shift>
void RotateRowsPortable(const S* src, const TransformGeometry& g, D* dst, int r0, int r1)
{
#ifdef ALIGN_TRANSFORM_SSE2
    RotateRows<S, D, Shift, Kernel::Sse2>(src, g, dst, r0, r1);
#else
    RotateRows<S, D, Shift, Kernel::Scalar>(src, g, dst, r0, r1);
#endif
}

#ifdef ALIGN_TRANSFORM_SSE2
// CubicWeights on four lanes, each lane with the scalar operations in the scalar order.
ALIGN_TRANSFORM_AVX2 inline void CubicWeights4(__m256d t, __m256d k[4])
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d t2 = _mm256_mul_pd(t, t);
    const __m256d t3 = _mm256_mul_pd(t2, t);
    const __m256d rest = _mm256_sub_pd(one, t);
    const __m256d negT = _mm256_sub_pd(_mm256_setzero_pd(), t);
    k[0] = _mm256_mul_pd(_mm256_mul_pd(negT, rest), rest);
    k[1] = _mm256_add_pd(_mm256_sub_pd(one, _mm256_mul_pd(_mm256_set1_pd(2.0), t2)), t3);
    k[2] = _mm256_sub_pd(_mm256_add_pd(t, t2), t3);
    k[3] = _mm256_mul_pd(_mm256_sub_pd(_mm256_setzero_pd(), t2), rest);
}

// Flattened so that the row loop and its kernel are compiled for the processor's AVX2 units;
// positions and weights four pixels at a time, the last few pixels of a row one by one.
template <typename S, typename D, int Shift>
ALIGN_TRANSFORM_AVX2 __attribute__((flatten)) void RotateRowsAvx2(const S* src,
                                                                  const TransformGeometry& g,
                                                                  D* dst, int r0, int r1)
{
    const __m256d centreX = _mm256_set1_pd(g.centreX), centreY = _mm256_set1_pd(g.centreY);
    const __m256d cosA = _mm256_set1_pd(g.cosA), sinA = _mm256_set1_pd(g.sinA);
    const __m256d maxX = _mm256_set1_pd(double(g.width - 1));
    const __m256d maxY = _mm256_set1_pd(double(g.height - 1));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    const int quads = g.refWidth / 4 * 4;
    for (int r = r0; r < r1; ++r) {
        D* d = dst + size_t(r) * g.refWidth * 3;
        const double sy = r - g.shiftY;
        const __m256d rowX = _mm256_set1_pd(g.sinA * (sy - g.centreY));
        const __m256d rowY = _mm256_set1_pd(g.cosA * (sy - g.centreY));
        for (int q = 0; q < quads; q += 4) {
            // q - shiftX + lane is an exact integer, as the scalar int difference is.
            const __m256d sx = _mm256_add_pd(_mm256_set1_pd(double(q - g.shiftX)), lanes);
            const __m256d off = _mm256_sub_pd(sx, centreX);
            __m256d x = _mm256_add_pd(_mm256_add_pd(centreX, _mm256_mul_pd(cosA, off)), rowX);
            __m256d y = _mm256_add_pd(_mm256_sub_pd(centreY, _mm256_mul_pd(sinA, off)), rowY);
            x = _mm256_min_pd(_mm256_max_pd(x, zero), maxX);
            y = _mm256_min_pd(_mm256_max_pd(y, zero), maxY);
            const __m128i fxi = _mm256_cvttpd_epi32(x), fyi = _mm256_cvttpd_epi32(y);
            __m256d wx[4], wy[4];
            CubicWeights4(_mm256_sub_pd(x, _mm256_cvtepi32_pd(fxi)), wx);
            CubicWeights4(_mm256_sub_pd(y, _mm256_cvtepi32_pd(fyi)), wy);
            alignas(32) double xs[4], ys[4], kx[4][4], ky[4][4];
            alignas(16) int fx[4], fy[4];
            _mm256_store_pd(xs, x);
            _mm256_store_pd(ys, y);
            _mm_store_si128(reinterpret_cast<__m128i*>(fx), fxi);
            _mm_store_si128(reinterpret_cast<__m128i*>(fy), fyi);
            for (int i = 0; i < 4; ++i) {
                _mm256_store_pd(kx[i], wx[i]);
                _mm256_store_pd(ky[i], wy[i]);
            }
            for (int lane = 0; lane < 4; ++lane) {
                const double pkx[4] = {kx[0][lane], kx[1][lane], kx[2][lane], kx[3][lane]};
                const double pky[4] = {ky[0][lane], ky[1][lane], ky[2][lane], ky[3][lane]};
                SamplePixel<S, D, Shift, Kernel::Avx2>(src, g.width, g.height, xs[lane],
                                                       ys[lane], fx[lane], fy[lane], pkx, pky,
                                                       d + size_t(q + lane) * 3);
            }
        }
        RotateRowFrom<S, D, Shift, Kernel::Avx2>(src, g, d, r, quads);
    }
}

bool HasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

int g_kernelLimit = 2;

template <typename S, typename D, int Shift>
void Render(const S* src, const TransformGeometry& g, D* dst)
{
    if (g.refWidth <= 0 || g.refHeight <= 0 || g.width <= 0 || g.height <= 0)
        return;
    ParallelRows(
        g.refHeight,
        [&](int r0, int r1) {
            if (g.rotated) {
#ifdef ALIGN_TRANSFORM_SSE2
                if (g_kernelLimit >= 2 && HasAvx2()) {
                    RotateRowsAvx2<S, D, Shift>(src, g, dst, r0, r1);
                    return;
                }
#endif
                if (g_kernelLimit >= 1)
                    RotateRowsPortable<S, D, Shift>(src, g, dst, r0, r1);
                else
                    RotateRows<S, D, Shift, Kernel::Scalar>(src, g, dst, r0, r1);
            } else
                CopyRows<S, D, Shift>(src, g, dst, r0, r1);
        },
        g.rotated ? g.refWidth * 16 : g.refWidth);
}

// The block to render into: the record's own when it already has the reference's size (the
// result is the same, without fresh pages to fault in), else a new one; null without memory.
template <typename T>
T* OutputBlock(T* current, const SourceImage& rec, const TransformGeometry& g)
{
    if (current && rec.AlignedWidth == g.refWidth && rec.AlignedHeight == g.refHeight)
        return current;
    return new (std::nothrow) T[size_t(g.refWidth) * g.refHeight * 3];
}

// A block OutputBlock made anew is freed when the render is stopped midway (a look's exception,
// a Cancel); the record's own block stays the record's.
template <typename T>
class FreshBlock {
public:
    FreshBlock(T* block, const T* current) : m_block(block != current ? block : nullptr) {}
    ~FreshBlock() { delete[] m_block; }
    FreshBlock(const FreshBlock&) = delete;
    FreshBlock& operator=(const FreshBlock&) = delete;
    void Keep() { m_block = nullptr; }

private:
    T* m_block;
};

template <typename T>
void AdoptAligned(T*& slot, T* rendered, SourceImage& rec, const TransformGeometry& g)
{
    if (slot != rendered)
        delete[] slot;
    slot = rendered;
    rec.AlignedWidth = g.refWidth;
    rec.AlignedHeight = g.refHeight;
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
    BYTE* out = OutputBlock(exposure->AlignedRgb8, *exposure, g);
    if (!out)
        return 0;
    FreshBlock<BYTE> fresh(out, exposure->AlignedRgb8);
    if (exposure->Rgb8)
        RenderAligned8(exposure->Rgb8, g, out);
    else
        RenderAligned8From16(exposure->Rgb16, g, out);
    fresh.Keep();
    AdoptAligned(exposure->AlignedRgb8, out, *exposure, g);
    return 1;
}

int TransformImage16(const SourceImage& reference, SourceImage* exposure)
{
    if (!exposure || !exposure->Rgb16 || exposure->Width <= 0 || exposure->Height <= 0 ||
        reference.Width <= 0 || reference.Height <= 0)
        return 0;
    ScopedEngineWait wait;
    const TransformGeometry g = MakeTransformGeometry(reference, *exposure);
    WORD* out = OutputBlock(exposure->AlignedRgb16, *exposure, g);
    if (!out)
        return 0;
    FreshBlock<WORD> fresh(out, exposure->AlignedRgb16);
    RenderAligned16(exposure->Rgb16, g, out);
    fresh.Keep();
    AdoptAligned(exposure->AlignedRgb16, out, *exposure, g);
    return 1;
}

void LimitTransformKernel(int level) { g_kernelLimit = level; }
