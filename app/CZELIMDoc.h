// The program's single document: every piece of pipeline state, the step machine and the
// drives that call the image, alignment, HDR, tone-mapping and effect engines in order.
#pragma once

#include "effects/CLayerMaster.h"
#include "hdr/CHDRIFIle.h"
#include "hdr/CSplineCurve.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "image/CQuickBitmap24.h"
#include "platform/base/CDocumentState.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/CStringArray.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// A resize factor as the whole percent that the slider and the texts show: the nearest, since a
// hundredth such as 0.29 lies just under its percent in binary.
inline int ResizePercentOf(double factor)
{
    return int(std::lround(factor * 100));
}

// A side of an input after the project's resize: that percent of it, truncated. Loading and every
// text that announces the reduced size use it, so the size shown is the size loaded.
inline int ResizedLength(double factor, int length)
{
    return int(int64_t(length) * ResizePercentOf(factor) / 100);
}

struct AlignEditorState;
struct GhostEditorState;
class IProgressSink;
struct SourceImage;

struct InputFileEntry {
    CString Path;
    CString Info;          // the camera text of the exposure data
    double ExposureValue = 0.0;
    CISImageEx Thumbnail;  // may be empty
    int Brightness = 0;    // brightness correction of the file list; 0 when added
};

struct BrowserPick {
    CString Name;  // the file path
    CISImageEx Image;
};

struct BatchSet {
    CString Name;
    CISImageEx Thumbnail;
    std::vector<std::unique_ptr<InputFileEntry>> Entries;
};

struct ExposureInfo {
    CString Path;
    double ExposureValue = 0.0;
    CString Camera;
};

// The visible rectangle and zoom the effect crops were cut for.
struct EffectViewRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    double Zoom = 1.0;
    bool operator==(const EffectViewRect&) const = default;
};

enum WorkflowStep : int {
    kStepFiles = 0,
    kStepAlign = 1,
    kStepHDR = 2,
    kStepToneMap = 3,
    kStepEffects = 4
};

// Pane numbers of the notifications.
enum PaneTarget : int {
    kPaneFilesLeft = 1,
    kPaneFilesRight = 2,
    kPaneAlignLeft = 3,
    kPaneAlignRight = 4,
    kPaneHDR = 5,
    kPaneToneMap = 6,
    kPaneEffects = 7
};

constexpr int kLogoBitmapId = 357;
constexpr int kNoImagesTimer = 21;
constexpr int kNoImagesTimerMs = 1000;

class CZELIMDoc : public CDocumentState {
public:
    CZELIMDoc();
    ~CZELIMDoc() override;

    BOOL OnNewDocument() override;
    // Edits an open alignment or ghost-mask editor holds count as changes before they reach
    // the images.
    BOOL IsModified() override;
    // The main window's title changes with the document's (a saved template, a new project).
    void SetTitle(const char* title) override;

    // Project templates (CZELIMDocTemplate.cpp).
    void Serialize(CArchive& ar) override;
    BOOL OnOpenDocument(const char* path);
    BOOL OnSaveDocument(const char* path) override;
    BOOL DoSave(const char* path, BOOL replace = TRUE) override;
    void OnOpenProjectTemplate();

    // Sending the result to other programs (CZELIMDocSendTo.cpp).
    void SendToProgram(int commandId);
    void SendToQuorrelix();
    bool SendToCorvanel();  // false when its files could not be written or Cancel stopped them

    // Lists.
    void AddInputFile(const CISImageEx* thumbnail, const char* path, double ev, const char* info);
    InputFileEntry* FindInputFile(const char* path) const;
    void ClearInputFiles();
    void AddBrowserPick(const CISImageEx& image, const char* name);
    void GetBrowserPick(int index, CISImageEx& image, CString& name) const;
    void ClearBrowserPicks();
    BatchSet* AddBatchSet();
    void AddFileToBatchSet(BatchSet* set, const CISImageEx* thumbnail, const char* path,
                           double ev, const char* info);
    void ClearBatchSets();
    void ClearExposureCache();
    void FreeSourceImages();
    void FreePreviewSources();
    CString GetReferenceFileName() const;
    void InvalidateHDR();
    void ShowViewMessage(const char* text);
    void FocusView();

