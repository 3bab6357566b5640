// Layouts: building, freeing and copying arrangements, the auto-hide side of an object, and
// the registry format they are stored in and loaded from.
#include "toolkit/docking/CXTPDockingPaneLayout.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "platform/fw/CWinApp.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPRegistryStore.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace {

// Builds, frees, copies and stores the object tree of a layout. Objects refer to each other by
// pointer, so copying translates pointers through a map from source to clone, and storing replaces
// them with numbers counted from 1. Loading therefore runs twice over the objects: once to create
// them, once to read their contents and links. Copying and loading both begin with Free. Save and
// Load only wrap DoPropExchange in a registry key.
constexpr const char* kLayoutsSection = "DockingPaneLayouts";

// The application's "DockingPaneLayouts" key, created when missing; null without an application.
HKEY OpenLayoutsKey()
{
    const CWinApp* app = AfxGetApp();
    // An empty registry key name would leave a gap in the path below, so it counts as having no
    // store.
    if (!app || app->m_pszRegistryKey.IsEmpty())
        return nullptr;
    CString path;
    path.Format("Software\\%s\\%s\\%s", app->m_pszRegistryKey.GetString(),
                app->m_pszProfileName.GetString(), kLayoutsSection);
    return XTPRegCreateKey(nullptr, path, kXTPKeyRead | kXTPKeyWrite);
}

// Numbers start at 1, matching the layout index: the first object in the list is stored under
// Pane-1.
CString ObjectSectionName(int index)
{
    CString name;
    name.Format("Pane-%d", index);
    return name;
}

}  // namespace

// A new layout is a horizontal splitter with the client as its only child. The manager's site must
// already be set, because it is passed on to the splitter here.
CXTPDockingPaneLayout::CXTPDockingPaneLayout(CXTPDockingPaneManager* manager) : m_manager(manager)
{
    m_client = manager->OnCreatePane(kDockingTypeClient, this);
    m_topContainer = static_cast<CXTPDockingPaneSplitterContainer*>(
        manager->OnCreatePane(kDockingTypeSplitterContainer, this));
    m_topContainer->Init(m_client, TRUE, manager->GetSite());
}

CXTPDockingPaneLayout::~CXTPDockingPaneLayout()
{
    Free();
}

// Panes are reference counted, so one that is still referenced elsewhere outlives the layout. The
// other types are deleted outright.
void CXTPDockingPaneLayout::DeleteObject(CXTPDockingPaneBase* object)
{
    if (object->GetType() == kDockingTypePane)
        static_cast<CXTPDockingPane*>(object)->InternalRelease();
    else
        delete object;
}

void CXTPDockingPaneLayout::Free()
{
    // Takes the front object afresh on each round instead of iterating, so a destructor that
    // touches m_objects cannot invalidate an iterator, and the object being deleted is already off
    // the list.
    while (!m_objects.empty()) {
        CXTPDockingPaneBase* object = m_objects.front();
        m_objects.erase(m_objects.begin());
        DeleteObject(object);
    }
    m_panes.clear();
    m_topContainer = nullptr;
    m_client = nullptr;
    std::fill(std::begin(m_autoHidePanels), std::end(m_autoHidePanels), nullptr);
}

// The source must be another layout, since this one is emptied before the source is read.
void CXTPDockingPaneLayout::Copy(const CXTPDockingPaneLayout* source)
{
    Free();
    CXTPPaneToPaneMap map;
    const CXTPDockingPaneBaseList objects = source->m_objects;
    // Only objects without a container are cloned directly, which includes closed panes. Contained
    // ones have to enter the map through the Clone of their root, or the look-ups below return
    // null for them.
    for (CXTPDockingPaneBase* object : objects)
        if (!object->GetContainer())
            object->Clone(this, &map, 0);
    // A pointer with no clone becomes null, so the copy never refers back into the source layout.
    auto lookUp = [&map](CXTPDockingPaneBase* object) -> CXTPDockingPaneBase* {
        auto it = map.find(object);
        return it == map.end() ? nullptr : it->second;
    };
    m_client = lookUp(source->m_client);
    m_topContainer = static_cast<CXTPDockingPaneSplitterContainer*>(lookUp(source->m_topContainer));
    for (int i = 0; i < 4; ++i)
        m_autoHidePanels[i] =
            static_cast<CXTPDockingPaneAutoHidePanel*>(lookUp(source->m_autoHidePanels[i]));
    for (const XTP_DOCKINGPANE_INFO& info : source->m_panes) {
        XTP_DOCKINGPANE_INFO copy;
        copy.pane = static_cast<CXTPDockingPane*>(lookUp(info.pane));
        copy.floatingHolder = lookUp(info.floatingHolder);
        copy.dockingHolder = lookUp(info.dockingHolder);
        copy.lastHolder = lookUp(info.lastHolder);
        // A record without a pane is dropped, because code walking the list uses info.pane without
        // a null check.
        if (copy.pane)
            m_panes.push_back(copy);
    }
}

