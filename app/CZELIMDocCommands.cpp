// The document's commands: undo and redo, New Project, the output commands and the commands
// forwarded to the Files-step pane, with their enable rules.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "platform/base/EngineServices.h"

namespace {

// Carries out the document's commands according to the current Step. Undo and redo go to the layer
// stack or the tone mapper and then redraw what that step shows. The output commands first pass
// through PrepareOutput, which moves the document to the step the output is made from, and then
// call an installed hook or, without one, the document's own save. The batch and exposure-guess
// commands change nothing here: they travel as numbered notifications to the left Files pane.
constexpr int kFirstSendToCommand = 32898;
// Both ends belong to the range: 32898 to 32909 is twelve ids, so the hook gets an index from 0 to
// 11.
constexpr int kLastSendToCommand = 32909;

DocOutputHooks& Hooks()
{
    return GetDocWindows().hooks;
}

}  // namespace

void CZELIMDoc::OnUndo()
{
    if (Step == kStepEffects) {
        Layers.Undo();
        MarkIfSettingsChanged();
        NotifyPanes(kPaneEffects, 5, 0);
        RenderEffects(0);
    } else if (Step == kStepToneMap) {
        // No MarkIfSettingsChanged here as in the effects branch: the 1 passed to RunToneMapping
        // makes it set NeedToneMap and do the marking itself.
        ToneMapper.Undo();
        NotifyPanes(kPaneToneMap, 5, 0);
        RunToneMapping(kTargetPreview, 1);
    }
}

void CZELIMDoc::OnRedo()
{
    if (Step == kStepEffects) {
        Layers.Redo();
        MarkIfSettingsChanged();
        NotifyPanes(kPaneEffects, 5, 0);
        RenderEffects(0);
    } else if (Step == kStepToneMap) {
        ToneMapper.Redo();
        NotifyPanes(kPaneToneMap, 5, 0);
        RunToneMapping(kTargetPreview, 1);
    }
}

bool CZELIMDoc::CanUndo()
{
    // One undo entry is not enough, while a single redo entry is. CommitLayerEdit saves its
    // snapshot after the edit, so the newest entry is the state already on screen.
    return (Step == kStepEffects && Layers.GetUndoCount() >= 2) ||
           (Step == kStepToneMap && ToneMapper.GetUndoCount() >= 2);
}

bool CZELIMDoc::CanRedo()
{
    return (Step == kStepEffects && Layers.GetRedoCount() > 0) ||
           (Step == kStepToneMap && ToneMapper.GetRedoCount() > 0);
}

void CZELIMDoc::ReturnToFilesStep()
{
    // Each step is left in its own way: alignment changes are applied before the Files step is
    // entered, and the effects step gives up its crops.
    switch (Step) {
    case kStepFiles:
        break;
    case kStepAlign:
        ApplyChangedAlignment();
        EnterFilesStep();
        break;
    case kStepHDR:
    case kStepToneMap:
        EnterFilesStep();
        break;
    case kStepEffects:
        FreeEffectCrops();
        EnterFilesStep();
        break;
    default:
        SetStep(Step);
        break;
    }
}

void CZELIMDoc::OnNewProject()
{
    if (ShowEngineMessage("New Project\nThis will remove all the files from the current project "
                          "and start from scratch. Continue?",
                          MB_YESNO) != IDYES)
        return;
    // With all four flags raised, nothing computed for the old project counts as current.
    NeedReload = NeedRealign = NeedNewHDR = NeedToneMap = 1;
    BatchRunning = 0;
    // The alignment editor points into the source records: it closes before they go, and an
    // alignment it holds goes with them.
    if (AlignDialog)
        CloseHostedWindows();
    CloseAlignEditor();
    ClearProjectLists();
    DisplayPreviewLive.Free();
    // UpdateEffectCrops keeps a valid EffectPreview while the visible area is unchanged, so a
    // leftover one could show the old project's pixels.
    EffectPreview.Free();
    EffectSourceCrop.Create(0, 0);
    HDRImage.Free();
    DisplayPreview.Free();
    ToneMapper.ToneMappedResult.Free();
    ToneMapper.HDRPreview.Free();
    ToneMapper.HDRLivePreview.Free();
    Layers.RemoveAll();
    Layers.InitMainLayer();
    // Both lists are emptied after the layers are rebuilt, so Undo cannot step back into the old
    // project's layers.
    Layers.ClearUndoList();
    Layers.ClearRedoList();
    InternalResize = 0;
    ResizeFactor = 1.0;
    RawMode = 0;
    ReturnToFilesStep();
    NotifyPanes(kPaneFilesRight, 1, 0);
    NotifyPanes(kPaneFilesLeft, 1, 0);
    SetPathName("");
    SetTitle("Untitled");
    // Comes after the step change and the pane notifications, so a mark set during them does not
    // leave the new project modified.
    SetModifiedFlag(FALSE);
    // The curves and the tone mapping stay: the new project starts from them.
    RememberSavedSettings();
    ShowViewMessage("Project Reset");
    if (IDocView* view = View())
        view->UpdateView();
}

