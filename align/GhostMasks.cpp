// Pair images built from the records, the mask commands of the editor and the hand-over of the
// masks back to the records.
#include "align/GhostMasks.h"

#include "image/SourceImage.h"
#include "image/CGaussianRecBlur.h"
#include "image/CISImageEx.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/IYesNoSink.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstring>
#include <new>

const char* const kCopyMergeQuestion =
    "Copy/Merge\nThis option can copy the currently open mask to all other Image Pairs and "
    "merge it with their masks.\nThis saves painting if the ghost is present also on the other "
    "pairs near the same place like for example tree branches.";

namespace {

// Fills width x height RGBA rows from a w x h source centred on them, edges repeated.
template <typename T, int Shift>
void FillCentred(const T* src, int w, int h, const BYTE* mask, BYTE* dst, int width, int height)
{
    // Width 104 over w = 100 gives ex = 2: columns 0 and 1 repeat source column 0, and 102 and 103
    // repeat column 99. A larger source gives a negative offset and is cropped on both sides.
    const int ex = (width - w) / 2;
    const int ey = (height - h) / 2;
    ParallelRows(
        height,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const size_t sy = size_t(std::clamp(y - ey, 0, h - 1));
                // Each row finds its own start from y, so row ranges can run in parallel without
                // sharing a write position.
                BYTE* d = dst + size_t(y) * width * 4;
                for (int x = 0; x < width; ++x, d += 4) {
                    const size_t s = sy * w + size_t(std::clamp(x - ex, 0, w - 1));
                    // Shift is 8 for 16-bit samples, keeping the high byte (0x1234 becomes 0x12),
                    // and 0 for bytes.
                    d[0] = BYTE(src[3 * s] >> Shift);
                    d[1] = BYTE(src[3 * s + 1] >> Shift);
                    d[2] = BYTE(src[3 * s + 2] >> Shift);
                    // The mask has the source's size and shares its index s, so it follows the
                    // pixels into the repeated edges too.
                    d[3] = mask ? mask[s] : 0;
                }
            }
        },
        width);
}

}  // namespace

// The check made before code here steps through pixels 4 bytes at a time; null is accepted and
// gives false.
bool IsPairImage(const CISImageEx* image)
{
    return image && image->BitsPerPixel == 32 && image->GetPixels() && image->Width > 0 &&
           image->Height > 0;
}

// The last flagged record wins, the first stands in when none is flagged, and an empty list gives
// -1.
int ReferencePairIndex(const CPtrArray& records)
{
    int index = records.GetSize() > 0 ? 0 : -1;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (const SourceImage* rec = RecordAt(records, i); rec && rec->IsReference)
            index = int(i);
    return index;
}

void PairImageSize(const CPtrArray& records, int& width, int& height)
{
    width = height = 0;
    const int index = ReferencePairIndex(records);
    const SourceImage* ref = index >= 0 ? RecordAt(records, index) : nullptr;
    if (!ref)
        return;
    // Both aligned sides must be positive, otherwise the original size is used.
    const bool aligned = ref->AlignedWidth > 0 && ref->AlignedHeight > 0;
    width = aligned ? ref->AlignedWidth : ref->Width;
    height = aligned ? ref->AlignedHeight : ref->Height;
}

bool BuildPairImage(const SourceImage& rec, int width, int height, CISImageEx& pair)
{
    if (width <= 0 || height <= 0 || pair.Create(UINT(width), UINT(height), 32) != kImageOk)
        return false;
    BYTE* dst = pair.GetPixels();
    const bool aligned = rec.AlignedWidth > 0 && rec.AlignedHeight > 0;
    // The ghost mask is indexed by the aligned size, so it is used only with aligned pixels; the
    // original-image branches pass null and start with an empty mask.
    const BYTE* mask = aligned ? rec.GhostMask : nullptr;
    // Aligned pixels go before original ones, and 8-bit before 16-bit within each. A record with
    // none of them still gets a black pair with an empty mask, so the list keeps its place for it.
    if (aligned && rec.AlignedRgb8)
        FillCentred<BYTE, 0>(rec.AlignedRgb8, rec.AlignedWidth, rec.AlignedHeight, mask, dst,
                             width, height);
    else if (aligned && rec.AlignedRgb16)
        FillCentred<WORD, 8>(rec.AlignedRgb16, rec.AlignedWidth, rec.AlignedHeight, mask, dst,
                             width, height);
    else if (rec.Width > 0 && rec.Height > 0 && rec.Rgb8)
        FillCentred<BYTE, 0>(rec.Rgb8, rec.Width, rec.Height, nullptr, dst, width, height);
    else if (rec.Width > 0 && rec.Height > 0 && rec.Rgb16)
        FillCentred<WORD, 8>(rec.Rgb16, rec.Width, rec.Height, nullptr, dst, width, height);
    else
        std::memset(dst, 0, size_t(width) * height * 4);
    return true;
}

