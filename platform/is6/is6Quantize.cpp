// Median-cut quantiser of R, G, B images to a palette of up to 256 colours.
#include "platform/is6/is6.h"
#include "platform/is6/is6Internal.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

using namespace is6;

namespace {

// Reduces a colour image to palette indexes. An image that already fits maxColors gets an exact
// palette; otherwise pixels are counted in a coarse colour cube, which Split cuts into boxes until
// the palette is full. Each box gives one entry, the mean of its pixels, and a table from cube
// cell to nearest entry then maps the picture. Split relies on boxes having been tightened by
// Shrink, which it also applies to both halves.
constexpr int kBins = 32 * 32 * 32;  // 5 bits per channel

// Keeps the top 5 bits of each channel, red highest: 255, 128, 8 gives 31, 16, 1 and so bin 31744
// + 512 + 1 = 32257.
inline int BinOf(const BYTE* p) { return ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3); }

struct Box {
    int lo[3];
    int hi[3];  // inclusive, in 5-bit units
    uint64_t count;
};

// Pulls the bounds in to the occupied cells and recounts the pixels. Afterwards the first and last
// slice on each axis hold pixels, which is why both halves of a later split do too. A box without
// pixels keeps its bounds and gets count 0.
void Shrink(Box& b, const std::vector<uint32_t>& hist)
{
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    uint64_t count = 0;
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
        for (int g = b.lo[1]; g <= b.hi[1]; ++g)
            for (int c = b.lo[2]; c <= b.hi[2]; ++c) {
                const uint32_t n = hist[(r << 10) | (g << 5) | c];
                if (!n)
                    continue;
                count += n;
                lo[0] = std::min(lo[0], r), hi[0] = std::max(hi[0], r);
                lo[1] = std::min(lo[1], g), hi[1] = std::max(hi[1], g);
                lo[2] = std::min(lo[2], c), hi[2] = std::max(hi[2], c);
            }
    b.count = count;
    if (count)
        std::copy(lo, lo + 3, b.lo), std::copy(hi, hi + 3, b.hi);
}

// Splits the box at the median of its longest side; false when it is a single cell.
bool Split(Box& b, Box& out, const std::vector<uint32_t>& hist)
{
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (b.hi[a] - b.lo[a] > b.hi[axis] - b.lo[axis])
            axis = a;
    if (b.hi[axis] == b.lo[axis])
        return false;
    std::vector<uint64_t> slice(32, 0);
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
        for (int g = b.lo[1]; g <= b.hi[1]; ++g)
            for (int c = b.lo[2]; c <= b.hi[2]; ++c) {
                const int v[3] = {r, g, c};
                slice[v[axis]] += hist[(r << 10) | (g << 5) | c];
            }
    uint64_t sum = 0;
    int cut = b.lo[axis];
    // Stops at the slice where half the pixels are reached, and before the last one, so the upper
    // half keeps at least one slice. Slices 2 to 5 holding 10, 5, 30, 5 of 50 pixels sum to 10,
    // 15, 45: the cut is 4 and the other box starts at 5.
    for (int i = b.lo[axis]; i < b.hi[axis]; ++i) {
        sum += slice[i];
        cut = i;
        if (sum * 2 >= b.count)
            break;
    }
    out = b;
    b.hi[axis] = cut;
    out.lo[axis] = cut + 1;
    Shrink(b, hist);
    Shrink(out, hist);
    return true;
}

// Exact palette when the image has few colours; returns false when it has more than maxColors.
bool ExactPalette(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                  UINT dstRowBytes, UINT maxColors, RGBQUAD* palette, UINT& used)
{
    std::unordered_map<DWORD, BYTE> index;
    std::vector<DWORD> order;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = RowAt(src, srcRowBytes, y);
        for (UINT x = 0; x < width; ++x, s += 3) {
            const DWORD key = DWORD(s[0]) | (DWORD(s[1]) << 8) | (DWORD(s[2]) << 16);
            if (index.find(key) != index.end())
                continue;
            // Known colours have already been passed over, so exactly maxColors colours still
            // succeed. dst and palette are untouched at this point, which leaves them free for the
            // median cut.
            if (order.size() == maxColors)
                return false;
            index.emplace(key, BYTE(order.size()));
            order.push_back(key);
        }
    }
    // Sorting makes the palette depend only on the set of colours, not on where they appear. Blue
    // is in the key's highest byte, so it orders first. The indexes given during the scan are
    // replaced below.
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) {
        index[order[i]] = BYTE(i);
        palette[i] = RGBQUAD{GetBValue(order[i]), GetGValue(order[i]), GetRValue(order[i]), 0};
    }
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = RowAt(src, srcRowBytes, y);
        BYTE* d = RowAt(dst, dstRowBytes, y);
        for (UINT x = 0; x < width; ++x, s += 3)
            d[x] = index[DWORD(s[0]) | (DWORD(s[1]) << 8) | (DWORD(s[2]) << 16)];
    }
    used = UINT(order.size());
    return true;
}

}  // namespace

