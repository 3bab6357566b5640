// A scoped one-pixel pen for single lines.
#pragma once

#include "platform/fw/CDC.h"

class CSmartPen {
public:
    CSmartPen(CDC* dc, COLORREF color) : m_pen(PS_SOLID, 1, color), m_dc(dc), m_old(dc->SelectObject(m_pen.m_hObject)) {}
    virtual ~CSmartPen() { m_dc->SelectObject(m_old); }
    CSmartPen(const CSmartPen&) = delete;
    CSmartPen& operator=(const CSmartPen&) = delete;

private:
    CPen m_pen;
    CDC* m_dc;
    HGDIOBJ m_old;
};

// A line from (x1, y1) to (x2, y2), the end point not drawn.
inline void DrawPenLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color)
{
    CSmartPen pen(dc, color);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}
