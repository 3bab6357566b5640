// A framed two-colour gradient strip.
#pragma once

#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

class CBlackGradient : public CWnd {
public:
    void SetColors(COLORREF start, COLORREF end, BOOL horizontal)
    {
        m_startColor = start;
        m_endColor = end;
        m_horizontal = horizontal;
    }
    // Created over the placeholder's rectangle, which stays as it is.
    BOOL CreateInPlace(CWnd* dialog, CWnd* placeholder);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc) { return FALSE; }
    DECLARE_MESSAGE_MAP()

    COLORREF m_startColor = RGB(0, 0, 0);
    COLORREF m_endColor = RGB(255, 255, 255);
    BOOL m_horizontal = 1;
};
