// The mouse gestures on a toolbar's own window: moving it (docking, moving between dock bars,
// floating), resizing a floating bar from its borders and the double-click toggle. It also
// remembers where the bar was docked and where it floated.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

class CFrameWnd;
class CXTPDialogBar;
class CXTPToolBar;

// The distance from a dock bar within which a dragged bar docks.
constexpr int XTP_DOCK_SNAP_DISTANCE = 20;

class CXTPDockContext {
public:
    // Mode while moving; while resizing the mode is the grabbed border's hit code (10-17).
    static constexpr int kModeMove = 1;

    explicit CXTPDockContext(CXTPToolBar* bar);
    virtual ~CXTPDockContext();
    CXTPDockContext(const CXTPDockContext&) = delete;
    CXTPDockContext& operator=(const CXTPDockContext&) = delete;

    virtual void StartDrag(CPoint point);
    virtual void StartResize(int hitTest, CPoint point);
    virtual BOOL ToggleDocking();
    // The modal loop of a gesture.
    virtual void Track();

    CXTPToolBar* GetBar() const { return m_bar; }
    int GetMode() const { return m_mode; }
    int GetDockedPosition() const { return m_dockedPosition; }
    void SetDockedPosition(int position) { m_dockedPosition = position; }
    const CRect& GetDockedRect() const { return m_dockedRect; }
    void SetDockedRect(const CRect& rect) { m_dockedRect = rect; }
    CPoint GetFloatingPosition() const { return m_floatingPosition; }
    void SetFloatingPosition(CPoint point) { m_floatingPosition = point; }
    const CRect& GetDockingRect() const { return m_dockingRect; }
    const CRect& GetFloatingRect() const { return m_floatingRect; }

protected:
    void Move(CPoint point);
    void Resize(CPoint point);
    // A dialog bar's size is free: any border moves, within its minimum size.
    void ResizeFree(CXTPDialogBar* bar, CPoint point);
    // Lays the site frame out now when a delayed layout is pending.
    void FlushDelayedLayout();

    CXTPToolBar* m_bar;
    CFrameWnd* m_siteFrame = nullptr;
    int m_mode = 0;
    CPoint m_lastPoint;
    int m_dockedPosition = 0;
    CRect m_dockedRect;
    CPoint m_floatingPosition;
    CRect m_dockingRect;
    CRect m_floatingRect;
};
