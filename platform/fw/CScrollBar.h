// Scroll bar control.
#pragma once

#include "platform/fw/CWnd.h"

// Calls the Win32 scroll functions with SB_CTL, which addresses the control itself and not a
// window's standard scroll bars; setters redraw unless told otherwise.
class CScrollBar : public CWnd {
public:
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE)
    {
        return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
    }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
};
