// What the alignment panes ask of the open alignment editor. The editor window registers itself
// while it exists; the panes read and write the editor's state (the document's AlignDialog) and
// call these operations.
#pragma once

class IAlignPaneEditor {
public:
    virtual ~IAlignPaneEditor() = default;
    virtual bool HasCurrentImage() = 0;
    virtual void StoreAlignment() = 0;
    virtual void RenderPreview() = 0;  // the whole preview
    virtual void AutoAlignDifference() = 0;
    virtual void PreciseAlign() = 0;
    virtual void QuickAlignAll() = 0;
    virtual void PreciseAlignAll() = 0;
    virtual void SetRotationCentre() = 0;
    // The pair chosen in the state becomes the shown one; preview and panes refreshed.
    virtual void RefreshAndKeepMaximum() = 0;
    virtual void JumpToCenter() = 0;
    virtual void JumpToLeftTop() = 0;
    virtual void JumpToRightTop() = 0;
    virtual void JumpToLeftBottom() = 0;
    virtual void JumpToRightBottom() = 0;
    virtual void ShowOverlay() = 0;
    virtual void ShowDifference() = 0;
    virtual void ShowXor() = 0;
};

// Null while no editor window is open.
IAlignPaneEditor* GetAlignPaneEditor();
void SetAlignPaneEditor(IAlignPaneEditor* editor);
