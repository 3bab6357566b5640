// Histogram windows: red, green and blue bars over a checkerboard. CHistoWnd scales each channel
// to its own maximum and adds the bars' light; CHistoWnd2 uses one scale and tinted bars.
#pragma once

#include "ui/controls/HistogramModel.h"
#include "platform/fw/CWnd.h"

// The body the two windows share.
class CHistogramWndBase : public CWnd {
public:
    BOOL Create(const RECT& rect, CWnd* parent);
    void SetHistogram(DWORD* red, DWORD* green, DWORD* blue, DWORD* fourth, int count);
    void RenderHistogram() { m_model.Render(); }

    HistogramModel& Model() { return m_model; }
    CQuickBitmap* m_image = nullptr;  // painted centred instead of the histogram when set
    COLORREF m_backgroundColor = RGB(255, 255, 255);

protected:
    explicit CHistogramWndBase(bool commonScale) : m_model(commonScale) {}
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    HistogramModel m_model;

private:
    void Notify(int code);
};

class CHistoWnd : public CHistogramWndBase {
public:
    CHistoWnd() : CHistogramWndBase(false) {}
};

class CHistoWnd2 : public CHistogramWndBase {
public:
    CHistoWnd2() : CHistogramWndBase(true) {}
};
