// The HDR merge drive: the view-sized preview, the full merge and the ghost-mask editor.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "app/DocMergeTables.h"
#include "align/GhostEditorState.h"
#include "image/SourceImage.h"
#include "image/names/FileEndings.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr int kPreviewMargin = 20;
constexpr int kPreviewResizeMethod = 16;
constexpr int kDisplayRangeSamples = 5000;
constexpr int kMergeProgressEnd = 100;

// One HDR file name is enough to send the whole set down the HDR path. The test reads names, not
// contents; empty slots are skipped and an empty array gives false.
bool HasHDRInput(const CPtrArray& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (const SourceImage* rec = RecordAt(records, i); rec && IsHDRFileName(rec->FileName))
            return true;
    return false;
}

// Split over the cores, so that the copy of a large picture looks up between its bands; a
// look's exception (a Cancel) leaves no copy.
template <typename T>
T* CopySamples(const T* src, int width, int height, int channels)
{
    // Widened before multiplying, because the sample count of a large picture can exceed an int.
    const size_t count = size_t(width) * size_t(height) * channels;
    // The smart pointer owns the array only while the copy runs. A failed allocation returns null
    // instead of throwing, and on success the caller takes over a raw array that needs delete[].
    std::unique_ptr<T[]> dst(new (std::nothrow) T[count]);
    if (dst)
        ParallelCopy(dst.get(), src, count * sizeof(T));
    return dst.release();
}

// Returns a new array for the caller to delete[], or null when there is no source, the source size
// is empty, or allocating or resizing fails. A plane that is missing in the source therefore stays
// missing in the copy. The new size is not checked here; BuildPreviewSources passes one accepted
// by FitPreviewSize, so at least 1 x 1.
template <typename T>
T* ResizeSamples(const T* src, int width, int height, int newWidth, int newHeight, int channels)
{
    if (!src || width <= 0 || height <= 0)
        return nullptr;
    T* dst = new (std::nothrow) T[size_t(newWidth) * size_t(newHeight) * channels];
    if (!dst)
        return nullptr;
    // Both sample types pass through the same BYTE pointers, so this flag tells the library about
    // 16-bit data. The row strides are in bytes: 780 RGB pixels of 16 bits take 780 * 3 * 2 =
    // 4680.
    const UINT flags = sizeof(T) == 2 ? UINT(kIs6Resize16BitSamples) : 0u;
    if (!_is6_ResizeImage(reinterpret_cast<const BYTE*>(src), UINT(width), UINT(height),
                          UINT(width * channels * sizeof(T)), reinterpret_cast<BYTE*>(dst),
                          UINT(newWidth), UINT(newHeight),
                          UINT(newWidth * channels * sizeof(T)), UINT(channels),
                          kPreviewResizeMethod, flags)) {
        delete[] dst;
        return nullptr;
    }
    return dst;
}

}  // namespace

// Prepares the lookup tables MergeExposures takes, one entry per possible sample value. A curve is
// rasterized only when its preset or mode is the custom one.
MergeCurveTables::MergeCurveTables(const CPtrArray& records, int weightingPreset,
                                   CSplineCurve& weightingCurve, int responseMode,
                                   CSplineCurve& responseCurve)
{
    Size = 256;
    // A single 16-bit exposure raises the size to 65536 for the whole set, since all exposures
    // share one table.
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (const SourceImage* rec = RecordAt(records, i); rec && rec->Is16Bit)
            Size = 65536;
    if (weightingPreset == kWeightCustom) {
        Weighting.assign(size_t(Size), 0.0f);
        weightingCurve.Rasterize(Weighting.data(), Size);
    }
    if (responseMode == kResponseCustom) {
        Response.assign(size_t(Size), 0.0f);
        responseCurve.Rasterize(Response.data(), Size);
    }
}

// Gives each exposure without aligned pixels a plain copy of its source pixels, so the merge can
// read the Aligned buffers whether or not an alignment ran. Buffers already there are left alone,
// which makes repeated calls cheap.
void CZELIMDoc::EnsureAlignedBuffers()
{
    for (INT_PTR i = 0; i < SourceImages.GetSize(); ++i) {
        SourceImage* rec = RecordAt(SourceImages, i);
        if (!rec)
            continue;
        bool copied = false;
        if (!rec->AlignedRgb8 && rec->Rgb8) {
            rec->AlignedRgb8 = CopySamples(rec->Rgb8, rec->Width, rec->Height, 3);
            copied = true;
        }
        if (!rec->AlignedRgb16 && rec->Rgb16) {
            rec->AlignedRgb16 = CopySamples(rec->Rgb16, rec->Width, rec->Height, 3);
            copied = true;
        }
        // An exposure that needed no copy keeps the size stored with its aligned pixels, which may
        // differ from the source size.
        if (copied) {
            rec->AlignedWidth = rec->Width;
            rec->AlignedHeight = rec->Height;
        }
    }
}

