// The step machine: step changes, the five step entries, the hints and the help page.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "app/InputProblems.h"
#include "platform/base/EngineServices.h"
#include "align/GhostEditorState.h"
#include "align/AlignApply.h"
#include "align/AlignEditorState.h"
#include "image/names/FileEndings.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/WorkOnStack.h"

#include <memory>
#include <optional>

namespace {

struct StepPage {
    const char* continueText;
    const char* helpPage;
};

constexpr StepPage kStepPages[] = {
    {"Continue to Align >>", "files.htm"},
    {"Continue to HDR >>", "align.htm"},
    {"Continue to Tone-mapping >>", "hdroption.htm"},
    {"Save Tone-Mapped Image", "tonemap.htm"},
    {"Save Image", "effect.htm"},
};

constexpr int kHintRise = 50;
constexpr int kHintOffsetX = 10;

// The full-size render of an edited alignment under its "Processing" dialog.
class AlignApplyProgress : public IAlignEditorHooks {
public:
    void ProgressBegin(const char* caption, int range) override
    {
        if (IProgressDialogFactory* factory = Services().progressDialogs)
            m_dialog = factory->Open(caption, nullptr);
        if (!m_dialog)
            return;
        m_dialog->SetRange(0, range);
        m_dialog->SetFileName("File");
    }
    bool ProgressPosition(int position) override
    {
        if (m_dialog)
            m_position = position, m_dialog->SetPos(position);
        return true;
    }
    void ProgressStatus(const char* text) override
    {
        if (!m_dialog)
            return;
        m_dialog->SetStatus(text);
        m_dialog->SetPos(m_position);  // the bar stays; the new line is painted
    }
    void ProgressEnd() override { m_dialog.reset(); }

private:
    std::unique_ptr<IProgressSink> m_dialog;
    int m_position = 0;
};

}  // namespace

void CZELIMDoc::SetStep(int step)
{
    Step = step;
    if (IDocFrame* frame = GetDocWindows().frame)
        frame->ShowStep(step);
    if (step >= kStepFiles && step <= kStepEffects) {
        if (IDocFrame* frame = GetDocWindows().frame)
            frame->SetContinueText(kStepPages[step].continueText);
        ShowHelpPage(kStepPages[step].helpPage, "", "", 0);
    }
    if (IDocView* view = View()) {
        CloseHostedWindows();
        view->Invalidate();
    }
}

void CZELIMDoc::CloseHostedWindows()
{
    IDocView* view = View();
    if (!view)
        return;
    // Masks painted but not yet applied go back to the images before the editor closes.
    TakeBackGhostMasks();
    view->CloseHostedWindows();
    CloseAlignEditor();
    CloseGhostEditor();
}

void CZELIMDoc::CloseAlignEditor()
{
    m_savedAlignmentToApply = false;
    delete AlignDialog;
    AlignDialog = nullptr;
}

void CZELIMDoc::CloseGhostEditor()
{
    m_savedMasksToHandOver = false;
    if (!GhostDialog)
        return;
    delete GhostDialog;
    GhostDialog = nullptr;
    // The HDR page's button offers to open the editor again, and stops calling for Apply/Close.
    NotifyPanes(kPaneHDR, 8, 0);
}

void CZELIMDoc::TakeBackGhostMasks()
{
    if (!GhostDialog || !(GhostDialog->Changed || m_savedMasksToHandOver))
        return;
    if (GhostDialog->Changed)
        SetModifiedFlag(TRUE);
    GhostDialog->HandOver(SourceImages);
    GhostDialog->Changed = 0;
    m_savedMasksToHandOver = false;
    NotifyPanes(kPaneHDR, 8, 0);
    FreePreviewSources();
    NeedNewHDR = 1;
    NeedToneMap = 1;
}

void CZELIMDoc::ShowStepHint()
{
    IDocFrame* frame = GetDocWindows().frame;
    if (!frame)
        return;
    frame->BlinkStepBar();
    const RECT rc = frame->GetCurrentStepRect();
    const int x = rc.left + (rc.right - rc.left) / 2 + kHintOffsetX;
    if (IDocView* view = View())
        view->StartPointerAnimation(x, kHintRise, x, 0);
}

