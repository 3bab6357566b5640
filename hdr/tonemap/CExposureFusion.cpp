// Exposure fusion: the input sets, the preview runs and the full-size run.
#include "hdr/tonemap/CExposureFusion.h"

#include "image/SourceImage.h"
#include "image/C2PassScale.h"
#include "image/CQuickBitmap.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kResizeMethod = 16;
constexpr const char* kFullCaption = "Calculating Full Fusion";
constexpr const char* kFullStatus = "Busy like a bee, please wait";

enum SetIndex : int { kSetPreview = 0, kSetSplit = 1, kSetDetail = 2 };

FusionInput* Record(const CPtrArray& set, INT_PTR i)
{
    return static_cast<FusionInput*>(set.GetAt(i));
}

void DeleteRecords(CPtrArray& set)
{
    for (INT_PTR i = 0; i < set.GetSize(); ++i)
        delete Record(set, i);
    set.RemoveAll();
}

bool HasPixels(const SourceImage& s)
{
    return s.AlignedRgb8 && s.AlignedWidth > 0 && s.AlignedHeight > 0;
}

}  // namespace

FusionInput::FusionInput() = default;
FusionInput::~FusionInput() = default;

CExposureFusion::CExposureFusion() = default;

CExposureFusion::~CExposureFusion()
{
    FreeInputs();
    PreviewPyramid.FreeLevels();
    SplitPyramid.FreeLevels();
    DetailPyramid.FreeLevels();
}

void CExposureFusion::FreeInputs()
{
    DeleteRecords(PreviewInputs);
    DeleteRecords(SplitInputs);
    DeleteRecords(DetailInputs);
    m_resized.clear();
    for (int& built : m_builtLevels)
        built = 0;
}

const SourceImage* CExposureFusion::SourceAt(INT_PTR index) const
{
    if (!Sources || index < 0 || index >= Sources->GetSize())
        return nullptr;
    return RecordAt(*Sources, index);
}

int CExposureFusion::FullLevels(int levels, double scale)
{
    int n = std::max(levels, 1);
    if (scale > 0.0 && scale < 1.0 && 1.0 / scale - 0.5 >= 1.0)
        n += int(1.0 / scale - 0.5);
    return n;
}

RECT CExposureFusion::DetailRect(int width, int height, int previewWidth, int previewHeight)
{
    RECT r;
    r.left = width / 2 - (previewWidth / 2) / 2;
    r.top = height / 2 - previewHeight / 2;
    r.right = r.left + previewWidth / 2;
    r.bottom = r.top + previewHeight;
    return r;
}

// The library refuses a rectangle reaching outside the source; then only the part inside is
// copied and the rest stays as it was (black). source: width x height packed RGB.
void CExposureFusion::CopyCrop(const BYTE* source, int width, int height, CISImageEx& dest,
                               const RECT& rect)
{
    const int dw = int(dest.Width), dh = int(dest.Height);
    BYTE* d = dest.GetPixels();
    if (!source || !d)
        return;
    for (int y = 0; y < dh; ++y) {
        const int sy = rect.top + y;
        if (sy < 0 || sy >= height)
            continue;
        for (int x = 0; x < dw; ++x) {
            const int sx = rect.left + x;
            if (sx < 0 || sx >= width)
                continue;
            std::memcpy(d + (size_t(y) * dw + x) * 3, source + (size_t(sy) * width + sx) * 3, 3);
        }
    }
}

// The preview straight from the full-size pixels, as a copy of them resized with method 16
// would be, without the full-size copy.
int CExposureFusion::ResizeFromRgb(const BYTE* rgb, int width, int height, CISImageEx& dest,
                                   int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return dest.CopyFromRGB(rgb, UINT(width), UINT(height));
    const int status = dest.Create(UINT(newWidth), UINT(newHeight), 24);
    if (status != kImageOk)
        return status;
    if (!_is6_ResizeImage(rgb, UINT(width), UINT(height), UINT(width) * 3, dest.GetPixels(),
                          UINT(newWidth), UINT(newHeight), dest.GetRowBytes(), 3, kResizeMethod,
                          0)) {
        dest.Free();
        return kImageEmpty;
    }
    return kImageOk;
}

// A source of another size is resampled once into the engine's own copy; the record itself
// keeps its buffers, whose mask and 16-bit data still match its own size.
const BYTE* CExposureFusion::FullSizeRgb(INT_PTR index)
{
    const SourceImage* s = SourceAt(index);
    if (!s || !HasPixels(*s))
        return nullptr;
    if (s->AlignedWidth == FullWidth && s->AlignedHeight == FullHeight)
        return s->AlignedRgb8;
    if (size_t(index) < m_resized.size() && !m_resized[size_t(index)].empty())
        return m_resized[size_t(index)].data();
    if (size_t(index) >= m_resized.size())
        m_resized.resize(size_t(index) + 1);
    std::vector<BYTE>& copy = m_resized[size_t(index)];
    copy.resize(size_t(FullWidth) * FullHeight * 3);
    C2PassScale<CDataRGB_UBYTE, CBilinearFilter> scaler;
    if (!scaler.Scale(s->AlignedRgb8, UINT(s->AlignedWidth), UINT(s->AlignedHeight), copy.data(),
                      UINT(FullWidth), UINT(FullHeight))) {
        std::vector<BYTE>().swap(copy);
        return nullptr;
    }
    return copy.data();
}

