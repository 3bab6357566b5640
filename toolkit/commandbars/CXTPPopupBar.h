// The popup menu: a top-most, non-activating window beside or below the control that opened
// it, flipped and scrolled to fit the work area, animated, shadowed, tracking until a command
// runs or the user clicks elsewhere. The popup toolbar is the same laid out as a toolbar.
#pragma once

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/PopupPlacement.h"

class CXTPToolBar;

class CXTPPopupBar : public CXTPCommandBar {
    DECLARE_DYNCREATE(CXTPPopupBar)

public:
    // Animation kinds (the host's "Animation" option also has 0 system and 1 random).
    static constexpr int kAnimateSlide = 2;
    static constexpr int kAnimateUnfold = 3;
    static constexpr int kAnimateFade = 4;
    static constexpr int kAnimateNone = 5;
    static constexpr int kMinimumWidth = 22;
    static constexpr int kIdExpandButton = 9402;
    // Hover test of the tear-off gripper.
    static constexpr UINT_PTR kTimerTearOffGripper = 5003;
    static constexpr UINT kTearOffGripperDelay = 80;

    class CXTPControlExpandButton;

    CXTPPopupBar();
    ~CXTPPopupBar() override;

    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* commandBars);

    BOOL DestroyWindow() override;
    void DelayRedraw() override;
    BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL keyboard = FALSE) override;
    BOOL SetSelected(int selected, BOOL keyboard = FALSE) override;
    BOOL Popup(CXTPControlPopup* control, BOOL keyboard = FALSE) override;
    BOOL IsVisible() const override;
    void OnRecalcLayout() override;
    CXTPCommandBar* GetParentCommandBar() const override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void DrawCommandBar(CDC* dc) override;
    void DelayLayout() override;
    void Copy(CXTPCommandBar* source, BOOL recursive = FALSE) override;
    CXTPCommandBar* Clone(BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;
    // Appended.
    virtual void UpdateShortcuts();
    virtual void UpdateDirection();

    int OnHookKeyDown(UINT key) override;

    // Rarely used controls: which hide behind the expand button, and showing them.
    void UpdateExpandingState();
    void ExpandBar();
    BOOL IsExpanded() const { return m_expanded; }
    BOOL IsExpandButtonShown() const { return m_expandButtonShown; }

    // Tearing off: a gripper above the items drags the popup's controls out into a floating
    // toolbar of the host ("TearOffCaption", bar id "TearOffId", width "TearOffWidth").
    void SetTearOffPopup(const CString& caption, UINT barId, int width = 0);
    BOOL IsTearOffPopup() const { return m_tearOffPopup; }
    const CString& GetTearOffCaption() const { return m_tearOffCaption; }
    UINT GetTearOffId() const { return m_tearOffId; }
    int GetTearOffWidth() const { return m_tearOffWidth; }
    const CRect& GetTearOffGripper() const { return m_tearOffGripper; }
    BOOL IsGripperHot() const { return m_gripperHot; }
    BOOL IsTearOffDragging() const { return m_tearOffDragging; }
    // The bar of the running drag; null while the popup is inside and after the drag.
    CXTPToolBar* GetTornOffBar() const { return m_tornOffBar; }
    // Shows the popup (inside) or hides it and shows, makes or moves the torn-off bar.
    void TearOff(BOOL inside, CPoint screenPoint);

    void AdjustPosition(CSize size);
    int GetAnimationType() const;
    // The kind for the host's "Animation" option: 0 the system's, 1 random, 2-5 as they are.
    static int ChooseAnimation(int option);
    // Lays the items out scrolled, from the top or from the bottom.
    void LayoutScrolled(CSize size, BOOL fromBottom, BOOL redraw);
    // The modal loop of a host-less popup: runs until the popup stops tracking. FALSE when
    // it ended on WM_QUIT (posted again) or a failed GetMessage.
    BOOL PumpTrackingMessages();
    // Tests place popups on a work area of their own; null uses the monitors'.
    static const CRect* SetWorkAreaOverride(const CRect* workArea);

    CXTPControl* GetControlPopup() const { return m_controlPopup; }
    void SetPopupOrigin(CPoint point) { m_popupOrigin = point; }
    CPoint GetPopupOrigin() const { return m_popupOrigin; }
    void SetExcludeRect(const CRect& rect) { m_exclude = rect; }
    const CRect& GetExcludeRect() const { return m_exclude; }
    int GetDirection() const { return m_direction; }
    // A popup without a control opens rightwards (0) or leftwards (kPopupLeft).
    void SetDirection(int direction) { m_direction = direction; }
    BOOL IsScrolling() const { return m_scrolling; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetEndPosition() const { return m_endPosition; }
    const CRect& GetScrollDownArea() const { return m_scrollDown.rect; }
    const CRect& GetScrollUpArea() const { return m_scrollUp.rect; }
    BOOL GetShowShadow() const { return m_showShadow; }
    void SetShowShadow(BOOL show) { m_showShadow = show; }
    BOOL GetKeepOtherTracking() const { return m_keepOtherTracking; }
    void SetKeepOtherTracking(BOOL keep) { m_keepOtherTracking = keep; }
    CRect m_borders{2, 4, 2, 4};

protected:
    struct ScrollArea {
        CRect rect;
        UINT_PTR running = 0;
        CXTPCommandBar* owner = nullptr;
        UINT_PTR timerId = 0;
    };

    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL CreatePopupWindow();
    void Animate();
    void CastShadow();
    void TrackScrollArea(ScrollArea& area, CPoint point);
    // The gripper is offered outside customise mode only.
    BOOL HasTearOffGripper() const;
    int TearOffGripperHeight(CDC* dc);
    void TrackTearOffGripper(CPoint point);
    void OnTearOffTimer();
    void TrackTearOff();
    void MoveTornOffBar(CPoint screenPoint);
    // What a layout pass measures with; the bar is in layout while it lives.
    class CLayoutPass;

    CXTPControl* m_controlPopup = nullptr;
    CPoint m_popupOrigin{0, 0};
    CRect m_exclude;
    int m_direction = 0;
    BOOL m_inLayout = FALSE;
    BOOL m_expandButtonShown = FALSE;
    BOOL m_expanded = FALSE;
    BOOL m_animateExpansion = FALSE;
    BOOL m_tearOffPopup = FALSE;
    CRect m_tearOffGripper;
    BOOL m_gripperHot = FALSE;
    BOOL m_tearOffDragging = FALSE;
    CSize m_tornOffSize{0, 0};
    CXTPToolBar* m_tornOffBar = nullptr;  // in the host's list, not owned
    CString m_tearOffCaption;
    UINT m_tearOffId = 0;
    int m_tearOffWidth = 0;
    BOOL m_showShadow = TRUE;
    BOOL m_keepOtherTracking = FALSE;
    BOOL m_scrolling = FALSE;
    int m_firstVisible = 0;
    int m_endPosition = 0;
    ScrollArea m_scrollDown;
    ScrollArea m_scrollUp;
};

class CXTPPopupToolBar : public CXTPPopupBar {
    DECLARE_DYNCREATE(CXTPPopupToolBar)

public:
    CXTPPopupToolBar();
    static CXTPPopupToolBar* CreatePopupToolBar(CXTPCommandBars* commandBars);
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    CXTPCommandBar* Clone(BOOL recursive = FALSE) override;
};
