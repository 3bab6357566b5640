// The editor's automatic alignments: difference score, axis and angle searches, and the
// drivers over one pair or every pair.
#include "align/AlignSearch.h"

#include "align/AlignTransform.h"
#include "align/CMedianThreshold.h"
#include "image/SourceImage.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

CString FileTitleWithExtension(const CString& fileName)
{
    return fileName.Mid(fileName.ReverseFind('\\') + 1);
}

bool CanScoreCrops(const AlignEditorState& state)
{
    // Negative sizes count as 0, since converting them to size_t would give a huge number.
    const size_t bytes = size_t(std::max(state.CropWidth, 0)) * std::max(state.CropHeight, 0) * 3;
    // A crop larger than both borders together leaves at least one pixel to score, so the division
    // in AlignDifferenceScore is never by zero.
    return state.CropWidth > 2 * kScoreBorder && state.CropHeight > 2 * kScoreBorder &&
           state.ReferenceCrop.size() >= bytes && state.CurrentCrop.size() >= bytes;
}

// Averages the absolute channel differences between the reference crop and the current crop moved
// by dx, dy and angle; lower is better. Crops that cannot be scored also give 0.0, the value of a
// perfect match, so the searches test CanScoreCrops first.
double AlignDifferenceScore(const AlignEditorState& state, int dx, int dy, float angle)
{
    if (!CanScoreCrops(state))
        return 0.0;
    const int w = state.CropWidth;
    const int h = state.CropHeight;
    const bool rotated = angle != 0.0f;
    const double radians = double(angle) * kAlignPi * kOneOver180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The centre and the backward mapping below match RenderPreview, so a candidate is scored in
    // the position the preview would show it in.
    const double cx = w / 2 - state.CropX + state.RotationCentreX;
    const double cy = h / 2 - state.CropY + state.RotationCentreY;
    const BYTE* ref = state.ReferenceCrop.data();
    const BYTE* cur = state.CurrentCrop.data();
    // The rim of kScoreBorder pixels is left out, where even a small shift reads repeated edge
    // pixels.
    const int rows = h - 2 * kScoreBorder;
    const int bands = ParallelBandCount(rows, w);
    // One slot per band, added up after the parallel part, keeps the bands from writing to a
    // shared sum.
    std::vector<int64_t> sums(size_t(bands), 0);
    ParallelRowsIndexed(
        rows,
        [&](int band, int r0, int r1) {
            int64_t sum = 0;
            for (int i = kScoreBorder + r0; i < kScoreBorder + r1; ++i) {
                for (int j = kScoreBorder; j < w - kScoreBorder; ++j) {
                    int x = j - dx, y = i - dy;
                    if (rotated) {
                        const double sx = x, sy = y;
                        x = int(cx + c * (sx - cx) + s * (sy - cy));
                        y = int(cy - s * (sx - cx) + c * (sy - cy));
                    }
                    x = std::clamp(x, 0, w - 1);
                    y = std::clamp(y, 0, h - 1);
                    const BYTE* a = ref + (size_t(i) * w + j) * 3;
                    const BYTE* b = cur + (size_t(y) * w + x) * 3;
                    // The division drops the remainder for each pixel: differences of 3, 4 and 4
                    // count as 3.
                    sum += (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) +
                            std::abs(a[2] - b[2])) / 3;
                }
            }
            sums[size_t(band)] = sum;
        },
        w);
    int64_t total = 0;
    for (int64_t v : sums)
        total += v;
    // The divisor is the same for every candidate, because clamped pixels are counted too; scores
    // at different offsets can therefore be compared directly.
    return double(total) / (double(w - 2 * kScoreBorder) * double(h - 2 * kScoreBorder));
}

