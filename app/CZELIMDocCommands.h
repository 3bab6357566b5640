// The document's command map with its update handlers. A windowless target: the frame offers it
// each command after the view; it acts on the active document.
#pragma once

#include "platform/fw/CWnd.h"

class CCmdUI;
class CZELIMDoc;

class CZELIMDocCommands : public CWnd {
public:
    CZELIMDoc* Document() const;

protected:
    void OnNewProject();
    void OnSaveTemplate();
    void OnSaveTemplateAs();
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
    void OnSendTo(UINT id);
    void OnHelpPdf();
    void OnHomePage();
    void OnUpdateNeedsInputs(CCmdUI* ui);
    void OnUpdateUndo(CCmdUI* ui);
    void OnUpdateRedo(CCmdUI* ui);
    void OnUpdateGuessMissingEV(CCmdUI* ui);
    void OnUpdateBatchAdd(CCmdUI* ui);
    void OnUpdateBatchRemoveAll(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};
