// The thumbnail browser's painting: grid, cells, thumbnails, scroll bar, favourites, search box
// and preview, all into one off-screen surface.
#include "browser/windows/CMultipleSelectorBrowser.h"

#include "browser/windows/BrowserDrawing.h"
#include "image/names/IsRawFileName.h"
#include "ui/controls/SharedDrawing.h"
#include "browser/SurfacePixels.h"
#include "ui/controls/CMemDC.h"

#include <algorithm>

namespace {

constexpr COLORREF kRowTop = RGB(172, 177, 190);
constexpr COLORREF kCellFrame = RGB(120, 120, 120);
constexpr COLORREF kHotFill = RGB(86, 152, 223);
constexpr COLORREF kLightText = RGB(220, 220, 220);
constexpr COLORREF kFolderFill = RGB(132, 138, 150);
constexpr COLORREF kCheckedFill = RGB(39, 102, 175);
constexpr COLORREF kDarkFrame = RGB(64, 64, 64);
constexpr COLORREF kRawBadge = RGB(223, 0, 0);
constexpr COLORREF kRawBadgePale = RGB(208, 149, 150);
constexpr int kLoadingFrames = 12;
constexpr int kLoadingFrameMs = 50;
constexpr int kCheckedShadow = 15;

void DrawLabel(CDC* dc, const CString& text, CRect rc)
{
    dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

// Paints in layers: grid, scroll bar, hot cell, checked cells, favourites, then search box or
// preview. Later layers cover earlier ones, so the order matters. Painting also drives other work:
// it requests thumbnails, arms the timer and records the rectangles that the mouse handlers test.
void CMultipleSelectorBrowser::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paint and so destroyed before it, while the DC it was built on still exists.
    CMemDC memDC(&paint, &client);
    CDC* dc = &memDC;
    ++m_paintCount;
    dc->FillSolidRect(client, kBrowserBackground);
    const int w = client.Width();
    const int cell = m_model.CellWidth(w), rowHeight = m_model.RowHeight(w);
    // A window too small for real cells shows only the background.
    if (cell < 2 || rowHeight < 2)
        return;

    // The scroll range depends on the width and on the favourites strip, so it is brought up to
    // date before ArmTimer asks whether the offset lies outside it.
    m_model.UpdateMinScroll(w, client.bottom, m_favourites.Count() > 0);
    ArmTimer();
    // The marks start afresh with each paint, and DrawThumbnail sets them again for the cells it
    // draws. Thumbnails scrolled out of view thus stop being wanted.
    m_cache.ClearWanted();

    ScopedSelect font(dc->m_hDC, MenuFont(-10));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));

    // Grid.
    const auto& items = m_model.Items();
    const int columns = m_model.m_columns;
    // Rounds up: 9 items in 4 columns give 8 / 4 + 1 = 3 rows. An empty folder may still give one
    // row, whose inner loop ends at its first index.
    const int rows = (int(items.size()) - 1) / columns + 1;
    CRect hotRect;
    BOOL hotIsFolder = FALSE;
    bool hotDrawn = false;
    for (int r = 0; r < rows; ++r) {
        const int top = r * rowHeight + m_model.m_scrollOffset;
        // Rows outside the window are skipped entirely, so their thumbnails are not requested
        // either.
        if (top > client.bottom || top + rowHeight + 1 < 0)
            continue;
        const CRect band(0, top, columns * cell, top + rowHeight + 1);
        if (!band.IsRectEmpty())
            FillGradientRect(this, dc, band, kRowTop, kBrowserBackground, FALSE);
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            if (index >= int(items.size()))
                break;
            const CRect rc(m_model.CellRect(index, w));
            // While the pointer is on the scroll bar, no cell is shown as hot.
            const bool hot = index == m_model.m_hotIndex && !m_scrollBarHover;
            if (hot) {
                hotRect = rc;
                dc->FillSolidRect(rc, kHotFill);
                dc->SetTextColor(kLightText);
            } else {
                dc->FrameSolidRect(rc, kCellFrame);
                dc->SetTextColor(RGB(0, 0, 0));
            }
            const BOOL folder = DrawItem(dc, rc, index, m_model.m_checkBoxMode);
            if (hot) {
                hotDrawn = true;
                hotIsFolder = folder;
            }
        }
    }
    DrawScrollBar(dc, client);

    // The hot cell again, raised.
    if (hotDrawn && !hotIsFolder) {
        // The raised look repaints the whole cell, so its contents have to be drawn again on top.
        // The flag of 0 keeps the light text set just before.
        FillGradientRect(this, dc, hotRect, RGB(126, 192, 255), RGB(66, 132, 203), FALSE);
        dc->FrameSolidRect(hotRect, RGB(110, 110, 110));
        dc->SetTextColor(kLightText);
        DrawItem(dc, hotRect, m_model.m_hotIndex, 0);
    } else if (hotDrawn) {
        // A folder gets two frames instead, because DrawItem fills folder cells with their own
        // colour and would hide the gradient.
        dc->FrameSolidRect(hotRect, kDarkFrame);
        CRect inner = hotRect;
        inner.DeflateRect(1, 1);
        dc->FrameSolidRect(inner, RGB(110, 110, 110));
    }

    // Checked cells lifted with a shadow.
    if (m_model.m_checkBoxMode)
        for (int index = 0; index < int(items.size()); ++index) {
            // A separate pass after the whole grid, so that neighbouring cells cannot paint over
            // the shadows or the enlarged edges.
            if (!items[size_t(index)].checked)
                continue;
            CRect rc(m_model.CellRect(index, w));
            if (rc.bottom < 0 || rc.top > client.bottom)
                continue;
            rc.InflateRect(2, 2);
            // The flag of 0 makes DrawItem include the thumbnail, which the grid pass left out for
            // checked cells.
            DrawItem(dc, rc, index, 0);
            DrawSoftShadow(dc, rc, kCheckedShadow);
        }

    // Emptied first, so a star that is no longer drawn cannot be clicked.
    m_starRect.SetRectEmpty();
    if (m_favourites.m_blinkCountdown == 0)
        m_favourites.m_blinkTab = -1;
    DrawFavourites(dc, client);
    if (m_preview.IsEmpty() && !m_model.m_searchText.IsEmpty())
        DrawSearchBox(dc, client);
    if (!m_preview.IsEmpty())
        DrawPreviewBox(dc, client);
    // The sides lie one pixel outside the client area, so just the top and bottom lines show.
    dc->FrameSolidRect(CRect(client.left - 1, client.top, client.right + 1, client.bottom), kDarkFrame);
}

