// Bars and buttons in the system's visual style; every slot falls back to the classic look
// whenever the style it needs is not available.
#pragma once

#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"
#include "toolkit/common/CXTPWinThemeWrapper.h"

class CXTPNativeXPTheme : public CXTPDefaultTheme {
public:
    CXTPNativeXPTheme();
    ~CXTPNativeXPTheme() override;

    void DrawSplitButtonFrame(CDC* dc, CXTPControl* control, CRect rc) override;
    void FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar) override;
    void DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled, BOOL checked,
                       BOOL popped, BOOL buttonFace, int barPosition) override;
    CSize DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) override;
    void AdjustExcludeRect(CRect& rc, CXTPControl* control, BOOL vertical) override;
    void DrawStatusBarGripper(CDC* dc, CRect rc) override;
    void FillDockBar(CDC* dc, CWnd* dockBar) override;
    void FillStatusBar(CDC* dc, CWnd* statusBar) override;
    void RefreshMetrics() override;
    CSize DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw) override;
    int GetThemeFamily() override { return 3; }
    void DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL lastPane) override;
    void DrawControlFrame(CDC* dc, CRect rc, BOOL enabled, int selected) override;
    void DrawComboDropButton(CDC* dc, CRect rc, BOOL enabled, int selected,
                             BOOL dropped) override;

    // The toolbar button state of a rectangle (visual-style states 1-6).
    static int ButtonState(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped,
                           BOOL buttonFace);
    COLORREF GetBandEdgeColor() const { return m_bandEdge; }

private:
    // The rebar background of reference's window rectangle, clipped to window's client area.
    void FillRebarBackground(CDC* dc, CWnd* window, CWnd* reference);

    CXTPWinThemeWrapper m_themeRebar;
    CXTPWinThemeWrapper m_themeToolbar;
    CXTPWinThemeWrapper m_themeCombo;
    CXTPWinThemeWrapper m_themeStatus;
    COLORREF m_bandEdge = 0;
};
