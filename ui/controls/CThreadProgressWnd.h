// The view's thin progress strip without text.
#pragma once

#include "platform/base/IProgressStrip.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

constexpr COLORREF kStripFilledColor = RGB(86, 152, 223);

class CThreadProgressWnd : public CWnd, public IProgressStrip {
public:
    BOOL Create(const RECT& rect, CWnd* parent);
    void Reposition(const RECT& rect);
    void ShowBar(int showCommand);
    void SetPercent(int percent) override;
    void SetStatusText(const char* text) override;
    BOOL IsCreated() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }

    // Filled part in pixels, not percent; OnPaint draws it as it stands.
    int m_filledWidth = 0;
    CRect m_barRect;
    // The last ShowWindow command given to ShowBar; 0 equals SW_HIDE.
    int m_shown = 0;

protected:
    void OnPaint();
    // TRUE tells Windows the background is done; OnPaint covers the whole client area, so erasing
    // first would only flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
