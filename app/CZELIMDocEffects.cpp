// The tone-mapping and effects drive: tone-mapping runs, effect crops and previews, the
// full-size effect render and the layer-list thumbnails.
#include "app/CZELIMDoc.h"

#include "app/DocEffectCrop.h"
#include "app/DocInternal.h"
#include "image/SourceImage.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/IProgressStrip.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Produces the tone-mapped image and draws the effect layers over it. RunToneMapping makes runs
// sized to the view, while ToneMapFullImage fills ToneMapper.ToneMappedResult, which the effect
// methods then read. UpdateEffectCrops cuts the visible part out of that result and the same part
// out of the reference exposure; RenderEffects draws the layers over these crops into
// DisplayPreview, or only the edited layer into DisplayPreviewLive. RenderFullEffects skips the
// crops and works on the whole result. The effect renders return early while no valid result
// exists, so the full tone mapping has to come first.
constexpr double kToneMapViewShare = 0.9;
constexpr int kToneMapMargin = 10;
constexpr int kFullToneMapMargin = 20;
constexpr int kThumbWidth = 50;
constexpr int kThumbHeight = 30;
constexpr COLORREF kEmptyThumbColour = 0x101010;
constexpr BYTE kNoSourceGrey = 64;
constexpr int kEditedPreviewCrop = 2;

// Takes nine tenths of the view and subtracts the margin: a view 1000 wide gives 900 - 10 = 890
// for a preview and 880 with the full run's margin. A tiny view gives zero or less, which
// RunToneMapping tests for.
int ToneMapTarget(int viewSize, int margin)
{
    return int(kToneMapViewShare * viewSize) - margin;
}

// The tone mapper's percent on a box's bar. A box answers the system between the stages, where
// the view's strip only draws.
class StripOnBox : public IProgressStrip {
public:
    // The tone mapper reports percent, so the bar runs from 0 to 100. The box is held by reference
    // and must outlive this object.
    explicit StripOnBox(IProgressSink& box) : m_box(box) { m_box.SetRange(0, 100); }
    void SetPercent(int percent) override
    {
        // Remembered so that Look can set the same position again between two reports.
        m_percent = percent;
        m_box.SetPos(percent);
    }
    void SetStatusText(const char* text) override { m_box.SetStatus(text); }
    // Lets the box answer where the bar stands; a Cancel pressed meanwhile stops the run.
    void Look()
    {
        m_box.SetPos(m_percent);
        if (!m_box.CheckCancelButton())
            return;
        // The bands already running end before the box goes.
        m_box.SetStatus("Cancelling...");
        // Leaves ToneMapper.Process and is caught in ToneMapFullImage, which discards the partial
        // result.
        throw RunCancelled{};
    }

private:
    IProgressSink& m_box;
    int m_percent = 0;
};

}  // namespace

// Centres the detail crop in the image, shifts it by the scroll offset and pushes it back inside.
// An image smaller than the crop gives a negative start, which becomes 0, and the crop shrinks to
// the image's own size.
RECT DetailCropRect(int width, int height, POINT scroll)
{
    const int cropWidth = std::min(kDetailCropSize, width);
    const int cropHeight = std::min(kDetailCropSize, height);
    int x = (width - kDetailCropSize) / 2 + scroll.x;
    // The vertical offset is subtracted while the horizontal one is added: a positive scroll.y
    // moves the crop towards row 0.
    int y = (height - kDetailCropSize) / 2 - scroll.y;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // One pixel short of the edge, as the preview always cropped; never before the origin.
    if (x + cropWidth > width)
        x = std::max(0, width - (kDetailCropSize + 1));
    if (y + cropHeight > height)
        y = std::max(0, height - (kDetailCropSize + 1));
    return RECT{x, y, x + cropWidth, y + cropHeight};
}

void CZELIMDoc::HandToneMapper(int previewWidth, int previewHeight, bool withProgress)
{
    // Set anew before each Process, so size and progress strip of an earlier run do not carry
    // over. The targets are pointers to the document's own bitmaps, which the tone mapper
    // therefore writes directly.
    ToneMapper.PreviewWidth = previewWidth;
    ToneMapper.PreviewHeight = previewHeight;
    IDocView* view = View();
    ToneMapper.Progress = withProgress && view ? view->GetProgressStrip() : nullptr;
    ToneMapper.PreviewTarget = &DisplayPreview;
    ToneMapper.LivePreviewTarget = &DisplayPreviewLive;
    ToneMapper.HDRImage = &HDRImage;
    ToneMapper.SourceImages = &SourceImages;
}

