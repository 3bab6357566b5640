// The About box: the dark dialog with the program's caption.
#include "app/CAboutDlg.h"

#include "resources/resource.h"

CAboutDlg::CAboutDlg() : CBlackDlg(IDD_ABOUTBOX)
{
}

BOOL CAboutDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    SetWindowText("ZELIM 6 (64-bit build)");
    return TRUE;
}
