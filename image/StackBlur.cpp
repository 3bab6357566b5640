// Stack blur: the triangle-weighted mean over 2r + 1 samples, edges repeated outward, as
// (sum x multiplier[r]) >> shift[r]. Both passes keep running sums, so the cost per pixel does
// not depend on the radius, and both run 16 lines side by side in vector registers: columns
// in strips of adjacent columns, rows in groups of 16 transposed 16 x 16 bytes at a time.
#include "image/CGaussianRecBlur.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZELIM_STACKBLUR_SSE2 1
#endif

namespace {

constexpr int kMaxRadius = 254;
constexpr int kStripWidth = 256;  // columns per strip of the vertical pass
constexpr int kLanes = 16;        // lines run side by side

// shift[r] = 9 + floor(log2((r + 1)^2)), multiplier[r] = ceil(2^shift / (r + 1)^2).
struct StackTables {
    std::array<uint32_t, kMaxRadius + 1> mul{};
    std::array<uint32_t, kMaxRadius + 1> shift{};
    constexpr StackTables()
    {
        for (int r = 0; r <= kMaxRadius; ++r) {
            const uint64_t w = uint64_t(r + 1) * uint64_t(r + 1);
            uint32_t log2 = 0;
            while ((uint64_t(2) << log2) <= w)
                ++log2;
            shift[r] = 9 + log2;
            mul[r] = static_cast<uint32_t>(((uint64_t(1) << shift[r]) + w - 1) / w);
        }
    }
};
constexpr StackTables kTables;
static_assert(kTables.mul[0] == 512 && kTables.mul[2] == 456 && kTables.mul[7] == 512);
static_assert(kTables.shift[3] == 13 && kTables.shift[7] == 15);
static_assert(kTables.mul[254] == 259 && kTables.shift[254] == 24);

// The weighted sum S is at most 255 (r + 1)^2 < 2^24, and S x multiplier stays below 2^32 for
// every radius, so the 32-bit product is the exact one.
constexpr bool ProductsFit32()
{
    for (int r = 0; r <= kMaxRadius; ++r)
        if (uint64_t(255) * uint64_t(r + 1) * uint64_t(r + 1) * kTables.mul[r] > UINT32_MAX)
            return false;
    return true;
}
static_assert(ProductsFit32());

// Running state of a line at position x: S = the weighted sum, D = (the r + 1 samples after x)
// - (x and the r samples before it). Moving to x + 1: S += D, then D += s[x + r + 2]
// - 2 s[x + 1] + s[x - r], since s[x + 1] leaves the first box and enters the second.
struct Sums {
    uint32_t* sum;
    int32_t* diff;
};

// Writes the means of `lanes` lines at x and moves them to x + 1.
template <int LANES>
inline void StepLanes(BYTE* __restrict out, const BYTE* __restrict lead,
                      const BYTE* __restrict mid, const BYTE* __restrict tail,
                      uint32_t* __restrict sum, int32_t* __restrict diff, int lanes,
                      uint32_t mul, uint32_t shift)
{
    const int n = LANES > 0 ? LANES : lanes;
    for (int k = 0; k < n; ++k) {
        out[k] = static_cast<BYTE>((sum[k] * mul) >> shift);
        sum[k] += static_cast<uint32_t>(diff[k]);
        diff[k] += int32_t(lead[k]) + int32_t(tail[k]) - 2 * int32_t(mid[k]);
    }
}

inline void EmitLanes(BYTE* out, const uint32_t* sum, int lanes, uint32_t mul, uint32_t shift)
{
    for (int k = 0; k < lanes; ++k)
        out[k] = static_cast<BYTE>((sum[k] * mul) >> shift);
}

// State at position 0 of `lanes` lines whose sample i (-r <= i <= r + 1) is at(i)[k].
template <class At>
void StartSums(const Sums& s, int lanes, int r, At at)
{
    for (int k = 0; k < lanes; ++k) {
        s.sum[k] = 0;
        s.diff[k] = 0;
    }
    for (int i = -r; i <= r + 1; ++i) {
        const BYTE* p = at(i);
        const uint32_t weight = uint32_t(r + 1 - (i < 0 ? -i : i));
        for (int k = 0; k < lanes; ++k) {
            if (i <= r)
                s.sum[k] += weight * p[k];
            s.diff[k] += i > 0 ? int32_t(p[k]) : -int32_t(p[k]);
        }
    }
}

#ifdef ZELIM_STACKBLUR_SSE2

// (S x mul) >> shift on 16-bit halves of S = hi x 2^16 + lo: with m = mul x 2^max(0, 16 -
// shift) and t = max(0, shift - 16), (S x mul) >> shift = (hi x m + ((lo x m) >> 16)) >> t,
// exact because hi x m x 2^16 has no bits below 2^16. hi < 2^8 and m < 2^15 keep pmaddwd's
// signed products exact.
struct MulShift16 {
    __m128i mulHi;  // words 0, m: pmaddwd gives hi x m
    __m128i mulLo;  // words m, 0: pmulhuw gives (lo x m) >> 16, zero-extended
    __m128i count;  // t
    explicit MulShift16(int r)
    {
        const uint32_t shift = kTables.shift[r];
        const uint32_t m = shift < 16 ? kTables.mul[r] << (16 - shift) : kTables.mul[r];
        mulHi = _mm_set1_epi32(static_cast<int>(m << 16));
        mulLo = _mm_set1_epi32(static_cast<int>(m));
        count = _mm_cvtsi32_si128(shift < 16 ? 0 : static_cast<int>(shift - 16));
    }
};

constexpr bool MulShift16Exact()
{
    for (int r = 1; r <= kMaxRadius; ++r) {
        const uint32_t shift = kTables.shift[r];
        const uint64_t m = shift < 16 ? uint64_t(kTables.mul[r]) << (16 - shift) : kTables.mul[r];
        if (m > 32767 || uint64_t(255) * (r + 1) * (r + 1) >= (uint64_t(1) << 24))
            return false;
    }
    return true;
}
static_assert(MulShift16Exact());

struct Lanes16 {
    __m128i sum[4], diff[4];  // lanes 0-3, 4-7, 8-11, 12-15

