// List box control.
#pragma once

#include "platform/fw/CWnd.h"

// Each method sends one LB_ message to the control, so the items and the selection live in the
// window, not in this object.
class CListBox : public CWnd {
public:
    int AddString(const char* text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text); }
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, index); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
};