void CZELIMDoc::ShowNoImagesHint()
{
    ShowViewMessage("You need to add some images first!");
    SetStep(kStepFiles);
    ShowStepHint();
    if (IDocView* view = View())
        view->StartTimer(kNoImagesTimer, kNoImagesTimerMs);
    NotifyPanes(kPaneFilesLeft, 14, 1);
}

void CZELIMDoc::ApplyChangedAlignment()
{
    if (!AlignDialog || !(AlignDialog->AlignmentChanged || m_savedAlignmentToApply))
        return;
    if (AlignDialog->AlignmentChanged)
        SetModifiedFlag(TRUE);
    AlignApplyProgress hooks;
    ::ApplyAlignmentToAll(*AlignDialog, hooks, &NeedNewHDR);
    AlignDialog->AlignmentChanged = 0;
    m_savedAlignmentToApply = false;
    NeedNewHDR = 1;
    FreePreviewSources();
}

bool CZELIMDoc::LoadForStepChange()
{
    if (InputFiles.empty()) {
        ShowNoImagesHint();
        return false;
    }
    if (NeedReload) {
        std::vector<CString> unreadable;
        LoadInputs(&unreadable);
        if (!unreadable.empty())
            ShowEngineMessage(UnreadableInputsText(unreadable));
        const CString sizes = DifferentSizesText(SourceImages);
        if (!sizes.IsEmpty())
            ShowEngineMessage(sizes);
    }
    return true;
}

void CZELIMDoc::GoToStep(int target)
{
    if (target == Step)
        return;
    // A step change is one piece of work, from the loading through the runs it starts to the first
    // preview: a close or a click the user makes meanwhile waits for all of it, not only for the
    // part that happens to run as it comes.
    const ScopedWorkOnStack step;
    if (target < kStepFiles || target > kStepEffects) {
        SetStep(Step);
        return;
    }
    switch (Step) {
    case kStepFiles:
        if (!LoadForStepChange())
            return;
        break;
    case kStepAlign:
        ApplyChangedAlignment();
        break;
    case kStepEffects:
        FreeEffectCrops();
        break;
    default:
        break;
    }
    switch (target) {
    case kStepFiles: EnterFilesStep(); break;
    case kStepAlign: EnterAlignStep(); break;
    case kStepHDR: EnterHDRStep(); break;
    case kStepToneMap: EnterToneMapStep(); break;
    case kStepEffects: EnterEffectsStep(); break;
    }
}

void CZELIMDoc::ContinueToNextStep()
{
    DocOutputHooks& hooks = GetDocWindows().hooks;
    std::optional<ScopedWorkOnStack> step;  // into the next step: one piece of work, as above
    if (Step < kStepToneMap)
        step.emplace();
    switch (Step) {
    case kStepFiles:
        if (!LoadForStepChange())
            return;
        EnterAlignStep();
        break;
    case kStepAlign:
        ApplyChangedAlignment();
        EnterHDRStep();
        break;
    case kStepHDR:
        EnterToneMapStep();
        break;
    case kStepToneMap:
        if (hooks.SaveFinalImage)
            hooks.SaveFinalImage(*this, 0);
        else
            SaveFinalImage(0);
        break;
    case kStepEffects:
        if (hooks.SaveFinalImage)
            hooks.SaveFinalImage(*this, 1);
        else
            SaveFinalImage(1);
        break;
    default:
        break;
    }
}

void CZELIMDoc::EnterFilesStep()
{
    SetStep(kStepFiles);
    if (IDocView* view = View()) {
        view->ResetZoom();
        NotifyPanes(kPaneFilesLeft, view->IsBrowserOpen() ? 2 : 3, 0);
    }
}

void CZELIMDoc::EnterAlignStep()
{
    if (InputFiles.size() == 1) {
        EnterHDRStep();
        ShowViewMessage("Align Step was Skipped");
        ShowStepHint();
        return;
    }
    // The new step's pages and the editor take a while to lay out and draw around large
    // images; the editor keeps the cursor up until its automatic alignment is done.
    ScopedWaitCursor wait;
    if (IDocView* view = View())
        view->ResetZoom();
    SetStep(kStepAlign);
    PumpMessages();
    // A step chosen while the panes painted has taken over.
    if (Step != kStepAlign)
        return;
    OpenAlignEditor();
    // The editor's automatic alignment runs here, once the editor is drawn, rather than from its
    // window's timer once the step is over, where a close or a question could come first.
    PumpMessages();
    if (Step != kStepAlign)
        return;
    if (IDocView* view = View())
        view->RunOpeningAlignment();
}

