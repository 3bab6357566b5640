// Median-threshold alignment: grey planes, their pyramid, bit-packed threshold and exclusion
// maps, and the candidate search from the coarsest level down.
#include "align/CMedianThreshold.h"

#include "image/SourceImage.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Flat pixel runs split across cores in chunks of this many pixels.
constexpr int kChunk = 65536;

// One level of one image: a bit per pixel, bit x of a row in word x / 64 at bit x % 64.
// Bits past the width are 0 in both maps, so they are always excluded.
struct BitLevel {
    int width = 0;
    int height = 0;
    // 64-bit words in one row, rounded up: a width of 130 takes 3. A row starts on a fresh word,
    // so row y begins at word y * words in both maps.
    int words = 0;
    // 1 where the grey value is at or above the median level.
    std::vector<uint64_t> threshold;
    std::vector<uint64_t> include;  // 1 where the grey value is outside the exclusion band

    const uint64_t* ThresholdRow(int y) const { return threshold.data() + size_t(y) * words; }
    const uint64_t* IncludeRow(int y) const { return include.data() + size_t(y) * words; }
};

// `pixels` points either at the caller's plane or into this level's own vector. A copied level
// would still point into the source's vector, so levels are filled in place and not copied.
struct GreyLevel {
    const BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::vector<BYTE> own;  // empty for the caller's full-size plane
};

// 2:1 reduction averaging each 2 x 2 block, rounded; odd last rows and columns are dropped.
void HalvePlane(const GreyLevel& src, GreyLevel& dst)
{
    // Integer halving also keeps the reads in range: a 5 x 5 source gives 2 x 2, whose last block
    // reads rows and columns 2 and 3.
    dst.width = src.width / 2;
    dst.height = src.height / 2;
    dst.own.resize(size_t(dst.width) * dst.height);
    dst.pixels = dst.own.data();
    BYTE* out = dst.own.data();
    const int w = dst.width;
    ParallelRows(
        dst.height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const BYTE* a = src.pixels + size_t(2 * y) * src.width;
                const BYTE* b = a + src.width;
                BYTE* d = out + size_t(y) * w;
                // The sum is formed in int, so four bytes cannot overflow; adding 2 before the
                // shift rounds to nearest. Values 1, 1, 1, 0 give (3 + 2) >> 2 = 1.
                for (int x = 0; x < w; ++x)
                    d[x] = BYTE((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
            }
        },
        src.width);
}

// Turns a grey level into its two bit maps. Both tests depend on the grey value alone, so they are
// worked out once for the 256 values and then looked up for each pixel.
void PackLevel(const GreyLevel& g, int median, BitLevel& out)
{
    bool above[256];
    bool outside[256];
    for (int v = 0; v < 256; ++v) {
        above[v] = v >= median;
        // Both ends of the band are open. With a median of 100 and a tolerance of 4, values 97 to
        // 103 are left out while 96 and 104 still count.
        outside[v] = !(median - kExclusionTolerance < v && v < median + kExclusionTolerance);
    }
    out.width = g.width;
    out.height = g.height;
    out.words = (g.width + 63) / 64;
    out.threshold.assign(size_t(out.words) * g.height, 0);
    out.include.assign(size_t(out.words) * g.height, 0);
    // Rows never share a word, so bands can write the maps without locking.
    ParallelRows(
        g.height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const BYTE* s = g.pixels + size_t(y) * g.width;
                uint64_t* t = out.threshold.data() + size_t(y) * out.words;
                uint64_t* e = out.include.data() + size_t(y) * out.words;
                for (int k = 0; k < out.words; ++k) {
                    const int x0 = k * 64;
                    // The last word of a row may be partly filled: at width 130, word 2 takes 2
                    // pixels and its upper 62 bits stay 0.
                    const int n = std::min(64, g.width - x0);
                    uint64_t tw = 0, ew = 0;
                    for (int b = 0; b < n; ++b) {
                        const BYTE v = s[x0 + b];
                        tw |= uint64_t(above[v]) << b;
                        ew |= uint64_t(outside[v]) << b;
                    }
                    t[k] = tw;
                    e[k] = ew;
                }
            }
        },
        g.width);
}

