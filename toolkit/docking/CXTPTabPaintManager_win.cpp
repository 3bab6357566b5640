// Tab paint manager: options, the set factories, fonts and the standard strip layout.
#include "toolkit/docking/CXTPTabPaintManager.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include <algorithm>

namespace xtp_tab_paint_layout {

// Vertical fonts are never smaller than this character height.
constexpr LONG kTabMinVerticalFontHeight = -11;
// LOGFONT angles are in tenths of a degree, counted counterclockwise, so this escapement of 270
// degrees runs the text downwards.
constexpr LONG kTabVerticalEscapement = 2700;
constexpr LONG kTabVerticalOrientation = 900;

}  // namespace xtp_tab_paint_layout

// SetAppearance creates the appearance set and, through that set's default, the colour set.
// RefreshMetrics comes second so that both exist when it refreshes them.
CXTPTabPaintManager::CXTPTabPaintManager()
{
    SetAppearance(kTabAppearancePropertyPage);
    RefreshMetrics();
}

// Both sets belong to this object, including those handed in through SetAppearanceSet and
// SetColorSet. The registered tab managers are only listed, not owned.
CXTPTabPaintManager::~CXTPTabPaintManager()
{
    delete m_colorSet;
    delete m_appearanceSet;
}

// A number without a case gets the property page look, though m_appearance still keeps the number
// passed in. The colour set is replaced as well, by way of SetAppearanceSet.
CXTPTabPaintManager::CAppearanceSet* CXTPTabPaintManager::SetAppearance(int appearance)
{
    m_appearance = appearance;
    CAppearanceSet* set = nullptr;
    switch (appearance) {
    case kTabAppearancePropertyPageSelected: set = new CAppearanceSetPropertyPageSelected; break;
    case kTabAppearancePropertyPageFlat: set = new CAppearanceSetPropertyPageFlat; break;
    case kTabAppearancePropertyPage2003: set = new CAppearanceSetPropertyPage2003; break;
    case kTabAppearanceStateButtons: set = new CAppearanceSetStateButtons; break;
    case kTabAppearanceVisualStudio: set = new CAppearanceSetVisualStudio; break;
    case kTabAppearanceFlat: set = new CAppearanceSetFlat; break;
    case kTabAppearanceExcel: set = new CAppearanceSetExcel; break;
    case kTabAppearanceVisio: set = new CAppearanceSetVisio; break;
    default: set = new CAppearanceSetPropertyPage; break;
    }
    return SetAppearanceSet(set);
}

// Takes ownership of set. Null keeps the current set and only notifies the tab managers.
// Installing a set also resets the colours to its default, so a caller who wants another colour
// set must choose it afterwards. m_appearance is not touched here.
CXTPTabPaintManager::CAppearanceSet* CXTPTabPaintManager::SetAppearanceSet(CAppearanceSet* set)
{
    if (set) {
        delete m_appearanceSet;
        m_appearanceSet = set;
        // The set reads its options through this pointer, so it must be in place before any of the
        // set's methods run.
        set->m_paintManager = this;
        set->RefreshMetrics();
        SetColor(set->GetDefaultColorSet());
    }
    NotifyTabManagers();
    return m_appearanceSet;
}

// Works like SetAppearance: an unlisted number gives the default colours while m_color keeps that
// number.
CXTPTabPaintManager::CColorSet* CXTPTabPaintManager::SetColor(int colorSet)
{
    m_color = colorSet;
    CColorSet* set = nullptr;
    switch (colorSet) {
    case kTabColorSetVisualStudio: set = new CColorSetVisualStudio; break;
    case kTabColorSetOffice2003: set = new CColorSetOffice2003; break;
    case kTabColorSetWinXP: set = new CColorSetWinXP; break;
    case kTabColorSetWhidbey: set = new CColorSetWhidbey; break;
    default: set = new CColorSetDefault; break;
    }
    return SetColorSet(set);
}

// Takes ownership of set; null keeps the current colours and only notifies. m_color stays as it
// was, so after a direct call it may not describe the installed set.
CXTPTabPaintManager::CColorSet* CXTPTabPaintManager::SetColorSet(CColorSet* set)
{
    if (set) {
        delete m_colorSet;
        m_colorSet = set;
        set->m_paintManager = this;
        set->RefreshMetrics();
    }
    NotifyTabManagers();
    return m_colorSet;
}

void CXTPTabPaintManager::SetPosition(int position)
{
    m_position = position;
    NotifyTabManagers();
}

void CXTPTabPaintManager::SetLayout(int layout)
{
    m_layout = layout;
    NotifyTabManagers();
}

BOOL CXTPTabPaintManager::IsLunaColorsDisabled() const
{
    return m_disableLunaColors || CXTPColorManager::Instance()->IsLunaColorsDisabled();
}

