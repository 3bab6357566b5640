// The exposure-fusion engine within the processor: its life cycle and its runs.
#include "hdr/tonemap/CToneMappingProc.h"

#include "hdr/tonemap/CExposureFusion.h"
#include "image/CQuickBitmap.h"
#include "platform/base/IProgressStrip.h"
#include "platform/base/NumberCasts.h"

#include <cstring>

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
    bool ran = false;
    try {
        ran = Fusion->Run(target);
    } catch (...) {
        // Stopped midway: the full size blended so far is no preview.
        if (target == kTargetFull && PreviewTarget)
            PreviewTarget->Free();
        throw;
    }
    if (target != kTargetFull)
        return;
    // A cancelled or failed full run leaves no result rather than the blank one made for it.
    if (!ran || !PreviewTarget || !PreviewTarget->IsValid()) {
        ToneMappedResult.Free();
        return;
    }

    // The full result lands in the display preview; it moves into the result, 8-bit precise.
    ToneMappedResult.Create(PreviewTarget->GetWidth(), PreviewTarget->GetHeight());
    std::memcpy(ToneMappedResult.GetBits(), PreviewTarget->GetBits(),
                (size_t)PreviewTarget->GetWidth() * PreviewTarget->GetHeight() * 4);
    ToneMappedResult.ClearFraction();
    PreviewTarget->Free();
}
