// Batch processing: every collected image set loaded, aligned, merged, tone-mapped, rendered
// and saved under one progress dialog, with the intermediate previews and a contact sheet in
// the view; and the automatic alignment of one set.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "app/JpegExifWriter.h"
#include "app/OutputNames.h"
#include "app/OutputServices.h"
#include "align/AlignTransform.h"
#include "align/CMedianThreshold.h"
#include "image/SourceImage.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/ProgressShare.h"
#include "platform/base/WorkOnStack.h"
#include "platform/base/WriteProgress.h"
#include "ui/controls/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBatchDefaultViewWidth = 600;
constexpr int kBatchDefaultViewHeight = 400;
constexpr int kBatchBoxMarginX = 20;
constexpr int kBatchBoxMarginY = 300;
constexpr int kStripFallbackHeight = 200;
constexpr int kSheetCellWidth = 125;
constexpr int kSheetCellHeight = 95;
constexpr int kSheetHeight = 275;
constexpr int kTileWidth = 120;
constexpr int kTileHeight = 90;
constexpr int kBatchJpegDpi = 72;
constexpr int kHDRPreviewSamples = 5000;
constexpr COLORREF kSheetColour = 0x101010;
constexpr COLORREF kReferenceLabel = 0xE79B52;
constexpr COLORREF kOtherLabel = 0x5252E7;
constexpr COLORREF kInputLabel = 0xE7529B;
constexpr COLORREF kHDRLabel = 0xE79B52;
constexpr COLORREF kFinalLabel = 0x5252E7;
constexpr COLORREF kTileNumber = 0x0000FF;
constexpr int kLabelX = 10;
constexpr int kLabelY = 10;

void BatchLabel(CQuickBitmap& bitmap, const char* text, COLORREF colour, double scale = 1.0,
                int x = kLabelX, int y = kLabelY)
{
    if (bitmap.IsValid())
        DrawBitmapFontText(bitmap.GetBits(), bitmap.GetWidth(), bitmap.GetHeight(), x, y, scale,
                           text, colour, 0);
}

void BatchRedraw()
{
    if (IDocView* view = View())
        view->RedrawNow();
}

// An exposure's labelled thumbnail in its slot of the strip, bottom-aligned.
void PasteStripThumbnail(CQuickBitmap& strip, const SourceImage& rec, int slot, int slotWidth,
                         COLORREF colour)
{
    if (!strip.IsValid() || !rec.Rgb8 || rec.Width <= 0 || rec.Height <= 0 || slotWidth - 2 < 1)
        return;
    CQuickBitmap thumb;
    thumb.FromRGBToWidth(rec.Rgb8, rec.Width, rec.Height, slotWidth - 2);
    if (!thumb.IsValid())
        return;
    CString label;
    label.Format("%.1f EV", rec.ExposureValue);
    BatchLabel(thumb, label, colour);
    strip.Paste(slot * slotWidth, strip.GetHeight() - thumb.GetHeight(), thumb);
    BatchRedraw();
}

CString BatchSetName(const BatchSet& set, size_t index)
{
    CString name;
    name.Format("%d", int(index) + 1);
    CString detail = set.Name;
    if (detail.IsEmpty() && !set.Entries.empty() && set.Entries.front())
        detail = FileNameOfPath(set.Entries.front()->Path);
    if (!detail.IsEmpty())
        name += " (" + detail + ")";
    return name;
}

bool WriteBatchOutput(const CQuickBitmap& finalImage, const CQuickBitmap& preview,
                      const CString& reference, const CString& path, const BatchOptions& options,
                      WriteProgress& progress)
{
    if (!finalImage.IsValid())
        return false;
    if (options.OutputFormat == kBatchFormatPng) {
        CISImageEx image;
        progress.SetPart(0, WriteProgress::kCopySteps);
        if (image.CopyFromDIB32(finalImage.GetBits(), UINT(finalImage.GetWidth()),
                                UINT(finalImage.GetHeight()), &progress) != kImageOk)
            return false;
        progress.SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
        return image.SaveFile(path, kFileTypePng, &progress) == kImageOk;
    }
    CQuickBitmap thumbnail;
    MakeExifThumbnail(preview, thumbnail);
    return WriteJpegWithExif(reference, path, thumbnail, finalImage, 1, kBatchJpegDpi, "", "",
                             options.ExifCopyright, options.ExifDescription, options.CopyExif,
                             &progress) == 0;
}

