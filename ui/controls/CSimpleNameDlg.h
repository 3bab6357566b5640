// A dark one-field prompt for a name.
#pragma once

#include "ui/controls/CBlackDlg.h"

class CSimpleNameDlg : public CBlackDlg {
public:
    explicit CSimpleNameDlg(CWnd* parent = nullptr) : CBlackDlg(226, parent) {}
    BOOL OnInitDialog() override;

    CString m_title;
    CString m_name;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
