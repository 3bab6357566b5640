// Up-down control.
#pragma once

#include "platform/fw/CWnd.h"

#include <commctrl.h>

// Links an up-down control to its buddy window and exchanges its range as two packed 16-bit
// limits.
class CSpinButtonCtrl : public CWnd {
public:
    CWnd* SetBuddy(CWnd* buddy)
    {
        return FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    HWND GetBuddy() const { return reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)); }
    void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void GetRange(int& lower, int& upper) const
    {
        const DWORD range = static_cast<DWORD>(SendMessage(UDM_GETRANGE));
        // The lower limit sits in the high word, as SetRange packs it; the cast restores the sign,
        // so 0xFFFB reads as -5.
        lower = static_cast<short>(HIWORD(range));
        upper = static_cast<short>(LOWORD(range));
    }
};
