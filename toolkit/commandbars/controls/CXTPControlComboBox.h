// A combo box on a bar: an optional label, a text area (an edit window when editable) and a
// drop-down button opening a list box popup; choosing an item executes the control.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlEdit.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/CXTPPopupBar.h"

class CXTPControlComboBox;

// The drop-down of a combo box: a popup bar whose window is a list box.
class CXTPControlComboBoxList : public CXTPPopupBar {
    DECLARE_DYNCREATE(CXTPControlComboBoxList)

public:
    static constexpr int kMaxRows = 12;

    CXTPControlComboBoxList();

    // The list window (a pop-up list box without a parent); TRUE when it exists.
    BOOL CreateListWindow();
    int AddString(const char* text);
    int GetCount() const;
    CString GetText(int index) const;
    void ResetContent();
    CXTPControlComboBox* GetOwnerCombo() const;

    BOOL Popup(CXTPControlPopup* control, BOOL keyboard = FALSE) override;
    BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL keyboard = FALSE) override;
    int OnHookKeyDown(UINT key) override;
    void DrawCommandBar(CDC* dc) override;
    void Copy(CXTPCommandBar* source, BOOL recursive = FALSE) override;
    CXTPCommandBar* Clone(BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DrawBorder();
};

// The edit window of an editable combo box; disabled, it paints on the button face.
class CXTPControlComboBoxEditCtrl : public CXTPControlEditCtrl {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

extern template class CXTPEditFieldControl<CXTPControlPopup>;

class CXTPControlComboBox : public CXTPEditFieldControl<CXTPControlPopup> {
    DECLARE_DYNCREATE(CXTPControlComboBox)

public:
    CXTPControlComboBox();

    void SetDropDownStyle(BOOL dropDown);
    BOOL GetDropDownStyle() const { return m_dropDown; }
    int GetCurSel() const;
    void SetCurSel(int index);
    int GetSavedSelection() const { return m_savedSelection; }
    // Items of the list.
    int AddString(const char* text);
    int GetCount() const;
    void ResetContent();
    CXTPControlComboBoxList* GetList() const;
    // Only CreateEditControl makes the window object, so it is the combo box's.
    CXTPControlComboBoxEditCtrl* GetEditCtrl() const
    {
        return static_cast<CXTPControlComboBoxEditCtrl*>(m_editWnd);
    }
    void SetComboStyle(DWORD style) { m_comboStyle = style; }
    DWORD GetComboStyle() const { return m_comboStyle; }

    // IXTPEditPaintSource, beyond the edit field's.
    BOOL GetDroppedState() const override;
    int GetDropButtonWidth() const override { return m_buttonWidth; }
    void SetDropButtonWidth(int width) override;

    void SetRect(const CRect& rect) override;
    void SetParent(CXTPCommandBar* parent) override;
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    int OnHookKeyDown(UINT key) override;
    void OnMouseHover() override;
    BOOL OnSetPopup(BOOL popup) override;
    void OnExecute() override;
    int GetCustomizeMinWidth() const override { return m_buttonWidth + m_labelWidth + 5; }
    BOOL IsEqual(CXTPControl* other) const override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    // Appended operations; the focus ones are the edit field's.
    virtual CString GetListBoxText() const;
    virtual CXTPControlComboBoxEditCtrl* CreateEditControl();
    virtual void OnSelChanged();
    HBRUSH GetEditBrush(HDC) override { return nullptr; }

protected:
    BOOL m_dropDown = FALSE;
    DWORD m_comboStyle = 0;
    int m_savedSelection = -1;
    int m_buttonWidth = 0;
};