    void Load(const Sums& s, int k)
    {
        for (int i = 0; i < 4; ++i) {
            sum[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.sum + k + 4 * i));
            diff[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.diff + k + 4 * i));
        }
    }
    void Store(const Sums& s, int k) const
    {
        for (int i = 0; i < 4; ++i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(s.sum + k + 4 * i), sum[i]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(s.diff + k + 4 * i), diff[i]);
        }
    }

    __m128i Means(const MulShift16& k) const
    {
        __m128i q[4];
        for (int i = 0; i < 4; ++i)
            q[i] = _mm_srl_epi32(_mm_add_epi32(_mm_madd_epi16(sum[i], k.mulHi),
                                               _mm_mulhi_epu16(sum[i], k.mulLo)),
                                 k.count);
        return _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
    }

    // Writes the 16 means at x, moves to x + 1 and returns the mid bytes.
    __m128i Step(const MulShift16& k, BYTE* out, const BYTE* lead, const BYTE* mid,
                 const BYTE* tail)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Means(k));
        for (int i = 0; i < 4; ++i)
            sum[i] = _mm_add_epi32(sum[i], diff[i]);
        const __m128i zero = _mm_setzero_si128();
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lead));
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
        const __m128i ends0 = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i ends1 = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        const __m128i mid0 = _mm_unpacklo_epi8(m, zero), mid1 = _mm_unpackhi_epi8(m, zero);
        const __m128i coef = _mm_set1_epi32(static_cast<int>(0xFFFE0001u));  // words 1, -2
        diff[0] = _mm_add_epi32(diff[0], _mm_madd_epi16(_mm_unpacklo_epi16(ends0, mid0), coef));
        diff[1] = _mm_add_epi32(diff[1], _mm_madd_epi16(_mm_unpackhi_epi16(ends0, mid0), coef));
        diff[2] = _mm_add_epi32(diff[2], _mm_madd_epi16(_mm_unpacklo_epi16(ends1, mid1), coef));
        diff[3] = _mm_add_epi32(diff[3], _mm_madd_epi16(_mm_unpackhi_epi16(ends1, mid1), coef));
        return m;
    }
};

#endif

// ---- rows -----------------------------------------------------------------------------------

// 16 x 16 bytes: row i of src (srcStride apart) becomes column i of dst (dstStride apart).
void Transpose16(const BYTE* src, size_t srcStride, BYTE* dst, size_t dstStride)
{
#ifdef ZELIM_STACKBLUR_SSE2
    __m128i a[16], b[16];
    for (int i = 0; i < 16; ++i)
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * srcStride));
    // Four rounds of interleaving row i with row i + 8 transpose a 16 x 16 block.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 8; ++i) {
            b[2 * i] = _mm_unpacklo_epi8(a[i], a[i + 8]);
            b[2 * i + 1] = _mm_unpackhi_epi8(a[i], a[i + 8]);
        }
        std::copy(b, b + 16, a);
    }
    for (int i = 0; i < 16; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * dstStride), a[i]);
