/*
 * Exchanges m_name with field 149 and shows a non-empty m_title as the caption.
 */
#include "ui/controls/CSimpleNameDlg.h"

void CSimpleNameDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackDlg::DoDataExchange(dx);
    DDX_Text(dx, 149, m_name);
}

BOOL CSimpleNameDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    if (!m_title.IsEmpty())
        SetWindowText(m_title);
    return TRUE;
}
