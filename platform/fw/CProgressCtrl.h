// Progress bar control.
#pragma once

#include "platform/fw/CWnd.h"

#include <commctrl.h>

// Thin wrappers over PBM_ messages; the control keeps the state, and SetPos and SetStep return the
// previous value.
class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    int SetPos(int pos) { return (int)SendMessage(PBM_SETPOS, pos); }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    int SetStep(int step) { return (int)SendMessage(PBM_SETSTEP, step); }
};
