// The layer list: its rows, reordering, drag-out, drop gap and drop preview.
#include "browser/windows/CMultipleSelectorLayers.h"

#include "browser/windows/BrowserDrawing.h"
#include "browser/windows/CMultipleSelector.h"
#include "ui/controls/SharedDrawing.h"
#include "browser/SurfacePixels.h"

#include <algorithm>
#include <cstdlib>
#include <windowsx.h>

namespace {

// Runs the layer list as a set of hooks on the shared list window, with rows, selection and drag
// state held in the model m_layers. The base class calls the hooks on press, move and release and,
// while painting, before a row, for the place and look of a cell, and once after the rows. Mouse
// and drag messages change the model first and then redraw, so painting works only from model
// state. DrawCellLook notes rectangles that PaintExtras uses later in the same paint for the
// insertion mark and the dragged row. Drops and choices reach the parent as posted notifications,
// and a one-shot timer drives the flash.
constexpr UINT_PTR kFlashTimer = 30;
constexpr UINT kIconStripBitmap = 354;
// Icon n covers the strip's columns from 18n up to, not including, 18(n + 1).
constexpr int kLayerIconWidth = 18;
constexpr COLORREF kTagBase = RGB(144, 151, 161);
constexpr COLORREF kDark = RGB(16, 16, 16);

}  // namespace

// Entries here are matched before the base map, so the timer and double-click handlers must pass
// on to the base what they don't finish themselves.
BEGIN_MESSAGE_MAP(CMultipleSelectorLayers, CSelectorListBase)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_MESSAGE(WM_SELECTOR_DRAGOVER, OnDragOver)
    ON_MESSAGE(WM_SELECTOR_DRAGLEAVE, OnDragLeave)
    ON_MESSAGE(WM_SELECTOR_DROP, OnDrop)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMultipleSelectorLayers::CMultipleSelectorLayers() : CSelectorListBase(m_layers) {}

BOOL CMultipleSelectorLayers::CreateInPlace(CWnd* parent, CWnd* placeholder)
{
    // Has to be read before the base call, because m_hWnd is set afterwards whether the window is
    // new or reused.
    const bool existed = m_hWnd != nullptr;
    const BOOL ok = CSelectorListBase::CreateInPlace(parent, placeholder);
    if (ok && !existed)
        BuildIconStrip();
    return ok;
}

// Turns a grey bitmap resource into a 32-bit strip of one fixed colour whose alpha comes from the
// darkness of each pixel. A return before Create leaves the strip empty, and DrawStripIcon then
// draws nothing.
void CMultipleSelectorLayers::BuildIconStrip()
{
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                       MAKEINTRESOURCEA(kIconStripBitmap),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return;
    CISImageEx grey;
    // The result is kept in a variable so that the bitmap handle is deleted on success and on
    // failure alike.
    const bool loaded = grey.FromHBITMAP(bitmap) == kImageOk;
    ::DeleteObject(bitmap);
    // The loop below steps three bytes per source pixel, so other depths are converted first.
    if (!loaded || (grey.BitsPerPixel != 24 && grey.ConvertTo24Bit() != kImageOk))
        return;
    if (m_iconStrip.Create(grey.Width, grey.Height, 32) != kImageOk)
        return;
    for (UINT y = 0; y < grey.Height; ++y) {
        // Rows are found through the row byte count rather than width times pixel size, since rows
        // may be padded.
        const BYTE* s = grey.GetPixels() + size_t(y) * grey.GetRowBytes();
        BYTE* d = m_iconStrip.GetPixels() + size_t(y) * m_iconStrip.GetRowBytes();
        for (UINT x = 0; x < grey.Width; ++x, s += 3, d += 4) {
            d[0] = 8;
            d[1] = 36;
            d[2] = 66;
            // Dark becomes opaque and light becomes clear: 0 gives 255, 200 gives 55 and 255 gives
            // 0. Only the first byte is read, so the source is taken to be grey.
            d[3] = BYTE(255 - s[0]);
        }
    }
}

