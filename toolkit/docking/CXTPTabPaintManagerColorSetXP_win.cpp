// The visual-style colour set's themed faces: the tab pane, tab items turned to the strip's
// side, the client corner left out, and toolbar-style state and navigate buttons.
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabManagerNavigateButton.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "toolkit/docking/XTPTabShapes.h"

#include <vector>

namespace xtp_tab_colors_xp {

// Part and state numbers have meaning only with the matching theme object: the tab pane and tab
// item values go with TabTheme, the toolbar ones with ToolbarTheme. Part 1 is a tab item in one
// and a button in the other.
constexpr int kTabPanePart = 9;
constexpr int kTabItemPart = 1;
constexpr int kTabItemNormal = 1;
constexpr int kTabItemHot = 5;
constexpr int kTabItemSelected = 3;
constexpr int kToolbarButtonPart = 1;
constexpr int kToolbarNormal = 1;
constexpr int kToolbarHot = 2;
constexpr int kToolbarPressed = 3;
constexpr int kToolbarChecked = 5;
constexpr int kToolbarHotChecked = 6;
constexpr int kTabIdxButtonTextXP = 18;

// A top-down 32-bit surface of the given size.
HBITMAP CreateTabSurface(HDC dc, int width, int height, unsigned** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // The negative height makes row 0 the top row, and 32-bit rows need no padding, so pixel (x,
    // y) sits at index y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* data = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    *bits = static_cast<unsigned*>(data);
    return bitmap;
}

}  // namespace xtp_tab_colors_xp

COLORREF CXTPTabPaintManager::CColorSetWinXP::FillClient(CDC* dc, CRect rect,
                                                         CXTPTabManager* manager)
{
    using namespace xtp_tab_colors_xp;
    if (!IsThemed())
        return CColorSetDefault::FillClient(dc, rect, manager);
    const int position = manager->GetPosition();
    // On bottom and right strips the pane reaches one pixel past the client area, towards the
    // header. rect is a copy, so the caller's frame keeps the original size.
    if (position == kTabPositionBottom)
        rect.bottom += 1;
    else if (position == kTabPositionRight)
        rect.right += 1;
    TabTheme.DrawThemeBackground(dc->m_hDC, kTabPanePart, 0, &rect, nullptr);
    return 0;
}

