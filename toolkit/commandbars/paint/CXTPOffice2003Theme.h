// The flat look with gradients that follow the system's colour scheme: shaded bars and icon
// column, warm highlights, rounded toolbars and a round expand button.
#pragma once

#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"
#include "toolkit/common/CXTPWinThemeWrapper.h"

// Paints command bars, dock bars and the status bar with two-colour gradients on top of
// CXTPOfficeTheme. RefreshMetrics settles the colour fields, first from system colours and then,
// for a recognised scheme, from a table, and rebuilds the round glyph from the result. The drawing
// overrides only read those fields, so a change of scheme shows after RefreshMetrics has run
// again.
struct _IMAGELIST;

class CXTPOffice2003Theme : public CXTPOfficeTheme {
public:
    CXTPOffice2003Theme();
    ~CXTPOffice2003Theme() override;

    void FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar) override;
    void DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled, BOOL checked,
                       BOOL popped, BOOL buttonFace, int barPosition) override;
    CSize DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) override;
    CSize DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control,
                                  BOOL draw) override;
    void DrawStatusBarGripper(CDC* dc, CRect rc) override;
    void FillDockBar(CDC* dc, CWnd* dockBar) override;
    void RefreshMetrics() override;
    CSize DrawSpecialControl(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                             BOOL draw, void* extra) override;
    CRect GetCommandBarBorders(CXTPCommandBar* bar) override;
    CSize DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw) override;
    CSize DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw) override;
    int GetThemeFamily() override { return 2; }
    void DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL lastPane) override;
    void FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed) override;

    // The scheme the gradients follow (0 none, 1 blue, 2 olive, 3 silver).
    int GetScheme() const;
    // frame is a colour index, while colour1 and colour2 are actual colours; horizontal runs the
    // gradient from left to right.
    void FillGradientRect(CDC* dc, const CRect& rc, int frame, BOOL horizontal, COLORREF colour1,
                          COLORREF colour2);
    void DrawExpandGlyph(CDC* dc, BOOL vertical, const CRect& rc, BOOL hiddenControls,
                         COLORREF colour);
    void BuildRoundGlyphImage();
    // The theme keeps ownership and replaces the list on a rebuild, so fetch it again after
    // RefreshMetrics; it can be null.
    _IMAGELIST* GetRoundGlyphImage() const { return m_roundGlyph; }

    COLORREF m_clrDockLeft = 0;
    COLORREF m_clrDockRight = 0;
    COLORREF m_clrToolbarDark = 0;
    COLORREF m_clrToolbarLight = 0;
    COLORREF m_clrPoppedLight = 0;
    COLORREF m_clrPoppedDark = 0;
    COLORREF m_clrToolbarShadow = 0;
    COLORREF m_clrCaption = 0;
    COLORREF m_clrExpandDark = 0;
    COLORREF m_clrExpandLight = 0;
    COLORREF m_clrColumnRarelyDark = 0;
    COLORREF m_clrColumnRarelyLight = 0;
    // Both glyph colours are baked into the image, so changing them has no effect until
    // BuildRoundGlyphImage runs.
    COLORREF m_clrGlyphDark = 0;
    COLORREF m_clrGlyphLight = 0;
    COLORREF m_clrPaneBorder = 0;
    // TRUE only while the colours come from a scheme table; otherwise DrawRectangle leaves
    // unpopped faces to the base class.
    BOOL m_schemeActive = FALSE;
    CXTPWinThemeWrapper m_themeStatus;

protected:
    // The dock bar's gradient behind a docked toolbar, in the bar's coordinates.
    void FillDockBarBehind(CDC* dc, CXTPCommandBar* bar, const CRect& rc, BOOL vertical);

private:
    _IMAGELIST* m_roundGlyph = nullptr;
};