    // Steps.
    void GoToStep(int target);
    void ContinueToNextStep();
    void SetStep(int step);
    void EnterFilesStep();
    void EnterAlignStep();
    void EnterHDRStep();
    void EnterToneMapStep();
    // Left at the step it came from when the full-size tone map is cancelled.
    void EnterEffectsStep();
    void ReturnToStep(int step);
    void OpenAlignEditor();
    void ShowStepHint();
    void ShowNoImagesHint();
    void ShowHelpPage(const char* page, const char* title, const char* text, int flag);
    // The view's file browser and editor windows closed (step changes, the batch); painted
    // ghost masks are taken back first.
    void CloseHostedWindows();
    // The view closes the editors' windows; the editors go with them.
    void CloseAlignEditor();
    void CloseGhostEditor();

    // Loading. The paths of inputs that could not be read are added to unreadable.
    void LoadInputs(std::vector<CString>* unreadable = nullptr);
    double ReadExposureInfo(const char* path, CString& camera);

    // Merge and ghost masks.
    void EnsureAlignedBuffers();
    void ComputeHDRPreview();
    void MergeFullHDR();
    void OpenGhostEditor();
    void ApplyGhostEditor();
    void RemoveGhostMasks();

    // Tone mapping and effects.
    void RunToneMapping(int mode, int invalidate);
    // On the given box's bar (a save's, a batch's), else on the view's strip. False when the
    // box's Cancel stopped it: no result then, and the tone map still to do.
    bool ToneMapFullImage(IProgressSink* box = nullptr);
    void RenderEffects(int editedLayerOnly);
    // A finished edit of the layer stack: rendered, kept for undo, and the project changed
    // when the stack now differs.
    void CommitLayerEdit();
    // Marks the project when its settings (curves, tone mapping, layers) differ from those it
    // was last saved or started with: an edit that changed nothing asks no question.
    void MarkIfSettingsChanged();
    // Under its own "Processing Full Image" box, or driving the given one over its whole range.
    void RenderFullEffects(CQuickBitmap& target, IProgressSink* progress = nullptr);
    void UpdateEffectCrops();
    void FreeEffectCrops();
    void UpdateLayerThumbnails();
    void MakeSourceThumbnail(BYTE* buffer, int width, int height);
    CQuickBitmap& GetViewImage();
    const SourceImage* ReferenceExposure() const;

    // Output: the final image, the HDR image, the batch.
    void SaveFinalImage(int source);  // 0 the tone-mapped result, 1 the effects result
    void SaveHDR();
    void RunBatch();
    // Aligns the loaded set without the editor; false when a transform failed (the set is
    // then only partly aligned).
    bool AutoAlignBatchSet(IProgressSink* progress, int alignerMode);

    // Commands and their enable rules.
    void OnNewProject();
    void OnManuallyAddFiles();
    void OnSaveHDR();
    void OnSaveToneMapped();
    void OnSaveFinalEffect();
    void OnUndo();
    void OnRedo();
    void OnGuessMissingEV();
    void OnBatchAddSingleSet();
    void OnBatchAddIndividual();
    void OnBatchRemoveAll();
    void OnSendToCompanion();
    void OnManageSendTo();
    void OnSendTo(int commandId);
    void OnHelpPdf();
    void OnHomePage();
    bool CanSaveOutput() const;  // 32927, 32928, 32931, 32940
    bool CanUndo();
    bool CanRedo();
    bool CanGuessMissingEV() const;
    bool CanBatchAdd() const;
    bool CanBatchRemoveAll() const;
    // Brings the project to the output step; false when the output must not run.
    bool PrepareOutput(int outputStep);

