// Dark slider over a trackbar: its own range and position, painted flat or as a jog strip.
#pragma once

#include "platform/base/CString.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CSliderCtrl.h"

#include <vector>

class CBlackEdit;

class CBlackSlider : public CSliderCtrl {
public:
    virtual void NotifyParent(int code);
    virtual int GetRangeMax() const { return m_maximum; }
    virtual int GetRangeMin() const { return m_minimum; }
    virtual void SetRangeMin(int value) { m_minimum = value; }
    virtual void SetRangeMax(int value) { m_maximum = value; }
    virtual void SetRange(int minimum, int maximum, int displayMode);
    virtual int GetPos() const { return m_position; }
    virtual void SetPos(int position, BOOL fromMouse);

    void LinkEdit(CBlackEdit* edit, double factor, int offset);
    void LinkEditInverse(CBlackEdit* edit, double divisor, int offset);
    void SetDragMode(BOOL relative, BOOL unbounded, float sensitivity);
    void SetActive(BOOL active);
    void AddTick(int position, BOOL marked);
    void SetEndLabels(const char* left, const char* right);
    void SetPosFromEdit(int position);
    // The buddy edit's text for a value in the edit's units, as the slider writes it.
    CString EditText(double value) const;
    // A value in the buddy edit's units held inside the range the slider can take (as it is when
    // the slider is unbounded).
    double ClampEditValue(double value) const;
    int OnWheel(UINT flags, short delta, CPoint screenPoint);

    int m_displayMode = 0;
    std::vector<int> m_ticks;  // position, or position +/- 10000 when marked
    int m_hoveredTick = -1;
    BYTE m_tickPress = 0;
    BOOL m_unbounded = 0;
    CPoint m_pressPoint;
    CPoint m_currentPoint;
    float m_dragSensitivity = 1.0f;
    BOOL m_relativeDrag = 0;
    int m_dragState = 0;
    BOOL m_changed = 0;
    int m_pressPosition = 0;
    COLORREF m_fillColor = RGB(86, 152, 223);
    BOOL m_hasFocus = 0;
    BOOL m_active = 1;
    int m_glow = 0;
    int m_position = 255;
    int m_maximum = 255;
    int m_minimum = 0;
    CBlackEdit* m_buddyEdit = nullptr;  // not owned
    BOOL m_fractional = 0;
    double m_factor = 1.0;
    int m_offset = 0;
    CString m_leftCaption;
    CString m_rightCaption;
    int m_decimals = 2;

    static int TickValue(int tick) { return tick >= 10000 ? tick - 10000 : tick <= -10000 ? tick + 10000 : tick; }
    static bool TickMarked(int tick) { return tick >= 10000 || tick <= -10000; }

protected:
    bool SetValueAt(int x);
    int TickAt(CPoint pt) const;
    int ClientWidth() const;
    void Paint(CDC& dc, const CRect& rc);
    void PaintNormal(CDC& dc, const CRect& rc, int c);
    void PaintRelative(CDC& dc, const CRect& rc);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnTimer(UINT_PTR id);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    // The trackbar underneath would report its own end of tracking; the dark slider reports.
    void OnCaptureChanged(CWnd*) {}
    DECLARE_MESSAGE_MAP()
};
