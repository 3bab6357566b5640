// Tab paint manager drawing: item measuring and content, caption text, the standard strip.
#include "toolkit/docking/CXTPTabPaintManager.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include <algorithm>
#include <optional>

namespace xtp_tab_paint_draw {

// Room around a caption: 6 before it and 6 after.
constexpr int kTabCaptionPadding = 12;
// Added to the icon of an unselected compressed tab, which shows no caption: a 16-pixel icon gives
// a length of 24.
constexpr int kTabCompressedPadding = 8;

// Lets EllipsisInMiddle measure text without knowing about device contexts. It measures in
// whatever font is selected at the time, so the drawing font must already be in the DC. The DC
// pointer is borrowed and has to outlive this object.
class TabDcTextMeasure : public ITabTextMeasure {
public:
    TabDcTextMeasure(CDC* dc, UINT flags) : m_dc(dc), m_flags(flags) {}
    int TextWidth(const CString& text) override
    {
        return CXTPTabPaintManager::GetTextWidth(m_dc, text, m_flags);
    }

private:
    CDC* m_dc;
    UINT m_flags;
};

// DT_CALCRECT makes DrawText size the rectangle without painting, so the empty start rectangle
// comes back as wide as the caption in the DC's current font. The prefix flag must match the one
// used for drawing, or ampersands would be counted differently.
int MeasureTabCaptionWidth(CDC* dc, const CString& caption, UINT prefixFlag)
{
    CRect r(0, 0, 0, 0);
    dc->DrawText(caption, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | prefixFlag);
    return r.Width();
}

}  // namespace xtp_tab_paint_draw

// Bold needs the option, a selected item and an active control all at once, so the selected
// caption goes back to the normal font when the control loses activity. A null item gives the
// normal font. The fonts belong to the paint manager and must not be deleted by the caller.
CFont* CXTPTabPaintManager::GetItemFont(CXTPTabManager* manager, CXTPTabManagerItem* item)
{
    const BOOL bold = m_boldSelected && item && item->IsSelected() && manager->IsActive();
    if (IsHorizontalTabPosition(manager->GetPosition()))
        return bold ? &m_fontBold : &m_fontNormal;
    return bold ? &m_fontVerticalBold : &m_fontVertical;
}

