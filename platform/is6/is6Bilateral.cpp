// _is6_BilateralFilterImage: edge-preserving smoothing of 8-bit images. Small spatial reaches
// run a direct window; larger ones a bilateral grid (splat, blur, trilinear slice), whose cost
// does not grow with the radius.
#include "platform/is6/is6Filters.h"

#include "platform/base/NumberCasts.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Smooths the first three bytes of each pixel as independent channels, weighting neighbours by
// distance and by difference in value, and copies a fourth byte unchanged. The entry point checks
// its arguments, turns them into a spatial and a range sigma in an order that depends on the pixel
// size, and detaches the source if the buffers overlap. A Plane then carries one channel at a time
// to a plain copy, the direct window or the grid. One grid serves all three channels in turn, so
// each run has to start by clearing it.
constexpr double kRangeSigmaPerStrength = 1.28;
constexpr double kRangeSigmaPerAmount = 0.3;
constexpr double kRadiusDivisor = 400.0;
constexpr double kDirectWindowLimit = 3.0;  // spatial sigmas below this use the direct window
constexpr int kGridPad = 2;                 // the 5-tap blur reads two cells beyond the data

// One channel of an interleaved picture: step is the bytes per pixel and channel the byte offset
// within a pixel. The buffers are borrowed, and the filters expect src and dst not to overlap.
struct Plane {
    const BYTE* src;
    BYTE* dst;
    size_t srcRow, dstRow;
    int width, height, step, channel;
};

void CopyRows(const Plane& p)
{
    ParallelRows(p.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = p.src + (size_t)y * p.srcRow + p.channel;
            BYTE* d = p.dst + (size_t)y * p.dstRow + p.channel;
            for (int x = 0; x < p.width; ++x)
                d[(size_t)x * p.step] = s[(size_t)x * p.step];
        }
    }, p.width);
}

// dst = src (or zeros without src) over n floats, split over the cores: a full-size grid is
// hundreds of megabytes.
void CopyFloats(float* dst, const float* src, size_t n)
{
    constexpr size_t kPiece = 1 << 16;
    const int pieces = (int)((n + kPiece - 1) / kPiece);
    ParallelRows(pieces, [&](int a, int b) {
        // The last piece is cut to n: 100000 floats make two pieces, 0 to 65536 and 65536 to
        // 100000.
        const size_t from = (size_t)a * kPiece, to = std::min(n, (size_t)b * kPiece);
        if (src)
            std::memcpy(dst + from, src + from, (to - from) * sizeof(float));
        else
            std::fill(dst + from, dst + to, 0.0f);
    }, (int)kPiece);
}

void DirectWindow(const Plane& p, double sigmaS, double sigmaR)
{
    // Reaching two sigmas bounds the work: sigmas here run from 0.5 to just under 3, so r is 1 to
    // 6 and the window at most 13 x 13.
    const int r = std::max(1, (int)std::ceil(2 * sigmaS));
    const int side = 2 * r + 1;
    std::vector<float> spatial((size_t)side * side);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            spatial[(size_t)(dy + r) * side + dx + r] =
                (float)std::exp(-(dx * dx + dy * dy) / (2 * sigmaS * sigmaS));
    // Indexed by the absolute level difference, so no exponential is computed per pixel. With
    // sigmaR 10 a neighbour 20 levels away weighs exp(-2), about 0.14. sigmaR must not be zero;
    // the identity test keeps it at 0.5 or more.
    float range[256];
    for (int d = 0; d < 256; ++d)
        range[d] = (float)std::exp(-(d * d) / (2 * sigmaR * sigmaR));

    ParallelRows(p.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // At the borders the window is clipped rather than padded; dividing by the weights
            // actually summed keeps the brightness right there.
            const int ya = std::max(0, y - r), yb = std::min(p.height - 1, y + r);
            BYTE* d = p.dst + (size_t)y * p.dstRow + p.channel;
            const BYTE* centreRow = p.src + (size_t)y * p.srcRow + p.channel;
            for (int x = 0; x < p.width; ++x) {
                const int c = centreRow[(size_t)x * p.step];
                const int xa = std::max(0, x - r), xb = std::min(p.width - 1, x + r);
                float sum = 0, weight = 0;
                for (int yy = ya; yy <= yb; ++yy) {
                    const BYTE* s = p.src + (size_t)yy * p.srcRow + p.channel;
                    // Indexed from the window's own row: a pointer moved back by x would
                    // leave the table before it comes back.
                    const float* sw = &spatial[(size_t)(yy - y + r) * side];
                    for (int xx = xa; xx <= xb; ++xx) {
                        const int v = s[(size_t)xx * p.step];
                        const float w = sw[xx - x + r] * range[std::abs(v - c)];
                        sum += w * v;
                        weight += w;
                    }
                }
                // weight cannot be zero, because the centre pixel itself contributes 1.
                d[(size_t)x * p.step] = (BYTE)ClampedInt(sum / weight + 0.5f, 0, 255);
            }
        }
    }, p.width, 4096);
}

