// The Files page's batch section: sets of inputs collected for the batch run.
#include "frame/CPaneFilesDlg.h"

#include "frame/FilesPaneModel.h"
#include "app/CZELIMDoc.h"
#include "resources/resource.h"
#include "ui/controls/CBlackButton.h"

namespace {

// Turns the current inputs into batch sets and keeps the batch list in step with the document's
// BatchSets. The add commands hand the inputs to the document helpers, and a successful add ends
// in FinishSetsChange, which empties the inputs and rebuilds both lists. Loading a set goes the
// other way, putting its files back as the inputs.
constexpr int kBatchMenuDismissed = 0;

}  // namespace

void CPaneFilesDlg::RefreshBatchList()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    BatchList.RemoveAll();
    for (const auto& set : doc->BatchSets)
        BatchList.AddItem(set->Thumbnail.IsEmpty() ? nullptr : &set->Thumbnail,
                          BatchItemCaption(*set), CString(), CString(), 0, FALSE);
    if (BatchList.m_hWnd)
        BatchList.Invalidate(FALSE);
    EnableControl(1163, !doc->BatchSets.empty());
    EnableControl(1164, !doc->BatchSets.empty());
}

void CPaneFilesDlg::FinishSetsChange()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    UncheckBrowserItems();
    // Cleared before RefreshInputList, which reads InputFiles both to fill the list and to set the
    // add button's state: with no inputs left, the button goes grey.
    doc->ClearInputFiles();
    RefreshInputList();
    RefreshBatchList();
    doc->ShowHelpPage("batch2.htm", "", "", 0);
}

void CPaneFilesDlg::OnAddImageSet()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    int choice = -1;
    if (auto* add = dynamic_cast<CBlackButton*>(FindBlackControl(1162))) {
        choice = add->GetClickResult();
        add->ResetClickResult();
    }
    // Any choice other than zero and the two menu commands below, such as the -1 left when no
    // button is found, adds the inputs as one set.
    if (choice == kBatchMenuDismissed)
        return;
    if (choice == ID_BATCH_INDIVIDUAL) {
        AddIndividualSets();
        return;
    }
    if (choice == ID_BATCH_REMOVE_ALL) {
        doc->ClearBatchSets();
        RefreshBatchList();
        return;
    }
    if (AddInputsAsOneSet(*doc))
        FinishSetsChange();
}

void CPaneFilesDlg::AddIndividualSets()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (doc && AddInputsAsIndividualSets(*doc))
        FinishSetsChange();
}

void CPaneFilesDlg::LoadBatchSet()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || BatchList.GetItemCount() == 0)
        return;
    // RefreshBatchList adds its rows in the order of BatchSets, so the selected row's item index
    // serves as the set's index. Keep the two orders equal.
    if (!LoadBatchSetAsInputs(*doc, BatchList.m_list.ItemIndex(BatchList.GetCurSel())))
        return;
    RefreshInputList();
    ShowSelectedEV();
    doc->ClearBrowserPicks();
    NotifyPanes(kPaneFilesRight, 1, 0);
}

void CPaneFilesDlg::OnRemoveSet()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || BatchList.GetItemCount() == 0)
        return;
    RemoveBatchSetAt(*doc, BatchList.m_list.ItemIndex(BatchList.GetCurSel()));
    RefreshBatchList();
}

void CPaneFilesDlg::OnRunBatch()
{
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->RunBatch();
}

void CPaneFilesDlg::OnToggleBatch()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    BatchShown = !BatchShown;
    doc->ShowHelpPage(BatchShown ? "batch.htm" : "files.htm", "", "", 0);
    EnableControl(1163, !doc->BatchSets.empty());
    EnableControl(1164, !doc->BatchSets.empty());
    EnableControl(1162, !doc->InputFiles.empty());
    LayoutControls();
}
