// The panel along one edge of the docking area that holds auto-hidden containers as tabs, and
// the slide-out window that shows one of them from that edge.
#pragma once

#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/COleDropTarget.h"
#include "platform/fw/CWnd.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"
#include "toolkit/docking/CXTPTabManager.h"

#include <vector>

class CXTPDockingPane;
class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneTabbedContainer;

class CXTPDockingPaneAutoHideWnd : public CMiniFrameWnd {
public:
    static constexpr UINT_PTR kTimerWatch = 1;
    static constexpr UINT_PTR kTimerSlideOut = 2;
    static constexpr UINT_PTR kTimerSlideIn = 3;
    static constexpr UINT_PTR kTimerClose = 4;
    static constexpr int kSplitterWidth = 4;

    // Creates the window at the panel's edge and starts sliding it out.
    CXTPDockingPaneAutoHideWnd(CXTPDockingPaneAutoHidePanel* panel,
                               CXTPDockingPaneTabbedContainer* container);

    void GetMinMaxInfo(MINMAXINFO* info, BOOL addSplitter) const;
    void MoveToAnimationStep();
    void RecalcLayout() override;
    // Hides the window, hands the container back to the site and closes.
    void CloseWindow();
    CXTPDockingPaneManager* GetDockingPaneManager() const;
    // Where the edge may go (screen), and the edge's bar for the window rectangle in bar.
    BOOL GetSplitterLimits(CRect* limits, CRect* bar) const;
    void MoveSplitter(CRect rect, const CRect& area);

    CXTPDockingPaneTabbedContainer* GetContainer() const { return m_container; }
    void ForgetContainer() { m_container = nullptr; }
    void ForgetPanel() { m_panel = nullptr; }
    int GetStep() const { return m_step; }
    int GetSteps() const { return m_steps; }
    BOOL IsSlidingIn() const { return m_slidingIn; }
    int GetCountdown() const { return m_countdown; }
    CRect GetTargetRect() const { return m_targetRect; }
    HCURSOR GetEdgeCursor() const { return m_cursor; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void OnSlideTimer(UINT_PTR id);
    void CheckMouse();
    void OnPaintWindow();
    void OnEdgePress(CPoint point);
    // The screen rectangle of the layout's top container.
    CRect DockingArea() const;
    CWnd* Site() const;

    CXTPDockingPaneTabbedContainer* m_container;
    CXTPDockingPaneAutoHidePanel* m_panel;
    int m_side = kDockLeft;
    BOOL m_vertical = FALSE;
    int m_step = 0;
    int m_steps = 8;
    BOOL m_slidingIn = FALSE;
    CRect m_targetRect;
    int m_countdown = 0;
    BOOL m_resizing = FALSE;
    HCURSOR m_cursor = nullptr;
};

class CXTPDockingPaneAutoHidePanel : public CWnd, public CXTPDockingPaneBase {
public:
    class CAutoHidePanelTabManager : public CXTPTabManager {
    public:
        explicit CAutoHidePanelTabManager(CXTPDockingPaneAutoHidePanel* panel);
        CXTPTabPaintManager* GetPaintManager() const override;
        void RedrawControl() override;
        void Reposition() override {}
        int GetPosition() const override;
        BOOL DrawIcon(CDC* dc, CPoint point, CXTPTabManagerItem* item, BOOL draw,
                      CSize& size) const override;
        CRect m_rect;

    private:
        CXTPDockingPaneAutoHidePanel* m_panel;
    };

    // Slides out the pane whose tab is under OLE data dragged over the panel; never accepts
    // a drop.
    class CPanelDropTarget : public COleDropTarget {
    public:
        explicit CPanelDropTarget(CXTPDockingPaneAutoHidePanel* panel) : m_panel(panel) {}
        DWORD OnDragOver(CWnd* window, IDataObject* data, DWORD keyState, POINT point) override;

    private:
        CXTPDockingPaneAutoHidePanel* m_panel;
    };

    explicit CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* layout);
    // Both: the window's screen rectangle (CWnd) and the layout rectangle in screen terms.
    using CWnd::GetWindowRect;
    using CXTPDockingPaneBase::GetWindowRect;
    ~CXTPDockingPaneAutoHidePanel() override;

    BOOL Create(CWnd* site);
    // Takes the panel's strip off the frame rectangle (nothing when empty).
    void RepositionPanel(CWnd* site, CRect& frame, XTPSizeParentParams* params);
    void AddPane(CXTPDockingPaneBase* container);
    void Copy(CXTPDockingPaneAutoHidePanel* source, CXTPPaneToPaneMap* map);
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    const CXTPDockingPaneBaseList& GetContainers() const { return m_containers; }
    void ShowPane(CXTPDockingPane* pane, BOOL setFocus);
    void CloseActiveWindow(BOOL delayed = FALSE);
    CXTPDockingPane* HitTest(CPoint point) const;
    int GetPanelHeight() const;
    CXTPDockingPaneAutoHideWnd* GetActiveWindow() const { return m_activeWnd; }
    void OnWindowGone(CXTPDockingPaneAutoHideWnd* window);
    int GetStripCount() const { return static_cast<int>(m_strips.size()); }
    CPanelDropTarget* GetDropTarget() const { return m_dropTarget; }
    // The background and the tab strips, into dc over the client rectangle.
    void DrawPanel(CDC* dc, CRect client);

    void OnChildContainerChanged(CXTPDockingPaneBase* child) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;
    void RemovePane(CXTPDockingPaneBase* container) override;
    BOOL IsEmpty() const override;
    HWND GetPaneHwnd() const override { return m_hWnd; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    LRESULT OnRButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseHoverMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void RefreshTabs(CDC* dc, CRect rect);
    void DeleteStrips();
    // Slides out the pane whose tab is under the client point unless it is already out.
    void SlideOutAt(CPoint point);
    void DestroyPanelWindow();

    CXTPDockingPaneAutoHideWnd* m_activeWnd = nullptr;
    int m_direction = kDockLeft;
    CXTPDockingPaneBaseList m_containers;
    std::vector<CAutoHidePanelTabManager*> m_strips;
    CPanelDropTarget* m_dropTarget = nullptr;
};