// One channel through a grid of (value sum, weight) cells spaced sigmaS pixels and sigmaR levels.
class BilateralGrid {
public:
    BilateralGrid(int width, int height, double sigmaS, double sigmaR)
        : m_sigmaS(sigmaS), m_sigmaR(sigmaR)
    {
        // Per axis: the cells the data spans plus the padding on both sides. For 1200 x 800 pixels
        // with sigmas 6 and 12.8 this gives 204 x 138 x 24 cells. Rounding in Splat can land one
        // cell past the truncated quotient, and Slice reads the cell after its own; the padding
        // holds both.
        m_gw = (int)((width - 1) / sigmaS) + 1 + 2 * kGridPad;
        m_gh = (int)((height - 1) / sigmaS) + 1 + 2 * kGridPad;
        m_gd = (int)(255 / sigmaR) + 1 + 2 * kGridPad;
        // Not cleared here: each run clears the cells over the cores, and the scratch copy is
        // written whole before it is read.
        m_size = (size_t)m_gw * m_gh * m_gd * 2;
        m_cells.reset(new float[m_size]);
        m_scratch.reset(new float[m_size]);
    }

    void Run(const Plane& p)
    {
        CopyFloats(m_cells.get(), nullptr, m_size);
        Splat(p);
        Blur();
        Slice(p);
    }

private:
    // x varies fastest, then y, then z, and the factor 2 is for the (value sum, weight) pair.
    // BlurAxis and Slice build their strides on this layout, so they must change together with it.
    // The cast comes first so that the whole product is computed in size_t.
    size_t Cell(int x, int y, int z) const { return (((size_t)z * m_gh + y) * m_gw + x) * 2; }

    void Splat(const Plane& p)
    {
        std::vector<int> gx(p.width);
        for (int x = 0; x < p.width; ++x)
            gx[x] = (int)(x / m_sigmaS + 0.5) + kGridPad;
        int gz[256];
        for (int v = 0; v < 256; ++v)
            gz[v] = (int)(v / m_sigmaR + 0.5) + kGridPad;
        // The rows of one grid row add into that grid row's cells only: bands of whole grid
        // rows add every cell's values in the same order as one pass down the picture.
        std::vector<int> firstRow((size_t)m_gh + 1, p.height);
        // Walking upwards leaves the smallest y of each grid row in its entry. The pass after it
        // gives grid rows without pixels, such as the padding, the start of the next one, so their
        // range is empty. Height 10 with sigmaS 4 gives 0, 0, 0, 2, 6, 10, 10, 10.
        for (int y = p.height - 1; y >= 0; --y)
            firstRow[(size_t)GridRow(y)] = y;
        for (int g = m_gh - 1; g >= 0; --g)
            firstRow[(size_t)g] = std::min(firstRow[(size_t)g], firstRow[(size_t)g + 1]);
        // One unit of work here is a grid row, which covers about sigmaS picture rows, so the
        // per-unit cost handed to ParallelRows is scaled to match.
        const int rowsPerCell = std::max(1, (int)std::ceil(m_sigmaS));
        ParallelRows(m_gh, [&](int g0, int g1) {
            for (int y = firstRow[(size_t)g0]; y < firstRow[(size_t)g1]; ++y) {
                const int gy = GridRow(y);
                const BYTE* s = p.src + (size_t)y * p.srcRow + p.channel;
                for (int x = 0; x < p.width; ++x) {
                    const int v = s[(size_t)x * p.step];
                    float* cell = &m_cells[Cell(gx[x], gy, gz[v])];
                    cell[0] += (float)v;
                    cell[1] += 1.0f;
                }
            }
        }, p.width * rowsPerCell);
    }

    int GridRow(int y) const { return (int)(y / m_sigmaS + 0.5) + kGridPad; }

