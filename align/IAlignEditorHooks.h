// What the alignment operations ask of the window that owns the editor state.
#pragma once

struct AlignEditorState;

class IAlignEditorHooks {
public:
    virtual ~IAlignEditorHooks() = default;
    // Selecting SelectedPair; the window also refreshes its panes and renders. The default is
    // the record half alone.
    virtual void SelectImage(AlignEditorState& state);
    // A search changed the editor's alignment: the window refreshes its panes and renders.
    virtual void SearchDone(AlignEditorState&) {}
    // The progress dialog: caption and range, then positions and status lines, then closed.
    virtual void ProgressBegin(const char* /*caption*/, int /*range*/) {}
    // A position lets the dialog answer its messages. False when the editor was closed among
    // them: the run must then stop at once, touching neither the hooks nor the state again.
    virtual bool ProgressPosition(int /*position*/) { return true; }
    virtual void ProgressStatus(const char* /*text*/) {}
    virtual void ProgressEnd() {}
};
