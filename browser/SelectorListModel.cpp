// The lists' items, filter, geometry and animations, and the layer list's reordering.
#include "browser/SelectorListModel.h"
#include "browser/ListScrolling.h"

#include <algorithm>

namespace {

// Holds the items of a scrolling grid, places and hit-tests their cells and filters them by typed
// text. A position is an item index while the search text is empty and an index into m_filter
// otherwise; ItemIndex turns it into an item index. Layout yields the Geometry the other methods
// take and also stores m_minOffset for the scrolling ones, so it has to run first, and again after
// the search text, items or client size change. TypeKey leads through RebuildFilter and
// ReselectByCaption to EnsureVisible. The layer list adds dragging: BeginPress, StartReorder,
// MoveReorder, then GetPendingMove.
constexpr int kDragOutDistance = 120;
constexpr int kFlashFrames = 6;
constexpr int kFitMethod = kResampleTwoPass;


}  // namespace

SelectorListModel::Geometry SelectorListModel::Layout(const RECT& client)
{
    Geometry g;
    g.content = RECT{client.left + 2, client.top + 2, client.right, client.bottom - 9};
    if (!m_searchText.IsEmpty())
        g.content.top += 17;
    g.cellWidth = (client.right - g.content.left - 8) / std::max(m_columns, 1);
    g.rowHeight = m_fixedRows ? m_fixedRowHeight : int(float(g.cellWidth) * m_aspect);
    const int n = (!m_searchText.IsEmpty() && !m_filter.empty()) ? int(m_filter.size()) : Count();
    // Rounds up: 7 items in 3 columns give 6 / 3 + 1 = 3 rows.
    g.rows = (n - 1) / std::max(m_columns, 1) + 1;
    // 189 px of content with 5 rows of 49 gives -56; a positive value means that nothing needs
    // scrolling.
    g.minOffset = g.content.bottom - g.rows * g.rowHeight - g.content.top;
    m_minOffset = g.minOffset;
    return g;
}

RECT SelectorListModel::CellRect(const Geometry& g, int position) const
{
    const int r = position / m_columns, c = position % m_columns;
    const int left = c * g.cellWidth + g.content.left;
    const int top = r * g.rowHeight + m_scrollOffset + g.content.top;
    return RECT{left, top, left + g.cellWidth + 1, top + g.rowHeight + 1};
}

int SelectorListModel::HitTest(const Geometry& g, POINT pt) const
{
    if (g.cellWidth <= 0 || g.rowHeight <= 0)
        return m_current;
    const int y = pt.y - (m_scrollOffset + g.content.top);
    if (y < 0)
        return m_current;
    // A point right of the last column counts as being in it.
    const int x = std::min(int(pt.x), m_columns * g.cellWidth - 1);
    const int position = (y / g.rowHeight) * m_columns + x / g.cellWidth;
    if (!m_searchText.IsEmpty() && position >= int(m_filter.size()))
        return m_current;
    // Without a search this can lie past the last item; MoveReorder limits it and ItemIndex turns
    // it into -1.
    return position;
}

int SelectorListModel::AddItem(const CISImageEx* image, const CString& caption,
                               const CString& subtitle, const CString& key, int value, BOOL fit,
                               const Geometry& g)
{
    // Ending the search makes positions equal item indexes again, so the returned index is a
    // position too.
    m_searchText.Empty();
    auto item = std::make_unique<SelectorItem>();
    item->caption = caption;
    item->subtitle = subtitle;
    item->key = key;
    item->value = value;
    if (image && !image->IsEmpty()) {
        if (fit && image->Width > 0) {
            const double r = double(image->Height) / image->Width;
            int w = g.cellWidth, h = int(g.cellWidth * r);
            // 17 px of the row stay free: in a 100 by 80 cell a square image first gets 100 by
            // 100, then 63 by 63.
            if (h > g.rowHeight - 17) {
                h = g.rowHeight - 17;
                w = int((g.rowHeight - 17) / r);
            }
            if (w > 0 && h > 0)
                item->thumbnail.ResampleFrom(*image, UINT(w), UINT(h), kFitMethod, 0);
        } else {
            item->thumbnail.Copy(*image);
        }
    }
    m_items.push_back(std::move(item));
    return Count() - 1;
}

void SelectorListModel::UpdateItem(int index, const CISImageEx* image, const CString& caption,
                                   const CString& subtitle, const CString& key)
{
    SelectorItem* item = Item(index);
    if (!item)
        return;
    // An empty text or a null image leaves the old one, so this call cannot clear a field.
    if (!caption.IsEmpty())
        item->caption = caption;
    if (!subtitle.IsEmpty())
        item->subtitle = subtitle;
    if (!key.IsEmpty())
        item->key = key;
    if (image)
        item->thumbnail.Copy(*image);
}

void SelectorListModel::RemoveAll()
{
    m_searchText.Empty();
    m_items.clear();
}

