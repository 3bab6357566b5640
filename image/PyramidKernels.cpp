// Reduce and expand steps of the pyramid: separable 1-4-6-4-1 sums in 32-bit integers over
// whole rows, vertical first into a line buffer, then horizontal. Rows are independent, so
// they are split over the cores.
#include "image/CLaplacePyramid.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Integer division truncating toward zero, by 256 and by 64.
inline int Div256(int s) { return (s + ((s >> 31) & 255)) >> 8; }
// The added 63 applies to negative sums only: -65 becomes -2 >> 6 = -1, where a plain shift would
// give -2. Rounding is therefore symmetric around zero.
inline int Div64(int s) { return (s + ((s >> 31) & 63)) >> 6; }

}  // namespace

// Halves a three-channel image, rounding odd sizes up: widths 5 and 6 both give 3. The destination
// must hold (height + 1) / 2 rows, since only its width is passed for checking. Returns false with
// nothing written when the arguments do not fit.
bool CLaplacePyramid::Reduce(const short* source, int width, int height, short* destination,
                             int destinationWidth)
{
    if (!source || !destination || width < 2 || height < 2 ||
        destinationWidth != (width + 1) / 2)
        return false;
    const int dw = destinationWidth, dh = (height + 1) / 2;
    const size_t srcStride = size_t(width) * 3;
    ParallelRows(dh, [&](int y0, int y1) {
        // Vertical sums of one source row with two edge pixels repeated on each side.
        std::vector<int> line((size_t(width) + 4) * 3);
        // Offset by two pixels of three values, so that t[-6] is the first element of the buffer.
        int* t = line.data() + 6;
        const int n = width * 3;
        for (int y = y0; y < y1; ++y) {
            const short* r[5];
            // Rows outside the image repeat the edge row: for y = 0 the five rows are 0, 0, 0, 1,
            // 2.
            for (int j = 0; j < 5; ++j)
                r[j] = source + size_t(std::clamp(2 * y + j - 2, 0, height - 1)) * srcStride;
            for (int u = 0; u < n; ++u)
                t[u] = r[0][u] + 4 * (r[1][u] + r[3][u]) + 6 * r[2][u] + r[4][u];
            // Must follow the vertical sums, because it repeats the finished first and last pixels
            // into the padding.
            for (int c = 0; c < 3; ++c) {
                t[c - 6] = t[c - 3] = t[c];
                t[n + c] = t[n + 3 + c] = t[n - 3 + c];
            }
            short* d = destination + size_t(y) * dw * 3;
            for (int x = 0; x < dw; ++x) {
                // Coarse column x is centred on fine column 2x, which is six values per step. A
                // flat 100 becomes 1600 after the vertical sums and 25600 after the horizontal
                // ones, and dividing by 256 gives 100 again.
                const int* p = t + 6 * x;
                for (int c = 0; c < 3; ++c)
                    d[3 * x + c] = static_cast<short>(
                        Div256(p[c - 6] + 4 * (p[c - 3] + p[c + 3]) + 6 * p[c] + p[c + 6]));
            }
        }
    }, width * 2);
    return true;
}