inline uint64_t WordAt(const uint64_t* row, int words, int index)
{
    // A negative index turns into a huge unsigned value, so this one comparison rejects both ends
    // of the row.
    return unsigned(index) < unsigned(words) ? row[index] : 0;
}

// 64 bits of `row` starting at bit 64 * k - shift (bits outside the row are 0).
inline uint64_t ShiftedWord(const uint64_t* row, int words, int k, int wordOffset, int bit)
{
    const uint64_t lo = WordAt(row, words, k + wordOffset);
    // Without this exit the line below would shift by 64, which is undefined for a 64-bit value.
    if (bit == 0)
        return lo;
    return (lo >> bit) | (WordAt(row, words, k + wordOffset + 1) << (64 - bit));
}

// Disagreeing, included pixels for every candidate (ox + dx, oy + dy), dx outer, dy inner.
// Image 2 sits centred on image 1, then moves by the candidate.
std::vector<int64_t> CountCandidates(const BitLevel& a, const BitLevel& b, int ox, int oy,
                                     int radius)
{
    const int side = 2 * radius + 1;
    const int candidates = side * side;
    // The centring is worked out from this level's own sizes and truncates towards zero: widths
    // 100 and 103 give -1. The candidate offset is added on top of it.
    const int ex = (a.width - b.width) / 2;
    const int ey = (a.height - b.height) / 2;
    // The displacement of one candidate, split once into whole words and leftover bits so that the
    // row loops only read it.
    struct Shift {
        int dy;  // image 2 row = image 1 row - dy
        int wordOffset;
        int bit;
    };
    std::vector<Shift> shifts(candidates);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const int dx = ex + ox + i - radius;
            const int negative = -dx;
            // Division rounded down, so that the leftover bit count stays within 0 to 63. For dx =
            // 5, image 1's bit 0 meets image 2's bit -5: word offset -1, bit 59. For dx = -70 it
            // is word offset 1, bit 6.
            const int wordOffset = negative >= 0 ? negative / 64 : -((-negative + 63) / 64);
            // Search decodes this index order with / side and % side, so the two must change
            // together.
            shifts[size_t(i) * side + j] = {ey + oy + j - radius, wordOffset,
                                            negative - 64 * wordOffset};
        }
    }
    // Each band adds into its own block of counters, so no locking is needed. The band count and
    // the parallel loop must be given the same row count and row cost, because `band` indexes this
    // array.
    const int bands = ParallelBandCount(a.height, a.width);
    std::vector<int64_t> partial(size_t(bands) * candidates, 0);
    ParallelRowsIndexed(
        a.height,
        [&](int band, int y0, int y1) {
            int64_t* counts = partial.data() + size_t(band) * candidates;
            for (int y = y0; y < y1; ++y) {
                const uint64_t* t1 = a.ThresholdRow(y);
                const uint64_t* e1 = a.IncludeRow(y);
                for (int c = 0; c < candidates; ++c) {
                    const Shift& s = shifts[c];
                    const int y2 = y - s.dy;
                    if (y2 < 0 || y2 >= b.height)
                        continue;  // uncovered rows are excluded
                    const uint64_t* t2 = b.ThresholdRow(y2);
                    const uint64_t* e2 = b.IncludeRow(y2);
                    int64_t n = 0;
                    for (int k = 0; k < a.words; ++k) {
                        const uint64_t tw = ShiftedWord(t2, b.words, k, s.wordOffset, s.bit);
                        const uint64_t ew = ShiftedWord(e2, b.words, k, s.wordOffset, s.bit);
                        // XOR marks the pixels whose threshold bits differ, and the two include
                        // words drop those excluded in either image. Columns that image 2 does not
                        // cover read as 0 in `ew`, so they add nothing.
                        n += std::popcount((t1[k] ^ tw) & e1[k] & ew);
                    }
                    counts[c] += n;
                }
            }
        },
        a.width);
    std::vector<int64_t> total(candidates, 0);
    for (int band = 0; band < bands; ++band)
        for (int c = 0; c < candidates; ++c)
            total[c] += partial[size_t(band) * candidates + c];
    return total;
}

}  // namespace

