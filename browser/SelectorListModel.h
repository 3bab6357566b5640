// The owner-drawn lists' window-free half: items, the type-ahead filter and its view positions,
// the geometry, hit tests, the rubber band, the pop-out growth, and the layer list's reordering
// and drop rows.
#pragma once

#include "WinTypes.h"
#include "image/CISImageEx.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

struct SelectorItem {
    CString caption;
    CString subtitle;
    CString key;
    CISImageEx thumbnail;
    int value = 0;
    BYTE greyed = 0;
    BYTE mark = 0;
    // The layer list's own fields.
    BYTE eyeState = 1;
    CString badge;
};

constexpr int kListSearchLimit = 10;

// The thumbnail as drawn in a room of the given size: itself when it fits, else a copy resampled
// to the largest size of its aspect inside the room (made in scratch).
const CISImageEx& FitThumbnailToRoom(const CISImageEx& thumb, int roomWidth, int roomHeight,
                                     CISImageEx& scratch, bool* resampled = nullptr);

class SelectorListModel {
public:
    struct Geometry {
        RECT content{};
        int cellWidth = 0;
        int rowHeight = 0;
        int rows = 1;
        int minOffset = 0;
    };

    // The geometry for a client rectangle; also stores the minimum offset.
    Geometry Layout(const RECT& client);
    RECT CellRect(const Geometry& g, int position) const;
    int HitTest(const Geometry& g, POINT pt) const;
    bool ContentScrolls(const Geometry& g) const { return g.minOffset < 0; }

    // Items. Positions are view positions (through the filter while the search text is set).
    int AddItem(const CISImageEx* image, const CString& caption, const CString& subtitle,
                const CString& key, int value, BOOL fit, const Geometry& g);
    void UpdateItem(int index, const CISImageEx* image, const CString& caption,
                    const CString& subtitle, const CString& key);
    void RemoveAll();
    void SetCurSel(int position, const Geometry& g);
    int ItemIndex(int position) const;   // -1 when none
    const SelectorItem* ItemAt(int position) const;
    int GetItemData(int position) const;
    CString GetItemKey(int position) const;
    CString GetItemCaption(int position) const;
    int PositionOfItem(int index) const;
    int ItemFromPosition(int position) const;
    int Count() const { return int(m_items.size()); }
    SelectorItem* Item(int index) { return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr; }

    void RebuildFilter(const Geometry& g);
    void ReselectByCaption(const CString& caption, const Geometry& g);
    void EnsureVisible(const Geometry& g);
    // A key for the type-ahead; true when consumed.
    bool TypeKey(UINT key, bool ctrlOrAlt, const Geometry& g);

    // One rubber-band tick; true while still out of range.
    bool RubberTick();
    // Above the top, or below the end of content that scrolls (a short list is never out).
    bool OutOfRange() const { return m_scrollOffset > 0 || (m_scrollOffset < 0 && m_scrollOffset < m_minOffset); }
    int WheelStep(const Geometry& g) const;
    void ScrollByWheel(int delta, const Geometry& g);
    // The pop-out growth drawn now (0 ... pop-out size) and the shadow width around it.
    int PopOutGrowth() const { return std::min(m_popOutStep, m_popOutSize); }
    static int PopOutShadow(int growth) { return 2 * growth + 1; }

    // The text column's left edge in a fixed-row cell.
    int FixedRowTextLeft(int cellLeft) const;

    // The size grip: 25 x 5 px centred on the client's bottom edge.
    static RECT SizeGripRect(const RECT& client);
    // The bottom of a list expanded to `mode` px from its top, kept 5 px above the parent's bottom.
    static int ExpandedBottom(int top, int mode, int parentBottom);

    // Options.
    int m_twoLine = 0;
    int m_popOutSize = 2;
    int m_frame = 0;
    int m_dragEnabled = 0;
    int m_acceptDrops = 0;
    int m_typeAhead = 1;
    int m_flat = 0;
    int m_fixedRows = 0;
    int m_fixedRowHeight = 60;
    int m_columns = 4;
    float m_aspect = 0.75f;
    // State.
    CString m_searchText;
    CString m_rememberedCaption;
    int m_scrollOffset = 0;
    int m_minOffset = 10;
    int m_current = 0;
    int m_previous = -1;
    int m_hover = -1;
    int m_popOutStep = 0;
    int m_popOutShown = 1;
    int m_restartSearch = 0;
    int m_lastDropped = -1;
    std::vector<UINT> m_filter;

private:
    std::vector<std::unique_ptr<SelectorItem>> m_items;
};

// The layer list's reordering and drop rows on top of the list model.
class LayerListModel : public SelectorListModel {
public:
    LayerListModel();
    // A press on an item begins a possible reorder; moves past the thresholds start it.
    void BeginPress();
    void StartReorder(POINT pt);
    void MoveReorder(const Geometry& g, POINT pt);
    void EndReorder() { m_reordering = 0; }
    // The drop row for a drag-over at pt; Ctrl allows the row below the last.
    void DragOver(const Geometry& g, POINT pt, int value, bool ctrl);
    BOOL HasPendingMove() const;
    void GetPendingMove(int& source, int& insertion);
    void FlashItem(int position);
    // One flash tick: true while ticks remain.
    bool FlashTick();

    int m_reorderAllowed = 1;
    int m_reordering = 0;
    int m_sourceRow = -1;
    int m_insertionRow = -1;
    int m_draggedOut = 0;
    int m_flashPosition = -1;
    int m_flashTicks = 0;
    int m_clickZone = -1;
    int m_dropRow = -1;
    int m_dropPointerY = 0;
    POINT m_reorderStart{0, 0};
    POINT m_dragPoint{0, 0};
};
