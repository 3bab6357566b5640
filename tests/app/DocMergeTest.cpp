// The merge drive: curve tables, the preview's size and cache, the full merge, HDR-file
// projects and the ghost-mask editor's hand-over.
#include "tests/app/DocFakes.h"

#include "app/DocMergeTables.h"
#include "align/GhostEditorState.h"
#include "image/SourceImage.h"
#include "platform/base/IYesNoSink.h"

#include <algorithm>
#include <cmath>

namespace {

using DocMerge = DocFixture;

// Takes the list itself, so it serves the loaded images and the cached preview copies alike. The
// cast is unchecked and the index has to be valid.
SourceImage* Record(CPtrArray& list, int i)
{
    return static_cast<SourceImage*>(list.GetAt(i));
}

// Three exposures of one 3:2 scene.
void AddBracket(CZELIMDoc& doc, int width = 300, int height = 200)
{
    const float evs[] = {-2.0f, 0.0f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        // The middle exposure, 0 EV, is marked as the reference. The fill value of 0 is only a
        // start, as the scene is copied over it below.
        SourceImage* rec = AddTestImage(doc, width, height, 0, evs[i], i == 1);
        const std::vector<BYTE> rgb = SceneRgb(width, height, std::pow(2.0, evs[i]));
        std::copy(rgb.begin(), rgb.end(), rec->Rgb8);
    }
    // The pictures exist only in memory, so a reload would replace them with whatever the input
    // files give.
    doc.NeedReload = 0;
}

// The ghost mask of a pair lives in the fourth byte of its pixels. Columns run from x0 up to but
// not including x1, over all rows, and x1 must not exceed the width.
void SetPairMask(CISImageEx& pair, BYTE value, int x0, int x1)
{
    BYTE* px = pair.GetPixels();
    for (UINT y = 0; y < pair.Height; ++y)
        for (int x = x0; x < x1; ++x)
            px[(size_t(y) * pair.Width + x) * 4 + 3] = value;
}

TEST_F(DocMerge, CurveTablesFollowTheSampleDepth)
{
    auto doc = MakeDoc();
    AddTestImage(*doc, 4, 4, 10, 0.0f);
    // Weighting 3 and response 2 need a table, while the other values tried here leave the pointer
    // null. The size follows the sample depth, 256 or 65536 entries, also when neither table is
    // built.
    struct Case {
        int weighting, response;
        bool with16;
        int size;
        bool weightingTable, responseTable;
    } cases[] = {
        {3, 0, false, 256, true, false},
        {0, 2, false, 256, false, true},
        {3, 2, true, 65536, true, true},
        {1, 1, true, 65536, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Record(doc->SourceImages, 0)->Is16Bit = c.with16;
        MergeCurveTables tables(doc->SourceImages, c.weighting, doc->WeightingCurve, c.response,
                                doc->ResponseCurve);
        EXPECT_EQ(tables.Size, c.size);
        EXPECT_EQ(tables.WeightingData() != nullptr, c.weightingTable);
        EXPECT_EQ(tables.ResponseData() != nullptr, c.responseTable);
        if (c.weightingTable) {
            EXPECT_EQ(tables.Weighting.size(), size_t(c.size));
        }
    }
    Record(doc->SourceImages, 0)->Is16Bit = 0;
}

TEST_F(DocMerge, PreviewFitsTheViewAndIsCached)
{
    auto doc = MakeDoc();
    AddBracket(*doc);
    doc->EnsureAlignedBuffers();
    doc->ComputeHDRPreview();
    EXPECT_EQ(doc->ViewWidth, 1000);
    // The view is 1000 wide and the preview takes 980 of it. The height follows as 980 x 200 / 300
    // = 653.3, truncated to 653.
    EXPECT_EQ(doc->DisplayPreview.GetWidth(), 980);
    EXPECT_EQ(doc->DisplayPreview.GetHeight(), 653);
    ASSERT_EQ(doc->PreviewSources.GetSize(), 3);
    // The address is kept to tell a reused copy from a new one of the same size.
    SourceImage* cached = Record(doc->PreviewSources, 0);
    EXPECT_EQ(cached->AlignedWidth, 980);
    EXPECT_EQ(cached->AlignedHeight, 653);
    EXPECT_TRUE(Notified(5, 11, 0));
    EXPECT_EQ(view.notices.front(), "Calculating HDR Preview...");
    EXPECT_EQ(view.notices.back(), "");
    EXPECT_EQ(doc->NeedNewHDR, 1);  // the preview leaves the full merge alone
    EXPECT_FALSE(doc->HDRImage.HasData());

    // A slider move re-merges the cached copies; a minimised view keeps the last preview.
    doc->WeightingPreset = 1;
    doc->ComputeHDRPreview();
    EXPECT_EQ(Record(doc->PreviewSources, 0), cached);
    const BYTE* before = doc->DisplayPreview.GetBits();
    // A client area without width and with a negative height is what a minimised view reports
    // here. The preview must return before it works out a size from it.
    view.client = SIZE{0, -5};
    doc->ComputeHDRPreview();
    EXPECT_EQ(doc->DisplayPreview.GetBits(), before);
    EXPECT_EQ(doc->DisplayPreview.GetWidth(), 980);
    // Each wait that was begun has been ended, also on the early way out.
    EXPECT_EQ(shell.waitDepth, 0);
}

TEST_F(DocMerge, FullMergeClearsItsFlagAndTellsTheToneMapper)
{
    auto doc = MakeDoc();
    AddBracket(*doc, 90, 60);
    // Set to the wrong value first, so that the 0 below shows that the merge itself clears it.
    doc->ToneMapper.HDRFileInput = 1;
    doc->NeedToneMap = 0;
    doc->MergeFullHDR();
    EXPECT_EQ(doc->HDRImage.GetWidth(), 90);
    EXPECT_EQ(doc->HDRImage.GetHeight(), 60);
    EXPECT_EQ(doc->NeedNewHDR, 0);
    EXPECT_EQ(doc->NeedToneMap, 1);
    EXPECT_EQ(doc->ToneMapper.HDRFileInput, 0);
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Creating HDR Image",
                                                      "status Merging Files into HDR",
                                                      "label Status:"}));
}

