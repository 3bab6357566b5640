// CLayerDynaLight: per-tile equalisation maps, blended with the identity and interpolated
// between tile centres, give each pixel a gain on its colour.
#include "effects/CLayerDynaLight.h"

#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"
#include "image/CHistogram.h"
#include "image/CPlanarBitmap.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <vector>

namespace {

// The histograms span the normalised range 0 to 1, so one bin covers 0.002.
constexpr int kBins = 500;
constexpr double kClip = 0.5;
// Dividing by 255 is folded into the weights, so a pixel of 255, 255, 255 gives a luminance of 1.
constexpr double kRedWeight = 0.001172549019607843;    // 0.299 / 255
constexpr double kGreenWeight = 0.0023019607843137255;  // 0.587 / 255
constexpr double kBlueWeight = 0.0004470588235294118;   // 0.114 / 255

// One run of bands between tile centres along an axis.
struct Band {
    // start and length are in pixels; first and second index the tiles whose maps are mixed across
    // the run, and are equal where there is no neighbour on one side.
    int start, length, first, second;
};

// Half a tile, whole tiles between the centres, then two half tiles (the last often beyond
// the image).
std::vector<Band> MakeBands(int tiles, double tileSize)
{
    // Three tiles of 100 pixels give runs starting at 0, 50, 150, 250 and 300 with tile pairs 0-0,
    // 0-1, 1-2, 2-2 and 2-2. Lengths are truncated to whole pixels, and the extra half tile at the
    // end makes up for what truncation loses.
    std::vector<Band> bands;
    int start = 0;
    for (int j = 0; j <= tiles + 1; ++j) {
        Band b;
        if (j == 0)
            b = {start, int(tileSize / 2), 0, 0};
        else if (j == tiles + 1)
            b = {start, int(tileSize / 2), j - 2, j - 2};
        else if (j == tiles)
            b = {start, int(tileSize / 2), j - 1, j - 1};
        else
            b = {start, int(tileSize), j - 1, j};
        bands.push_back(b);
        start += b.length;
    }
    return bands;
}

// A partial tile at the end counts as a tile: 1000 pixels in tiles of 181.8 give 5, which cover
// 909, so the count becomes 6.
int TileCount(int size, double tileSize)
{
    int count = std::max(1, int(size / tileSize));
    if (count * tileSize < size)
        ++count;
    return count;
}

}  // namespace

CLayerDynaLight::CLayerDynaLight()
{
    Name = "Dynamic Light";
    Key = "dynamic";
    Description = "Creates dramatic look by increasing the local dynamics.";
    // Apply reads the parameters by these indices. The first is a percentage; the second, despite
    // its label, is the number of tiles along an axis, so a larger value makes smaller tiles.
    AddParameter(0, "Dramatic Tone ", 25.625, 0, 100, kParamSlider, 0);
    AddParameter(1, "Radius", 5.5, 3, 12, kParamSlider, 0);
}

// The scale is ignored because tiles are a fraction of the bitmap's own size. The result is 1 even
// when nothing could be done.
int CLayerDynaLight::Apply(CQuickBitmap& bitmap, double)
{
    if (!bitmap.IsValid())
        return 1;
    const int w = bitmap.Width, h = bitmap.Height;
    CPlanarBitmap luminance, mapped;
    luminance.Create(w, h, 1);
    mapped.Create(w, h, 1);
    float* l = luminance.GetData();
    float* m = mapped.GetData();
    if (!l || !m)
        return 1;
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                double r, g, b;
                bitmap.GetPixel(x, y, r, g, b);
                l[size_t(y) * w + x] = float(kRedWeight * r + kGreenWeight * g + kBlueWeight * b);
            }
    }, w);
    // At least one tile keeps a tile no larger than the image. The percentage becomes a fraction,
    // 25.625 giving 0.25625. The call also rescales luminance in place, so the gain below compares
    // two values on the same 0 to 1 scale.
    LocalEqualize(luminance, mapped, std::max(GetParamValue(1), 1.0), GetParamValue(0) * 0.01,
                  kClip);
    ParallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                // One gain for the three channels keeps their ratio: l 0.4 and m 0.6 give 1.5,
                // taking 100, 60, 40 to 150, 90, 60. The darkest pixels have l 0 and take gain 0
                // instead of a division by zero.
                const double gain = l[i] != 0 ? double(m[i]) / l[i] : 0.0;
                double r, g, b;
                bitmap.GetPixel(x, y, r, g, b);
                layer_pixels::SetLevels(bitmap, x, y, r * gain, g * gain, b * gain);
            }
    }, w);
    return 1;
}

