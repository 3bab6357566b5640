// The modified flag: every change a user makes to the project sets it, saving or opening the
// project and New Project clear it, and looking at the project (steps, previews) leaves it.
// Edits an open alignment or ghost-mask editor holds count until they are saved.
#include "tests/app/DocFakes.h"

#include "align/AlignEditorState.h"
#include "align/GhostEditorState.h"
#include "image/SourceImage.h"
#include "params/CMultiControlItems.h"

#include <cstdio>
#include <functional>

namespace {

using DocModified = DocFixture;

SourceImage* Record(const CPtrArray& records, INT_PTR i)
{
    return static_cast<SourceImage*>(records.GetAt(i));
}

// Two inputs with working images, as after loading.
void AddPair(CZELIMDoc& doc)
{
    doc.AddInputFile(nullptr, "a.jpg", -1.0, "");
    doc.AddInputFile(nullptr, "b.jpg", 1.0, "");
    AddTestImage(doc, 40, 30, 50, -1.0f, 1, "a.jpg");
    AddTestImage(doc, 40, 30, 200, 1.0f, 0, "b.jpg");
    doc.NeedReload = 0;
}

class SavedProject {
public:
    explicit SavedProject(const char* name) : m_path(DocTempPath(name)) {}
    ~SavedProject() { std::remove(m_path.c_str()); }
    // Saves the document as its template; it is then unmodified.
    void Save(CZELIMDoc& doc)
    {
        ASSERT_TRUE(doc.DoSave(m_path.c_str()));
        ASSERT_FALSE(doc.IsModified());
    }
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

TEST_F(DocModified, EachKindOfEditMarksASavedProject)
{
    struct Case {
        const char* name;
        std::function<void(CZELIMDoc&)> edit;
        std::function<void(CZELIMDoc&)> beforeSave = [](CZELIMDoc&) {};
    } cases[] = {
        {"an input added", [](CZELIMDoc& d) { d.AddInputFile(nullptr, "c.jpg", 2.0, ""); }},
        {"the inputs removed", [](CZELIMDoc& d) { d.ClearInputFiles(); }},
        {"a batch set added", [](CZELIMDoc& d) { d.AddBatchSet(); }},
        {"a weighting preset chosen",
         [](CZELIMDoc& d) {
             d.WeightingPreset = 1;
             d.InvalidateHDR();
         }},
        {"a response mode chosen",
         [](CZELIMDoc& d) {
             d.ResponseMode = 1;
             d.InvalidateHDR();
         }},
        {"a tone-mapping parameter set",
         [](CZELIMDoc& d) {
             d.ToneMapper.GetMethodParameters()->SetValue(0, 0.25);
             d.RunToneMapping(kTargetPreview, 1);
         }},
        {"a live slider drag",
         [](CZELIMDoc& d) {
             d.ToneMapper.GetMethodParameters()->SetValue(0, 20.0);
             d.RunToneMapping(kTargetLivePreview, 1);
         }},
        {"a layer added",
         [](CZELIMDoc& d) {
             d.Layers.AddLayer(kLayerInputFile, -1, nullptr);
             d.CommitLayerEdit();
         }},
        {"a tone-mapping undo", [](CZELIMDoc& d) { d.OnUndo(); },
         [](CZELIMDoc& d) {
             d.Step = kStepToneMap;
             d.ToneMapper.GetMethodParameters()->SetValue(0, 0.25);
             d.ToneMapper.SaveSnapshot();
         }},
        {"a layer redo", [](CZELIMDoc& d) { d.OnRedo(); },
         [](CZELIMDoc& d) {
             d.Step = kStepEffects;
             d.Layers.AddLayer(kLayerInputFile, -1, nullptr);
             d.Layers.SaveSnapshot();
             d.Layers.Undo();
         }},
        {"the ghost masks removed", [](CZELIMDoc& d) { d.RemoveGhostMasks(); }},
    };
    SavedProject file("edits.zelim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = MakeDoc();
        AddPair(*doc);
        c.beforeSave(*doc);
        ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
        questions.answer = IDYES;
        c.edit(*doc);
        EXPECT_TRUE(doc->IsModified());
    }
}

// The panes report every finished interaction, also one that changed nothing: a thumb pressed
// and let go, a typed value taken back, the chosen method or preset chosen again. The project
// stays as saved, and the next real change still counts.
TEST_F(DocModified, AnInteractionThatChangesNothingLeavesASavedProject)
{
    struct Case {
        const char* name;
        std::function<void(CZELIMDoc&)> act;
    } cases[] = {
        {"a finished edit with the values as they were",
         [](CZELIMDoc& d) {
             d.RunToneMapping(kTargetPreview, 1);
             d.ToneMapper.SaveSnapshot();
         }},
        {"a value moved and brought back before the release",
         [](CZELIMDoc& d) {
             CGraphParameter& set = *d.ToneMapper.GetMethodParameters();
             const double was = set.GetValue(0);
             set.SetValue(0, was + 1.0);
             set.SetValue(0, was);
             d.RunToneMapping(kTargetPreview, 1);
         }},
        {"the chosen method chosen again",
         [](CZELIMDoc& d) {
             d.ToneMapper.SetMethod(d.ToneMapper.Method);
             d.MarkIfSettingsChanged();
             d.RunToneMapping(kTargetPreview, 1);
         }},
        {"an undo of an edit that changed nothing",
         [](CZELIMDoc& d) {
             d.Step = kStepToneMap;
             d.ToneMapper.SaveSnapshot();
             d.OnUndo();
         }},
        {"a layer edit with the stack as it was", [](CZELIMDoc& d) { d.CommitLayerEdit(); }},
        {"the chosen weighting and response chosen again", [](CZELIMDoc& d) { d.InvalidateHDR(); }},
        {"a slider of positions pressed and let go in a fresh panel",
         [](CZELIMDoc& d) {
             CLayer* blur = d.Layers.FindLayer(d.Layers.EditedLayerId);
             ASSERT_NE(blur, nullptr);
             CMultiControlItems panel;
             blur->GetParameters().FillControl(panel);
             blur->GetParameters().ReadControl(panel);
             d.CommitLayerEdit();
         }},
    };
    SavedProject file("no-change.zelim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = MakeDoc();
        AddPair(*doc);
        doc->ToneMapper.GetMethodParameters()->SetValue(0, 25.0);
        doc->RunToneMapping(kTargetPreview, 1);
        doc->ToneMapper.SaveSnapshot();
        doc->WeightingPreset = 1;
        doc->ResponseMode = 1;
        CLayer* blur = doc->Layers.AddLayer(5, -1, nullptr);  // Gaussian Blur: a radius on a log scale
        ASSERT_NE(blur, nullptr);
        doc->Layers.EditedLayerId = blur->Id;
        doc->CommitLayerEdit();
        ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
        c.act(*doc);
        EXPECT_FALSE(doc->IsModified());
        doc->ToneMapper.GetMethodParameters()->SetValue(0, 20.0);
        doc->RunToneMapping(kTargetPreview, 1);
        EXPECT_TRUE(doc->IsModified()) << "a real change after it";
    }
}

// What counts as unchanged is what the project was last saved with, or started from: a new
// document, and New Project, which keeps the tone mapping.
TEST_F(DocModified, SettingsCompareWithTheLastSaveOrTheProjectsStart)
{
    auto doc = MakeDoc();
    doc->RunToneMapping(kTargetPreview, 1);
    doc->CommitLayerEdit();
    EXPECT_FALSE(doc->IsModified()) << "a new document";

    SavedProject file("reference.zelim");
    AddPair(*doc);
    doc->ToneMapper.SetMethod(kMethodHelix);
    doc->RunToneMapping(kTargetPreview, 1);
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    // Back to the method it had before the save: a change.
    doc->ToneMapper.SetMethod(kMethodEyeCatching);
    doc->RunToneMapping(kTargetPreview, 1);
    EXPECT_TRUE(doc->IsModified());

    questions.answer = IDYES;
    doc->OnNewProject();
    ASSERT_FALSE(doc->IsModified());
    doc->RunToneMapping(kTargetPreview, 1);
    EXPECT_FALSE(doc->IsModified()) << "New Project";
    doc->ToneMapper.SetMethod(kMethodHelix);
    doc->RunToneMapping(kTargetPreview, 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocModified, LookingAtTheProjectChangesNothing)
{
    SavedProject file("looking.zelim");
    auto doc = MakeDoc();
    AddPair(*doc);
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->GoToStep(kStepHDR);
    EXPECT_EQ(doc->Step, kStepHDR);
    doc->RunToneMapping(kTargetPreview, 0);  // a step's first render
    doc->GoToStep(kStepToneMap);
    doc->GoToStep(kStepEffects);
    doc->RenderEffects(0);  // the view panned
    doc->GoToStep(kStepFiles);
    EXPECT_EQ(doc->Step, kStepFiles);
    doc->ClearBatchSets();  // already empty
    questions.answer = IDNO;
    doc->RemoveGhostMasks();  // not confirmed
    doc->ShowViewMessage("Calculating");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocModified, SaveNewProjectAndOpenSetTheFlag)
{
    SavedProject file("flag.zelim");
    auto doc = MakeDoc();
    EXPECT_FALSE(doc->IsModified());  // a new document
    AddPair(*doc);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->WeightingPreset = 1;
    doc->InvalidateHDR();
    ASSERT_TRUE(doc->IsModified());
    // The Save command writes to the project's own file, without a dialog.
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->IsModified());

    doc->WeightingPreset = 2;
    doc->InvalidateHDR();
    ASSERT_TRUE(doc->IsModified());
    questions.answer = IDYES;
    doc->OnNewProject();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->InputFiles.empty());