namespace {

// One fine row: V holds the vertical sums of the coarse columns, NC values per column, with a
// zero column before and after, so missing neighbours add nothing; the weights that fall
// inside give the divisor (64 everywhere but the borders).
template <int NC>
void ExpandRow(const int* V, short* fine, int fineWidth, int coarseWidth, int verticalWeight,
               int mode, int stride)
{
    // Mode 0 subtracts the expanded coarse image from fine, any other mode adds it. Both compute
    // the same value, so adding undoes a subtraction made with the same coarse data.
    const int sign = mode == 0 ? -1 : 1;
    auto put = [&](int x, int c, int e) {
        short& f = fine[size_t(x) * stride + c];
        f = static_cast<short>(f + sign * e);
    };
    // Even positions sit on a coarse column and weigh it and its neighbours 1-6-1; odd ones lie
    // between two columns and weigh them 4-4.
    auto border = [&](int x) {
        const int i = x >> 1;
        const int* v = V + size_t(i + 1) * NC;
        int hw;
        if ((x & 1) == 0)
            hw = 6 + (i > 0) + (i + 1 < coarseWidth);
        else
            hw = 4 + 4 * (i + 1 < coarseWidth);
        // Dividing by the weights actually present keeps flat areas flat. In the top left corner
        // both weights are 7: a flat 10 gives a vertical sum of 70, then 6 * 70 + 70 = 490, and
        // 490 / 49 = 10.
        const int divisor = hw * verticalWeight;
        for (int c = 0; c < NC; ++c) {
            const int s = (x & 1) == 0 ? v[c - NC] + 6 * v[c] + v[c + NC] : 4 * (v[c] + v[c + NC]);
            put(x, c, s / divisor);
        }
    };
    // x = 0 and the last two positions may miss neighbours; the rest have all of them.
    const int innerEnd = 2 * coarseWidth - 2;
    border(0);
    // A full vertical weight makes every inner divisor 8 * 8 = 64, so the shift in Div64 can
    // replace the division. Other rows need the general divisor throughout.
    if (verticalWeight == 8) {
        for (int x = 1; x < innerEnd; ++x) {
            const int* v = V + size_t((x >> 1) + 1) * NC;
            short* f = fine + size_t(x) * stride;
            if ((x & 1) == 0) {
                for (int c = 0; c < NC; ++c)
                    f[c] = static_cast<short>(f[c] + sign * Div64(v[c - NC] + 6 * v[c] + v[c + NC]));
            } else {
                for (int c = 0; c < NC; ++c)
                    f[c] = static_cast<short>(f[c] + sign * Div64(4 * (v[c] + v[c + NC])));
            }
        }
    } else {
        for (int x = 1; x < innerEnd; ++x)
            border(x);
    }
    for (int x = std::max(1, innerEnd); x < fineWidth; ++x)
        border(x);
}

// Builds the vertical sums for each fine row and passes them to ExpandRow. NC values per pixel are
// processed, while stride is the distance between pixels, so one channel can be handled inside
// interleaved data.
template <int NC>
void ExpandImpl(const short* coarse, int cw, int ch, short* fine, int fw, int fh, int mode,
                int stride)
{
    const size_t coarseStride = size_t(cw) * stride, fineStride = size_t(fw) * stride;
    ParallelRows(fh, [&](int y0, int y1) {
        std::vector<int> line((size_t(cw) + 2) * NC, 0);
        int* V = line.data();
        // Skips the leading zero column. Only cw columns from here are rewritten per row, so the
        // zeros on both sides last for the whole range.
        int* v = V + NC;
        for (int y = y0; y < y1; ++y) {
            // Fine row 4 sits on coarse row 2 and uses rows 1, 2 and 3 with weights 1-6-1; fine
            // row 5 lies between rows 2 and 3 and takes each four times.
            const int j = y >> 1;
            int vw;
            const short* r0 = coarse + size_t(j) * coarseStride;
            if ((y & 1) == 0) {
                const short* up = j > 0 ? r0 - coarseStride : nullptr;
                const short* down = j + 1 < ch ? r0 + coarseStride : nullptr;
                // A missing row is left out of both the sum and the weight, so the top row has
                // weight 7.
                vw = 6 + (up != nullptr) + (down != nullptr);
                for (int i = 0; i < cw; ++i) {
                    const short* a = r0 + size_t(i) * stride;
                    for (int c = 0; c < NC; ++c)
                        v[i * NC + c] = 6 * a[c];
                }
                for (const short* r : {up, down}) {
                    if (!r)
                        continue;
                    for (int i = 0; i < cw; ++i) {
                        const short* a = r + size_t(i) * stride;
                        for (int c = 0; c < NC; ++c)
                            v[i * NC + c] += a[c];
                    }
                }
            } else {
                const short* down = j + 1 < ch ? r0 + coarseStride : nullptr;
                vw = 4 + 4 * (down != nullptr);
                for (int i = 0; i < cw; ++i) {
                    const short* a = r0 + size_t(i) * stride;
                    const short* b = down ? down + size_t(i) * stride : nullptr;
                    for (int c = 0; c < NC; ++c)
                        v[i * NC + c] = 4 * (a[c] + (b ? b[c] : 0));
                }
            }
            ExpandRow<NC>(V, fine + size_t(y) * fineStride, fw, cw, vw, mode, stride);
        }
    }, fw);
}

}  // namespace

// Accepts exactly the two fine sizes that Reduce would halve to the coarse one, 2n and 2n - 1.
// Other sizes, or more channels than stride, leave fine unchanged.
void ExpandChannels(const short* coarse, int coarseWidth, int coarseHeight, short* fine,
                    int fineWidth, int fineHeight, int mode, int stride, int channels)
{
    if (!coarse || !fine || coarseWidth < 2 || coarseHeight < 2 || channels < 1 ||
        channels > stride || (fineWidth != 2 * coarseWidth && fineWidth != 2 * coarseWidth - 1) ||
        (fineHeight != 2 * coarseHeight && fineHeight != 2 * coarseHeight - 1))
        return;
    // Three channels share one pass; any other count runs one pass per channel, with both pointers
    // shifted to that channel.
    if (channels == 3)
        ExpandImpl<3>(coarse, coarseWidth, coarseHeight, fine, fineWidth, fineHeight, mode, stride);
    else
        for (int c = 0; c < channels; ++c)
            ExpandImpl<1>(coarse + c, coarseWidth, coarseHeight, fine + c, fineWidth, fineHeight,
                          mode, stride);
}
