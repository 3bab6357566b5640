/*
 * Checks an integer as a dialog saves; once an exchange has failed, further checks return
 * silently.
 */
#include "platform/fw/DataValidation.h"

#include "platform/base/EngineServices.h"

void DDV_MinMaxInt(CDataExchange* dx, int id, int value, int minimum, int maximum)
{
    if (!dx->m_bSaveAndValidate || dx->m_failed || (value >= minimum && value <= maximum))
        return;
    CString text;
    text.Format("Enter an integer between %d and %d.", minimum, maximum);
    ShowEngineMessage(text, MB_OK | MB_ICONEXCLAMATION);
    // Without such a control only the focus move is skipped; the exchange still fails.
    if (HWND field = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id))
        ::SetFocus(field);
    dx->m_failed = TRUE;
}
