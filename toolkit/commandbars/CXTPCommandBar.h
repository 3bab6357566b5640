// The window common to every bar: its controls, the selected and opened control, tracking by
// keyboard and mouse, building from a menu, command-state updates and drawing.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/fw/CWnd.h"
#include "toolkit/common/CXTPHookManager.h"
#include "toolkit/commandbars/XTPCommandBarDefs.h"

class CDC;
class CMenu;
class CXTPCommandBars;
class CXTPControl;
class CXTPControlPopup;
class CXTPControls;
class CXTPImageManager;
class CXTPPaintManager;
class CXTPPropExchange;
struct XTPCommandBarsExchangeContext;
struct IAccessible;

class CXTPCommandBar : public CWnd, public CXTPHookManagerHookAble {
    DECLARE_DYNCREATE(CXTPCommandBar)

public:
    class CXTPCommandBarCmdUI;

    // Pending bits.
    static constexpr DWORD kPendingLayout = 0x1;
    static constexpr DWORD kPendingRedraw = 0x2;
    static constexpr int kDefaultMruWidth = 32767;
    static constexpr DWORD kStyleGripper = 0x00400000;

    CXTPCommandBar();
    ~CXTPCommandBar() override;
    // The last release destroys the window first.
    void OnFinalRelease() override;

    // Virtual operations after the window's, in their fixed order.
    virtual void DelayRedraw();
    virtual BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL keyboard = FALSE);
    virtual BOOL SetSelected(int selected, BOOL keyboard = FALSE);
    virtual BOOL LoadToolBar(UINT id, BOOL loadIcons = TRUE);
    virtual BOOL Popup(CXTPControlPopup* control, BOOL keyboard = FALSE);
    virtual void SetVisible(BOOL visible);
    virtual BOOL IsVisible() const;
    virtual BOOL SetPosition(XTPBarPosition position);
    virtual BOOL IsCustomizable() const { return m_customizable; }
    virtual void OnRecalcLayout();
    virtual CXTPCommandBar* GetParentCommandBar() const;
    virtual BOOL IsDialogBar() const { return FALSE; }
    virtual void DoPropExchange(CXTPPropExchange* px);
    virtual int OnHookKeyDown(UINT key);
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    virtual BOOL ProcessSpecialKey(int action);
    virtual void DrawCommandBar(CDC* dc);
    virtual void DelayLayout();
    virtual void Copy(CXTPCommandBar* source, BOOL recursive = FALSE);
    // 1 inside the bar, 0 outside (the dialog bar also answers -2).
    virtual int IsPointInBar(CPoint screenPoint) const;
    // Persistence: lists this bar and the popup bars of its controls, numbering popup bars from
    // counter; after loading, links the popup controls to their bars.
    virtual void GenerateCommandBarList(DWORD& counter, XTPCommandBarsExchangeContext* context);
    virtual void RestoreCommandBarList(XTPCommandBarsExchangeContext* context);
    virtual void OnUpdateCmdUI(BOOL disableIfNoHandler = TRUE);
    virtual CXTPCommandBar* Clone(BOOL recursive = FALSE);

    int OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                      LRESULT& result) override;
    // The control under the point as a tool: its id (-1 none) and, in info, its tip.
    INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* info) const override;

    // Hierarchy and services.
    CXTPCommandBar* GetTopLevelBar() const;
    CXTPCommandBars* GetCommandBars() const;
    void SetCommandBars(CXTPCommandBars* commandBars) { m_commandBars = commandBars; }
    CWnd* GetSite() const;
    CWnd* GetCommandWindow() const;
    void SetCommandWindow(CWnd* window) { m_commandWindow = window; }
    CWnd* GetOwnerWindow() const { return m_owner; }
    void SetOwner(CWnd* owner) { m_owner = owner; }
    CXTPPaintManager* GetPaintManager() const;
    CXTPImageManager* GetImageManager() const;
    void SetImageManager(CXTPImageManager* manager);
    BOOL IsCustomizeMode() const;
    CXTPControls* GetControls() const { return m_controls; }
    CXTPControl* GetControl(int index) const;
    int GetControlCount() const;
    int GetDefaultItem(BOOL byPosition) const;
    void InvalidateParents();
    BOOL IsRTL() const;
    BOOL IsVerticalPosition() const;

    // Metrics the paint manager asks for.
    CSize GetIconSize() const;
    CSize GetButtonSize() const;
    int GetShowTextBelowIcons() const;
    void SetIconSize(CSize size) { m_iconSize = size; }
    void SetButtonSize(CSize size) { m_buttonSize = size; }

    // Plain members.
    XTPBarType GetType() const { return m_barType; }
    XTPBarPosition GetPosition() const { return m_barPosition; }
    int GetSelectedIndex() const { return m_selected; }
    CXTPControl* GetSelectedControl() const;
    int GetPopupedIndex() const { return m_popuped; }
    int GetTrackingMode() const { return m_tracking; }
    BOOL IsTrackingMode() const { return m_tracking != kTrackingOff; }
    BOOL IsKeyboardSelection() const { return m_keyboardSelection; }
    BOOL GetAnimateNextPopup() const { return m_animateNextPopup; }
    void SetAnimateNextPopup(BOOL animate) { m_animateNextPopup = animate; }
    UINT GetBarID() const { return m_barId; }
    void SetBarID(UINT id) { m_barId = id; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style) { m_barStyle = style; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title);
    int GetMRUWidth() const { return m_mruWidth; }
    void SetMRUWidth(int width) { m_mruWidth = width; }
    void SetActiveEdit(CXTPControl* edit) { m_activeEdit = edit; }
    CXTPControl* GetActiveEdit() const { return m_activeEdit; }
    // The window that had the focus when tracking began (its caret is hidden meanwhile); an
    // edit field hands the focus back to it.
    HWND GetRememberedFocus() const { return m_caretWindow; }
    void SetRememberedFocus(HWND window) { m_caretWindow = window; }
    BOOL GetTracksRightButton() const { return m_rightButton; }
    void SetTracksRightButton(BOOL right) { m_rightButton = right; }
    BOOL GetNoCommandUpdates() const { return m_noUpdates; }
    void SetNoCommandUpdates(BOOL none) { m_noUpdates = none; }
    void SetCustomizable(BOOL customizable) { m_customizable = customizable; }
    BOOL GetCloseable() const { return m_closeable; }
    BOOL GetContextMenuPresent() const { return m_contextMenuPresent; }
    void SetChosenCommand(int* chosen) { m_chosenCommand = chosen; }
    int* GetChosenCommand() const { return m_chosenCommand; }
    DWORD GetPendingFlags() const { return m_pending; }
    void LockRedraw() { ++m_redrawLock; }
    void UnlockRedraw();

    BOOL LoadMenu(CMenu* menu, BOOL removeExisting = TRUE);
    BOOL SetPopuped(int index, BOOL keyboard = FALSE);
    int FindAccelControl(char character, BOOL& ambiguous) const;
    void SetStatusText(CXTPControl* control);
    // The accessibility object of the bar (made on first use, counted through the bar).
    IAccessible* GetAccessible();

    // The drop side of a customisation drag. A zero drop effect refuses the bar as target.
    DWORD OnCustomizeDragEnter(CXTPControl* control, CPoint point);
    DWORD OnCustomizeDragOver(CXTPControl* control, CPoint point);
    void OnCustomizeDragLeave();
    void OnCustomizeDrop(CXTPControl* control, DWORD& dropEffect, CPoint point, CPoint start);
    // Where a control dropped at point would go: position -1 on an empty bar.
    void FindDropIndex(CXTPControl* control, CPoint point, CRect& marker, int& position,
                       BOOL& after, BOOL* verticalMarker = nullptr) const;
    const CRect& GetInsertionMarker() const { return m_insertionMarker; }
    BOOL IsVerticalMarker() const { return m_verticalMarker; }
    // Bars laid out top to bottom: left and right docked bars and popups.
    BOOL IsVerticalBar() const;