int CMultipleSelectorLayers::AddItem(const CISImageEx* image, const CString& caption,
                                     const CString& subtitle, const CString& key, int value, BOOL fit)
{
    return m_layers.AddItem(image, caption, subtitle, key, value, fit, Geometry());
}

// Selects the first item holding the value. m_current is a position in the list as shown, not an
// item index, so the index found must be translated while a search is active. If nothing matches,
// the selection is cleared and the list returns to its top.
void CMultipleSelectorLayers::SelectByData(int value)
{
    for (int i = 0; i < m_layers.Count(); ++i) {
        if (m_layers.Item(i)->value != value)
            continue;
        if (m_layers.m_searchText.IsEmpty()) {
            m_layers.m_current = i;
        } else {
            // With a search active, item 7 may stand at position 2, and then 2 is stored. A
            // negative answer means the search doesn't show the item, so the search text is
            // dropped and the index itself serves as the position.
            const int p = m_layers.PositionOfItem(i);
            if (p < 0)
                m_layers.m_searchText.Empty();
            m_layers.m_current = p < 0 ? i : p;
        }
        // Also invalidates the window, so this path needs no repaint of its own.
        EnsureVisible();
        return;
    }
    m_layers.m_current = -1;
    m_layers.m_scrollOffset = 0;
    if (m_hWnd)
        Invalidate();
}

// Stores the connector mark that DrawLayer reads; values outside 1 to 20 draw no connector. Like
// the three setters below, it ignores an index without an item and does not repaint.
void CMultipleSelectorLayers::SetItemClipMark(int index, int marker)
{
    if (SelectorItem* item = m_layers.Item(index))
        item->mark = BYTE(marker);
}

// States 1 and 2 pick an icon from the strip. State 0 hides the icon, the tag colour and the
// badge, even when a badge text is set.
void CMultipleSelectorLayers::SetItemBlendMark(int index, int state)
{
    if (SelectorItem* item = m_layers.Item(index))
        item->eyeState = BYTE(state);
}

void CMultipleSelectorLayers::SetItemVisible(int index, BOOL visible)
{
    if (SelectorItem* item = m_layers.Item(index))
        item->greyed = visible ? 0 : 1;
}

// DrawLayer splits the text at its first dot: the number before it picks the tag colour and the
// rest is the label.
void CMultipleSelectorLayers::SetItemBadge(int index, const CString& text)
{
    if (SelectorItem* item = m_layers.Item(index))
        item->badge = text;
}

// The list takes its own copy of the image, which matters because PaintExtras may shrink that copy
// in place.
void CMultipleSelectorLayers::SetDropPreview(const CISImageEx& image, const CString& caption,
                                             const CString& key)
{
    m_dropPreview.Copy(image);
    m_dropCaption = caption;
    m_dropKey = key;
}

// Starts a single 60 ms step. OnTimer re-arms the timer for as long as FlashTick reports more to
// come, and PlaceCell turns the remaining ticks into a sideways shake.
void CMultipleSelectorLayers::FlashItem(int position)
{
    m_layers.FlashItem(position);
    SetTimer(kFlashTimer, 60, nullptr);
    Invalidate();
}

void CMultipleSelectorLayers::DrawStripIcon(CDC* dc, int x, int y, int n)
{
    if (m_iconStrip.IsEmpty())
        return;
    CISImageEx column;
    RECT part{kLayerIconWidth * n, 0, kLayerIconWidth * (n + 1), LONG(m_iconStrip.Height)};
    // Cropping works on a copy, so the full strip stays ready for the next icon.
    if (column.Copy(m_iconStrip) != kImageOk || column.Crop(part) != kImageOk)
        return;
    // The alpha over what is already drawn.
    CISImageEx under;
    // Reads back the pixels already in the device context, blends the icon over them and writes
    // the result, so whatever lies behind the icon must be painted first.
    under.FromDC(dc->m_hDC, RECT{x, y, x + LONG(column.Width), y + LONG(column.Height)});
    if (under.IsEmpty())
        return;
    under.AlphaBlend(column, 0, 0, 0);
    under.Draw(dc->m_hDC, POINT{x, y}, 0);
}

