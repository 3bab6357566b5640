// The step pages of both panels, step by step. A page class replaces its bare page here; the
// panels create every page's window from the templates in CMainFrame.h.
#include "CMainFrame.h"
#include "CPaneAlign2Dlg.h"
#include "CPaneAlignLDlg.h"
#include "CPaneEffect1Dlg.h"
#include "CPaneEffect2Dlg.h"
#include "CPaneFiles2Dlg.h"
#include "CPaneFilesDlg.h"
#include "CPaneHDR1Dlg.h"
#include "CPaneHDR2Dlg.h"
#include "CPaneTonemap1Dlg.h"
#include "CPaneTonemap2Dlg.h"

void CMainFrame::CreatePages()
{
    LeftPages[0] = std::make_unique<CPaneFilesDlg>();
    LeftPages[1] = std::make_unique<CPaneAlignLDlg>();
    LeftPages[2] = std::make_unique<CPaneHDR1Dlg>();
    LeftPages[3] = std::make_unique<CPaneTonemap1Dlg>();
    LeftPages[4] = std::make_unique<CPaneEffect1Dlg>();
    RightPages[0] = std::make_unique<CPaneFiles2Dlg>();
    RightPages[1] = std::make_unique<CPaneAlign2Dlg>();
    RightPages[2] = std::make_unique<CPaneHDR2Dlg>();
    RightPages[3] = std::make_unique<CPaneTonemap2Dlg>();
    RightPages[4] = std::make_unique<CPaneEffect2Dlg>();
}
