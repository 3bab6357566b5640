// The main view's own input: hand dragging, the wheel for the browser, dropped files and items
// dropped from the program's lists.
#include "app/CZELIMView.h"

#include "browser/windows/CBrowserDlg.h"
#include "app/CZELIMApp.h"
#include "app/CZELIMDoc.h"
#include "app/ViewRules.h"
#include "platform/fw/Foreground.h"

#include <shellapi.h>

#include <vector>

BOOL CZELIMView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CZELIMApp* app = GetZelimApp();
    if (app && app->GetWaitCursorCount() > 0) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    CZELIMDoc* doc = GetZelimDoc();
    if (doc && !doc->GhostDialog && HandMode == 1 && doc->Step != kStepFiles && HandCursor) {
        ::SetCursor(HandCursor);
        return TRUE;
    }
    return (BOOL)Default();
}

void CZELIMView::OnLButtonDown(UINT flags, CPoint point)
{
    if (HandMode == 1) {
        CWnd::SetCapture();
        Dragging = 1;
        LastMouse = point;
    }
    Default();
}

void CZELIMView::OnMouseMove(UINT flags, CPoint point)
{
    if (Dragging == 1 && HandMode == 1) {
        ScrollX = LastMouse.x + ScrollX - point.x;
        ScrollY = LastMouse.y + ScrollY - point.y;
        ScrollTo(ScrollX, ScrollY, TRUE);
        LastMouse = point;
    }
    Default();
}

void CZELIMView::OnLButtonUp(UINT flags, CPoint point)
{
    ::ReleaseCapture();
    CZELIMDoc* doc = GetZelimDoc();
    if (doc && doc->Step == kStepEffects) {
        doc->RenderEffects(0);
        Dragging = 0;
        CWnd::Invalidate(TRUE);
    }
    if (HandMode == 1 && Dragging == 1) {
        Dragging = 0;
        CWnd::Invalidate(TRUE);
    }
    Dragging = 0;
    Default();
}

BOOL CZELIMView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // The wheel scrolls the browser's thumbnails; the view itself never scrolls or zooms on it.
    if (Browser)
        return Browser->OnPaneMouseWheel(flags, delta, point);
    return TRUE;
}

LRESULT CZELIMView::OnDropFiles(WPARAM wParam, LPARAM)
{
    // The dropping program stays in front; what the drop brings up answers the user all the same.
    const AnsweringTheUser answering(m_hWnd);
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> paths;
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Read at the path's full length: a fixed buffer would cut long paths.
        const UINT length = ::DragQueryFileA(drop, i, nullptr, 0);
        std::vector<char> buffer(size_t(length) + 1);
        ::DragQueryFileA(drop, i, buffer.data(), length + 1);
        paths.emplace_back(buffer.data());
    }
    ::DragFinish(drop);
    if (CZELIMDoc* doc = GetZelimDoc())
        TakeDroppedFiles(*doc, paths);
    return 0;
}

LRESULT CZELIMView::OnItemDropped(WPARAM, LPARAM)
{
    CZELIMDoc* doc = GetZelimDoc();
    return doc ? TakeDroppedItem(*doc) : 1;
}