protected:
    // Window messages of every bar.
    int OnCreate(LPCREATESTRUCTA create);
    void OnDestroy();
    void OnPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    LRESULT OnRButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTestBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDownBar(WPARAM wParam, LPARAM lParam);
    // The site frame while it runs context help, else null.
    BOOL IsSiteInHelpMode() const;
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Clears the selection when the mouse leaves an idle bar.
    void ClearSelectionOnLeave();
    void UpdateDocTemplateControls();
    void RedrawNowIfPending();
    void RaiseFocusEvent(int index);
    void ReleaseAccessible();
    // Customise mode: the marks of the drag control and the insertion marker.
    void DrawCustomizeMarks(CDC* dc);
    // A press with Alt held drags the control as in customise mode, where the site offers
    // customising; TRUE when it did.
    BOOL QuickCustomizeDrag(CXTPControl* control, CPoint point);
    // The right button in customise mode: the control under the point becomes the drag
    // control and the customisation window shows its context popup there.
    void OnCustomizeRButtonDown(CPoint point);

    int m_mruWidth = kDefaultMruWidth;
    int m_selected = -1;
    int m_popuped = -1;
    HWND m_caretWindow = nullptr;
    UINT m_barId = 0;
    BOOL m_visible = TRUE;
    int m_tracking = kTrackingOff;
    CWnd* m_owner = nullptr;
    DWORD m_pending = 0;
    DWORD m_flags = 0;
    DWORD m_barStyle = 0;
    CString m_title;
    XTPBarType m_barType = kBarTypeNormal;
    CXTPControl* m_activeEdit = nullptr;
    CXTPControls* m_controls = nullptr;  // owned
    XTPBarPosition m_barPosition = kBarNone;
    CXTPCommandBars* m_commandBars = nullptr;
    CWnd* m_commandWindow = nullptr;
    CSize m_iconSize{0, 0};
    CSize m_buttonSize{0, 0};
    int m_textBelowIcons = 2;
    BOOL m_rightButton = FALSE;
    BOOL m_noUpdates = FALSE;
    BOOL m_keyboardSelection = FALSE;
    BOOL m_closeable = FALSE;
    BOOL m_customizable = TRUE;
    CRect m_insertionMarker;
    BOOL m_verticalMarker = FALSE;
    int* m_chosenCommand = nullptr;
    BOOL m_contextMenuPresent = TRUE;
    BOOL m_animateNextPopup = FALSE;
    int m_redrawLock = 0;
    CXTPPaintManager* m_paintManager = nullptr;  // own reference or none
    CXTPImageManager* m_imageManager = nullptr;  // own reference or none
    void* m_accessible = nullptr;  // owned accessibility object, made on first request

    friend class CXTPControls;
    friend class CXTPCommandBars;
    friend class CXTPControl;
};

// Holds the bar's redraw lock for a block; the bar redraws once when the last lock goes.
class XTPRedrawLock {
public:
    explicit XTPRedrawLock(CXTPCommandBar* bar) : m_bar(bar) { m_bar->LockRedraw(); }
    ~XTPRedrawLock() { m_bar->UnlockRedraw(); }
    XTPRedrawLock(const XTPRedrawLock&) = delete;
    XTPRedrawLock& operator=(const XTPRedrawLock&) = delete;

private:
    CXTPCommandBar* m_bar;
};
