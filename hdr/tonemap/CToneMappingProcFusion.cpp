// The exposure-fusion engine within the processor: its life cycle and its runs.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/CExposureFusion.h"
#include "image/CQuickBitmap.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/IProgressStrip.h"
#include "platform/base/NumberCasts.h"

namespace {
constexpr const char* kFusionRefused = "Not available with your input file";

// The set's entries, in the order the fusion panel lists them.
enum FusionEntry : int {
    kFusionIterations = 0,
    kFusionRadius = 1,
    kFusionBrightness = 2,
    kFusionVibrance = 3,
    kFusionMicroFocus = 4,
    kFusionColourChoice = 6
};
}  // namespace

void CToneMappingProc::EnsureFusion()
{
    if (Fusion)
        return;
    Fusion = new CExposureFusion;
    Fusion->Sources = SourceImages;
    Fusion->PreviewBitmap = PreviewTarget;
    Fusion->Prepare(PreviewWidth, PreviewHeight);
}

void CToneMappingProc::ReleaseFusion()
{
    delete Fusion;
    Fusion = nullptr;
}

void CToneMappingProc::RunFusion(int target)
{
    if (HDRFileInput) {
        if (Progress)
            Progress->SetStatusText(kFusionRefused);
        return;
    }
    EnsureFusion();
    if (!Fusion)
        return;
    const CGraphParameter& set = Parameters[kMethodFusion];
    Fusion->Levels = SaturateToInt(set.GetValue(kFusionIterations));
    Fusion->Radius = set.GetValue(kFusionRadius);
    Fusion->Brightness = SaturateToInt(set.GetValue(kFusionBrightness));
    Fusion->Vibrance = set.GetValue(kFusionVibrance);
    Fusion->MicroFocus = set.GetValue(kFusionMicroFocus);
    Fusion->ColourMode = SaturateToInt(set.GetValue(kFusionColourChoice));
    Fusion->PreviewBitmap = PreviewTarget;
    Fusion->LiveBitmap = LivePreviewTarget;
    if (target != kTargetFull) {
        Fusion->Run(target);
        return;
    }
    RunFullFusion();
}

// The full result goes straight into the result rather than through the display preview: the
// view keeps its picture whatever becomes of the run. A run stopped midway leaves no result.
void CToneMappingProc::RunFullFusion()
{
    Fusion->PreviewBitmap = &ToneMappedResult;
    FusionRun end = FusionRun::Nothing;
    try {
        end = Fusion->Run(kTargetFull);
    } catch (...) {
        Fusion->PreviewBitmap = PreviewTarget;
        ToneMappedResult.Free();
        throw;
    }
    Fusion->PreviewBitmap = PreviewTarget;
    if (end != FusionRun::Drawn) {
        ToneMappedResult.Free();
        if (end == FusionRun::Cancelled)
            throw RunCancelled{};
        return;
    }
    // 8-bit precise: no hundredths.
    ToneMappedResult.ClearFraction();
}