void SelectorListModel::SetCurSel(int position, const Geometry& g)
{
    // Comes first, since GetItemCaption below must read position as an item index.
    m_searchText.Empty();
    if (position != m_current)
        m_popOutStep = 0;
    m_current = position;
    m_rememberedCaption = GetItemCaption(position);
    EnsureVisible(g);
}

int SelectorListModel::ItemIndex(int position) const
{
    if (m_searchText.IsEmpty())
        return position >= 0 && position < Count() ? position : -1;
    return ItemFromPosition(position);
}

const SelectorItem* SelectorListModel::ItemAt(int position) const
{
    const int index = ItemIndex(position);
    return index >= 0 ? m_items[size_t(index)].get() : nullptr;
}

int SelectorListModel::GetItemData(int position) const
{
    const SelectorItem* item = ItemAt(position);
    return item ? item->value : -1;
}

CString SelectorListModel::GetItemKey(int position) const
{
    const SelectorItem* item = ItemAt(position);
    return item ? item->key : CString();
}

CString SelectorListModel::GetItemCaption(int position) const
{
    const SelectorItem* item = ItemAt(position);
    return item ? item->caption : CString();
}

int SelectorListModel::PositionOfItem(int index) const
{
    for (size_t i = 0; i < m_filter.size(); ++i)
        if (int(m_filter[i]) == index)
            return int(i);
    return -1;
}

int SelectorListModel::ItemFromPosition(int position) const
{
    if (m_filter.empty() || position < 0 || position >= int(m_filter.size()))
        return -1;
    const int index = int(m_filter[size_t(position)]);
    // The filter can outlive the items, as RemoveAll leaves it in place, so the stored index is
    // checked too.
    return index < Count() ? index : -1;
}

void SelectorListModel::RebuildFilter(const Geometry& g)
{
    m_scrollOffset = 0;
    m_filter.clear();
    if (!m_searchText.IsEmpty()) {
        m_current = -1;
        // Both sides are lower-cased because TypeKey stores capital letters.
        m_searchText = LowerAscii(m_searchText);
        for (int i = 0; i < Count(); ++i) {
            const SelectorItem& item = *m_items[size_t(i)];
            if (LowerAscii(item.caption).Find(m_searchText) >= 0 ||
                LowerAscii(item.subtitle).Find(m_searchText) >= 0)
                m_filter.push_back(UINT(i));
        }
    }
    ReselectByCaption(m_rememberedCaption, g);
}

// The first item with the caption wins among duplicates; if the filter hides it, nothing is
// selected.
void SelectorListModel::ReselectByCaption(const CString& caption, const Geometry& g)
{
    const CString key = LowerAscii(caption);
    for (int i = 0; i < Count(); ++i) {
        if (LowerAscii(m_items[size_t(i)]->caption) != key)
            continue;
        if (m_searchText.IsEmpty()) {
            m_current = i;
        } else {
            const int p = PositionOfItem(i);
            m_current = p;
            if (p < 0) {
                m_scrollOffset = 0;
                return;
            }
        }
        EnsureVisible(g);
        return;
    }
    m_current = -1;
    m_scrollOffset = 0;
}

void SelectorListModel::EnsureVisible(const Geometry& g)
{
    if (m_current < 0) {
        m_scrollOffset = 0;
        return;
    }
    const int r = m_current / m_columns, t = r * g.rowHeight;
    // Row 4, at 49 px a row, ends at 245 in a 189 px view, so the offset becomes -56 and the row's
    // end meets the bottom.
    if (g.content.top + t + m_scrollOffset + g.rowHeight > g.content.bottom)
        m_scrollOffset = g.content.bottom - (r + 1) * g.rowHeight - g.content.top;
    else if (t + m_scrollOffset < 0)
        m_scrollOffset = -t;
}

bool SelectorListModel::TypeKey(UINT key, bool ctrlOrAlt, const Geometry& g)
{
    if (!m_typeAhead || ctrlOrAlt)
        return false;
    // The flag works once: the next key starts a new text, later ones extend it.
    if (m_restartSearch)
        m_searchText.Empty();
    m_restartSearch = 0;
    if (key == 0x08) {
        if (!m_searchText.IsEmpty())
            m_searchText.Truncate(m_searchText.GetLength() - 1);
    } else if (key == 0x1B) {
        m_searchText.Empty();
    } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        if (m_searchText.GetLength() < kListSearchLimit)
            m_searchText += char(key);
    }
    // Runs for keys not listed above too, which are also reported as handled.
    RebuildFilter(g);
    return true;
}

bool SelectorListModel::RubberTick()
{
    m_scrollOffset = RubberBandStep(m_scrollOffset, m_minOffset);
    return OutOfRange();
}

int SelectorListModel::WheelStep(const Geometry& g) const
{
    const int step = m_fixedRows ? m_fixedRowHeight : int(float(g.cellWidth) * m_aspect * 0.75f);
    return std::max(step, 1);
}

