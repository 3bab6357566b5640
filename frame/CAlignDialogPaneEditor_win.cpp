// The alignment editor window's operations handed to the panes.
#include "frame/CAlignDialogPaneEditor.h"

#include "align/windows/CAlignDialog.h"

// Makes an alignment dialog reachable for the panes through the global editor pointer, from
// construction to destruction, and passes each call straight to the dialog. The dialog is held by
// reference, so it must outlive this object.
CAlignDialogPaneEditor::CAlignDialogPaneEditor(CAlignDialog& dialog) : m_dialog(dialog)
{
    SetAlignPaneEditor(this);
}

CAlignDialogPaneEditor::~CAlignDialogPaneEditor()
{
    // A later editor may have registered itself meanwhile; clearing the pointer unconditionally
    // would cut the panes off from it.
    if (GetAlignPaneEditor() == this)
        SetAlignPaneEditor(nullptr);
}

bool CAlignDialogPaneEditor::HasCurrentImage() { return m_dialog.HasCurrentImage() != FALSE; }
void CAlignDialogPaneEditor::StoreAlignment() { m_dialog.StoreAlignment(); }
void CAlignDialogPaneEditor::RenderPreview() { m_dialog.RenderPreview(); }
void CAlignDialogPaneEditor::AutoAlignDifference() { m_dialog.AutoAlignDifference(); }
void CAlignDialogPaneEditor::PreciseAlign() { m_dialog.PreciseAlign(); }
void CAlignDialogPaneEditor::QuickAlignAll() { m_dialog.QuickAlignAll(); }
void CAlignDialogPaneEditor::PreciseAlignAll() { m_dialog.PreciseAlignAll(); }
void CAlignDialogPaneEditor::SetRotationCentre() { m_dialog.SetRotationCentre(); }
// The one call whose name differs: the dialog's SelectListedImage does the work.
void CAlignDialogPaneEditor::RefreshAndKeepMaximum() { m_dialog.SelectListedImage(); }
void CAlignDialogPaneEditor::JumpToCenter() { m_dialog.JumpToCenter(); }
void CAlignDialogPaneEditor::JumpToLeftTop() { m_dialog.JumpToLeftTop(); }
void CAlignDialogPaneEditor::JumpToRightTop() { m_dialog.JumpToRightTop(); }
void CAlignDialogPaneEditor::JumpToLeftBottom() { m_dialog.JumpToLeftBottom(); }
void CAlignDialogPaneEditor::JumpToRightBottom() { m_dialog.JumpToRightBottom(); }
void CAlignDialogPaneEditor::ShowOverlay() { m_dialog.ShowOverlay(); }
void CAlignDialogPaneEditor::ShowDifference() { m_dialog.ShowDifference(); }
void CAlignDialogPaneEditor::ShowXor() { m_dialog.ShowXor(); }

std::shared_ptr<void> LinkAlignEditorToPanes(CAlignDialog& dialog)
{
    // The shared_ptr<void> still remembers the real type, so releasing the last copy runs the
    // destructor above and ends the registration.
    return std::make_shared<CAlignDialogPaneEditor>(dialog);
}
