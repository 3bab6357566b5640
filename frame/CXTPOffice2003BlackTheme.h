// The program's dark look of the command bars: slate bars and popups, a blue selection and flat
// status-bar panes, drawn over the gradient theme's shapes.
#pragma once

#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"

class CXTPOffice2003BlackTheme : public CXTPOffice2003Theme {
public:
    CXTPOffice2003BlackTheme();
    ~CXTPOffice2003BlackTheme() override;

    void FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar) override;
    void DrawControlState(CDC* dc, CRect rc, BOOL enabled, int selected, int pressed,
                          BOOL checked, BOOL popped, int barPosition, int barType) override;
    void DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled, BOOL checked,
                       BOOL popped, BOOL buttonFace, int barPosition) override;
    CSize DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) override;
    CSize DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control,
                                  BOOL draw) override;
    void DrawStatusBarGripper(CDC* dc, CRect rc) override;
    void FillDockBar(CDC* dc, CWnd* dockBar) override;
    void FillStatusBar(CDC* dc, CWnd* statusBar) override;
    void RefreshMetrics() override;
    CSize DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw) override;
    void DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL lastPane) override;
    void FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed) override;
    // The toolbar's expand button keeps the dark fills whatever colour scheme the system has.
    CSize DrawSpecialControl(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                             BOOL draw, void* extra) override;

    COLORREF m_clrStatusBar = RGB(97, 104, 121);

private:
    // The highlight of the state table; corners rounded on every bar but the menu bar.
    void PaintDarkControlState(CDC* dc, const CRect& rc, int selected, int pressed,
                               BOOL enabled, BOOL checked, BOOL popped, int barType);
};
