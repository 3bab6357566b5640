// Stack blur: the triangle-weighted mean over 2r + 1 samples, edges repeated outward, as
// (sum x multiplier[r]) >> shift[r]. Both passes keep running sums, so the cost per pixel does
// not depend on the radius. Rows run one line at a time; columns run in strips of adjacent
// columns so the sums of a whole strip update together.
#include "image/CGaussianRecBlur.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMaxRadius = 254;
constexpr int kStripWidth = 256;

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

// S(x + 1) = S(x) + in(x) - out(x), in(x) the box of the r + 1 samples after x, out(x) the
// box of x and the r samples before it; `ext` is the line with r + 1 edge copies each side.
void BlurRow(BYTE* row, int n, int r, BYTE* ext)
{
    const int pad = r + 1;
    std::fill(ext, ext + pad, row[0]);
    std::copy(row, row + n, ext + pad);
    std::fill(ext + pad + n, ext + 2 * pad + n, row[n - 1]);
    const uint32_t mul = kTables.mul[r], shift = kTables.shift[r];
    uint32_t sum = 0, boxIn = 0, boxOut = 0;
    for (int i = -r; i <= r; ++i)
        sum += uint32_t(r + 1 - (i < 0 ? -i : i)) * ext[pad + i];
    for (int i = 1; i <= r + 1; ++i)
        boxIn += ext[pad + i];
    boxOut = uint32_t(r + 1) * ext[pad];
    const BYTE* lead = ext + pad + r + 2;  // enters boxIn
    const BYTE* mid = ext + pad + 1;       // leaves boxIn, enters boxOut
    const BYTE* tail = ext + pad - r;      // leaves boxOut
    for (int x = 0; x < n - 1; ++x) {
        row[x] = static_cast<BYTE>((sum * mul) >> shift);
        sum += boxIn - boxOut;
        const uint32_t m = mid[x];
        boxIn += lead[x] - m;
        boxOut += m - tail[x];
    }
    row[n - 1] = static_cast<BYTE>((sum * mul) >> shift);
}

void BlurRows(BYTE* buffer, int width, int height, int r)
{
    ParallelRows(height, [&](int y0, int y1) {
        std::vector<BYTE> ext(size_t(width) + 2 * (r + 1));
        for (int y = y0; y < y1; ++y)
            BlurRow(buffer + size_t(y) * width, width, r, ext.data());
    }, width);
}

// Columns x0 .. x0 + w - 1: the same recurrence with one sum per column. The r + 1 source
// rows that leave boxOut have already been overwritten, so a ring keeps them.
void BlurColumnStrip(BYTE* buffer, size_t stride, int height, int x0, int w, int r,
                     uint32_t* sums, BYTE* ring)
{
    uint32_t* sum = sums;
    uint32_t* boxIn = sums + w;
    uint32_t* boxOut = sums + 2 * w;
    const uint32_t mul = kTables.mul[r], shift = kTables.shift[r];
    auto src = [&](int y) { return buffer + size_t(std::clamp(y, 0, height - 1)) * stride + x0; };
    const BYTE* first = src(0);
    for (int k = 0; k < w; ++k) {
        sum[k] = uint32_t(r + 1) * first[k];
        boxIn[k] = 0;
        boxOut[k] = uint32_t(r + 1) * first[k];
    }
    for (int i = 1; i <= r + 1; ++i) {
        const BYTE* s = src(i);
        const uint32_t weight = uint32_t(r + 1 - i);
        for (int k = 0; k < w; ++k) {
            sum[k] += weight * (s[k] + first[k]);  // rows i and -i (the latter clamped to 0)
            boxIn[k] += s[k];
        }
    }
    for (int slot = 0; slot <= r; ++slot)
        std::copy(first, first + w, ring + size_t(slot) * w);
    int slot = 0;  // ring slot of row y - r, which is also where row y + 1 goes
    for (int y = 0;; ++y) {
        BYTE* out = buffer + size_t(y) * stride + x0;
        for (int k = 0; k < w; ++k)
            out[k] = static_cast<BYTE>((sum[k] * mul) >> shift);
        if (y == height - 1)
            break;
        slot = (slot == r) ? 0 : slot + 1;
        const BYTE* lead = src(y + r + 2);
        const BYTE* next = buffer + size_t(y + 1) * stride + x0;
        BYTE* old = ring + size_t(slot) * w;
        for (int k = 0; k < w; ++k) {
            const uint32_t m = next[k];
            sum[k] += boxIn[k] - boxOut[k];
            boxIn[k] += lead[k] - m;
            boxOut[k] += m - old[k];
            old[k] = static_cast<BYTE>(m);
        }
    }
}

void BlurColumns(BYTE* buffer, int width, int height, int r)
{
    const int strips = (width + kStripWidth - 1) / kStripWidth;
    ParallelRows(strips, [&](int s0, int s1) {
        std::vector<uint32_t> sums(3 * kStripWidth);
        std::vector<BYTE> ring(size_t(r + 1) * kStripWidth);
        for (int s = s0; s < s1; ++s) {
            const int x0 = s * kStripWidth;
            BlurColumnStrip(buffer, size_t(width), height, x0, std::min(kStripWidth, width - x0), r,
                            sums.data(), ring.data());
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
