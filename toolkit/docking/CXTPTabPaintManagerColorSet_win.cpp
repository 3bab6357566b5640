// Tab colour sets: the base colours and fills, the default, Visual Studio, Office 2003,
// Whidbey and XP sets.
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/CXTPTabManager.h"

namespace xtp_tab_colors {

// Colour-table indices the sets read (system colours up to 27, the toolkit's beyond).
constexpr int kTabIdxWindow = 5;
constexpr int kTabIdxHighlight = 13;
constexpr int kTabIdxButtonFace = 15;
constexpr int kTabIdxButtonShadow = 16;
constexpr int kTabIdxGrayText = 17;
constexpr int kTabIdxButtonText = 18;
constexpr int kTabIdxButtonHighlight = 20;
constexpr int kTabIdxDarkShadow = 21;
constexpr int kTabIdxHotFace = 31;
constexpr int kTabIdxHotFrame = 32;
constexpr int kTabIdxPressedHotFace = 33;
// Feeds three colours of the Office 2003 set: the selected state button's face, the hot tab and,
// where Luna colours are allowed but no blue, olive or silver scheme is found, the selected tab.
constexpr int kTabIdxSelectedStateFace2003 = 36;
constexpr int kTabIdxSelectedStateBorder2003 = 37;
constexpr int kTabIdxHotText = 45;
constexpr int kTabIdxPressedHotText = 47;
constexpr int kTabIdxVisualStudioHeader = 48;
constexpr int kTabIdxVisualStudioText = 49;
constexpr int kTabIdxPressedHotFrame = 50;
constexpr int kTabIdxWhidbeyBorder = 57;

constexpr COLORREF kTabWhite = RGB(255, 255, 255);
constexpr COLORREF kTabTextHighlight = RGB(0, 0, 128);
// Mixing weights: from 100 on, tenths of a percent of the first colour.
constexpr int kTabHeaderDarkMix = 205;
// By the tenths rule above, 300 keeps 30 percent of the tab face and takes 70 percent from white,
// so a channel of 115 ends near 213 while 255 stays 255.
constexpr int kTabFaceLightMix = 300;

COLORREF TabColorIndex(int index)
{
    return GetXtremeColor(index);
}

// Writes a whole edge array in one call, so no colour from an earlier refresh survives in it. The
// caller's array must hold kTabExcelEdgeCount entries, and the arguments land in index order.
// kXTPColorNone marks an edge without a colour.
void SetTabExcelEdges(CXTPColorValue* edges, COLORREF a, COLORREF b, COLORREF c, COLORREF d, COLORREF e,
              COLORREF f)
{
    const COLORREF values[kTabExcelEdgeCount] = {a, b, c, d, e, f};
    for (int i = 0; i < kTabExcelEdgeCount; ++i)
        edges[i] = values[i];
}

void CopyTabGradient(CXTPGradientColor& to, const CXTPGradientColor& from)
{
    to = from;
}

// The fill covers the full rectangle and the frame then overwrites its outermost pixels, so
// swapping the two calls would lose the frame.
void FillTabFramed(CDC* dc, const CRect& rect, COLORREF face, COLORREF frame)
{
    dc->FillSolidRect(rect, face);
    dc->FrameSolidRect(rect, frame);
}

// One row of scheme colours. The rows of kTabSchemes are filled by position, so a field added or
// moved here has to be added or moved in all three rows too; since every field is a COLORREF, the
// compiler would not notice a mix-up. Several fields feed two members each in RefreshSchemeColors,
// for example shadow, which sets both TabShadow and Light2003.
struct TabSchemeColors {
    COLORREF frameBorder, darkShadow, shadow, innerLight, stateFace, stateBorder;
    COLORREF headerLight, headerDark, buttonNormal, buttonSelected, buttonHot;
    COLORREF autoHideLight, autoHideDark, navigateBorder;
};

// Blue, olive and silver schemes.
constexpr TabSchemeColors kTabSchemes[3] = {
    {RGB(59, 97, 156), RGB(0, 53, 154), RGB(117, 166, 241), RGB(255, 255, 255),
     RGB(255, 192, 111), RGB(0, 0, 128), RGB(196, 218, 250), RGB(252, 253, 254),
     RGB(162, 192, 246), RGB(255, 194, 115), RGB(255, 240, 201), RGB(158, 190, 245),
     RGB(196, 218, 250), RGB(0, 0, 128)},
    {RGB(96, 128, 88), RGB(96, 119, 107), RGB(176, 194, 140), RGB(255, 255, 255),
     RGB(255, 192, 111), RGB(63, 93, 56), RGB(242, 241, 228), RGB(252, 254, 254),
     RGB(208, 222, 170), RGB(255, 194, 115), RGB(255, 240, 199), RGB(217, 217, 167),
     RGB(242, 241, 228), RGB(63, 93, 56)},
    {RGB(124, 124, 148), RGB(118, 116, 146), RGB(186, 185, 206), RGB(255, 255, 255),
     RGB(255, 192, 111), RGB(75, 75, 111), RGB(243, 243, 247), RGB(252, 254, 254),
     RGB(217, 217, 230), RGB(255, 194, 115), RGB(255, 238, 194), RGB(215, 215, 229),
     RGB(243, 243, 247), RGB(75, 75, 111)},
};

}  // namespace xtp_tab_colors

