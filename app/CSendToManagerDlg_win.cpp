// The send-to manager: one list line per entry, two fields and the buttons that edit the list.
#include "app/CSendToManagerDlg.h"

#include "app/SendToList.h"
#include "platform/fw/CFileDialog.h"

// Turns button clicks and list selections into edits of the two arrays. Handlers that change the
// arrays call FillList, which rebuilds the rows from them; the row number then serves directly as
// the array index. MenuLabel and ProgramPath carry text between the fields and the arrays, moved
// by UpdateData.
BEGIN_MESSAGE_MAP(CSendToManagerDlg, CBlackDlg)
    ON_BN_CLICKED(kSendToAddButton, OnAddNewItem)
    ON_BN_CLICKED(kSendToRemoveButton, OnRemove)
    ON_BN_CLICKED(kSendToApplyButton, OnApply)
    ON_BN_CLICKED(kSendToBrowseButton, OnBrowseProgram)
    ON_CONTROL(LBN_SELCHANGE, kSendToListBox, OnSelectEntry)
END_MESSAGE_MAP()

CSendToManagerDlg::CSendToManagerDlg(SendToList& list, CWnd* parent)
    : CBlackDlg(kSendToManagerTemplate, parent), ProgramPaths(&list.ProgramPaths),
      MenuLabels(&list.MenuLabels)
{
}

void CSendToManagerDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackDlg::DoDataExchange(dx);
    DDX_Control(dx, kSendToListBox, m_list);
    DDX_Text(dx, kSendToLabelEdit, MenuLabel);
    DDX_Text(dx, kSendToPathEdit, ProgramPath);
}

BOOL CSendToManagerDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    FillList();
    return TRUE;
}

void CSendToManagerDlg::FillList()
{
    m_list.ResetContent();
    // Stops at the end of the shorter array, so an unpaired item gets no row. Label Paint with
    // path C:\p.exe gives the row Paint (C:\p.exe).
    for (INT_PTR i = 0; i < ProgramPaths->GetSize() && i < MenuLabels->GetSize(); ++i) {
        CString line = (*MenuLabels)[i];
        line += " (";
        line += (*ProgramPaths)[i];
        line += ")";
        m_list.AddString(line);
    }
}

void CSendToManagerDlg::OnSelectEntry()
{
    const int index = m_list.GetCurSel();
    if (index < 0 || index >= ProgramPaths->GetSize() || index >= MenuLabels->GetSize())
        return;
    MenuLabel = (*MenuLabels)[index];
    ProgramPath = (*ProgramPaths)[index];
    UpdateData(FALSE);
}

void CSendToManagerDlg::OnAddNewItem()
{
    ProgramPaths->Add(kSendToPlaceholder);
    MenuLabels->Add(kSendToPlaceholder);
    FillList();
    m_list.SetCurSel(int(ProgramPaths->GetSize() - 1));
    // Setting the selection from code sends no LBN_SELCHANGE, so the fields are filled by a direct
    // call.
    OnSelectEntry();
}

void CSendToManagerDlg::OnRemove()
{
    UpdateData(TRUE);
    const int index = m_list.GetCurSel();
    // GetCurSel gives a negative index when no row is selected.
    if (index < 0 || index >= ProgramPaths->GetSize())
        return;
    ProgramPaths->RemoveAt(index);
    if (index < MenuLabels->GetSize())
        MenuLabels->RemoveAt(index);
    FillList();
}

void CSendToManagerDlg::OnApply()
{
    UpdateData(TRUE);
    // With either field empty the click changes nothing, and the entry keeps its stored values.
    if (MenuLabel.IsEmpty() || ProgramPath.IsEmpty())
        return;
    const int index = m_list.GetCurSel();
    if (index >= 0 && index < ProgramPaths->GetSize() && index < MenuLabels->GetSize()) {
        (*ProgramPaths)[index] = ProgramPath;
        (*MenuLabels)[index] = MenuLabel;
    }
    // The refill drops the selection, so a row must be picked again before Apply can store more.
    FillList();
}

void CSendToManagerDlg::OnBrowseProgram()
{
    // Takes the typed label first; otherwise UpdateData(FALSE) below would overwrite it with the
    // older member value.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, "*.exe", "*.exe", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                    "Executable File (*.exe)|*.exe||");
    dlg.m_ofn.lpstrTitle = "Path to External Program";
    if (dlg.DoModal() == IDOK)
        ProgramPath = dlg.GetPathName();
    UpdateData(FALSE);
}

INT_PTR RunSendToManagerDialog(SendToList& list)
{
    CSendToManagerDlg dlg(list);
    return dlg.DoModal();
}
