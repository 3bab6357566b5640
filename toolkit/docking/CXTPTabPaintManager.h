// Lays out and draws tab strips: the measuring, fitting, scrolling and text common to every
// look. The appearance set decides the geometry, the colour set every colour and fill.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/fw/CGdiObject.h"
#include "toolkit/docking/XTPTabGeometry.h"

#include <vector>

class CDC;
class CXTPTabManager;
class CXTPTabManagerAtom;
class CXTPTabManagerItem;

class CXTPTabPaintManager : public CCmdTarget {
public:
    class CColorSet;
    class CColorSetDefault;
    class CColorSetVisualStudio;
    class CColorSetOffice2003;
    class CColorSetWinXP;
    class CColorSetWhidbey;

    class CAppearanceSet;
    class CAppearanceSetPropertyPage;
    class CAppearanceSetPropertyPageSelected;
    class CAppearanceSetPropertyPageFlat;
    class CAppearanceSetPropertyPage2003;
    class CAppearanceSetStateButtons;
    class CAppearanceSetVisualStudio;
    class CAppearanceSetFlat;
    class CAppearanceSetExcel;
    class CAppearanceSetVisio;

    // Appearance 0 with colour set 1, fonts from the system.
    CXTPTabPaintManager();
    ~CXTPTabPaintManager() override;
    CXTPTabPaintManager(const CXTPTabPaintManager&) = delete;
    CXTPTabPaintManager& operator=(const CXTPTabPaintManager&) = delete;

    virtual void DrawTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    virtual void AdjustClientRect(CXTPTabManager* manager, CRect& rect);
    virtual void RepositionTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    // Measures (draw FALSE, returns the item length) or draws icon and caption (returns 0).
    virtual int DrawItemContent(CDC* dc, CXTPTabManagerItem* item, CRect& rect, BOOL draw);
    virtual void RefreshMetrics();
    virtual void NotifyTabManagers();

    // Installs the appearance set of the number (unknown numbers: property page) and its
    // default colour set.
    CAppearanceSet* SetAppearance(int appearance);
    CAppearanceSet* SetAppearanceSet(CAppearanceSet* set);
    CAppearanceSet* GetAppearanceSet() const { return m_appearanceSet; }
    int GetAppearance() const { return m_appearance; }
    // Installs the colour set of the number (unknown numbers: default) and stores the number.
    CColorSet* SetColor(int colorSet);
    CColorSet* SetColorSet(CColorSet* set);
    CColorSet* GetColorSet() const { return m_colorSet; }
    int GetColor() const { return m_color; }
    void SetPosition(int position);
    int GetPosition() const { return m_position; }
    void SetLayout(int layout);
    int GetLayout() const { return m_layout; }
    void SetFontIndirect(const LOGFONTA* font, BOOL useSystemFont = FALSE);
    BOOL IsLunaColorsDisabled() const;
    void AddTabManager(CXTPTabManagerAtom* manager);
    void RemoveTabManager(CXTPTabManagerAtom* manager);

    void EnsureVisible(CXTPTabManager* manager, CXTPTabManagerItem* item);
    void RepositionStandardTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    void PaintStandardTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    CRect GetItemsArea(CXTPTabManager* manager, CRect rect);
    void ShrinkItems(CXTPTabManager* manager, int available);
    int ClampItemLength(int length, int minimum, int maximum) const;

    static CString StripAmpersands(const CString& text);
    static int GetTextWidth(CDC* dc, const CString& text, UINT flags);
    static void DrawTextEllipsis(CDC* dc, const CString& text, CRect rect, UINT flags);

    // The font items of the manager are written with (bold and vertical variants by state).
    CFont* GetItemFont(CXTPTabManager* manager, CXTPTabManagerItem* item);
    CFont* GetFont() { return &m_fontNormal; }
    CFont* GetBoldFont() { return &m_fontBold; }
    CFont* GetVerticalFont() { return &m_fontVertical; }
    CFont* GetVerticalBoldFont() { return &m_fontVerticalBold; }

    // Options the owners and themes write directly.
    BOOL m_hotTracking = FALSE;
    BOOL m_showIcons = TRUE;
    BOOL m_boldSelected = FALSE;
    BOOL m_boldNormal = FALSE;
    BOOL m_disableLunaColors = FALSE;
    BOOL m_itemColors = FALSE;
    int m_clientFrame = kTabClientFrameBorder;
    BOOL m_staticFrame = FALSE;
    CRect m_clientMargin;
    CRect m_controlMargin;
    CRect m_buttonMargin;
    BOOL m_invertGradient = FALSE;
    BOOL m_fillBackground = TRUE;
    CSize m_iconSize{16, 16};
    BOOL m_ownEllipsis = FALSE;
    BOOL m_noPrefix = TRUE;
    BOOL m_useSystemFont = TRUE;

protected:
    CAppearanceSet* m_appearanceSet = nullptr;
    CColorSet* m_colorSet = nullptr;
    std::vector<CXTPTabManagerAtom*> m_tabManagers;
    int m_appearance = kTabAppearancePropertyPage;
    int m_color = kTabColorSetDefault;
    int m_position = kTabPositionTop;
    int m_layout = kTabLayoutContent;
    CFont m_fontNormal;
    CFont m_fontBold;
    CFont m_fontVertical;
    CFont m_fontVerticalBold;
};
