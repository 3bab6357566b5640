// The drag-and-dock loop: targets from the containers under the mouse, the inverted preview
// frame on the desktop and the drop through the manager.
#include "toolkit/docking/CXTPDockingPaneContext.h"

#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneLayout.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneSplitterContainer.h"
#include "toolkit/docking/CXTPDockingPaneTabbedContainer.h"
#include "toolkit/common/XTPDockingContextArithmetic.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "platform/base/WorkOnStack.h"

#include <windowsx.h>

namespace {

// In pixels along either axis: from x = 100 the drag is still a click at 104 and starts at 105.
constexpr int kDragThreshold = 4;
// In pixels, for the inverted frame.
constexpr int kFrameWidth = 4;

// The frame along the inside of rect.
void AddFrameRegion(HRGN region, const CRect& rect)
{
    HRGN outer = ::CreateRectRgnIndirect(&rect);
    CRect inner = rect;
    inner.DeflateRect(kFrameWidth, kFrameWidth);
    // A rectangle no thicker than two frame widths is all frame; a region made from the
    // crossed-over inner rectangle would be normalised into a hole.
    if (inner.IsRectEmpty())
        inner.SetRectEmpty();
    HRGN hole = ::CreateRectRgnIndirect(&inner);
    ::CombineRgn(outer, outer, hole, RGN_DIFF);
    ::CombineRgn(region, region, outer, RGN_OR);
    ::DeleteObject(outer);
    ::DeleteObject(hole);
}

}  // namespace

// The manager is kept as a plain pointer and may be null, in which case Drag does nothing.
// GetModuleHandleA adds no reference to user32, so the destructor has none to give back.
CXTPDockingPaneContext::CXTPDockingPaneContext(CXTPDockingPaneManager* manager) : m_manager(manager)
{
    // Absent on systems without layered windows: every drag then uses the inverted frame.
    if (HMODULE user32 = ::GetModuleHandleA("user32.dll"))
        m_setLayered = reinterpret_cast<SetLayeredFunc>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "SetLayeredWindowAttributes")));
}

CXTPDockingPaneContext::~CXTPDockingPaneContext()
{
    DestroyStickers();
    FreeStickerRegions();
}

void CXTPDockingPaneContext::AdjustRectangle(CRect& rect, CPoint point)
{
    XTPAdjustRectangle(rect, point);
}

// One pane, or several when a container with tabs is dragged. Callers cast the entries to
// CXTPDockingPane, which holds because just that type is asked for. Without a drag the list is
// empty.
CXTPDockingPaneBaseList CXTPDockingPaneContext::DraggedPanes() const
{
    CXTPDockingPaneBaseList panes;
    if (m_dragged)
        m_dragged->FindPanes(kDockingTypePane, panes);
    return panes;
}

// Runs the whole drag and returns after the drop or the cancel. InitLoop prepares the screen, then
// Track reads the messages, calls EndLoop and carries out the drop. The object is remembered for
// that time alone.
void CXTPDockingPaneContext::Drag(CXTPDockingPaneBase* object, CPoint point)
{
    if (!object || !m_manager)
        return;
    m_floatingRect = object->GetWindowRect();
    AdjustRectangle(m_floatingRect, point);
    m_currentPoint = m_startPoint = point;
    // Has to be set before the loop below, because DraggedPanes reads it.
    m_dragged = object;
    m_target = nullptr;
    m_attach = FALSE;
    m_floatable = TRUE;
    m_translucent = m_manager->IsTranslucentDrag() && m_setLayered != nullptr;
    // Stickers need the translucent style as well: the inverted frame is drawn with the desktop
    // locked, where they could not show.
    m_useStickers = m_manager->IsStickers() && m_translucent;
    for (CXTPDockingPaneBase* p : DraggedPanes()) {
        auto* pane = static_cast<CXTPDockingPane*>(p);
        // One pane that refuses, or has the option set, keeps the whole group from floating. The
        // loop still goes on, so the remaining panes are asked too.
        if (m_manager->NotifyAction(kActionFloating, pane) != 0 ||
            (pane->GetOptions() & kPaneNoFloatable))
            m_floatable = FALSE;
    }
    InitLoop();
    Track();
    m_dragged = nullptr;
    m_target = nullptr;
}

