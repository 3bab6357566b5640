// One complete arrangement of panes: every pane (open or closed), container, floating frame
// and auto-hide panel, the client placeholder, and the containers each pane last belonged to.
// The manager's live layout owns windows; every other layout is detached and makes none.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "toolkit/docking/XTPDockingPaneDefines.h"

// Keeps one arrangement as a flat list of objects plus pointers into that list. m_objects holds
// the lifetime: an object enters it on construction and leaves it when Free or
// PurgeEmptyContainers deletes it. The top container, the client, the auto-hide panels and the
// pane records are plain pointers to those same objects, so they are valid only while the list
// still holds what they name.
class CWnd;
class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneManager;
class CXTPDockingPaneSplitterContainer;
class CXTPPropExchange;

// The holders are borrowed pointers and may be null. A new record has only its pane;
// CXTPDockingPaneManager::RecordPaneHolders fills in the rest once the pane has a place.
struct XTP_DOCKINGPANE_INFO {
    CXTPDockingPane* pane = nullptr;
    CXTPDockingPaneBase* floatingHolder = nullptr;
    CXTPDockingPaneBase* dockingHolder = nullptr;
    CXTPDockingPaneBase* lastHolder = nullptr;
};

class CXTPDockingPaneLayout {
public:
    explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* manager);
    virtual ~CXTPDockingPaneLayout();
    CXTPDockingPaneLayout(const CXTPDockingPaneLayout&) = delete;
    CXTPDockingPaneLayout& operator=(const CXTPDockingPaneLayout&) = delete;

    void Free();
    void Copy(const CXTPDockingPaneLayout* source);
    // Under the application's "DockingPaneLayouts" key.
    void Save(const char* name);
    BOOL Load(const char* name);
    BOOL DoPropExchange(CXTPPropExchange* px);
    void OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params);
    int GetAutoHideDirection(CXTPDockingPaneBase* object) const;
    void MoveToAutoHide(CXTPDockingPaneBase* object);
    void PurgeEmptyContainers();

    CXTPDockingPaneManager* GetManager() const { return m_manager; }
    CXTPDockingPaneSplitterContainer* GetTopContainer() const { return m_topContainer; }
    void SetTopContainer(CXTPDockingPaneSplitterContainer* top) { m_topContainer = top; }
    CXTPDockingPaneBase* GetClient() const { return m_client; }
    CXTPDockingPaneAutoHidePanel* GetAutoHidePanel(int direction) const;
    void SetAutoHidePanel(int direction, CXTPDockingPaneAutoHidePanel* panel);
    BOOL IsDetached() const { return m_detached; }
    void SetDetached(BOOL detached) { m_detached = detached; }
    std::vector<XTP_DOCKINGPANE_INFO>& GetPaneList() { return m_panes; }
    const std::vector<XTP_DOCKINGPANE_INFO>& GetPaneList() const { return m_panes; }
    const CXTPDockingPaneBaseList& GetObjects() const { return m_objects; }
    // Called by every object's constructor.
    void AddObject(CXTPDockingPaneBase* object) { m_objects.push_back(object); }
    // The result points into m_panes, so adding a record can invalidate it.
    XTP_DOCKINGPANE_INFO* FindPaneInfo(const CXTPDockingPane* pane);

private:
    BOOL LoadFromExchange(CXTPPropExchange* px);
    void StoreToExchange(CXTPPropExchange* px);
    static void DeleteObject(CXTPDockingPaneBase* object);

    CXTPDockingPaneSplitterContainer* m_topContainer = nullptr;
    CXTPDockingPaneBase* m_client = nullptr;
    std::vector<XTP_DOCKINGPANE_INFO> m_panes;
    CXTPDockingPaneBaseList m_objects;
    // Indexed by docking direction. A slot stays null until something is auto-hidden on that side.
    CXTPDockingPaneAutoHidePanel* m_autoHidePanels[4] = {};
    // Starts TRUE; InstallDockingPanes clears it for the one live layout.
    BOOL m_detached = TRUE;
    CXTPDockingPaneManager* m_manager;
};