namespace {

// One halving search over p; Step is int for offsets, double for angles.
template <typename Step, typename Score>
int HalvingSearch(Step& p, Step step, Step lastStep, Score score)
{
    int tries = 0;
    bool improved = true;
    double best = score(p);
    do {
        ++tries;
        // The step is halved only after a round in which neither side was better, so a good
        // direction is followed at full stride. A step of 8 that keeps failing goes to 4, 2 and 1.
        if (!improved)
            step = step / 2;
        const double plus = score(p + step);
        const double minus = score(p - step);
        // Only a strictly lower score counts, so on a flat picture the position stays put and the
        // step shrinks.
        if (plus < best || minus < best) {
            // When both sides are equally good, the lower position wins.
            if (minus <= plus) {
                p = p - step;
                best = minus;
            } else {
                p = p + step;
                best = plus;
            }
            improved = true;
        } else {
            improved = false;
        }
    } while (step > lastStep && tries < kMaxSearchTries);
    // The first round with a step at or below lastStep is the last one, whether it improved or
    // not; kMaxSearchTries ends a search that keeps moving.
    return tries;
}

// Cuts both images the one way the searches compare them: full crops, contrast-stretched,
// without the XOR medians, whatever the preview shows (its crops may be stale, fast or only
// half stretched). True when the preview's crops must be cut again after.
bool CropForSearch(AlignEditorState& state)
{
    // Nothing is cut without both images, and the false result keeps Finish from cutting again.
    if (!state.Reference || !state.Current)
        return false;
    // FinishCrop reads both switches from the state, so they are changed for this cut and then put
    // back to the user's settings.
    const int savedBrightness = state.AutoBrightness;
    const int savedXor = state.XorMode;
    state.AutoBrightness = 1;
    state.XorMode = 0;
    state.CropImages(state.Reference, state.Current, false);
    state.AutoBrightness = savedBrightness;
    state.XorMode = savedXor;
    return true;
}

void Finish(AlignEditorState& state, IAlignEditorHooks& hooks, bool recrop, int* needRealign)
{
    // Runs with the user's switches restored, so the stretched search crops do not stay in the
    // preview.
    if (recrop)
        state.CropImages(state.Reference, state.Current, false);
    hooks.SearchDone(state);
    if (needRealign)
        *needRealign = 0;
    // Set even when the search moved nothing or found no match.
    state.AlignmentChanged = 1;
}

}  // namespace

int AxisSearch(int& position, const std::function<double(int)>& score)
{
    // The last step of 1 takes the search down to single pixels. position is both the starting
    // point and the result.
    return HalvingSearch<int>(position, kFirstOffsetStep, 1, score);
}

double AngleSearch(const std::function<double(double)>& score, int* tries)
{
    // The search starts at 0 and not at the present angle, so its result replaces RotationAngle
    // instead of adding to it.
    double a = 0.0;
    const int n = HalvingSearch<double>(a, kFirstAngleStep, kLastAngleStep, score);
    if (tries)
        *tries = n;
    return a;
}

bool AutoRotateSearch(AlignEditorState& state)
{
    if (!CanScoreCrops(state))
        return false;
    // The offsets are read from the state at each call, so they must be final before the angle is
    // searched.
    const double a = AngleSearch([&](double angle) {
        return AlignDifferenceScore(state, state.OffsetX, state.OffsetY, float(angle));
    });
    // An angle at or beyond the limit is dropped and the previous one stays; the result is still
    // true, since the search ran.
    if (a > -kMaxQuickAngle && a < kMaxQuickAngle)
        state.RotationAngle = a;
    return true;
}

// Nothing to score leaves the offsets and the user's angle as they are.
bool AutoAlignDifference(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign)
{
    if (!CanScoreCrops(state))
        return false;
    // The check above looks only at sizes; this call supplies fresh contents for the scores to
    // compare.
    const bool recrop = CropForSearch(state);
    int x = state.OffsetX, y = state.OffsetY;
    ScopedEngineWait wait;
    if (state.SearchMovement) {
        // Both lambdas refer to x and y themselves, so each axis is scored with the other's latest
        // value. A new y can move the best x, which is why the pair is searched again.
        for (int pass = 0; pass < kOffsetPasses; ++pass) {
            AxisSearch(x, [&](int p) { return AlignDifferenceScore(state, p, y, 0.0f); });
            AxisSearch(y, [&](int p) { return AlignDifferenceScore(state, x, p, 0.0f); });
        }
    }
    // Each axis is judged separately: an x outside the limit keeps the old OffsetX while a good y
    // is still taken over.
    if (x >= -kMaxQuickOffset && x <= kMaxQuickOffset)
        state.OffsetX = x;
    if (y >= -kMaxQuickOffset && y <= kMaxQuickOffset)
        state.OffsetY = y;
    // Follows the offset assignments because AutoRotateSearch scores with the state's offsets.
    if (state.SearchRotation)
        AutoRotateSearch(state);
    Finish(state, hooks, recrop, needRealign);
    return true;
}