// Must be paired with EndLoop, which gives back the desktop lock and the device context taken
// here.
void CXTPDockingPaneContext::InitLoop()
{
    m_lastRect.SetRectEmpty();
    m_attachShown = FALSE;
    MSG msg;
    // Waiting paints are carried out before the lock, so the windows are up to date underneath the
    // inverted frame.
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        // A quit comes through any filter: posted again, the loop then ends the drag with it.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::DispatchMessageA(&msg);
    }
    m_stickerTarget = nullptr;
    m_stickerTargetRect.SetRectEmpty();
    // The preview windows are ordinary windows and need neither the lock nor a desktop device
    // context.
    if (m_translucent)
        return;
    HWND desktop = ::GetDesktopWindow();
    // Fails when another window already holds the lock. DCX_LOCKWINDOWUPDATE, which allows drawing
    // in spite of the lock, is then left out.
    m_locked = ::LockWindowUpdate(desktop);
    m_dc = ::GetDCEx(desktop, nullptr,
                     DCX_WINDOW | DCX_CACHE | (m_locked ? DCX_LOCKWINDOWUPDATE : 0));
}

// Track calls this on both of its ways out, before anything is docked or floated, so the panes are
// rearranged on an unlocked screen.
void CXTPDockingPaneContext::EndLoop()
{
    // The capture is released only while the docking site still holds it; another window may have
    // taken it during the drag.
    if (m_dragged && m_dragged->GetDockingSite() &&
        ::GetCapture() == m_dragged->GetDockingSite()->GetSafeHwnd())
        ::ReleaseCapture();
    if (m_translucent) {
        for (CXTPDockingPaneContextAlphaWnd* wnd : {&m_previewWnd, &m_tabPreviewWnd})
            if (wnd->GetSafeHwnd())
                wnd->DestroyWindow();
        DestroyStickers();
        FreeStickerRegions();
        m_lastRect.SetRectEmpty();
        m_attachShown = FALSE;
        return;
    }
    // Inverts the last frame once more to remove it. This needs m_dc, so it has to come before the
    // context is released, and before the unlock lets the windows repaint.
    DrawFocusRect(TRUE);
    // Passing null would also end a lock held by somebody else, hence the check that ours
    // succeeded.
    if (m_locked)
        ::LockWindowUpdate(nullptr);
    m_locked = FALSE;
    if (m_dc)
        ::ReleaseDC(::GetDesktopWindow(), m_dc);
    m_dc = nullptr;
}

// A message loop of its own that lasts while the site has the mouse capture. Losing the capture,
// Escape, a quit or a failed GetMessage cancels the drag; the release of the left button ends it
// with a drop.
void CXTPDockingPaneContext::Track()
{
    CWnd* site = m_dragged ? m_dragged->GetDockingSite() : nullptr;
    // Another window's capture: no drag, but the desktop lock and device context taken by
    // InitLoop must still go, or the screen stops repainting.
    if (::GetCapture() || !site || !site->GetSafeHwnd()) {
        EndLoop();
        return;
    }
    const HWND hwnd = site->GetSafeHwnd();
    ::SetCapture(hwnd);
    m_cancelled = FALSE;
    BOOL dropped = FALSE;
    MSG msg;
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        while (::GetCapture() == hwnd) {
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == -1) {
                m_cancelled = TRUE;
                break;
            }
            // The quit is posted again for the outer message loop, since this one has already
            // taken it off the queue.
            if (!got) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_cancelled = TRUE;
                break;
            }
            if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
                if (msg.wParam == VK_CONTROL) {
                    // Move looks at the Ctrl key, so pressing or releasing it has to update the
                    // target and the preview even when the mouse stands still.
                    Move(m_currentPoint);
                    // (0, 0) marks that the drag has begun, after which the threshold no longer
                    // applies.
                    m_startPoint = CPoint(0, 0);
                } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                    m_cancelled = TRUE;
                    break;
                }
                // Keys are kept from the focused window while the drag lasts.
                continue;
            }
            if (msg.message == WM_MOUSEMOVE) {
                // The coordinates are relative to the window's client area and signed: with the
                // capture held, the mouse can be to the left of it or above it.
                POINT pt = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                ::ClientToScreen(msg.hwnd, &pt);
                if (m_startPoint == CPoint(0, 0) || std::abs(pt.x - m_startPoint.x) > kDragThreshold ||
                    std::abs(pt.y - m_startPoint.y) > kDragThreshold) {
                    Move(pt);
                    m_startPoint = CPoint(0, 0);
                }
                continue;
            }
            if (msg.message == WM_LBUTTONUP) {
                dropped = TRUE;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Covers the loop ending because the capture went elsewhere.
    if (!dropped)
        m_cancelled = TRUE;
    EndLoop();
    // A start point other than (0, 0) means the mouse stayed within the threshold: a click, which
    // must not move the pane.
    if (m_cancelled || m_startPoint != CPoint(0, 0))
        return;

    // Collected before the drop changes the containers, so the closing notices go to the panes
    // that were dragged.
    const CXTPDockingPaneBaseList panes = DraggedPanes();
    int result;
    if (m_attach && m_target) {
        m_manager->AttachToContainer(m_dragged, m_target);
        result = kActionAttached;
    } else if (m_target) {
        m_manager->RedockPane(m_dragged, m_manager->MirrorDirection(m_direction), m_target);
        result = kActionDocked;
    } else {
        // Nowhere to dock and not allowed to float: the panes stay where they are and no notice is
        // sent.
        if (!m_floatable)
            return;
        XTPClampFloatingTop(m_floatingRect);
        // A pane that already floats in a frame of its own just has that frame moved; otherwise
        // the manager creates the floating place.
        auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(m_dragged->GetContainer());
        if (frame && frame->GetSafeHwnd())
            frame->MoveWindow(m_floatingRect);
        else
            m_manager->FloatPane(m_dragged, m_floatingRect);
        result = kActionFloated;
    }
    for (CXTPDockingPaneBase* pane : panes)
        m_manager->NotifyAction(result, static_cast<CXTPDockingPane*>(pane));
}

