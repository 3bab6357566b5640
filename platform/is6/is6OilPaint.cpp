// _is6_OilPaintRGB: each pixel takes the mean colour of the most frequent intensity class of its
// neighbourhood, through a histogram that slides along the row.
#include "platform/is6/is6Filters.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <vector>

namespace {

// Repaints an image so that each pixel becomes the average colour of the commonest brightness
// class around it. The entry function builds two lookup tables, one from channel sum to class and
// one for the output tone, and shares them read-only with all rows through OilPaint. Row keeps a
// histogram of the window and calls Column to add the column that enters and remove the one that
// leaves, so the cost of a step grows with the window height and not its area. Each range of rows
// has its own histogram.
constexpr int kMaxClasses = 256;
constexpr int kContrastPercent = 120;

// Pixel count and channel totals of the window pixels in one class, so the mean needs no second
// pass over the window.
struct ClassSums {
    int count, r, g, b;
};

// Holds borrowed pointers only: the image and both tables must outlive the parallel loop.
struct OilPaint {
    const BYTE* src;
    UINT srcRow;
    int width, height, radius, classes;
    bool blendEdges;
    const BYTE* classOf;   // intensity class of (r + g + b)
    const BYTE* contrast;  // output tone table

    // sign is 1 to add a column and -1 to remove it. Removal must use the same ya and yb as the
    // addition, or the counts drift along the row.
    void Column(std::vector<ClassSums>& sums, int x, int ya, int yb, int sign) const
    {
        for (int y = ya; y <= yb; ++y) {
            const BYTE* p = src + size_t(y) * srcRow + size_t(x) * 3;
            ClassSums& s = sums[classOf[p[0] + p[1] + p[2]]];
            s.count += sign;
            s.r += sign * p[0];
            s.g += sign * p[1];
            s.b += sign * p[2];
        }
    }

    void Row(int y, BYTE* d, std::vector<ClassSums>& sums) const
    {
        // The vector is reused from row to row, so the previous row's totals must go first.
        std::fill(sums.begin(), sums.end(), ClassSums{0, 0, 0, 0});
        const int ya = std::max(0, y - radius), yb = std::min(height - 1, y + radius);
        // Loads the full window of x = 0, which is why the loop below slides only from x = 1.
        for (int x = 0; x <= std::min(width - 1, radius); ++x)
            Column(sums, x, ya, yb, 1);
        for (int x = 0; x < width; ++x, d += 3) {
            if (x > 0) {
                // With radius 2 at x = 5, column 2 leaves and column 7 enters. Columns outside the
                // image were never added, so they are skipped on both sides.
                if (x - radius - 1 >= 0)
                    Column(sums, x - radius - 1, ya, yb, -1);
                if (x + radius < width)
                    Column(sums, x + radius, ya, yb, 1);
            }
            // The strict comparison gives a tie to the lower, darker class.
            int best = 0;
            for (int k = 1; k < classes; ++k)
                if (sums[size_t(k)].count > sums[size_t(best)].count)
                    best = k;
            ClassSums total = sums[size_t(best)];
            if (blendEdges)
                for (int k : {best - 1, best + 1})
                    if (k >= 0 && k < classes) {
                        total.count += sums[size_t(k)].count;
                        total.r += sums[size_t(k)].r;
                        total.g += sums[size_t(k)].g;
                        total.b += sums[size_t(k)].b;
                    }
            // The window contains the pixel itself, so the winning class has a count of at least
            // 1. Adding half the count rounds the mean to nearest.
            const int half = total.count / 2;
            d[0] = contrast[(total.r + half) / total.count];
            d[1] = contrast[(total.g + half) / total.count];
            d[2] = contrast[(total.b + half) / total.count];
        }
    }
};

}  // namespace

// The buffers must differ, because the window would otherwise read rows that are already painted.
BOOL _is6_OilPaintRGB(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                      UINT dstRowBytes, int brush, int density, UINT flags)
{
    if (!src || !dst || src == dst || width == 0 || height == 0 || width > 0x7FFFFFFF ||
        height > 0x7FFFFFFF || srcRowBytes < width * 3ull || dstRowBytes < width * 3ull)
        return FALSE;
    const int classes = std::clamp(density, 2, kMaxClasses);
    // With 8 classes a sum of 600 gives 200 * 8 / 256 = 6, and the largest sum gives 7, so a class
    // is always a valid histogram index.
    BYTE classOf[3 * 255 + 1];
    for (int sum = 0; sum <= 3 * 255; ++sum)
        classOf[sum] = BYTE(sum / 3 * classes / 256);
    BYTE contrast[256];
    // Stretches tones away from 128 by a fifth: 200 becomes 128 + 86 = 214.
    for (int v = 0; v < 256; ++v)
        contrast[v] = (flags & kOilIncreaseContrast)
                          ? BYTE(std::clamp(128 + (v - 128) * kContrastPercent / 100, 0, 255))
                          : BYTE(v);
    // The radius is half the brush, rounded up and at least 1: brushes 1 and 2 both give a 3 by 3
    // window, brush 5 gives 7 by 7.
    const OilPaint paint{src,     srcRowBytes, int(width), int(height),
                         std::max(1, (std::max(brush, 1) + 1) / 2), classes,
                         (flags & kOilBlendEdges) != 0, classOf, contrast};
    ParallelRows(int(height), [&](int y0, int y1) {
        std::vector<ClassSums> sums(static_cast<size_t>(classes));
        for (int y = y0; y < y1; ++y)
            paint.Row(y, dst + size_t(y) * dstRowBytes, sums);
    }, int(width));
    return TRUE;
}