void CZELIMDoc::RunToneMapping(int mode, int invalidate)
{
    IDocView* view = View();
    // Relies on the order of the target values: those below kTargetLivePreview get the wait cursor
    // and the progress strip, the live preview and those above it get neither.
    const bool busy = mode < kTargetLivePreview;
    std::unique_ptr<ScopedWaitCursor> wait;
    if (view) {
        // Without a view the last known ViewWidth and ViewHeight stay in use.
        const SIZE size = view->GetClientSize();
        ViewWidth = size.cx;
        ViewHeight = size.cy;
        if (busy) {
            wait = std::make_unique<ScopedWaitCursor>();
            view->ShowProgressStrip(true);
        }
    }
    // Asked for by a finished or moving edit, not by a step change: the project changed when
    // a setting now differs.
    if (invalidate) {
        NeedToneMap = 1;
        MarkIfSettingsChanged();
    }
    ToneMapRunMode = mode;
    const int width = ToneMapTarget(ViewWidth, kToneMapMargin);
    const int height = ToneMapTarget(ViewHeight, kToneMapMargin);
    // A minimised view keeps the previous preview.
    const bool previewTooSmall = mode != kTargetFull && (width < 1 || height < 1);
    HandToneMapper(width, height, busy);
    // A client width of 12 gives int(10.8) - 10 = 0, so a preview run is skipped. A full run goes
    // ahead whatever the view's size.
    if (!previewTooSmall)
        ToneMapper.Process(mode);
    if (!view)
        return;
    if (busy)
        view->ShowProgressStrip(false);
    // Gives the cursor back before the redraw rather than at the end of the method.
    wait.reset();
    view->RedrawNow();
}

bool CZELIMDoc::ToneMapFullImage(IProgressSink* box)
{
    IDocView* view = View();
    std::unique_ptr<ScopedWaitCursor> wait;
    if (view) {
        const SIZE size = view->GetClientSize();
        ViewWidth = size.cx;
        ViewHeight = size.cy;
        wait = std::make_unique<ScopedWaitCursor>();
        if (!box)
            view->ShowProgressStrip(true);
    }
    // Set before the redraw, so the view can paint this state while the long run holds up
    // everything else; it is cleared again before the final redraw.
    PreparingEffects = 1;
    if (view)
        view->RedrawNow();
    NeedToneMap = 0;
    // The previous mode is kept, because a cancelled run has to put it back.
    const int runMode = std::exchange(ToneMapRunMode, kTargetFull);
    HandToneMapper(ToneMapTarget(ViewWidth, kFullToneMapMargin),
                   ToneMapTarget(ViewHeight, kFullToneMapMargin), true);
    // HandToneMapper has just installed the view's strip, or null. It is kept here because a box
    // takes its place for the length of the run.
    IProgressStrip* const strip = ToneMapper.Progress;
    std::unique_ptr<StripOnBox> onBox;
    std::unique_ptr<ScopedRowLooks> looks;
    if (box) {
        onBox = std::make_unique<StripOnBox>(*box);
        ToneMapper.Progress = onBox.get();
        // A stage runs for seconds at full size: the box answers while its rows are split over
        // the cores, not only between the stages.
        looks = std::make_unique<ScopedRowLooks>([&] { onBox->Look(); }, BoxLookInterval);
    }
    bool done = true;
    // Only a cancel is handled here; any other exception passes on to the caller.
    try {
        ToneMapper.Process(kTargetFull);
    } catch (const RunCancelled&) {
        // A Cancel at the tone map's box or at a box of its own run (the fusion's).
        done = false;
    }
    // The look's lambda uses onBox, so it goes first. The declaration order gives the same
    // sequence when an exception leaves the method.
    looks.reset();
    // The tone mapper outlives onBox, so its pointer must not stay on the box's strip.
    ToneMapper.Progress = strip;
    NeedToneMap = done ? 0 : 1;
    // Half a result is none; the views go on showing what they showed.
    if (!done) {
        ToneMapper.ToneMappedResult.Free();
        ToneMapRunMode = runMode;
    }
    if (view) {
        wait.reset();
        if (!box)
            view->ShowProgressStrip(false);
    }
    // The thumbnails show the previous result and are dropped even after a cancel;
    // UpdateLayerThumbnails builds them again.
    LayerThumbnails[0].Free();
    LayerThumbnails[1].Free();
    PreparingEffects = 0;
    if (view)
        view->RedrawNow();
    return done;
}

