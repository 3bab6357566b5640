// The tone-mapping and effects drive and the document commands: preview targets, effect crops
// and previews, thumbnails, undo and redo, New Project and the output commands.
#include "tests/app/DocFakes.h"

#include "app/DocEffectCrop.h"
#include "image/SourceImage.h"

#include <cstring>

namespace {

using DocEffects = DocFixture;

// Two exposures of a 60 x 40 scene, -1 and +1 EV, listed and loaded.
void AddTwoLoadedExposures(CZELIMDoc& doc)
{
    doc.AddInputFile(nullptr, "a.jpg", -1, "");
    doc.AddInputFile(nullptr, "b.jpg", 1, "");
    for (int i = 0; i < 2; ++i) {
        SourceImage* rec = AddTestImage(doc, 60, 40, 0, i ? 1.0f : -1.0f, i == 0);
        // The brightness factors match the exposures: 2 to the power of -1 is 0.5 and 2 to the
        // power of 1 is 2.0, so the two images agree on one scene when merged.
        const std::vector<BYTE> rgb = SceneRgb(60, 40, i ? 2.0 : 0.5);
        std::memcpy(rec->Rgb8, rgb.data(), rgb.size());
    }
    // The records are already filled, and the listed names have no image files behind them, so the
    // inputs are marked as loaded.
    doc.NeedReload = 0;
}

// A tone-mapped result whose every pixel names its storage row and column.
void FillResult(CQuickBitmap& bitmap, int width, int height)
{
    bitmap.Create(width, height);
    BYTE* bits = bitmap.GetBits();
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Columns need two bytes because results are wider than 256: column 1500 is stored as
            // 220 in byte 0 and 5 in byte 2. Rows keep only the low byte, so row 999 reads 231.
            BYTE* p = bits + (size_t(row) * width + col) * 4;
            p[0] = BYTE(col);
            p[1] = BYTE(row);
            p[2] = BYTE(col >> 8);
            p[3] = 255;
        }
}

// Without an HDR image the run still sets sizes, targets and progress, which makes the drive
// testable alone. NeedToneMap stays 1 after such a preview run.
TEST_F(DocEffects, ToneMappingTargetsFollowTheView)
{
    auto doc = MakeDoc();
    doc->RunToneMapping(kTargetPreview, 1);
    EXPECT_EQ(doc->ToneMapper.PreviewWidth, 890);
    EXPECT_EQ(doc->ToneMapper.PreviewHeight, 620);
    EXPECT_EQ(doc->NeedToneMap, 1);
    EXPECT_EQ(doc->ToneMapRunMode, 0);
    EXPECT_EQ(doc->ToneMapper.Progress, &view.strip);
    EXPECT_EQ(doc->ToneMapper.PreviewTarget, &doc->DisplayPreview);
    EXPECT_EQ(doc->ToneMapper.LivePreviewTarget, &doc->DisplayPreviewLive);
    EXPECT_EQ(view.strips, (std::vector<bool>{true, false}));
    EXPECT_EQ(view.redraws, 1);  // redrawn although nothing was tone-mapped
    EXPECT_EQ(shell.waits, 1);

    // The live preview and the fusion drag run without strip and wait cursor.
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        view.strips.clear();
        shell.waits = 0;
        doc->RunToneMapping(mode, 0);
        EXPECT_TRUE(view.strips.empty());
        EXPECT_EQ(shell.waits, 0);
        // The first run had set the strip as progress target, so each run must set this anew; a
        // leftover pointer would make a live run report to a strip that is not shown.
        EXPECT_EQ(doc->ToneMapper.Progress, nullptr);
        EXPECT_EQ(doc->ToneMapRunMode, mode);
    }

    // A filled thumbnail is put in place so that the later check can show that the full run
    // discards it.
    doc->LayerThumbnails[0].Create(50, 30, 24);
    view.redraws = 0;
    doc->ToneMapFullImage();
    // The full run sets a size 10 smaller each way than the 890 x 620 of the preview target.
    EXPECT_EQ(doc->ToneMapper.PreviewWidth, 880);
    EXPECT_EQ(doc->ToneMapper.PreviewHeight, 610);
    EXPECT_EQ(doc->NeedToneMap, 0);
    EXPECT_EQ(doc->ToneMapRunMode, 1);
    EXPECT_EQ(doc->PreparingEffects, 0);
    EXPECT_TRUE(doc->LayerThumbnails[0].IsEmpty());
    EXPECT_EQ(view.redraws, 2);
    // Begun and ended wait cursors must balance; a depth above 0 would leave the cursor on.
    EXPECT_EQ(shell.waitDepth, 0);
}