// Draws one row from left to right: tag strip with icon, divider, connector, caption, thumbnail
// and badge. It takes an item index, not a position, and expects the caller to have set the
// background and text colour. The cell is passed by value because its left edge moves inward as
// parts are laid out.
void CMultipleSelectorLayers::DrawLayer(CDC* dc, CRect cell, int index, bool dragGreyed)
{
    const SelectorItem* item = m_layers.Item(index);
    if (!item)
        return;
    // m_current is a position, so it is translated before being compared with the item index.
    const bool current = m_layers.ItemIndex(m_layers.m_current) == index;
    const int L = cell.left, T = cell.top, B = cell.bottom;
    cell.left = L + 20;
    int tag = 0;
    CString badgeText;
    // "4.Mul" gives tag 4 and label "Mul". Without a dot the tag stays 0 and the label empty, so
    // the left strip can still be coloured but no badge is drawn.
    const int dot = item->badge.Find('.');
    if (dot >= 0) {
        tag = std::atoi(item->badge.Left(dot));
        badgeText = item->badge.Mid(dot + 1);
    }
    // Must come before the icon, which is blended over this colour. Rows other than the current
    // one leave the top pixel line free.
    if (!item->badge.IsEmpty() && item->eyeState != 0)
        dc->FillSolidRect(CRect(L, current ? T : T + 1, L + 20, B), BlendTagColor(tag, kTagBase));
    if (item->eyeState == 1 || item->eyeState == 2)
        DrawStripIcon(dc, L + 3, T + (B - T) / 2 - 5, item->eyeState - 1);
    dc->FillSolidRect(CRect(L + 20, T, L + 21, B), current ? RGB(42, 111, 183) : RGB(126, 133, 143));
    const int k = m_clipIndent;
    if (k != 0 && item->mark >= 1 && item->mark <= 20) {
        cell.left += k;
        // The connector runs down the middle of the indent: with L = 0 and k = 12 the content
        // starts at 32 and the line stands at x = 26.
        const int x0 = cell.left - k / 2, midY = T + (B - T) / 2;
        LOGBRUSH brush{BS_SOLID, item->greyed ? RGB(102, 109, 119) : kDark, 0};
        HPEN pen = ::ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &brush, 0, nullptr);
        ScopedSelect sel(dc->m_hDC, pen);
        // Mark 20 comes up from the bottom edge to the middle and the other marks come down from
        // the top; both then turn right towards the content. Mark 2 also gets the lower half,
        // which makes the vertical line run through the row.
        if (item->mark == 20) {
            dc->MoveTo(x0, B - 2);
        } else {
            dc->MoveTo(x0, T + 2);
        }
        dc->LineTo(x0, midY);
        dc->LineTo(cell.left, midY);
        if (item->mark == 2) {
            dc->MoveTo(x0, B - 2);
            dc->LineTo(x0, midY);
        }
        ::DeleteObject(pen);
    }
    CRect text = cell;
    text.left = m_layers.FixedRowTextLeft(cell.left);
    // Overrides the text colour chosen by DrawCellLook, so a greyed row looks greyed in both the
    // selected and the plain state.
    if (item->greyed)
        dc->SetTextColor(current ? RGB(119, 188, 238) : RGB(102, 109, 119));
    dc->DrawText(item->caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const CISImageEx& thumb = item->thumbnail;
    if (!thumb.IsEmpty() && thumb.Width && thumb.Height) {
        CRect area = cell;
        area.bottom -= 2;
        // The margins add up: a 40 pixel high cell gives an area of 38 and a thumbnail room of 34.
        const int roomW = area.Width() - 8, roomH = area.Height() - 4;
        CISImageEx resampled;
        bool larger = false;
        // The result may refer to resampled, which therefore has to stay alive until the drawing
        // below is done.
        const CISImageEx* drawn = &FitThumbnailToRoom(thumb, roomW, roomH, resampled, &larger);
        if (!drawn->IsEmpty()) {
            // Centres the thumbnail vertically: 30 pixels in an area of 38 start 5 below its top,
            // counting the extra pixel.
            const POINT at{area.left + 5, area.top + (area.Height() - int(drawn->Height)) / 2 + 1};
            CISImageEx grey;
            // If the greyed copy can't be made, the condition fails and the plain thumbnail is
            // drawn instead of nothing.
            if ((!IsWindowEnabled() || dragGreyed || (larger && item->greyed)) &&
                MakeGreyedThumbnail(*drawn, grey, GreyTint::Layers))
                grey.Draw(dc->m_hDC, at, 0);
            else
                drawn->Draw(dc->m_hDC, at, 0);
        }
    }
    if (!badgeText.IsEmpty() && item->eyeState != 0) {
        const int R = cell.right;
        dc->FillSolidRect(CRect(R - 15, current ? T : T + 1, R - 3, B), BlendTagColor(tag, kTagBase));
        NONCLIENTMETRICSA ncm{};
        ncm.cbSize = sizeof ncm;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        LOGFONTA lf = ncm.lfMenuFont;
        lf.lfHeight = -9;
        // The unit is a tenth of a degree, so 900 makes the text run straight upwards.
        lf.lfEscapement = lf.lfOrientation = 900;
        CFont rotated;
        rotated.CreateFontIndirect(&lf);
        // Declared after the font, so it is destroyed first and the font is not deleted while this
        // selection is still in force.
        ScopedSelect font(*dc, rotated);
        dc->SetTextColor(kDark);
        const int w = dc->GetTextExtent(badgeText, badgeText.GetLength()).cx;
        // The text grows upwards from this point, so y is its lower end. With T = 0, B = 40 and a
        // text length of 20, y is 30 and the text covers 30 up to 10, centred in the row.
        dc->TextOut(R - 15, B - (B - w - T) / 2, badgeText, badgeText.GetLength());
    }
}