// A Cancel read on the box is acted on at once: the box says so, and shows it before the work
// winds down.
void SayCancelling(IProgressSink& box)
{
    box.SetStatus(kCancellingStatus);
    box.CheckCancelButton();  // lets the box paint; a second press changes nothing
}

// The batch's own box, which says "Cancelling..." the moment its Cancel is read.
class BatchBox : public IProgressSink {
public:
    explicit BatchBox(std::unique_ptr<IProgressSink> box) : m_box(std::move(box)) {}
    void SetRange(int lower, int upper) override { m_box->SetRange(lower, upper); }
    int SetPos(int position) override { return m_box->SetPos(position); }
    void SetStatus(const char* text) override { m_box->SetStatus(text); }
    void SetFileName(const char* text) override { m_box->SetFileName(text); }
    BOOL CheckCancelButton() override
    {
        if (!m_box->CheckCancelButton())
            return FALSE;
        SayCancelling(*m_box);
        return TRUE;
    }

private:
    std::unique_ptr<IProgressSink> m_box;
};

// While a batch runs, the boxes that its steps open ("Loading files", "Creating HDR Image")
// stand for the batch: a Cancel on one of them cancels the batch at its next check or look, and
// lets the step itself stop early where it can. A press still waiting when a step's box closes
// is taken before the box goes, since its window would lose it.
class BatchStepDialogs : public IProgressDialogFactory {
public:
    explicit BatchStepDialogs(IProgressDialogFactory* steps) : m_steps(steps) {}

    std::unique_ptr<IProgressSink> Open(const char* caption, HWND parent) override
    {
        std::unique_ptr<IProgressSink> box = m_steps ? m_steps->Open(caption, parent) : nullptr;
        if (!box)
            return nullptr;
        auto step = std::make_unique<StepBox>(std::move(box), *this);
        // Making a box takes a moment on a busy machine: the boxes answer once it is there, and
        // it draws itself before the step's work.
        step->Look();
        return step;
    }
    // Whether a step's box was cancelled since the last call.
    bool TakeCancel() { return std::exchange(m_cancelled, false); }
    // The open steps' boxes answer, and their Cancels are taken.
    void LookAtOpenBoxes()
    {
        for (size_t i = 0; i < m_open.size(); ++i)
            m_open[i]->Look();
    }

private:
    class StepBox : public IProgressSink {
    public:
        StepBox(std::unique_ptr<IProgressSink> box, BatchStepDialogs& batch)
            : m_box(std::move(box)), m_batch(batch)
        {
            m_batch.m_open.push_back(this);
        }
        ~StepBox() override
        {
            Look();
            std::erase(m_batch.m_open, this);
        }
        // The box answers; a Cancel pressed on it is taken for the step and the batch.
        void Look()
        {
            if (!m_box->CheckCancelButton())
                return;
            m_pressed = m_batch.m_cancelled = true;
            SayCancelling(*m_box);
        }
        void SetRange(int lower, int upper) override { m_box->SetRange(lower, upper); }
        int SetPos(int position) override
        {
            const int previous = m_box->SetPos(position);
            Look();
            return previous;
        }
        void SetStatus(const char* text) override { m_box->SetStatus(text); }
        void SetFileName(const char* text) override { m_box->SetFileName(text); }
        BOOL CheckCancelButton() override
        {
            Look();
            return std::exchange(m_pressed, false);
        }

    private:
        std::unique_ptr<IProgressSink> m_box;
        BatchStepDialogs& m_batch;
        bool m_pressed = false;
    };

    IProgressDialogFactory* m_steps;
    bool m_cancelled = false;
    std::vector<StepBox*> m_open;  // the steps' boxes on the screen, oldest first
};

// Thrown by the batch's looks on a Cancel: the set's work stops where it is.
struct BatchCancelled {};

// The box of the set's full-size render: as it moves on, the batch's looks come too, so that a
// Cancel stops the render at its next look (the render's own looks only move its bar).
class RenderBox : public IProgressSink {
public:
    RenderBox(IProgressSink& box, ScopedRowLooks& batchLooks) : m_box(box), m_looks(batchLooks) {}
    void SetRange(int lower, int upper) override { m_box.SetRange(lower, upper); }
    int SetPos(int position) override
    {
        const int previous = m_box.SetPos(position);
        m_looks.LookIfDue();
        return previous;
    }
    void SetStatus(const char* text) override { m_box.SetStatus(text); }
    void SetFileName(const char* text) override { m_box.SetFileName(text); }
    BOOL CheckCancelButton() override { return m_box.CheckCancelButton(); }

private:
    IProgressSink& m_box;
    ScopedRowLooks& m_looks;
};