// Null and repeated managers are ignored, so one RemoveTabManager call is enough and no manager is
// notified twice in a round. The pointer is not owned: a manager has to be removed before it is
// destroyed.
void CXTPTabPaintManager::AddTabManager(CXTPTabManagerAtom* manager)
{
    if (manager && std::find(m_tabManagers.begin(), m_tabManagers.end(), manager) ==
                       m_tabManagers.end())
        m_tabManagers.push_back(manager);
}

void CXTPTabPaintManager::RemoveTabManager(CXTPTabManagerAtom* manager)
{
    m_tabManagers.erase(std::remove(m_tabManagers.begin(), m_tabManagers.end(), manager),
                        m_tabManagers.end());
}

// OnPropertyChanged must not add or remove tab managers here, since changing the vector would
// invalidate the running loop.
void CXTPTabPaintManager::NotifyTabManagers()
{
    for (CXTPTabManagerAtom* manager : m_tabManagers)
        manager->OnPropertyChanged();
}

// Refreshes fonts first, then both sets, without notifying the tab managers. If the system query
// fails, the present fonts stay.
void CXTPTabPaintManager::RefreshMetrics()
{
    if (m_useSystemFont) {
        LOGFONTA font{};
        if (::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0))
            SetFontIndirect(&font, TRUE);
    }
    if (m_colorSet)
        m_colorSet->RefreshMetrics();
    if (m_appearanceSet)
        m_appearanceSet->RefreshMetrics();
}

// Builds four fonts from one description: normal and bold, each horizontal and vertical. The
// caller's weight is ignored, as m_boldNormal decides the normal one. A null font changes only the
// system font flag.
void CXTPTabPaintManager::SetFontIndirect(const LOGFONTA* font, BOOL useSystemFont)
{
    using namespace xtp_tab_paint_layout;
    m_useSystemFont = useSystemFont;
    if (!font)
        return;
    LOGFONTA lf = *font;
    const LONG normalWeight = m_boldNormal ? FW_BOLD : FW_NORMAL;
    lf.lfWeight = normalWeight;
    m_fontNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);

    CString face;
    // The vertical pair takes its face name from here instead of from the caller's font; lstrcpynA
    // cuts a long name to fit and still terminates it.
    GetStandardFontFaceName(face, FALSE);
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    lf.lfEscapement = kTabVerticalEscapement;
    lf.lfOrientation = kTabVerticalOrientation;
    // Negative heights are character heights, so -8 becomes -11 while -14 stays. Zero and positive
    // heights pass unchanged.
    if (lf.lfHeight < 0 && lf.lfHeight > kTabMinVerticalFontHeight)
        lf.lfHeight = kTabMinVerticalFontHeight;
    lf.lfWeight = normalWeight;
    m_fontVertical.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontVerticalBold.CreateFontIndirect(&lf);
}

void CXTPTabPaintManager::RepositionTabControl(CXTPTabManager* manager, CDC* dc, CRect rect)
{
    // The header starts out empty, so it stays so if the appearance set does not fill it in. The
    // client starts as the whole control and is cut down only after the set has laid out its tabs.
    manager->m_headerRect.SetRectEmpty();
    manager->m_controlRect = rect;
    manager->m_clientRect = rect;
    m_appearanceSet->RepositionTabControl(manager, dc, rect);
    AdjustClientRect(manager, manager->m_clientRect);
}

void CXTPTabPaintManager::AdjustClientRect(CXTPTabManager* manager, CRect& rect)
{
    if (m_staticFrame) {
        // The same frame is taken off in RepositionStandardTabControl; the two must agree or the
        // client and the strip drift apart.
        const RECT frame{2, 1, 2, 2};
        DeflateRectByPosition(rect, frame, manager->GetPosition());
    }
    // A control without items loses no room to a header, so its client keeps everything inside the
    // static frame.
    if (manager->GetItemCount() > 0)
        m_appearanceSet->AdjustClientRect(manager, rect);
}