// Adds the reorder colours on top of the base look and records where the cells landed. PaintExtras
// depends on these records, so it must run after the rows.
void CMultipleSelectorLayers::DrawCellLook(CDC* dc, const CRect& cell, int position, bool inside)
{
    // No look for the previous position while the button is held.
    const int previous = m_layers.m_previous;
    // No painted position equals -1, so the base skips its look for the previous cell. The value
    // is put back at once because a release may need it to restore the selection.
    m_layers.m_previous = -1;
    CSelectorListBase::DrawCellLook(dc, cell, position, inside);
    m_layers.m_previous = previous;
    if (position == m_layers.m_current) {
        // The dragged row is drawn later from this rectangle. If the current row isn't painted,
        // the rectangle from an earlier paint stays in use.
        m_currentCell = cell;
        if (m_layers.m_reordering) {
            dc->FillSolidRect(cell, m_layers.m_draggedOut ? RGB(142, 117, 130) : RGB(112, 117, 130));
            dc->SetTextColor(RGB(170, 170, 170));
        }
    }
    // The row at the insertion point is repainted pale, and its top edge becomes the height of the
    // insertion mark.
    if (m_layers.m_reordering && position == m_layers.m_insertionRow) {
        dc->FillSolidRect(cell, RGB(192, 197, 210));
        m_insertionY = cell.top;
    }
    // Cells are painted in ascending order, so after the loop this holds the lower edge of the
    // last one drawn, which is where the mark goes for an insertion after the last row.
    m_lastBottom = cell.bottom;
}

