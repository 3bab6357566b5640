// Dialog units to pixels.
#include "frame/CMeasureDialogUnits.h"

// Creates a dialog that stays hidden, so that MapDialogRect can scale rectangles by its font;
// CreateHidden must have succeeded before either conversion is called.
BOOL CMeasureDialogUnits::CreateHidden(CWnd* parent)
{
    if (!CDialog::Create(kTemplate, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

int CMeasureDialogUnits::DialogUnitsToPixelsX(int units)
{
    RECT rc{0, 0, units, 8};
    ::MapDialogRect(m_hWnd, &rc);
    return rc.right;
}

int CMeasureDialogUnits::DialogUnitsToPixelsY(int units)
{
    RECT rc{0, 0, 4, units};
    ::MapDialogRect(m_hWnd, &rc);
    return rc.bottom;
}