    // [1 4 6 4 1] / 16 along each axis: a Gaussian of one cell, i.e. sigmaS and sigmaR.
    void Blur()
    {
        BlurAxis(1, m_gw);
        BlurAxis((size_t)m_gw, m_gh);
        BlurAxis((size_t)m_gw * m_gh, m_gd);
    }

    // Blurs along the axis whose neighbouring cells lie stride cells apart and which has length
    // cells. It reads from a copy because each output needs the unblurred values of cells on both
    // sides.
    void BlurAxis(size_t stride, int length)
    {
        const size_t total = (size_t)m_gw * m_gh * m_gd;
        CopyFloats(m_scratch.get(), m_cells.get(), m_size);
        const float* in = m_scratch.get();
        float* out = m_cells.get();
        const int span = m_gh * m_gd;  // one band unit: a row of x cells in a (y, z) pair
        ParallelRows(span, [&](int r0, int r1) {
            for (size_t i = (size_t)r0 * m_gw; i < (size_t)r1 * m_gw && i < total; ++i) {
                // Recovers the position along the blurred axis from the flat index. Without the
                // range check on q, a tap at the end of a row would run into the next row.
                const int pos = (int)((i / stride) % (size_t)length);
                float v = 0, w = 0;
                static const float k[5] = {1 / 16.f, 4 / 16.f, 6 / 16.f, 4 / 16.f, 1 / 16.f};
                for (int t = -2; t <= 2; ++t) {
                    const int q = pos + t;
                    if (q < 0 || q >= length)
                        continue;
                    const float* c = in + (i + (ptrdiff_t)t * (ptrdiff_t)stride) * 2;
                    // Sums and weights get the same taps, so a tap dropped at the grid's edge, or
                    // an empty cell, does not darken the quotient taken in Slice.
                    v += k[t + 2] * c[0];
                    w += k[t + 2] * c[1];
                }
                out[i * 2] = v;
                out[i * 2 + 1] = w;
            }
        }, m_gw, 1 << 14);
    }

    // Reads the blurred grid at each pixel's exact position and level, interpolating between the
    // eight surrounding cells. The level comes from the source pixel, so pixels on either side of
    // an edge read different layers and do not mix much.
    void Slice(const Plane& p)
    {
        std::vector<int> ix(p.width);
        std::vector<float> fx(p.width);
        for (int x = 0; x < p.width; ++x) {
            const double g = x / m_sigmaS + kGridPad;
            ix[x] = (int)g;
            fx[x] = (float)(g - ix[x]);
        }
        int iz[256];
        float fz[256];
        for (int v = 0; v < 256; ++v) {
            const double g = v / m_sigmaR + kGridPad;
            iz[v] = (int)g;
            fz[v] = (float)(g - iz[v]);
        }
        const size_t dx = 2, dy = (size_t)m_gw * 2, dz = (size_t)m_gw * m_gh * 2;
        const float* cells = m_cells.get();
        ParallelRows(p.height, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const double gyd = y / m_sigmaS + kGridPad;
                const int iy = (int)gyd;
                const float fy = (float)(gyd - iy);
                const BYTE* s = p.src + (size_t)y * p.srcRow + p.channel;
                BYTE* d = p.dst + (size_t)y * p.dstRow + p.channel;
                for (int x = 0; x < p.width; ++x) {
                    const int v = s[(size_t)x * p.step];
                    const float* c = cells + Cell(ix[x], iy, iz[v]);
                    const float ax = fx[x], az = fz[v];
                    float acc[2];
                    // Sum and weight are interpolated separately and divided only afterwards;
                    // dividing per cell would fail on empty cells and give sparse ones too much
                    // say.
                    for (int k = 0; k < 2; ++k) {
                        const float c00 = c[k] + (c[k + dx] - c[k]) * ax;
                        const float c10 = c[k + dy] + (c[k + dy + dx] - c[k + dy]) * ax;
                        const float c01 = c[k + dz] + (c[k + dz + dx] - c[k + dz]) * ax;
                        const float c11 =
                            c[k + dz + dy] + (c[k + dz + dy + dx] - c[k + dz + dy]) * ax;
                        const float l0 = c00 + (c10 - c00) * fy;
                        const float l1 = c01 + (c11 - c01) * fy;
                        acc[k] = l0 + (l1 - l0) * az;
                    }
                    // Where almost no weight was gathered the quotient would be meaningless, so
                    // the pixel keeps its value.
                    const float out = acc[1] > 1e-6f ? acc[0] / acc[1] : (float)v;
                    d[(size_t)x * p.step] = (BYTE)ClampedInt(out + 0.5f, 0, 255);
                }
            }
        }, p.width);
    }

    double m_sigmaS, m_sigmaR;
    int m_gw = 0, m_gh = 0, m_gd = 0;
    size_t m_size = 0;
    std::unique_ptr<float[]> m_cells, m_scratch;
};