// A set without a paint manager counts as a property page, which lets RefreshMetrics run before or
// without an owner; the Excel and state-button branches are then skipped.
int CXTPTabPaintManager::CColorSet::OwnerAppearance() const
{
    return m_paintManager ? m_paintManager->GetAppearance() : kTabAppearancePropertyPage;
}

int CXTPTabPaintManager::CColorSet::OwnerPosition() const
{
    return m_paintManager ? m_paintManager->GetPosition() : kTabPositionTop;
}

// Sets the common starting values from the colour table. The derived sets call this first and then
// replace what differs, so anything they assign before the call would be overwritten. The
// appearance is read here as well, which means a change of appearance needs another refresh before
// the colours follow it.
void CXTPTabPaintManager::CColorSet::RefreshMetrics()
{
    using namespace xtp_tab_colors;
    // Has to come before the first TabColorIndex call, because everything below is read from the
    // table that this brings up to date.
    CXTPColorManager::Instance()->RefreshColors(FALSE);
    FrameBorder = TabColorIndex(kTabIdxButtonShadow);
    HeaderFace.SetStandardValues(TabColorIndex(kTabIdxButtonFace), TabColorIndex(kTabIdxButtonFace));
    ControlFace = TabColorIndex(kTabIdxButtonFace);
    FrameHighlight = TabColorIndex(kTabIdxButtonHighlight);
    TextInactive = TabColorIndex(kTabIdxButtonText);
    TextNormal = TabColorIndex(kTabIdxButtonText);
    TextSelected = TabColorIndex(kTabIdxButtonText);
    TextHighlight = kTabTextHighlight;
    TextDisabled = TabColorIndex(kTabIdxGrayText);
    SelectedStateFace.SetStandardValues(TabColorIndex(kTabIdxWindow), TabColorIndex(kTabIdxWindow));
    SelectedStateBorder.SetStandardValues(TabColorIndex(kTabIdxHighlight), TabColorIndex(kTabIdxHighlight));
    Border2003 = TabColorIndex(kTabIdxButtonShadow);
    SelectedBorder2003 = TabColorIndex(kTabIdxButtonShadow);
    Light2003 = TabColorIndex(kTabIdxButtonFace);
    InnerLight2003 = TabColorIndex(kTabIdxButtonFace);
    TabHighlight = TabColorIndex(kTabIdxButtonHighlight);
    TabShadow = TabColorIndex(kTabIdxButtonShadow);
    TabDarkShadow = TabColorIndex(kTabIdxDarkShadow);
    SetTabExcelEdges(ExcelSelectedColors, TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonText), kXTPColorNone,
             kXTPColorNone, kXTPColorNone);
    SetTabExcelEdges(ExcelNormalColors, TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxWindow),
             TabColorIndex(kTabIdxButtonShadow), kXTPColorNone);
    // In the Excel appearance the selected tab takes the window colour, so that it stands out from
    // the others; in the rest both states start with the same button face. CColorSetDefault
    // reverses the Excel pair.
    ButtonSelected = OwnerAppearance() == kTabAppearanceExcel ? TabColorIndex(kTabIdxWindow) : TabColorIndex(kTabIdxButtonFace);
    ButtonNormal = TabColorIndex(kTabIdxButtonFace);
    // Takes HeaderFace as it is at this moment. Later changes to HeaderFace do not reach
    // AutoHideFace, which is why the Visual Studio and Office 2003 sets copy it again after
    // setting their own header.
    CopyTabGradient(AutoHideFace, HeaderFace);
}

