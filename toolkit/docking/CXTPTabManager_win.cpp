// Tab strip logic: items, selection, hit testing, hot tracking, tooltips and the reorder drag.
#include "toolkit/docking/CXTPTabManager.h"

#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/XTPTabNavigateButtonsInternal.h"
#include "platform/base/WorkOnStack.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <cstring>
#include <utility>

// Holds the items and navigate buttons of one tab strip and turns mouse input into selection,
// scrolling, hot state and reordering. Changes to items, selection or scroll offset end in
// Reposition, whose layout writes the rectangles that HitTest and the drag read back. A press goes
// to the buttons first, then to the item under the point, and reaches OnItemClick either directly
// or at the end of ReOrder. An item's m_index must match its place in m_items, which
// OnItemsChanged restores after each change.
CXTPTabManager::CXTPTabManager()
{
    m_navigateButtons.reserve(3);
    // The derived object doesn't exist yet, so a button constructor must not ask the manager for
    // its position or layout: both go through the pure virtual GetPaintManager.
    m_navigateButtons.push_back(new CNavigateButtonArrowLeft(this));
    m_navigateButtons.push_back(new CNavigateButtonArrowRight(this));
    m_navigateButtons.push_back(new CNavigateButtonClose(this));
}

CXTPTabManager::~CXTPTabManager()
{
    for (CXTPTabManagerItem* item : m_items) {
        // An item someone still holds must not reach back into a dead manager.
        item->m_manager = nullptr;
        // Gives back the one reference the strip has held since AddItem.
        item->InternalRelease();
    }
    for (CXTPTabManagerNavigateButton* button : m_navigateButtons)
        delete button;
}

CString CXTPTabManager::GetItemCaption(const CXTPTabManagerItem* item) const
{
    return item->m_caption;
}

DWORD_PTR CXTPTabManager::GetItemExtraHandle(const CXTPTabManagerItem* item) const
{
    return item->m_extraHandle;
}

COLORREF CXTPTabManager::GetItemColor(const CXTPTabManagerItem* item) const
{
    return GetItemPaletteColor(item->m_color);
}

CString CXTPTabManager::GetItemTooltip(const CXTPTabManagerItem* item) const
{
    return item->m_tooltip;
}

void CXTPTabManager::OnItemsChanged()
{
    for (int i = 0; i < GetItemCount(); ++i)
        m_items[i]->m_index = i;
    Reposition();
}

void CXTPTabManager::SetSelectedItem(CXTPTabManagerItem* item)
{
    // Selecting the current item again neither lays out nor scrolls.
    if (item == m_selected)
        return;
    m_selected = item;
    Reposition();
    // Follows the layout, so that scrolling works with the rectangles that belong to the new
    // selection.
    EnsureVisible(item);
}

void CXTPTabManager::GetItemMetrics(CSize* normal, CSize* minimum, CSize* maximum) const
{
    if (normal)
        *normal = m_normalSize;
    if (minimum)
        *minimum = m_minimumSize;
    if (maximum)
        *maximum = m_maximumSize;
}

BOOL CXTPTabManager::IsDrawStaticFrame() const
{
    return GetPaintManager()->m_staticFrame;
}

int CXTPTabManager::GetPosition() const
{
    return GetPaintManager()->GetPosition();
}

int CXTPTabManager::GetLayout() const
{
    return GetPaintManager()->GetLayout();
}

CXTPTabManagerItem* CXTPTabManager::AddItem(int index, CXTPTabManagerItem* item)
{
    if (!item)
        item = new CXTPTabManagerItem;
    // No reference is added: the strip takes over the caller's, or the one a new item starts with.
    item->m_manager = this;
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, item);
    // The colour follows the number of items ever added, not the index, so inserting or deleting
    // doesn't recolour other items. It also replaces a colour set on the item before it was added.
    item->m_color = kTabPaletteMarker + static_cast<COLORREF>(m_itemsAdded % kTabPaletteSize);
    ++m_itemsAdded;
    OnItemsChanged();
    return item;
}

void CXTPTabManager::DeleteAllItems()
{
    std::vector<CXTPTabManagerItem*> items;
    // The list is emptied and the selection and hot pointers are cleared before the first release,
    // so code run by a release can't reach a dying item through the strip.
    items.swap(m_items);
    m_selected = nullptr;
    m_hot = nullptr;
    for (CXTPTabManagerItem* item : items) {
        item->m_manager = nullptr;
        item->InternalRelease();
    }
    OnItemsChanged();
}

void CXTPTabManager::SetScrollOffset(int offset)
{
    // Offsets are zero or negative: a step of 25 from -10 gives 15, which is stored as 0.
    if (offset > 0)
        offset = 0;
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    Reposition();
}

void CXTPTabManager::EnsureVisible(CXTPTabManagerItem* item)
{
    if (item)
        GetPaintManager()->EnsureVisible(this, item);
}

CXTPTabManagerNavigateButton* CXTPTabManager::FindNavigateButton(int id) const
{
    for (CXTPTabManagerNavigateButton* button : m_navigateButtons) {
        if (button->GetId() == id)
            return button;
    }
    return nullptr;
}

int CXTPTabManager::GetItemsLength() const
{
    int length = 0;
    for (const CXTPTabManagerItem* item : m_items)
        length += item->m_length;
    return length;
}

CXTPTabManagerItem* CXTPTabManager::HitTest(CPoint point) const
{
    if (!m_controlRect.PtInRect(point))
        return nullptr;
    // An empty header rectangle sets no limit; the item rectangles alone then decide.
    if (!m_headerRect.IsRectEmpty() && !m_headerRect.PtInRect(point))
        return nullptr;
    for (CXTPTabManagerItem* item : m_items) {
        if (item->m_rect.PtInRect(point) && item->m_enabled && item->m_visible)
            return item;
    }
    return nullptr;
}

