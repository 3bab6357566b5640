// A coloured section header: a filled bar with a bold centred caption, or a narrow bar with
// upward side text; it can act as a toggle or a one-shot switch.
#pragma once

#include "platform/fw/CStatic.h"

class CHeadStatic : public CStatic {
public:
    // The caption as painted: the window text, with " (Disabled)" while toggled off.
    CString Caption() const;

    COLORREF m_color = RGB(86, 152, 233);
    BOOL m_active = 1;
    int m_toggle = -1;
    int m_oneShot = -1;
    BOOL m_clicked = 0;
    BOOL m_vertical = 0;
    CString m_sideText;

protected:
    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