// The tests run in order of precedence: disabled, inactive control, selected, highlighted, normal.
// A selected tab in an inactive control therefore gets TextInactive, not TextSelected, and a
// disabled one stays TextDisabled whatever else applies. An item that has no manager skips the
// activity test.
void CXTPTabPaintManager::CColorSet::SetTextColor(CDC* dc, CXTPTabManagerItem* item)
{
    COLORREF colour = TextNormal;
    if (!item->IsEnabled())
        colour = TextDisabled;
    else if (item->GetTabManager() && !item->GetTabManager()->IsActive())
        colour = TextInactive;
    else if (item->IsSelected())
        colour = TextSelected;
    else if (item->IsHighlighted())
        colour = TextHighlight;
    dc->SetTextColor(colour);
}

// When the owner uses item colours, the item's own colour wins for selected and unselected tabs
// alike; otherwise the set's two button colours decide. FillClient and the button fills both go
// through here, which keeps the client area in the same base colour as its selected tab.
COLORREF CXTPTabPaintManager::CColorSet::GetItemColor(CXTPTabManagerItem* item)
{
    if (m_paintManager && m_paintManager->m_itemColors)
        return item->GetColor();
    return item->IsSelected() ? ButtonSelected : ButtonNormal;
}

void CXTPTabPaintManager::CColorSet::GradientFill(CDC* dc, CRect rect, COLORREF first,
                                                  COLORREF second, int position)
{
    using namespace xtp_tab_colors;
    // kXTPColorChecker is a marker, not a colour that can be blended, so it is handled before any
    // gradient work. Only the first colour is tested; the second colour and the position have no
    // effect on the pattern.
    if (first == kXTPColorChecker) {
        // CreateBitmap expects each row of a one-bit bitmap to be padded to a word, hence WORD
        // entries although a row is only eight pixels wide.
        static const WORD kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        CBitmap pattern;
        pattern.Attach(::CreateBitmap(8, 8, 1, 1, kRows));
        CGdiObject brush(::CreatePatternBrush(pattern));
        // Declared after the brush so that it is destroyed before it: the old brush goes back into
        // the DC first, and the pattern brush is deleted when it is no longer selected.
        ScopedSelect select(*dc, static_cast<HGDIOBJ>(brush.m_hObject));
        // A one-bit pattern brush has no colours of its own; Windows paints its two bit values
        // with the DC's text and background colours. Both are put back after the fill, since
        // callers set the text colour for captions on the same DC.
        const COLORREF oldBack = dc->SetBkColor(TabColorIndex(kTabIdxButtonFace));
        const COLORREF oldText = dc->SetTextColor(TabColorIndex(kTabIdxButtonHighlight));
        ::PatBlt(*dc, rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
        return;
    }
    // Mirrors the gradient for bottom and right tabs, so the second colour stays on the side next
    // to the client area. The inversion option below swaps once more, so an inverted bottom strip
    // runs in the same direction as a plain top one.
    if (position == kTabPositionBottom || position == kTabPositionRight)
        std::swap(first, second);
    if (m_paintManager && m_paintManager->m_invertGradient)
        std::swap(first, second);
    // The last argument makes the blend run across the width for tabs at the left or right, and
    // down the height for tabs at the top or bottom.
    XTPDrawHelpers()->GradientFill(dc, &rect, first, second,
                                   position == kTabPositionLeft || position == kTabPositionRight);
}

void CXTPTabPaintManager::CColorSet::FillHeader(CDC* dc, CRect rect, CXTPTabManager* manager)
{
    GradientFill(dc, rect, HeaderFace, manager->GetPosition());
}

// Uses the selected item's colour so that tab and client area look like one surface. With no
// selected item it falls back to ButtonSelected. The colour used is returned to the caller.
COLORREF CXTPTabPaintManager::CColorSet::FillClient(CDC* dc, CRect rect, CXTPTabManager* manager)
{
    CXTPTabManagerItem* selected = manager->GetSelectedItem();
    const COLORREF colour = selected ? GetItemColor(selected) : COLORREF(ButtonSelected);
    dc->FillSolidRect(rect, colour);
    return colour;
}

COLORREF CXTPTabPaintManager::CColorSet::FillPropertyButton(CDC* dc, CRect rect,
                                                            CXTPTabManagerItem* item)
{
    const COLORREF colour = GetItemColor(item);
    dc->FillSolidRect(rect, colour);
    return colour;
}

// Selected items get a filled face and a border; the others get no fill, just the separator. That
// separator lies outside the item's rectangle: in a horizontal strip an item at (10, 0, 60, 20)
// gets it at (60, 2, 62, 18), so the layout has to leave room between items. Being two pixels
// wide, it shows one shadow line beside one highlight line. The item must belong to a manager,
// since its position is read without a test.
void CXTPTabPaintManager::CColorSet::FillStateButton(CDC* dc, CRect rect, CXTPTabManagerItem* item)
{
    using namespace xtp_tab_colors;
    const int position = item->GetTabManager()->GetPosition();
    if (item->IsSelected()) {
        // Item colours are filled flat and replace the gradient or checker face, while the border
        // is drawn in both cases.
        if (m_paintManager && m_paintManager->m_itemColors)
            dc->FillSolidRect(rect, GetItemColor(item));
        else
            GradientFill(dc, rect, SelectedStateFace, position);
        dc->Draw3dRect(rect, SelectedStateBorder.GetLight(), SelectedStateBorder.GetDark());
        return;
    }
    // A two-pixel separator after the item.
    if (IsHorizontalTabPosition(position))
        dc->Draw3dRect(CRect(rect.right, rect.top + 2, rect.right + 2, rect.bottom - 2),
                       TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonHighlight));
    else
        dc->Draw3dRect(CRect(rect.left + 2, rect.bottom, rect.right - 2, rect.bottom + 2),
                       TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonHighlight));
}

