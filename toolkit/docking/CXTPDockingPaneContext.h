// The modal drag of a pane, a tabbed container or a floating frame's content: follows the
// mouse, finds where the object would go, shows it as an inverted frame on the desktop and
// carries the drop out through the manager.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "toolkit/docking/XTPDockingPaneDefines.h"

class CXTPDockingPaneBase;
class CXTPDockingPaneManager;

class CXTPDockingPaneContext {
public:
    explicit CXTPDockingPaneContext(CXTPDockingPaneManager* manager) : m_manager(manager) {}
    virtual ~CXTPDockingPaneContext();
    CXTPDockingPaneContext(const CXTPDockingPaneContext&) = delete;
    CXTPDockingPaneContext& operator=(const CXTPDockingPaneContext&) = delete;

    virtual void Drag(CXTPDockingPaneBase* object, CPoint point);
    virtual void Track();
    virtual void Move(CPoint point);
    virtual void InitLoop();
    virtual void EndLoop();
    virtual void DrawFocusRect(BOOL remove = FALSE);
    virtual void FindDockTarget(CPoint point);

    static void AdjustRectangle(CRect& rect, CPoint point);

    CXTPDockingPaneBase* GetTarget() const { return m_target; }
    BOOL IsAttach() const { return m_attach; }
    BOOL IsFloatable() const { return m_floatable; }
    int GetDirection() const { return m_direction; }
    CRect GetFloatingRect() const { return m_floatingRect; }
    CRect GetTargetRect() const { return m_targetRect; }
    // Whether a desktop device context or update lock is still held (only during a drag).
    BOOL IsDesktopHeld() const { return m_dc != nullptr || m_locked; }

protected:
    BOOL CanDock(CXTPDockingPaneBase* object, int direction);
    BOOL CanAttach(CXTPDockingPaneBase* object);
    BOOL TestEdgeDocking(const CRect& rect, CPoint point, CXTPDockingPaneBase* object, BOOL inside);
    void GetFocusRegion(HRGN region, const CRect& rect, BOOL attach, BOOL remove) const;

private:
    // The panes inside the dragged object, in container order.
    CXTPDockingPaneBaseList DraggedPanes() const;

    CPoint m_currentPoint;
    CPoint m_startPoint;
    CRect m_floatingRect;
    CXTPDockingPaneManager* m_manager;
    CXTPDockingPaneBase* m_dragged = nullptr;
    CXTPDockingPaneBase* m_target = nullptr;
    CRect m_targetRect;
    BOOL m_attachShown = FALSE;
    BOOL m_attach = FALSE;
    BOOL m_floatable = TRUE;
    CRect m_lastRect;
    int m_direction = kDockLeft;
    HDC m_dc = nullptr;
    BOOL m_locked = FALSE;
    BOOL m_cancelled = FALSE;
};
