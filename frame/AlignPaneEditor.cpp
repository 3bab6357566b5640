// The open alignment editor as the panes reach it.
#include "frame/AlignPaneEditor.h"

namespace {

IAlignPaneEditor* g_alignPaneEditor = nullptr;

}  // namespace

IAlignPaneEditor* GetAlignPaneEditor()
{
    return g_alignPaneEditor;
}

void SetAlignPaneEditor(IAlignPaneEditor* editor)
{
    g_alignPaneEditor = editor;
}
