// The alignment preview: window-sized crops of the reference and the current image, their
// median and contrast stretch, and the overlay, difference and XOR compositions.
#include "align/AlignEditorState.h"

#include "align/AlignTransform.h"
#include "image/SourceImage.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The weights add up to 256, so the shift by 8 keeps the result within 0 to 255 and white stays
// 255.
inline int Luminance(const BYTE* p) { return (77 * p[0] + 150 * p[1] + 29 * p[2]) >> 8; }

constexpr int kMaskTintFloor = 10;  // mask values up to this leave the preview untouched

// Full-quality crop: every crop pixel from the clamped source position, high bytes for 16 bits.
template <typename T, int Shift>
void ClampedCrop(const T* src, int width, int height, BYTE* crop, int cropWidth, int cropHeight,
                 int originX, int originY)
{
    for (int r = 0; r < cropHeight; ++r) {
        // Rows above or below the image repeat its edge row: position -3 reads row 0. The clamp
        // needs a height of at least 1, which CropHasSource checks before either caller gets here.
        const T* row = src + size_t(std::clamp(originY + r, 0, height - 1)) * width * 3;
        BYTE* d = crop + size_t(r) * cropWidth * 3;
        for (int c = 0; c < cropWidth; ++c) {
            const T* s = row + size_t(std::clamp(originX + c, 0, width - 1)) * 3;
            d[3 * c] = BYTE(s[0] >> Shift);
            d[3 * c + 1] = BYTE(s[1] >> Shift);
            d[3 * c + 2] = BYTE(s[2] >> Shift);
        }
    }
}

// False when there is nothing to cut: no crop, or no source (the crop is then black).
bool CropHasSource(const void* src, int width, int height, BYTE* crop, int cropWidth,
                   int cropHeight)
{
    // Without a usable crop nothing is written, not even black.
    if (cropWidth <= 0 || cropHeight <= 0 || !crop)
        return false;
    if (src && width > 0 && height > 0)
        return true;
    std::memset(crop, 0, size_t(cropWidth) * cropHeight * 3);
    return false;
}

}  // namespace

int HistogramMedian(const int histogram[256], size_t count)
{
    if (count == 0)
        return 0;
    // Values at ranks lo and hi (0-based) of the ascending order.
    const size_t hi = count / 2;
    // For 5 values both ranks are 2; for 4 values they are 1 and 2. The early return for a count
    // of 0 keeps hi - 1 from wrapping around.
    const size_t lo = count % 2 ? hi : hi - 1;
    int loValue = -1, hiValue = -1;
    size_t seen = 0;
    // The counts must add up to count, or a rank may never be reached and its value stays -1. As
    // lo is at most hi, loValue is set by the time hiValue ends the loop.
    for (int v = 0; v < 256 && hiValue < 0; ++v) {
        seen += size_t(histogram[v]);
        if (loValue < 0 && seen > lo)
            loValue = v;
        if (seen > hi)
            hiValue = v;
    }
    // For the values 10, 10, 21 and 30 the middle pair is 10 and 21, which gives 15.
    return (loValue + hiValue) / 2;
}

void BrightnessStretchTable(const int histogram[256], int minGrey, int maxGrey, BYTE table[256])
{
    // A clipped sky or shadow piles up on the few levels at an end of the scale; taken as the
    // peak, it would put every textured level under the cut and flatten the crop to a handful
    // of values. A crop whose commonest level lies between the clipped ends keeps its peak.
    int peak = 0;
    for (int v = kStretchPeakFirst; v <= kStretchPeakLast; ++v)
        peak = std::max(peak, histogram[v]);
    // A level must hold more than a twentieth of the peak to count: a peak of 1000 gives a cut of
    // 50, so 51 pixels are enough. A peak under 20 gives 0, and then one pixel is enough.
    const int cut = int(peak * 0.05);
    // These starting values last only when no level exceeds the cut, which takes an empty
    // histogram, because the peak level is larger than a twentieth of itself.
    int low = minGrey, high = maxGrey;
    for (int v = 0; v < 256; ++v)
        if (histogram[v] > cut) {
            low = v;
            break;
        }
    for (int v = 255; v >= 0; --v)
        if (histogram[v] > cut) {
            high = v;
            break;
        }
    if (high < low) {
        low = minGrey;
        high = maxGrey;
    }
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    // The floor of 10 avoids a division by zero and limits the gain on a flat crop to 25.5: with
    // low and high both 100, level 104 becomes 102.
    const int range = std::max(high - low, 10);
    const float scale = 255.0f / float(range);
    // With low 55 and high 157 the scale is 2.5, so level 75 becomes 50. Levels below low end at 0
    // and those above high at 255; without the clamp they would not fit a byte.
    for (int v = 0; v < 256; ++v)
        table[v] = BYTE(std::clamp(float(v - low) * scale, 0.0f, 255.0f));
}