void SelectorListModel::ScrollByWheel(int delta, const Geometry& g)
{
    if (delta == 0)
        return;
    m_scrollOffset += delta > 0 ? WheelStep(g) : -WheelStep(g);
    m_scrollOffset = std::clamp(m_scrollOffset, std::min(m_minOffset, 0), 0);
}

// Returns thumb itself when it fits, otherwise scratch, so the result lives only as long as those
// two.
const CISImageEx& FitThumbnailToRoom(const CISImageEx& thumb, int roomWidth, int roomHeight,
                                     CISImageEx& scratch, bool* resampled)
{
    const bool larger = int(thumb.Width) > roomWidth || int(thumb.Height) > roomHeight;
    if (resampled)
        *resampled = larger;
    if (!larger || thumb.Height == 0)
        return thumb;
    const double a = double(thumb.Width) / thumb.Height;
    int w = roomWidth, h = int(roomWidth / a);
    // A 100 by 400 picture in a 100 by 100 room first gets 100 by 400, then 25 by 100.
    if (h > roomHeight) {
        h = roomHeight;
        w = int(roomHeight * a);
    }
    if (w > 0 && h > 0)
        scratch.ResampleFrom(thumb, UINT(w), UINT(h), kResampleTwoPass, 0);
    return scratch;   // empty when it cannot be resampled: nothing is drawn
}

int SelectorListModel::FixedRowTextLeft(int cellLeft) const
{
    // With row height 30 and aspect 0.75 a picture is 40 px wide, so a cell at 2 has its text at
    // 52.
    return int(float(m_fixedRowHeight) / m_aspect + float(cellLeft) + 10.0f);
}

RECT SelectorListModel::SizeGripRect(const RECT& client)
{
    const int left = (client.left + client.right - 25) / 2;
    return RECT{left, client.bottom - 5, left + 25, client.bottom};
}

int SelectorListModel::ExpandedBottom(int top, int mode, int parentBottom)
{
    return std::min(top + mode, parentBottom - 5);
}

LayerListModel::LayerListModel()
{
    // One column makes positions row numbers, which the reordering below relies on.
    m_fixedRows = 1;
    m_fixedRowHeight = 30;
    m_columns = 1;
    m_popOutSize = 0;
    m_frame = 1;
}

void LayerListModel::BeginPress()
{
    m_clickZone = -1;
    m_sourceRow = m_insertionRow = -1;
    m_reordering = 0;
    m_draggedOut = 0;
}

void LayerListModel::StartReorder(POINT pt)
{
    m_reordering = 1;
    // The dragged row is the selection, so m_current must be set before the drag starts.
    m_sourceRow = m_current;
    m_insertionRow = -1;
    m_reorderStart = m_dragPoint = pt;
    m_draggedOut = 0;
}

void LayerListModel::MoveReorder(const Geometry& g, POINT pt)
{
    m_dragPoint = pt;
    m_draggedOut = pt.x - m_reorderStart.x > kDragOutDistance ? 1 : 0;
    // Half a row is added to find the nearest gap: with 30 px rows, y 40 gives 55 / 30 = 1 and y
    // 50 gives 65 / 30 = 2.
    int row = HitTest(g, POINT{pt.x, pt.y + g.rowHeight / 2});
    // Both gaps beside the dragged row would leave the order as it is, so they count as no target.
    if (row == m_sourceRow || row == m_sourceRow + 1)
        row = -1;
    else if (row >= Count())
        row = Count();
    m_insertionRow = row;
}

void LayerListModel::DragOver(const Geometry& g, POINT pt, int value, bool ctrl)
{
    if (!m_acceptDrops)
        return;
    m_lastDropped = value;
    if (!m_fixedRows)
        return;
    m_dropPointerY = pt.y;
    const int n = Count();
    // Ctrl allows the row after the last one; otherwise the last row is the limit.
    m_dropRow = std::min(HitTest(g, pt), ctrl ? n : n - 1);
}

BOOL LayerListModel::HasPendingMove() const
{
    return m_reorderAllowed && ((m_sourceRow >= 0 && m_insertionRow >= 0) || m_draggedOut);
}

void LayerListModel::GetPendingMove(int& source, int& insertion)
{
    if (!m_searchText.IsEmpty()) {
        // The members themselves are converted, so during a search this may run once per move: a
        // second call would take item indexes for positions.
        m_sourceRow = ItemFromPosition(m_sourceRow);
        m_insertionRow = ItemFromPosition(m_insertionRow);
    }
    source = m_sourceRow;
    insertion = m_insertionRow;
}

void LayerListModel::FlashItem(int position)
{
    m_flashPosition = position;
    m_flashTicks = kFlashFrames;
}

bool LayerListModel::FlashTick()
{
    // Six frames return true five times; the sixth call clears the position.
    --m_flashTicks;
    if (m_flashTicks > 0)
        return true;
    m_flashPosition = -1;
    return false;
}