// The base calls this before it moves the selection, so m_current still names the old row here. A
// press within the first 18 pixels counts as zone 2, the icon column.
void CMultipleSelectorLayers::OnPressItem(CPoint pt)
{
    m_layers.BeginPress();
    if (pt.x < 18)
        m_layers.m_clickZone = 2;
}

// Returning true keeps the base from panning the list with the same movement. Before the
// thresholds are passed, or when reordering isn't possible, it returns false and the base decides.
bool CMultipleSelectorLayers::OnMoveWhilePressed(CPoint pt, int dx, int dy)
{
    if (m_layers.m_reordering) {
        m_layers.MoveReorder(Geometry(), pt);
        RedrawNow();
        return true;
    }
    // Measured from the press point: 6 pixels sideways or 5 up or down start a reorder. Panning
    // sets m_current to -1, so a pan that has begun can't turn into a reorder.
    if ((std::abs(dx) > 5 || std::abs(dy) > 4) && m_layers.m_reorderAllowed &&
        m_layers.m_current >= 0 && m_layers.m_fixedRows) {
        m_layers.StartReorder(pt);
        RedrawNow();
        return true;
    }
    return false;
}

// The pop-out is painted after the rows and would cover the colours and marks these states show,
// so it is held back until all three have ended.
bool CMultipleSelectorLayers::ShowPopOut() const
{
    return !m_layers.m_reordering && m_layers.m_flashTicks == 0 && m_layers.m_dropRow == -1;
}

