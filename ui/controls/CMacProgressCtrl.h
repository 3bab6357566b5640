// Shaded progress bar over the platform progress control.
#pragma once

#include "platform/fw/CDC.h"
#include "platform/fw/CProgressCtrl.h"

class CMacProgressCtrl : public CProgressCtrl {
public:
    CMacProgressCtrl();
    // Filled width of a client width w: trunc(pos * w / upper), an upper limit of 0 counting as 1.
    static int FilledWidth(int pos, int upper, int w);

    COLORREF m_barColor = RGB(0, 0, 255);
    COLORREF m_light1, m_light2, m_light3, m_dark1, m_dark2;
    COLORREF m_darkShadow, m_buttonShadow, m_middleShadow;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

    CPen m_barPen, m_light1Pen, m_light2Pen, m_dark1Pen, m_dark2Pen;
    CPen m_darkShadowPen, m_middleShadowPen, m_buttonShadowPen;
};