bool CExposureFusion::FullSizeMask(INT_PTR index, CISImageEx& mask) const
{
    mask.Free();
    const SourceImage* s = SourceAt(index);
    if (!s || !s->GhostMask || s->AlignedWidth <= 0 || s->AlignedHeight <= 0)
        return false;
    if (s->AlignedWidth == FullWidth && s->AlignedHeight == FullHeight)
        return mask.CopyFromGray8(s->GhostMask, UINT(FullWidth), UINT(FullHeight)) == kImageOk;
    std::vector<BYTE> grey(size_t(FullWidth) * FullHeight);
    C2PassScale<CDataBYTE, CBilinearFilter> scaler;
    if (!scaler.Scale(s->GhostMask, UINT(s->AlignedWidth), UINT(s->AlignedHeight), grey.data(),
                      UINT(FullWidth), UINT(FullHeight)))
        return false;
    return mask.CopyFromGray8(grey.data(), UINT(FullWidth), UINT(FullHeight)) == kImageOk;
}

void CExposureFusion::Prepare(int boxWidth, int boxHeight)
{
    FreeInputs();
    if (!Sources || Sources->GetSize() == 0)
        return;
    // The first source with pixels fixes the size every other source is brought to.
    const SourceImage* first = nullptr;
    for (INT_PTR i = 0; i < Sources->GetSize() && !first; ++i)
        if (SourceAt(i) && HasPixels(*SourceAt(i)))
            first = SourceAt(i);
    if (!first)
        return;
    const int W = first->AlignedWidth, H = first->AlignedHeight;
    const double ratio = double(H) / W;
    int w = boxWidth, h = int(boxWidth * ratio);
    if (h > boxHeight) {
        h = boxHeight;
        w = int(boxHeight / ratio);
    }
    const int PW = 2 * (w / 2), PH = 2 * (h / 2);
    if (PW < 2 || PH < 2)
        return;
    FullWidth = W;
    FullHeight = H;
    PreviewWidth = PW;
    PreviewHeight = PH;
    const SIZE previewSize{PW, PH};
    const RECT detail = DetailRect(W, H, PW, PH);
    const bool single = Sources->GetSize() == 1;

    for (INT_PTR i = 0; i < Sources->GetSize(); ++i) {
        const SourceImage* s = SourceAt(i);
        if (!s)
            continue;
        auto* E = new FusionInput;
        auto* F = new FusionInput;
        auto* G = new FusionInput;
        PreviewInputs.Add(E);
        SplitInputs.Add(F);
        DetailInputs.Add(G);
        E->Reference = F->Reference = G->Reference = single ? 1 : s->IsReference;

        const BYTE* rgb = FullSizeRgb(i);
        if (!rgb)
            continue;
        FullSizeMask(i, E->Mask);

        if (G->Image.Create(UINT(PW / 2), UINT(PH), 24) == kImageOk) {
            G->Image.Fill(RGB(0, 0, 0));
            if (!_is6_CropImage(rgb, UINT(W), UINT(H), UINT(W) * 3, G->Image.GetPixels(),
                                G->Image.GetRowBytes(), &detail, 3))
                CopyCrop(rgb, W, H, G->Image, detail);
        }

        ResizeFromRgb(rgb, W, H, E->Image, PW, PH);
        if (!E->Mask.IsEmpty() && E->Mask.Resize(previewSize, kResizeMethod, 0) != kImageOk)
            E->Mask.Free();
        if (!E->Image.IsEmpty() && F->Image.Copy(E->Image) == kImageOk) {
            RECT left{0, 0, PW / 2, PH};
            if (F->Image.Crop(left) != kImageOk)
                F->Image.Free();
        }
    }

    // No marked reference: the exposure nearest 0 EV, the first of equals; only a source with
    // pixels can supply them.
    bool anyReference = false;
    for (INT_PTR i = 0; i < PreviewInputs.GetSize(); ++i)
        anyReference = anyReference || Record(PreviewInputs, i)->Reference;
    if (!anyReference) {
        double best = 100.0;
        INT_PTR chosen = -1, r = 0;
        for (INT_PTR i = 0; i < Sources->GetSize(); ++i) {
            const SourceImage* s = SourceAt(i);
            if (!s)
                continue;
            const double ev = std::fabs(double(s->ExposureValue));
            if (!Record(PreviewInputs, r)->Image.IsEmpty() && ev < best) {
                best = ev;
                chosen = r;
            }
            ++r;
        }
        if (chosen >= 0) {
            Record(PreviewInputs, chosen)->Reference = 1;
            Record(SplitInputs, chosen)->Reference = 1;
            Record(DetailInputs, chosen)->Reference = 1;
        }
    }
}