TEST_F(DocEffects, TinyViewKeepsThePreviousToneMappedPreview)
{
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->HDRImage.Create(64, 48));
    // The mapper reads the image through a pointer; no merge has run here to set it, so the test
    // does.
    doc->ToneMapper.HDRImage = &doc->HDRImage;
    doc->RunToneMapping(kTargetPreview, 0);
    ASSERT_TRUE(doc->DisplayPreview.IsValid());
    const int width = doc->DisplayPreview.GetWidth();
    // One side too small is enough to skip the run, as 12 x 700 shows, and negative sizes are
    // handled like zero. The last good preview stays in place.
    for (SIZE tiny : {SIZE{0, 0}, SIZE{12, 700}, SIZE{-3, -3}}) {
        SCOPED_TRACE(tiny.cx);
        view.client = tiny;
        doc->RunToneMapping(kTargetPreview, 0);
        EXPECT_EQ(doc->DisplayPreview.GetWidth(), width);
    }
}

// The crop is 400 square and starts centred: 3000 / 2 - 200 = 1300 across and 2000 / 2 - 200 = 800
// down. Horizontal scroll is added and vertical scroll subtracted, then both are clamped so that
// the far edge is at most the size minus 1. Scroll 2000 would give left 3300, which is held at
// 2999 - 400 = 2599. A result smaller than the crop is taken whole, with its full width and height
// as the edges.
TEST(DocDetailCrop, CropStaysInsideTheResult)
{
    struct Case {
        int width, height;
        POINT scroll;
        RECT crop;
    } cases[] = {
        {3000, 2000, {0, 0}, {1300, 800, 1700, 1200}},
        {3000, 2000, {2000, 0}, {2599, 800, 2999, 1200}},
        {3000, 2000, {0, -2000}, {1300, 1599, 1700, 1999}},
        {3000, 2000, {-5000, 5000}, {0, 0, 400, 400}},
        {401, 401, {0, 0}, {0, 0, 400, 400}},
        {300, 200, {50, 50}, {0, 0, 300, 200}},
        {1, 1, {0, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const RECT rc = DetailCropRect(c.width, c.height, c.scroll);
        EXPECT_EQ(rc.left, c.crop.left);
        EXPECT_EQ(rc.top, c.crop.top);
        EXPECT_EQ(rc.right, c.crop.right);
        EXPECT_EQ(rc.bottom, c.crop.bottom);
    }
}

TEST_F(DocEffects, EditedLayerPreviewCutsTheDetailCrop)
{
    auto doc = MakeDoc();
    doc->RenderEffects(1);  // no result: nothing
    EXPECT_EQ(doc->EffectRenderMode, 0);
    FillResult(doc->ToneMapper.ToneMappedResult, 3000, 2000);
    doc->RenderEffects(1);  // no edited layer: nothing
    EXPECT_EQ(doc->EffectRenderMode, 0);
    CLayer* layer = doc->Layers.FindLayer(0);
    ASSERT_NE(layer, nullptr);
    layer->PreviewKind = 2;
    // Layer 0 is the main layer. Until an edited layer is named, the single-layer preview returns
    // early and leaves the mode at 0.
    doc->Layers.EditedLayerId = 0;
    doc->RenderEffects(1);
    EXPECT_EQ(doc->EffectRenderMode, 3);
    ASSERT_EQ(doc->DisplayPreviewLive.GetWidth(), 400);
    ASSERT_EQ(doc->DisplayPreviewLive.GetHeight(), 400);
    // The round mask leaves the preview as top-down RGBA for drawing: rows turned, red and blue
    // swapped. Crop row 199 is result row 999.
    const BYTE* centre = doc->DisplayPreviewLive.GetBits() + (size_t(200) * 400 + 200) * 4;
    // The crop begins at column 1300, so its column 200 is column 1500 of the result. The low byte
    // 220 was written to byte 0 and is found in byte 2 after the swap, and the high byte 5 the
    // other way round.
    EXPECT_EQ(centre[2], BYTE(1500));
    EXPECT_EQ(centre[0], 1500 >> 8);
    EXPECT_EQ(centre[1], BYTE(999));
    EXPECT_TRUE(Notified(7, 12, 0));
    EXPECT_EQ(view.redraws, 1);

    // A result smaller than the crop is previewed whole.
    FillResult(doc->ToneMapper.ToneMappedResult, 120, 90);
    doc->RenderEffects(1);
    EXPECT_EQ(doc->DisplayPreviewLive.GetWidth(), 120);
    EXPECT_EQ(doc->DisplayPreviewLive.GetHeight(), 90);
}

TEST_F(DocEffects, WholeStackPreviewCutsCropsOncePerView)
{
    auto doc = MakeDoc();
    doc->Step = kStepEffects;
    doc->RenderEffects(0);  // no tone-mapped result: nothing at all
    EXPECT_FALSE(doc->DisplayPreview.IsValid());
    EXPECT_TRUE(view.notices.empty());
    FillResult(doc->ToneMapper.ToneMappedResult, 200, 100);
    AddTestImage(*doc, 200, 100, 90, 0.0f, 1);
    // The source crop is cut from the aligned working image, so the buffers must exist before the
    // preview is rendered.
    doc->EnsureAlignedBuffers();
    // The visible area is 110 - 10 = 100 wide and 70 - 20 = 50 high, which is the size both crops
    // must get.
    view.area = RECT{10, 20, 110, 70};
    doc->RenderEffects(0);
    ASSERT_EQ(doc->EffectPreview.GetWidth(), 100);
    ASSERT_EQ(doc->EffectPreview.GetHeight(), 50);
    EXPECT_EQ(doc->EffectSourceCrop.GetWidth(), 100);
    EXPECT_EQ(doc->DisplayPreview.GetWidth(), 100);
    EXPECT_EQ(doc->EffectViewKey, (EffectViewRect{10, 20, 110, 70, 1.0}));
    EXPECT_TRUE(Notified(7, 11, 0));
    EXPECT_EQ(view.notices.front(), "Calculating");

    // The second preview of the same view re-renders without cutting again.
    const BYTE first = doc->EffectPreview.GetBits()[0];
    // The result is overwritten so that a new cut would show. With the same view the old byte
    // remains, as changed pixels alone do not cause a cut; the moved area below changes the key
    // and brings in 0x77.
    std::memset(doc->ToneMapper.ToneMappedResult.GetBits(), 0x77,
                size_t(200) * 100 * 4);
    doc->RenderEffects(0);
    EXPECT_EQ(doc->EffectPreview.GetBits()[0], first);
    view.area = RECT{0, 0, 100, 50};
    doc->RenderEffects(0);
    EXPECT_EQ(doc->EffectPreview.GetBits()[0], 0x77);

    // Leaving step 4 frees the crops.
    doc->GoToStep(kStepToneMap);
    EXPECT_FALSE(doc->EffectPreview.IsValid());
    EXPECT_FALSE(doc->EffectSourceCrop.IsValid());
}

TEST_F(DocEffects, FullRenderNeedsAToneMappedResult)
{
    auto doc = MakeDoc();
    // The caller owns the target. Without a result it is left invalid and no progress window is
    // opened.
    CQuickBitmap target;
    doc->RenderFullEffects(target);
    EXPECT_FALSE(target.IsValid());
    EXPECT_TRUE(progress.log.empty());
    FillResult(doc->ToneMapper.ToneMappedResult, 64, 48);
    doc->RenderFullEffects(target);
    EXPECT_EQ(target.GetWidth(), 64);
    EXPECT_EQ(target.GetHeight(), 48);
    EXPECT_NE(target.GetFraction(), nullptr);  // the 48-bit result
    // The next lines index the log, so the test has to stop here if fewer than two entries were
    // written.
    ASSERT_GE(progress.log.size(), 2u);
    EXPECT_EQ(progress.log[0], "open Processing Full Image");
    EXPECT_EQ(progress.log[1], "label Layer:");
    EXPECT_TRUE(Notified(7, 11, 0));
}

TEST_F(DocEffects, LayerThumbnails)
{
    auto doc = MakeDoc();
    doc->UpdateLayerThumbnails();
    ASSERT_EQ(doc->LayerThumbnails[0].Width, 50u);
    EXPECT_EQ(doc->LayerThumbnails[0].GetPixels()[0], 0x10);
    ASSERT_EQ(doc->LayerThumbnails[1].Width, 50u);
    EXPECT_EQ(doc->LayerThumbnails[1].GetPixels()[0], 0);  // no working images: black
    FillResult(doc->ToneMapper.ToneMappedResult, 200, 100);
    AddTestImage(*doc, 200, 100, 90, 0.0f, 1);
    doc->EnsureAlignedBuffers();
    doc->UpdateLayerThumbnails();
    EXPECT_EQ(doc->LayerThumbnails[0].Width, 50u);
    EXPECT_EQ(doc->LayerThumbnails[0].Height, 25u);
    // A 200 x 100 image scaled to 50 wide needs only 25 rows, but this thumbnail keeps its 30,
    // unlike the first one.
    EXPECT_EQ(doc->LayerThumbnails[1].Height, 30u);
    // This samples the centre, row 15 and column 25 at 3 bytes a pixel, where the grey 90 of the
    // test image must appear; scaling may shift it by 2.
    EXPECT_NEAR(doc->LayerThumbnails[1].GetPixels()[(15 * 50 + 25) * 3], 90, 2);
}

// The step picks the history: the tone mapper's in the tone-mapping step, the layers' in the
// effects step, and none in the HDR step. Both are CUndo objects, so one table serves them. Undo
// needs two snapshots, the baseline and one change.
TEST_F(DocEffects, UndoAndRedoEnabling)
{
    auto doc = MakeDoc();
    struct Case {
        int step;
        CUndo* history;
    } cases[] = {{kStepToneMap, &doc->ToneMapper}, {kStepEffects, &doc->Layers}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        doc->Step = c.step;
        c.history->ClearUndoList();
        c.history->SaveSnapshot();
        EXPECT_FALSE(doc->CanUndo());
        EXPECT_FALSE(doc->CanRedo());
        c.history->SaveSnapshot();  // one change
        EXPECT_TRUE(doc->CanUndo());
        doc->OnUndo();
        EXPECT_FALSE(doc->CanUndo());
        EXPECT_TRUE(doc->CanRedo());
        doc->OnUndo();  // a single snapshot: still refreshes
        EXPECT_TRUE(Notified(c.step == kStepToneMap ? 6 : 7, 5, 0));
        doc->OnRedo();
        EXPECT_TRUE(doc->CanUndo());
        EXPECT_FALSE(doc->CanRedo());
        doc->Step = kStepHDR;
        EXPECT_FALSE(doc->CanUndo());
    }
}

// Output depends on having inputs, not on the step. Guessing exposures and removing batch sets
// need step 0 alone, while adding to a batch needs step 0 and inputs.
TEST_F(DocEffects, CommandEnableRules)
{
    auto doc = MakeDoc();
    struct Case {
        int step;
        int inputs;
        bool output, guess, batchAdd, batchRemove;
    } cases[] = {
        {0, 0, false, true, false, true},
        {0, 2, true, true, true, true},
        {2, 2, true, false, false, false},
        {4, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.inputs));
        doc->ClearInputFiles();
        for (int i = 0; i < c.inputs; ++i)
            doc->AddInputFile(nullptr, "x.jpg", 0, "");
        doc->Step = c.step;
        EXPECT_EQ(doc->CanSaveOutput(), c.output);
        EXPECT_EQ(doc->CanGuessMissingEV(), c.guess);
        EXPECT_EQ(doc->CanBatchAdd(), c.batchAdd);
        EXPECT_EQ(doc->CanBatchRemoveAll(), c.batchRemove);
    }
    // The last row leaves the document at step 4 without inputs, where these commands are
    // disabled. The handlers notify the panes regardless, so checking the enable rules is up to
    // whoever calls them.
    doc->OnGuessMissingEV();
    doc->OnBatchAddSingleSet();
    doc->OnBatchAddIndividual();
    doc->OnBatchRemoveAll();
    EXPECT_TRUE(Notified(1, 4, 1) && Notified(1, 16, 0) && Notified(1, 16, 1) &&
                Notified(1, 16, 3));
}

TEST_F(DocEffects, NewProjectResetsTheInputSideAndTheLayers)
{
    auto doc = MakeDoc();
    doc->AddInputFile(nullptr, "a.jpg", 0, "");
    AddTestImage(*doc, 20, 10, 1, 0.0f, 1);
    // From here the document is moved away from its start values, so that each reset below can be
    // told from a value that was never changed.
    doc->ToneMapper.SetMethod(kMethodHelix);
    doc->Layers.AddLayer(kLayerToneMapped, 0, nullptr);
    doc->InternalResize = 1;
    doc->ResizeFactor = 0.5;
    doc->RawMode = 2;
    doc->NeedReload = doc->NeedNewHDR = 0;
    doc->Step = kStepEffects;
    doc->SetTitle("shoot.zelim");
    doc->SetPathName("C:\\shoot.zelim");

    questions.answer = IDNO;
    doc->OnNewProject();
    EXPECT_EQ(doc->InputFiles.size(), 1u);
    EXPECT_EQ(doc->Step, kStepEffects);

    questions.answer = IDYES;
    doc->OnNewProject();
    EXPECT_TRUE(doc->InputFiles.empty());
    EXPECT_EQ(doc->SourceImages.GetSize(), 0);
    // Two of the flags were cleared above; a sum of 4 means that all four ask for their work
    // again.
    EXPECT_EQ(doc->NeedReload + doc->NeedRealign + doc->NeedNewHDR + doc->NeedToneMap, 4);
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_EQ(doc->Layers.GetCount(), 1);
    // The layer history is emptied without a baseline, which decides how the next two snapshots
    // count.
    EXPECT_EQ(doc->Layers.GetUndoCount(), 0);
    // The chosen tone-mapping method outlives the reset; only the input side and the layers go
    // back.
    EXPECT_EQ(doc->ToneMapper.Method, kMethodHelix);
    EXPECT_EQ(doc->InternalResize, 0);
    EXPECT_EQ(doc->ResizeFactor, 1.0);
    EXPECT_EQ(doc->RawMode, 0);
    EXPECT_STREQ(doc->GetTitle(), "Untitled");
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(view.LastNotice(), "Project Reset");
    EXPECT_TRUE(Notified(2, 1, 0) && Notified(1, 1, 0));

    // The first layer change after the reset cannot be undone, the second can.
    doc->Step = kStepEffects;
    // From 0 snapshots, the first save only sets the baseline, and the second makes a count of 2,
    // which can be undone.
    doc->Layers.SaveSnapshot();
    EXPECT_FALSE(doc->CanUndo());
    doc->Layers.SaveSnapshot();
    EXPECT_TRUE(doc->CanUndo());
}

TEST_F(DocEffects, OutputCommandsBringTheProjectToTheirStep)
{
    auto doc = MakeDoc();
    doc->OnSaveToneMapped();  // no inputs: the hint, no save
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(view.LastNotice(), "You need to add some images first!");

    AddTwoLoadedExposures(*doc);
    // One command from the first step runs the steps in between, which is why a tone-mapped result
    // exists afterwards.
    doc->OnSaveFinalEffect();
    EXPECT_EQ(doc->Step, kStepEffects);
    EXPECT_TRUE(doc->ToneMapper.ToneMappedResult.IsValid());
    view.area = RECT{0, 0, 60, 40};
    doc->RenderEffects(0);
    EXPECT_TRUE(doc->EffectPreview.IsValid());
    // Going back from the effects step also frees the effect crops made by the preview just above.
    doc->OnSaveToneMapped();
    EXPECT_EQ(doc->Step, kStepToneMap);
    EXPECT_FALSE(doc->EffectPreview.IsValid());
    doc->OnSaveHDR();
    EXPECT_EQ(doc->Step, kStepHDR);
    EXPECT_EQ(saves, (std::vector<std::string>{"final", "tonemapped", "hdr"}));

    doc->OnManuallyAddFiles();
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_TRUE(Notified(1, 13, 0));
}

// A step that its work's pump leaves at another step (taken over, or fallen back) makes no
// output: the save would be made from a document halfway between steps.
TEST_F(DocEffects, AnOutputCommandWhoseStepWasTakenOverSavesNothing)
{
    auto doc = MakeDoc();
    AddTwoLoadedExposures(*doc);
    doc->Step = kStepAlign;
    constexpr UINT kPaint = 0x0F;
    shell.queue = {kPaint};
    // The paint is dispatched from the pump inside the step's work and moves the document to the
    // files step, so the command finds another step than the one it asked for.
    shell.onDispatch = [&](UINT) { doc->SetStep(kStepFiles); };
    doc->OnSaveHDR();
    // The handler refers to the local document and must be gone before that is destroyed.
    shell.onDispatch = nullptr;
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_TRUE(saves.empty()) << "saved from a step that was left";
}

TEST_F(DocEffects, ViewImageInStepFourIsTheResult)
{
    auto doc = MakeDoc();
    // Addresses are compared because the function returns a reference to the document's own
    // bitmap: the display preview at the first step, the full tone-mapped result at step 4.
    EXPECT_EQ(&doc->GetViewImage(), &doc->DisplayPreview);
    doc->Step = kStepEffects;
    EXPECT_EQ(&doc->GetViewImage(), &doc->ToneMapper.ToneMappedResult);
}

}  // namespace