// Does nothing in the base set. PaintStandardTabControl calls it after narrowing the clip and
// before drawing the tabs, within a saved DC state, so an override can cut more out of the clip
// without having to restore it.
void CXTPTabPaintManager::CColorSet::ExcludeCorner(CDC* /*dc*/, CRect /*rect*/,
                                                   CXTPTabManager* /*manager*/)
{
}

void CXTPTabPaintManager::CColorSetDefault::RefreshMetrics()
{
    using namespace xtp_tab_colors;
    CColorSet::RefreshMetrics();
    // The marker on both ends sends the selected state button through the pattern branch of
    // GradientFill. Together with the border below, shadow at the top left and highlight at the
    // bottom right, the button looks pressed in.
    SelectedStateFace.SetStandardValues(kXTPColorChecker, kXTPColorChecker);
    SelectedStateBorder.SetStandardValues(TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonHighlight));
    SetTabExcelEdges(ExcelSelectedColors, TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxWindow),
             TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonShadow));
    SetTabExcelEdges(ExcelNormalColors, TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonText), kXTPColorNone,
             kXTPColorNone, kXTPColorNone);
    // Reverses the base choice for Excel tabs: the selected one takes the button face and the rest
    // the window colour. It has to follow the base refresh, which sets all three of these members
    // itself.
    if (OwnerAppearance() == kTabAppearanceExcel) {
        ButtonSelected = TabColorIndex(kTabIdxButtonFace);
        ButtonNormal = TabColorIndex(kTabIdxWindow);
        FrameBorder = TabColorIndex(kTabIdxButtonText);
    }
}

