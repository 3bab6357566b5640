// A row or column of children (tabbed containers, nested splitters, the client placeholder)
// with a bar window between neighbouring non-empty children.
#pragma once

#include "platform/fw/CWnd.h"
#include "toolkit/docking/CXTPDockingPaneBase.h"

class CXTPDockingPaneSplitterContainer;

class CXTPDockingPaneSplitterWnd : public CWnd {
public:
    CXTPDockingPaneSplitterWnd() = default;
    ~CXTPDockingPaneSplitterWnd() override;

    BOOL Create(CXTPDockingPaneSplitterContainer* container, CXTPDockingPaneBase* first,
                CXTPDockingPaneBase* second);
    // Where the bar may go, in screen coordinates; FALSE without room.
    BOOL GetTrackBounds(CRect* bounds, CRect* unionRect) const;
    // New docking sizes of both neighbours for the bar at bar (screen coordinates).
    void ApplyTrackRect(const RECT& bar, const RECT& unionRect);
    CXTPDockingPaneSplitterContainer* GetContainer() const { return m_container; }
    CXTPDockingPaneBase* GetFirst() const { return m_first; }
    CXTPDockingPaneBase* GetSecond() const { return m_second; }
    HCURSOR GetCursor() const { return m_cursor; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Moves the bar with the mouse, relaying the panes out on every move, until the button
    // is released, Escape is pressed or the capture is lost.
    void TrackLive(const CRect& bar, const CRect& bounds, const CRect& unionRect, CPoint start);
    void RecalcSite(BOOL now);

private:
    CXTPDockingPaneSplitterContainer* m_container = nullptr;
    CXTPDockingPaneBase* m_first = nullptr;
    CXTPDockingPaneBase* m_second = nullptr;
    HCURSOR m_cursor = nullptr;
};

class CXTPDockingPaneSplitterContainer : public CXTPDockingPaneBase {
public:
    explicit CXTPDockingPaneSplitterContainer(CXTPDockingPaneLayout* layout);
    ~CXTPDockingPaneSplitterContainer() override;

    virtual CXTPDockingPaneSplitterWnd* CreateSplitterWnd() { return new CXTPDockingPaneSplitterWnd; }

    void Init(CXTPDockingPaneBase* child, BOOL horizontal, CWnd* site);
    void InsertChild(CXTPDockingPaneBase* child, CXTPDockingPaneBase* relative, BOOL after);
    void ReplaceChild(CXTPDockingPaneBase* oldChild, CXTPDockingPaneBase* newChild);
    void UpdateSplitters();
    void FreezeSizes();
    void CopyFrom(CXTPDockingPaneSplitterContainer* source, CXTPPaneToPaneMap* map, DWORD flags);
    BOOL IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(BOOL horizontal) { m_horizontal = horizontal; }
    const CXTPDockingPaneBaseList& GetChildren() const { return m_children; }
    int GetSplitterCount() const { return static_cast<int>(m_splitters.size()); }
    // The screen rectangle object would get inserted after (directions 1, 3) or before the
    // relative child.
    CRect GetInsertRect(CXTPDockingPaneBase* object, int direction,
                        CXTPDockingPaneBase* relative) const;

    BOOL ContainsPane(const CXTPDockingPaneBase* object) const override;
    void FindPanes(int type, CXTPDockingPaneBaseList& list) override;
    void GetMinMaxInfo(XTPMinMax& info) const override;
    void OnSizeParent(CWnd* site, CRect rect, XTPSizeParentParams* params) override;
    void OnChildContainerChanged(CXTPDockingPaneBase* child) override;
    void OnParentContainerChanged(CXTPDockingPaneBase* parent) override;
    BOOL DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map) override;
    CXTPDockingPaneBase* Clone(CXTPDockingPaneLayout* layout, CXTPPaneToPaneMap* map,
                               DWORD flags) override;
    void RemovePane(CXTPDockingPaneBase* child) override;
    BOOL IsEmpty() const override;

private:
    void DestroySplitters();
    // The non-empty children.
    CXTPDockingPaneBaseList VisibleChildren() const;

    CXTPDockingPaneBaseList m_children;
    std::vector<CXTPDockingPaneSplitterWnd*> m_splitters;
    BOOL m_horizontal = FALSE;
    BOOL m_inLayout = FALSE;
};

// The rectangle object would get sharing neighbour's screen rectangle (directions 0-3).
CRect ComputeSplitRect(CXTPDockingPaneBase* neighbour, CXTPDockingPaneBase* object,
                       int direction);
