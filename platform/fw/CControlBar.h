// A bar docked along a frame edge: a fixed size the frame's layout asks for and its own
// painting. Docking itself belongs to the frame; the layout pass asks each bar for its strip.
#pragma once

#include "platform/fw/CWnd.h"

class CDC;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar() = default;

    // The bar's size in the frame's layout: the parent's client width (horizontal) and the
    // bar's current height; bars override the height they need.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual void DoPaint(CDC* dc) {}
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point) { Default(); }
    void OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
    // The frame's layout pass: a bar aligned to the top or the bottom takes its strip there.
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    DWORD m_dwStyle = 0;
};