// Measures or paints one item. With draw FALSE it returns the clamped length along the strip and
// leaves rect alone; with draw TRUE it paints icon and caption, returns 0 and uses rect as working
// space, so callers that still need their rectangle pass a copy.
int CXTPTabPaintManager::DrawItemContent(CDC* dc, CXTPTabManagerItem* item, CRect& rect,
                                         BOOL draw)
{
    using namespace xtp_tab_paint_draw;
    CXTPTabManager* manager = item->GetTabManager();
    // Holds a screen DC when the caller passes none. It is declared before the font guard so that
    // it outlives it, and the old font is selected back before the DC is released.
    std::optional<CClientDC> screen;
    if (!dc)
        dc = &screen.emplace(static_cast<HWND>(nullptr));
    const int position = manager->GetPosition();
    const BOOL horizontal = IsHorizontalTabPosition(position);
    CXTPFontDC font(dc, GetItemFont(manager, item));

    CSize iconSize = m_iconSize;
    const BOOL hasIcon = manager->DrawIcon(dc, CPoint(0, 0), item, FALSE, iconSize);
    const int layout = manager->GetLayout();
    // In the compressed layout just the selected tab shows its caption; the others shrink to their
    // icon.
    const BOOL showCaption = layout != kTabLayoutCompressed || item->IsSelected();
    const UINT prefixFlag = m_noPrefix ? DT_NOPREFIX : 0;
    const int iconAlong = horizontal ? iconSize.cx : iconSize.cy;

    if (!draw) {
        CSize normal, minimum, maximum;
        manager->GetItemMetrics(&normal, &minimum, &maximum);
        int length = 0;
        if (layout == kTabLayoutFixed) {
            length = normal.cx;
        } else if (layout == kTabLayoutCompressed && !item->IsSelected()) {
            length = iconAlong + kTabCompressedPadding;
        } else if (layout == kTabLayoutCompressed) {
            // The selected compressed tab is sized for the widest caption of all items, in bold if
            // selected captions can be bold, so its length does not jump when the selection or
            // activity changes. With a widest caption of 50 and a 16-pixel icon the result is 50 +
            // 12 + 16 = 78.
            CFont* widest = m_boldSelected ? (horizontal ? &m_fontBold : &m_fontVerticalBold)
                                           : (horizontal ? &m_fontNormal : &m_fontVertical);
            CXTPFontDC captionFont(dc, widest);
            int width = 0;
            for (int i = 0; i < manager->GetItemCount(); ++i)
                width = std::max(width, MeasureTabCaptionWidth(dc, manager->GetItem(i)->GetCaption(),
                                                            prefixFlag));
            length = width + kTabCaptionPadding + (hasIcon ? iconAlong : 0);
        } else {
            // DT_CALCRECT rewrites the rectangle it is given, so a copy protects the caller's.
            CRect r = rect;
            dc->DrawText(item->GetCaption(), &r,
                         DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | prefixFlag);
            length = r.Width() + kTabCaptionPadding + (hasIcon ? iconAlong : 0);
        }
        // The limits apply to every layout, including the fixed length.
        return ClampItemLength(length, minimum.cx, maximum.cx);
    }

    m_colorSet->SetTextColor(dc, item);
    const CString caption = item->GetCaption();
    if (horizontal) {
        // Takes the leading half of the caption padding. Continuing the 78-pixel example with zero
        // margins: the text area starts at 6, the icon is drawn at 5, the caption begins at 24 and
        // ends at 76, which leaves 52 for a caption of 50.
        rect.left += m_buttonMargin.left + 6;
        // The margins are stated for tabs at the top; at the bottom the strip is mirrored, so top
        // and bottom margins change places.
        if (position == kTabPositionBottom) {
            rect.top += m_buttonMargin.bottom;
            rect.bottom -= m_buttonMargin.top;
        } else {
            rect.top += m_buttonMargin.top;
            rect.bottom -= m_buttonMargin.bottom;
        }
        if (hasIcon) {
            if (iconSize.cx < rect.Width()) {
                manager->DrawIcon(dc, CPoint(rect.left - 1, rect.CenterPoint().y - iconSize.cy / 2),
                                  item, TRUE, iconSize);
            }
            // Moves on even if the icon was too wide to be drawn, so the caption does not slide
            // into its place.
            rect.left += iconSize.cx + 2;
        }
        if (showCaption && rect.left < rect.right) {
            rect.right -= m_buttonMargin.right + 2;
            const UINT flags = DT_SINGLELINE | DT_VCENTER | prefixFlag;
            if (m_ownEllipsis)
                DrawTextEllipsis(dc, caption, rect, flags);
            else
                dc->DrawText(caption, &rect, flags | DT_END_ELLIPSIS);
        }
        return 0;
    }

    // Vertical strips run downwards, so the left margin becomes the one at the top, and the top
    // and bottom margins apply across the tab.
    rect.top += m_buttonMargin.left + 6;
    if (position == kTabPositionRight) {
        rect.left += m_buttonMargin.bottom;
        rect.right -= m_buttonMargin.top;
    } else {
        rect.left += m_buttonMargin.top;
        rect.right -= m_buttonMargin.bottom;
    }
    if (hasIcon) {
        if (iconSize.cy < rect.Height()) {
            manager->DrawIcon(dc, CPoint(rect.CenterPoint().x - iconSize.cx / 2, rect.top - 1),
                              item, TRUE, iconSize);
        }
        rect.top += iconSize.cy + 2;
    }
    if (showCaption && rect.top + 8 < rect.bottom) {
        // The vertical caption is drawn with DT_NOPREFIX, which would show prefix ampersands as
        // characters, so they are removed first unless the control treats them as plain text.
        const CString text = m_noPrefix ? caption : StripAmpersands(caption);
        const int h = dc->GetTextExtent(text, text.GetLength()).cy;
        // The vertical font runs downwards from its origin with the glyphs to its left.
        const int oldBottom = rect.bottom;
        // Centres the line across the tab. With a width of 20 and a text height of 14 at the left
        // position, the origin is 3 in from the right edge and the glyphs reach to 3 from the
        // left.
        rect.left = rect.right - (rect.Width() - (position == kTabPositionRight ? 1 : 0) - h) / 2;
        // DrawText shortens text against the rectangle's width even for a rotated font, so the
        // width is set to the space available downwards. The rectangle no longer matches the
        // painted area, hence DT_NOCLIP.
        rect.right = rect.left + (oldBottom - rect.top);
        rect.bottom -= m_buttonMargin.right + 2;
        const UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
        if (m_ownEllipsis)
            DrawTextEllipsis(dc, text, rect, flags);
        else
            dc->DrawText(text, &rect, flags | DT_END_ELLIPSIS);
    }
    return 0;
}

