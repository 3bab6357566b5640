// Edit control.
#pragma once

#include "platform/fw/CWnd.h"

// Turns read-only switching and text selection into edit messages sent to the control.
class CEdit : public CWnd {
public:
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, readOnly); }
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, start, end); }
};
