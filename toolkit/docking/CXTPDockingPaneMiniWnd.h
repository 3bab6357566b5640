// A floating frame holding floated panes: one top splitter container with tabbed containers
// inside, in a tool window that is either a plain mini frame or drawn by the pane theme, and
// that can collapse to its caption while the mouse is away.
#pragma once

#include "platform/fw/CMiniFrameWnd.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"

class CXTPDockingPaneSplitterContainer;

class CXTPDockingPaneMiniWnd : public CMiniFrameWnd, public CXTPDockingPaneBase {
public:
    static constexpr DWORD kFrameStyle = 0x80CC1100;
    static constexpr UINT_PTR kTimerCollapseWatch = 1;
    static constexpr UINT_PTR kTimerCollapseStep = 3;

    explicit CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* layout);
    // Both: the window's screen rectangle (CWnd) and the layout rectangle in screen terms.
    using CWnd::GetWindowRect;
    using CXTPDockingPaneBase::GetWindowRect;
    ~CXTPDockingPaneMiniWnd() override;

    virtual void Copy(CXTPDockingPaneMiniWnd* source, CXTPPaneToPaneMap* map);
    virtual BOOL Create(const RECT& screenRect);
    virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* button);
    using CMiniFrameWnd::Create;

    // Puts object (a pane is wrapped into a tabbed container first) into a new top splitter.
    void Init(CXTPDockingPaneBase* object, const RECT& screenRect);
    void UpdateCaption();
    CXTPDockingPaneSplitterContainer* GetTopContainer() const { return m_topContainer; }
    void SetTopContainer(CXTPDockingPaneSplitterContainer* container);
    BOOL IsCollapsed() const { return m_collapsed; }
    int GetExpandedHeight() const { return m_expandedHeight; }
    BOOL IsCloseEnabled() const { return m_closeEnabled; }
    int GetCurrentStep() const { return m_currentStep; }
    int GetCountdown() const { return m_countdown; }
    BOOL IsWatchWaiting() const { return m_watchWaiting; }
    BOOL IsAnimating() const { return m_animating; }
    BOOL IsThemed() const;
    void ApplyFrameTheme();
    void ToggleCollapse();
    void Collapse();
    void SetCollapseStep(BOOL toTop);
    void ExpandOnHover();
    // The frame's layout: the top container in the client area.
    void RecalcLayout() override;
    void RedrawPane() override;

    void OnChildContainerChanged(CXTPDockingPaneBase* child) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;
    void RemovePane(CXTPDockingPaneBase* child) override;
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* button) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnIdleUpdate() override;

private:
    void OnFrameTimer(UINT_PTR id);
    BOOL IsInUse() const;
    void ResumeCollapseWatch();
    static void AskForTheLeave(HWND under, BOOL client);
    void CloseAllPanes();
    int CollapsedHeight() const;
    // The caption band height of the themed frame.
    int ThemedCaptionHeight() const;

    CXTPDockingPaneSplitterContainer* m_topContainer = nullptr;
    BOOL m_closeEnabled = FALSE;
    int m_expandedHeight = 0;
    int m_stepCount = 8;
    int m_currentStep = 0;
    int m_countdown = 0;
    BOOL m_collapsed = FALSE;
    BOOL m_animating = FALSE;
    // The collapse watch stopped with the frame in use and waits to be told it is left.
    BOOL m_watchWaiting = FALSE;
};