// Works out the drop for a new mouse position. The old result is cleared, FindDockTarget looks
// below the mouse, the stickers may then choose a target, and the preview is drawn last from what
// was found.
void CXTPDockingPaneContext::Move(CPoint point)
{
    CRect moved = m_floatingRect;
    // Moves by the step since the last call: from x = 400 to 410, a rectangle at left 100 goes to
    // 110. A step that would take it wholly off the work area is not taken.
    moved.OffsetRect(point.x - m_currentPoint.x, point.y - m_currentPoint.y);
    CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(moved), common;
    if (common.IntersectRect(&moved, &work))
        m_floatingRect = moved;
    m_target = nullptr;
    m_attach = FALSE;
    m_stickerTarget = nullptr;
    m_stickerTargetRect.SetRectEmpty();
    // A negative state means Ctrl is held. The search is then skipped, so the pane can be floated
    // over places where it would otherwise dock, and the stickers disappear.
    if (::GetKeyState(VK_CONTROL) >= 0)
        FindDockTarget(point);
    if (m_useStickers) {
        UpdateStickers();
        StickerHitTest(point);
    }
    m_currentPoint = point;
    DrawFocusRect(FALSE);
}

// Searches from the specific to the general: caption or tab strip of a container, the container
// itself, the client area, then the outer edges of the layout. With stickers on, a strip still
// sets m_target directly, while other places just set m_stickerTarget and leave the choice to
// StickerHitTest.
void CXTPDockingPaneContext::FindDockTarget(CPoint point)
{
    CXTPDockingPaneLayout* layout = m_manager->GetCurrentLayout();
    if (!layout)
        return;
    for (const XTP_DOCKINGPANE_INFO& info : layout->GetPaneList()) {
        auto* container = dynamic_cast<CXTPDockingPaneTabbedContainer*>(
            info.pane ? info.pane->GetContainer() : nullptr);
        // Leaves out containers that aren't docked in a splitter, aren't visible or belong to what
        // is being dragged, since a pane can't dock against itself.
        if (!container || !container->GetContainer() ||
            container->GetContainer()->GetType() != kDockingTypeSplitterContainer ||
            !container->GetSafeHwnd() || !container->IsWindowVisible() ||
            m_dragged->ContainsPane(container))
            continue;
        CRect rect;
        container->CWnd::GetWindowRect(&rect);
        // The attach test narrows rect to the caption or tab strip.
        const CRect whole = rect;
        const BOOL onStrip = container->CanAttachAt(rect, point);
        // A strip that refuses the attach doesn't end the search; the next container may still
        // answer.
        if (onStrip && CanAttach(container)) {
            m_target = container;
            m_attach = TRUE;
            m_targetRect = container->CXTPDockingPaneBase::GetWindowRect();
            return;
        }
        if (m_useStickers) {
            if (!onStrip && whole.PtInRect(point)) {
                m_stickerTarget = container;
                m_stickerTargetRect = whole;
                return;
            }
            continue;
        }
        if (TestEdgeDocking(rect, point, container, TRUE))
            return;
    }
    if (m_useStickers) {
        CXTPDockingPaneBase* client = layout->GetClient();
        if (client && client->GetWindowRect().PtInRect(point)) {
            m_stickerTarget = client;
            m_stickerTargetRect = client->GetWindowRect();
        } else if (CXTPDockingPaneBase* top = layout->GetTopContainer()) {
            // Outside the client and the containers there is a rectangle but no target, which
            // UpdateStickers reads as edge stickers alone.
            m_stickerTargetRect = top->GetWindowRect();
        }
        return;
    }
    if (CXTPDockingPaneBase* client = layout->GetClient())
        if (TestEdgeDocking(client->GetWindowRect(), point, client, TRUE))
            return;
    // Tried last, with the test for the outside of the rectangle, to dock along the border of the
    // whole layout.
    if (CXTPDockingPaneBase* top = layout->GetTopContainer())
        TestEdgeDocking(top->GetWindowRect(), point, top, FALSE);
}

