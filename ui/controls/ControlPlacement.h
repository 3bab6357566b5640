// Where a dialog's child sits: the rectangle that windows created over a template placeholder
// take, and that resizing code starts from.
#pragma once

#include "platform/fw/CWnd.h"

// The child's window rectangle in the client coordinates of parent (the child's own parent, or
// the window a new control is to be placed in).
inline CRect RectInClientOf(const CWnd& parent, HWND child)
{
    CRect rc;
    ::GetWindowRect(child, &rc);
    parent.ScreenToClient(&rc);
    return rc;
}

inline CRect RectInClientOf(const CWnd& parent, const CWnd& child)
{
    return RectInClientOf(parent, child.m_hWnd);
}
