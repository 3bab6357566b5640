// Auto-hide panels in layouts: the containers they hold, copies, storing and loading.
#include "CXTPDockingPaneAutoHidePanel.h"

#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "toolkit/common/CXTPPropExchange.h"

#include <algorithm>

CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypeAutoHidePanel, layout)
{
}

CXTPDockingPaneAutoHidePanel::~CXTPDockingPaneAutoHidePanel()
{
    if (m_hWnd)
        DestroyWindow();
}

void CXTPDockingPaneAutoHidePanel::AddPane(CXTPDockingPaneBase* container)
{
    m_containers.push_back(container);
    container->SetParentContainer(this);
    container->SetDockingSite(m_dockingSite);
    DelayRecalcSite();
    container->OnParentContainerChanged(this);
    const HWND window = container->GetPaneHwnd();
    const HWND focus = ::GetFocus();
    if (window && focus && (focus == window || ::IsChild(window, focus)) && m_dockingSite)
        ::SetFocus(m_dockingSite->GetSafeHwnd());
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTPDockingPaneAutoHidePanel::RemovePane(CXTPDockingPaneBase* container)
{
    auto it = std::find(m_containers.begin(), m_containers.end(), container);
    if (it == m_containers.end())
        return;
    m_containers.erase(it);
    if (m_hWnd)
        Invalidate(FALSE);
    DelayRecalcSite();
    if (m_containers.empty() && m_hWnd)
        DestroyWindow();
    container->SetParentContainer(nullptr);
}

BOOL CXTPDockingPaneAutoHidePanel::IsEmpty() const
{
    for (const CXTPDockingPaneBase* container : m_containers)
        if (!container->IsEmpty())
            return FALSE;
    return TRUE;
}

void CXTPDockingPaneAutoHidePanel::OnChildContainerChanged(CXTPDockingPaneBase* /*child*/)
{
    // The slide-out window that shows a container closes when the containers change; panels
    // in layouts have none.
}

void CXTPDockingPaneAutoHidePanel::Copy(CXTPDockingPaneAutoHidePanel* source,
                                        CXTPPaneToPaneMap* map)
{
    m_direction = source->m_direction;
    m_dockingSite = source->m_dockingSite;
    const CXTPDockingPaneBaseList containers = source->m_containers;
    for (CXTPDockingPaneBase* container : containers)
        if (map || !container->IsEmpty())
            if (CXTPDockingPaneBase* clone = container->Clone(m_layout, map, 0))
                AddPane(clone);
}

CXTPDockingPaneBase* CXTPDockingPaneAutoHidePanel::Clone(CXTPDockingPaneLayout* layout,
                                                         CXTPPaneToPaneMap* map, DWORD /*flags*/)
{
    auto* copy = NewCopyIn<CXTPDockingPaneAutoHidePanel>(layout, map);
    copy->Copy(this, map);
    return copy;
}

BOOL CXTPDockingPaneAutoHidePanel::DoPropExchange(CXTPPropExchange* px,
                                                  const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    ExchangeInt(px, "Direction", &m_direction);
    if (px->IsStoring()) {
        StoreIndexList(px, m_containers);
        return TRUE;
    }
    // The side indexes the layout's four panels: one panel per side.
    if (m_direction < kDockLeft || m_direction > kDockBottom ||
        m_layout->GetAutoHidePanel(m_direction))
        return FALSE;
    for (int index : LoadIndexList(px)) {
        CXTPDockingPaneBase* container = XTPLookUpPane(map, index, kDockingTypeTabbedContainer);
        if (!container || container->GetContainer())
            return FALSE;
        AddPane(container);
    }
    m_layout->SetAutoHidePanel(m_direction, this);
    return TRUE;
}