FusionRun CExposureFusion::Run(int target)
{
    const double a = FullWidth > 0 ? double(PreviewWidth) / FullWidth : 0.0;
    bool drawn = false;
    switch (target) {
    case 0: drawn = Blend(PreviewBitmap, PreviewInputs, PreviewPyramid, a, true); break;
    case 3: drawn = Blend(LiveBitmap, SplitInputs, SplitPyramid, a, true); break;
    case 4: drawn = Blend(LiveBitmap, DetailInputs, DetailPyramid, 1.0, true); break;
    case 1: return RunFull();
    default: break;
    }
    return drawn ? FusionRun::Drawn : FusionRun::Nothing;
}

void CExposureFusion::FreeFullPyramids()
{
    for (INT_PTR i = 0; i < PreviewInputs.GetSize(); ++i) {
        FusionInput* r = Record(PreviewInputs, i);
        if (!r)
            continue;
        r->Pyramid.FreeLevels();
        r->Pyramid.FreeLuminance();
        r->MaskPyramid.FreeLevels();
    }
    PreviewPyramid.FreeLevels();
    PreviewPyramid.FreeLuminance();
    m_builtLevels[kSetPreview] = 0;
}

// Full size: every source's pyramid at full resolution, with more levels the more the preview
// was reduced, so a slider setting gives the same look as in the preview. The result is blended
// into the first kept record's pyramid in place: each sample is read from every record before
// it is written, and this saves a whole result pyramid. The box is looked at while the rows run,
// not only between the sources, which take seconds each at full size.
FusionRun CExposureFusion::RunFull()
{
    FreeFullPyramids();
    if (PreviewInputs.GetSize() == 0 || FullWidth <= 0 || FullHeight <= 0)
        return FusionRun::Nothing;
    std::unique_ptr<IProgressSink> progress;
    if (Services().progressDialogs)
        progress = Services().progressDialogs->Open(kFullCaption, nullptr);
    if (progress) {
        progress->SetStatus(kFullStatus);
        progress->SetRange(0, 10 * int(PreviewInputs.GetSize()) + 10);
    }
    const double a = double(PreviewWidth) / FullWidth;
    const int n = FullLevels(Levels, a);

    struct Stopped {};
    int shown = 0;
    auto stepTo = [&](int position) {
        shown = position;
        progress->SetPos(position);
    };
    // The looks of the work this run serves (its own box under this one) keep their turn and
    // pace: this run's looks stand in for them while the rows run.
    ScopedRowLooks* const served = ScopedRowLooks::Current();
    std::unique_ptr<ScopedRowLooks> looks;
    if (progress)
        looks = std::make_unique<ScopedRowLooks>([&] {
            progress->SetPos(shown);
            if (progress->CheckCancelButton())
                throw Stopped{};
            if (served)
                served->LookIfDue();
        }, served ? std::min(BoxLookInterval, served->Interval()) : BoxLookInterval);

    CLaplacePyramid* result = nullptr;
    FusionRun end = FusionRun::Drawn;
    try {
        INT_PTR r = 0;
        for (INT_PTR i = 0; i < Sources->GetSize() && r < PreviewInputs.GetSize(); ++i) {
            if (!SourceAt(i))
                continue;
            FusionInput* record = Record(PreviewInputs, r);
            const int pos = int(r);
            ++r;
            // A source without pixels takes no part: no pyramid, so the blend passes it by.
            const BYTE* rgb = FullSizeRgb(i);
            if (!rgb)
                continue;
            {
                CISImageEx mask;
                if (FullSizeMask(i, mask))
                    record->MaskPyramid.BuildGaussian(mask.GetPixels(), FullWidth, FullHeight,
                                                      n);
            }
            if (progress)
                stepTo(10 * pos + 10);
            if (!record->Pyramid.BuildLaplacian(rgb, FullWidth, FullHeight, n, true)) {
                end = FusionRun::Nothing;
                break;
            }
            if (!result)
                result = &record->Pyramid;
            if (progress) {
                stepTo(10 * pos + 15);
                if (progress->CheckCancelButton())
                    throw Stopped{};
            }
        }
        if (!result)
            end = FusionRun::Nothing;
        if (end == FusionRun::Drawn && !BlendInto(PreviewBitmap, PreviewInputs, *result, 1.0))
            end = FusionRun::Nothing;
        // A press still waiting as the box goes was meant for this run.
        if (progress && progress->CheckCancelButton())
            end = FusionRun::Cancelled;
    } catch (const Stopped&) {
        end = FusionRun::Cancelled;
    } catch (const std::bad_alloc&) {
        end = FusionRun::Nothing;
    } catch (...) {
        // Stopped from a look of the work this run serves: the full-size pyramids go with it.
        looks.reset();
        progress.reset();
        FreeFullPyramids();
        throw;
    }
    looks.reset();
    progress.reset();
    FreeFullPyramids();
    return end;
}