void CZELIMDoc::OnManuallyAddFiles()
{
    ReturnToFilesStep();
    NotifyPanes(kPaneFilesLeft, 13, 0);
}

bool CZELIMDoc::PrepareOutput(int outputStep)
{
    // Already at the step: nothing is loaded or entered again.
    if (Step == outputStep)
        return true;
    if (Step < kStepFiles || Step > kStepEffects) {
        SetStep(Step);
        return true;
    }
    if (Step == kStepFiles) {
        // A failed load ends the command before any other step is entered.
        if (!LoadForStepChange())
            return false;
    } else if (Step == kStepAlign) {
        ApplyChangedAlignment();
    } else if (Step == kStepEffects) {
        FreeEffectCrops();
    }
    switch (outputStep) {
    case kStepHDR: EnterHDRStep(); break;
    case kStepToneMap: EnterToneMapStep(); break;
    case kStepEffects: EnterEffectsStep(); break;
    default: break;
    }
    // Entering can fail (no valid HDR falls back a step) or be taken over: the output would
    // then be made from a document that is not at its step.
    return Step == outputStep;
}

void CZELIMDoc::OnSaveHDR()
{
    if (!PrepareOutput(kStepHDR))
        return;
    // The hook replaces the built-in save; the two never both run.
    if (Hooks().SaveHDR)
        Hooks().SaveHDR(*this);
    else
        SaveHDR();
}

void CZELIMDoc::OnSaveToneMapped()
{
    if (!PrepareOutput(kStepToneMap))
        return;
    if (Hooks().SaveFinalImage)
        Hooks().SaveFinalImage(*this, 0);
    else
        SaveFinalImage(0);
}

void CZELIMDoc::OnSaveFinalEffect()
{
    if (!PrepareOutput(kStepEffects))
        return;
    if (Hooks().SaveFinalImage)
        Hooks().SaveFinalImage(*this, 1);
    else
        SaveFinalImage(1);
}

bool CZELIMDoc::CanSaveOutput() const
{
    // The step does not matter, since PrepareOutput moves the document to the right one.
    return !InputFiles.empty();
}

bool CZELIMDoc::CanGuessMissingEV() const
{
    return Step == kStepFiles;
}

bool CZELIMDoc::CanBatchAdd() const
{
    return Step == kStepFiles && !InputFiles.empty();
}

bool CZELIMDoc::CanBatchRemoveAll() const
{
    return Step == kStepFiles;
}

void CZELIMDoc::OnGuessMissingEV()
{
    // LoadInputs sends the same code 4 with a last argument of 0; the 1 sets this command apart
    // from a load.
    NotifyPanes(kPaneFilesLeft, 4, 1);
}

void CZELIMDoc::OnBatchAddSingleSet()
{
    // Code 16 carries the batch action in its last argument: 0 for a single set, 1 for individual
    // files, 3 for removing all.
    NotifyPanes(kPaneFilesLeft, 16, 0);
}

void CZELIMDoc::OnBatchAddIndividual()
{
    NotifyPanes(kPaneFilesLeft, 16, 1);
}

void CZELIMDoc::OnBatchRemoveAll()
{
    NotifyPanes(kPaneFilesLeft, 16, 3);
}

void CZELIMDoc::OnSendToCompanion()
{
    if (Hooks().SendToCompanion)
        Hooks().SendToCompanion(*this);
}

void CZELIMDoc::OnManageSendTo()
{
    if (Hooks().ManageSendTo)
        Hooks().ManageSendTo(*this);
}

void CZELIMDoc::OnSendTo(int commandId)
{
    // Checked before the subtraction, so the hook never sees a negative or too large index. Id
    // 32900 arrives as index 2.
    if (commandId < kFirstSendToCommand || commandId > kLastSendToCommand)
        return;
    if (Hooks().SendTo)
        Hooks().SendTo(*this, commandId - kFirstSendToCommand);
}

void CZELIMDoc::OnHelpPdf()
{
    if (Hooks().OpenHelpPdf)
        Hooks().OpenHelpPdf();
}

void CZELIMDoc::OnHomePage()
{
    if (Hooks().OpenHomePage)
        Hooks().OpenHomePage();
}