void CZELIMDoc::UpdateEffectCrops()
{
    IDocView* view = View();
    if (!view)
        return;
    RECT area{};
    double zoom = 1.0;
    view->GetVisibleImageArea(area, zoom);
    // The key holds area and zoom but knows nothing of the pixels. When the result changes under
    // an unchanged view, the preview has to be freed, as FreeEffectCrops does, or the old crop is
    // kept.
    const EffectViewRect key{area.left, area.top, area.right, area.bottom, zoom};
    if (EffectPreview.IsValid() && key == EffectViewKey)
        return;
    EffectViewKey = key;
    EffectPreview.CopyRect(ToneMapper.ToneMappedResult, area.left, area.top, area.right,
                           area.bottom, zoom);
    DisplayPreview.Copy(EffectPreview);
    const SourceImage* ref = ReferenceExposure();
    // Cut with the same area and zoom as EffectPreview, so both crops cover the same part of the
    // picture. Without aligned pixels the crop has size zero.
    if (ref && ref->AlignedRgb8)
        EffectSourceCrop.CopyRect(ref->AlignedRgb8, ref->AlignedWidth, ref->AlignedHeight,
                                  area.left, area.top, area.right, area.bottom, zoom);
    else
        EffectSourceCrop.Create(0, 0);
}

void CZELIMDoc::FreeEffectCrops()
{
    EffectSourceCrop.Create(0, 0);
    EffectPreview.Free();
}

void CZELIMDoc::CommitLayerEdit()
{
    // The snapshot follows the edit, so it records the state the edit led to and not the one
    // before it.
    RenderEffects(0);
    Layers.SaveSnapshot();
    MarkIfSettingsChanged();
}

void CZELIMDoc::RenderEffects(int editedLayerOnly)
{
    IDocView* view = View();
    if (!editedLayerOnly) {
        // Without a tone-mapped result there is nothing to render over.
        if (!ToneMapper.ToneMappedResult.IsValid())
            return;
        ShowViewMessage("Calculating");
        ScopedWaitCursor wait;
        EffectRenderMode = 0;
        UpdateEffectCrops();
        const double zoom = view ? view->GetZoom() : 1.0;
        // The crop can be missing, for example without a view; the "Calculating" message is taken
        // down before leaving.
        if (!EffectPreview.IsValid()) {
            ShowViewMessage("");
            return;
        }
        DisplayPreview.EnableFraction(TRUE);
        DisplayPreview.Create(EffectPreview.GetWidth(), EffectPreview.GetHeight());
        Layers.Render(EffectPreview, EffectSourceCrop.GetData(), EffectSourceCrop.GetWidth(),
                      EffectSourceCrop.GetHeight(), DisplayPreview, zoom, 1, nullptr);
        DisplayPreview.EnableFraction(FALSE);
        NotifyPanes(kPaneEffects, 11, 0);
        if (view)
            view->UpdateView();
        ShowViewMessage("");
        return;
    }
    const CQuickBitmap& result = ToneMapper.ToneMappedResult;
    // A negative id means that no layer is being edited.
    if (!result.IsValid() || Layers.EditedLayerId < 0)
        return;
    const int kind = Layers.GetEditedPreviewKind();
    const int mask = Layers.IsEditedMaskLayer();
    EffectRenderMode = 3;
    // This preview is cut from the result unscaled, so the layer is applied at zoom 1.0. The other
    // branch takes the preview from the layer stack and applies the layer at the view's zoom.
    if (kind == kEditedPreviewCrop && !mask) {
        const RECT rc = DetailCropRect(result.GetWidth(), result.GetHeight(),
                                       view ? view->GetScrollOffset() : POINT{0, 0});
        const int width = rc.right - rc.left, height = rc.bottom - rc.top;
        DisplayPreviewLive.Create(width, height);
        if (!DisplayPreviewLive.IsValid())
            return;
        // Both images have four bytes per pixel and no row padding: a crop 300 pixels wide has
        // rows of 1200 bytes.
        _is6_CropImage(result.GetBits(), UINT(result.GetWidth()), UINT(result.GetHeight()),
                       UINT(result.GetWidth() * 4), DisplayPreviewLive.GetBits(),
                       UINT(width * 4), &rc, 4);
        Layers.ApplyEditedLayer(DisplayPreviewLive, 1.0);
        // Sent before the round mask is applied, so during this call the bitmap still holds the
        // whole rectangle.
        NotifyPanes(kPaneEffects, 12, 0);
        DisplayPreviewLive.ApplyRoundMask();
    } else {
        Layers.GetEditedLayerPreview(DisplayPreviewLive);
        Layers.ApplyEditedLayer(DisplayPreviewLive, view ? view->GetZoom() : 1.0);
        NotifyPanes(kPaneEffects, 12, 0);
        // A mask layer or a framed preview keeps its full rectangle and gets a border; the others
        // are cut round.
        if (Layers.GetEditedFramePreview() == 1 || mask)
            DisplayPreviewLive.FrameBorder();
        else
            DisplayPreviewLive.ApplyRoundMask();
    }
    if (view)
        view->RedrawNow();
}