void AlignEditorState::FinishCrop(BYTE* crop, size_t pixels, bool isReference)
{
    // Cleared for each stretched crop, so the histogram describes the crop finished last and not a
    // sum of both images.
    if (AutoBrightness)
        std::memset(LevelsHistogram, 0, sizeof LevelsHistogram);
    int luminance[256] = {};
    // Starting at the opposite ends lets the first pixel set both limits.
    int minGrey = 255, maxGrey = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const BYTE* p = crop + 3 * i;
        if (XorMode)
            ++luminance[Luminance(p)];
        if (AutoBrightness) {
            // The stretch works on the plain mean, not on the weighted Luminance the XOR medians
            // use: for (0, 0, 255) this is 85, while Luminance gives 28.
            const int g = (p[0] + p[1] + p[2]) / 3;
            ++LevelsHistogram[g];
            minGrey = std::min(minGrey, g);
            maxGrey = std::max(maxGrey, g);
        }
    }
    // XOR mode comes first, so the crop's bytes stay unstretched even with AutoBrightness on. The
    // median then belongs to the same pixel values that RenderPreview compares with it.
    if (XorMode) {
        (isReference ? ReferenceMedian : CurrentMedian) = HistogramMedian(luminance, pixels);
    } else if (AutoBrightness) {
        BYTE table[256];
        BrightnessStretchTable(LevelsHistogram, minGrey, maxGrey, table);
        // One table serves all three channels, although it was built from the grey levels.
        for (size_t i = 0; i < pixels * 3; ++i)
            crop[i] = table[crop[i]];
    }
}

void AlignEditorState::ExtractPreviewCrop8(const BYTE* src, int width, int height, BYTE* crop,
                                           int cropWidth, int cropHeight, int originX,
                                           int originY, bool fast, bool isReference)
{
    if (!CropHasSource(src, width, height, crop, cropWidth, cropHeight))
        return;
    if (fast) {
        // Black outside the image; the inside of each row as one block.
        std::memset(crop, 0, size_t(cropWidth) * cropHeight * 3);
        // The columns c0 to c1 - 1 lie inside the image: with originX -20, a crop width of 100 and
        // an image width of 50 they run from 20 to 69, and the rest stays black.
        const int c0 = std::max(0, -originX);
        const int c1 = std::min(cropWidth, width - originX);
        if (c1 <= c0)
            return;
        // Starting at -originY keeps the source row from going negative, and the second test stops
        // at the image's last row.
        for (int r = std::max(0, -originY); r < cropHeight && originY + r < height; ++r)
            std::memcpy(crop + (size_t(r) * cropWidth + c0) * 3,
                        src + (size_t(originY + r) * width + originX + c0) * 3,
                        size_t(c1 - c0) * 3);
        // Leaves without FinishCrop, so the medians and the levels histogram remain those of an
        // earlier full crop.
        return;
    }
    ClampedCrop<BYTE, 0>(src, width, height, crop, cropWidth, cropHeight, originX, originY);
    FinishCrop(crop, size_t(cropWidth) * cropHeight, isReference);
}

void AlignEditorState::ExtractPreviewCrop16(const WORD* src, int width, int height, BYTE* crop,
                                            int cropWidth, int cropHeight, int originX,
                                            int originY, bool fast, bool isReference)
{
    if (!CropHasSource(src, width, height, crop, cropWidth, cropHeight))
        return;
    // The fast 16-bit cut also repeats edge pixels instead of leaving black, since each sample has
    // to be shifted and rows cannot be copied as blocks. Fast only saves the median or stretch
    // here.
    ClampedCrop<WORD, 8>(src, width, height, crop, cropWidth, cropHeight, originX, originY);
    if (!fast)
        FinishCrop(crop, size_t(cropWidth) * cropHeight, isReference);
}