CString CXTPTabPaintManager::StripAmpersands(const CString& text)
{
    return StripTabAmpersands(text);
}

int CXTPTabPaintManager::GetTextWidth(CDC* dc, const CString& text, UINT flags)
{
    const CString measured = (flags & DT_NOPREFIX) ? text : StripAmpersands(text);
    return dc->GetTextExtent(measured, measured.GetLength()).cx;
}

void CXTPTabPaintManager::DrawTextEllipsis(CDC* dc, const CString& text, CRect rect, UINT flags)
{
    // Text with a backslash is treated as a path and left to the system, which shortens the middle
    // and keeps as much as it can of the part after the last backslash. Other text is cut by
    // EllipsisInMiddle.
    if (text.Find('\\') >= 0) {
        dc->DrawText(text, &rect, flags | DT_PATH_ELLIPSIS);
        return;
    }
    xtp_tab_paint_draw::TabDcTextMeasure measure(dc, flags);
    const CString shown = EllipsisInMiddle(text, rect.Width(), measure);
    dc->DrawText(shown, &rect, flags);
}

void CXTPTabPaintManager::DrawTabControl(CXTPTabManager* manager, CDC* dc, CRect rect)
{
    m_appearanceSet->DrawTabControl(manager, dc, rect);
}

// Paints from back to front: frame, background, header and client area, tabs, then navigate
// buttons. Each step narrows rect for the next, so the order also decides the geometry.
void CXTPTabPaintManager::PaintStandardTabControl(CXTPTabManager* manager, CDC* dc, CRect rect)
{
    const int position = manager->GetPosition();
    if (m_staticFrame) {
        dc->FrameSolidRect(rect, m_colorSet->FrameBorder);
        rect.DeflateRect(1, 1);
        dc->FrameSolidRect(rect, m_colorSet->ControlFace);
        const RECT inner{1, 0, 1, 1};
        DeflateRectByPosition(rect, inner, position);
    }
    if (m_fillBackground)
        dc->FillSolidRect(rect, m_colorSet->ControlFace);
    // Follows the background fill, so the margin strip is painted too.
    DeflateRectByPosition(rect, m_controlMargin, position);
    dc->SetBkMode(TRANSPARENT);

    // Both branches give the header rectangle, but only FillTabControl paints; without background
    // fill nothing is drawn behind the tabs.
    const CRect header = m_fillBackground ? m_appearanceSet->FillTabControl(manager, dc, rect)
                                          : m_appearanceSet->GetHeaderRect(rect, manager);
    // Shortens the tab area to end where the navigate buttons begin. With a header from 0 to 200
    // and buttons at 160 and 180, the clip ends at 180 after the last button and at 160 after the
    // first. Empty buttons are ignored.
    CRect clip = header;
    for (int i = manager->GetNavigateButtonCount() - 1; i >= 0; --i) {
        const CRect button = manager->GetNavigateButton(i)->GetRect();
        if (!button.IsRectEmpty() &&
            TabLeadingEdge(button, position) <= TabTrailingEdge(clip, position))
            SetTabTrailingEdge(clip, position, TabLeadingEdge(button, position));
    }

    {
        // The caller's own clip comes back afterwards.
        ScopedSaveDC saved(*dc);
        dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        m_colorSet->ExcludeCorner(dc, rect, manager);

        BOOL selectedDrawn = FALSE;
        // Runs backwards so that earlier tabs lie over later ones where they overlap. The selected
        // tab is painted again after the loop, because it may reach over its neighbours, but not
        // if it was hidden or outside the rectangle.
        for (int i = manager->GetItemCount() - 1; i >= 0; --i) {
            CXTPTabManagerItem* item = manager->GetItem(i);
            CRect meet;
            if (!item->IsVisible() || !meet.IntersectRect(item->GetRect(), rect))
                continue;
            m_appearanceSet->DrawSingleTab(dc, item);
            if (item == manager->GetSelectedItem())
                selectedDrawn = TRUE;
        }
        if (selectedDrawn)
            m_appearanceSet->DrawSingleTab(dc, manager->GetSelectedItem());
    }
    // Done once the clip has been restored, since the buttons lie in the part that was cut off for
    // the tabs.
    for (int i = manager->GetNavigateButtonCount() - 1; i >= 0; --i)
        manager->GetNavigateButton(i)->Draw(dc);
}
