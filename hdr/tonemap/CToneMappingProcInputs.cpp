// Sources and destinations by target, and the single image of Pseudo HDR.
#include "hdr/tonemap/CToneMappingProc.h"

#include "image/SourceImage.h"
#include "image/CISImageEx.h"
#include "platform/base/CPtrArray.h"

namespace {

// Maps a run's target to the image it reads and the bitmap it fills, using the same three target
// values in both lookups. It also prepares the resized photograph for Pseudo HDR and turns the Eye
// Catching slider into the brightness the method takes.
constexpr int kPseudoHDRResizeMethod = 16;
constexpr float kEyeCatchingBrightnessOffset = 20.0f;
constexpr float kSingleImageBrightnessShift = 2.0f;

}  // namespace

// The two previews are members and so never null, but the full image is a pointer that may be;
// callers check the result, as RunNegativeFilm does.
CHDRIFIle* CToneMappingProc::SourceFor(int target)
{
    switch (target) {
    case kTargetPreview: return &HDRPreview;
    case kTargetLivePreview: return &HDRLivePreview;
    case kTargetFull: return HDRImage;
    default: return nullptr;
    }
}

CQuickBitmap* CToneMappingProc::DestinationFor(int target)
{
    switch (target) {
    case kTargetPreview: return PreviewTarget;
    case kTargetLivePreview: return LivePreviewTarget;
    case kTargetFull: return &ToneMappedResult;
    default: return nullptr;
    }
}

// The reference is the last source marked as such, else the first.
bool CToneMappingProc::MakePseudoHDRImage(int width, int height, CISImageEx& image) const
{
    // Emptied first, so a false return never leaves an earlier picture behind.
    image.Free();
    if (!SourceImages || SourceImages->GetSize() == 0 || width <= 0 || height <= 0)
        return false;
    const SourceImage* reference = RecordAt(*SourceImages, 0);
    for (INT_PTR i = 0; i < SourceImages->GetSize(); ++i) {
        const auto* source = RecordAt(*SourceImages, i);
        if (source && source->IsReference)
            reference = source;
    }
    if (!reference || !reference->AlignedRgb8 || reference->AlignedWidth <= 0 ||
        reference->AlignedHeight <= 0)
        return false;
    // Both calls report success as 0. The resize is given the requested width and height as they
    // are, with no aspect correction here.
    if (image.CopyFromRGB(reference->AlignedRgb8, (UINT)reference->AlignedWidth,
                          (UINT)reference->AlignedHeight) != 0 ||
        image.Resize(SIZE{width, height}, kPseudoHDRResizeMethod, 0) != 0) {
        image.Free();
        return false;
    }
    return true;
}

float CToneMappingProc::EyeCatchingBrightness() const
{
    // A slider at 18 gives -2, and the single-image shift brings that to 0. The shift never
    // applies when the input is an HDR file.
    float brightness = (float)Parameters[kMethodEyeCatching].GetValue(0) -
                       kEyeCatchingBrightnessOffset;
    const bool oneSource = SourceImages && SourceImages->GetSize() == 1;
    if ((oneSource || PseudoHDR) && !HDRFileInput)
        brightness += kSingleImageBrightnessShift;
    return brightness;
}