void CZELIMDoc::OpenAlignEditor()
{
    if (AlignDialog)
        return;
    AlignDialog = new AlignEditorState;
    AlignDialog->SourceImages = &SourceImages;
    AlignDialog->AutoAlignOnOpen = NeedRealign;
    AlignDialog->BuildPairs();
    if (IDocView* view = View()) {
        // The editor clears NeedRealign when its window starts the automatic alignment.
        view->ShowAlignEditor();
    }
}

void CZELIMDoc::EnterHDRStep()
{
    if (SourceImages.GetSize() == 0) {
        SetStep(kStepFiles);
        ShowViewMessage("No input files loaded!");
        return;
    }
    if (IDocView* view = View())
        view->ResetZoom();
    ScopedWaitCursor wait;
    DisplayPreview.Free();
    EnsureAlignedBuffers();
    SetStep(kStepHDR);
    PumpMessages();
    if (Step != kStepHDR)
        return;  // a step chosen while the panes painted has taken over
    NotifyPanes(kPaneHDR, 5, 0);
    ComputeHDRPreview();
}

void CZELIMDoc::EnterToneMapStep()
{
    SetStep(kStepToneMap);
    {
        ScopedWaitCursor wait;
        NotifyPanes(kPaneToneMap, 5, 0);
        PumpMessages();
        if (Step != kStepToneMap)
            return;  // a step chosen while the panes painted has taken over
        if (NeedNewHDR || !HDRImage.HasData())
            MergeFullHDR();
    }
    if (!HDRImage.HasData()) {
        EnterHDRStep();
        ShowViewMessage("No valid HDR File!");
        return;
    }
    ScopedWaitCursor wait;
    ToneMapper.HDRPreview.Free();
    ToneMapper.HDRLivePreview.Free();
    ToneMapper.HDRImage = &HDRImage;
    DisplayPreview.Free();
    if (IDocView* view = View())
        view->ResetZoom();
    ShowViewMessage("Preparing preview...");
    RunToneMapping(kTargetPreview, 0);
    ShowViewMessage("");
    if (IDocView* view = View())
        view->UpdateView();
}

void CZELIMDoc::EnterEffectsStep()
{
    const int from = Step;
    SetStep(kStepEffects);
    ScopedWaitCursor wait;
    FreeEffectCrops();
    PumpMessages();
    if (Step != kStepEffects)
        return;  // a step chosen while the panes painted has taken over
    if (NeedNewHDR || !HDRImage.HasData())
        MergeFullHDR();
    if (NeedToneMap && !ToneMapFullImage()) {
        // Cancelled at the full-size run's box: the step change is not made.
        ReturnToStep(from);
        return;
    }
    NotifyPanes(kPaneEffects, 5, 0);
    if (IDocView* view = View()) {
        view->ResetZoom();
        view->FitZoom();
    }
    DisplayPreview.Free();
    DisplayPreviewLive.Free();
    ShowViewMessage("Preparing Preview...");
    RenderEffects(0);
    ShowViewMessage("");
    if (IDocView* view = View())
        view->UpdateView();
}

// Back to a step that an entry into a later one had left, as the user left it. The Tone-Mapping
// step's picture and pane are untouched by the entry; the others' hosted editors went with it and
// open again.
void CZELIMDoc::ReturnToStep(int step)
{
    switch (step) {
    case kStepFiles: EnterFilesStep(); break;
    case kStepAlign: EnterAlignStep(); break;
    case kStepHDR: EnterHDRStep(); break;
    default:
        SetStep(step);
        if (IDocView* view = View())
            view->UpdateView();
        break;
    }
}

void CZELIMDoc::ShowHelpPage(const char* page, const char* title, const char* text, int flag)
{
    CString name = page ? page : "";
    if (name == CurrentHelpPage)
        return;
    if (!PathEndsWith(name, {".htm", "html"}))
        name += ".htm";
    if (IDocFrame* frame = GetDocWindows().frame)
        frame->ShowHelpPage(name, title ? title : "", text ? text : "", flag);
    CurrentHelpPage = name;
}