// Does nothing when the key cannot be opened.
void CXTPDockingPaneLayout::Save(const char* name)
{
    HKEY key = OpenLayoutsKey();
    if (!key)
        return;
    {
        // The inner block destroys the exchange before the key it works on is closed.
        CXTPPropExchangeRegistry px(FALSE, key, name);
        DoPropExchange(&px);
    }
    XTPRegCloseKey(key);
}

BOOL CXTPDockingPaneLayout::Load(const char* name)
{
    HKEY key = OpenLayoutsKey();
    // Returns before anything is freed, so without a key the current arrangement survives.
    if (!key)
        return FALSE;
    BOOL loaded;
    {
        CXTPPropExchangeRegistry px(TRUE, key, name);
        loaded = DoPropExchange(&px);
    }
    XTPRegCloseKey(key);
    return loaded;
}

// Storing reports TRUE regardless; only loading can fail.
BOOL CXTPDockingPaneLayout::DoPropExchange(CXTPPropExchange* px)
{
    if (px->IsLoading())
        return LoadFromExchange(px);
    StoreToExchange(px);
    return TRUE;
}

void CXTPDockingPaneLayout::StoreToExchange(CXTPPropExchange* px)
{
    // Clears what an earlier save left: if that one had eight objects and this one has five,
    // Pane-6 to Pane-8 would otherwise remain.
    px->EmptySection();
    // Must come before the count is taken, because it shortens m_objects, and the count, the
    // indices and the section names have to agree.
    PurgeEmptyContainers();
    std::unique_ptr<CXTPPropExchange> summary(px->GetSection("Summary"));
    int count = static_cast<int>(m_objects.size());
    ExchangeInt(summary.get(), "Panes", &count);
    summary->ExchangeSchema();
    // Numbers the whole list before writing any object, since an object may refer to one that
    // comes later. Three objects get 1, 2 and 3; 0 is left to mean no object.
    for (int i = 0; i < count; ++i)
        m_objects[i]->SetLayoutIndex(i + 1);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CXTPPropExchange> section(px->GetSection(ObjectSectionName(i + 1)));
        int type = m_objects[i]->GetType();
        ExchangeInt(section.get(), "Type", &type);
        m_objects[i]->DoPropExchange(section.get(), nullptr);
    }
    int top = XTPPaneIndex(m_topContainer), client = XTPPaneIndex(m_client);
    ExchangeInt(summary.get(), "TopContainer", &top);
    ExchangeInt(summary.get(), "Client", &client);
}

