// The effect layer list: rows with a tag strip and eye icon, thumbnail, name, connector lines and
// a blend badge; reordering by drag, dragging out to delete, and a drop gap for dragged effects.
#pragma once

#include "browser/windows/CSelectorListBase.h"
#include "image/CISImageEx.h"

// Shows the layers of an effect list on top of the shared list window, keeping their data in its
// own model. The owner fills rows through the public methods and reads the click zone, pending
// move or drag-out state after a notification. The protected overrides are called by the base
// during input and painting and share the private coordinates, which are valid only as of the last
// paint.
class CMultipleSelectorLayers : public CSelectorListBase {
public:
    CMultipleSelectorLayers();

    BOOL CreateInPlace(CWnd* parent, CWnd* placeholder);
    int AddItem(const CISImageEx* image, const CString& caption, const CString& subtitle,
                const CString& key, int value, BOOL fit);
    void SelectByData(int value);
    void SetItemClipMark(int index, int marker);
    void SetItemBlendMark(int index, int state);
    void SetItemVisible(int index, BOOL visible);
    void SetItemBadge(int index, const CString& text);
    void SetDropPreview(const CISImageEx& image, const CString& caption, const CString& key);
    void FlashItem(int position);
    BOOL HasPendingMove() const { return m_layers.HasPendingMove(); }
    void GetPendingMove(int& source, int& insertion) { m_layers.GetPendingMove(source, insertion); }
    BOOL IsDraggedOut() const { return m_layers.m_draggedOut; }
    // 1 after a drop, 2 for a press in the icon column, 3 for a double click and -1 after a reset.
    int GetClickZone() const { return m_layers.m_clickZone; }
    void ResetClickZone() { m_layers.m_clickZone = -1; }

    // The base receives a reference to this before it is constructed, so the base constructor may
    // bind it but not use it.
    LayerListModel m_layers;
    // Width in pixels given to the connector lines; 0 turns them off.
    int m_clipIndent = 0;
    CISImageEx m_iconStrip;
    CISImageEx m_dropPreview;
    CString m_dropCaption, m_dropKey;

protected:
    void DrawItem(CDC* dc, const CRect& cell, int index) override { DrawLayer(dc, cell, index, false); }
    void DrawLayer(CDC* dc, CRect cell, int index, bool dragGreyed);
    void DrawStripIcon(CDC* dc, int x, int y, int n);
    void DrawCellLook(CDC* dc, const CRect& cell, int position, bool inside) override;
    void OnPressItem(CPoint pt) override;
    bool OnMoveWhilePressed(CPoint pt, int dx, int dy) override;
    // Runs before the base posts the choice, so the reorder has been closed when the parent hears
    // of it.
    void OnRelease(CPoint) override { m_layers.EndReorder(); }
    bool ShowPopOut() const override;
    void BeforeRow(CDC* dc, const SelectorListModel::Geometry& g, int row, int& shift) override;
    CRect PlaceCell(const CRect& cell, int position) override;
    void PaintExtras(CDC* dc, const SelectorListModel::Geometry& g) override;
    LRESULT OnRButtonDown(WPARAM, LPARAM);
    LRESULT OnDragOver(WPARAM wParam, LPARAM);
    LRESULT OnDragLeave(WPARAM, LPARAM);
    LRESULT OnDrop(WPARAM wParam, LPARAM);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void BuildIconStrip();
    // Both are window coordinates taken during painting; -1 means none yet, and no insertion mark
    // is drawn then.
    int m_insertionY = -1;
    int m_lastBottom = -1;
    CRect m_currentCell;
};
