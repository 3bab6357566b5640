// The window-less logic of one tab strip: items, selection, hot item, scrolling, navigate
// buttons, hit testing and the reorder drag. Its owner supplies the window and repaints; the
// tab paint manager lays it out and draws it.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "toolkit/docking/CXTPTabManagerItem.h"
#include "toolkit/docking/CXTPTabManagerNavigateButton.h"
#include "toolkit/docking/XTPTabGeometry.h"

#include <vector>

class CDC;
class CXTPTabPaintManager;
struct tagTOOLINFOA;

// What a paint manager tells of an option change.
class CXTPTabManagerAtom {
public:
    virtual void OnPropertyChanged() { Reposition(); }
    virtual ~CXTPTabManagerAtom() = default;
    virtual void Reposition() = 0;
};

class CXTPTabManager : public CXTPTabManagerAtom {
public:
    class CNavigateButtonArrow;
    class CNavigateButtonArrowLeft;
    class CNavigateButtonArrowRight;
    class CNavigateButtonClose;

    CXTPTabManager();
    ~CXTPTabManager() override;
    CXTPTabManager(const CXTPTabManager&) = delete;
    CXTPTabManager& operator=(const CXTPTabManager&) = delete;

    virtual CString GetItemCaption(const CXTPTabManagerItem* item) const;
    virtual DWORD_PTR GetItemExtraHandle(const CXTPTabManagerItem* item) const;
    // A palette marker is mapped to its colour.
    virtual COLORREF GetItemColor(const CXTPTabManagerItem* item) const;
    virtual CString GetItemTooltip(const CXTPTabManagerItem* item) const;
    // Renumbers the items, then repositions.
    virtual void OnItemsChanged();
    virtual void SetSelectedItem(CXTPTabManagerItem* item);
    virtual void GetItemMetrics(CSize* normal, CSize* minimum, CSize* maximum) const;
    virtual CXTPTabPaintManager* GetPaintManager() const = 0;
    virtual void OnReserved() {}
    // Repaint without a new layout.
    virtual void RedrawControl() = 0;
    virtual BOOL IsAllowReorder() const { return m_allowReorder; }
    virtual void SetAllowReorder(BOOL allow) { m_allowReorder = allow; }
    virtual BOOL IsDrawStaticFrame() const;
    // Answers whether the item has an icon; may change size; draws only when draw is TRUE.
    // dc and item may be null when only the size is asked.
    virtual BOOL DrawIcon(CDC* dc, CPoint point, CXTPTabManagerItem* item, BOOL draw,
                          CSize& size) const = 0;
    virtual int GetPosition() const;
    virtual void OnItemClick(CXTPTabManagerItem* item) { SetSelectedItem(item); }
    // Modal drag that swaps the pressed item with those it passes over.
    virtual void ReOrder(HWND window, CPoint point, CXTPTabManagerItem* item);
    virtual void OnNavigateButtonClick(int /*id*/, CXTPTabManagerNavigateButton* /*button*/) {}
    virtual BOOL IsMouseMoveSuppressed() const { return FALSE; }

    // index < 0 or past the end appends; null makes a new item.
    CXTPTabManagerItem* AddItem(int index, CXTPTabManagerItem* item = nullptr);
    void DeleteAllItems();
    // Positive values become 0; repositions only on a change.
    void SetScrollOffset(int offset);
    int GetScrollOffset() const { return m_scrollOffset; }
    void EnsureVisible(CXTPTabManagerItem* item);
    CXTPTabManagerNavigateButton* FindNavigateButton(int id) const;
    int GetNavigateButtonCount() const { return static_cast<int>(m_navigateButtons.size()); }
    CXTPTabManagerNavigateButton* GetNavigateButton(int index) const
    {
        return m_navigateButtons[index];
    }
    int GetItemsLength() const;
    int GetLayout() const;
    CXTPTabManagerItem* HitTest(CPoint point) const;
    // TRUE when the press was handled.
    BOOL PerformClick(HWND window, CPoint point, BOOL buttonsOnly = FALSE);
    void PerformMouseMove(HWND window, CPoint point);
    // The item's index, or -1; record gets the tool when its size allows.
    INT_PTR PerformToolHitTest(HWND window, CXTPTabManagerItem* item, tagTOOLINFOA* record) const;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPTabManagerItem* GetItem(int index) const
    {
        return index >= 0 && index < GetItemCount() ? m_items[index] : nullptr;
    }
    CXTPTabManagerItem* GetSelectedItem() const { return m_selected; }
    CXTPTabManagerItem* GetHotItem() const { return m_hot; }
    BOOL IsActive() const { return m_active; }
    void SetActive(BOOL active) { m_active = active; }
    void SetItemMetrics(CSize normal, CSize minimum, CSize maximum)
    {
        m_normalSize = normal;
        m_minimumSize = minimum;
        m_maximumSize = maximum;
    }

    // Written by the paint manager's layout.
    CRect m_headerRect;
    CRect m_controlRect;
    CRect m_clientRect;

protected:
    // Layout pulls a scrolled strip back without a new reposition.
    friend class CXTPTabPaintManager;

    BOOL IsTopParentActive(HWND window) const;

    CXTPTabManagerItem* m_selected = nullptr;
    CXTPTabManagerItem* m_hot = nullptr;
    int m_scrollOffset = 0;
    BOOL m_allowReorder = TRUE;
    BOOL m_active = TRUE;
    CSize m_normalSize{70, 18};
    CSize m_minimumSize{0, 0};
    CSize m_maximumSize{0, 0};
    std::vector<CXTPTabManagerItem*> m_items;
    std::vector<CXTPTabManagerNavigateButton*> m_navigateButtons;
    int m_itemsAdded = 0;
};
