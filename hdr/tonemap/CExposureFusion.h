// Exposure fusion: blends the aligned 8-bit exposures over Laplacian pyramids, weighting each
// pixel by how close its luminance is to a chosen mid value. Preview, detail and full size.
#pragma once

#include "image/CISImageEx.h"
#include "image/CLaplacePyramid.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/ParallelRows.h"

#include <chrono>
#include <vector>

class CQuickBitmap;
struct SourceImage;

// One source in one input set.
struct FusionInput {
    FusionInput();
    ~FusionInput();
    FusionInput(const FusionInput&) = delete;
    FusionInput& operator=(const FusionInput&) = delete;

    CISImageEx Image;             // 24-bit RGB; empty when the source has no 8-bit buffer
    CISImageEx Mask;              // the ghost mask as grey 24-bit; empty without one
    CLaplacePyramid Pyramid;      // Laplacian, with a luminance map per level
    CLaplacePyramid MaskPyramid;  // Gaussian pyramid of Mask
    int Reference = 0;            // supplies the pixel where no input has weight
};

// How a run ended: nothing drawn (an empty set, an unknown target, memory short), drawn, or
// stopped by its box's Cancel.
enum class FusionRun { Nothing, Drawn, Cancelled };

// Colour boost modes of the coarsest level.
enum FusionColourMode : int { kFusionSofter = 0, kFusionMedium = 1, kFusionHyper = 2 };

class CExposureFusion {
public:
    CExposureFusion();
    ~CExposureFusion();
    CExposureFusion(const CExposureFusion&) = delete;
    CExposureFusion& operator=(const CExposureFusion&) = delete;

    void FreeInputs();
    // Rebuilds the three input sets from Sources for a preview that fits the box.
    void Prepare(int boxWidth, int boxHeight);
    // ProcessTarget 0 view preview, 3 live (left half), 4 detail, 1 full size. Only the full run
    // has a box, and so a Cancel; a run that draws nothing leaves the bitmap as it was, but a full
    // run stopped midway may have begun it.
    FusionRun Run(int target);

    void BuildPyramids(CPtrArray& set, CLaplacePyramid& result, int levels);
    // False when nothing was drawn (no pyramids to blend).
    bool Blend(CQuickBitmap* bitmap, CPtrArray& set, CLaplacePyramid& result, double scale,
               bool rebuild);

    // Pixel helpers of the blend, exposed for their own tests.
    // Weight of luminance 0..255 around the centre the brightness gives.
    static void MakeWeightTable(int brightness, double radius, double table[256]);
    static void SaturateSoft(double rgb[3], double vibrance);
    static void SaturateHyper(double rgb[3], double vibrance);
    static void SaturateMedium(double rgb[3], double vibrance);
    static void HsvToRgb(double h, double s, double v, double rgb[3]);
    // Levels of the full run for a preview at `scale` of the full size.
    static int FullLevels(int levels, double scale);
    // The detail piece's rectangle in a width x height source for a pw x ph preview.
    static RECT DetailRect(int width, int height, int previewWidth, int previewHeight);

    CPtrArray* Sources = nullptr;  // the document's SourceImage list; not owned
    CPtrArray PreviewInputs;       // owned FusionInput records, one per source
    CPtrArray SplitInputs;
    CPtrArray DetailInputs;
    CLaplacePyramid PreviewPyramid;
    CLaplacePyramid SplitPyramid;
    CLaplacePyramid DetailPyramid;
    CQuickBitmap* PreviewBitmap = nullptr;  // not owned; also receives the full result
    CQuickBitmap* LiveBitmap = nullptr;     // not owned
    int Levels = 7;
    double Radius = 0.2;
    int Brightness = 0;
    double Vibrance = 0.0;
    double MicroFocus = 0.0;
    int ColourMode = kFusionMedium;
    int FullWidth = 0;
    int FullHeight = 0;
    int PreviewWidth = 0;
    int PreviewHeight = 0;
    // How often the full run's box is looked at while its rows run.
    std::chrono::milliseconds BoxLookInterval = ScopedRowLooks::kInterval;

private:
    const SourceImage* SourceAt(INT_PTR index) const;
    FusionRun RunFull();
    void FreeFullPyramids();
    // Source `index`'s 8-bit pixels at FullWidth x FullHeight (resampled once into the engine's
    // own copy when its size differs); null when it has none.
    const BYTE* FullSizeRgb(INT_PTR index);
    // Its ghost mask at FullWidth x FullHeight as grey 24-bit; false when it has none.
    bool FullSizeMask(INT_PTR index, CISImageEx& mask) const;
    // Blends the set's pyramids into result (which may be one of them), collapses it and
    // copies it into the bitmap.
    bool BlendInto(CQuickBitmap* bitmap, CPtrArray& set, CLaplacePyramid& result, double scale);
    int SetIndexOf(const CPtrArray& set) const;
    static void CopyCrop(const BYTE* source, int width, int height, CISImageEx& dest,
                         const RECT& rect);
    static int ResizeFromRgb(const BYTE* rgb, int width, int height, CISImageEx& dest,
                             int newWidth, int newHeight);

    // Per source: its pixels resampled to the first source's size, when its own size differs.
    std::vector<std::vector<BYTE>> m_resized;
    // Level count each set's pyramids were last built for (a small image may get fewer).
    int m_builtLevels[3] = {0, 0, 0};
};