#else
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            dst[j * dstStride + i] = src[i * srcStride + j];
#endif
}

// A group's samples, transposed: position p of the 16 rows (edge copies included) is the
// 16 bytes at slot p mod kRingPositions, filled ahead of the farthest read.
constexpr int kRingPositions = 1024;
static_assert(kRingPositions >= 2 * kMaxRadius + 3 + 2 * 16 && kRingPositions % 16 == 0);

struct RowScratch {
    alignas(16) BYTE ring[kRingPositions * kLanes];
    alignas(16) BYTE out[16 * kLanes];  // 16 positions of means before they go back
    uint32_t sum[kLanes];
    int32_t diff[kLanes];
};

// Rows y0 .. y0 + 15 of `rows` (n >= 16 wide), position by position with the rows as lanes.
void BlurRowGroup(BYTE* rows, int n, int r, RowScratch& t)
{
    constexpr int L = kLanes;
    const size_t stride = size_t(n);
    auto at = [&](int p) { return t.ring + size_t(p & (kRingPositions - 1)) * L; };
    int filled = -(r + 1);  // next position to fill
    auto fillTo = [&](int end) {
        for (; filled < end && filled < 0; ++filled)
            for (int k = 0; k < L; ++k)
                at(filled)[k] = rows[k * stride];
        for (; filled < end && filled + 16 <= n; filled += 16)
            Transpose16(rows + filled, stride, at(filled), L);
        for (; filled < end && filled < n; ++filled)
            for (int k = 0; k < L; ++k)
                at(filled)[k] = rows[k * stride + filled];
        for (; filled < end; ++filled)
            std::memcpy(at(filled), at(n - 1), L);
    };
    // Means go back 16 positions at a time, behind every position still to be read.
    auto flush = [&](int x0, int count) {
        if (count == 16) {
            Transpose16(t.out, L, rows + x0, stride);
            return;
        }
        for (int j = 0; j < count; ++j)
            for (int k = 0; k < L; ++k)
                rows[k * stride + x0 + j] = t.out[j * L + k];
    };

    fillTo(r + 2);
    const Sums s{t.sum, t.diff};
    StartSums(s, L, r, at);
    const uint32_t mul = kTables.mul[r], shift = kTables.shift[r];
#ifdef ZELIM_STACKBLUR_SSE2
    const MulShift16 k(r);
    Lanes16 v;
    v.Load(s, 0);
#endif
    for (int x0 = 0; x0 < n - 1; x0 += 16) {
        const int x1 = std::min(x0 + 16, n - 1);
        fillTo(std::min(x1 + r + 2, n + r + 1));
        for (int x = x0; x < x1; ++x) {
#ifdef ZELIM_STACKBLUR_SSE2
            v.Step(k, t.out + (x - x0) * L, at(x + r + 2), at(x + 1), at(x - r));
#else
            StepLanes<L>(t.out + (x - x0) * L, at(x + r + 2), at(x + 1), at(x - r), s.sum,
                         s.diff, L, mul, shift);
#endif
        }
        if (x1 - x0 == 16)
            flush(x0, 16);
    }
#ifdef ZELIM_STACKBLUR_SSE2
    v.Store(s, 0);
#endif
    const int last = (n - 1) & ~15;  // the block holding position n - 1
    EmitLanes(t.out + (n - 1 - last) * L, s.sum, L, mul, shift);
    flush(last, n - last);
}

// One row on its own (rows left over after the groups, or narrower than 16).
void BlurRow(BYTE* row, int n, int r, BYTE* ext)
{
    const int pad = r + 1;
    std::fill(ext, ext + pad, row[0]);
    std::copy(row, row + n, ext + pad);
    std::fill(ext + pad + n, ext + 2 * pad + n, row[n - 1]);
    uint32_t sum;
    int32_t diff;
    const Sums s{&sum, &diff};
    StartSums(s, 1, r, [&](int i) { return ext + pad + i; });
    const uint32_t mul = kTables.mul[r], shift = kTables.shift[r];
    for (int x = 0; x < n - 1; ++x)
        StepLanes<1>(row + x, ext + pad + x + r + 2, ext + pad + x + 1, ext + pad + x - r, &sum,
                     &diff, 1, mul, shift);
    EmitLanes(row + n - 1, &sum, 1, mul, shift);
}