bool BuildPairImages(const CPtrArray& records, std::vector<std::unique_ptr<CISImageEx>>& pairs)
{
    int width, height;
    // Every pair takes the reference's size, which lets masks be merged and images compared pixel
    // by pixel. An empty list succeeds with no pairs.
    PairImageSize(records, width, height);
    pairs.clear();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        auto pair = std::make_unique<CISImageEx>();
        const SourceImage* rec = RecordAt(records, i);
        // The first failure ends the build, and pairs made before it stay in the list.
        if (!rec || !BuildPairImage(*rec, width, height, *pair))
            return false;
        // One push per record keeps pairs[i] matched to record i, as HandOverMasks expects.
        pairs.push_back(std::move(pair));
    }
    return true;
}

void ClearMask(CISImageEx* pair)
{
    if (!IsPairImage(pair))
        return;
    BYTE* p = pair->GetPixels();
    const size_t pixels = size_t(pair->Width) * pair->Height;
    for (size_t i = 0; i < pixels; ++i)
        p[4 * i + 3] = 0;
}

void FeatherMask(CISImageEx* pair)
{
    if (!IsPairImage(pair))
        return;
    BYTE* p = pair->GetPixels();
    const size_t pixels = size_t(pair->Width) * pair->Height;
    std::unique_ptr<BYTE[]> plane(new (std::nothrow) BYTE[pixels]);
    if (!plane)
        return;
    // The blur works on a plane of single bytes, so the mask is lifted out of the interleaved
    // pixels and put back afterwards; the colours stay untouched. Without memory for the plane the
    // mask stays as it was.
    for (size_t i = 0; i < pixels; ++i)
        plane[i] = p[4 * i + 3];
    CGaussianRecBlur().StackBlur8(plane.get(), pair->Width, pair->Height, kFeatherRadius,
                                  kFeatherRadius);
    for (size_t i = 0; i < pixels; ++i)
        p[4 * i + 3] = plane[i];
}

bool CopyMergeMask(const std::vector<CISImageEx*>& pairs, int referenceIndex, int currentIndex,
                   IYesNoSink* ask)
{
    // The question comes before the index checks, and a missing sink counts as a no.
    if (!ask || !ask->AskYesNo(kCopyMergeQuestion))
        return false;
    if (currentIndex < 0 || currentIndex >= int(pairs.size()) ||
        !IsPairImage(pairs[size_t(currentIndex)]))
        return false;
    const CISImageEx* current = pairs[size_t(currentIndex)];
    const BYTE* src = current->GetPixels();
    const size_t pixels = size_t(current->Width) * current->Height;
    for (int i = 0; i < int(pairs.size()); ++i) {
        CISImageEx* other = pairs[size_t(i)];
        // The reference is left out, and the current pair too, since adding it to itself would
        // double its mask. Sizes must match because k runs over both images.
        if (i == referenceIndex || i == currentIndex || !IsPairImage(other) ||
            other->Width != current->Width || other->Height != current->Height)
            continue;
        BYTE* d = other->GetPixels();
        // Masks add up and stop at 255: 40 + 50 gives 90, 200 + 100 gives 255. Running the command
        // again adds the mask once more.
        for (size_t k = 0; k < pixels; ++k)
            d[4 * k + 3] = BYTE(std::min(255, d[4 * k + 3] + src[4 * k + 3]));
    }
    return true;
}

void PrepareMasks(CISImageEx* referencePair) { ClearMask(referencePair); }

// The pair is centred on the record's aligned frame exactly as BuildPairImage centred it.
void HandOverMask(const CISImageEx* pair, SourceImage& rec)
{
    const int w = rec.AlignedWidth;
    const int h = rec.AlignedHeight;
    BYTE* mask = nullptr;
    if (IsPairImage(pair) && w > 0 && h > 0) {
        const int pw = int(pair->Width), ph = int(pair->Height);
        // With a pair 104 wide and a record 100 wide, ex = 2 and record column 0 reads pair column
        // 2, the reverse of FillCentred. Where the record is larger, the clamps below repeat the
        // pair's edge.
        const int ex = (pw - w) / 2, ey = (ph - h) / 2;
        const BYTE* src = pair->GetPixels();
        mask = new (std::nothrow) BYTE[size_t(w) * h];
        if (!mask)
            return;  // out of memory: the record keeps its previous mask
        bool keep = false;
        for (int y = 0; y < h; ++y) {
            const size_t sy = size_t(std::clamp(y + ey, 0, ph - 1));
            for (int x = 0; x < w; ++x) {
                const BYTE v = src[(sy * pw + size_t(std::clamp(x + ex, 0, pw - 1))) * 4 + 3];
                mask[size_t(y) * w + x] = v;
                // A single byte above the limit keeps the whole mask, low values included; with
                // none, the record gets null instead of a plane.
                keep = keep || v > kMaskKeepAbove;
            }
        }
        if (!keep) {
            delete[] mask;
            mask = nullptr;
        }
    }
    // The old mask is released only once the new result is settled. An unusable pair or a record
    // without an aligned size also ends here, with its mask removed. The record owns the new
    // array, which must come from new[] to suit this delete[].
    delete[] rec.GhostMask;
    rec.GhostMask = mask;
}

void HandOverMasks(const std::vector<CISImageEx*>& pairs, const CPtrArray& records)
{
    // Pairs and records are matched by position; the surplus of the longer list is ignored.
    for (INT_PTR i = 0; i < records.GetSize() && i < INT_PTR(pairs.size()); ++i)
        if (auto* rec = RecordAt(records, i))
            HandOverMask(pairs[size_t(i)], *rec);
}