void AlignEditorState::CropImages(const SourceImage* reference, const SourceImage* current,
                                  bool fast)
{
    const auto cut = [&](const SourceImage* rec, std::vector<BYTE>& crop, bool isReference) {
        // A missing record, or a crop smaller than the current crop size, leaves the old contents
        // in place.
        if (!rec || crop.size() < size_t(CropWidth) * CropHeight * 3)
            return;
        // Each record is cut around its own centre, so images of different sizes are compared
        // centre to centre. A width of 4000, a crop width of 800 and CropX 100 give 100 + 2000 -
        // 400 = 1700.
        const int ox = CropX + rec->Width / 2 - CropWidth / 2;
        const int oy = CropY + rec->Height / 2 - CropHeight / 2;
        // A 16-bit record without its 16-bit buffer falls back to the 8-bit one, and back.
        if ((rec->Is16Bit && rec->Rgb16) || !rec->Rgb8)
            ExtractPreviewCrop16(rec->Rgb16, rec->Width, rec->Height, crop.data(), CropWidth,
                                 CropHeight, ox, oy, fast, isReference);
        else
            ExtractPreviewCrop8(rec->Rgb8, rec->Width, rec->Height, crop.data(), CropWidth,
                                CropHeight, ox, oy, fast, isReference);
    };
    // The reference goes first, so when both are stretched LevelsHistogram ends up with the
    // current image's counts.
    cut(reference, ReferenceCrop, true);
    cut(current, CurrentCrop, false);
}