// Measures all items, lets the navigate buttons claim their part, shrinks and scrolls if needed,
// and only then places the items one after another. The order matters because each step uses the
// lengths left by the one before.
void CXTPTabPaintManager::RepositionStandardTabControl(CXTPTabManager* manager, CDC* dc,
                                                       CRect rect)
{
    const int position = manager->GetPosition();
    if (m_staticFrame) {
        const RECT frame{2, 1, 2, 2};
        DeflateRectByPosition(rect, frame, position);
    }
    DeflateRectByPosition(rect, m_controlMargin, position);

    manager->m_headerRect = m_appearanceSet->GetHeaderRect(rect, manager);
    if (manager->GetItemCount() == 0)
        return;

    const CRect margin = m_appearanceSet->GetHeaderMargin();
    const int height = m_appearanceSet->GetHeaderHeight(manager);
    const CRect band = TabItemBand(rect, position, margin.top, height);
    for (int i = 0; i < manager->GetItemCount(); ++i) {
        CXTPTabManagerItem* item = manager->GetItem(i);
        // A hidden item keeps its index but gets length 0, so the placing loop passes it without
        // leaving a gap.
        item->SetLength(item->IsVisible() ? m_appearanceSet->GetItemLength(dc, item) : 0);
        // Only the depth of the band counts at this point; the edges along the strip are zeroed
        // until the last loop sets them.
        CRect r = band;
        SetTabLeadingEdge(r, position, 0);
        SetTabTrailingEdge(r, position, 0);
        item->SetRect(r);
    }

    // A strip 300 long with margins of 4 and 6 starts with 290, before the navigate buttons are
    // considered.
    int available = TabLengthAlong(rect, position) - margin.left - margin.right;
    for (int i = manager->GetNavigateButtonCount() - 1; i >= 0; --i)
        manager->GetNavigateButton(i)->AdjustWidth(available);

    if (manager->GetLayout() == kTabLayoutSizeToFit)
        ShrinkItems(manager, available);

    // A negative offset means the items are scrolled towards the leading edge. It is checked again
    // on each layout, because shorter items or a longer strip may need less scrolling.
    if (manager->m_scrollOffset < 0) {
        const CRect area = GetItemsArea(manager, rect);
        manager->m_scrollOffset = PullBackScrollOffset(
            manager->m_scrollOffset, manager->GetItemsLength(), TabLengthAlong(area, position));
    }

    // With the leading edge at 0, an offset of -30 and a left margin of 4, the first item starts
    // at -26; if it is 50 long it ends at 24, where the next begins.
    int lead = TabLeadingEdge(rect, position) + manager->m_scrollOffset + margin.left;
    for (int i = 0; i < manager->GetItemCount(); ++i) {
        CXTPTabManagerItem* item = manager->GetItem(i);
        CRect r = item->GetRect();
        SetTabLeadingEdge(r, position, lead);
        SetTabTrailingEdge(r, position, lead + item->GetLength());
        item->SetRect(r);
        lead += item->GetLength();
    }

    const CRect area = GetItemsArea(manager, rect);
    // Ends the header where the items area ends. EnsureVisible later reads this rectangle as the
    // visible range.
    SetTabTrailingEdge(manager->m_headerRect, position, TabTrailingEdge(area, position));
}

// Expects rect with the static frame and control margin already taken off, as
// RepositionStandardTabControl passes it. Buttons are handled from last to first, the same order
// in which they claimed their width.
CRect CXTPTabPaintManager::GetItemsArea(CXTPTabManager* manager, CRect rect)
{
    const int position = manager->GetPosition();
    const CRect margin = m_appearanceSet->GetHeaderMargin();
    CRect area = m_appearanceSet->GetHeaderRect(rect, manager);
    SetTabLeadingEdge(area, position, TabLeadingEdge(area, position) + margin.left + margin.right);
    SetTabTrailingEdge(area, position, TabTrailingEdge(area, position) - 1);
    for (int i = manager->GetNavigateButtonCount() - 1; i >= 0; --i)
        manager->GetNavigateButton(i)->AdjustRect(area);
    return area;
}

// Reentrant: the lengths are sorted with a local comparator, not through a shared pointer.
void CXTPTabPaintManager::ShrinkItems(CXTPTabManager* manager, int available)
{
    const int count = manager->GetItemCount();
    // Lengths are copied out, shrunk as a plain array and written back by index, so
    // ShrinkTabLengths must leave each result in its item's slot.
    std::vector<int> lengths(count);
    for (int i = 0; i < count; ++i)
        lengths[i] = manager->GetItem(i)->GetLength();
    ShrinkTabLengths(lengths.data(), count, available);
    for (int i = 0; i < count; ++i)
        manager->GetItem(i)->SetLength(lengths[i]);
}

int CXTPTabPaintManager::ClampItemLength(int length, int minimum, int maximum) const
{
    return ClampTabItemLength(length, m_buttonMargin.left, m_buttonMargin.right, minimum,
                              maximum);
}

// Works from the rectangles of the last layout. An empty header or item, such as a hidden one with
// length 0, gives no position to scroll to, so the offset stays.
void CXTPTabPaintManager::EnsureVisible(CXTPTabManager* manager, CXTPTabManagerItem* item)
{
    const CRect itemRect = item->GetRect();
    if (manager->m_headerRect.IsRectEmpty() || itemRect.IsRectEmpty())
        return;
    const int position = manager->GetPosition();
    const int offset = manager->GetScrollOffset();
    const int wanted = EnsureVisibleScrollOffset(
        offset, TabLeadingEdge(manager->m_headerRect, position),
        TabTrailingEdge(manager->m_headerRect, position), TabLeadingEdge(itemRect, position),
        TabTrailingEdge(itemRect, position), m_appearanceSet->GetHeaderMargin().left);
    if (wanted != offset)
        manager->SetScrollOffset(wanted);
}
