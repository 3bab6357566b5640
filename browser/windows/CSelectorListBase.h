// What the thumbnail list and the layer list share as windows: creation over a placeholder, the
// paint skeleton (rows, scroll bar, pop-out, search bar), the pointer, the rubber band, the
// wheel, the type-ahead and the notifications to the parent.
#pragma once

#include "browser/SelectorListModel.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWnd.h"

#include <commctrl.h>

#include <vector>

// Drag-and-drop messages between lists.
enum : UINT {
    WM_SELECTOR_DROP = 0x0800,
    WM_SELECTOR_DRAGOVER = 0x0801,
    WM_SELECTOR_DRAGLEAVE = 0x0802,
};
// Notification codes posted to the parent as WM_HSCROLL.
enum : int { kListDropped = 2, kListDragBegan = 5, kListChosen = 8 };
constexpr UINT kListControlId = 123456;

class CSelectorListBase : public CWnd {
public:
    explicit CSelectorListBase(SelectorListModel& model);
    ~CSelectorListBase() override;

    BOOL CreateInPlace(CWnd* parent, CWnd* placeholder);
    int GetCurSel() const { return m_model.m_current; }
    int GetItemCount() const { return m_model.Count(); }
    int GetItemData(int position) const { return m_model.GetItemData(position); }
    CString GetItemKey(int position) const { return m_model.GetItemKey(position); }
    CString GetItemCaption(int position) const { return m_model.GetItemCaption(position); }
    void SetCurSel(int position);
    void RemoveAll() { m_model.RemoveAll(); }
    void EnsureVisible();
    void HideSelection();
    int HitTest(POINT pt);
    int ScrollByWheel(UINT flags, int delta);
    static BOOL HandleWheelAt(CSelectorListBase* list, UINT flags, int delta, POINT screenPoint);
    BOOL PreTranslateMessage(MSG* msg) override;
    SelectorListModel::Geometry Geometry();
    // 0: no size grip; else the expanded height in pixels.
    void SetSizeGrip(int mode) { m_gripMode = mode; }
    BOOL IsExpanded() const { return m_expanded; }
    int GripState() const { return m_gripState; }
    CRect GripRect() const { return m_gripRect; }
    CRect ThumbRect() const { return m_thumbRect; }

    int m_doubleClicked = 0;

protected:
    // The item's look inside its cell; the text colour is already chosen.
    virtual void DrawItem(CDC* dc, const CRect& cell, int index) = 0;
    // Hooks for the layer list.
    virtual void OnPressItem(CPoint) {}
    virtual bool OnMoveWhilePressed(CPoint, int, int) { return false; }
    virtual void OnRelease(CPoint) {}
    virtual void PaintExtras(CDC*, const SelectorListModel::Geometry&) {}
    // Before row r is drawn: may draw a band and push this and later rows down by shift.
    virtual void BeforeRow(CDC*, const SelectorListModel::Geometry&, int, int&) {}
    // The cell's final rectangle (the layer list shakes a flashed cell).
    virtual CRect PlaceCell(const CRect& cell, int) { return cell; }
    virtual bool ShowPopOut() const { return true; }
    virtual void DrawCellLook(CDC* dc, const CRect& cell, int position, bool inside);

    void NotifyParent(int code, int value);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnTimer(UINT_PTR id);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnSetFocus(CWnd*);
    void OnKillFocus(CWnd*);
    void OnMouseLeave();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void Fill(CDC* dc, const CRect& rc, COLORREF top, COLORREF bottom, COLORREF flat);
    void DrawScrollBar(CDC* dc, const SelectorListModel::Geometry& g);
    void DrawSearchBar(CDC* dc, const CRect& client);
    void DrawSizeGrip(CDC* dc, const CRect& client);
    void ToggleExpanded();
    void RequestLeave();

    SelectorListModel& m_model;
    HCURSOR m_dragCursor = nullptr;
    int m_buttonDown = 0;
    int m_hasFocus = 0;
    int m_scrollBarHot = 0;
    int m_thumbDragging = 0;
    int m_thumbGrab = 0;
    int m_leaveTracking = 0;
    CPoint m_pressPoint, m_lastPoint;
    CRect m_thumbRect, m_trackRect, m_clearRect, m_searchBarRect, m_selection;
    bool m_selectionDrawn = false;
    int m_gripMode = 0;
    int m_gripState = 0;   // 1 pointer over the grip, 2 grip pressed
    CRect m_gripRect;
    BOOL m_expanded = FALSE;
    int m_formerHeight = 0;
    std::vector<HWND> m_hiddenSiblings;
};
