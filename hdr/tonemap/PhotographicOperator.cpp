// Local photographic tone reproduction over a square Gaussian pyramid of the key-scaled
// luminance.
#include "hdr/tonemap/PhotographicOperator.h"

#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr double kKernel[5] = {0.05, 0.25, 0.4, 0.25, 0.05};
constexpr double kLogOffset = 1e-5;
constexpr double kActivityThreshold = 0.05;
constexpr uint64_t kMaxBytes = uint64_t(1) << 39;
constexpr int kMinBandPixels = 16384;

// One pyramid level: a square of side cells, of which only the rows and columns that can hold
// anything but zero are stored (the part of the square past the image's margin is zero).
struct Level {
    int side = 0;
    int rows = 0, cols = 0;  // stored extent, row stride cols
    std::unique_ptr<double[]> cells;
    double At(int r, int c) const { return cells[(size_t)r * cols + c]; }
};

// Call state: parameters, the input's scale to the key and the pyramid.
struct Photographic {
    const float* input = nullptr;
    int width = 0, height = 0;
    double key = 0;
    double logAverage = 1;
    std::vector<Level> levels;

    // The luminance scaled so that the log average lands on the key.
    double Scaled(int x, int y) const
    {
        return key * input[(size_t)y * width + x] / logAverage;
    }
};

// Levels of a pyramid over a plane whose larger side is m: floor(log2(m - 0.5)) + 1, none
// for m = 1.
int LevelCount(int m)
{
    return m > 1 ? (int)std::floor(std::log(m - 0.5) / std::log(2.0)) + 1 : 0;
}

// Stored extent of each level along one side of the image.
std::vector<int> StoredExtents(int imageExtent, int count, int topSide)
{
    std::vector<int> extents(count);
    int source = imageExtent;
    for (int i = 0; i < count; ++i) {
        const int side = topSide >> i;
        extents[i] = std::min(side, (source + 1) / 2 + 1);  // cells 2r - 2 <= source - 1
        source = extents[i];
    }
    return extents;
}

bool AllocateLevels(Photographic& p)
{
    const int count = LevelCount(std::max(p.width, p.height));
    if (count == 0)
        return true;
    const int top = 1 << (count - 1);
    const std::vector<int> rows = StoredExtents(p.height, count, top);
    const std::vector<int> cols = StoredExtents(p.width, count, top);
    uint64_t bytes = 0;
    for (int i = 0; i < count; ++i)
        bytes += uint64_t(rows[i]) * uint64_t(cols[i]) * sizeof(double);
    if (bytes > kMaxBytes)
        return false;
    p.levels.resize(count);
    for (int i = 0; i < count; ++i) {
        Level& l = p.levels[i];
        l.side = top >> i;
        l.rows = rows[i];
        l.cols = cols[i];
        l.cells.reset(new (std::nothrow) double[(size_t)l.rows * l.cols]);
        if (!l.cells)
            return false;
    }
    return true;
}

double GeometricMeanLuminance(const FloatPlane& plane)
{
    const int w = plane.width, h = plane.height;
    const int bands = ParallelBandCount(h, w, kMinBandPixels);
    std::vector<double> sums(bands, 0.0);
    ParallelRowsIndexed(h, [&](int band, int y0, int y1) {
        double sum = 0;
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
            sum += std::log((double)plane.cells[i] + kLogOffset);
        sums[band] = sum;
    }, w, kMinBandPixels);
    double total = 0;
    for (double s : sums)
        total += s;
    return std::exp(total / ((double)w * h));
}

// Cell (r, c) = sum of w[a] w[b] S(2r - 2 + b, 2c - 2 + a), samples outside the source zero;
// filtered down the columns first, then along the rows.
template <typename Source>
void Reduce(Level& dst, int srcRows, int srcCols, Source src)
{
    ParallelRows(dst.rows, [&](int r0, int r1) {
        std::vector<double> column((size_t)srcCols);
        for (int r = r0; r < r1; ++r) {
            const int top = 2 * r - 2;
            for (int c = 0; c < srcCols; ++c) {
                double v = 0;
                for (int b = 0; b < 5; ++b) {
                    const int y = top + b;
                    if (y >= 0 && y < srcRows)
                        v += kKernel[b] * src(y, c);
                }
                column[c] = v;
            }
            double* out = dst.cells.get() + (size_t)r * dst.cols;
            for (int c = 0; c < dst.cols; ++c) {
                const int left = 2 * c - 2;
                double v = 0;
                for (int a = 0; a < 5; ++a) {
                    const int x = left + a;
                    if (x >= 0 && x < srcCols)
                        v += kKernel[a] * column[x];
                }
                out[c] = v;
            }
        }
    }, std::max(1, srcCols), kMinBandPixels);
}

void MakeScalePyramid(Photographic& p)
{
    for (size_t i = 0; i < p.levels.size(); ++i) {
        Level& level = p.levels[i];
        if (i == 0) {
            Reduce(level, p.height, p.width, [&](int y, int x) { return p.Scaled(x, y); });
        } else {
            const Level& src = p.levels[i - 1];
            Reduce(level, src.rows, src.cols, [&](int y, int x) { return src.At(y, x); });
        }
    }
}