    ASSERT_TRUE(doc->OnOpenDocument(file.Path()));
    EXPECT_TRUE(doc->IsModified());
    // A New Project the user declines keeps the question for closing.
    questions.answer = IDNO;
    doc->OnNewProject();
    EXPECT_TRUE(doc->IsModified());
}

// The alignment editor keeps its edits until the step ends. They count as changes while it is
// open; saved, they no longer do but still reach the images, and a later edit counts again.
TEST_F(DocModified, AlignmentEditsCountUntilSavedAndStillApply)
{
    SavedProject file("align.zelim");
    auto doc = MakeDoc();
    AddPair(*doc);
    SourceImage* moved = Record(doc->SourceImages, 1);
    doc->GoToStep(kStepAlign);
    ASSERT_NE(doc->AlignDialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->AlignDialog->Current = moved;
    doc->AlignDialog->OffsetX = 5;
    doc->AlignDialog->AlignmentChanged = 1;
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->GoToStep(kStepHDR);
    EXPECT_EQ(moved->OffsetX, 5) << "the saved alignment was not applied";
    EXPECT_FALSE(doc->IsModified());

    doc->GoToStep(kStepAlign);
    ASSERT_NE(doc->AlignDialog, nullptr);
    doc->AlignDialog->Current = moved;
    doc->AlignDialog->OffsetX = 7;
    doc->AlignDialog->AlignmentChanged = 1;
    doc->GoToStep(kStepHDR);
    EXPECT_EQ(moved->OffsetX, 7);
    EXPECT_TRUE(doc->IsModified()) << "the applied edit was forgotten with the editor";

    // An edit after a save, in the same editor session, is a change again.
    doc->GoToStep(kStepAlign);
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->AlignDialog->AlignmentChanged = 1;
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->AlignDialog->AlignmentChanged = 1;
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocModified, PaintedMasksCountUntilSavedAndStillReachTheImages)
{
    SavedProject file("masks.zelim");
    auto doc = MakeDoc();
    AddPair(*doc);
    doc->GoToStep(kStepHDR);
    doc->OpenGhostEditor();
    ASSERT_NE(doc->GhostDialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    // The whole mask of the exposure that is not the reference painted.
    CISImageEx& pair = *doc->GhostDialog->Pairs[1];
    for (size_t i = 0; i < size_t(pair.Width) * pair.Height; ++i)
        pair.GetPixels()[i * 4 + 3] = 255;
    doc->GhostDialog->MarkChanged();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NO_FATAL_FAILURE(file.Save(*doc));
    doc->GoToStep(kStepFiles);
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_NE(Record(doc->SourceImages, 1)->GhostMask, nullptr) << "the saved mask was lost";
    EXPECT_FALSE(doc->IsModified());

    // Painted and applied with the editor's button: a change.
    doc->GoToStep(kStepHDR);
    doc->OpenGhostEditor();
    doc->GhostDialog->MarkChanged();
    doc->OpenGhostEditor();
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
