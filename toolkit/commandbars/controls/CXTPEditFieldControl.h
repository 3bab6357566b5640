// What the edit and combo-box controls share: an edit window on the bar that follows the
// control, a label width and the text kept while the window is gone.
#pragma once

#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

class CXTPControlEditCtrl;
class CXTPEdit;

// What an edit window on a bar asks of the control that owns it.
class IXTPEditWindowOwner {
public:
    virtual ~IXTPEditWindowOwner() = default;
    virtual void OnEditSetFocus(HWND previous) = 0;
    virtual void OnEditKillFocus() = 0;
    virtual HBRUSH GetEditBrush(HDC dc) = 0;
    // The window's text, kept when the window goes.
    virtual void KeepEditText(const CString& text) = 0;
};

// Base: CXTPControl for the edit control, CXTPControlPopup for the combo box.
template <class Base>
class CXTPEditFieldControl : public Base, public IXTPEditPaintSource, public IXTPEditWindowOwner {
public:
    ~CXTPEditFieldControl() override;

    void SetEditText(const CString& text);
    void ShowLabel(BOOL show) { m_hasLabel = show; }

    // IXTPEditPaintSource.
    int GetWidth() const override { return m_width; }
    BOOL GetShowLabel() const override { return m_hasLabel; }
    int GetLabelWidth() const override { return m_labelWidth; }
    void SetLabelWidth(int width) override;
    HWND GetEditWindow() const override;
    CString GetEditText() const override;

    void SetEnabled(BOOL enabled) override;
    void SetHideFlags(int hideFlags) override;
    void SetParent(CXTPCommandBar* parent) override;
    BOOL SetSelected(int selected) override;
    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeResizeAllowed() const override { return TRUE; }
    void SetWidth(int width) override;

    // IXTPEditWindowOwner.
    void OnEditSetFocus(HWND previous) override;
    void OnEditKillFocus() override;
    void KeepEditText(const CString& text) override { m_editText = text; }

protected:
    explicit CXTPEditFieldControl(BOOL hasLabel) : m_hasLabel(hasLabel) {}

    // The window made on the bar when there is none yet, moved onto the bar, without margins;
    // null when it cannot be made.
    HWND AttachEditWindow();
    // Destroys and deletes the window object.
    void DeleteEditWindow();
    // A click in customise mode: the bar's popup and selection closed and the control picked
    // up. FALSE outside customise mode.
    BOOL OnCustomizeClick(CPoint point);
    // Escape in the window: the focus back to the bar (1); 0 when the window has no focus.
    int ReturnFocusOnEscape();

    CXTPControlEditCtrl* m_editWnd = nullptr;  // owned
    int m_width = 100;
    CString m_editText;
    BOOL m_hasLabel;
    int m_labelWidth = 0;
    BOOL m_recreate = FALSE;
};

// The window helpers of the bars' edit controls.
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