// Without a view the last known size stays in force.
void CZELIMDoc::RefreshViewSize()
{
    if (IDocView* view = View()) {
        const SIZE size = view->GetClientSize();
        ViewWidth = size.cx;
        ViewHeight = size.cy;
    }
}

// Aspects in floating point; an area or a source below one pixel gives no size.
bool CZELIMDoc::FitPreviewSize(int width, int height, int& fitWidth, int& fitHeight) const
{
    const int areaWidth = ViewWidth - kPreviewMargin;
    const int areaHeight = ViewHeight - kPreviewMargin;
    if (areaWidth < 1 || areaHeight < 1 || width < 1 || height < 1)
        return false;
    const double aspect = double(width) / double(height);
    // Tries the full width first, then falls back to the full height. In an 800 x 600 view the
    // area is 780 x 580: a 6000 x 4000 picture gives 780 x 520 and fits, while 4000 x 6000 would
    // be 1170 high and so becomes 386 x 580.
    fitWidth = areaWidth;
    fitHeight = int(areaWidth / aspect);
    if (fitHeight > areaHeight) {
        fitHeight = areaHeight;
        fitWidth = int(areaHeight * aspect);
    }
    // Truncation can bring a very thin picture down to zero: 1 x 2000 in a 580 high area gets
    // width 0 and is refused.
    return fitWidth >= 1 && fitHeight >= 1;
}

// Appends view-sized copies of the exposures to PreviewSources without clearing it, so the list
// must be empty on entry. All copies get the same size, and only the aligned planes and the ghost
// mask are carried over.
bool CZELIMDoc::BuildPreviewSources(int fitWidth, int fitHeight)
{
    for (INT_PTR i = 0; i < SourceImages.GetSize(); ++i) {
        const SourceImage* src = RecordAt(SourceImages, i);
        if (!src)
            continue;
        auto* rec = new SourceImage;
        rec->Is16Bit = src->Is16Bit;
        rec->ExposureValue = src->ExposureValue;
        rec->ExposureFactor = src->ExposureFactor;
        rec->IsReference = src->IsReference;
        rec->FileName = src->FileName;
        rec->Width = rec->AlignedWidth = fitWidth;
        rec->Height = rec->AlignedHeight = fitHeight;
        PreviewSources.Add(rec);
        rec->AlignedRgb8 = ResizeSamples(src->AlignedRgb8, src->AlignedWidth, src->AlignedHeight,
                                         fitWidth, fitHeight, 3);
        // The mask is scaled from and to the same sizes as the pixels, so it still covers the same
        // places. An exposure without a mask gets none.
        rec->GhostMask = ResizeSamples(src->GhostMask, src->AlignedWidth, src->AlignedHeight,
                                       fitWidth, fitHeight, 1);
        rec->AlignedRgb16 = ResizeSamples(src->AlignedRgb16, src->AlignedWidth,
                                          src->AlignedHeight, fitWidth, fitHeight, 3);
    }
    return true;
}

void CZELIMDoc::ShowHDRPreview(CHDRIFIle& preview)
{
    const int width = preview.GetWidth(), height = preview.GetHeight();
    DisplayPreview.Create(width, height);
    if (!DisplayPreview.IsValid())
        return;
    // The argument grows with the area: 780 x 520 gives 405600 / 5000 = 81. Below 5000 pixels the
    // division yields 0, which is raised to 1. The product is taken in 64 bits so that it can't
    // overflow.
    preview.ComputeDisplayRange(std::max(1, int(int64_t(width) * height / kDisplayRangeSamples)));
    preview.RenderToDIB(DisplayPreview.GetBits(), width, height, 0.0f);
    IDocView* view = View();
    if (view) {
        view->UpdateScrollBars();
        view->UpdateView();
    }
    NotifyPanes(kPaneHDR, 11, 0);
    if (view)
        view->ShowNotice("");
}

// Shows the HDR image at view size by one of two routes: HDR input is scaled down from HDRImage,
// while ordinary exposures are scaled down first and then merged, which avoids a full-size merge.
// Neither route changes HDRImage.
void CZELIMDoc::ComputeHDRPreview()
{
    ScopedWaitCursor wait;
    RefreshViewSize();
    ShowViewMessage("Calculating HDR Preview...");
    if (HasHDRInput(SourceImages)) {
        int fitWidth = 0, fitHeight = 0;
        if (!HDRImage.HasData() ||
            !FitPreviewSize(HDRImage.GetWidth(), HDRImage.GetHeight(), fitWidth, fitHeight)) {
            ShowViewMessage("");
            return;
        }
        // Works on a copy because Resize changes the image in place, and SaveHDR still needs
        // HDRImage at full size.
        CHDRIFIle copy;
        copy.CopyFrom(HDRImage);
        copy.Resize(fitWidth, fitHeight, 0);
        if (copy.GetWidth() > 0 && copy.GetHeight() > 0)
            ShowHDRPreview(copy);
        return;
    }
    // The reference exposure sets the preview size for the whole set.
    const SourceImage* first = ReferenceExposure();
    int fitWidth = 0, fitHeight = 0;
    if (!first || !FitPreviewSize(first->AlignedWidth, first->AlignedHeight, fitWidth,
                                  fitHeight)) {
        // A minimised view keeps the previous preview.
        ShowViewMessage("");
        return;
    }
    // The small exposures are kept between calls, so a changed curve costs only a new merge. Code
    // that changes what they were made from, such as the ghost masks, must call FreePreviewSources
    // first.
    if (PreviewSources.GetSize() == 0)
        BuildPreviewSources(fitWidth, fitHeight);
    MergeCurveTables tables(PreviewSources, WeightingPreset, WeightingCurve, ResponseMode,
                            ResponseCurve);
    CHDRIFIle merged;
    merged.MergeExposures(&PreviewSources, nullptr, WeightingPreset, tables.WeightingData(),
                          ResponseMode, tables.ResponseData());
    if (merged.GetWidth() > 0 && merged.GetHeight() > 0)
        ShowHDRPreview(merged);
    else
        ShowViewMessage("");
}