// Number of halvings that leave the shorter side between 64 and 127 pixels; 0 when it is below 128
// already. A side of 1000 has a floor log2 of 9, so the depth is 3 and the coarsest side 125.
int MedianThresholdDepth(int shorterSide)
{
    // A negative side would become a huge unsigned value below and give a large depth.
    if (shorterSide <= 0)
        return 0;
    const int log2 = std::bit_width(unsigned(shorterSide)) - 1;
    return log2 > 6 ? log2 - 6 : 0;
}

namespace {

// grey[i] = toGrey(rgb + 3 i) over flat pixel runs split across cores.
template <typename T, typename ToGrey>
void GreyPlane(const T* rgb, size_t pixels, BYTE* grey, ToGrey toGrey)
{
    // Runs rounded up, with the last one cut at `pixels`: 100000 pixels make 2 runs, the second
    // ending at 100000 and not at 131072.
    const int rows = int((pixels + kChunk - 1) / kChunk);
    ParallelRows(
        rows,
        [&](int r0, int r1) {
            const size_t end = std::min(pixels, size_t(r1) * kChunk);
            for (size_t i = size_t(r0) * kChunk; i < end; ++i)
                grey[i] = toGrey(rgb + 3 * i);
        },
        kChunk);
}

}  // namespace

void GreyFromRgb8(const BYTE* rgb, size_t pixels, BYTE* grey)
{
    // The table replaces a division per pixel with a lookup on the channel sum, 0 to 765. It is
    // built on the first call, before the parallel work starts. Channels 10, 20 and 31 sum to 61
    // and give 20.
    static const auto third = [] {
        struct Table {
            BYTE v[3 * 255 + 1];
        } t{};
        for (int s = 0; s <= 3 * 255; ++s)
            t.v[s] = BYTE(s / 3);
        return t;
    }();
    GreyPlane(rgb, pixels, grey, [&](const BYTE* p) { return third.v[p[0] + p[1] + p[2]]; });
}

// The low bytes are dropped before the sum, so the result equals GreyFromRgb8 on the channels'
// high bytes.
void GreyFromRgb16(const WORD* rgb, size_t pixels, BYTE* grey)
{
    GreyPlane(rgb, pixels, grey,
              [](const WORD* p) { return BYTE(((p[0] >> 8) + (p[1] >> 8) + (p[2] >> 8)) / 3); });
}