void CLayerDynaLight::LocalEqualize(CPlanarBitmap& luminance, CPlanarBitmap& mapped,
                                    double tiles, double blend, double clip)
{
    const int w = luminance.GetWidth(), h = luminance.GetHeight();
    float* l = luminance.GetData();
    float* m = mapped.GetData();
    if (!l || !m || mapped.GetWidth() != w || mapped.GetHeight() != h)
        return;
    const size_t n = size_t(w) * h;
    float lo = 10000, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        lo = std::min(lo, l[i]);
        hi = std::max(hi, l[i]);
    }
    const float range = hi - lo;
    for (size_t i = 0; i < n; ++i) {
        // An image of one luminance has range 0; the test avoids the division and stores 0.
        const float v = range != 0 ? (l[i] - lo) / range : 0.0f;
        l[i] = v > 0 ? v : 0.0f;
    }

    double tileH = h / tiles, tileW = w / tiles;
    if (tileH == 0)
        tileH = h;
    if (tileW == 0)
        tileW = w;
    const int tilesX = TileCount(w, tileW), tilesY = TileCount(h, tileH);
    std::vector<CHistogram> counts(size_t(tilesX) * tilesY), maps(counts.size());
    // A lower clip gives a higher factor: 0 gives 8.5, 0.5 gives 5 and 1 gives 1.5.
    const float factor = float((1 - clip) * 7 + 1.5);
    // Tiles are numbered row by row, and a task writes just the counts and maps of its own tile
    // numbers, so no lock is needed.
    ParallelRows(int(counts.size()), [&](int t0, int t1) {
        for (int t = t0; t < t1; ++t) {
            const int tx = t % tilesX, ty = t / tilesX;
            CHistogram& hist = counts[size_t(t)];
            hist.Create(kBins, 0, 1);
            hist.Fill(0);
            // The tile height may be fractional: at 181.8 the first tile counts rows 0 to 181 and
            // the second starts at 181 too, so neighbours can share a row.
            for (int b = 0; b < tileH; ++b) {
                const int row = int(ty * tileH + b);
                for (int a = 0; a < tileW; ++a) {
                    const int column = int(tx * tileW + a);
                    // The last tiles may reach past the right and bottom edges; those positions
                    // are not counted.
                    if (column < w && row < h)
                        hist.Add(l[size_t(row) * w + column], 1);
                }
            }
            // The order matters: the map is built from the clipped counts, and the blend then
            // alters the finished map.
            hist.ClipAndRedistribute(factor);
            maps[size_t(t)].BuildEqualizeMap(hist, 0, 1);
            maps[size_t(t)].BlendWithIdentity(float(blend));
        }
    }, 1, 1);

    // Tiles under two pixels give bands of no height that leave rows out; those keep gain 1.
    std::copy(l, l + n, m);
    const std::vector<Band> rows = MakeBands(tilesY, tileH), columns = MakeBands(tilesX, tileW);
    for (const Band& band : rows) {
        // Skipping empty bands also keeps height out of the divisor below when it is 0.
        if (band.length <= 0 || band.start >= h)
            continue;
        const int y1 = std::min(h, band.start + band.length);
        ParallelRows(y1 - band.start, [&](int r0, int r1) {
            for (int k = band.start + r0; k < band.start + r1; ++k) {
                // Distance from the band's start; at 0 the whole vertical weight lies on the first
                // tile.
                const float lr = float(k - band.start), height = float(band.length);
                for (const Band& col : columns) {
                    if (col.length <= 0 || col.start >= w)
                        continue;
                    // Around the pixel, q is the upper left tile's map, r the upper right, s the
                    // lower left and t the lower right.
                    const CHistogram& q = maps[size_t(band.first) * tilesX + col.first];
                    const CHistogram& r = maps[size_t(band.first) * tilesX + col.second];
                    const CHistogram& s = maps[size_t(band.second) * tilesX + col.first];
                    const CHistogram& t = maps[size_t(band.second) * tilesX + col.second];
                    const float width = float(col.length);
                    const int x1 = std::min(w, col.start + col.length);
                    for (int x = col.start; x < x1; ++x) {
                        const size_t i = size_t(k) * w + x;
                        const float v = l[i], mm = float(x - col.start);
                        // Bilinear mix of four map results. In a 100 by 100 cell at mm 25 and lr
                        // 50, q and s weigh 0.375, r and t 0.125. In edge bands both indices of a
                        // pair are equal, so the mix runs along one axis or, in corners, uses a
                        // single map.
                        m[i] = ((t.Lookup(v) * mm + s.Lookup(v) * (width - mm)) * lr +
                                (r.Lookup(v) * mm + q.Lookup(v) * (width - mm)) * (height - lr)) /
                               (height * width);
                    }
                }
            }
        }, w);
    }
}