void CZELIMDoc::RenderFullEffects(CQuickBitmap& target, IProgressSink* given)
{
    const CQuickBitmap& result = ToneMapper.ToneMappedResult;
    // Without a tone-mapped result there is nothing to render over.
    if (!result.IsValid())
        return;
    ScopedWaitCursor wait;
    const SourceImage* ref = ReferenceExposure();
    std::unique_ptr<IProgressSink> own;
    // A box of its own is opened only when the caller gave none. It closes with this method on
    // every way out, while a given one stays the caller's.
    if (IProgressDialogFactory* factory = Services().progressDialogs; factory && !given)
        own = factory->Open(kFullImageCaption, nullptr);
    IProgressSink* progress = given ? given : own.get();
    if (progress) {
        // One unit of the bar is one layer.
        progress->SetRange(0, Layers.GetCount());
        progress->SetFileName("Layer:");
    }
    target.EnableFraction(TRUE);
    target.Create(result.GetWidth(), result.GetHeight());
    // Works on the whole result at zoom 1.0. Without a reference exposure the layers get a null
    // source of size 0 by 0.
    Layers.Render(result, ref ? ref->AlignedRgb8 : nullptr, ref ? ref->AlignedWidth : 0,
                  ref ? ref->AlignedHeight : 0, target, 1.0, 0, progress);
    NotifyPanes(kPaneEffects, 11, 0);
}

void CZELIMDoc::UpdateLayerThumbnails()
{
    const CQuickBitmap& result = ToneMapper.ToneMappedResult;
    if (result.IsValid()) {
        // Slot 0 shows the tone-mapped result, slot 1 the reference exposure.
        LayerThumbnails[0].FitFromDIB32(result.GetBits(), UINT(result.GetWidth()),
                                        UINT(result.GetHeight()), kThumbWidth, kThumbHeight);
    } else {
        LayerThumbnails[0].Create(kThumbWidth, kThumbHeight, 24);
        LayerThumbnails[0].Fill(kEmptyThumbColour);
    }
    LayerThumbnails[1].Create(kThumbWidth, kThumbHeight, 24);
    // Stays black when there is no reference; otherwise MakeSourceThumbnail overwrites every
    // pixel.
    LayerThumbnails[1].Fill(0);
    if (ReferenceExposure() && !LayerThumbnails[1].IsEmpty())
        MakeSourceThumbnail(LayerThumbnails[1].GetPixels(), kThumbWidth, kThumbHeight);
}

void CZELIMDoc::MakeSourceThumbnail(BYTE* buffer, int width, int height)
{
    const SourceImage* ref = ReferenceExposure();
    if (!ref || !buffer || width <= 0 || height <= 0)
        return;
    CISImageEx thumb;
    if (ref->AlignedRgb8)
        thumb.FitFromRGB(ref->AlignedRgb8, UINT(ref->AlignedWidth), UINT(ref->AlignedHeight),
                         kThumbWidth, kThumbHeight);
    // The buffer must hold three bytes per pixel without row padding: 50 by 30 pixels need 4500
    // bytes.
    const size_t bytes = size_t(width) * size_t(height) * 3;
    if (thumb.IsEmpty()) {
        std::memset(buffer, kNoSourceGrey, bytes);
        return;
    }
    thumb.Resize(SIZE{width, height}, kResampleTwoPass, 0);
    // The copy below takes exactly this many bytes from the thumbnail, so any other size falls
    // back to grey instead of reading past its end.
    if (thumb.IsEmpty() || int(thumb.Width) != width || int(thumb.Height) != height) {
        std::memset(buffer, kNoSourceGrey, bytes);
        return;
    }
    std::memcpy(buffer, thumb.GetPixels(), bytes);
}

CQuickBitmap& CZELIMDoc::GetViewImage()
{
    // In the effects step DisplayPreview holds only the visible crop, so the whole image has to
    // come from the tone-mapped result.
    return Step == kStepEffects ? ToneMapper.ToneMappedResult : DisplayPreview;
}
