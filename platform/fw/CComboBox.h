// Combo box control; owner-drawn lists draw and measure their items in the object.
#pragma once

#include "platform/fw/CWnd.h"

class CComboBox : public CWnd {
public:
    // Returns the new item's index, which in a sorted box need not be the last, or a negative
    // value on failure.
    int AddString(const char* text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // An index of -1 clears the selection. The box sends no CBN_SELCHANGE for a change made this
    // way.
    int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, index); }
    int GetLBTextLen(int index) const { return (int)SendMessage(CB_GETLBTEXTLEN, index); }
    CString GetLBText(int index) const;
    // The start is in the low word, the end in the high word.
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    BOOL SetEditSel(int start, int end) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    // Matches the beginning of an item, ignoring case, from the item after the given one; -1
    // searches from the top.
    int SelectString(int after, const char* text) { return (int)SendMessage(CB_SELECTSTRING, after, (LPARAM)text); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis) {}

protected:
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
