// The base of every item on a command bar: identity, texts, icon, state and flags; not a
// window. The bar forwards mouse and keyboard events to it and the paint manager draws it.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CMap.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "toolkit/commandbars/XTPCommandBarDefs.h"

class CDC;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControls;
class CXTPImageManager;
class CXTPImageManagerIcon;
class CXTPPaintManager;
class CXTPPropExchange;
class CXTPControl;

// The execute notification's record: the standard header (code 100, or 4102 for the
// selector), then the control.
struct XTP_CONTROL_NOTIFY {
    NMHDR hdr;
    CXTPControl* pControl;
};

class CXTPControl : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPControl)

public:
    // Only the keys matter: the document-template ids the control is shown for or hidden from.
    using CDocTemplateMap = CMap<UINT, UINT, BOOL, BOOL>;

    CXTPControl();
    ~CXTPControl() override;

    // Virtual operations, in their fixed order.
    virtual CString GetTooltip(LPPOINT point = nullptr, LPRECT rectTip = nullptr,
                               int* hit = nullptr) const;
    virtual void SetBeginGroup(BOOL beginGroup);
    virtual void SetEnabled(BOOL enabled);
    virtual int GetSelected() const;
    virtual void SetRect(const CRect& rect);
    virtual BOOL IsEqual(CXTPControl* other) const;
    virtual CXTPCommandBar* GetCommandBar() const;
    virtual BOOL IsLabel() const;
    virtual void SetHideFlags(int hideFlags);
    virtual void OnExecute();
    virtual CSize GetSize(CDC* dc);
    virtual void Draw(CDC* dc);
    virtual void OnCalcDynamicSize(DWORD mode);
    virtual CXTPImageManagerIcon* GetImage(int width = 16) const;
    virtual void DoPropExchange(CXTPPropExchange* px);
    virtual int OnHookKeyDown(UINT key);
    virtual void SetParent(CXTPCommandBar* parent);
    virtual void Copy(CXTPControl* source, BOOL recursive = FALSE);
    virtual BOOL OnSetPopup(BOOL popup);
    virtual void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0));
    virtual void OnLButtonUp(CPoint point);
    virtual BOOL OnRButtonUp(CPoint point);
    virtual BOOL OnLButtonDblClk(CPoint point);
    virtual void OnMouseMove(CPoint point);
    virtual void OnMouseHover();
    virtual BOOL SetSelected(int selected);
    virtual void OnCustomizeMouseDown(CPoint point);
    // The width drag of a customised control; TRUE when it ran.
    virtual BOOL TrackCustomizeResize(CPoint point);
    virtual void OnCustomizeDragOver(CXTPControl* dragged, CPoint point, DWORD& dropEffect);
    virtual BOOL IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint point, DWORD& dropEffect);
    virtual BOOL IsCustomizeResizeAllowed() const;
    virtual int GetCustomizeMinWidth() const;
    virtual void SetWidth(int width);
    virtual CXTPControl* Clone(BOOL recursive = FALSE);

    // Identity and texts.
    void SetID(int id);
    int GetID() const { return m_id; }
    void SetPrompt(const CString& prompt);
    void SetCaption(const CString& caption);
    // The caption as drawn: the custom caption when set.
    CString GetCaption() const { return m_customCaption.IsEmpty() ? m_caption : m_customCaption; }
    const CString& GetPlainCaption() const { return m_caption; }
    void SetCustomCaption(const CString& caption) { m_customCaption = caption; }
    // The shortcut as drawn: the explicit text when set.
    CString GetShortcutText() const
    {
        return m_shortcutText.IsEmpty() ? m_autoShortcutText : m_shortcutText;
    }
    void SetShortcutText(const CString& text) { m_shortcutText = text; }
    const CString& GetAutoShortcutText() const { return m_autoShortcutText; }
    void SetAutoShortcutText(const CString& text) { m_autoShortcutText = text; }
    void SetTooltip(const CString& text) { m_tooltipText = text; }
    const CString& GetDescription() const { return m_descriptionText; }
    void SetDescription(const CString& text) { m_descriptionText = text; }
    const CString& GetParameter() const { return m_parameter; }
    void SetParameter(const CString& text) { m_parameter = text; }
    const CString& GetCategory() const { return m_category; }
    void SetCategory(const CString& text) { m_category = text; }

    // The icon id used: the custom one, else a positive icon id, else the command id.
    int GetIconId() const;
    void SetIconId(int id) { m_iconId = id; }
    void SetCustomIconId(int id) { m_customIconId = id; }

    // State and flags.
    XTPControlType GetType() const { return m_type; }
    void SetType(XTPControlType type) { m_type = type; }
    // The effective style: the custom style when set.
    XTPButtonStyle GetStyle() const;
    void SetStyle(XTPButtonStyle style) { m_style = style; }
    void SetCustomStyle(XTPButtonStyle style) { m_customStyle = style; }
    BOOL GetEnabled() const { return m_enabled; }
    BOOL GetChecked() const { return m_checked; }
    void SetChecked(BOOL checked) { m_checked = checked; }
    int GetPressed() const { return m_pressed; }
    void SetPressed(int pressed) { m_pressed = pressed; }
    BOOL GetBeginGroup() const { return m_beginGroup; }
    BOOL GetWrap() const { return m_wrap; }
    void SetWrap(BOOL wrap) { m_wrap = wrap; }
    int GetHideFlags() const { return m_hideFlags; }
    BOOL IsVisible() const { return m_hideFlags == 0; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    BOOL GetDefaultItem() const { return m_defaultItem; }
    void SetDefaultItem(BOOL defaultItem);
    BOOL IsTemporary() const { return m_temporary; }
    void SetTemporary(BOOL temporary) { m_temporary = temporary; }
    BOOL GetHiddenByUsage() const { return m_hiddenByUsage; }
    void SetHiddenByUsage(BOOL hidden);
    BOOL GetCloseSubMenuOnClick() const { return m_closeSubMenuOnClick; }
    void SetCloseSubMenuOnClick(BOOL close) { m_closeSubMenuOnClick = close; }
    ULONG_PTR GetTag() const { return m_tag; }
    void SetTag(ULONG_PTR tag) { m_tag = tag; }
    int GetTwoColumn() const { return m_twoColumn; }
    void SetTwoColumn(int mark) { m_twoColumn = mark; }
    CDocTemplateMap& GetDocTemplatesAssigned() { return m_docTemplatesAssigned; }
    CDocTemplateMap& GetDocTemplatesExcluded() { return m_docTemplatesExcluded; }

    // Place in the bar.
    int GetIndex() const { return m_index; }
    CXTPControls* GetControls() const { return m_controls; }
    CXTPCommandBar* GetParent() const { return m_parent; }
    const CRect& GetRect() const { return m_controlRect; }
    const CRect& GetRowRect() const { return m_rowRect; }
    void SetRowRect(const CRect& rect) { m_rowRect = rect; }

    CXTPImageManager* GetImageManager() const;
    CXTPPaintManager* GetPaintManager() const;
    BOOL IsCustomizeMode() const;
    // The parent bar redraws later, lays out later, or repaints at once.
    void RedrawParent();
    void DelayLayoutParent();
    void InvalidateParent();
    BOOL IsCursorOver() const;
    // The modal press loop; FALSE when it ended without executing. Empty rect: the control's.
    BOOL TrackButtonPress(CRect rect = CRect());
    // Customise mode: the width-drag cursor over the edges of a resizable control.
    void UpdateCustomizeCursor(CPoint point);

protected:
    // Sends the execute notification and then, when unanswered, WM_COMMAND.
    void NotifyExecute(UINT code);
    // The execute notification, then WM_COMMAND when it is not answered, to the window.
    void SendExecute(HWND target, UINT code);
    void MarkCommandUsed();

    int m_twoColumn = 0;
    ULONG_PTR m_tag = 0;
    int m_index = 0;
    int m_id = 0;
    int m_iconId = 0;
    int m_customIconId = 0;
    BOOL m_wrap = FALSE;
    BOOL m_beginGroup = FALSE;
    BOOL m_enabled = TRUE;
    BOOL m_checked = FALSE;
    int m_selected = kSelectedNone;
    int m_pressed = 0;
    BOOL m_temporary = FALSE;
    CRect m_rowRect;
    CRect m_controlRect;
    int m_hideFlags = 0;
    int m_flags = 0;
    CString m_caption;
    CString m_customCaption;
    CString m_shortcutText;
    CString m_autoShortcutText;
    CString m_tooltipText;
    CString m_descriptionText;
    CString m_parameter;
    CXTPControls* m_controls = nullptr;  // owning collection, not counted
    XTPControlType m_type = kControlButton;
    CXTPCommandBar* m_parent = nullptr;  // not counted
    BOOL m_hiddenByUsage = FALSE;
    CString m_category;
    BOOL m_defaultItem = FALSE;
    CDocTemplateMap m_docTemplatesAssigned;
    CDocTemplateMap m_docTemplatesExcluded;
    XTPButtonStyle m_style = kButtonAutomatic;
    XTPButtonStyle m_customStyle = kButtonAutomatic;
    BOOL m_closeSubMenuOnClick = TRUE;

    friend class CXTPControls;
    friend class CXTPCommandBar;
};