void BlurRows(BYTE* buffer, int width, int height, int r)
{
    const int groups = (height + kLanes - 1) / kLanes;
    ParallelRows(groups, [&](int g0, int g1) {
        std::unique_ptr<RowScratch> t;
        std::vector<BYTE> line;
        for (int g = g0; g < g1; ++g) {
            const int y0 = g * kLanes;
            if (y0 + kLanes <= height && width >= 16) {
                if (!t)
                    t.reset(new RowScratch);
                BlurRowGroup(buffer + size_t(y0) * width, width, r, *t);
                continue;
            }
            line.resize(size_t(width) + 2 * size_t(r + 1));
            for (int y = y0; y < std::min(height, y0 + kLanes); ++y)
                BlurRow(buffer + size_t(y) * width, width, r, line.data());
        }
    }, static_cast<int>(std::min<long long>(INT32_MAX, (long long)kLanes * width)));
}

// ---- columns --------------------------------------------------------------------------------

// Columns x0 .. x0 + w - 1 in place. The rows that leave the sums have already been
// overwritten, so a ring of r + 1 rows keeps their source bytes.
void BlurColumnStrip(BYTE* buffer, size_t stride, int height, int x0, int w, int r,
                     const Sums& s, BYTE* ring)
{
    const uint32_t mul = kTables.mul[r], shift = kTables.shift[r];
    auto src = [&](int y) { return buffer + size_t(std::clamp(y, 0, height - 1)) * stride + x0; };
    StartSums(s, w, r, src);
    for (int slot = 0; slot <= r; ++slot)
        std::memcpy(ring + size_t(slot) * w, src(0), size_t(w));
#ifdef ZELIM_STACKBLUR_SSE2
    const MulShift16 k(r);
    const int vectorLanes = w & ~15;
#else
    const int vectorLanes = 0;
#endif
    int slot = 0;  // ring slot of row y - r, which is also where row y + 1 goes
    for (int y = 0; y < height - 1; ++y) {
        slot = (slot == r) ? 0 : slot + 1;
        BYTE* old = ring + size_t(slot) * w;
        BYTE* out = buffer + size_t(y) * stride + x0;
        const BYTE* next = out + stride;
        const BYTE* lead = src(y + r + 2);
#ifdef ZELIM_STACKBLUR_SSE2
        for (int c = 0; c < vectorLanes; c += 16) {
            Lanes16 v;
            v.Load(s, c);
            const __m128i m = v.Step(k, out + c, lead + c, next + c, old + c);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(old + c), m);
            v.Store(s, c);
        }
#endif
        if (vectorLanes < w) {
            const Sums rest{s.sum + vectorLanes, s.diff + vectorLanes};
            StepLanes<0>(out + vectorLanes, lead + vectorLanes, next + vectorLanes,
                         old + vectorLanes, rest.sum, rest.diff, w - vectorLanes, mul, shift);
            std::memcpy(old + vectorLanes, next + vectorLanes, size_t(w - vectorLanes));
        }
    }
    EmitLanes(buffer + size_t(height - 1) * stride + x0, s.sum, w, mul, shift);
}

void BlurColumns(BYTE* buffer, int width, int height, int r)
{
    const int strips = (width + kStripWidth - 1) / kStripWidth;
    ParallelRows(strips, [&](int s0, int s1) {
        std::vector<uint32_t> sum(kStripWidth);
        std::vector<int32_t> diff(kStripWidth);
        std::vector<BYTE> ring(size_t(r + 1) * kStripWidth);
        const Sums s{sum.data(), diff.data()};
        for (int strip = s0; strip < s1; ++strip) {
            const int x0 = strip * kStripWidth;
            BlurColumnStrip(buffer, size_t(width), height, x0, std::min(kStripWidth, width - x0),
                            r, s, ring.data());
        }
    }, static_cast<int>(std::min<long long>(INT32_MAX, (long long)kStripWidth * height)));
}

}  // namespace

void CGaussianRecBlur::StackBlur8(BYTE* buffer, unsigned width, unsigned height,
                                  unsigned radiusX, unsigned radiusY)
{
    if (!buffer || width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (radiusX > 0)
        BlurRows(buffer, w, h, static_cast<int>(std::min<unsigned>(radiusX, kMaxRadius)));
    if (radiusY > 0)
        BlurColumns(buffer, w, h, static_cast<int>(std::min<unsigned>(radiusY, kMaxRadius)));
}