// Prefers the 8-bit buffer when the record has both. On false, `grey` keeps its former contents,
// since a failed resize changes nothing.
bool GreyFromRecord(const SourceImage& rec, std::vector<BYTE>& grey)
{
    if (rec.Width <= 0 || rec.Height <= 0 || (!rec.Rgb8 && !rec.Rgb16))
        return false;
    const size_t pixels = size_t(rec.Width) * rec.Height;
    try {
        grey.resize(pixels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (rec.Rgb8)
        GreyFromRgb8(rec.Rgb8, pixels, grey.data());
    else
        GreyFromRgb16(rec.Rgb16, pixels, grey.data());
    return true;
}

// The lowest grey value at which the share of pixels at or below it reaches kMedianFraction. With
// a fraction of 0.5, pixels 10, 20, 30 and 40 give 20, where the share is 2 / 4.
int MedianGreyLevel(const BYTE* grey, size_t pixels)
{
    const int rows = int((pixels + kChunk - 1) / kChunk);
    const int bands = ParallelBandCount(rows, kChunk);
    std::vector<int64_t> partial(size_t(bands) * 256, 0);
    ParallelRowsIndexed(
        rows,
        [&](int band, int r0, int r1) {
            int64_t* h = partial.data() + size_t(band) * 256;
            const size_t end = std::min(pixels, size_t(r1) * kChunk);
            for (size_t i = size_t(r0) * kChunk; i < end; ++i)
                ++h[grey[i]];
        },
        kChunk);
    int64_t cumulative = 0;
    for (int k = 0; k < 256; ++k) {
        for (int band = 0; band < bands; ++band)
            cumulative += partial[size_t(band) * 256 + k];
        if (double(cumulative) / double(pixels) >= kMedianFraction)
            return k;
    }
    return 256;
}

bool CMedianThreshold::Align(int out[2], const BYTE* image1, int width1, int height1,
                             const BYTE* image2, int width2, int height2) const
{
    // Set before the checks, so a rejected call still leaves a zero offset.
    out[0] = out[1] = 0;
    if (!image1 || !image2 || width1 <= 0 || height1 <= 0 || width2 <= 0 || height2 <= 0)
        return false;
    // Every byte is written by the conversion: no zero fill.
    const size_t pixels1 = size_t(width1) * height1, pixels2 = size_t(width2) * height2;
    std::unique_ptr<BYTE[]> grey1(new (std::nothrow) BYTE[pixels1]);
    std::unique_ptr<BYTE[]> grey2(new (std::nothrow) BYTE[pixels2]);
    if (!grey1 || !grey2)
        return false;
    GreyFromRgb8(image1, pixels1, grey1.get());
    GreyFromRgb8(image2, pixels2, grey2.get());
    return AlignGrey(out, grey1.get(), width1, height1, grey2.get(), width2, height2);
}

// Each level starts from the coarser estimate and takes a neighbour only when it is strictly
// better, so a level with nothing to compare (a blank image) keeps the estimate.
bool CMedianThreshold::AlignGrey(int out[2], const BYTE* grey1, int width1, int height1,
                                 const BYTE* grey2, int width2, int height2) const
{
    out[0] = out[1] = 0;
    if (!grey1 || !grey2 || width1 <= 0 || height1 <= 0 || width2 <= 0 || height2 <= 0)
        return false;
    try {
        Search(out, grey1, width1, height1, grey2, width2, height2);
        return true;
    } catch (const std::bad_alloc&) {
        out[0] = out[1] = 0;
        return false;
    }
}

// Works from the coarsest level to full size, refining one running offset. `out` is written only
// at the end, so an allocation failure on the way leaves no partial result there.
void CMedianThreshold::Search(int out[2], const BYTE* grey1, int width1, int height1,
                              const BYTE* grey2, int width2, int height2) const
{
    // A negative radius is taken as 0, which leaves one candidate per level and so a result of (0,
    // 0).
    const int radius = std::max(0, SearchRadius);
    // Each image is thresholded at its own median, which makes differently exposed images
    // comparable. The full-size median serves every level of that image's pyramid.
    const int t1 = MedianGreyLevel(grey1, size_t(width1) * height1);
    const int t2 = MedianGreyLevel(grey2, size_t(width2) * height2);
    // The depth comes from the smaller image, so both pyramids keep every level.
    const int depth =
        MedianThresholdDepth(std::min(std::min(width1, height1), std::min(width2, height2)));

    std::vector<GreyLevel> p1(depth + 1), p2(depth + 1);
    p1[0].pixels = grey1, p1[0].width = width1, p1[0].height = height1;
    p2[0].pixels = grey2, p2[0].width = width2, p2[0].height = height2;
    for (int d = 1; d <= depth; ++d) {
        HalvePlane(p1[d - 1], p1[d]);
        HalvePlane(p2[d - 1], p2[d]);
    }

    const int side = 2 * radius + 1;
    // The index of the candidate that leaves the estimate unmoved: 4 for radius 1, where side is
    // 3.
    const int centre = radius * side + radius;
    int x = 0, y = 0;
    // Moves at coarse levels count for more after the doublings: with radius 1 and depth 3 the
    // search can reach 8 + 4 + 2 + 1 = 15 pixels each way.
    for (int d = depth; d >= 0; --d) {
        BitLevel b1, b2;
        PackLevel(p1[d], t1, b1);
        PackLevel(p2[d], t2, b2);
        p1[d].own.clear();
        p2[d].own.clear();
        const std::vector<int64_t> counts = CountCandidates(b1, b2, x, y, radius);
        // Starting from the centre lets it win ties. Among equally good better candidates the
        // lowest index stays, that is the smallest dx, then the smallest dy.
        int best = centre;
        for (int c = 0; c < int(counts.size()); ++c)
            if (counts[c] < counts[best])
                best = c;
        // Undoes the index order of CountCandidates: with radius 1, index 7 means dx = 7 / 3 - 1 =
        // 1 and dy = 7 % 3 - 1 = 0.
        x += best / side - radius;
        y += best % side - radius;
        // One pixel here is two on the next finer level. Level 0 is skipped because its offset is
        // already in full-size pixels.
        if (d > 0) {
            x *= 2;
            y *= 2;
        }
    }
    // The move of image 2 relative to its centred position on image 1, not to the top left corner.
    out[0] = x;
    out[1] = y;
}
