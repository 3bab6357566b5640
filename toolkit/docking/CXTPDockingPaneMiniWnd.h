// A floating frame holding floated panes: one top splitter container with tabbed containers
// inside. Its window half (the tool window, themed caption, collapse) comes with the frame
// windows; here it takes part in layouts: copying, storing, loading and removal.
#pragma once

#include "platform/fw/CWnd.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"

class CXTPDockingPaneSplitterContainer;

class CXTPDockingPaneMiniWnd : public CWnd, public CXTPDockingPaneBase {
public:
    explicit CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* layout);
    // Both: the window's screen rectangle (CWnd) and the layout rectangle in screen terms.
    using CWnd::GetWindowRect;
    using CXTPDockingPaneBase::GetWindowRect;
    ~CXTPDockingPaneMiniWnd() override;

    virtual void Copy(CXTPDockingPaneMiniWnd* source, CXTPPaneToPaneMap* map);

    // Puts object (a pane is wrapped into a tabbed container first) into a new top splitter.
    void Init(CXTPDockingPaneBase* object, const RECT& screenRect);
    void UpdateCaption();
    CXTPDockingPaneSplitterContainer* GetTopContainer() const { return m_topContainer; }
    void SetTopContainer(CXTPDockingPaneSplitterContainer* container);
    BOOL IsCollapsed() const { return m_collapsed; }
    int GetExpandedHeight() const { return m_expandedHeight; }
    BOOL IsCloseEnabled() const { return m_closeEnabled; }

    void OnChildContainerChanged(CXTPDockingPaneBase* child) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;
    void RemovePane(CXTPDockingPaneBase* child) override;
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* button) override;

private:
    CXTPDockingPaneSplitterContainer* m_topContainer = nullptr;
    BOOL m_closeEnabled = FALSE;
    int m_expandedHeight = 0;
    int m_stepCount = 8;
    int m_currentStep = 0;
    int m_countdown = 0;
    BOOL m_collapsed = FALSE;
    BOOL m_animating = FALSE;
};
