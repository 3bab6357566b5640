// The frame around one or more panes: a caption band, a tab strip with a tab per pane, and
// the selected pane's content below. Windows exist only in the manager's live layout.
#pragma once

#include "platform/fw/COleDropTarget.h"
#include "platform/fw/CWnd.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"
#include "toolkit/docking/CXTPTabManager.h"

class CXTPDockingPane;

class CXTPDockingPaneTabbedContainer : public CWnd,
                                       public CXTPDockingPaneBase,
                                       public CXTPTabManager {
public:
    explicit CXTPDockingPaneTabbedContainer(CXTPDockingPaneLayout* layout);
    // Both: the window's screen rectangle (CWnd) and the layout rectangle in screen terms.
    using CWnd::GetWindowRect;
    using CXTPDockingPaneBase::GetWindowRect;
    ~CXTPDockingPaneTabbedContainer() override;

    // Selects the tab under OLE data dragged over the container; never accepts a drop.
    class CContainerDropTarget : public COleDropTarget {
    public:
        explicit CContainerDropTarget(CXTPDockingPaneTabbedContainer* container)
            : m_container(container) {}
        DWORD OnDragOver(CWnd* window, IDataObject* data, DWORD keyState, POINT point) override;

    private:
        CXTPDockingPaneTabbedContainer* m_container;
    };

    virtual void SelectPane(CXTPDockingPane* pane, BOOL setFocus = TRUE);
    virtual void OnCaptionLButtonDown(CPoint screenPoint);
    // Whether a drag at the screen point joins this container (rect: its screen rectangle,
    // cut as the test goes).
    virtual BOOL CanAttachAt(CRect& rect, CPoint point);
    virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* button);
    virtual void Copy(CXTPDockingPaneTabbedContainer* source, CXTPPaneToPaneMap* map,
                      DWORD optionMask);

    void AddPane(CXTPDockingPane* pane);
    void InitFromPane(CXTPDockingPane* pane, CWnd* site);
    void RefreshTabs();
    CXTPDockingPane* GetPaneAt(int tabIndex) const;
    CXTPDockingPane* GetSelected() const { return m_selectedPane; }
    const CXTPDockingPaneList& GetPanes() const { return m_panes; }
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    int HitTest(CPoint point) const;
    BOOL IsCaptionVisible() const;
    BOOL IsTabsVisible() const;
    BOOL IsInAutoHideWindow() const;
    BOOL IsActive() const { return m_active; }
    void SetActive(BOOL active) { m_active = active; }
    void SetShowCaption(BOOL show);
    BOOL GetShowCaption() const { return m_showCaption; }
    CString GetSelectedTitle() const;
    void SwapPanes(CXTPDockingPane* a, CXTPDockingPane* b);
    void AdjustMinMaxInfo(XTPMinMax& info, BOOL captionOnly) const;
    void BringIntoView();
    // The tooltip of the caption button under a client point: the button's string; empty
    // when there is none or no button there.
    CString GetCaptionButtonTip(CPoint point, CRect* toolRect = nullptr,
                                int* toolId = nullptr) const;
    // Tips: a child window's first, then the caption buttons', then the tabs'.
    INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* info) const override;
    CContainerDropTarget* GetDropTarget() const { return m_dropTarget; }
    CXTPDockingPane* GetTrackingPane() const { return m_trackingPane; }

    // Pane base.
    BOOL ContainsPane(const CXTPDockingPaneBase* object) const override;
    void FindPanes(int type, CXTPDockingPaneBaseList& list) override;
    void GetMinMaxInfo(XTPMinMax& info) const override;
    void OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params) override;
    void UpdateFocusState() override;
    void SetDockingSite(CWnd* site) override;
    void OnParentContainerChanged(CXTPDockingPaneBase* parent) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;
    void RemovePane(CXTPDockingPaneBase* pane) override;
    BOOL IsEmpty() const override { return m_panes.empty(); }
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* button) override;
    HWND GetPaneHwnd() const override { return m_hWnd; }

    // Tab manager.
    void Reposition() override;
    void RedrawControl() override;
    CXTPTabPaintManager* GetPaintManager() const override;
    BOOL DrawIcon(CDC* dc, CPoint point, CXTPTabManagerItem* item, BOOL draw,
                  CSize& size) const override;
    // A pane's tab icon in a strip: hot, checked, normal or disabled by the item's state.
    static BOOL DrawPaneTabIcon(const CXTPTabManager* strip, CDC* dc, CPoint point,
                                CXTPTabManagerItem* item, BOOL draw, CSize& size);

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnCaptureChanged(CWnd* window);
    LRESULT OnRButtonDownMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateContainerWindow();
    // Focus to the selected pane's content (the container without one), then every
    // container's active state.
    void FocusSelected();
    // The caption button under a client point, or none.
    CXTPDockingPaneCaptionButton* CaptionButtonAt(CPoint point) const;
    // Lays the site out at once, as direct mouse interaction does.
    void RecalcSiteNow();
    // The default handling of the current message, unless the window went away meanwhile.
    void DefaultIfAlive(HWND self);

    BOOL m_active = FALSE;
    BOOL m_showCaption = TRUE;
    int m_lockCount = 0;
    CXTPDockingPane* m_selectedPane = nullptr;
    CXTPDockingPane* m_trackingPane = nullptr;
    std::vector<CRect> m_tabRects;
    CXTPDockingPaneList m_panes;
    CContainerDropTarget* m_dropTarget = nullptr;
};
