// The thumbnail list: item drawing, and drag and drop between lists.
#include "browser/windows/CMultipleSelector.h"

#include "browser/windows/BrowserDrawing.h"
#include "browser/SurfacePixels.h"

#include <algorithm>
#include <windowsx.h>

// Draws the items of m_list and carries the current one to another window by drag and drop.
// OnMoveWhilePressed starts a drag through BeginDrag and then feeds DragMove; OnRelease ends it in
// Drop. The messages between windows carry the item's value in wParam and the address of m_dragKey
// in lParam. m_dragging says that a drag is on, while m_dragImageShown says whether its picture
// still follows the pointer, which can end earlier.
BEGIN_MESSAGE_MAP(CMultipleSelector, CSelectorListBase)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_MESSAGE(WM_SELECTOR_DROP, OnSelectorDrop)
    ON_MESSAGE(WM_SELECTOR_DRAGOVER, OnSelectorDragOver)
END_MESSAGE_MAP()

CMultipleSelector::CMultipleSelector() : CSelectorListBase(m_list) {}

CMultipleSelector::~CMultipleSelector()
{
    if (m_dragImage)
        ImageList_Destroy(m_dragImage);
}

int CMultipleSelector::AddItem(const CISImageEx* image, const CString& caption,
                               const CString& subtitle, const CString& key, int value, BOOL fit)
{
    return m_list.AddItem(image, caption, subtitle, key, value, fit, Geometry());
}

void DrawGreyedThumbnail(CDC* dc, POINT at, const CISImageEx& thumbnail)
{
    CISImageEx grey;
    if (MakeGreyedThumbnail(thumbnail, grey, GreyTint::List))
        grey.Draw(dc->m_hDC, at, 0);
}

// Also returns 0 for a null or already destroyed window, since the latter has no thread.
// SendMessage returns only after the target has handled the message, so the address in lParam need
// not outlast the call.
LRESULT SendToOwnWindow(HWND target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!target || ::GetWindowThreadProcessId(target, nullptr) != ::GetCurrentThreadId())
        return 0;
    return ::SendMessageA(target, msg, wParam, lParam);
}