void CXTPTabPaintManager::CColorSetWinXP::DrawThemedTabItem(CDC* dc, CRect rect, int position,
                                                            int state)
{
    using namespace xtp_tab_colors_xp;
    // The theme draws a tab item upright, so only a top strip paints straight into the DC. Other
    // sides render upright off-screen, turn the pixels and copy the result: a 24 by 80 tab on a
    // left strip is first drawn 80 by 24.
    if (position == kTabPositionTop) {
        TabTheme.DrawThemeBackground(dc->m_hDC, kTabItemPart, state, &rect, nullptr);
        return;
    }
    int width = 0, height = 0;
    TabUnturnedSize(rect.Width(), rect.Height(), position, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    unsigned* upright = nullptr;
    unsigned* turned = nullptr;
    CBitmap uprightBitmap, turnedBitmap;
    uprightBitmap.Attach(CreateTabSurface(dc->m_hDC, width, height, &upright));
    turnedBitmap.Attach(CreateTabSurface(dc->m_hDC, rect.Width(), rect.Height(), &turned));
    if (!upright || !turned)
        return;
    {
        CXTPCompatibleDC memory(dc, &uprightBitmap);
        const COLORREF back = HeaderFace.GetLight();
        // The later copy is opaque, so where the theme image is transparent the header colour must
        // already be there; an unset colour falls back to black.
        memory.FillSolidRect(CRect(0, 0, width, height), back == kXTPColorNone ? 0 : back);
        const CRect upRect(0, 0, width, height);
        TabTheme.DrawThemeBackground(memory.m_hDC, kTabItemPart, state, &upRect, nullptr);
    }
    ::GdiFlush();
    // Reads and writes the surface memory directly, so the flush before it is needed to get
    // batched GDI drawing into that memory first.
    TurnTabPixels(upright, width, height, position, turned);
    ::DrawState(dc->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(turnedBitmap.m_hObject), 0,
                rect.left, rect.top, rect.Width(), rect.Height(), DST_BITMAP);
}

COLORREF CXTPTabPaintManager::CColorSetWinXP::FillPropertyButton(CDC* dc, CRect rect,
                                                                 CXTPTabManagerItem* item)
{
    using namespace xtp_tab_colors_xp;
    if (!IsThemed())
        return CColorSetDefault::FillPropertyButton(dc, rect, item);
    const int position = item->GetTabManager()->GetPosition();
    if (item->IsSelected()) {
        // A selected tab grows by one pixel towards the client area on top and left strips only.
        // Together with the outer pixels added in the switch below, a top item (10,4)-(60,24)
        // becomes (9,3)-(61,25) when selected and (9,3)-(61,24) otherwise.
        if (position == kTabPositionTop)
            rect.bottom += 1;
        else if (position == kTabPositionLeft)
            rect.right += 1;
    }
    const int state = item->IsSelected()      ? kTabItemSelected
                      : item->IsHighlighted() ? kTabItemHot
                                              : kTabItemNormal;
    switch (position) {
    case kTabPositionTop:
        rect.left -= 1;
        rect.top -= 1;
        rect.right += 1;
        break;
    case kTabPositionLeft:
        rect.top -= 1;
        rect.bottom += 1;
        break;
    case kTabPositionBottom:
        rect.left -= 1;
        rect.right += 1;
        rect.bottom += 2;
        break;
    default:
        rect.top -= 1;
        rect.right += 2;
        rect.bottom += 1;
        break;
    }
    DrawThemedTabItem(dc, rect, position, state);
    // A themed face has no single colour to report.
    return kXTPColorNone;
}

void CXTPTabPaintManager::CColorSetWinXP::ExcludeCorner(CDC* dc, CRect rect, CXTPTabManager* manager)
{
    if (!IsThemed() || !m_paintManager)
        return;
    const CRect client = m_paintManager->GetAppearanceSet()->GetClientRect(rect, manager);
    POINT corner{client.left, client.top};
    switch (manager->GetPosition()) {
    case kTabPositionBottom: corner = POINT{client.left, client.bottom - 2}; break;
    case kTabPositionRight: corner = POINT{client.right - 2, client.top}; break;
    default: break;
    }
    // Takes exactly one pixel out of the clip region, since right and bottom are exclusive. It
    // stays out until the DC's clipping is restored, so this must run before the painting it is to
    // affect. For a bottom strip with client area (0,0)-(200,76) it is pixel (0,74).
    dc->ExcludeClipRect(corner.x, corner.y, corner.x + 1, corner.y + 1);
}

void CXTPTabPaintManager::CColorSetWinXP::FillStateButton(CDC* dc, CRect rect,
                                                          CXTPTabManagerItem* item)
{
    using namespace xtp_tab_colors_xp;
    // Tests the toolbar theme rather than IsThemed, as this face is drawn from that theme.
    // Unselected items, hot ones included, take the inherited face.
    if (!item->IsSelected() || !ToolbarTheme.IsAppThemeReady()) {
        CColorSetDefault::FillStateButton(dc, rect, item);
        return;
    }
    ToolbarTheme.DrawThemeBackground(dc->m_hDC, kToolbarButtonPart,
                                     item->IsHighlighted() ? kToolbarHotChecked : kToolbarChecked,
                                     &rect, nullptr);
}

void CXTPTabPaintManager::CColorSetWinXP::FillNavigateButton(CDC* dc,
                                                             CXTPTabManagerNavigateButton* button,
                                                             CRect& rect)
{
    using namespace xtp_tab_colors_xp;
    if (!ToolbarTheme.IsAppThemeReady()) {
        CColorSetDefault::FillNavigateButton(dc, button, rect);
        return;
    }
    // A disabled button gets no background, only the text colour set below; pressed wins over hot.
    // This themed path leaves rect where it is, even for a pressed button.
    if (button->IsEnabled()) {
        const int state = button->IsPressed() ? kToolbarPressed
                          : button->IsHot()   ? kToolbarHot
                                              : kToolbarNormal;
        ToolbarTheme.DrawThemeBackground(dc->m_hDC, kToolbarButtonPart, state, &rect, nullptr);
    }
    dc->SetTextColor(GetXtremeColor(kTabIdxButtonTextXP));
}
