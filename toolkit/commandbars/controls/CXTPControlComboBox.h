// A combo box on a bar: an optional label, a text area (an edit window when editable) and a
// drop-down button opening a list box popup; choosing an item executes the control.
#pragma once

#include "CXTPControlEdit.h"
#include "CXTPControlPopup.h"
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

// The edit window of an editable combo box.
class CXTPControlComboBoxEditCtrl : public CXTPControlEditCtrl {
public:
    void OnOwnerSetFocus(HWND previous) override;
    void OnOwnerKillFocus() override;
    void SaveText() override;
    HBRUSH OwnerEditBrush(HDC dc) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class CXTPControlComboBox : public CXTPControlPopup, public IXTPEditPaintSource {
    DECLARE_DYNCREATE(CXTPControlComboBox)

public:
    CXTPControlComboBox();
    ~CXTPControlComboBox() override;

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
    CXTPControlComboBoxEditCtrl* GetEditCtrl() const { return m_editWnd; }
    void SetComboStyle(DWORD style) { m_comboStyle = style; }
    DWORD GetComboStyle() const { return m_comboStyle; }
    void SetEditText(const CString& text);

    // IXTPEditPaintSource.
    int GetWidth() const override { return m_width; }
    BOOL GetShowLabel() const override { return m_hasLabel; }
    int GetLabelWidth() const override { return m_labelWidth; }
    void SetLabelWidth(int width) override;
    HWND GetEditWindow() const override;
    CString GetEditText() const override;
    BOOL GetDroppedState() const override;
    int GetDropButtonWidth() const override { return m_buttonWidth; }
    void SetDropButtonWidth(int width) override;
    void ShowLabel(BOOL show) { m_hasLabel = show; }

    void SetRect(const CRect& rect) override;
    void SetEnabled(BOOL enabled) override;
    void SetHideFlags(int hideFlags) override;
    void SetParent(CXTPCommandBar* parent) override;
    BOOL SetSelected(int selected) override;
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    int OnHookKeyDown(UINT key) override;
    void OnMouseHover() override;
    BOOL OnSetPopup(BOOL popup) override;
    void OnExecute() override;
    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeResizeAllowed() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return m_buttonWidth + m_labelWidth + 5; }
    void SetWidth(int width) override;
    BOOL IsEqual(CXTPControl* other) const override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    // Appended operations.
    virtual CString GetListBoxText() const;
    virtual CXTPControlComboBoxEditCtrl* CreateEditControl();
    virtual void OnEditSetFocus(HWND previous);
    virtual void OnEditKillFocus();
    virtual void OnSelChanged();
    virtual HBRUSH GetEditBrush(HDC) { return nullptr; }

protected:
    friend class CXTPControlComboBoxEditCtrl;

    CXTPControlComboBoxEditCtrl* m_editWnd = nullptr;  // owned
    BOOL m_dropDown = FALSE;
    DWORD m_comboStyle = 0;
    int m_width = 100;
    CString m_editText;
    int m_savedSelection = -1;
    BOOL m_recreate = FALSE;
    int m_labelWidth = 0;
    int m_buttonWidth = 0;
    BOOL m_hasLabel = FALSE;
};
