// The part every object of a docking arrangement carries: its place in a layout and the
// operations through which containers lay out, search, copy, store and tell each other.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/XTPDockingPaneDefines.h"
#include "toolkit/docking/XTPSplitterArithmetic.h"

class CWnd;
class CXTPDockingPaneLayout;
class CXTPDockingPaneManager;
class CXTPDockingPanePaintManager;
class CXTPPropExchange;

class CXTPDockingPaneBase {
public:
    CXTPDockingPaneBase(int type, CXTPDockingPaneLayout* layout);
    virtual ~CXTPDockingPaneBase();
    CXTPDockingPaneBase(const CXTPDockingPaneBase&) = delete;
    CXTPDockingPaneBase& operator=(const CXTPDockingPaneBase&) = delete;

    virtual void RedrawPane();
    virtual BOOL ContainsPane(const CXTPDockingPaneBase* object) const { return object == this; }
    virtual void FindPanes(int type, CXTPDockingPaneBaseList& list);
    virtual void GetMinMaxInfo(XTPMinMax& info) const;
    virtual void OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params);
    virtual void UpdateFocusState() {}
    virtual void SetDockingSite(CWnd* site) { m_dockingSite = site; }
    virtual void SetParentContainer(CXTPDockingPaneBase* container) { m_parentContainer = container; }
    virtual void OnChildContainerChanged(CXTPDockingPaneBase* /*child*/) {}
    virtual void OnParentContainerChanged(CXTPDockingPaneBase* /*parent*/) {}
    // Storing writes the object's values; loading reads them, with map naming objects by index.
    virtual BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map);
    virtual CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                                       DWORD flags);
    virtual void RemovePane(CXTPDockingPaneBase* /*child*/) {}
    virtual BOOL IsEmpty() const;
    virtual void OnCaptionButtonMoved(CXTPDockingPaneCaptionButton* /*button*/) {}
    virtual BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* /*button*/) { return TRUE; }
    virtual HWND GetPaneHwnd() const { return nullptr; }

    int GetType() const { return m_type; }
    CXTPDockingPaneLayout* GetLayout() const { return m_layout; }
    CXTPDockingPaneBase* GetContainer() const { return m_parentContainer; }
    CWnd* GetDockingSite() const { return m_dockingSite; }
    CRect GetWindowRectInSite() const { return m_windowRect; }
    void SetWindowRectInSite(const RECT& rect) { m_windowRect = rect; }
    // The window rectangle in screen coordinates.
    CRect GetWindowRect() const;
    CSize GetDockingSize() const { return m_dockingSize; }
    void SetDockingSize(SIZE size) { m_dockingSize = size; }
    CXTPDockingPaneManager* GetDockingPaneManager() const;
    CXTPDockingPanePaintManager* GetPaintManager() const;
    CXTPDockingPaneCaptionButtons& GetCaptionButtons() { return m_captionButtons; }
    int GetLayoutIndex() const { return m_layoutIndex; }
    void SetLayoutIndex(int index) { m_layoutIndex = index; }
    // This object's values as the splitter arithmetic sees them.
    XTPSplitterChild GetSplitterChild() const;

    CSize m_dockingSize{0, 0};
    int m_workLength = 0;

protected:
    // The layout's manager makes an object of the type in layout.
    static CXTPDockingPaneBase* NewObjectIn(CXTPDockingPaneLayout* layout, int type);
    // Marks the docking site for a layout pass at its next idle time.
    void DelayRecalcSite() const;
    // Exchanges the docking size (omitted when 0).
    void ExchangeDockingSize(CXTPPropExchange* px);
    // "Panes" and a "Pane-%d" index per object.
    static void StoreIndexList(CXTPPropExchange* px, const CXTPDockingPaneBaseList& objects);
    // The "Pane-%d" indices of "Panes" entries; a missing entry reads 0 and ends the list.
    static std::vector<int> LoadIndexList(CXTPPropExchange* px);
    // A new object of this one's type in layout, recorded in map when there is one.
    template <class T>
    T* NewCopyIn(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map);

    CXTPDockingPaneLayout* m_layout;
    CXTPDockingPaneBase* m_parentContainer = nullptr;
    CWnd* m_dockingSite = nullptr;
    int m_type;
    CRect m_windowRect;
    CXTPDockingPaneCaptionButtons m_captionButtons;
    int m_layoutIndex = 0;
};

template <class T>
T* CXTPDockingPaneBase::NewCopyIn(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map)
{
    T* copy = static_cast<T*>(NewObjectIn(layout, m_type));
    if (map)
        (*map)[this] = copy;
    return copy;
}

// The named object when the index is valid and its type is the one asked (-1: any type).
CXTPDockingPaneBase* XTPLookUpPane(const CXTPPaneIndexMap* map, int index, int type = -1);
// The index a stored object goes by: 0 for none.
inline int XTPPaneIndex(const CXTPDockingPaneBase* object)
{
    return object ? object->GetLayoutIndex() : 0;
}