// Pressed is tested before hot, so a button in both states looks pressed. A disabled button gets
// no frame, but the text colour is set for it as well. The rectangle is passed by reference, and
// the one-pixel shift for a pressed button reaches the caller, whose later drawing in that
// rectangle moves with it.
void CXTPTabPaintManager::CColorSetDefault::FillNavigateButton(
    CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect)
{
    using namespace xtp_tab_colors;
    if (button->IsEnabled() && button->IsPressed()) {
        dc->Draw3dRect(rect, TabColorIndex(kTabIdxButtonShadow), TabColorIndex(kTabIdxButtonHighlight));
        rect.OffsetRect(1, 1);
    } else if (button->IsEnabled() && button->IsHot()) {
        dc->Draw3dRect(rect, TabColorIndex(kTabIdxButtonHighlight), TabColorIndex(kTabIdxButtonShadow));
    }
    dc->SetTextColor(TabColorIndex(kTabIdxButtonText));
}

void CXTPTabPaintManager::CColorSetVisualStudio::RefreshMetrics()
{
    using namespace xtp_tab_colors;
    CColorSet::RefreshMetrics();
    const int appearance = OwnerAppearance();
    // Excel tabs and state buttons keep the plain button face behind them. FillNavigateButton
    // below tests the same two appearances to choose its frame colours, so the two conditions must
    // stay in step.
    if (appearance != kTabAppearanceExcel && appearance != kTabAppearanceStateButtons)
        HeaderFace.SetStandardValues(TabColorIndex(kTabIdxVisualStudioHeader), TabColorIndex(kTabIdxVisualStudioHeader));
    if (appearance == kTabAppearanceVisualStudio) {
        TextNormal = TabColorIndex(kTabIdxVisualStudioText);
        TextInactive = TabColorIndex(kTabIdxVisualStudioText);
    }
    CopyTabGradient(AutoHideFace, HeaderFace);
}

void CXTPTabPaintManager::CColorSetVisualStudio::FillNavigateButton(
    CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect)
{
    using namespace xtp_tab_colors;
    const int appearance = OwnerAppearance();
    // These appearances have the plain header, where the default shadow and highlight frame fits.
    // The others sit on the Visual Studio header and use button text and button face for the frame
    // instead.
    if (appearance == kTabAppearanceExcel || appearance == kTabAppearanceStateButtons) {
        CColorSetDefault::FillNavigateButton(dc, button, rect);
        return;
    }
    if (button->IsEnabled() && button->IsPressed()) {
        dc->Draw3dRect(rect, TabColorIndex(kTabIdxButtonText), TabColorIndex(kTabIdxButtonFace));
        rect.OffsetRect(1, 1);
    } else if (button->IsEnabled() && button->IsHot()) {
        dc->Draw3dRect(rect, TabColorIndex(kTabIdxButtonFace), TabColorIndex(kTabIdxButtonText));
    }
    dc->SetTextColor(TabColorIndex(kTabIdxVisualStudioText));
}

void CXTPTabPaintManager::CColorSetOffice2003::RefreshMetrics()
{
    using namespace xtp_tab_colors;
    // Order matters here: base values first, then the table colours of this set, then the scheme
    // colours, which replace many of both.
    CColorSet::RefreshMetrics();
    HeaderFace.SetStandardValues(
        TabColorIndex(kTabIdxButtonFace), CXTPColorManager::MixColors(TabColorIndex(kTabIdxButtonFace), TabColorIndex(kTabIdxWindow), kTabHeaderDarkMix));
    SelectedStateFace.SetStandardValues(TabColorIndex(kTabIdxSelectedStateFace2003), TabColorIndex(kTabIdxSelectedStateFace2003));
    SelectedStateBorder.SetStandardValues(TabColorIndex(kTabIdxSelectedStateBorder2003),
                                          TabColorIndex(kTabIdxSelectedStateBorder2003));
    ButtonHot = TabColorIndex(kTabIdxSelectedStateFace2003);
    TextHighlight = TabColorIndex(kTabIdxButtonText);
    // Cleared on each refresh because RefreshSchemeColors only ever sets it to TRUE. Without this,
    // a change from a known scheme to another theme would leave the navigate buttons drawn in Luna
    // colours.
    LunaColors = FALSE;
    CopyTabGradient(AutoHideFace, HeaderFace);
    RefreshSchemeColors();
}