TEST_F(DocMerge, HDRFileProjectShowsTheFileAndSkipsTheMerge)
{
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->HDRImage.Create(300, 100));
    // The record describes the file but has no pixels, which are in HDRImage. The list takes the
    // pointer, so the test does not delete it.
    auto* rec = new SourceImage;
    rec->Width = 300;
    rec->Height = 100;
    rec->FileName = "C:\\scenes\\hall.hdr";
    doc->SourceImages.Add(rec);
    doc->ComputeHDRPreview();
    EXPECT_EQ(doc->DisplayPreview.GetWidth(), 980);
    // 980 x 100 / 300 = 326.7, truncated to 326.
    EXPECT_EQ(doc->DisplayPreview.GetHeight(), 326);
    EXPECT_EQ(doc->PreviewSources.GetSize(), 0);
    doc->MergeFullHDR();
    EXPECT_EQ(doc->ToneMapper.HDRFileInput, 1);
    EXPECT_EQ(doc->HDRImage.GetWidth(), 300);
    // The merge returns without opening its dialog and leaves the loaded image as it was, since
    // there are no exposures to build it from.
    EXPECT_TRUE(progress.log.empty());
}

TEST_F(DocMerge, GhostEditorHandsOverOnlyMasksAboveTen)
{
    auto doc = MakeDoc();
    AddBracket(*doc, 60, 40);
    doc->EnsureAlignedBuffers();
    doc->OpenGhostEditor();
    ASSERT_NE(doc->GhostDialog, nullptr);
    EXPECT_EQ(view.ghostShown, 1);
    EXPECT_TRUE(Notified(5, 8, 0));
    EXPECT_EQ(frame.helpPages.back(), "antighost.htm");
    ASSERT_EQ(doc->GhostDialog->Pairs.size(), 3u);
    EXPECT_EQ(doc->GhostDialog->ReferenceIndex(), 1);
    // A mask at exactly 10 does not count as painted, so this pair must hand over nothing. The
    // other one is well above it in columns 10 to 29.
    SetPairMask(*doc->GhostDialog->Pairs[0], 10, 0, 60);
    SetPairMask(*doc->GhostDialog->Pairs[2], 200, 10, 30);
    doc->NeedNewHDR = doc->NeedToneMap = 0;
    doc->OpenGhostEditor();  // the second press applies
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_EQ(view.ghostClosed, 1);
    EXPECT_EQ(Record(doc->SourceImages, 0)->GhostMask, nullptr);
    const BYTE* mask = Record(doc->SourceImages, 2)->GhostMask;
    ASSERT_NE(mask, nullptr);
    // Row 20, column 20 lies inside the painted strip and column 50 outside it. The check asks for
    // more than 150 and not for 200, so it leaves room for a change of the value on the way.
    EXPECT_GT(mask[20 * 60 + 20], 150);
    EXPECT_EQ(mask[20 * 60 + 50], 0);
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_EQ(doc->NeedToneMap, 1);
    EXPECT_EQ(doc->DisplayPreview.GetWidth(), 980);  // the preview was recomputed
}

