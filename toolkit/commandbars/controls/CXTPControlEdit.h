// A real edit window on a bar: a text field with an optional caption label in front of it.
// The window lives on the bar, follows the control and hands the focus back on Escape.
#pragma once

#include "toolkit/commandbars/controls/CXTPEdit.h"
#include "toolkit/commandbars/controls/CXTPEditFieldControl.h"

class CXTPControlEdit;

// The edit window of one edit control or editable combo box; it tells the control about focus,
// mouse and colours.
class CXTPControlEditCtrl : public CXTPEdit {
public:
    CXTPControlEditCtrl() = default;
    CXTPControl* GetControl() const { return m_control; }
    void SetControl(CXTPControl* control) { m_control = control; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The off-screen painting of the default look; fill: colour index of the background or -1.
    void PaintBuffered(int fill);
    // The context menu unless the bar is a popup; FALSE when it did not show.
    BOOL TryContextMenu(CPoint screenPoint);
    IXTPEditWindowOwner* Owner() const { return dynamic_cast<IXTPEditWindowOwner*>(m_control); }

    CXTPControl* m_control = nullptr;  // not counted
};

extern template class CXTPEditFieldControl<CXTPControl>;

class CXTPControlEdit : public CXTPEditFieldControl<CXTPControl> {
    DECLARE_DYNCREATE(CXTPControlEdit)

public:
    CXTPControlEdit();

    void SetReadOnly(BOOL readOnly);
    BOOL GetReadOnly() const { return m_readOnly; }
    CXTPControlEditCtrl* GetEditCtrl() const { return m_editWnd; }

    void SetRect(const CRect& rect) override;
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    int OnHookKeyDown(UINT key) override;
    void OnMouseHover() override;
    int GetCustomizeMinWidth() const override;
    BOOL IsEqual(CXTPControl* other) const override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    // Appended operations; the focus ones are the edit field's.
    virtual CXTPControlEditCtrl* CreateEditControl();
    HBRUSH GetEditBrush(HDC dc) override;

protected:
    BOOL m_readOnly = FALSE;
};