// There are three outcomes. With Luna colours allowed and a blue, olive or silver theme, a row of
// kTabSchemes replaces the colours. With them allowed but another theme, only ButtonSelected
// changes. With them disabled, the values set by the caller stay. The Excel edges and the
// state-button faces are worked out afterwards in all three cases.
void CXTPTabPaintManager::CColorSetOffice2003::RefreshSchemeColors()
{
    using namespace xtp_tab_colors;
    if (!m_paintManager || !m_paintManager->IsLunaColorsDisabled()) {
        const int scheme = CXTPColorManager::CurrentSystemTheme();
        if (scheme >= xtpSystemThemeBlue && scheme <= xtpSystemThemeSilver) {
            // The range test above guards this index: blue gives row 0 and silver row 2, which
            // relies on the theme constants being consecutive and in the order of the table.
            const TabSchemeColors& s = kTabSchemes[scheme - xtpSystemThemeBlue];
            FrameBorder = s.frameBorder;
            SelectedBorder2003 = s.frameBorder;
            TabDarkShadow = s.darkShadow;
            Border2003 = s.darkShadow;
            TabShadow = s.shadow;
            Light2003 = s.shadow;
            InnerLight2003 = s.innerLight;
            SelectedStateFace.SetStandardValues(s.stateFace, s.stateFace);
            SelectedStateBorder.SetStandardValues(s.stateBorder, s.stateBorder);
            HeaderFace.SetStandardValues(s.headerLight, s.headerDark);
            ButtonNormal = s.buttonNormal;
            ButtonSelected = s.buttonSelected;
            ButtonHot = s.buttonHot;
            AutoHideFace.SetStandardValues(s.autoHideLight, s.autoHideDark);
            NavigateButtonBorder = s.navigateBorder;
            LunaColors = TRUE;
        } else {
            ButtonSelected = TabColorIndex(kTabIdxSelectedStateFace2003);
        }
    }
    // Read after the scheme block, so the Excel edges follow the scheme's border when there is one
    // and the button shadow from the base set otherwise.
    const COLORREF edge = FrameBorder;
    SetTabExcelEdges(ExcelSelectedColors, edge, edge, edge, kXTPColorNone, kXTPColorNone, kXTPColorNone);
    SetTabExcelEdges(ExcelNormalColors, edge, edge, edge, kXTPColorNone, kXTPColorNone, kXTPColorNone);
    // Comes last because it must also override a scheme's header: state buttons stand on a flat
    // button face in every theme.
    if (OwnerAppearance() == kTabAppearanceStateButtons) {
        AutoHideFace.SetStandardValues(TabColorIndex(kTabIdxButtonFace), TabColorIndex(kTabIdxButtonFace));
        HeaderFace.SetStandardValues(TabColorIndex(kTabIdxButtonFace), TabColorIndex(kTabIdxButtonFace));
    }
}

COLORREF CXTPTabPaintManager::CColorSetOffice2003::GradientFace(CDC* dc, CRect rect,
                                                                CXTPTabManagerItem* item)
{
    using namespace xtp_tab_colors;
    // Highlighting goes before everything else, so a hot tab shows ButtonHot even if it is
    // selected or has its own item colour. The blend starts at the lightened mix and ends at the
    // face itself, and the unmixed face is returned so that the caller can continue the tab in its
    // solid colour.
    const COLORREF face = item->IsHighlighted() ? COLORREF(ButtonHot) : GetItemColor(item);
    GradientFill(dc, rect, CXTPColorManager::MixColors(face, kTabWhite, kTabFaceLightMix), face,
                 item->GetTabManager()->GetPosition());
    return face;
}

COLORREF CXTPTabPaintManager::CColorSetOffice2003::FillPropertyButton(CDC* dc, CRect rect,
                                                                      CXTPTabManagerItem* item)
{
    return GradientFace(dc, rect, item);
}

