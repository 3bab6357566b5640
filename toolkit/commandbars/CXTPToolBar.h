// The dockable bar of command controls: built from a toolbar resource, lying in a row of a
// frame-edge dock bar or floating in a window of its own, with an expand button ("Toolbar
// Options") and, floating, a close button.
#pragma once

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"

class CXTPDockBar;
class CXTPDockContext;

// Docking flags (the bar's "Flags").
constexpr DWORD xtpFlagAlignTop = 0x01;
constexpr DWORD xtpFlagAlignBottom = 0x02;
constexpr DWORD xtpFlagAlignLeft = 0x04;
constexpr DWORD xtpFlagAlignRight = 0x08;
constexpr DWORD xtpFlagAlignAny = 0x0F;
constexpr DWORD xtpFlagFloating = 0x10;
constexpr DWORD xtpFlagHideWrap = 0x20;
constexpr DWORD xtpFlagStretched = 0x40;

// Layout mode bits of the bars' layout operations.
constexpr DWORD XTP_LM_STRETCH = 0x01;
constexpr DWORD XTP_LM_HORZ = 0x02;
constexpr DWORD XTP_LM_MRUWIDTH = 0x04;
constexpr DWORD XTP_LM_HORZDOCK = 0x08;
constexpr DWORD XTP_LM_VERTDOCK = 0x10;
constexpr DWORD XTP_LM_LENGTHY = 0x20;
constexpr DWORD XTP_LM_COMMIT = 0x40;
constexpr DWORD XTP_LM_HIDEWRAP = 0x80;

// Resource type of toolbar resources and the special control ids.
constexpr UINT XTP_RT_TOOLBAR = 241;
constexpr UINT XTP_ID_TOOLBAR_EXPAND = 9400;
constexpr UINT XTP_ID_TOOLBAR_HIDE = 9401;
// Caption of a floating bar's window style bit.
constexpr DWORD XTP_FLOATING_STYLE_BIT = 0x100;
// Room the expand button takes at the end of a docked bar.
constexpr int XTP_EXPAND_BUTTON_ROOM = 11;

class CXTPToolBar : public CXTPCommandBar {
    DECLARE_DYNCREATE(CXTPToolBar)

public:
    class CXTPControlExpandButton;
    class CXTPControlButtonCustomize;
    class CXTPControlButtonHide;

    CXTPToolBar();
    ~CXTPToolBar() override;

    // Plain child-window creation (a bar inside a dialog or a test window).
    virtual BOOL Create(CWnd* parent, const CRect& rect, UINT id = 0);
    BOOL LoadToolBar(UINT id, BOOL loadIcons = TRUE) override;
    void SetVisible(BOOL visible) override;
    BOOL IsVisible() const override;
    BOOL SetPosition(XTPBarPosition position) override;
    void OnRecalcLayout() override;
    int OnHookKeyDown(UINT key) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void Copy(CXTPCommandBar* source, BOOL recursive = FALSE) override;
    CXTPCommandBar* Clone(BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;
    // Appended operations.
    virtual CSize CalcDockingLayout(int length, DWORD mode, int width = 0);
    virtual void ResetToolBar();
    virtual BOOL SetDockingState(CWnd* site, BOOL floating);

    // Creates the dock context when missing and stores the docking flags.
    void EnableDocking(DWORD flags);
    BOOL SetButtons(const UINT* ids, int count);
    void OnSetPreviewMode(BOOL preview);
    // Builds the add-or-remove check list of this bar into the popup.
    void FillCustomizePopup(CXTPCommandBar* popup);
    // Appends copies of the controls hidden only for lack of room (hide flags exactly 2),
    // shown and without a group start.
    void AddHiddenControlsTo(CXTPCommandBar* popup);

    CXTPDockBar* GetDockBar() const { return m_dockBar; }
    void SetDockBar(CXTPDockBar* dockBar) { m_dockBar = dockBar; }
    CXTPDockContext* GetDockContext() const { return m_dockContext; }
    BOOL IsBuiltIn() const { return m_builtIn; }
    void SetBuiltIn(BOOL builtIn) { m_builtIn = builtIn; }
    BOOL IsTearOff() const { return m_tearOff; }
    void SetTearOff(BOOL tearOff) { m_tearOff = tearOff; }
    void SetCloseable(BOOL closeable) { m_closeable = closeable; }
    BOOL IsCloseable() const { return m_closeable; }
    void SetContextMenuPresent(BOOL present) { m_contextMenuPresent = present; }
    BOOL IsFloating() const { return m_barPosition == kBarFloating; }
    BOOL IsDocked() const { return m_dockBar != nullptr; }
    // The bar's preferred position: the docking flags allow dragging it.
    BOOL IsDraggable() const { return (m_flags & 0x1F) != 0; }
    // The expand and close buttons, created on demand as temporary controls; null when absent.
    CXTPControl* FindSpecialControl(UINT id) const;
    CXTPControl* GetSpecialControl(UINT id);

protected:
    LRESULT OnNcCreateBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseActivateBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcActivateBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTestBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDownBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDownBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClkBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDownBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocusBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursorBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseBar(WPARAM, LPARAM) { return 0; }
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The bar's border widths with the gripper added.
    CRect GetDockedBorders(CDC* dc);
    void HideSpecialControl(UINT id);

    CXTPDockBar* m_dockBar = nullptr;  // not owned
    CXTPDockContext* m_dockContext = nullptr;  // owned
    BOOL m_builtIn = TRUE;
    BOOL m_tearOff = FALSE;
    BOOL m_visibleBeforePreview = FALSE;
    BOOL m_inPreview = FALSE;
};

// The arrow at the end of a docked bar (in the caption of a floating one) that opens the
// "Toolbar Options" popup.
class CXTPToolBar::CXTPControlExpandButton : public CXTPControlPopup {
public:
    CXTPControlExpandButton();
    void SetRect(const CRect& rect) override;
    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    BOOL OnSetPopup(BOOL popup) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
    BOOL GetHasHiddenControls() const { return m_hasHiddenControls; }
    // TRUE when a control of the bar is hidden only for lack of room.
    BOOL UpdateHasHiddenControls();

protected:
    BOOL m_hasHiddenControls = FALSE;
};

// A check item of the add-or-remove list (with a target) or the "Reset" item (with a bar).
class CXTPToolBar::CXTPControlButtonCustomize : public CXTPControlButton {
public:
    CXTPControlButtonCustomize() = default;
    ~CXTPControlButtonCustomize() override;
    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void OnExecute() override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;

    // The item keeps a reference on its target.
    void SetTarget(CXTPControl* target);
    CXTPControl* GetTarget() const { return m_target; }
    void SetBarToReset(CXTPToolBar* bar) { m_barToReset = bar; }
    CXTPToolBar* GetBarToReset() const { return m_barToReset; }

protected:
    CXTPControl* m_target = nullptr;  // one reference
    CXTPToolBar* m_barToReset = nullptr;  // not counted
};

// The close button in a floating bar's caption.
class CXTPToolBar::CXTPControlButtonHide : public CXTPControlButton {
public:
    CXTPControlButtonHide();
    void SetBeginGroup(BOOL) override {}
    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void OnExecute() override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
