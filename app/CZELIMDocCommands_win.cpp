// The document's commands on their ids, each forwarded to the active document.
#include "app/CZELIMDocCommands.h"

#include "app/CZELIMDoc.h"
#include "platform/fw/CCmdUI.h"
#include "resources/resource.h"

// Ties the command ids to the active document. A command entry leads to a handler that looks the
// document up through Document() and calls the matching method on it; an update entry leads to a
// handler that asks the document's Can... method and enables or greys the item. No document is
// kept between calls, so a change of active document takes effect with the next command. Ids
// without an update entry, such as New Project and Add Files, are not greyed by this map.
BEGIN_MESSAGE_MAP(CZELIMDocCommands, CWnd)
    ON_COMMAND(ID_FILE_NEW_PROJECT, OnNewProject)
    ON_COMMAND(ID_FILE_SAVE, OnSaveTemplate)
    ON_COMMAND(ID_FILE_SAVE_AS, OnSaveTemplateAs)
    ON_COMMAND(ID_FILE_ADD_FILES, OnManuallyAddFiles)
    ON_COMMAND(ID_FILE_SAVE_HDR, OnSaveHDR)
    ON_COMMAND(ID_FILE_SAVE_TONEMAPPED, OnSaveToneMapped)
    ON_COMMAND(ID_FILE_SAVE_FINAL, OnSaveFinalEffect)
    ON_COMMAND(ID_EDIT_UNDO, OnUndo)
    ON_COMMAND(ID_EDIT_REDO, OnRedo)
    ON_COMMAND(ID_EDIT_GUESS_EV, OnGuessMissingEV)
    ON_COMMAND(ID_BATCH_SINGLE_SET, OnBatchAddSingleSet)
    ON_COMMAND(ID_BATCH_INDIVIDUAL, OnBatchAddIndividual)
    ON_COMMAND(ID_BATCH_REMOVE_ALL, OnBatchRemoveAll)
    ON_COMMAND(ID_SEND_COMPANION, OnSendToCompanion)
    ON_COMMAND(ID_SEND_TO_MANAGE, OnManageSendTo)
    ON_COMMAND_RANGE(ID_SEND_TO_FIRST, ID_SEND_TO_LAST, OnSendTo)
    ON_COMMAND(ID_HELP_PDF, OnHelpPdf)
    ON_COMMAND(ID_HELP_HOME_PAGE, OnHomePage)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_HDR, OnUpdateNeedsInputs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_TONEMAPPED, OnUpdateNeedsInputs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_FINAL, OnUpdateNeedsInputs)
    ON_UPDATE_COMMAND_UI(ID_SEND_COMPANION, OnUpdateNeedsInputs)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GUESS_EV, OnUpdateGuessMissingEV)
    ON_UPDATE_COMMAND_UI(ID_BATCH_SINGLE_SET, OnUpdateBatchAdd)
    ON_UPDATE_COMMAND_UI(ID_BATCH_INDIVIDUAL, OnUpdateBatchAdd)
    ON_UPDATE_COMMAND_UI(ID_BATCH_REMOVE_ALL, OnUpdateBatchRemoveAll)
END_MESSAGE_MAP()

CZELIMDoc* CZELIMDocCommands::Document() const
{
    // Can be null, so every handler tests the result before using it.
    return GetActiveDoc();
}

// Each command acts on the active document; without one nothing happens.
#define ZELIM_DOC_COMMAND(handler, call)                                                       \
    void CZELIMDocCommands::handler()                                                          \
    {                                                                                          \
        if (CZELIMDoc* doc = Document())                                                       \
            doc->call();                                                                       \
    }

// The first name is the handler of this class, the second the document's method. The macro passes
// no arguments, so OnSendTo and OnSaveTemplateAs, which do, are written out below.
ZELIM_DOC_COMMAND(OnNewProject, OnNewProject)
ZELIM_DOC_COMMAND(OnManuallyAddFiles, OnManuallyAddFiles)
ZELIM_DOC_COMMAND(OnSaveHDR, OnSaveHDR)
ZELIM_DOC_COMMAND(OnSaveToneMapped, OnSaveToneMapped)
ZELIM_DOC_COMMAND(OnSaveFinalEffect, OnSaveFinalEffect)
ZELIM_DOC_COMMAND(OnUndo, OnUndo)
ZELIM_DOC_COMMAND(OnRedo, OnRedo)
ZELIM_DOC_COMMAND(OnGuessMissingEV, OnGuessMissingEV)
ZELIM_DOC_COMMAND(OnBatchAddSingleSet, OnBatchAddSingleSet)
ZELIM_DOC_COMMAND(OnBatchAddIndividual, OnBatchAddIndividual)
ZELIM_DOC_COMMAND(OnBatchRemoveAll, OnBatchRemoveAll)
ZELIM_DOC_COMMAND(OnSendToCompanion, OnSendToCompanion)
ZELIM_DOC_COMMAND(OnManageSendTo, OnManageSendTo)
ZELIM_DOC_COMMAND(OnHelpPdf, OnHelpPdf)
ZELIM_DOC_COMMAND(OnHomePage, OnHomePage)
#undef ZELIM_DOC_COMMAND

void CZELIMDocCommands::OnSaveTemplate()
{
    if (CZELIMDoc* doc = Document())
        doc->DoFileSave();
}

void CZELIMDocCommands::OnSaveTemplateAs()
{
    // Passes no path instead of the current one; in MFC's DoSave a null path means that the user
    // is asked for a name.
    if (CZELIMDoc* doc = Document())
        doc->DoSave(nullptr);
}

void CZELIMDocCommands::OnSendTo(UINT id)
{
    // The id goes on unchanged: the document checks it against its own first and last id and turns
    // it into an index. ID_SEND_TO_FIRST and ID_SEND_TO_LAST must agree with those two constants,
    // or ids outside them are dropped without a message.
    if (CZELIMDoc* doc = Document())
        doc->OnSendTo(int(id));
}

void CZELIMDocCommands::OnUpdateNeedsInputs(CCmdUI* ui)
{
    CZELIMDoc* doc = Document();
    // The && stops at a null document, so the item is greyed and no method is called on null. The
    // other update handlers rely on the same order.
    ui->Enable(doc && doc->CanSaveOutput());
}

void CZELIMDocCommands::OnUpdateUndo(CCmdUI* ui)
{
    CZELIMDoc* doc = Document();
    // Depends on the step as well as the undo list, so the item greys when the user leaves the
    // effects or tone-mapping step.
    ui->Enable(doc && doc->CanUndo());
}

void CZELIMDocCommands::OnUpdateRedo(CCmdUI* ui)
{
    CZELIMDoc* doc = Document();
    ui->Enable(doc && doc->CanRedo());
}

void CZELIMDocCommands::OnUpdateGuessMissingEV(CCmdUI* ui)
{
    CZELIMDoc* doc = Document();
    ui->Enable(doc && doc->CanGuessMissingEV());
}

void CZELIMDocCommands::OnUpdateBatchAdd(CCmdUI* ui)
{
    CZELIMDoc* doc = Document();
    // Serves both batch-add commands, which share one rule: the Files step with at least one input
    // file.
    ui->Enable(doc && doc->CanBatchAdd());
}

void CZELIMDocCommands::OnUpdateBatchRemoveAll(CCmdUI* ui)
{
    CZELIMDoc* doc = Document();
    // Stays enabled in the Files step with an empty input list, unlike the batch-add commands.
    ui->Enable(doc && doc->CanBatchRemoveAll());
}
