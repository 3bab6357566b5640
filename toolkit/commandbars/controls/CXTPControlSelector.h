// A grid of cells from which the user picks a number of columns and rows; it grows while
// the mouse drags out of it with the button held.
#pragma once

#include "toolkit/commandbars/controls/CXTPControl.h"

class CXTPControlSelector : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlSelector)

public:
    CXTPControlSelector();

    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void OnCalcDynamicSize(DWORD mode) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL SetSelected(int selected) override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;

    // Appended: the content of one cell, after its background; empty here.
    virtual void DrawItem(CDC* dc, CRect rect, COLORREF textColor);

    LRESULT SetSelectedSize(CSize size, BOOL force);
    CSize GetSelectedSize() const { return m_selectedSize; }
    CSize GetGrid() const { return m_grid; }
    CSize GetResult() const { return m_result; }

    CSize m_itemsCount{5, 4};
    CSize m_itemsMax{12, 12};
    CSize m_itemSize{28, 28};

protected:
    // The cells left of and above the point, over the shown grid.
    CSize CellsAt(CPoint point) const;

    CSize m_selectedSize{0, 0};
    CSize m_result{0, 0};
    CSize m_grid{5, 4};
    BOOL m_growing = FALSE;
};
