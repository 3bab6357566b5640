// The flat command-bar look: no 3D borders, a shaded icon column in popups, framed highlights in
// the derived toolkit colours, faded idle icons and raised hot icons.
#pragma once

#include "toolkit/commandbars/paint/CXTPPaintManager.h"

class CXTPOfficeTheme : public CXTPPaintManager {
public:
    CXTPOfficeTheme();

    CSize DrawControlPopupParent(CDC* dc, CXTPControl* control, BOOL draw) override;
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
    BOOL IsFlatStyle() override { return TRUE; }
    CSize DrawSpecialControl(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                             BOOL draw, void* extra) override;
    CSize DrawTearOffGripper(CDC* dc, CRect rc, BOOL selected, BOOL draw) override;
    void DrawImage(CDC* dc, CPoint pt, CSize size, CXTPImageManagerIcon* icon, int selected,
                   int pressed, BOOL enabled, BOOL checked, BOOL popped, BOOL toolbar) override;
    CSize DrawDialogBarGripper(CDC* dc, CWnd* dialogBar, BOOL draw) override;
    int GetThemeFamily() override { return 0; }
    void DrawStatusBarPaneBorder(CDC* dc, CRect rc, BOOL lastPane) override;
    // The Office family's own slot, after the paint manager's.
    virtual void FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed);

    int GetIconColumnWidth(CXTPCommandBar* bar);
    // Joins an open popup to the control that opened it.
    void FillIntersectRect(CDC* dc, CXTPPopupBar* popup, COLORREF colour);

protected:
    CSize MeasureEditControl(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit);
    // Draws the label of an edit or combo box; returns its field.
    CRect DrawEditLabel(CDC* dc, CXTPControl* control, IXTPEditPaintSource* edit);
    // The floating caption of a toolbar, filled with fill; result as the gripper's.
    CSize DrawFloatingCaption(CDC* dc, CXTPCommandBar* bar, BOOL draw, COLORREF fill);
    // The tear-off box and its handle (half length a - 10 below the limit, else longHalf);
    // returns the handle.
    CRect DrawTearOffBox(CDC* dc, const CRect& rc, BOOL selected, int limit, int longHalf);
};