// Writes the target, direction and preview rectangle only on success, so after FALSE the caller
// can go on to try the next object.
BOOL CXTPDockingPaneContext::TestEdgeDocking(const CRect& rect, CPoint point,
                                             CXTPDockingPaneBase* object, BOOL inside)
{
    if (object->GetWindowRect().IsRectEmpty())
        return FALSE;
    const int direction = XTPNearestDockingEdge(rect, point, inside != FALSE);
    // A negative direction means that no edge is near enough. It is checked first, so the panes
    // aren't asked about every mouse position.
    if (direction < 0 || !CanDock(object, direction))
        return FALSE;
    m_direction = direction;
    m_target = object;
    m_manager->GetDockingRect(m_targetRect, m_dragged, direction, object);
    return TRUE;
}

// A non-zero answer from one pane refuses the dock for the whole group, and the panes after it
// aren't asked.
BOOL CXTPDockingPaneContext::CanDock(CXTPDockingPaneBase* object, int direction)
{
    for (CXTPDockingPaneBase* pane : DraggedPanes())
        if (m_manager->NotifyAction(kActionDocking, static_cast<CXTPDockingPane*>(pane), object,
                                    direction) != 0)
            return FALSE;
    return TRUE;
}

BOOL CXTPDockingPaneContext::CanAttach(CXTPDockingPaneBase* object)
{
    for (CXTPDockingPaneBase* pane : DraggedPanes())
        if (m_manager->NotifyAction(kActionAttaching, static_cast<CXTPDockingPane*>(pane),
                                    object) != 0)
            return FALSE;
    return TRUE;
}

// Builds in region, which the caller owns, the shape that DrawFocusRect inverts. It is empty for
// remove or an empty rect, so that comparing with it erases or draws a whole frame.
void CXTPDockingPaneContext::GetFocusRegion(HRGN region, const CRect& rect, BOOL attach,
                                            BOOL remove) const
{
    ::SetRectRgn(region, 0, 0, 0, 0);
    if (remove || rect.IsRectEmpty())
        return;
    if (!attach) {
        AddFrameRegion(region, rect);
        return;
    }
    RECT mainPart, tabPart;
    XTPAttachFrameParts(rect, mainPart, tabPart);
    AddFrameRegion(region, CRect(mainPart));
    AddFrameRegion(region, CRect(tabPart));
    CRect overlap;
    // Where the body and the tab meet, the line between them is cut away so they read as one
    // outline. The cut is 4 pixels narrower on both sides: an overlap from x = 20 to 80 loses 24
    // to 76, which leaves the side walls joined.
    if (overlap.IntersectRect(&mainPart, &tabPart)) {
        overlap.DeflateRect(kFrameWidth, 0);
        HRGN cut = ::CreateRectRgn(0, 0, 0, 0);
        AddFrameRegion(cut, overlap);
        ::CombineRgn(region, region, cut, RGN_DIFF);
        ::DeleteObject(cut);
    }
}

// Inverting a pixel twice restores it, so the desktop needs no saved copy. Just the pixels that
// differ between the old and new frame are inverted; with an unchanged rectangle there are none,
// and the frame doesn't flicker.
void CXTPDockingPaneContext::DrawFocusRect(BOOL remove)
{
    if (m_translucent) {
        DrawTranslucentFocusRect(remove);
        return;
    }
    CRect rect = m_target ? m_targetRect : m_floatingRect;
    if (!m_target && !m_floatable)
        rect.SetRectEmpty();
    HRGN fresh = ::CreateRectRgn(0, 0, 0, 0);
    HRGN last = ::CreateRectRgn(0, 0, 0, 0);
    GetFocusRegion(fresh, rect, m_attach, remove);
    // Rebuilt from the rectangle and attach state of the last call, so this must come before both
    // are overwritten. If they didn't match what is on the screen, traces of the frame would stay
    // behind.
    GetFocusRegion(last, m_lastRect, m_attachShown, FALSE);
    ::CombineRgn(fresh, fresh, last, RGN_XOR);
    m_lastRect = remove ? CRect() : rect;
    m_attachShown = m_attach;
    // Selecting a clip region copies it, so fresh can be deleted below. The fill covers the
    // bounding box, and the clip limits it to the changed pixels.
    if (m_dc) {
        ::SelectClipRgn(m_dc, fresh);
        RECT box;
        ::GetClipBox(m_dc, &box);
        HGDIOBJ old = ::SelectObject(m_dc, CDC::GetHalftoneBrush()->GetSafeHandle());
        ::PatBlt(m_dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
        ::SelectObject(m_dc, old);
        ::SelectClipRgn(m_dc, nullptr);
    }
    ::DeleteObject(fresh);
    ::DeleteObject(last);
}