// Spatial and range sigmas, and whether the call copies, for the two argument orders.
struct Sigmas {
    double spatial, range;
    bool identity;
};

// The reach scales with the longer side: radius 2 gives sigma 2 on a 400 pixel picture (direct
// window) and 6 on a 1200 pixel one (grid). Edge mode 1 halves the range sigma, which preserves
// weaker edges.
Sigmas ImageOrder(UINT width, UINT height, int radius, int edgeMode, double strength)
{
    Sigmas s;
    s.spatial = std::max(0.5, radius * (double)std::max(width, height) / kRadiusDivisor);
    s.range = strength * kRangeSigmaPerStrength * (edgeMode == 1 ? 0.5 : 1.0);
    // Written as a negation so that a NaN strength also ends in a plain copy.
    s.identity = radius <= 0 || !(strength > 0) || s.range < 0.5;
    return s;
}

// Here the radius is in pixels and independent of the picture size: 5 gives sigma 2.5, 6 gives 3
// and so the grid. Amount 1 yields a range sigma of 0.3 and only copies; in edge mode 1 amounts up
// to 3 do.
Sigmas PixelOrder(int amount, int edgeMode, double radiusPixels)
{
    Sigmas s;
    s.spatial = std::max(0.5, radiusPixels * 0.5);
    s.range = amount * kRangeSigmaPerAmount * (edgeMode == 1 ? 0.5 : 1.0);
    s.identity = !(radiusPixels > 0) || amount <= 0 || s.range < 0.5;
    return s;
}

}  // namespace

BOOL _is6_BilateralFilterImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                               UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, int first,
                               int edgeMode, double third, UINT)
{
    // Sizes must fit the int fields of Plane. The row checks multiply in 64 bits, since in 32 bits
    // a width of 0x40000001 at 4 bytes would wrap to 4 and pass.
    if (!src || !dst || width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        srcRowBytes < (unsigned long long)width * bytesPerPixel ||
        dstRowBytes < (unsigned long long)width * bytesPerPixel)
        return FALSE;

    // The meaning of first and third depends on the pixel size: radius and strength for 3 bytes,
    // amount and radius in pixels for 4.
    const Sigmas sigmas = bytesPerPixel == 3 ? ImageOrder(width, height, first, edgeMode, third)
                                             : PixelOrder(first, edgeMode, third);
    const UINT filtered = 3;  // a fourth byte is copied

    // The direct window reads neighbours after writing: filter from a copy when they overlap.
    std::vector<BYTE> copy;
    const BYTE* srcEnd = src + (size_t)(height - 1) * srcRowBytes + (size_t)width * bytesPerPixel;
    const BYTE* dstEnd = dst + (size_t)(height - 1) * dstRowBytes + (size_t)width * bytesPerPixel;
    if (src < dstEnd && dst < srcEnd) {
        // The copy keeps the source's row length, so srcRowBytes stays valid for it. It has to be
        // made before the first write to dst, including that of the fourth byte.
        copy.assign(src, srcEnd);
        src = copy.data();
    }

    Plane p{src, dst, srcRowBytes, dstRowBytes, (int)width, (int)height, (int)bytesPerPixel, 0};
    for (UINT c = filtered; c < bytesPerPixel; ++c) {
        p.channel = (int)c;
        CopyRows(p);
    }
    if (sigmas.identity) {
        for (UINT c = 0; c < filtered; ++c) {
            p.channel = (int)c;
            CopyRows(p);
        }
        return TRUE;
    }
    if (sigmas.spatial < kDirectWindowLimit) {
        for (UINT c = 0; c < filtered; ++c) {
            p.channel = (int)c;
            DirectWindow(p, sigmas.spatial, sigmas.range);
        }
        return TRUE;
    }
    BilateralGrid grid((int)width, (int)height, sigmas.spatial, sigmas.range);
    for (UINT c = 0; c < filtered; ++c) {
        p.channel = (int)c;
        grid.Run(p);
    }
    return TRUE;
}
