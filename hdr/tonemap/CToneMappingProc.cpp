// Processor life cycle, preview preparation, dispatch by method and the archive form.
#include "hdr/tonemap/CToneMappingProc.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/IProgressStrip.h"

namespace {

// Runs the tone mapper from parameter sets to output. Process brings the previews and their target
// bitmaps up to date, or creates the full-size result, and RunMethod then sets the mode fields and
// calls the wrapper of the current method. SetMethod ties the lifetime of the fusion object to the
// choice of method, and FreeBuffers drops what was derived from the image. Serialize stores or
// restores the method, the shared settings and the current parameter set.
constexpr BYTE kEndMark = 255;

// Rounds toward zero to an even number: 101 gives 100, and 1 gives 0.
int EvenDown(int v)
{
    return v - v % 2;
}

// An invalid bitmap counts as different, so the caller creates it.
bool SizeDiffers(const CQuickBitmap& bitmap, const CHDRIFIle& image)
{
    return !bitmap.IsValid() || bitmap.GetWidth() != image.GetWidth() ||
           bitmap.GetHeight() != image.GetHeight();
}

}  // namespace

CToneMappingProc::CToneMappingProc()
{
    ToneMappedResult.EnableFraction(TRUE);
    // All nine sets are filled at once, so any method can be chosen later and each keeps its own
    // values while another is in use.
    BuildEyeCatchingSet();
    BuildUltraContrastSet();
    BuildEnhancerSet();
    BuildFusionSet();
    BuildSmoothCompressorSet();
    BuildAutoAdaptiveSet();
    BuildNegativeFilmSet();
    BuildVividFilmSet();
    BuildHelixSet();
}

CToneMappingProc::~CToneMappingProc()
{
    ReleaseFusion();
}

void CToneMappingProc::SetMethod(int index)
{
    const int old = Method;
    Method = index;
    // Choosing fusion again while it is current does not release the object; it only passes
    // through EnsureFusion.
    if (old == kMethodFusion && index != kMethodFusion)
        ReleaseFusion();
    if (index == kMethodFusion)
        EnsureFusion();
}

// Gives null for an index outside the table, which RunMethod and Serialize both test for.
CGraphParameter* CToneMappingProc::GetMethodParameters()
{
    return Method >= 0 && Method < kMethodCount ? &Parameters[Method] : nullptr;
}

// Rebuilds only the current method's set; the other eight keep the user's values.
void CToneMappingProc::ResetMethodParameters()
{
    switch (Method) {
    case kMethodEyeCatching: BuildEyeCatchingSet(); break;
    case kMethodUltraContrast: BuildUltraContrastSet(); break;
    case kMethodEnhancer: BuildEnhancerSet(); break;
    case kMethodFusion: BuildFusionSet(); break;
    case kMethodSmoothCompressor: BuildSmoothCompressorSet(); break;
    case kMethodAutoAdaptive: BuildAutoAdaptiveSet(); break;
    case kMethodNegativeFilm: BuildNegativeFilmSet(); break;
    case kMethodVividFilm: BuildVividFilmSet(); break;
    case kMethodHelix: BuildHelixSet(); break;
    default: break;
    }
}

void CToneMappingProc::FreeBuffers()
{
    // Emptying this preview is what makes RebuildPreviewsIfNeeded work again for an unchanged box.
    HDRPreview.Free();
    HDRLivePreview.Free();
    ReleaseFusion();
    ToneMappedResult.Free();
}

// The preview fits the box with the image's aspect, both sides even; the live preview is half
// of it. Built once per box: a changed HDR image goes through FreeBuffers.
void CToneMappingProc::RebuildPreviewsIfNeeded()
{
    if (HDRPreview.HasData() && BuiltPreviewWidth == PreviewWidth &&
        BuiltPreviewHeight == PreviewHeight)
        return;
    // Both sides are divisors below, directly or through the aspect. Returning before the box is
    // recorded leaves the next call free to try again.
    if (HDRImage->GetWidth() <= 0 || HDRImage->GetHeight() <= 0)
        return;
    BuiltPreviewWidth = PreviewWidth;
    BuiltPreviewHeight = PreviewHeight;
    const double aspect = (double)HDRImage->GetHeight() / HDRImage->GetWidth();
    // Fits to the width first and turns to the height only if that overflows. An image of 4000 x
    // 3000 in a box of 100 x 60 would be 75 high, so it becomes 80 x 60.
    int width = PreviewWidth;
    int height = (int)(PreviewWidth * aspect);
    if (height > PreviewHeight) {
        height = PreviewHeight;
        width = (int)(PreviewHeight / aspect);
    }
    HDRPreview.CopyScaled(*HDRImage, EvenDown(width), EvenDown(height));
    // Scaled from the preview just made, so it must come second; 80 x 60 gives 40 x 30, and the
    // even sides halve without a remainder.
    HDRLivePreview.CopyScaledBy(HDRPreview, 2.0f);
}

