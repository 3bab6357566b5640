// The step pages of both panels, step by step. A page class replaces its bare page here; the
// panels create every page's window from the templates in CMainFrame.h.
#include "frame/CMainFrame.h"
#include "frame/CPaneAlign2Dlg.h"
#include "frame/CPaneAlignLDlg.h"
#include "frame/CPaneEffect1Dlg.h"
#include "frame/CPaneEffect2Dlg.h"
#include "frame/CPaneFiles2Dlg.h"
#include "frame/CPaneFilesDlg.h"
#include "frame/CPaneHDR1Dlg.h"
#include "frame/CPaneHDR2Dlg.h"
#include "frame/CPaneTonemap1Dlg.h"
#include "frame/CPaneTonemap2Dlg.h"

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