// Opens the gap for a dragged effect above row d. The base carries shift on from row to row, so
// setting it once moves row d and the rows after it down.
void CMultipleSelectorLayers::BeforeRow(CDC* dc, const SelectorListModel::Geometry& g, int row, int& shift)
{
    const int d = m_layers.m_dropRow;
    // A drop row equal to the item count means below the last row; that case has no row to push
    // down and is painted by PaintExtras.
    if (d < 0 || row != d || d >= m_layers.Count())
        return;
    const int H = g.rowHeight;
    const int T = row * H + m_layers.m_scrollOffset + g.content.top;
    // The red part grows with the pointer's distance from the gap: 0 gives 156, 40 gives 176, and
    // from 198 on it stays at 255.
    const int r = std::clamp(std::abs(m_layers.m_dropPointerY - T) / 2 + 156, 0, 255);
    int h = H;
    // Above the last row the gap stretches to follow the pointer. With H = 40, T = 100 and the
    // pointer at 170 it is 50 + 40 = 90 high; the max keeps it from getting smaller than one row.
    if (d == m_layers.Count() - 1)
        h = std::max(0, m_layers.m_dropPointerY - H / 2 - T) + H;
    const CRect band(g.content.left, T, g.content.right, T + h + 1);
    dc->FillSolidRect(band, RGB(r, 124, 132));
    dc->SetTextColor(RGB(0, 0, 0));
    CRect plus(band.left + 6, band.bottom - H - 1, band.right, band.bottom);
    dc->DrawText("+", &plus, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // With H = 40 the hint needs a gap of more than 120, so it appears only once the pointer has
    // gone well below the last row.
    if (d == m_layers.Count() - 1 && h > 3 * H) {
        CRect hint(band.left + 40, band.top, band.right, band.bottom);
        dc->DrawText("Hold CTRL for Bottom Layer", &hint, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    shift = h;
}

// Shakes the flashing row by 5 pixels, left on even tick counts and right on odd ones. Other cells
// keep their place.
CRect CMultipleSelectorLayers::PlaceCell(const CRect& cell, int position)
{
    CRect placed = cell;
    if (position == m_layers.m_flashPosition && m_layers.m_flashTicks > 0)
        placed.OffsetRect(m_layers.m_flashTicks % 2 == 0 ? -5 : 5, 0);
    return placed;
}

// Paints what floats above the rows, in order: the band below the last row, the preview at the
// pointer, the insertion mark, and finally the row being dragged.
void CMultipleSelectorLayers::PaintExtras(CDC* dc, const SelectorListModel::Geometry& g)
{
    const int H = g.rowHeight;
    const CRect content(g.content);
    if (m_layers.m_dropRow >= 0 && m_layers.m_dropRow == m_layers.Count()) {
        const int top = m_layers.Count() * H + m_layers.m_scrollOffset + content.top;
        const CRect band(content.left, top, content.right, top + H + 1);
        dc->FillSolidRect(band, RGB(116, 84, 92));
        dc->SetTextColor(RGB(255, 255, 255));
        CRect plus(band.left + 6, band.top, band.right, band.bottom);
        dc->DrawText("+", &plus, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        CRect label(band.left + 40, band.top, band.right, band.bottom);
        dc->DrawText("Bottom Layer", &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (m_layers.m_dropRow >= 0) {
        // Centred on the pointer, but never above the top of the window.
        CRect box(content.left + 20, std::max(0, m_layers.m_dropPointerY - H / 2), 0, 0);
        CRect client;
        GetClientRect(&client);
        box.right = client.right - 5;
        box.bottom = box.top + H + 1;
        dc->FillSolidRect(box, RGB(201, 166, 176));
        if (!m_dropPreview.IsEmpty()) {
            // Shrinks the stored preview itself, so later paints find it fitting and skip the
            // resampling. A 164 x 82 image in a box 41 high becomes 82 x 41.
            if (box.Height() < int(m_dropPreview.Height) && m_dropPreview.Height)
                m_dropPreview.Resize(SIZE{LONG(box.Height() * (double(m_dropPreview.Width) / m_dropPreview.Height)),
                                          box.Height()}, kResampleTwoPass, 0);
            m_dropPreview.Draw(dc->m_hDC, POINT{box.left + 1, box.top}, 0);
            if (!m_dropCaption.IsEmpty()) {
                // Uses the width after any shrinking, so the caption follows the preview as it was
                // drawn.
                CRect caption(box.left + 1 + int(m_dropPreview.Width) + 5, box.top, box.right, box.bottom);
                dc->SetTextColor(kDark);
                dc->DrawText(m_dropCaption, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        dc->FrameSolidRect(box, kDark);
    }
    if (!m_layers.m_reordering)
        return;
    CRect ghost = m_currentCell;
    // Moves the row so that its middle lies on the pointer: a cell from 80 to 120 with the pointer
    // at 150 shifts by 50. Only the height follows; sideways it moves by a fixed 30 when dragged
    // out.
    ghost.OffsetRect(0, m_layers.m_dragPoint.y - (ghost.top + ghost.bottom) / 2);
    if (m_layers.m_draggedOut)
        ghost.OffsetRect(30, 0);
    // An insertion after the last row has no row of its own to take the top edge from, so the
    // lower edge of the last painted cell is used.
    const int y = m_layers.m_insertionRow == m_layers.Count() ? m_lastBottom : m_insertionY;
    if (y >= 0 && m_layers.m_insertionRow >= 0 && !m_layers.m_draggedOut) {
        const int left = content.left, right = content.right - 9;
        dc->FillSolidRect(CRect(left, y - 2, right, y - 1), kDark);
        dc->FillSolidRect(CRect(left, y - 1, right, y + 1), RGB(208, 145, 147));
        dc->FillSolidRect(CRect(left, y + 1, right, y + 2), kDark);
        const COLORREF red = RGB(255, 80, 80);
        dc->SetPixelV(right - 6, y, red);
        // Builds an arrowhead that widens to the right, with columns of 3, 5 and 7 pixels. For an
        // insertion before the first row the part above the line is left out.
        for (int i = 1; i <= 3; ++i)
            for (int dy = -i; dy <= i; ++dy)
                if (dy >= 0 || m_layers.m_insertionRow > 0)
                    dc->SetPixelV(right - 6 + i, y + dy, red);
    }
    ghost.DeflateRect(5, 0);
    ghost.right -= 3;
    dc->SetTextColor(RGB(220, 220, 220));
    if (m_layers.m_draggedOut)
        Fill(dc, ghost, RGB(226, 173, 174), RGB(196, 126, 129), RGB(196, 126, 129));
    else
        Fill(dc, ghost, RGB(106, 172, 243), RGB(46, 112, 183), RGB(46, 112, 183));
    dc->FrameSolidRect(ghost, RGB(64, 64, 64));
    // Goes on after the fill because DrawLayer paints no background of its own, and uses the text
    // colour set above unless the item is greyed.
    DrawLayer(dc, ghost, m_layers.ItemIndex(m_layers.m_current), false);
    if (m_layers.m_draggedOut) {
        const CRect sign(m_currentCell.right - 20, ghost.top + 1, content.right, ghost.bottom - 1);
        Fill(dc, sign, RGB(206, 153, 154), RGB(176, 106, 109), RGB(176, 106, 109));
        const CPoint mid = sign.CenterPoint();
        DrawPixelDisc(dc, 20, mid.x, mid.y, RGB(188, 125, 127));
        dc->FillSolidRect(CRect(sign.left + 7, mid.y - 1, sign.right - 8, mid.y + 1), RGB(220, 220, 220));
    }
    DrawSoftShadow(dc, ghost, 3);
}

// A right press cancels a reorder in progress and then lets the default handling continue.
LRESULT CMultipleSelectorLayers::OnRButtonDown(WPARAM, LPARAM)
{
    m_layers.m_reordering = 0;
    m_layers.m_draggedOut = 0;
    return Default();
}

LRESULT CMultipleSelectorLayers::OnDragOver(WPARAM wParam, LPARAM)
{
    if (!m_layers.m_acceptDrops)
        return 1;
    // The message is not asked for a position, so the pointer is read from the system and
    // converted to window coordinates.
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    // A negative key state means the key is down, so Ctrl is passed on as held or not held.
    m_layers.DragOver(Geometry(), pt, int(wParam), ::GetKeyState(VK_CONTROL) < 0);
    RedrawNow();
    return 1;
}

LRESULT CMultipleSelectorLayers::OnDragLeave(WPARAM, LPARAM)
{
    // Redraws only if a gap was open. Setting -1 closes it and lets the pop-out show again.
    if (m_layers.m_acceptDrops && m_layers.m_dropRow >= 0) {
        m_layers.m_dropRow = -1;
        RedrawNow();
    }
    return 1;
}

LRESULT CMultipleSelectorLayers::OnDrop(WPARAM wParam, LPARAM)
{
    if (!m_layers.m_acceptDrops)
        return 1;
    // Stored before the parent is told. The notification carries just 16 bits of the value, while
    // this keeps the whole number.
    m_layers.m_lastDropped = int(wParam);
    m_layers.m_clickZone = 1;
    NotifyParent(kListDropped, int(wParam));
    return 1;
}

void CMultipleSelectorLayers::OnLButtonDblClk(UINT flags, CPoint pt)
{
    // Set ahead of the base call, which posts the choice, so the parent finds zone 3 when it
    // handles the message.
    m_layers.m_clickZone = 3;
    CSelectorListBase::OnLButtonDblClk(flags, pt);
}

void CMultipleSelectorLayers::OnTimer(UINT_PTR id)
{
    if (id != kFlashTimer) {
        CSelectorListBase::OnTimer(id);
        return;
    }
    // Stopped before the redraw and started again only if ticks remain, so each step is a single
    // shot and the flash ends by itself.
    KillTimer(kFlashTimer);
    const bool more = m_layers.FlashTick();
    RedrawNow();
    if (more)
        SetTimer(kFlashTimer, 60, nullptr);
}
