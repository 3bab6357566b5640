// The Standard page's hexagon chart: a static control that draws every cell pixel by pixel,
// picks by the exact pixels drawn and marks the selected cell.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "platform/fw/CStatic.h"
#include "toolkit/common/CXTColorBase.h"
#include "toolkit/common/XTColorDialogRules.h"

#include <vector>

class CXTColorHex : public CXTColorStatic {
public:
    CXTColorHex() = default;
    ~CXTColorHex() override;

    virtual BOOL IsChartColor(COLORREF colour) const { return XTIsChartColor(colour); }

    // Sets the selection without sending or redrawing; the first paint places it.
    void SetSelectedColor(COLORREF colour) { m_selected = colour; }
    COLORREF GetSelectedColor() const { return m_selected; }
    void SelectAt(POINT pt);
    void SelectByIndex(int index);
    COLORREF HitTest(POINT pt);
    // The list position of the colour's cell, -1 when none.
    int FindCellByColour(COLORREF colour) const;

    const std::vector<XTHexCell>& GetCells() const { return m_cells; }
    POINT GetSelectionOrigin() const { return m_selection.origin; }
    BOOL IsSelectionSmall() const { return m_selection.small; }
    BOOL IsTracking() const { return m_tracking; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(CDC* target) override;

    // The dialog's new colour; the marker shows only when it is the selected colour. Without a
    // dialog the selection itself.
    virtual COLORREF GetNewColor() const;
    // Ends the sheet holding the chart's page.
    virtual void EndSheet(int result);
    // Fills the chart image's background.
    virtual void FillBackground(CDC* dc, const RECT& rect);

private:
    void BuildChart(CDC* target, int width, int height);
    void DrawMarker(CDC* dc);

    CDC m_chart;
    CBitmap m_chartBitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    BOOL m_tracking = FALSE;
    XTHexSelection m_selection;
    COLORREF m_selected = static_cast<COLORREF>(-1);
    std::vector<XTHexCell> m_cells;
    int m_width = 0;
};
