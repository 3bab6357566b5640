// The manual alignment editor of the align step: a borderless child dialog over the image view
// showing the reference with one other exposure through the alignment preview. It holds the
// editor state the document owns; the alignment panes call its operations.
#pragma once

#include "align/AlignEditorRules.h"
#include "align/AlignEditorState.h"
#include "align/windows/CPreviewAlignWnd.h"
#include "align/IAlignEditorHooks.h"
#include "align/IEditorHost.h"
#include "platform/base/EngineServices.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackDlg.h"

#include <memory>

class CProgressDlg;

constexpr UINT kAlignDialogTemplate = 341;
constexpr UINT kAlignPlaceholderId = 199;
constexpr UINT_PTR kAutoAlignTimer = 1;
constexpr UINT kAutoAlignDelayMs = 300;
constexpr UINT_PTR kResizeTimer = 2;
constexpr UINT kResizeDelayMs = 500;

class CAlignDialog : public CBlackDlg, public IAlignEditorHooks {
public:
    CAlignDialog(CWnd* parent, AlignEditorState& state, IEditorHost& host);
    ~CAlignDialog() override;

    // Placement = the placeholder's rectangle in the parent; creates and shows the editor.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder);

    AlignEditorState& State() { return m_state; }
    CPreviewAlignWnd& Preview() { return m_preview; }
    CRect Placement{0, 0, 100, 100};

    // Called by the alignment panes.
    void StoreAlignment() { m_state.StoreAlignment(); }
    BOOL HasCurrentImage() const { return m_state.Current != nullptr; }
    void SelectImage();
    void SelectListedImage() { SelectImage(); }
    void ShowOverlay();
    void ShowDifference();
    void ShowXor();
    void SetRotationCentre();
    void JumpTo(JumpTarget target);
    void JumpToCenter() { JumpTo(JumpTarget::Center); }
    void JumpToLeftTop() { JumpTo(JumpTarget::LeftTop); }
    void JumpToRightTop() { JumpTo(JumpTarget::RightTop); }
    void JumpToLeftBottom() { JumpTo(JumpTarget::LeftBottom); }
    void JumpToRightBottom() { JumpTo(JumpTarget::RightBottom); }
    // Composes the whole display from the crops and repaints the preview.
    void RenderPreview();
    void AutoAlignDifference();
    void PreciseAlign();
    void QuickAlignAll();
    void PreciseAlignAll();
    void RefreshAlignPanes();
    // Called by the document when the step is left with changes: every exposure's aligned
    // buffers at full size.
    void ApplyAlignmentToAll();
    void ShowHelpPage(const char* page) { m_host.ShowHelpPage(page); }
    // The automatic alignment the opening asked for, run now instead of from its timer: the step
    // that opened the editor runs it as part of its own work. Nothing when none waits.
    void RunOpeningAlignment();

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // IAlignEditorHooks: the searches select pairs and report through the window.
    void SelectImage(AlignEditorState& state) override;
    void SearchDone(AlignEditorState& state) override;
    void ProgressBegin(const char* caption, int range) override;
    bool ProgressPosition(int position) override;
    void ProgressStatus(const char* text) override;
    void ProgressEnd() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void AllocateCrops();
    // False when the editor was closed while the search answered messages.
    bool AlignOnOpening();
    void ShowDragFrame();

    // A search under its progress box is running: another would pull the box from under it.
    bool Searching() const { return m_progress != nullptr; }

    AlignEditorState& m_state;
    IEditorHost& m_host;
    CStatic m_placeholder;
    CPreviewAlignWnd m_preview;
    // Shared with a search's position report, which the box's messages may outlive the editor.
    std::shared_ptr<CProgressDlg> m_progress;
    // Up from the opening until the automatic alignment it starts is done.
    std::unique_ptr<ScopedEngineWait> m_autoAlignWait;
    std::shared_ptr<bool> m_closed = std::make_shared<bool>(false);
};
