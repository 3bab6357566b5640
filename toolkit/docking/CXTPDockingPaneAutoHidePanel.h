// The panel along one edge of the docking area that holds auto-hidden containers. Its window,
// tab strips and slide-out window come with the frame windows; here it takes part in layouts.
#pragma once

#include "platform/fw/CWnd.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"

class CXTPDockingPaneAutoHidePanel : public CWnd, public CXTPDockingPaneBase {
public:
    explicit CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* layout);
    // Both: the window's screen rectangle (CWnd) and the layout rectangle in screen terms.
    using CWnd::GetWindowRect;
    using CXTPDockingPaneBase::GetWindowRect;
    ~CXTPDockingPaneAutoHidePanel() override;

    void AddPane(CXTPDockingPaneBase* container);
    void Copy(CXTPDockingPaneAutoHidePanel* source, CXTPPaneToPaneMap* map);
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    const CXTPDockingPaneBaseList& GetContainers() const { return m_containers; }

    void OnChildContainerChanged(CXTPDockingPaneBase* child) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;
    void RemovePane(CXTPDockingPaneBase* container) override;
    BOOL IsEmpty() const override;
    HWND GetPaneHwnd() const override { return m_hWnd; }

private:
    int m_direction = kDockLeft;
    CXTPDockingPaneBaseList m_containers;
};