TEST_F(DocMerge, PaintedMaskSurvivesAStepChange)
{
    auto doc = MakeDoc();
    // These files need not exist: AddBracket supplies the pictures and clears NeedReload
    // afterwards, so it has to come after these calls.
    doc->AddInputFile(nullptr, "a.jpg", -2, "");
    doc->AddInputFile(nullptr, "b.jpg", 0, "");
    doc->AddInputFile(nullptr, "c.jpg", 2, "");
    AddBracket(*doc, 60, 40);
    doc->GoToStep(kStepHDR);
    doc->OpenGhostEditor();
    ASSERT_NE(doc->GhostDialog, nullptr);
    SetPairMask(*doc->GhostDialog->Pairs[0], 255, 0, 20);
    // Painting straight into the pixels does not tell the editor. Without this call the step
    // change would close it and drop the mask.
    doc->GhostDialog->MarkChanged();
    doc->NeedNewHDR = 0;
    doc->GoToStep(kStepFiles);
    EXPECT_EQ(doc->GhostDialog, nullptr);
    const BYTE* mask = Record(doc->SourceImages, 0)->GhostMask;
    ASSERT_NE(mask, nullptr);
    EXPECT_GT(mask[10 * 60 + 5], 150);
    EXPECT_EQ(doc->NeedNewHDR, 1);

    // Without a change the editor closes without a hand-over; the HDR page hears that it went,
    // and offers to open it again.
    doc->GoToStep(kStepHDR);
    doc->OpenGhostEditor();
    // Painted without MarkChanged, so the mask must not reach the record.
    SetPairMask(*doc->GhostDialog->Pairs[2], 255, 0, 20);
    frame.notifications.clear();
    doc->GoToStep(kStepFiles);
    EXPECT_EQ(Record(doc->SourceImages, 2)->GhostMask, nullptr);
    EXPECT_TRUE(Notified(kPaneHDR, 8, 0));
}

TEST_F(DocMerge, GhostEditorCommandsMarkTheEditorChanged)
{
    auto doc = MakeDoc();
    AddBracket(*doc, 30, 20);
    doc->EnsureAlignedBuffers();
    doc->OpenGhostEditor();
    GhostEditorState& editor = *doc->GhostDialog;
    EXPECT_EQ(editor.Changed, 0);
    editor.ClearMask(7);  // no such pair
    EXPECT_EQ(editor.Changed, 0);
    editor.ClearMask(0);
    EXPECT_EQ(editor.Changed, 1);
    editor.Changed = 0;
    SetPairMask(*editor.Pairs[0], 90, 0, 10);
    struct Yes : IYesNoSink {
        bool AskYesNo(const char*) override { return true; }
    } yes;
    struct No : IYesNoSink {
        bool AskYesNo(const char*) override { return false; }
    } no;
    // A refused question leaves the editor unchanged; only the accepted one below copies the mask
    // and marks the change.
    EXPECT_FALSE(editor.CopyMergeMask(0, &no));
    EXPECT_EQ(editor.Changed, 0);
    EXPECT_TRUE(editor.CopyMergeMask(0, &yes));
    EXPECT_EQ(editor.Changed, 1);
    EXPECT_EQ(editor.Pairs[2]->GetPixels()[3], 90);  // merged into the other pair
}

TEST_F(DocMerge, RemovingMasksAsksFirst)
{
    auto doc = MakeDoc();
    AddBracket(*doc, 60, 40);
    doc->EnsureAlignedBuffers();
    SourceImage* rec = Record(doc->SourceImages, 0);
    // The brackets fill the mask with zeros. Even such an empty mask is there to be removed, so
    // the question still has to come.
    rec->GhostMask = new BYTE[60 * 40]();
    doc->NeedNewHDR = doc->NeedToneMap = 0;
    questions.answer = IDNO;
    doc->RemoveGhostMasks();
    EXPECT_NE(rec->GhostMask, nullptr);
    // After a No nothing is touched: the mask stays, no merge is asked for and no preview is
    // computed.
    EXPECT_EQ(doc->NeedNewHDR, 0);
    EXPECT_FALSE(doc->DisplayPreview.IsValid());
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], "Remove Ghost masks?\nDo you want to remove the ghost masks "
                                  "from all image pairs?");
    // The editor is opened so that the Yes has to close it as well as delete the masks.
    doc->OpenGhostEditor();
    questions.answer = IDYES;
    doc->RemoveGhostMasks();
    EXPECT_EQ(rec->GhostMask, nullptr);
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_TRUE(doc->DisplayPreview.IsValid());
}

TEST_F(DocMerge, AlignedBuffersAreCopiedOnlyWhenMissing)
{
    auto doc = MakeDoc();
    SourceImage* rec = AddTestImage(*doc, 8, 6, 33, 0.0f);
    rec->Rgb16 = new WORD[8 * 6 * 3]();
    doc->EnsureAlignedBuffers();
    ASSERT_NE(rec->AlignedRgb8, nullptr);
    EXPECT_NE(rec->AlignedRgb16, nullptr);
    EXPECT_EQ(rec->AlignedRgb8[0], 33);
    EXPECT_EQ(rec->AlignedWidth, 8);
    // The same address after the second call shows that the existing copy was kept; a new copy
    // would discard an alignment already made.
    BYTE* kept = rec->AlignedRgb8;
    doc->EnsureAlignedBuffers();
    EXPECT_EQ(rec->AlignedRgb8, kept);
}

}  // namespace