    std::vector<std::unique_ptr<BrowserPick>> BrowserPicks;
    std::vector<std::unique_ptr<ExposureInfo>> ExposureCache;
    std::vector<std::unique_ptr<InputFileEntry>> InputFiles;
    std::vector<std::unique_ptr<BatchSet>> BatchSets;
    CPtrArray SourceImages;    // SourceImage records, owned
    CPtrArray PreviewSources;  // SourceImage records, owned
    CQuickBitmap DisplayPreview;
    CQuickBitmap DisplayPreviewLive;
    int ToneMapRunMode = 0;
    int EffectRenderMode = 0;
    int LiveUpdate = 1;
    CQuickBitmap EffectPreview;
    CQuickBitmap24 EffectSourceCrop;
    CQuickBitmap BatchPreview;
    CSplineCurve WeightingCurve;
    CSplineCurve ResponseCurve;
    AlignEditorState* AlignDialog = nullptr;  // owned while the editor exists
    GhostEditorState* GhostDialog = nullptr;  // owned while the editor exists
    CHDRIFIle HDRImage;
    CToneMappingProc ToneMapper;
    CLayerMaster Layers;
    CQuickBitmap LogoBitmap;
    int WorkWidth = 0;
    int WorkHeight = 0;
    int InternalResize = 0;
    double ResizeFactor = 1.0;
    int ResizePercent() const { return ResizePercentOf(ResizeFactor); }
    int RawMode = 0;
    CString CurrentHelpPage;
    int Step = kStepFiles;
    int NeedReload = 1;
    int NeedRealign = 1;
    int NeedNewHDR = 1;
    int NeedToneMap = 1;
    // How often a save's box is looked at while the full-size tone map's rows run: half the
    // layers' interval, as what cannot be split (freeing the stages' planes) comes on top.
    std::chrono::milliseconds BoxLookInterval{50};
    int ViewWidth = 0;
    int ViewHeight = 0;
    int WeightingPreset = 0;
    int ResponseMode = 0;
    int PreparingEffects = 0;
    EffectViewRect EffectViewKey;
    CStringArray PendingFiles;
    CISImageEx LayerThumbnails[2];
    int BatchRunning = 0;

private:
    // The send commands' common start; false when the command must end.
    bool PrepareSend();
    // The picture a send hands over, made and written as a bitmap at path under the save's box;
    // a failure is told, a Cancel in the box is not.
    enum class SendWrite { Written, Failed, Cancelled };
    SendWrite WriteSendImage(const char* path);
    bool m_notATemplate = false;  // the last template read found a wrong magic
    // Editor edits made before the last save: no longer unsaved, still to reach the images.
    bool m_savedAlignmentToApply = false;
    bool m_savedMasksToHandOver = false;
    void SettleEditorEditsAsSaved();
    // The settings as the project's file holds them, and as they were when last saved or
    // started (a new document, New Project).
    std::vector<BYTE> SettingsArchive();
    void RememberSavedSettings();
    std::vector<BYTE> m_savedSettings;
    void MakeLogoBitmap();
    void ClearProjectLists();
    // Files step with inputs: loads them when needed, telling the user which could not be read
    // and when the exposures differ in size. Without inputs the hint, and false.
    bool LoadForStepChange();
    // Back to step 0 from any step, a changed alignment applied first.
    void ReturnToFilesStep();
    void ApplyChangedAlignment();
    void TakeBackGhostMasks();
    void RefreshViewSize();
    bool FitPreviewSize(int width, int height, int& fitWidth, int& fitHeight) const;
    bool BuildPreviewSources(int fitWidth, int fitHeight);
    void ShowHDRPreview(CHDRIFIle& preview);
    void HandToneMapper(int previewWidth, int previewHeight, bool withProgress);
};

// Hub functions.
CZELIMDoc* GetActiveDoc();
class IDocView* GetMainView();
int NotifyPanes(int target, int code, int argument);
// Dispatches the waiting messages in the middle of the document's work, close requests
// excepted: they are held for the message loop, once the work has returned to it.
void PumpMessages();
void UncheckBrowserItems();
void CancelBatch();
void PlaySoundOrBeep(const char* text, int milliseconds);
// The camera text of a RAW file: the model when it names the make, else make and model.
CString CameraText(const char* make, const char* model);