void CMultipleSelector::DrawItem(CDC* dc, const CRect& cell, int index)
{
    const SelectorItem* item = m_list.Item(index);
    if (!item)
        return;
    // Fixed rows put the text to the right of the thumbnail; the grid gives the caption the bottom
    // 13 pixels of the cell.
    CRect text = cell;
    if (m_list.m_fixedRows)
        text.left = m_list.FixedRowTextLeft(cell.left);
    else
        text.top = cell.bottom - 13;
    if (!m_list.m_fixedRows) {
        text.DeflateRect(2, 0);
        dc->DrawText(item->caption, &text, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    } else if (m_list.m_twoLine && !item->subtitle.IsEmpty()) {
        CString subtitle = item->subtitle;
        // Only the part before the last bar is shown: "Blue|7" gives "Blue". A subtitle whose last
        // bar comes first is left whole, not emptied.
        const int bar = subtitle.ReverseFind('|');
        if (bar > 0)
            subtitle = subtitle.Left(bar);
        // This text is drawn without DT_NOPREFIX, where a single ampersand would vanish and
        // underline the next letter; a doubled one prints as one.
        subtitle.Replace("&", "&&");
        CRect line(text.left, text.top + 6, text.right - 4, text.bottom);
        {
            ScopedSelect bold(dc->m_hDC, MenuFont(-12, FW_BOLD));
            dc->DrawText(item->caption, &line, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        line.top += 14;
        dc->DrawText(subtitle, &line, DT_LEFT | DT_TOP | DT_WORDBREAK);
    } else {
        dc->DrawText(item->caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const CISImageEx& thumb = item->thumbnail;
    if (thumb.IsEmpty() || thumb.Width == 0 || thumb.Height == 0)
        return;
    CRect area = cell;
    area.bottom -= m_list.m_fixedRows ? 2 : 10;
    // A grid cell of 100 by 100 leaves an area 90 high and room for 92 by 86. A picture of 92 by
    // 60 then lands 4 from the left and 16 from the top: half of the spare 30, plus 1.
    const int roomW = area.Width() - 8, roomH = area.Height() - 4;
    CISImageEx resampled;
    // The result may refer to resampled, which therefore has to live until the drawing below is
    // done.
    const CISImageEx* drawn = &FitThumbnailToRoom(thumb, roomW, roomH, resampled);
    if (drawn->IsEmpty())
        return;
    const int left = m_list.m_fixedRows ? area.left + 5 : area.left + (area.Width() - int(drawn->Width)) / 2;
    const POINT at{left, area.top + (area.Height() - int(drawn->Height)) / 2 + 1};
    if (!IsWindowEnabled() || item->greyed)
        DrawGreyedThumbnail(dc, at, *drawn);
    else
        drawn->Draw(dc->m_hDC, at, 0);
}

bool CMultipleSelector::OnMoveWhilePressed(CPoint pt, int dx, int dy)
{
    if (m_dragging && m_list.m_dragEnabled) {
        DragMove(pt);
        return true;
    }
    // A drag needs more than 5 pixels sideways or more than 4 up or down, and a current item. A
    // shake of 5 and 4 still counts as a click.
    if ((std::abs(dx) > 5 || std::abs(dy) > 4) && m_list.m_current >= 0 && m_list.m_dragEnabled)
        return BeginDrag(pt);
    return false;
}

bool CMultipleSelector::BeginDrag(CPoint clientPoint)
{
    POINT screen = clientPoint;
    ::ClientToScreen(m_hWnd, &screen);
    m_dragPoint = screen;
    if (m_dragImage) {
        ImageList_Destroy(m_dragImage);
        m_dragImage = nullptr;
    }
    const SelectorItem* item = m_list.ItemAt(m_list.m_current);
    CISImageEx picture;
    if (item && !item->thumbnail.IsEmpty())
        picture.Copy(item->thumbnail);
    // An image list cannot have a zero size, so an item without a thumbnail is dragged with a 1 by
    // 1 list.
    const int w = std::max(int(picture.Width), 1), h = std::max(int(picture.Height), 1);
    m_dragImage = ImageList_Create(w, h, ILC_COLOR24, 1, 0);
    if (!m_dragImage)
        return false;
    HBITMAP bitmap = nullptr;
    if (!picture.IsEmpty())
        picture.ToBitmap(bitmap, nullptr, RGB(255, 255, 255));
    // The image list takes a copy, so the bitmap is deleted here.
    if (bitmap) {
        ImageList_Add(m_dragImage, bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    // The hot spot is the middle of the picture, so the pointer holds it by its centre.
    ImageList_BeginDrag(m_dragImage, 0, w / 2, h / 2);
    // Tied to the desktop window, the drag picture takes screen coordinates, and so do the later
    // moves.
    ImageList_DragEnter(::GetDesktopWindow(), screen.x, screen.y);
    m_dragImageShown = 1;
    NotifyParent(kListDragBegan, m_list.ItemIndex(m_list.m_current));
    m_dragging = 1;
    return true;
}

void CMultipleSelector::DragMove(CPoint clientPoint)
{
    POINT screen = clientPoint;
    ::ClientToScreen(m_hWnd, &screen);
    m_dragPoint = screen;
    if (m_dragImageShown) {
        ImageList_DragMove(screen.x, screen.y);
        ImageList_DragShowNolock(TRUE);
    }
    if (!m_dropTarget)
        return;
    HWND under = ::WindowFromPoint(screen);
    if (!under || under == m_hWnd)
        return;
    // Over the target the key is refreshed and sent with the item's value, or -1 without an item.
    // The drag picture ends at the first such move and does not return during this drag, as only
    // BeginDrag shows it.
    if (under == m_dropTarget) {
        m_dragKey = m_list.GetItemKey(m_list.m_current);
        const SelectorItem* item = m_list.ItemAt(m_list.m_current);
        SendToOwnWindow(m_dropTarget, WM_SELECTOR_DRAGOVER, WPARAM(item ? item->value : -1),
                        LPARAM(&m_dragKey));
        if (m_dragImageShown) {
            ImageList_DragLeave(::GetDesktopWindow());
            ImageList_EndDrag();
            m_dragImageShown = 0;
        }
    } else if (::IsWindow(m_dropTarget)) {
        // Sent on each move over any other window, not once on leaving, so the target must put up
        // with repeats.
        SendToOwnWindow(m_dropTarget, WM_SELECTOR_DRAGLEAVE, 0, 0);
    }
}

void CMultipleSelector::OnRelease(CPoint pt)
{
    if (!m_dragging)
        return;
    POINT screen = pt;
    ::ClientToScreen(m_hWnd, &screen);
    Drop(CPoint(screen.x, screen.y));
}

// Takes screen coordinates. The drop goes to whatever foreign window of this thread lies under the
// point, not only to m_dropTarget; over the list itself the drag just ends.
void CMultipleSelector::Drop(CPoint screen)
{
    m_dragging = 0;
    ImageList_DragLeave(::GetDesktopWindow());
    ImageList_EndDrag();
    m_dragImageShown = 0;
    HWND under = ::WindowFromPoint(screen);
    m_dragKey = m_list.GetItemKey(m_list.m_current);
    const SelectorItem* item = m_list.ItemAt(m_list.m_current);
    if (under && under != m_hWnd)
        SendToOwnWindow(under, WM_SELECTOR_DROP, WPARAM(item ? item->value : -1), LPARAM(&m_dragKey));
}

LRESULT CMultipleSelector::OnRButtonDown(WPARAM, LPARAM)
{
    m_dragging = 0;
    return Default();
}

LRESULT CMultipleSelector::OnSelectorDrop(WPARAM wParam, LPARAM)
{
    if (m_list.m_acceptDrops) {
        // Recorded before the parent is told, so the parent can already read it while handling the
        // notification.
        m_list.m_lastDropped = int(wParam);
        NotifyParent(kListDropped, int(wParam));
    }
    return 1;
}

// Only notes the value hovering over this list; the parent hears nothing until the drop.
LRESULT CMultipleSelector::OnSelectorDragOver(WPARAM wParam, LPARAM)
{
    if (m_list.m_acceptDrops)
        m_list.m_lastDropped = int(wParam);
    return 1;
}
