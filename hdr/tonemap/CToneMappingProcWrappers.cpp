// The method wrappers: values from the method's set, source and destination by target, the
// single image of Pseudo HDR, then the body. A body that runs out of memory draws nothing.
#include "hdr/tonemap/CToneMappingProc.h"

#include "image/CISImageEx.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressStrip.h"

#include <algorithm>
#include <new>

namespace {

// Subtracted from slot 0, so a stored brightness of 20 reaches the body as 0.
constexpr float kVividBrightnessOffset = 20.0f;
constexpr double kVividGammaOffset = 0.1;
constexpr double kOutputGainCap = 0.98;

// Runs the body at once, which is why the callers' lambdas can capture their locals by reference.
// Only a failed allocation is caught; any other exception passes through to the caller.
template <typename Body>
void Guarded(Body body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        ShowEngineMessage("Memory allocation error!");
    }
}

}  // namespace

void CToneMappingProc::ReportProgress(int percent) const
{
    // The progress strip is optional, and the bodies report without checking for it themselves.
    if (Progress)
        Progress->SetPercent(percent);
}

void CToneMappingProc::RunEyeCatching(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodEyeCatching];
    // Brightness comes from its own method instead of slot 0 of the set; slot 5 is not read here
    // either.
    const float b = EyeCatchingBrightness();
    const float cs = (float)set.GetValue(1), v = (float)set.GetValue(2);
    const float r = (float)set.GetValue(3), st = (float)set.GetValue(4);
    const float sm = (float)set.GetValue(6), g = (float)Gamma;
    Guarded([&] {
        if (!UsesSingleImageBody()) {
            EyeCatchingFromHDR(*dest, *source, b, cs, v, r, st, sm, g);
            return;
        }
        // Created inside the guarded lambda, so that running out of memory while building it is
        // caught too. The body uses its pixel buffer, so it must stay in scope during the call.
        CISImageEx image;
        const int w = source->GetWidth(), h = source->GetHeight();
        if (MakePseudoHDRImage(w, h, image))
            EyeCatchingFromImage(*dest, image.GetPixels(), w, h, b, cs, v, r, st, sm, g);
    });
}

void CToneMappingProc::RunEnhancer(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodEnhancer];
    const float cs = (float)set.GetValue(0), v = (float)set.GetValue(1);
    const double st = set.GetValue(2), ig = set.GetValue(3);
    // Only the upper end is limited: a stored 1.0 becomes 0.98, while lower values pass unchanged.
    const double og = std::min(set.GetValue(4), kOutputGainCap);
    const int hm = (int)set.GetValue(6);
    const double mr = set.GetValue(7), ms = set.GetValue(8);
    const float g = (float)Gamma;
    Guarded([&] {
        // The argument lists differ: st goes to the HDR body only, and the image body is called
        // without it. Keep that in mind when adding a value to both calls.
        if (!UsesSingleImageBody()) {
            EnhancerFromHDR(*dest, *source, cs, v, ig, og, mr, ms, st, hm, g);
            return;
        }
        CISImageEx image;
        const int w = source->GetWidth(), h = source->GetHeight();
        if (MakePseudoHDRImage(w, h, image))
            EnhancerFromImage(*dest, image.GetPixels(), w, h, cs, v, ig, og, mr, ms, hm, g);
    });
}

void CToneMappingProc::RunSmoothCompressor(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodSmoothCompressor];
    // There is no single-image branch here, so the HDR source is used whatever UsesSingleImageBody
    // says.
    Guarded([&] {
        SmoothCompressorFromHDR(*dest, *source, (float)set.GetValue(0), (float)set.GetValue(1),
                                (float)set.GetValue(2), (float)set.GetValue(3),
                                (float)set.GetValue(4), (float)Gamma);
    });
}

void CToneMappingProc::RunVividFilm(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodVividFilm];
    Guarded([&] {
        // Two values are shifted on the way: a stored brightness of 50 arrives as 30, and a gamma
        // of 1.0 as 0.9. The gamma is reduced in double and narrowed to float afterwards.
        VividFilmFromHDR(*dest, *source, (float)set.GetValue(0) - kVividBrightnessOffset,
                         (float)set.GetValue(1), (float)set.GetValue(2), (float)set.GetValue(3),
                         (float)set.GetValue(4), (float)(Gamma - kVividGammaOffset));
    });
}

void CToneMappingProc::RunHelix(int target)
{
    CHDRIFIle* source = SourceFor(target);
    CQuickBitmap* dest = DestinationFor(target);
    if (!source || !dest)
        return;
    const CGraphParameter& set = Parameters[kMethodHelix];
    Guarded([&] {
        // Gamma sits between slots 2 and 3 in the argument list, so the arguments do not follow
        // the slot order throughout.
        HelixFromHDR(*dest, *source, (float)set.GetValue(0), (float)set.GetValue(1),
                     (float)set.GetValue(2), (float)Gamma, set.GetValue(3), set.GetValue(4));
    });
}
