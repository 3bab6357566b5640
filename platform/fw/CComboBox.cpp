/*
 * Fetches list texts and passes owner-draw messages to the virtual DrawItem and MeasureItem.
 */
#include "platform/fw/CComboBox.h"

#include <string>

CString CComboBox::GetLBText(int index) const
{
    CString text;
    const int n = GetLBTextLen(index);
    // Covers an empty text as well as CB_ERR, which is -1 for a bad index.
    if (n <= 0)
        return text;
    // The extra byte holds the terminator CB_GETLBTEXT writes.
    std::string buffer(size_t(n) + 1, '\0');
    SendMessage(CB_GETLBTEXT, index, (LPARAM)buffer.data());
    text = buffer.c_str();
    return text;
}

BOOL CComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (msg == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
