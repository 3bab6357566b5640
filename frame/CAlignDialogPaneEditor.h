// The alignment editor window as the panes' editor: registered while it lives.
#pragma once

#include "frame/AlignPaneEditor.h"

#include <memory>

class CAlignDialog;

class CAlignDialogPaneEditor : public IAlignPaneEditor {
public:
    // Registers itself for the panes; the registration ends with this object.
    explicit CAlignDialogPaneEditor(CAlignDialog& dialog);
    ~CAlignDialogPaneEditor() override;
    CAlignDialogPaneEditor(const CAlignDialogPaneEditor&) = delete;
    CAlignDialogPaneEditor& operator=(const CAlignDialogPaneEditor&) = delete;

    bool HasCurrentImage() override;
    void StoreAlignment() override;
    void RenderPreview() override;
    void AutoAlignDifference() override;
    void PreciseAlign() override;
    void QuickAlignAll() override;
    void PreciseAlignAll() override;
    void SetRotationCentre() override;
    void RefreshAndKeepMaximum() override;
    void JumpToCenter() override;
    void JumpToLeftTop() override;
    void JumpToRightTop() override;
    void JumpToLeftBottom() override;
    void JumpToRightBottom() override;
    void ShowOverlay() override;
    void ShowDifference() override;
    void ShowXor() override;

private:
    CAlignDialog& m_dialog;
};

// The main frame's answer to an alignment editor window about to open: the panes reach that
// editor until the returned object is released.
std::shared_ptr<void> LinkAlignEditorToPanes(CAlignDialog& dialog);