// Spring and favourites share one timer, and the interval of the favourites wins when both need
// it. OnTimer advances both in either case. An offset out of range waits while the button is down.
void CMultipleSelectorBrowser::ArmTimer()
{
    int interval = 0;
    if (m_model.OutOfRange() && !m_buttonDown)
        interval = 15;
    const int favourites = m_favourites.TimerInterval();
    if (favourites)
        interval = favourites;
    if (interval)
        SetTimer(kAnimationTimer, UINT(interval), nullptr);
}

// Draws one item and returns TRUE for a folder. An index out of range draws nothing and returns
// FALSE.
BOOL CMultipleSelectorBrowser::DrawItem(CDC* dc, const CRect& cell, int index, int checkBoxFlag)
{
    const auto& items = m_model.Items();
    if (index < 0 || index >= int(items.size()))
        return FALSE;
    const BrowserItem& item = items[size_t(index)];
    if (item.isFolder) {
        dc->FillSolidRect(cell, kFolderFill);
        dc->FrameSolidRect(cell, kCellFrame);
    } else if (item.checked) {
        dc->FillSolidRect(cell, kCheckedFill);
        dc->FrameSolidRect(cell, kDarkFrame);
        dc->SetTextColor(kLightText);
    } else if (!checkBoxFlag) {
        // A redraw of the hot cell keeps its light text.
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    CRect label = cell;
    // Checked cells are drawn 2 pixels larger on each side, so this keeps their label at the
    // height of the others.
    if (item.checked)
        label.bottom -= 2;
    label.top = label.bottom - 13;
    const CString text = BrowserModel::ItemLabel(item.path, item.isFolder);
    DrawLabel(dc, text, label);
    if (item.isFolder) {
        // The label ".." marks the entry that leads to the parent folder, which has its own icon.
        const CISImageEx& icon = text == ".." ? m_folderUpIcon : m_folderIcon;
        if (!icon.IsEmpty()) {
            const int x = cell.left + (cell.Width() - int(icon.Width)) / 2;
            // Centres the icon above the label. In a cell from 0 to 120, an icon 70 high starts at
            // (120 - 10 - 70) / 2 + 1 = 21.
            const int y = cell.top + (label.bottom - 10 - cell.top - int(icon.Height)) / 2 + 1;
            icon.Draw(dc->m_hDC, POINT{x, y}, 0);
        }
        return TRUE;
    }
    // In check-box mode the grid pass skips the thumbnail of a checked item, since OnPaint draws
    // that cell again with its shadow.
    if (!checkBoxFlag || !item.checked)
        DrawThumbnail(dc, cell, item.path, item.checked);
    if (IsRawFileName(item.path)) {
        const int top = cell.top + (item.checked ? 8 : 6);
        CRect badge(cell.right - 34, top, cell.right - 6, top + 15);
        // In check-box mode the badge is paler on items that are not checked, so the chosen ones
        // stand out.
        const bool pale = !item.checked && m_model.m_checkBoxMode;
        dc->FillSolidRect(badge, pale ? kRawBadgePale : kRawBadge);
        const COLORREF old = dc->SetTextColor(RGB(255, 255, 255));
        DrawLabel(dc, "RAW", badge);
        dc->SetTextColor(old);
    }
    return FALSE;
}

// Draws whatever the cache holds for the path. An unknown path is requested and shown black, a
// known one still being loaded gets the loading picture, and a loaded but empty one leaves the
// cell's background visible.
void CMultipleSelectorBrowser::DrawThumbnail(CDC* dc, const CRect& cell, const CString& path,
                                             BOOL checked)
{
    CRect box = cell;
    box.DeflateRect(5, 5);
    box.bottom -= 10;
    CRect area = cell;
    area.DeflateRect(4, 4);
    area.bottom -= 10;
    // The callback only records that the thumbnail is not ready; the loading picture is drawn
    // after WithSlot has returned.
    bool drawLoading = false;
    const bool found = m_cache.WithSlot(path, [&](ThumbnailSlot& slot) {
        slot.wanted = 1;
        if (!slot.loaded) {
            drawLoading = true;
            return;
        }
        const CISImageEx& img = slot.thumbnail;
        if (img.IsEmpty())
            return;
        // The height is raised to at least 1, because the ratio below divides by it.
        const int iw = int(img.Width), ih = std::max(int(img.Height), 1);
        const double a = double(iw) / ih;
        int fitW = area.Width(), fitH = int(area.Width() / a);
        // For an area of 142 by 102, a ratio of 0.5 would need a height of 284. The height is
        // therefore limited to 102 and the width becomes 51.
        if (fitH > area.Height()) {
            fitH = area.Height();
            fitW = int(area.Height() * a);
        }
        // Thumbnails larger than the area, such as ones made before the cells shrank, are scaled
        // down. Smaller ones are centred at their own size and not enlarged.
        if (iw > area.Width() || ih > area.Height()) {
            const int x = area.left + (area.Width() - fitW) / 2;
            const int y = area.top + (area.Height() - fitH) / 2 + 1;
            img.StretchDraw(dc->m_hDC, CRect(x, y, x + fitW, y + fitH));
            return;
        }
        const POINT at{area.left + (area.Width() - iw) / 2, area.top + (area.Height() - ih) / 2 + 1};
        if (m_model.m_checkBoxMode && checked && !m_checkOverlay.IsEmpty() && img.BitsPerPixel == 24) {
            // The tint goes on a copy, so the cached thumbnail is unchanged when the item is
            // unchecked. If the copy fails, the plain thumbnail is drawn.
            CISImageEx tinted;
            if (tinted.Copy(img) == kImageOk) {
                TintChecked(tinted, m_checkOverlay);
                tinted.Draw(dc->m_hDC, at, 0);
                return;
            }
        }
        img.Draw(dc->m_hDC, at, 0);
    });
    if (!found) {
        // The loader finds the new entry on a later pass, and its message then brings the next
        // paint.
        m_cache.Request(path);
        dc->FillSolidRect(box, RGB(0, 0, 0));
        return;
    }
    if (!drawLoading)
        return;
    dc->FillSolidRect(box, RGB(16, 16, 16));
    if (m_loadingIcon.IsEmpty())
        return;
    if (m_loadingFrame < 0) {
        const POINT at{box.left + (box.Width() - int(m_loadingIcon.Width)) / 2,
                       box.top + (box.Height() - int(m_loadingIcon.Height)) / 2};
        m_loadingIcon.Draw(dc->m_hDC, at, 0);
        return;
    }
    // The picture is a horizontal strip of 12 frames: one 384 pixels wide has frames of 32.
    const int frameWidth = int(m_loadingIcon.Width) / kLoadingFrames;
    const POINT at{box.left + (box.Width() - frameWidth) / 2,
                   box.top + (box.Height() - int(m_loadingIcon.Height)) / 2};
    m_loadingIcon.DrawFrame(dc->m_hDC, at, m_loadingFrame, kLoadingFrames);
    const DWORD now = ::GetTickCount();
    if (m_loadingTick == 0)
        m_loadingTick = now;
    else if (now - m_loadingTick > DWORD(kLoadingFrameMs)) {
        // All loading cells share one frame counter and one clock, so many cells do not speed up
        // the animation. The frame advances only during a paint. The unsigned subtraction stays
        // right when the tick count wraps round.
        m_loadingTick = now;
        m_loadingFrame = (m_loadingFrame + 1) % kLoadingFrames;
    }
}

void CMultipleSelectorBrowser::DrawScrollBar(CDC* dc, const CRect& client)
{
    m_thumbRect.SetRectEmpty();
    m_trackRect.SetRectEmpty();
    const int trackHeight = client.Height() - (m_favourites.Count() > 0 ? 17 : 0);
    const int minimum = m_model.m_minScroll;
    // The mouse handlers compute the thumb with the same formula, taking the height from
    // m_trackRect. The two must change together, or the thumb would no longer follow the pointer.
    const int thumbHeight = std::max(trackHeight + minimum, 20);
    const CRect track(client.right - 10, 0, client.right, trackHeight);
    if (minimum < 0) {
        dc->FillSolidRect(track, (m_scrollBarHover || m_scrollBarDrag) ? RGB(62, 67, 80) : RGB(92, 97, 110));
        // Maps the offset to the thumb's position. With a track of 400, a minimum of -1000 and an
        // offset of -500, the thumb is 20 high and p = 380 * 0.5 = 190.
        const int p = int((trackHeight - thumbHeight) * (double(m_model.m_scrollOffset) / minimum));
        // The limits keep the thumb inside the track while the grid is pulled past an end.
        m_thumbRect = CRect(track.left, std::max(p + 1, 0), track.right, std::min(p + thumbHeight, trackHeight));
        CRect drawn = m_thumbRect;
        drawn.DeflateRect(2, 1);
        const COLORREF colour = m_scrollBarDrag    ? RGB(212, 217, 230)
                                : m_scrollBarHover ? RGB(192, 197, 210)
                                                   : RGB(162, 167, 180);
        DrawRoundedThumb(dc, drawn, colour, -1);
    } else {
        dc->FillSolidRect(track, RGB(112, 117, 130));
    }
    // Stored even when there is nothing to scroll, with the thumb rectangle left empty, so the
    // mouse handlers also ask the model whether it is scrollable.
    m_trackRect = track;
}

// Draws the strip along the bottom, with one tab for each favourite. The star in the hot tab is
// the one that can be clicked.
void CMultipleSelectorBrowser::DrawFavourites(CDC* dc, const CRect& client)
{
    if (m_favourites.Count() == 0 || client.Height() <= 1)
        return;
    const CRect strip(client.left, client.bottom - 17, client.right, client.bottom);
    FillGradientRect(this, dc, strip, RGB(112, 117, 130), RGB(92, 97, 110), FALSE);
    dc->FrameSolidRect(strip, RGB(28, 25, 25));
    for (int i = 0; i < m_favourites.Count(); ++i) {
        const CRect tab(m_favourites.TabRect(i, client.bottom, client.Height()));
        FillGradientRect(this, dc, tab, RGB(169, 202, 243), RGB(68, 121, 183), FALSE);
        const bool hot = i == m_favourites.m_hotTab;
        if (hot)
            m_starRect = CRect(tab.right - 16, tab.top, tab.right, tab.bottom);
        dc->SetTextColor(hot ? RGB(32, 32, 32) : RGB(64, 64, 64));
        CRect text(tab.left + 5, tab.top, tab.right - 3, tab.bottom);
        dc->DrawText(m_favourites.Label(i), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (!m_star.IsEmpty()) {
            const CISImageEx* star = &m_star;
            // Hovering over the star takes precedence over blinking. A blinking tab alternates
            // with the countdown: at 5 it shows the hot star, at 4 the plain one.
            if (m_starHover && hot)
                star = &m_hotStar;
            else if (m_favourites.m_blinkCountdown > 0 && i == m_favourites.m_blinkTab)
                star = (m_favourites.m_blinkCountdown % 2) ? &m_hotStar : &m_star;
            if (!star->IsEmpty())
                star->Draw(dc->m_hDC, POINT{tab.right - 19, tab.top}, 0);
        }
        if (hot)
            dc->FrameSolidRect(CRect(tab.left, tab.top, tab.right, tab.bottom - 1), RGB(80, 131, 190));
    }
}

void CMultipleSelectorBrowser::DrawSearchBox(CDC* dc, const CRect& client)
{
    const CRect bar(client.left, client.top + 1, client.right - 10, client.top + 18);
    dc->FillSolidRect(bar, RGB(80, 85, 100));
    const COLORREF field = RGB(212, 217, 230);
    const CRect fieldRect(bar.left + 9, bar.top, bar.left + 191, bar.top + 16);
    FillPill(dc, fieldRect, 16, field);
    // The Esc area overlaps the end of the field. With client.left at 0 the field runs from 9 to
    // 191 and the area from 167 to 197. The pill itself is drawn from 175 to 189, so the clickable
    // part is larger than what is seen.
    CRect esc = fieldRect;
    esc.InflateRect(6, 0);
    esc.DeflateRect(0, 1);
    esc.left = esc.right - 30;
    CRect escDrawn = esc;
    escDrawn.DeflateRect(8, 1);
    FillPill(dc, escDrawn, 12, RGB(82, 87, 100));
    // Remembered for OnLButtonDown, where a click in it clears the search.
    m_escRect = esc;
    dc->SetTextColor(RGB(255, 255, 255));
    DrawLabel(dc, "Esc", esc);
    ScopedSelect font(dc->m_hDC, MenuFont(-12));
    dc->SetTextColor(RGB(80, 80, 80));
    CRect label(fieldRect.left + 5, fieldRect.top, fieldRect.right, fieldRect.bottom);
    dc->DrawText("Search:  ", &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CRect text(fieldRect.left + 53, fieldRect.top, esc.left, fieldRect.bottom);
    // Draws a dark box behind the text, sized to its measured extent, so that it looks like
    // selected text.
    if (m_model.m_searchRestart) {
        const CSize extent = dc->GetTextExtent(m_model.m_searchText, m_model.m_searchText.GetLength());
        CRect box(text.left, text.top + (text.Height() - extent.cy) / 2, text.left + extent.cx,
                  text.top + (text.Height() + extent.cy) / 2);
        box.InflateRect(2, 2);
        dc->FillSolidRect(box, RGB(82, 87, 100));
        dc->SetTextColor(RGB(255, 255, 255));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    dc->DrawText(m_model.m_searchText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Draws the preview at its present size, since TogglePreview has already shrunk it to fit. In a
// client area of 800 by 600, a picture of 400 by 300 lies from 200,145 to 600,445 and its box from
// 190,135 to 610,463.
void CMultipleSelectorBrowser::DrawPreviewBox(CDC* dc, const CRect& client)
{
    CRect area = client;
    // Moves the picture up by 5 pixels, because the box reaches further below it than above.
    area.bottom -= 10;
    const int w = int(m_preview.Width), h = int(m_preview.Height);
    const CRect image(area.left + (area.Width() - w) / 2, area.top + (area.Height() - h) / 2,
                      area.left + (area.Width() - w) / 2 + w, area.top + (area.Height() - h) / 2 + h);
    CRect box = image;
    box.InflateRect(10, 10);
    // Together with the border this leaves 18 pixels below the picture for the caption.
    box.bottom += 8;
    DrawSoftShadow(dc, box, 10);
    dc->FillSolidRect(box, RGB(80, 85, 100));
    dc->FrameSolidRect(box, RGB(16, 16, 16));
    m_preview.Draw(dc->m_hDC, image.TopLeft(), 0);
    dc->FrameSolidRect(image, RGB(16, 16, 16));
    CRect caption = box;
    caption.DeflateRect(6, 4);
    dc->SetTextColor(RGB(200, 202, 204));
    dc->DrawText(m_previewCaption, &caption, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
}
