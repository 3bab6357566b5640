// A hidden throw-away dialog that turns dialog units into pixels in the dark dialog font.
#pragma once

#include "ui/controls/CBlackDlg.h"

class CMeasureDialogUnits : public CBlackDlg {
public:
    static constexpr UINT kTemplate = 334;

    CMeasureDialogUnits() : CBlackDlg(kTemplate) {}

    BOOL CreateHidden(CWnd* parent);
    int DialogUnitsToPixelsX(int units);
    int DialogUnitsToPixelsY(int units);
};