// Puts the process-wide progress dialogs back however the batch ends.
class ScopedProgressDialogs {
public:
    explicit ScopedProgressDialogs(IProgressDialogFactory* dialogs)
        : m_previous(std::exchange(Services().progressDialogs, dialogs))
    {
    }
    ~ScopedProgressDialogs() { Services().progressDialogs = m_previous; }
    ScopedProgressDialogs(const ScopedProgressDialogs&) = delete;
    ScopedProgressDialogs& operator=(const ScopedProgressDialogs&) = delete;

private:
    IProgressDialogFactory* m_previous;
};

}  // namespace

bool CZELIMDoc::AutoAlignBatchSet(IProgressSink* progress, int alignerMode)
{
    ViewWidth = kBatchDefaultViewWidth;
    ViewHeight = kBatchDefaultViewHeight;
    IDocView* view = View();
    const INT_PTR n = SourceImages.GetSize();
    if (!view || n == 0)
        return true;
    RefreshViewSize();
    if (progress)
        progress->SetRange(0, int(n));

    SourceImage* reference = ChooseReference(SourceImages);
    if (!reference)
        return true;
    const int slotWidth = ViewWidth / int(n);
    if (!DisplayPreview.IsValid()) {
        const SourceImage* first = RecordAt(SourceImages, 0);
        int stripHeight = kStripFallbackHeight;
        if (first && first->Height > 0 && first->Width > 0)
            stripHeight = int(slotWidth * double(first->Height) / double(first->Width));
        // A strip with no height shows nothing; the set is aligned all the same.
        if (ViewWidth > 0 && stripHeight > 0)
            DisplayPreview.Create(ViewWidth, stripHeight);
    }
    PasteStripThumbnail(DisplayPreview, *reference, 0, slotWidth, kReferenceLabel);
    if (progress)
        progress->SetFileName("Auto-Align:");

    CMedianThreshold aligner;
    aligner.SearchRadius = alignerMode;
    int slot = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        SourceImage* rec = RecordAt(SourceImages, i);
        if (!rec || rec == reference)
            continue;
        ++slot;
        PasteStripThumbnail(DisplayPreview, *rec, slot, slotWidth, kOtherLabel);
        if (progress) {
            progress->SetPos(slot);
            progress->SetStatus(FileNameOfPath(rec->FileName));
        }
        int offset[2] = {0, 0};
        aligner.Align(offset, reference->Rgb8, reference->Width, reference->Height, rec->Rgb8,
                      rec->Width, rec->Height);
        rec->OffsetX = offset[0];
        rec->OffsetY = offset[1];
    }
    for (INT_PTR i = 0; i < n; ++i) {
        SourceImage* rec = RecordAt(SourceImages, i);
        if (!rec || rec == reference)
            continue;
        int done = 0;
        if (rec->Is16Bit) {
            done = TransformImage16(*reference, rec);
            if (done && rec->Rgb8)
                done = TransformImage8(*reference, rec);
        } else {
            done = TransformImage8(*reference, rec);
        }
        if (!done)
            return false;
    }
    if (progress)
        progress->SetFileName("Current Step:");
    return true;
}