bool CToneMappingProc::Process(int target)
{
    if (!HDRImage)
        return false;
    // Fusion is kept out because it works from the source image list and not from these HDR
    // previews.
    if ((target == kTargetPreview || target == kTargetLivePreview) && Method != kMethodFusion) {
        RebuildPreviewsIfNeeded();
        // The bitmap is recreated only when its size is wrong, so repeated previews reuse the same
        // one.
        if (PreviewTarget && SizeDiffers(*PreviewTarget, HDRPreview))
            PreviewTarget->Create(HDRPreview.GetWidth(), HDRPreview.GetHeight());
        if (LivePreviewTarget && SizeDiffers(*LivePreviewTarget, HDRLivePreview))
            LivePreviewTarget->Create(HDRLivePreview.GetWidth(), HDRLivePreview.GetHeight());
    }
    if (target == kTargetFull)
        ToneMappedResult.Create(HDRImage->GetWidth(), HDRImage->GetHeight());
    RunMethod(target);
    return false;
}

// The wrappers' mode fields, then the method's wrapper; the method bodies read the modes.
void CToneMappingProc::RunMethod(int target)
{
    // A method outside the table has no set, so nothing is run for it.
    const CGraphParameter* set = GetMethodParameters();
    if (!set)
        return;
    switch (Method) {
    case kMethodEyeCatching:
        // The modes sit at different positions in each method's set, so a change in a set
        // builder's order must be followed here. They have to be assigned before the wrapper runs.
        SelectiveFilter = (int)set->GetValue(7);
        VibranceMode = (int)set->GetValue(9);
        RunEyeCatching(target);
        break;
    case kMethodUltraContrast:
        SelectiveFilter = (int)set->GetValue(6);
        VibranceMode = (int)set->GetValue(8);
        RunUltraContrast(target);
        break;
    case kMethodEnhancer:
        VibranceMode = (int)set->GetValue(10);
        RunEnhancer(target);
        break;
    case kMethodFusion:
        RunFusion(target);
        break;
    case kMethodSmoothCompressor:
        VibranceMode = 1;
        RunSmoothCompressor(target);
        break;
    case kMethodAutoAdaptive:
        VibranceMode = 1;
        RunAutoAdaptive(target);
        break;
    case kMethodNegativeFilm:
        VibranceMode = 0;
        RunNegativeFilm(target);
        break;
    case kMethodVividFilm:
        VibranceMode = 0;
        RunVividFilm(target);
        break;
    case kMethodHelix:
        VibranceMode = (int)set->GetValue(6);
        RunHelix(target);
        break;
    default:
        break;
    }
}

// Method, gamma, Pseudo HDR, has-parameters, the current method's set, end mark 255. A load
// takes over nothing unless everything was read; a method outside 0-8 is an archive error.
void CToneMappingProc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CGraphParameter* set = GetMethodParameters();
        ar << (int)Method << (double)Gamma << (int)PseudoHDR;
        ar << (int)(set ? 1 : 0);
        if (set)
            set->Serialize(ar);
        ar << kEndMark;
        return;
    }

    int method = 0, pseudo = 0, hasParameters = 0;
    double gamma = 1.0;
    ar >> method >> gamma >> pseudo;
    // Checked before the value is used as an index into Parameters below.
    if (method < 0 || method >= kMethodCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ar >> hasParameters;
    // Read into a local set, so an exception halfway through leaves the processor's own set as it
    // was.
    CGraphParameter loaded;
    if (hasParameters)
        loaded.Serialize(ar);
    BYTE endMark = 0;
    ar >> endMark;

    Method = method;
    Gamma = gamma;
    PseudoHDR = pseudo;
    // An archive without parameters leaves the method's present set in place.
    if (hasParameters)
        Parameters[method].Swap(loaded);
}
