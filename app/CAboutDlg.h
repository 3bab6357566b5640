// The About box over template 133.
#pragma once

#include "ui/controls/CBlackDlg.h"

class CAboutDlg : public CBlackDlg {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};
