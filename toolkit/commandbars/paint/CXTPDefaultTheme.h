// The classic 3D command-bar look: raised and sunken two-colour frames, menus in the system
// highlight colour, embossed disabled text and a checkerboard behind checked buttons.
#pragma once

#include "toolkit/commandbars/paint/CXTPPaintManager.h"

class CXTPDefaultTheme : public CXTPPaintManager {
public:
    CXTPDefaultTheme();

    CSize DrawControlPopupParent(CDC* dc, CXTPControl* control, BOOL draw) override;
    void DrawSplitButtonFrame(CDC* dc, CXTPControl* control, CRect rc) override;
    CSize DrawControlComboBox(CDC* dc, CXTPControl* control, BOOL draw) override;
    CSize DrawControlEdit(CDC* dc, CXTPControl* control, BOOL draw) override;
    CSize DrawListBoxControl(CDC* dc, CXTPControl* control, CRect rc, BOOL selected, BOOL draw,
                             CXTPCommandBars* host) override;
    void FillCommandBarEntry(CDC* dc, CXTPCommandBar* bar) override;
    void DrawControlState(CDC* dc, CRect rc, BOOL enabled, int selected, int pressed,
                          BOOL checked, BOOL popped, int barPosition, int barType) override;
    void DrawRectangle(CDC* dc, CRect rc, int selected, int pressed, BOOL enabled, BOOL checked,
                       BOOL popped, BOOL buttonFace, int barPosition) override;
    CSize DrawCommandBarGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) override;
    CSize DrawCommandBarSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control,
                                  BOOL draw) override;
    void AdjustExcludeRect(CRect& rc, CXTPControl* control, BOOL vertical) override;
    CSize DrawSpecialControl(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                             BOOL draw, void* extra) override;
    CRect GetCommandBarBorders(CXTPCommandBar* bar) override;
    CSize DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw) override;
    void DrawImage(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon, int selected,
                   int pressed, BOOL enabled, BOOL checked, BOOL popped, BOOL toolbar) override;
    CSize DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw) override;
    int GetThemeFamily() override { return 1; }
    // The Default family's own slots, after the paint manager's.
    virtual void DrawControlFrame(CDC* dc, CRect rc, BOOL enabled, int selected);
    virtual void DrawComboDropButton(CDC* dc, CRect rc, BOOL enabled, int selected,
                                     BOOL dropped);
    virtual CSize DrawMenuText(CDC* dc, const CString& text, CRect rc, UINT format, BOOL draw,
                               int selected, BOOL enabled);

    // The checkerboard of button face and highlight behind checked buttons.
    void DrawDitherPattern(CDC* dc, const CRect& rc);

    // Colour index of popup rows, check items and drop-down arrows.
    int m_popupTextColor = 18;

protected:
    int GetEditColumnWidth(CXTPCommandBar* bar) const;
    CSize MeasureEditControl(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit);
    // Draws the label and the framed field of an edit or combo box; returns the field.
    CRect DrawEditLabel(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit);
};
