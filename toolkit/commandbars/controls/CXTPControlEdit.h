// A real edit window on a bar: a text field with an optional caption label in front of it.
// The window lives on the bar, follows the control and hands the focus back on Escape.
#pragma once

#include "CXTPControl.h"
#include "CXTPEdit.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

class CXTPControlEdit;

// The edit window of one edit control; it tells the control about focus, mouse and colours.
class CXTPControlEditCtrl : public CXTPEdit {
public:
    CXTPControlEditCtrl() = default;
    CXTPControl* GetControl() const { return m_control; }
    void SetControl(CXTPControl* control) { m_control = control; }

    // The control-specific parts, overridden by the combo box's window.
    virtual void OnOwnerSetFocus(HWND previous);
    virtual void OnOwnerKillFocus();
    virtual void SaveText();
    virtual HBRUSH OwnerEditBrush(HDC dc);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The off-screen painting of the default look; fill: colour index of the background or -1.
    void PaintBuffered(int fill);
    // The context menu unless the bar is a popup; FALSE when it did not show.
    BOOL TryContextMenu(CPoint screenPoint);

    CXTPControl* m_control = nullptr;  // not counted
};

class CXTPControlEdit : public CXTPControl, public IXTPEditPaintSource {
    DECLARE_DYNCREATE(CXTPControlEdit)

public:
    CXTPControlEdit();
    ~CXTPControlEdit() override;

    CString GetEditText() const override;
    void SetEditText(const CString& text);
    void SetReadOnly(BOOL readOnly);
    BOOL GetReadOnly() const { return m_readOnly; }
    void ShowLabel(BOOL show) { m_hasLabel = show; }
    CXTPControlEditCtrl* GetEditCtrl() const { return m_editWnd; }

    // IXTPEditPaintSource.
    int GetWidth() const override { return m_width; }
    BOOL GetShowLabel() const override { return m_hasLabel; }
    int GetLabelWidth() const override { return m_labelWidth; }
    void SetLabelWidth(int width) override;
    HWND GetEditWindow() const override;

    void SetRect(const CRect& rect) override;
    void SetEnabled(BOOL enabled) override;
    void SetHideFlags(int hideFlags) override;
    void SetParent(CXTPCommandBar* parent) override;
    BOOL SetSelected(int selected) override;
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    int OnHookKeyDown(UINT key) override;
    void OnMouseHover() override;
    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeResizeAllowed() const override { return TRUE; }
    int GetCustomizeMinWidth() const override;
    void SetWidth(int width) override;
    BOOL IsEqual(CXTPControl* other) const override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    // Appended operations.
    virtual CXTPControlEditCtrl* CreateEditControl();
    virtual void OnEditSetFocus(HWND previous);
    virtual void OnEditKillFocus();
    virtual HBRUSH GetEditBrush(HDC dc);

protected:
    friend class CXTPControlEditCtrl;

    CXTPControlEditCtrl* m_editWnd = nullptr;  // owned
    int m_width = 100;
    CString m_editText;
    BOOL m_hasLabel = TRUE;
    BOOL m_readOnly = FALSE;
    int m_labelWidth = 0;
    BOOL m_recreate = FALSE;
};

// Shared by the edit and combo-box controls: a window that the bars' edit controls own.
namespace XTPEditWindows {
// Creates the window on the bar (no border, automatic horizontal scrolling, id 0) in the
// paint manager's icon title font, with the text and disabled state.
BOOL CreateOn(CXTPEdit* edit, CXTPControl* control, const CString& text);
// Moves the window into place and shows or hides it without activating or reordering it.
void Place(HWND window, const CRect& rc, BOOL show);
// Shows or hides without moving, sizing, activating or reordering.
void Show(HWND window, BOOL show);
// Focus back to the window the bar remembered; the bar repaints and refreshes its commands.
void ReturnFocus(CXTPControl* control, BOOL refreshCommands);
// Focus gained or lost by a control's edit window.
void OnSetFocus(CXTPControl* control, HWND window, HWND previous);
void OnKillFocus(CXTPControl* control);
}  // namespace XTPEditWindows