void CZELIMDoc::RunBatch()
{
    DisplayPreviewLive.Free();
    BatchPreview.Free();
    if (BatchSets.empty())
        return;
    ViewWidth = kBatchDefaultViewWidth;
    ViewHeight = kBatchDefaultViewHeight;
    if (IDocView* view = View()) {
        CloseHostedWindows();
        view->Invalidate();
        RefreshViewSize();
    }
    const int boxWidth = ViewWidth - kBatchBoxMarginX;
    const int boxHeight = ViewHeight - kBatchBoxMarginY;
    // The sheet keeps at least one column, however narrow the view.
    const int sheetWidth = std::max(ViewWidth - kBatchBoxMarginX, kSheetCellWidth);

    ShowHelpPage("batchrun.htm", "", "", 0);
    IOutputDialogs* dialogs = GetOutputServices().dialogs;
    BatchOptions options = LoadBatchOptions();
    if (!dialogs || dialogs->RunBatchOptions(options) != IDOK) {
        ShowHelpPage("files.htm", "", "", 0);
        return;
    }
    ShowHelpPage("files.htm", "", "", 0);
    // One piece of work from its box to the message that ends it: what comes between two of its
    // boxes (a close, the system's log-off query) is met as under a box.
    const ScopedWorkOnStack run;

    const size_t count = BatchSets.size();
    std::unique_ptr<IProgressSink> progress;
    if (IProgressDialogFactory* factory = Services().progressDialogs)
        if (std::unique_ptr<IProgressSink> box = factory->Open("Batch Process", nullptr))
            progress = std::make_unique<BatchBox>(std::move(box));
    BatchStepDialogs stepDialogs(Services().progressDialogs);
    ScopedProgressDialogs stepsDuringBatch(&stepDialogs);
    auto status = [&](const char* text) {
        if (progress)
            progress->SetStatus(text);
    };
    auto cancelled = [&]() {
        const bool own = progress && progress->CheckCancelButton();
        if (!stepDialogs.TakeCancel())
            return own;
        if (!own)
            status(kCancellingStatus);  // the batch's box shows it once the step's has gone
        return true;
    };
    // While a set's steps run, every split of rows and the steps between them look at the boxes
    // at the look interval: the boxes answer the system and the user however long a step runs,
    // and a Cancel stops the set where it is.
    auto look = [&] {
        stepDialogs.LookAtOpenBoxes();
        if (cancelled())
            throw BatchCancelled{};
    };
    if (progress) {
        progress->SetFileName("Current Step:");
        progress->SetRange(0, int(count));
    }

    DisplayPreview.Free();
    if (Step >= kStepAlign && Step <= kStepEffects) {
        if (Step == kStepEffects)
            FreeEffectCrops();
        EnterFilesStep();
    }
    BatchRunning = 1;
    BatchRedraw();

    const int alignerMode = options.LargeMisalignment ? 3 : 2;
    int overwrite = options.OverwriteExisting;
    std::vector<CString> skipped;
    std::vector<CString> written;
    auto stopCancelled = [&]() {
        ShowEngineMessage("Cancelled\nBatch Has Been Cancelled");
        BatchRunning = 0;
        if (IDocView* view = View())
            view->UpdateView();
    };

    // A set's steps stopped by a look (a Cancel) end the batch as its checks do.
    for (size_t i = 0; i < count; ++i) try {
        if (i >= BatchSets.size() || !BatchSets[i])
            continue;
        const BatchSet& set = *BatchSets[i];
        const CString setName = BatchSetName(set, i);
        std::optional<ScopedRowLooks> looks(std::in_place, look, BoxLookInterval);
        if (progress)
            progress->SetPos(int(i));
        status("Adding Files");
        ClearInputFiles();
        for (const auto& entry : set.Entries)
            if (entry)
                AddInputFile(&entry->Thumbnail, entry->Path, entry->ExposureValue, entry->Info);
        NotifyPanes(kPaneFilesLeft, 15, 0);
        PumpMessages();
        ClearBrowserPicks();
        NeedReload = NeedRealign = NeedNewHDR = NeedToneMap = 1;

        status("Loading Full Files");
        LoadInputs();
        NeedReload = 0;
        if (cancelled())
            return stopCancelled();
        const INT_PTR loaded = SourceImages.GetSize();
        if (loaded == 0) {
            skipped.push_back(setName);
            continue;
        }

        const bool haveBox = boxWidth > 0 && boxHeight > 0;
        if (loaded >= 2 && options.AutoAlign) {
            DisplayPreview.Free();
            if (haveBox) {
                DisplayPreview.Create(boxWidth, boxHeight);
                DisplayPreview.Fill(kSheetColour, 0);
            }
            status("Auto-aligning");
            const bool aligned = AutoAlignBatchSet(progress.get(), alignerMode);
            if (progress) {
                progress->SetRange(0, int(count));
                progress->SetPos(int(i));
            }
            if (!aligned) {
                // A half-aligned set would be merged into a wrong picture.
                skipped.push_back(setName);
                continue;
            }
            NeedRealign = 0;
        } else if (loaded == 1) {
            const SourceImage* only = RecordAt(SourceImages, 0);
            DisplayPreview.Free();
            if (haveBox && only && only->Rgb8) {
                DisplayPreview.FromRGBFit(only->Rgb8, only->Width, only->Height, boxWidth,
                                          boxHeight);
                BatchLabel(DisplayPreview, "Input", kInputLabel);
                BatchRedraw();
            }
        }
        if (cancelled())
            return stopCancelled();

        if (progress)
            progress->SetFileName("Current Step:");
        status("Merging HDR");
        MergeFullHDR();
        int fitWidth = 0, fitHeight = 0;
        if (HDRImage.HasData() && FitIntoBox(HDRImage.GetWidth(), HDRImage.GetHeight(), boxWidth,
                                             boxHeight, fitWidth, fitHeight)) {
            CHDRIFIle small;
            small.CopyScaled(HDRImage, fitWidth, fitHeight);
            if (small.HasData()) {
                small.ComputeDisplayRange(std::max(1, fitWidth * fitHeight / kHDRPreviewSamples));
                DisplayPreview.Free();
                DisplayPreview.Create(fitWidth, fitHeight);
                small.RenderToDIB(DisplayPreview.GetBits(), fitWidth, fitHeight, 0.0f);
                BatchLabel(DisplayPreview, "HDR", kHDRLabel);
                BatchRedraw();
            }
        }

        if (cancelled())
            return stopCancelled();
        // Shown once the tone map is what runs: from here its looks answer for the batch.
        status("Tone-Mapping Full Image");
        // The batch's box answers while the rows run, its bar held at this set's place, and
        // its Cancel stops the tone map.
        if (!ToneMapFullImage(ShareOf(progress.get(), int(i), int(i)).get()))
            return stopCancelled();
        const CQuickBitmap& toneMapped = ToneMapper.ToneMappedResult;
        if (toneMapped.IsValid() && haveBox) {
            DisplayPreview.FromRGBAFit(toneMapped.GetBits(), toneMapped.GetWidth(),
                                       toneMapped.GetHeight(), boxWidth, boxHeight);
            BatchLabel(DisplayPreview, "Tone-Mapped", kHDRLabel);
            BatchRedraw();
        }

        status("Applying Effects to Full Image");
        if (cancelled())
            return stopCancelled();
        CQuickBitmap finalImage;
        {
            // The render's own box, whose moves bring the batch's looks.
            const std::unique_ptr<IProgressSink> box = stepDialogs.Open(kFullImageCaption, nullptr);
            std::optional<RenderBox> rendering;
            if (box)
                rendering.emplace(*box, *looks);
            RenderFullEffects(finalImage, rendering ? &*rendering : nullptr);
        }
        if (ToneMapper.ToneMappedResult.IsValid() && finalImage.IsValid() && haveBox) {
            DisplayPreview.FromRGBAFit(finalImage.GetBits(), finalImage.GetWidth(),
                                       finalImage.GetHeight(), boxWidth, boxHeight);
            BatchLabel(DisplayPreview, "Final", kFinalLabel);
            BatchRedraw();
        }
        if (cancelled())
            return stopCancelled();

        status("Saving Full Image");
        const CString reference = GetReferenceFileName();
        const CString path = BatchOutputPath(reference, options.OutputFolder,
                                             options.FileNameSuffix, options.OutputFormat,
                                             overwrite, OutputOs::FileExists, written);
        // The write reports on the batch's box within this set's place on its bar; its Cancel
        // stops the write with no file left, and the batch. It looks at the box itself: a look
        // that threw in the middle of a write would leave the file half written.
        looks.reset();
        const auto setShare =
            progress ? std::make_unique<ProgressShare>(*progress, int(i), int(i) + 1) : nullptr;
        WriteProgress writing(setShare.get());
        const bool saved =
            WriteBatchOutput(finalImage, DisplayPreview, reference, path, options, writing);
        if (writing.Stopped())
            return stopCancelled();
        if (!saved) {
            skipped.push_back(setName);
            continue;
        }
        written.push_back(path);
        looks.emplace(look, BoxLookInterval);

        CQuickBitmap tile;
        tile.FromRGBAFit(finalImage.GetBits(), finalImage.GetWidth(), finalImage.GetHeight(),
                         kTileWidth, kTileHeight);
        CString number;
        number.Format("%d", int(i) + 1);
        BatchLabel(tile, number, kTileNumber, 0.5, 0, 0);
        BatchPreview.PasteTile(tile, int(i), kSheetCellWidth, kSheetCellHeight, sheetWidth,
                               kSheetHeight, &LogoBitmap, kSheetColour);
        BatchRedraw();
    } catch (const BatchCancelled&) {
        return stopCancelled();
    }

    progress.reset();
    CString finished = "Finished\nBatch Processing Finished.";
    if (!skipped.empty()) {
        finished += "\nThese sets could not be processed:";
        for (const CString& name : skipped)
            finished += "\nSet " + name;
    }
    ShowEngineMessage(finished);
    BatchRunning = 0;
    if (IDocView* view = View())
        view->UpdateView();
}
