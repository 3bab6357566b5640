// The common part of layout objects: construction into a layout, defaults of the virtual
// operations and the docking size every object stores.
#include "toolkit/docking/CXTPDockingPaneBase.h"

#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/common/CXTPPropExchange.h"

#include <cstdio>

// Gives layout objects their shared behaviour: joining a layout, defaults for the virtual
// operations, and the storing of docking sizes and object lists. An object reaches the manager and
// the paint manager through m_layout and gets null when a link is absent. In stored data objects
// are named by layout index: StoreIndexList writes the indices, LoadIndexList reads them back and
// XTPLookUpPane turns an index into an object.
CXTPDockingPaneBase::CXTPDockingPaneBase(int type, CXTPDockingPaneLayout* layout)
    : m_layout(layout), m_type(type)
{
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        m_dockingSite = manager->GetSite();
    if (m_layout)
        m_layout->AddObject(this);
}

// The caption buttons go with their array.
CXTPDockingPaneBase::~CXTPDockingPaneBase() = default;

void CXTPDockingPaneBase::RedrawPane()
{
    // InvalidateRect with a null handle would repaint every window on the desktop, hence the test.
    if (HWND hwnd = GetPaneHwnd())
        ::InvalidateRect(hwnd, nullptr, FALSE);
}

void CXTPDockingPaneBase::FindPanes(int type, CXTPDockingPaneBaseList& list)
{
    if (m_type == type)
        list.push_back(this);
}

void CXTPDockingPaneBase::GetMinMaxInfo(XTPMinMax& info) const
{
    info = XTPMinMax();
}

void CXTPDockingPaneBase::OnSizeParent(CWnd* /*site*/, CRect rect, XTPSizeParentParams* params)
{
    m_windowRect = rect;
    if (params)
        params->rect = rect;
}

BOOL CXTPDockingPaneBase::DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* /*map*/)
{
    ExchangeDockingSize(px);
    return TRUE;
}

// The copy takes its docking site from the target layout's manager and has no parent container
// yet. The map entry allows references to the old object to be translated to the copy.
CXTPDockingPaneBase* CXTPDockingPaneBase::Clone(CXTPDockingPaneLayout* layout,
                                                CXTPPaneToPaneMap* map, DWORD /*flags*/)
{
    CXTPDockingPaneBase* copy = NewCopyIn<CXTPDockingPaneBase>(layout, map);
    copy->m_dockingSize = m_dockingSize;
    copy->m_windowRect = m_windowRect;
    return copy;
}

CXTPDockingPaneBase* CXTPDockingPaneBase::NewObjectIn(CXTPDockingPaneLayout* layout, int type)
{
    return layout->GetManager()->OnCreatePane(type, layout);
}

// Layout indices must be assigned beforehand. Objects with indices 3 and 5 give Panes = 2, Pane-1
// = 3 and Pane-2 = 5; a null object or an index still at 0 is written as 0, which ends the list on
// reading.
void CXTPDockingPaneBase::StoreIndexList(CXTPPropExchange* px, const CXTPDockingPaneBaseList& objects)
{
    int count = static_cast<int>(objects.size());
    ExchangeInt(px, "Panes", &count);
    char name[32];
    for (int k = 0; k < count; ++k) {
        int index = XTPPaneIndex(objects[k]);
        std::snprintf(name, sizeof(name), "Pane-%d", k + 1);
        ExchangeInt(px, name, &index);
    }
}

// The closing 0 stays in the result, and XTPLookUpPane finds nothing for it. With Panes = 1000 and
// only Pane-1 = 3 present, the result is 3, 0.
std::vector<int> CXTPDockingPaneBase::LoadIndexList(CXTPPropExchange* px)
{
    int count = 0;
    ExchangeIntDefault(px, "Panes", &count, 0);
    std::vector<int> indices;
    char name[32];
    for (int k = 0; k < count; ++k) {
        int index = 0;
        std::snprintf(name, sizeof(name), "Pane-%d", k + 1);
        ExchangeIntDefault(px, name, &index, 0);
        indices.push_back(index);
        if (index == 0)
            break;  // names nothing: the caller fails; a huge count costs no more reads
    }
    return indices;
}

BOOL CXTPDockingPaneBase::IsEmpty() const
{
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    return m_type == kDockingTypeClient && manager && manager->IsClientHidden();
}

CRect CXTPDockingPaneBase::GetWindowRect() const
{
    CRect rect = m_windowRect;
    // Two points passed together are treated as a rectangle, so a mirrored site still yields left
    // before right. Without a site window the stored coordinates are returned unconverted.
    if (m_dockingSite && m_dockingSite->GetSafeHwnd())
        ::MapWindowPoints(m_dockingSite->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

CXTPDockingPaneManager* CXTPDockingPaneBase::GetDockingPaneManager() const
{
    return m_layout ? m_layout->GetManager() : nullptr;
}

CXTPDockingPanePaintManager* CXTPDockingPaneBase::GetPaintManager() const
{
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    return manager ? manager->GetPaintManager() : nullptr;
}

XTPSplitterChild CXTPDockingPaneBase::GetSplitterChild() const
{
    XTPSplitterChild child;
    child.dockingSize = m_dockingSize;
    GetMinMaxInfo(child.minMax);
    const CXTPDockingPaneBase* client = m_layout ? m_layout->GetClient() : nullptr;
    child.containsClient = client && ContainsPane(client);
    return child;
}

void CXTPDockingPaneBase::DelayRecalcSite() const
{
    if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
        manager->DelayRecalcSite(m_dockingSite);
}

// Serves both directions: storing writes the present values, loading replaces them, and a missing
// entry sets 0.
void CXTPDockingPaneBase::ExchangeDockingSize(CXTPPropExchange* px)
{
    int cx = m_dockingSize.cx, cy = m_dockingSize.cy;
    ExchangeIntDefault(px, "DockingCX", &cx, 0);
    ExchangeIntDefault(px, "DockingCY", &cy, 0);
    m_dockingSize = CSize(cx, cy);
}

CXTPDockingPaneBase* XTPLookUpPane(const CXTPPaneIndexMap* map, int index, int type)
{
    // Index 0 stands for no object, so a map of 4 entries accepts 1 to 3.
    if (!map || index <= 0 || index >= static_cast<int>(map->size()))
        return nullptr;
    CXTPDockingPaneBase* object = (*map)[index];
    if (!object || (type >= 0 && object->GetType() != type))
        return nullptr;
    return object;
}
