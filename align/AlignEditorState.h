// The alignment editor's state without its window: the pair list, the current image's working
// alignment, the preview crops and their composition. The editor window owns one and adds the
// painting, the panes and the progress dialogs around it.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <vector>

class CPtrArray;
struct SourceImage;

// What a rendering hands to the preview window.
struct AlignPreviewInfo {
    int cropX = 0;
    int cropY = 0;
    int referenceWidth = 0;
    int referenceHeight = 0;
    int markerX = 0;  // rotation centre plus offset, from the image centre
    int markerY = 0;
    float meanDifference = 0.0f;  // difference mode only, else 0
};

struct AlignEditorState {
    int LevelsHistogram[256] = {};
    int ReferenceMedian = 128;
    int CurrentMedian = 128;
    int RotationCentreX = 0;
    int RotationCentreY = 0;
    int AutoAlignOnOpen = 0;
    int AlignmentChanged = 0;
    int AutoBrightness = 0;
    int XorMode = 0;
    int SearchMovement = 1;
    int SearchRotation = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    double RotationAngle = 0.0;
    const CPtrArray* SourceImages = nullptr;  // the document's records; not owned
    SourceImage* Reference = nullptr;
    SourceImage* Current = nullptr;
    std::vector<BYTE> ReferenceCrop;  // CropWidth x CropHeight x 3, rows top-down
    std::vector<BYTE> CurrentCrop;
    int CropWidth = 0;
    int CropHeight = 0;
    int DifferenceMode = 0;
    int CropX = 0;  // the visible area's centre from the image centres
    int CropY = 0;
    std::vector<CString> PairNames;
    std::vector<SourceImage*> PairImages;
    int SelectedPair = 0;

    // Both crops at the display's size, contents undefined.
    void AllocateCrops(int width, int height);
    // Chooses the reference and lists every other record as "<reference> + <record>".
    void BuildPairs();
    // The current image's working alignment back into its record.
    void StoreAlignment();
    // The record half of selecting SelectedPair: stores the previous image's alignment, loads
    // the new one and crops it. False when nothing was selected.
    bool SelectImage();

    // Cuts the given records (either may be null) at the crop position.
    void CropImages(const SourceImage* reference, const SourceImage* current, bool fast);
    void ExtractPreviewCrop8(const BYTE* src, int width, int height, BYTE* crop, int cropWidth,
                             int cropHeight, int originX, int originY, bool fast,
                             bool isReference);
    void ExtractPreviewCrop16(const WORD* src, int width, int height, BYTE* crop, int cropWidth,
                              int cropHeight, int originX, int originY, bool fast,
                              bool isReference);
    // Composes the display (displayWidth x displayHeight x 3, rows top-down) from the crops;
    // nothing without a reference.
    AlignPreviewInfo RenderPreview(BYTE* display, int displayWidth, int displayHeight) const;

private:
    // The median (XOR mode) or the contrast stretch (Auto Brightness) of a full crop.
    void FinishCrop(BYTE* crop, size_t pixels, bool isReference);
};

// A file name without its folder (up to the last backslash) and extension (from the last point).
CString PairTitle(const CString& fileName);

// The grey levels whose counts set the stretch's cut; the clipped ones at either end do not.
constexpr int kStretchPeakFirst = 6;
constexpr int kStretchPeakLast = 249;

// The contrast stretch of a crop's grey histogram: table[v] for every grey level.
void BrightnessStretchTable(const int histogram[256], int minGrey, int maxGrey, BYTE table[256]);

// Median of luminances given as a histogram of `count` values: the middle one, or the integer
// mean of the two middle ones.
int HistogramMedian(const int histogram[256], size_t count);
