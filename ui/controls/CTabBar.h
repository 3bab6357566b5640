// The step bar: slanted, colour-coded tabs across the main window; a press selects a tab and
// its release posts the tab's command to the main window. The selected tab can blink.
#pragma once

#include "platform/base/CString.h"
#include "platform/fw/CControlBar.h"

#include <vector>

class CTabBar : public CControlBar {
public:
    CTabBar() = default;

    virtual BOOL Create(CWnd* parent, DWORD barStyle, UINT id);
    void AddTab(const char* label, UINT command, int reserved, int value);
    int GetCurSel() const { return m_selected; }
    void SetCurSel(int index);
    void StartBlink();
    void GetCurTabRect(RECT* rect) const;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;

    int GetTabCount() const { return static_cast<int>(m_labels.size()); }
    const std::vector<int>& GetEdges() const { return m_edges; }
    BOOL IsBlinking() const { return m_blinking; }
    BOOL GetBlinkPhase() const { return m_blinkPhase; }
    static COLORREF PaletteColor(int index);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    LRESULT OnWindowPosChanging(WPARAM, LPARAM);
    LRESULT OnSysColorChange(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void DrawTab(CDC& dc, int index, const CRect& rc);

    // This and the next three vectors grow together in AddTab and share the tab's index.
    std::vector<CString> m_labels;
    std::vector<UINT> m_commands;
    std::vector<int> m_values;
    std::vector<int> m_enabled;
    // Computed by DoPaint: tab i lies between entries i and i + 1. Empty before the first paint,
    // when GetCurTabRect gives an empty rectangle.
    std::vector<int> m_edges;
    BOOL m_pressed = FALSE;
    CPoint m_pressPoint;
    // The tab taken by the press under way, or -1. The release posts a command only while
    // m_selected still equals it.
    int m_hot = -1;
    int m_selected = 0;
    // Timer ticks left before the blink ends.
    int m_blinkCounter = 0;
    BYTE m_blinking = 0;
    // 1 while the selected tab is to be drawn in the blink colours, 0 in between; it counts only
    // while m_blinking is set.
    BYTE m_blinkPhase = 0;
};
