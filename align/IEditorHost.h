// What the alignment and ghost editors ask of the document and the main frame.
#pragma once

class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    // The document's "inputs need aligning" flag; null without a document.
    virtual int* NeedRealign() { return nullptr; }
    // The document's "merge again" flag; null without a document.
    virtual int* NeedNewHDR() { return nullptr; }
    // Shows a page of the help folder in the quick-help pane.
    virtual void ShowHelpPage(const char* /*page*/) {}
    // A notification to the workflow side panes (pane number, code, value).
    virtual void NotifyPanes(int /*pane*/, int /*code*/, int /*value*/) {}
};