BOOL CXTPTabManager::PerformClick(HWND window, CPoint point, BOOL buttonsOnly)
{
    for (CXTPTabManagerNavigateButton* button : m_navigateButtons) {
        // A disabled button still uses up the press, so it doesn't fall through to a tab beneath.
        // A hidden button has an empty rectangle, which contains no point.
        if (button->GetRect().PtInRect(point)) {
            button->PerformClick(window, point);
            return TRUE;
        }
    }
    if (buttonsOnly)
        return FALSE;
    CXTPTabManagerItem* item = HitTest(point);
    if (!item)
        return FALSE;
    // ReOrder doesn't return until the mouse button is released or the drag is broken off, and it
    // then calls OnItemClick itself.
    if (IsAllowReorder())
        ReOrder(window, point, item);
    else
        OnItemClick(item);
    return TRUE;
}

// The drag compares against the rectangles items had when it began, so an item swaps once per
// place it passes rather than flickering back and forth across a moving boundary.
void CXTPTabManager::ReOrder(HWND window, CPoint point, CXTPTabManagerItem* item)
{
    CXTPTabManagerItem* remembered = m_selected;
    // Set directly rather than through SetSelectedItem, so the item shows as selected during the
    // drag while an owner's override isn't called yet.
    m_selected = item;
    if (GetPaintManager()->m_hotTracking)
        m_hot = item;
    Reposition();

    std::vector<CRect> startRects;
    startRects.reserve(m_items.size());
    for (const CXTPTabManagerItem* each : m_items)
        startRects.push_back(each->m_rect);

    ::SetCapture(window);
    {
        // A close or a command waits for the drag's end; raised once, so nothing wakes the loop.
        const ScopedWorkOnStack tracking(WorkKind::kGesture);
        while (::GetCapture() == window) {
            MSG msg;
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) {
                // Leave the quit for the program's own loop.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got == -1)
                break;
            // The capture went elsewhere while GetMessageA waited, so the message is passed on and
            // the drag ends.
            if (::GetCapture() != window) {
                ::DispatchMessageA(&msg);
                break;
            }
            if (msg.message == WM_CANCELMODE || msg.message == WM_LBUTTONUP ||
                msg.message == WM_RBUTTONDOWN ||
                (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
                break;
            if (msg.message == WM_KEYDOWN)
                continue;
            if (msg.message != WM_MOUSEMOVE) {
                ::DispatchMessageA(&msg);
                continue;
            }
            point = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            // Read again for each move, because OnItemsChanged renumbers the items after a swap.
            const int current = item->m_index;
            // Both limits are needed: dispatched messages can change the number of items, while
            // startRects keeps its original size.
            for (int i = 0; i < static_cast<int>(startRects.size()) && i < GetItemCount(); ++i) {
                if (i == current || !startRects[i].PtInRect(point))
                    continue;
                // The two items trade places and those between stay put. Dragging A in A B C
                // straight onto the third place gives C B A; passing over the second place first
                // gives B A C, then B C A.
                std::swap(m_items[current], m_items[i]);
                OnItemsChanged();
                break;
            }
        }
    }
    if (::GetCapture() == window)
        ::ReleaseCapture();

    PerformMouseMove(window, point);
    // With the old selection back, SetSelectedItem sees a real change in OnItemClick; otherwise it
    // would return early and skip EnsureVisible.
    m_selected = remembered;
    OnItemClick(item);
}

BOOL CXTPTabManager::IsTopParentActive(HWND window) const
{
    HWND top = ::GetAncestor(window, GA_ROOT);
    // GetLastActivePopup returns the top window itself when it has no active popup, so the strip
    // counts as active when either the frame or its latest popup is in the foreground.
    return top && ::GetLastActivePopup(top) == ::GetForegroundWindow();
}

void CXTPTabManager::PerformMouseMove(HWND window, CPoint point)
{
    if (!IsTopParentActive(window) || IsMouseMoveSuppressed())
        return;
    if (GetPaintManager()->m_hotTracking) {
        CXTPTabManagerItem* item = HitTest(point);
        // A point outside the items gives null, which clears the hot item; a repaint follows only
        // when the hot item changes.
        if (item != m_hot) {
            m_hot = item;
            RedrawControl();
            if (item) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
                ::TrackMouseEvent(&track);
            }
        }
    }
    // Buttons track the pointer even when hot tracking of items is off.
    for (CXTPTabManagerNavigateButton* button : m_navigateButtons)
        button->PerformMouseMove(window, point);
}

INT_PTR CXTPTabManager::PerformToolHitTest(HWND window, CXTPTabManagerItem* item,
                                           tagTOOLINFOA* record) const
{
    if (!item)
        return -1;
    const CString tip = GetItemTooltip(item);
    // -1 means no tool here, so an item without a tooltip answers like a missing item.
    if (tip.IsEmpty())
        return -1;
    // 64: the size of the record before its last two fields were added.
    if (record && record->cbSize >= 64) {
        record->hwnd = window;
        record->rect = item->m_rect;
        record->uId = static_cast<UINT_PTR>(item->m_index);
        // calloc supplies the closing zero byte, so the copy needs only the text itself. The
        // buffer passes to the receiver of the record, to be released with free; if the allocation
        // fails, lpszText is null.
        char* text = static_cast<char*>(std::calloc(tip.GetLength() + 1, 1));
        if (text)
            std::memcpy(text, static_cast<const char*>(tip), tip.GetLength());
        record->lpszText = text;
    }
    return item->m_index;
}