// The old contents are gone even when loading fails. Objects created before a failure are already
// in m_objects, so the next Free deletes them, and the top container stays null.
BOOL CXTPDockingPaneLayout::LoadFromExchange(CXTPPropExchange* px)
{
    Free();
    std::unique_ptr<CXTPPropExchange> summary(px->GetSection("Summary"));
    int count = 0;
    ExchangeIntDefault(summary.get(), "Panes", &count, 0);
    // A usable layout has at least a client and a top container, so a count of 0 (nothing stored)
    // or 1 cannot be one.
    if (count <= 1)
        return FALSE;
    summary->ExchangeSchema();

    // Slot 0 holds null so that map[i] is the object stored as Pane-i and index 0 resolves to
    // nothing.
    CXTPPaneIndexMap map(1, nullptr);
    for (int i = 1; i <= count; ++i) {
        std::unique_ptr<CXTPPropExchange> section(px->GetSection(ObjectSectionName(i)));
        // A missing type reads as -1, for which the factory returns null, and the load fails.
        int type = -1;
        ExchangeIntDefault(section.get(), "Type", &type, -1);
        CXTPDockingPaneBase* object = m_manager->OnCreatePane(type, this);
        if (!object)
            return FALSE;
        object->SetLayoutIndex(i);
        map.push_back(object);
    }
    // Second pass: by now each index in the stored links has an object behind it, even when it
    // points forward in the list.
    for (int i = 1; i <= count; ++i) {
        std::unique_ptr<CXTPPropExchange> section(px->GetSection(ObjectSectionName(i)));
        if (!map[i]->DoPropExchange(section.get(), &map))
            return FALSE;
    }

    // Missing values fall back to 0, the null slot, and are rejected by the check that follows.
    int top = 0, client = 0;
    ExchangeIntDefault(summary.get(), "TopContainer", &top, 0);
    ExchangeIntDefault(summary.get(), "Client", &client, 0);
    // The top container is laid out as a splitter: anything else, or one placed inside
    // another object, fails.
    CXTPDockingPaneBase* topObject = XTPLookUpPane(&map, top, kDockingTypeSplitterContainer);
    m_client = XTPLookUpPane(&map, client, kDockingTypeClient);
    if (!topObject || topObject->GetContainer() || !m_client)
        return FALSE;
    m_topContainer = static_cast<CXTPDockingPaneSplitterContainer*>(topObject);
    return TRUE;
}

// Runs the edge panels first, then the client, then the splitter tree. They receive the same
// starting rectangle but share params, through which one step can affect the next.
void CXTPDockingPaneLayout::OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params)
{
    // The direction is used directly as array index, so the four values must stay consecutive and
    // within 0 to 3.
    for (int direction = kDockLeft; direction <= kDockBottom; ++direction)
        if (CXTPDockingPaneAutoHidePanel* panel = m_autoHidePanels[direction])
            panel->RepositionPanel(site, rect, params);
    if (m_client)
        m_client->OnSizeParent(site, rect, params);
    if (m_topContainer)
        m_topContainer->OnSizeParent(site, rect, params);
}

// Climbs from the object to the nearest auto-hide panel, whose side it takes over, or to the
// nearest splitter that also contains the client, where the object's position relative to the
// client decides.
int CXTPDockingPaneLayout::GetAutoHideDirection(CXTPDockingPaneBase* object) const
{
    CXTPDockingPaneBase* child = object;
    // child trails one level behind parent, so at the deciding splitter it is the direct child
    // through which the object is reached.
    for (CXTPDockingPaneBase* parent = object->GetContainer(); parent;
         child = parent, parent = parent->GetContainer()) {
        if (parent->GetType() == kDockingTypeAutoHidePanel)
            return static_cast<CXTPDockingPaneAutoHidePanel*>(parent)->GetDirection();
        // A splitter without the client below it says nothing about the side, so the climb goes
        // on.
        if (parent->GetType() != kDockingTypeSplitterContainer || !m_client ||
            !parent->ContainsPane(m_client))
            continue;
        auto* splitter = static_cast<CXTPDockingPaneSplitterContainer*>(parent);
        const CXTPDockingPaneBaseList& children = splitter->GetChildren();
        int mine = -1, clients = -1;
        for (int i = 0; i < static_cast<int>(children.size()); ++i) {
            if (children[i] == child)
                mine = i;
            if (clients < 0 && children[i]->ContainsPane(m_client))
                clients = i;
        }
        // In a horizontal splitter with children A and client, A has mine 0 and clients 1 and goes
        // left; with the client first, mine is 1 and clients 0, so it goes right. A vertical
        // splitter gives top and bottom in the same way.
        const bool before = mine < clients;
        if (splitter->IsHorizontal())
            return before ? kDockLeft : kDockRight;
        return before ? kDockTop : kDockBottom;
    }
    // Reached when no ancestor settles the side, for example in a tree that does not contain the
    // client.
    return kDockLeft;
}

