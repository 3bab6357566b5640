// The folder panel beside the thumbnail browser: special folders, drives and the folders along
// the current path, with their own scroll bar, drag-scrolling and stars for favourites.
#pragma once

#include "browser/PathBarTree.h"
#include "image/CISImageEx.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

#include <commctrl.h>

// Declares the child window that shows a PathBarTree and turns clicks on it into navigation of the
// browser in m_owner. The tree keeps rows and scroll state and can be filled before Create; the
// window adds painting, the star images and mouse tracking.
class CMultipleSelectorBrowser;

constexpr UINT kPathBarControlId = 123457;

class CMultipleSelBrowserPath : public CWnd {
public:
    CMultipleSelBrowserPath();
    ~CMultipleSelBrowserPath() override;

    BOOL Create(CWnd* parent, CWnd* placeholder, int rightEdge);
    void LoadStarImages();
    void SetFolder(const CString& folder);
    BOOL HandleWheel(UINT flags, int delta, POINT screenPoint);
    void Rebuild(const CString& folder) { m_tree.Rebuild(folder); }
    void EnsureSelectedVisible();
    void ClearHover();
    void ScrollByWheel(UINT flags, int delta, POINT screenPoint);

    // Set from outside and not owned. While null, clicks open nothing and no favourites are shown.
    CMultipleSelectorBrowser* m_owner = nullptr;
    PathBarTree m_tree;

protected:
    void OnPaint();
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseLeave();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DrawRow(CDC* dc, int row, const CRect& band);
    CSize Client() const;

    HCURSOR m_dragCursor = nullptr;
    // Client coordinates, renewed by each OnPaint; empty while the highlighted row is out of view.
    CRect m_starRect;
    CISImageEx m_starOn, m_starOff;
    int m_overStar = 0;
    int m_leaveTracking = 0;
    HIMAGELIST m_icons = nullptr;
};