void CXTPTabPaintManager::CColorSetOffice2003::FillNavigateButton(
    CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect)
{
    using namespace xtp_tab_colors;
    dc->SetTextColor(TabColorIndex(kTabIdxButtonText));
    const BOOL pressed = button->IsPressed();
    const BOOL hot = button->IsHot();
    // The text colour is set before this return, so disabled and idle buttons still get it; they
    // are left without fill or frame.
    if (!button->IsEnabled() || (!pressed && !hot))
        return;
    // The pressed look needs both states. A button that is pressed but not hot, for example with
    // the pointer dragged off it, falls through to the hot look below. Unlike the default set,
    // this one leaves the rectangle where it is.
    if (pressed && hot) {
        if (LunaColors) {
            XTPDrawHelpers()->GradientFill(dc, &rect, RGB(254, 142, 75), RGB(255, 207, 139), FALSE);
            dc->FrameSolidRect(rect, NavigateButtonBorder);
        } else {
            FillTabFramed(dc, rect, TabColorIndex(kTabIdxPressedHotFace), TabColorIndex(kTabIdxPressedHotFrame));
            dc->SetTextColor(TabColorIndex(kTabIdxPressedHotText));
        }
        return;
    }
    if (LunaColors) {
        XTPDrawHelpers()->GradientFill(dc, &rect, RGB(255, 242, 200), RGB(255, 212, 151), FALSE);
        dc->FrameSolidRect(rect, NavigateButtonBorder);
    } else {
        FillTabFramed(dc, rect, TabColorIndex(kTabIdxHotFace), TabColorIndex(kTabIdxHotFrame));
        dc->SetTextColor(TabColorIndex(kTabIdxHotText));
    }
}

void CXTPTabPaintManager::CColorSetWhidbey::RefreshMetrics()
{
    using namespace xtp_tab_colors;
    CColorSet::RefreshMetrics();
    ButtonSelected = kTabWhite;
    LunaColors = FALSE;
    GradientButtons = FALSE;
    // With Luna colours allowed, the Office 2003 refresh starts again from the base set, so the
    // white ButtonSelected above does not last. GradientButtons stays FALSE on this path, and
    // FillPropertyButton then fills flat.
    if (!m_paintManager || !m_paintManager->IsLunaColorsDisabled()) {
        CColorSetOffice2003::RefreshMetrics();
        return;
    }
    // Reached when Luna colours are disabled. The system theme still picks the header shade and
    // turns on gradient tabs; any other theme keeps the button face header and flat tabs. The
    // border colours below apply to all themes.
    const int scheme = CXTPColorManager::CurrentSystemTheme();
    if (scheme == xtpSystemThemeBlue || scheme == xtpSystemThemeOlive) {
        HeaderFace.SetStandardValues(RGB(228, 226, 213), RGB(228, 226, 213));
        GradientButtons = TRUE;
    } else if (scheme == xtpSystemThemeSilver) {
        ButtonNormal = RGB(245, 245, 248);
        HeaderFace.SetStandardValues(RGB(238, 238, 238), RGB(238, 238, 238));
        GradientButtons = TRUE;
    }
    SelectedBorder2003 = TabColorIndex(kTabIdxWhidbeyBorder);
    FrameBorder = TabColorIndex(kTabIdxWhidbeyBorder);
}

COLORREF CXTPTabPaintManager::CColorSetWhidbey::FillPropertyButton(CDC* dc, CRect rect,
                                                                   CXTPTabManagerItem* item)
{
    if (GradientButtons)
        return GradientFace(dc, rect, item);
    return CColorSet::FillPropertyButton(dc, rect, item);
}

void CXTPTabPaintManager::CColorSetWinXP::RefreshMetrics()
{
    // Must run first: the code below reads TextNormal and blanks edge colours that this call would
    // otherwise set again.
    CColorSetDefault::RefreshMetrics();
    TabTheme.OpenThemeData(nullptr, L"TAB");
    // With a theme available, the three edge colours become kXTPColorNone, which makes the
    // property page's edge painter draw nothing. Highlighted text takes both the standard and the
    // custom value of TextNormal, so hovering does not change the caption colour.
    if (TabTheme.IsAppThemeReady()) {
        TabHighlight = kXTPColorNone;
        TabShadow = kXTPColorNone;
        TabDarkShadow = kXTPColorNone;
        TextHighlight = TextNormal.GetStandardColor();
        TextHighlight.SetCustomValue(TextNormal.GetCustomColor());
    }
    ToolbarTheme.OpenThemeData(nullptr, L"TOOLBAR");
}

BOOL CXTPTabPaintManager::CColorSetWinXP::IsThemed()
{
    return TabTheme.IsAppThemeReady();
}