void CXTPDockingPaneLayout::MoveToAutoHide(CXTPDockingPaneBase* object)
{
    const int direction = GetAutoHideDirection(object);
    CXTPDockingPaneAutoHidePanel* panel = m_autoHidePanels[direction];
    // The panel for a side is created on first use and reused afterwards.
    if (!panel) {
        panel = static_cast<CXTPDockingPaneAutoHidePanel*>(
            m_manager->OnCreatePane(kDockingTypeAutoHidePanel, this));
        panel->SetDirection(direction);
        m_autoHidePanels[direction] = panel;
    }
    CXTPDockingPaneBase* moved = nullptr;
    if (object->GetType() == kDockingTypePane) {
        auto* pane = static_cast<CXTPDockingPane*>(object);
        // The pane leaves its old container before it is put into a new one, so it is never listed
        // in two.
        if (CXTPDockingPaneBase* container = pane->GetContainer())
            container->RemovePane(pane);
        auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(
            m_manager->OnCreatePane(kDockingTypeTabbedContainer, this));
        tabbed->InitFromPane(pane, m_manager->GetSite());
        moved = tabbed;
    } else if (object->GetType() == kDockingTypeTabbedContainer) {
        // The group goes into a fresh tabbed container; the original object itself is not added to
        // the panel.
        auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(
            m_manager->OnCreatePane(kDockingTypeTabbedContainer, this));
        tabbed->Copy(static_cast<CXTPDockingPaneTabbedContainer*>(object), nullptr,
                     kPaneNoHideable);
        moved = tabbed;
    }
    // Objects other than panes and tabbed containers are not moved.
    if (moved)
        panel->AddPane(moved);
}

// Works in two stages. Unused tabbed containers are first taken out of their parents, which can
// leave splitters and floating frames empty; only then is the list of objects to delete drawn up.
void CXTPDockingPaneLayout::PurgeEmptyContainers()
{
    // An empty tabbed container stays alive while a record names it as docking or floating holder,
    // so that a pane can still be toggled back into it.
    std::set<CXTPDockingPaneBase*> used;
    for (const XTP_DOCKINGPANE_INFO& info : m_panes) {
        used.insert(info.dockingHolder);
        used.insert(info.floatingHolder);
        used.insert(info.pane->GetContainer());
    }
    // Iterates over a copy because RemovePane may change the tree and the list.
    const CXTPDockingPaneBaseList objects = m_objects;
    for (CXTPDockingPaneBase* object : objects)
        if (object->GetType() == kDockingTypeTabbedContainer && !used.count(object) &&
            object->GetContainer())
            object->GetContainer()->RemovePane(object);

    std::set<CXTPDockingPaneBase*> doomed;
    for (CXTPDockingPaneBase* object : m_objects) {
        const int type = object->GetType();
        if ((type == kDockingTypeTabbedContainer && !used.count(object)) ||
            (type == kDockingTypeSplitterContainer &&
             static_cast<CXTPDockingPaneSplitterContainer*>(object)->GetChildren().empty()) ||
            (type == kDockingTypeMiniWnd &&
             !static_cast<CXTPDockingPaneMiniWnd*>(object)->GetTopContainer()))
            doomed.insert(object);
    }
    // Last holders are not kept alive; a record must not point at a deleted container.
    for (XTP_DOCKINGPANE_INFO& info : m_panes)
        if (doomed.count(info.lastHolder))
            info.lastHolder = nullptr;
    // The list is cleaned before anything is deleted, so it never holds a dangling pointer and
    // Free cannot delete an object twice.
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [&doomed](CXTPDockingPaneBase* o) { return doomed.count(o) > 0; }),
                    m_objects.end());
    for (CXTPDockingPaneBase* object : doomed) {
        // The top container can itself be empty and go, so users of GetTopContainer must allow for
        // null after a purge.
        if (object == m_topContainer)
            m_topContainer = nullptr;
        DeleteObject(object);
    }
}

CXTPDockingPaneAutoHidePanel* CXTPDockingPaneLayout::GetAutoHidePanel(int direction) const
{
    return direction >= 0 && direction < 4 ? m_autoHidePanels[direction] : nullptr;
}

// A direction outside 0 to 3 is ignored. The panel that was in the slot is not deleted here; it
// still belongs to m_objects.
void CXTPDockingPaneLayout::SetAutoHidePanel(int direction, CXTPDockingPaneAutoHidePanel* panel)
{
    if (direction >= 0 && direction < 4)
        m_autoHidePanels[direction] = panel;
}

XTP_DOCKINGPANE_INFO* CXTPDockingPaneLayout::FindPaneInfo(const CXTPDockingPane* pane)
{
    for (XTP_DOCKINGPANE_INFO& info : m_panes)
        if (info.pane == pane)
            return &info;
    return nullptr;
}
