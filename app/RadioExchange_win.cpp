/*
 * Carries a choice between an int and a run of radio buttons, in the direction m_bSaveAndValidate
 * gives.
 */
#include "app/RadioExchange.h"

#include "platform/fw/CDialog.h"

void ExchangeRadioGroup(CDataExchange* dx, int firstId, int count, int& value)
{
    HWND dialog = dx->m_pDlgWnd->m_hWnd;
    if (!dx->m_bSaveAndValidate) {
        // A value outside 0 to count - 1 matches no button and clears the whole group.
        for (int i = 0; i < count; ++i)
            ::CheckDlgButton(dialog, firstId + i, i == value ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    value = -1;
    for (int i = 0; i < count; ++i)
        if (::IsDlgButtonChecked(dialog, firstId + i) == BST_CHECKED)
            value = i;
}