AlignPreviewInfo AlignEditorState::RenderPreview(BYTE* display, int displayWidth,
                                                 int displayHeight) const
{
    AlignPreviewInfo info;
    // The display is left untouched and the info all zero in these cases.
    if (!Reference || !display || displayWidth <= 0 || displayHeight <= 0)
        return info;
    // Cleared before the crop check below, so missing crops give a black picture together with
    // valid positions and sizes.
    std::memset(display, 0, size_t(displayWidth) * displayHeight * 3);
    info.cropX = CropX;
    info.cropY = CropY;
    info.referenceWidth = Reference->Width;
    info.referenceHeight = Reference->Height;
    // The offset moves the current image and its rotation centre with it, so the marker needs
    // both.
    info.markerX = RotationCentreX + OffsetX;
    info.markerY = RotationCentreY + OffsetY;
    const size_t cropBytes = size_t(CropWidth) * CropHeight * 3;
    if (CropWidth <= 0 || CropHeight <= 0 || ReferenceCrop.size() < cropBytes)
        return info;
    // With only the reference loaded the preview shows it alone.
    const BYTE* a = ReferenceCrop.data();
    const BYTE* b = Current && CurrentCrop.size() >= cropBytes ? CurrentCrop.data() : a;

    const float theta = float(RotationAngle * kAlignPi / 180.0);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // An exact zero skips the float arithmetic, and unrotated pixels keep their whole-number
    // positions.
    const bool rotated = RotationAngle != 0.0;
    // The rotation centre is counted from the image centre and is turned into a crop column here:
    // a crop width of 800, CropX 100 and a centre of 50 give 400 - 100 + 50 = 350.
    const float cx = float(CropWidth / 2 - CropX + RotationCentreX);
    const float cy = float(CropHeight / 2 - CropY + RotationCentreY);

    const BYTE* mask = Current ? Current->GhostMask : nullptr;
    const int maskWidth = Current ? Current->AlignedWidth : 0;
    const int maskHeight = Current ? Current->AlignedHeight : 0;
    // The mask has the full image size and not the window's, so this shift takes a display column
    // to the reference column beneath it.
    const int maskX = Reference->Width / 2 - displayWidth / 2 + CropX;
    const int maskY = Reference->Height / 2 - displayHeight / 2 + CropY;

    const bool xorMode = XorMode != 0;
    // XOR mode wins when both are set, and meanDifference then stays 0.
    const bool difference = !xorMode && DifferenceMode != 0;
    // The same height and width go to ParallelRowsIndexed, which keeps the band numbers in line
    // with the slots of totals.
    const int bands = ParallelBandCount(displayHeight, displayWidth);
    // Each band writes its own slot, so the parallel rows need no lock for the sum.
    std::vector<int64_t> totals(size_t(bands), 0);
    ParallelRowsIndexed(
        displayHeight,
        [&](int band, int y0, int y1) {
            int64_t total = 0;
            for (int y = y0; y < y1; ++y) {
                BYTE* d = display + size_t(y) * displayWidth * 3;
                // A display taller than the crop repeats the crop's last row instead of reading
                // past it.
                const int ay = std::min(y, CropHeight - 1);
                const int my = y + maskY;
                for (int x = 0; x < displayWidth; ++x, d += 3) {
                    const BYTE* pa = a + (size_t(ay) * CropWidth + std::min(x, CropWidth - 1)) * 3;
                    // The mapping runs backwards, from display pixel to source pixel: with OffsetX
                    // 10, column 50 shows source column 40 and the picture moves right.
                    int bx = x - OffsetX, by = y - OffsetY;
                    if (rotated) {
                        const float sx = float(bx), sy = float(by);
                        // The offset is already taken off, so the turn is undone around the
                        // centre's place in the unshifted crop. At 90 degrees a pixel 10 to the
                        // right of the centre reads the one 10 above it, so positive angles turn
                        // the picture clockwise.
                        bx = int(cx + c * (sx - cx) + s * (sy - cy));
                        by = int(cy - s * (sx - cx) + c * (sy - cy));
                    }
                    // Positions outside the crop repeat its edge pixels, so a shifted image leaves
                    // no black border.
                    bx = std::clamp(bx, 0, CropWidth - 1);
                    by = std::clamp(by, 0, CropHeight - 1);
                    const BYTE* pb = b + (size_t(by) * CropWidth + bx) * 3;
                    if (xorMode) {
                        // Each image is split at its own median, so a difference in exposure alone
                        // need not show. With medians of 100 for the current image and 140 for the
                        // reference, a luminance of 120 in both is bright in one and dark in the
                        // other, which gives white.
                        const bool differ = (Luminance(pb) >= CurrentMedian) !=
                                            (Luminance(pa) >= ReferenceMedian);
                        d[0] = d[1] = d[2] = differ ? 255 : 0;
                    } else if (difference) {
                        int sum = 0;
                        for (int k = 0; k < 3; ++k) {
                            d[k] = BYTE(std::abs(pa[k] - pb[k]));
                            sum += d[k];
                        }
                        // Added before the mask tint below changes d, so the tint does not affect
                        // the mean difference.
                        total += sum / 3;
                    } else {
                        for (int k = 0; k < 3; ++k)
                            d[k] = BYTE((pa[k] + pb[k]) / 2);
                    }
                    const int mx = x + maskX;
                    // The mask may be smaller than the reference, and the display may reach beyond
                    // either, so both ends are tested before the read.
                    if (mask && mx >= 0 && my >= 0 && mx < maskWidth && my < maskHeight) {
                        const int m = mask[size_t(my) * maskWidth + mx];
                        if (m > kMaskTintFloor) {
                            // Halving limits the tint to about half strength: 255 gives 127, and a
                            // grey of 100 becomes (176, 50, 50). The weights add up to 256, so the
                            // results fit a byte.
                            const int t = m / 2;
                            d[0] = BYTE((d[0] * (256 - t) + t * 255) >> 8);
                            d[1] = BYTE((d[1] * (256 - t)) >> 8);
                            d[2] = BYTE((d[2] * (256 - t)) >> 8);
                        }
                    }
                }
            }
            totals[size_t(band)] = total;
        },
        displayWidth);
    if (difference) {
        int64_t total = 0;
        for (int64_t t : totals)
            total += t;
        // The divisor covers every display pixel, including those that repeat a crop edge. It is
        // widened to 64 bits before the multiplication.
        info.meanDifference = float(total) / float(int64_t(displayWidth) * displayHeight);
    }
    return info;
}
