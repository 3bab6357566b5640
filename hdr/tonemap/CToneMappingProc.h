// The tone-mapping processor: prepares the HDR source and previews, holds the nine methods'
// parameter sets, dispatches to the method bodies and is undoable through its archive form.
#pragma once

#include "params/CGraphParameter.h"
#include "params/CUndo.h"
#include "hdr/CHDRIFIle.h"
#include "image/CQuickBitmap.h"

class CArchive;
class CExposureFusion;
class CISImageEx;
class CPtrArray;
class IProgressStrip;

enum ToneMapMethod : int {
    kMethodEyeCatching = 0,
    kMethodUltraContrast = 1,
    kMethodEnhancer = 2,
    kMethodFusion = 3,
    kMethodSmoothCompressor = 4,
    kMethodAutoAdaptive = 5,
    kMethodNegativeFilm = 6,
    kMethodVividFilm = 7,
    kMethodHelix = 8,
    kMethodCount = 9
};

enum ProcessTarget : int {
    kTargetPreview = 0,
    kTargetFull = 1,
    kTargetLivePreview = 3,
    kTargetFusionDrag = 4
};

enum SelectiveFilterCode : int { kFilterGeneral = 0, kFilterSky = 1, kFilterSkin = 2 };

class CToneMappingProc : public CUndo {
public:
    CToneMappingProc();
    ~CToneMappingProc() override;

    void SetMethod(int index);
    CGraphParameter* GetMethodParameters();
    void ResetMethodParameters();
    void FreeBuffers();
    bool Process(int target);
    void Serialize(CArchive& ar) override;

    void EnsureFusion();
    void ReleaseFusion();

    // What the wrappers hand the bodies.
    CHDRIFIle* SourceFor(int target);
    CQuickBitmap* DestinationFor(int target);
    bool UsesSingleImageBody() const { return PseudoHDR && !HDRFileInput; }
    // The reference source's aligned 8-bit pixels as a 24-bit image of width x height (resize
    // method 16); false, and the image left empty, when there is no such buffer.
    bool MakePseudoHDRImage(int width, int height, CISImageEx& image) const;
    // Eye Catching's "Brightness" as its body takes it.
    float EyeCatchingBrightness() const;

    // Method bodies
    // Each writes the whole destination, which already has the source's size; colour values are
    // 0-255 floats the bitmap clamps, keeping hundredths unless a body says otherwise.
    void EyeCatchingFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float brightness,
                            float colorSaturation, float vibrance, float radius, float strength,
                            float smoothness, float gamma);
    void EyeCatchingFromImage(CQuickBitmap& dest, const BYTE* rgb, int width, int height,
                              float brightness, float colorSaturation, float vibrance,
                              float radius, float strength, float smoothness, float gamma);
    void UltraContrastFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float gamma,
                              float vibrance, float natural, float radius, float strength,
                              float smoothness);
    void UltraContrastFromImage(CQuickBitmap& dest, const BYTE* rgb, int width, int height,
                                float gamma, float vibrance, float natural, float radius,
                                float strength, float smoothness);
    void EnhancerFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float colorSaturation,
                         float vibrance, double inputGain, double outputGain,
                         double microRadius, double microStrength, double strength,
                         int haloMode, float gamma);
    void EnhancerFromImage(CQuickBitmap& dest, const BYTE* rgb, int width, int height,
                           float colorSaturation, float vibrance, double inputGain,
                           double outputGain, double microRadius, double microStrength,
                           int haloMode, float gamma);
    void SmoothCompressorFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float center,
                                 float dodge, float burn, float saturation, float radius,
                                 float gamma);
    void AutoAdaptiveFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float vivid,
                             float radius, float strength, float gamma);
    void NegativeFilmFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float key, float phi,
                             int scales, int lowestScale, int highestScale, float gammaOffset,
                             float saturation, float vibrance);
    void VividFilmFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float brightness,
                          float saturation, float vibrance, float lightRadius,
                          float lightStrength, float gamma);
    void HelixFromHDR(CQuickBitmap& dest, const CHDRIFIle& source, float brightness,
                      float colorSaturation, float vibrance, float gamma, double lightRadius,
                      double lightStrength);

    // The nine set builders: each empties its set and appends the defaults.
    void BuildEyeCatchingSet();
    void BuildUltraContrastSet();
    void BuildEnhancerSet();
    void BuildFusionSet();
    void BuildSmoothCompressorSet();
    void BuildAutoAdaptiveSet();
    void BuildNegativeFilmSet();
    void BuildVividFilmSet();
    void BuildHelixSet();

    CHDRIFIle* HDRImage = nullptr;      // the document's; not owned
    CHDRIFIle HDRPreview;               // HDRImage fitted to the preview box
    CHDRIFIle HDRLivePreview;           // HDRPreview at half size
    CPtrArray* SourceImages = nullptr;  // the document's SourceImage list; not owned
    int PreviewWidth = 100;
    int PreviewHeight = 100;
    int BuiltPreviewWidth = 0;
    int BuiltPreviewHeight = 0;
    CQuickBitmap ToneMappedResult;      // full-size result with hundredths
    int Method = kMethodEyeCatching;
    int PseudoHDR = 0;
    int HDRFileInput = 0;
    CExposureFusion* Fusion = nullptr;  // owned; only while method 3 is in use
    double Gamma = 1.0;
    int VibranceMode = 1;
    int SelectiveFilter = kFilterGeneral;
    CGraphParameter Parameters[kMethodCount];
    IProgressStrip* Progress = nullptr;          // the view's strip; not owned, may be null
    CQuickBitmap* PreviewTarget = nullptr;       // the document's display preview; not owned
    CQuickBitmap* LivePreviewTarget = nullptr;   // the document's live preview; not owned

private:
    void RebuildPreviewsIfNeeded();
    void RunMethod(int target);
    void RunFusion(int target);
    // Throws RunCancelled when the run's box was cancelled.
    void RunFullFusion();
    // The wrappers: read the method's set, choose source and destination by target, call the
    // body. Nothing is drawn for a target without both.
    void RunEyeCatching(int target);
    void RunUltraContrast(int target);
    void RunAutoAdaptive(int target);
    void RunEnhancer(int target);
    void RunSmoothCompressor(int target);
    void RunNegativeFilm(int target);
    void RunVividFilm(int target);
    void RunHelix(int target);
    void ReportProgress(int percent) const;
};
