// The owner-drawn thumbnail list of the step panes: a grid or fixed rows of items with their
// thumbnails, its own scroll bar, a type-ahead filter, a pop-out highlight and drag and drop of
// an item onto another window.
#pragma once

#include "browser/windows/CSelectorListBase.h"

class CMultipleSelector : public CSelectorListBase {
public:
    CMultipleSelector();
    ~CMultipleSelector() override;

    int AddItem(const CISImageEx* image, const CString& caption, const CString& subtitle,
                const CString& key, int value, BOOL fit);
    void UpdateItem(int index, const CISImageEx* image, const CString& caption,
                    const CString& subtitle, const CString& key)
    {
        m_list.UpdateItem(index, image, caption, subtitle, key);
    }

    SelectorListModel m_list;
    HWND m_dropTarget = nullptr;   // option: the window told about drags over it
    CString m_dragKey;             // the dragged item's key; its address travels with the messages
    int m_dragging = 0;

protected:
    void DrawItem(CDC* dc, const CRect& cell, int index) override;
    bool OnMoveWhilePressed(CPoint pt, int dx, int dy) override;
    void OnRelease(CPoint pt) override;
    LRESULT OnRButtonDown(WPARAM, LPARAM);
    LRESULT OnSelectorDrop(WPARAM wParam, LPARAM);
    LRESULT OnSelectorDragOver(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool BeginDrag(CPoint clientPoint);
    void DragMove(CPoint clientPoint);
    void Drop(CPoint clientPoint);

    HIMAGELIST m_dragImage = nullptr;
    int m_dragImageShown = 0;
    POINT m_dragPoint{0, 0};
};

// Draws a thumbnail in the grey-blue tint of a disabled or greyed item.
void DrawGreyedThumbnail(CDC* dc, POINT at, const CISImageEx& thumbnail);
// Sends a list message only to a window of this thread: the lParam points into our memory.
LRESULT SendToOwnWindow(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