// Merges the full-size exposures into HDRImage and marks the tone-mapped result as out of date.
// SaveHDR calls this when the HDR image is missing or stale.
void CZELIMDoc::MergeFullHDR()
{
    ScopedWaitCursor wait;
    EnsureAlignedBuffers();
    if (SourceImages.GetSize() == 0)
        return;
    // HDR input needs no merge; the tone mapper is only told that its data came from an HDR file.
    if (HasHDRInput(SourceImages)) {
        if (HDRImage.HasData())
            ToneMapper.HDRFileInput = 1;
        return;
    }
    MergeCurveTables tables(SourceImages, WeightingPreset, WeightingCurve, ResponseMode,
                            ResponseCurve);
    // Stays null when no dialog factory is registered; the merge then runs without a progress box,
    // so each use below is guarded.
    std::unique_ptr<IProgressSink> progress;
    if (IProgressDialogFactory* factory = Services().progressDialogs)
        progress = factory->Open("Creating HDR Image", nullptr);
    if (progress) {
        progress->SetStatus("Merging Files into HDR");
        progress->SetFileName("Status:");
        progress->SetRange(0, kMergeProgressEnd);
    }
    ToneMapper.HDRFileInput = 0;
    HDRImage.MergeExposures(&SourceImages, progress.get(), WeightingPreset,
                            tables.WeightingData(), ResponseMode, tables.ResponseData());
    if (progress)
        progress->SetPos(kMergeProgressEnd);
    progress.reset();
    // These hold data derived from the previous HDR image, so they are dropped before the flags
    // call for a new tone map.
    ToneMapper.FreeBuffers();
    DisplayPreviewLive.Free();
    NeedNewHDR = 0;
    NeedToneMap = 1;
}

// Works as a toggle: a second call while the editor is open applies its masks and closes it.
void CZELIMDoc::OpenGhostEditor()
{
    if (GhostDialog) {
        ApplyGhostEditor();
        return;
    }
    GhostDialog = new GhostEditorState;
    ShowHelpPage("antighost.htm", "", "", 0);
    GhostDialog->Build(SourceImages);
    if (IDocView* view = View())
        view->ShowGhostEditor();
    NotifyPanes(kPaneHDR, 8, 0);
}

void CZELIMDoc::ApplyGhostEditor()
{
    if (!GhostDialog)
        return;
    if (GhostDialog->Changed)
        SetModifiedFlag(TRUE);
    // The masks must be handed over before the editor is closed below.
    GhostDialog->HandOver(SourceImages);
    if (IDocView* view = View())
        view->CloseGhostEditor();
    CloseGhostEditor();
    NotifyPanes(kPaneHDR, 8, 0);
    // The small copies carry masks scaled from the old ones. Without this call ComputeHDRPreview
    // would reuse them and show the old masks.
    FreePreviewSources();
    // Only the preview is rebuilt now; the full merge waits until SaveHDR finds this flag set.
    NeedNewHDR = 1;
    NeedToneMap = 1;
    ComputeHDRPreview();
}

void CZELIMDoc::RemoveGhostMasks()
{
    if (ShowEngineMessage("Remove Ghost masks?\nDo you want to remove the ghost masks from all "
                          "image pairs?",
                          MB_YESNO) != IDYES)
        return;
    // The editor is closed without HandOver, so masks still being edited are dropped too.
    if (GhostDialog) {
        if (IDocView* view = View()) {
            view->CloseGhostEditor();
            CloseGhostEditor();
        }
    }
    for (INT_PTR i = 0; i < SourceImages.GetSize(); ++i)
        if (SourceImage* rec = RecordAt(SourceImages, i)) {
            delete[] rec->GhostMask;
            // Null means no mask, and it keeps the freed array from being used or deleted again.
            rec->GhostMask = nullptr;
        }
    SetModifiedFlag(TRUE);
    NotifyPanes(kPaneHDR, 8, 0);
    FreePreviewSources();
    NeedNewHDR = 1;
    NeedToneMap = 1;
    ComputeHDRPreview();
}
