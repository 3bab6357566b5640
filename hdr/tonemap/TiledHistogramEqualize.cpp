// Contrast-limited histogram equalisation per tile, blended between tiles band by band.
#include "hdr/tonemap/ToneMapFilters.h"

#include "image/CHistogram.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Rescales the source plane in place, copies it to the destination, builds one contrast-limited
// equalisation map per tile, then overwrites the destination with a bilinear blend of the four
// nearest maps. The tile grid and the blending bands come from the same tile sizes, so a band's
// tile numbers index the map array directly. Every map has to exist before blending starts, since
// a row band reads maps from two tile rows.
constexpr int kBins = 500;

// Bands of one axis: a half tile, whole tiles, then two half tiles on the last tile.
struct Band {
    int start, size, lowTile, highTile;
};

std::vector<Band> MakeBands(int tiles, float tileSize)
{
    std::vector<Band> bands;
    int start = 0;
    const int half = (int)(tileSize / 2), whole = (int)tileSize;
    for (int k = 0; k <= tiles + 1; ++k) {
        Band b{start, 0, 0, 0};
        if (k == 0) {
            b.size = half;
        } else if (k < tiles) {
            // A whole band runs from about the centre of tile k - 1 to the centre of tile k, so
            // the weight moves fully from one map to the other across it.
            b.size = whole;
            b.lowTile = k - 1;
            b.highTile = k;
        } else {
            // The second half band picks up cells lost to truncation: extent 100 with tile size 25
            // gives starts 0, 12, 37, 62, 87 and 99, and the last band covers cell 99.
            b.size = half;
            b.lowTile = b.highTile = tiles - 1;
        }
        bands.push_back(b);
        start += b.size;
    }
    return bands;
}

int TileCount(int extent, float tileSize)
{
    int n = std::max(1, (int)(extent / tileSize));
    // A remainder gets its own tile: extent 100 at size 28.57 fits 3 times, reaching 85.7, so the
    // count becomes 4.
    if (n * tileSize < extent)
        ++n;
    return n;
}

float TileSize(int extent, float divisor)
{
    const float size = extent / std::max(divisor, 1.0f);
    return size == 0 ? (float)extent : size;
}

}  // namespace

int EqualizeTileCount(int extent, float tileDivisor)
{
    return TileCount(extent, TileSize(extent, tileDivisor));
}

void TiledHistogramEqualize(FloatPlane& source, FloatPlane& destination, float tileDivisor,
                            float strength, float smoothness)
{
    const int W = source.width, H = source.height;
    if (W <= 0 || H <= 0 || !source.cells || !destination.cells)
        return;
    const size_t n = (size_t)W * (size_t)H;
    float* S = source.cells;
    float* D = destination.cells;

    const auto [lo, hi] = std::minmax_element(S, S + n);
    // Both extremes are copied out first, because the pass below overwrites the cells that lo and
    // hi point to.
    const float smallest = *lo, range = *hi - *lo;
    // Rows or columns the bands do not reach keep the normalised source.
    ParallelRows(H, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * W; i < (size_t)y1 * W; ++i) {
            if (range > 0) {
                const float v = (S[i] - smallest) / range * 255;
                // The comparison also turns a NaN into 0.
                S[i] = v > 0 ? v : 0;
            }
            D[i] = S[i];
        }
    }, W);

    const float th = TileSize(H, tileDivisor), tw = TileSize(W, tileDivisor);
    const int nx = TileCount(W, tw), ny = TileCount(H, th);

    // Each tile's map is made whole by one band, its cells counted in the same order.
    std::vector<std::unique_ptr<CHistogram>> maps((size_t)nx * ny);
    ParallelRows(nx * ny, [&](int t0, int t1) {
        CHistogram hist;
        for (int t = t0; t < t1; ++t) {
            const int ty = t / nx, tx = t % nx;
            hist.Create(kBins, 0, 255);
            hist.Fill(0);
            for (int fy = 0; fy < th; ++fy) {
                // With a fractional tile size neighbours can share a row: at th 28.57 tile 0
                // counts rows 0 to 28 and tile 1 rows 28 to 56.
                const int py = (int)(ty * th + fy);
                if (py >= H)
                    break;
                const float* row = S + (size_t)py * W;
                for (int fx = 0; fx < tw; ++fx) {
                    const int px = (int)(tx * tw + fx);
                    if (px >= W)
                        break;
                    hist.Add(row[px], 1);
                }
            }
            // The limit falls from 8.5 at smoothness 0 to 1.5 at smoothness 1.
            hist.ClipAndRedistribute((1 - smoothness) * 7 + 1.5f);
            auto map = std::make_unique<CHistogram>();
            map->BuildEqualizeMap(hist, 0, 1);
            map->BlendWithIdentity(strength);
            // Each tile fills only its own slot, so the threads need no lock.
            maps[(size_t)t] = std::move(map);
        }
    }, std::max(1, (int)(tw * th)));

    const std::vector<Band> rowBands = MakeBands(ny, th), colBands = MakeBands(nx, tw);
    for (const Band& rb : rowBands) {
        const int bh = rb.size;
        // Only the loop count is clipped at the plane's edge; the weights keep the full bh, so a
        // cut band blends at the same slope.
        const int rows = std::min(bh, H - rb.start);
        if (rows <= 0)
            continue;
        ParallelRows(rows, [&](int j0, int j1) {
            for (const Band& cb : colBands) {
                const int bw = cb.size;
                const int cols = std::min(bw, W - cb.start);
                if (cols <= 0)
                    continue;
                const CHistogram& tl = *maps[(size_t)rb.lowTile * nx + cb.lowTile];
                const CHistogram& tr = *maps[(size_t)rb.lowTile * nx + cb.highTile];
                const CHistogram& bl = *maps[(size_t)rb.highTile * nx + cb.lowTile];
                const CHistogram& br = *maps[(size_t)rb.highTile * nx + cb.highTile];
                // The four weights add up to bw * bh, so this both averages and scales to 0-255.
                // Empty bands were skipped above, so the divisor is not 0.
                const float norm = 255.0f / ((float)bw * (float)bh);
                for (int j = j0; j < j1; ++j) {
                    const size_t rowStart = (size_t)(rb.start + j) * W + cb.start;
                    const float* s = S + rowStart;
                    float* d = D + rowStart;
                    for (int i = 0; i < cols; ++i) {
                        const float v = s[i] / 255;
                        const float TL = tl.Lookup(v), TR = tr.Lookup(v);
                        const float BL = bl.Lookup(v), BR = br.Lookup(v);
                        // With bw = bh = 25, i = 5 and j = 10 the weights are TL 0.48, TR 0.12, BL
                        // 0.32 and BR 0.08.
                        d[i] = ((BR * i + BL * (bw - i)) * j + (TL * (bw - i) + TR * i) * (bh - j)) *
                               norm;
                    }
                }
            }
        }, W);
    }
}