UINT _is6_QuantizeRGBTo8Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes,
                            BYTE* dst, UINT dstRowBytes, UINT maxColors, RGBQUAD* paletteOut,
                            UINT method, UINT quality, UINT flags)
{
    if (!BufferOk(src, width, height, srcRowBytes, 3) ||
        !BufferOk(dst, width, height, dstRowBytes, 1) || !paletteOut || maxColors == 0 ||
        maxColors > 256) {
        Fail(kIs6ErrBadArgument);
        return 0;
    }
    try {
        // Entries beyond the returned count stay black; the caller's array must hold maxColors
        // entries.
        std::fill(paletteOut, paletteOut + maxColors, RGBQUAD{0, 0, 0, 0});
        UINT used = 0;
        if (ExactPalette(src, width, height, srcRowBytes, dst, dstRowBytes, maxColors, paletteOut,
                         used)) {
            Succeed();
            return used;
        }
        std::vector<uint32_t> hist(kBins, 0);
        for (UINT y = 0; y < height; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            for (UINT x = 0; x < width; ++x, s += 3)
                ++hist[BinOf(s)];
        }
        std::vector<Box> boxes;
        boxes.push_back(Box{{0, 0, 0}, {31, 31, 31}, 0});
        Shrink(boxes[0], hist);
        // Split the most populated splittable box until the palette is full.
        std::vector<bool> done;
        done.push_back(false);
        // Each turn either adds a box or marks one as done, so the loop ends. An image of 300
        // colours that all share one cell stops with a single box and returns 1.
        while (boxes.size() < maxColors) {
            int pick = -1;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (!done[i] && (pick < 0 || boxes[i].count > boxes[pick].count))
                    pick = int(i);
            if (pick < 0)
                break;
            // Split fills a local box because push_back may move the vector's elements, and the
            // picked box is passed by reference.
            Box other;
            if (!Split(boxes[pick], other, hist)) {
                done[pick] = true;
                continue;
            }
            boxes.push_back(other);
            done.push_back(false);
        }
        // Palette entry per box: the mean colour of its pixels.
        std::vector<uint64_t> sums(boxes.size() * 4, 0);
        // Boxes do not overlap and together cover the occupied cells, so each pixel has one owner.
        // Cells left at 0 outside the boxes hold no pixels.
        std::vector<int> boxOfBin(kBins, 0);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            for (int r = b.lo[0]; r <= b.hi[0]; ++r)
                for (int g = b.lo[1]; g <= b.hi[1]; ++g)
                    for (int c = b.lo[2]; c <= b.hi[2]; ++c)
                        boxOfBin[(r << 10) | (g << 5) | c] = int(i);
        }
        for (UINT y = 0; y < height; ++y) {
            const BYTE* s = RowAt(src, srcRowBytes, y);
            for (UINT x = 0; x < width; ++x, s += 3) {
                uint64_t* t = &sums[size_t(boxOfBin[BinOf(s)]) * 4];
                t[0] += s[0], t[1] += s[1], t[2] += s[2], ++t[3];
            }
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            const uint64_t* t = &sums[i * 4];
            const uint64_t n = t[3] ? t[3] : 1;
            // Sums use the full 8-bit samples, not the cell values. Adding n / 2 rounds to
            // nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
            paletteOut[i] = RGBQUAD{BYTE((t[2] + n / 2) / n), BYTE((t[1] + n / 2) / n),
                                    BYTE((t[0] + n / 2) / n), 0};
        }
        // Each 5-bit cell maps to the palette entry nearest its centre.
        std::vector<BYTE> map(kBins);
        ParallelRows(kBins, [&](int b0, int b1) {
            for (int bin = b0; bin < b1; ++bin) {
                const int r = ((bin >> 10) << 3) + 4, g = (((bin >> 5) & 31) << 3) + 4,
                          c = ((bin & 31) << 3) + 4;
                // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075,
                // so the first entry is taken. On a tie the lower index stays.
                int best = 0, bestD = 1 << 30;
                for (size_t i = 0; i < boxes.size(); ++i) {
                    const int dr = paletteOut[i].rgbRed - r, dg = paletteOut[i].rgbGreen - g,
                              db = paletteOut[i].rgbBlue - c;
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestD)
                        bestD = d, best = int(i);
                }
                map[bin] = BYTE(best);
            }
        }, 1, 1024);
        // Needs the finished map, which it only reads. Each range writes its own rows of dst, so
        // the ranges do not depend on each other.
        ParallelRows(int(height), [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const BYTE* s = RowAt(src, srcRowBytes, y);
                BYTE* d = RowAt(dst, dstRowBytes, y);
                for (UINT x = 0; x < width; ++x, s += 3)
                    d[x] = map[BinOf(s)];
            }
        }, int(width));
        Succeed();
        return UINT(boxes.size());
    } catch (const std::bad_alloc&) {
        Fail(kIs6ErrOutOfMemory);
        return 0;
    }
}
