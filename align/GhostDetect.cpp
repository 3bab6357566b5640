// Ghost detection: both images squeezed to a square grid, the other exposure's values mapped
// onto the reference's through learnt transfer tables, the difference thresholded, brought back
// to full size and softened.
#include "align/GhostDetect.h"

#include "align/GhostMasks.h"
#include "image/C2PassScale.h"
#include "image/CGaussianRecBlur.h"
#include "image/CISImageEx.h"
#include "platform/base/EngineServices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

// Each pass partitions lo..hi and keeps the side holding rank k. The array is left reordered, and
// count must be at least 1 because values[k] is read even when the loop never runs.
BYTE QuickSelect(BYTE* values, int count)
{
    int lo = 0, hi = count - 1;
    // Nine values give k = 4, the true median; four give k = 1, the lower of the two middle ones.
    const int k = (count - 1) / 2;
    while (lo < hi) {
        // Median of three as the pivot.
        const int mid = lo + (hi - lo) / 2;
        // These three swaps leave values[lo] <= pivot <= values[hi], so the scans below stop
        // without a bounds check.
        if (values[mid] < values[lo])
            std::swap(values[mid], values[lo]);
        if (values[hi] < values[lo])
            std::swap(values[hi], values[lo]);
        if (values[hi] < values[mid])
            std::swap(values[hi], values[mid]);
        const BYTE pivot = values[mid];
        int i = lo, j = hi;
        while (i <= j) {
            while (values[i] < pivot)
                ++i;
            while (pivot < values[j])
                --j;
            if (i <= j)
                std::swap(values[i++], values[j--]);
        }
        // Here j < i and whatever lies between them equals the pivot, so a k in that gap is
        // already settled.
        if (k <= j)
            hi = j;
        else if (k >= i)
            lo = i;
        else
            break;
    }
    return values[k];
}

void MedianFilter9(BYTE* values, int length)
{
    if (!values || length <= 0)
        return;
    // The windows must read unfiltered entries, while values is overwritten from the front.
    std::unique_ptr<BYTE[]> copy(new BYTE[size_t(length)]);
    std::memcpy(copy.get(), values, size_t(length));
    for (int i = 0; i < length; ++i) {
        BYTE window[9];
        // At i = 0 the indexes are 0,0,0,0,0,1,2,3,4: five of nine are entry 0, so both end
        // entries keep their value.
        for (int k = 0; k < 9; ++k)
            window[k] = copy[size_t(std::clamp(i - 4 + k, 0, length - 1))];
        values[i] = QuickSelect(window, 9);
    }
}

// A stored 0 counts as unset, so a first value of 0 is overwritten by the next occurrence.
void LearnTransferTables(const BYTE* reference, const BYTE* other, size_t pixels,
                         BYTE tables[3][256])
{
    std::memset(tables, 0, 3 * 256);
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int r = reference[4 * i + c];
            BYTE& entry = tables[c][other[4 * i + c]];
            if (entry == 0)
                entry = BYTE(r);
            // This also runs on the first occurrence, where (r + r) / 2 leaves r as it is.
            // References 100, 50, 51 for one value give 100, 75, 63, so later pixels weigh most.
            entry = BYTE((entry + r) / 2);
        }
    }
}

bool DetectGhosts(const BYTE* reference, BYTE* current, int width, int height, int scope,
                  int maskShape, int threshold)
{
    if (!reference || !current || width <= 0 || height <= 0 || scope <= 0)
        return false;
    const size_t grid = size_t(scope) * scope;
    std::unique_ptr<BYTE[]> a(new (std::nothrow) BYTE[grid * 4]);
    std::unique_ptr<BYTE[]> b(new (std::nothrow) BYTE[grid * 4]);
    std::unique_ptr<BYTE[]> diff(new (std::nothrow) BYTE[grid]);
    std::unique_ptr<BYTE[]> plane(new (std::nothrow) BYTE[size_t(width) * height]);
    if (!a || !b || !diff || !plane)
        return false;
    C2PassScale<CDataRGBA_UBYTE> down;
    if (!down.Scale(reference, UINT(width), UINT(height), a.get(), UINT(scope), UINT(scope)) ||
        !down.Scale(current, UINT(width), UINT(height), b.get(), UINT(scope), UINT(scope)))
        return false;

    BYTE table[3][256];
    LearnTransferTables(a.get(), b.get(), grid, table);
    // Smooths out entries learnt from few cells. Values the grid did not show are still 0 here and
    // count as such in their neighbours' windows.
    for (auto& t : table)
        MedianFilter9(t, 256);
    for (size_t i = 0; i < grid; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d += std::abs(int(a[4 * i + c]) - int(table[c][b[4 * i + c]]));
        // d sums three channels and runs from 0 to 765. With a threshold of 150, differences 60 +
        // 50 + 40 stay clear and one more marks the cell.
        diff[i] = d > threshold ? 255 : 0;
    }
    a.reset();
    b.reset();

    C2PassScale<CDataBYTE> up;
    // The last step that can return false early; current is written only after it.
    if (!up.Scale(diff.get(), UINT(scope), UINT(scope), plane.get(), UINT(width), UINT(height)))
        return false;
    const size_t pixels = size_t(width) * height;
    CGaussianRecBlur blur;
    const unsigned radius = unsigned(std::max(0, maskShape));
    blur.StackBlur8(plane.get(), unsigned(width), unsigned(height), radius, radius);
    for (size_t i = 0; i < pixels; ++i) {
        // 21 and up become 255, 5 and down become 0, and 6 to 20 pass unchanged into the second
        // blur.
        BYTE& v = plane[i];
        v = v > kGhostKeepAbove ? 255 : v < kGhostDropBelow ? 0 : v;
    }
    blur.StackBlur8(plane.get(), unsigned(width), unsigned(height), kGhostSecondBlur,
                    kGhostSecondBlur);
    bool any = false;
    for (size_t i = 0; i < pixels; ++i) {
        // Cuts the blur's faint tail, so a mask peaking at 5 is stored as empty and the result is
        // false, though the mask bytes were rewritten.
        const BYTE v = plane[i] < kGhostDropBelow ? 0 : plane[i];
        current[4 * i + 3] = v;
        any = any || v != 0;
    }
    return any;
}

bool DetectGhosts(const CISImageEx* reference, CISImageEx* current, int scope, int maskShape,
                  int threshold)
{
    // The raw overload takes a single size and steps 4 bytes per pixel, so both images must be
    // 32-bit and equally large.
    if (!IsPairImage(reference) || !IsPairImage(current) ||
        reference->Width != current->Width || reference->Height != current->Height)
        return false;
    ScopedEngineWait wait;
    return DetectGhosts(reference->GetPixels(), current->GetPixels(), int(current->Width),
                        int(current->Height), scope, maskShape, threshold);
}