bool PreciseAlign(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign)
{
    // Stale or missing crops would give an offset for some other picture.
    if (!state.Reference || !state.Current || state.CropWidth <= 0 || state.CropHeight <= 0)
        return false;
    ScopedEngineWait wait;
    // The crops are cut first because Align below reads their buffers directly.
    const bool recrop = CropForSearch(state);
    CMedianThreshold threshold;
    threshold.SearchRadius = kPreciseRadius;
    int out[2];
    const bool found = threshold.Align(out, state.ReferenceCrop.data(), state.CropWidth,
                                       state.CropHeight, state.CurrentCrop.data(),
                                       state.CropWidth, state.CropHeight);
    // Without a match the offsets stay as they were, but Finish still recuts the preview and
    // reports the search as done.
    if (found) {
        state.OffsetX = out[0];
        state.OffsetY = out[1];
    }
    Finish(state, hooks, recrop, needRealign);
    return found;
}

void QuickAlignAll(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign)
{
    const int pairs = int(state.PairImages.size());
    hooks.ProgressBegin("Auto-Aligning images...", pairs);
    state.AlignmentChanged = 1;
    const int saved = state.SelectedPair;
    for (int i = 0; i < pairs; ++i) {
        state.SelectedPair = i;
        hooks.SelectImage(state);
        if (const SourceImage* rec = state.PairImages[size_t(i)]) {
            const CString name = FileTitleWithExtension(rec->FileName);
            // A false result returns at once, skipping ProgressEnd and the restored selection,
            // since both would use objects that no longer exist.
            if (!hooks.ProgressPosition(i + 1))
                return;  // the editor and its records are gone
            hooks.ProgressStatus(name);
        }
        // Selected again after the progress calls, so that scoring starts from this image's
        // record.
        hooks.SelectImage(state);
        if (CanScoreCrops(state)) {
            state.OffsetX = state.OffsetY = 0;  // every image is searched from scratch
            AutoAlignDifference(state, hooks, needRealign);
        }
        // Written back while this image is still the current one.
        state.StoreAlignment();
    }
    hooks.ProgressEnd();
    state.SelectedPair = saved;
    hooks.SelectImage(state);
    if (needRealign)
        *needRealign = 0;
}

void PreciseAlignAll(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign)
{
    const int pairs = int(state.PairImages.size());
    hooks.ProgressBegin("Auto-Aligning MTB...", pairs);
    state.AlignmentChanged = 1;
    const int saved = state.SelectedPair;
    std::vector<BYTE> referenceGrey, grey;
    // referenceTried is separate from haveReference so that a failed conversion is not repeated
    // for every pair.
    bool haveReference = false, referenceTried = false;
    CMedianThreshold threshold;
    threshold.SearchRadius = kPreciseAllRadius;
    for (int i = 0; i < pairs; ++i) {
        state.SelectedPair = i;
        SourceImage* rec = state.PairImages[size_t(i)];
        if (rec) {
            const CString name = FileTitleWithExtension(rec->FileName);
            if (!hooks.ProgressPosition(i + 1))
                return;  // the editor and its records are gone
            hooks.ProgressStatus(name);
        }
        // After the first position, which lets the box draw itself: the reference's grey takes
        // a moment on a large image.
        if (!referenceTried) {
            referenceTried = true;
            haveReference = state.Reference && GreyFromRecord(*state.Reference, referenceGrey);
        }
        hooks.SelectImage(state);
        // A record without pixels keeps its alignment.
        if (!rec || !haveReference || !GreyFromRecord(*rec, grey))
            continue;
        int out[2];
        // Whole images are compared here and not the window's crops, so neither the crop position
        // nor the window size affects the result. A failed match leaves the record's offsets
        // alone.
        if (!threshold.AlignGrey(out, referenceGrey.data(), state.Reference->Width,
                                 state.Reference->Height, grey.data(), rec->Width, rec->Height))
            continue;
        // Names the target of StoreAlignment directly, so the offsets go into this record whatever
        // the selection hook did.
        state.Current = rec;
        state.OffsetX = out[0];
        state.OffsetY = out[1];
        state.StoreAlignment();
    }
    state.Current = nullptr;  // the next selection stores nothing
    hooks.ProgressEnd();
    state.SelectedPair = saved;
    hooks.SelectImage(state);
    if (needRealign)
        *needRealign = 0;
}