// Level k >= 1 reads pyramid level k - 1 bilinearly, cells 2^k pixels apart; the last cell of
// a side has no right or lower neighbour to blend with. A row's cells are fixed per level.
struct LevelRow {
    const double* upper = nullptr;  // cell row e
    const double* lower = nullptr;  // cell row e + 1, or e on the last row
    double v = 0;                   // vertical fraction
    int side = 0;
    int shift = 0;
    double inverseCell = 0;  // 1 / 2^k, exact

    double At(int x) const
    {
        const int a = std::min(x >> shift, side - 1);
        const int a1 = a + 1 == side ? a : a + 1;
        const double u = (x - (a << shift)) * inverseCell;
        return (u * upper[a1] + (1 - u) * upper[a]) * (1 - v) +
               (u * lower[a1] + (1 - u) * lower[a]) * v;
    }
};

LevelRow RowOf(const Photographic& p, int y, int k)
{
    const Level& l = p.levels[k - 1];
    LevelRow row;
    const int e = std::min(y >> k, l.side - 1);
    const int e1 = e + 1 == l.side ? e : e + 1;
    row.upper = l.cells.get() + (size_t)e * l.cols;
    row.lower = l.cells.get() + (size_t)e1 * l.cols;
    row.inverseCell = 1.0 / (1 << k);
    row.v = (y - (e << k)) * row.inverseCell;
    row.side = l.side;
    row.shift = k;
    return row;
}

void CompressLocalContrast(const Photographic& p, float* out, int outStride, double key,
                           double phi, int scales, int lowestScale, int highestScale)
{
    const int last = scales - 1;
    const int levelCount = (int)p.levels.size();
    // Surround term of the activity per tested scale.
    const double logLo = std::log((double)lowestScale), logHi = std::log((double)highestScale);
    std::vector<double> surround(std::max(0, std::min(last, levelCount)) + 1);
    for (size_t h = 0; h < surround.size(); ++h) {
        const double s = std::exp((double)h / scales * (logHi - logLo) + logLo);
        surround[h] = std::pow(2.0, phi) * key / (s * s);
    }
    // Levels a pixel can read: 1 .. min(last, level count), and level count itself.
    const int topRead = last > 0 ? std::min(std::max(last, 0), levelCount) : 0;
    ParallelRows(p.height, [&](int y0, int y1) {
        std::vector<LevelRow> rows((size_t)topRead + 1);
        for (int y = y0; y < y1; ++y) {
            for (int k = 1; k <= topRead; ++k)
                rows[k] = RowOf(p, y, k);
            auto sample = [&](int x, int k, double own) { return k == 0 ? own : rows[k].At(x); };
            float* row = out + (size_t)y * outStride;
            for (int x = 0; x < p.width; ++x) {
                const double own = p.Scaled(x, y);
                int chosen = std::max(0, last);
                if (last > 0) {
                    double v1 = own;
                    for (int h = 0;; ++h) {
                        if (h == levelCount) {
                            chosen = h;
                            break;
                        }
                        const double v2 = rows[h + 1].At(x);
                        if (std::fabs((v1 - v2) / (v1 + surround[h])) > kActivityThreshold) {
                            chosen = h;
                            break;
                        }
                        if (h + 1 >= last)
                            break;  // chosen stays last
                        v1 = v2;
                    }
                }
                row[x] = (float)(own / (1 + sample(x, chosen, own)));
            }
        }
    }, p.width, kMinBandPixels);
}

}  // namespace

int PhotographicToneMap(const FloatPlane& input, FloatPlane& output, float key, float phi,
                        int scales, int lowestScale, int highestScale)
{
    if (!input.cells || !output.cells || input.width <= 0 || input.height <= 0 ||
        output.width != input.width || output.height != input.height || scales < 1 ||
        lowestScale <= 0 || highestScale <= 0)
        return kPhotographicBadArgument;

    Photographic p;
    p.input = input.cells;
    p.width = input.width;
    p.height = input.height;
    if (!AllocateLevels(p)) {
        ShowEngineMessage("Memory allocation error!");
        return kPhotographicNoMemory;
    }
    // With the output being the input, the scaled values must be read before they are
    // overwritten: keep a copy of the input then.
    std::unique_ptr<float[]> copy;
    if (output.cells == input.cells) {
        const size_t n = (size_t)p.width * p.height;
        copy.reset(new (std::nothrow) float[n]);
        if (!copy) {
            ShowEngineMessage("Memory allocation error!");
            return kPhotographicNoMemory;
        }
        std::copy(input.cells, input.cells + n, copy.get());
        p.input = copy.get();
    }
    const FloatPlane source{const_cast<float*>(p.input), p.width, p.height};
    p.key = key;
    p.logAverage = GeometricMeanLuminance(source);
    MakeScalePyramid(p);
    CompressLocalContrast(p, output.cells, output.width, key, phi, scales, lowestScale,
                          highestScale);
    return kPhotographicOk;
}
