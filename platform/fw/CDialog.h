// Dialogs from the program's dialog templates, modal and modeless, with data exchange.
#pragma once

#include "platform/fw/CWnd.h"
#include "platform/fw/ModalOwner.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    BOOL m_failed = FALSE;  // a field did not validate
};

// Attaches (subclasses) the control with the ID to the object, once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Whole numbers; text that is not one keeps the dialog open with "Enter an integer.".
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);

// The dialog template id of the program's resources, or null.
const DLGTEMPLATE* LoadDialogResource(UINT id);
// Moves a top-level window so that it stands centred over another (the main window when that
// one is hidden or missing), inside the work area.
void CentreWindowOver(HWND window, HWND over);
// A dialog procedure that leaves every message to the window procedure.
INT_PTR CALLBACK NullDialogProc(HWND, UINT, WPARAM, LPARAM);

class CDialog : public CWnd {
public:
    CDialog() = default;
    CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_pParentWnd(parent) {}

    virtual INT_PTR DoModal();
    // Modeless; the window is hidden or shown as its template's WS_VISIBLE says.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void SetHelpID(UINT id) { m_helpId = id; }
    UINT GetHelpID() const { return m_helpId; }
    BOOL IsModal() const { return m_modal; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual void DoDataExchange(CDataExchange* dx) {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    const DLGTEMPLATE* LoadTemplate() const;
    void CenterAfterInit(const RECT& before, LONG_PTR styleBefore);
    UINT m_helpId = 0;
    BOOL m_modal = FALSE;
    ModalOwner m_modalOwner;
    BOOL m_modalDone = FALSE;
    INT_PTR m_modalResult = -1;
};
