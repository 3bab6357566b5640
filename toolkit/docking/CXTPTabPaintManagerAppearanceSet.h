// The appearance sets of the tab paint manager: header band, client area and tab outlines.
#pragma once

#include "toolkit/docking/CXTPTabPaintManager.h"

class CXTPTabPaintManager::CAppearanceSet {
public:
    CAppearanceSet() = default;
    virtual ~CAppearanceSet() = default;
    CAppearanceSet(const CAppearanceSet&) = delete;
    CAppearanceSet& operator=(const CAppearanceSet&) = delete;

    // Button height from the owner's normal font.
    virtual void RefreshMetrics();
    virtual CRect GetHeaderRect(CRect rect, CXTPTabManager* manager);
    virtual CRect GetClientRect(CRect rect, CXTPTabManager* manager);
    // In tab-side terms: leading, tab side, trailing, far side.
    virtual CRect GetHeaderMargin() { return m_headerMargin; }
    virtual CRect GetClientMargin();
    virtual int GetItemLength(CDC* dc, CXTPTabManagerItem* item);
    virtual int GetHeaderHeight(CXTPTabManager* manager);
    virtual void DrawTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    // Paints header and client area; returns the header rectangle.
    virtual CRect FillTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    virtual void RepositionTabControl(CXTPTabManager* manager, CDC* dc, CRect rect);
    virtual void AdjustClientRect(CXTPTabManager* manager, CRect& rect);
    virtual void DrawSingleTab(CDC* /*dc*/, CXTPTabManagerItem* /*item*/) {}
    virtual void DrawWorkspacePart(CDC* /*dc*/, LPRECT /*rect*/, int /*part*/) {}
    // Bit mask of suitable colour-set numbers.
    virtual int GetSupportedColorSets() { return 31; }
    virtual int GetDefaultColorSet() { return kTabColorSetDefault; }

    int GetButtonHeight() const { return m_buttonHeight; }
    CXTPTabPaintManager::CColorSet* GetColorSet() const;
    // A line along the top (0) or left (1) edge in first, bottom (2) or right (3) in second.
    static void DrawClientLine(CDC* dc, CRect rect, int side, COLORREF first, COLORREF second);
    // A one-pixel pen line from (x1, y1) to (x2, y2), its last point excluded; nothing for a
    // colour of -1. The DC keeps its pen.
    static void DrawColorLine(CDC* dc, COLORREF colour, int x1, int y1, int x2, int y2);
    // Fills the polygon (absolute points, or a start point and steps) with the item's face,
    // drawn off-screen over its bounding box; returns the face colour.
    COLORREF FillPolygonTab(CDC* dc, CXTPTabManagerItem* item, const POINT* points, int count,
                            int position, BOOL absolute);

    CRect m_headerMargin;
    int m_buttonHeight = 0;
    CXTPTabPaintManager* m_paintManager = nullptr;

protected:
    int Position(CXTPTabManager* manager) const;
    CRect FillHeaderAndClient(CXTPTabManager* manager, CDC* dc, CRect rect, COLORREF first,
                              COLORREF second);
};

class CXTPTabPaintManager::CAppearanceSetPropertyPage : public CAppearanceSet {
public:
    CAppearanceSetPropertyPage() { m_headerMargin.SetRect(2, 3, 6, 0); }
    CRect GetClientMargin() override;
    CRect FillTabControl(CXTPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetSupportedColorSets() override { return 13; }
};

class CXTPTabPaintManager::CAppearanceSetPropertyPageSelected : public CAppearanceSetPropertyPage {
public:
    // Outlines only the selected and the hot item.
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
};

class CXTPTabPaintManager::CAppearanceSetFlat : public CAppearanceSet {
public:
    CAppearanceSetFlat() { m_headerMargin.SetRect(2, 2, 4, 0); }
    CRect FillTabControl(CXTPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetSupportedColorSets() override { return 7; }
    int GetDefaultColorSet() override { return kTabColorSetVisualStudio; }
};

class CXTPTabPaintManager::CAppearanceSetPropertyPageFlat : public CAppearanceSetFlat {
public:
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetDefaultColorSet() override { return kTabColorSetDefault; }

    BOOL m_rectangularFrame = TRUE;
};

class CXTPTabPaintManager::CAppearanceSetExcel : public CAppearanceSetFlat {
public:
    CAppearanceSetExcel() { m_headerMargin.SetRect(2, 3, 2, 0); }
    CRect GetHeaderMargin() override;
    // The spreadsheet-style trapezoid, neighbours overlapping by half a slant.
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
};

class CXTPTabPaintManager::CAppearanceSetPropertyPage2003 : public CAppearanceSet {
public:
    CAppearanceSetPropertyPage2003() { m_headerMargin.SetRect(2, 3, 6, 0); }
    CRect GetHeaderMargin() override;
    CRect FillTabControl(CXTPTabManager* manager, CDC* dc, CRect rect) override;
    // The slanted tab with its 45-degree leading edge.
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetSupportedColorSets() override { return 21; }
    int GetDefaultColorSet() override { return kTabColorSetOffice2003; }

    BOOL m_hotOutline = FALSE;
};

class CXTPTabPaintManager::CAppearanceSetStateButtons : public CAppearanceSet {
public:
    CAppearanceSetStateButtons() { m_headerMargin.SetRect(2, 2, 4, 2); }
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetDefaultColorSet() override { return kTabColorSetVisualStudio; }
};

class CXTPTabPaintManager::CAppearanceSetVisualStudio : public CAppearanceSet {
public:
    CAppearanceSetVisualStudio() { m_headerMargin.SetRect(4, 2, 4, 0); }
    CRect FillTabControl(CXTPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetSupportedColorSets() override { return 7; }
    int GetDefaultColorSet() override { return kTabColorSetVisualStudio; }
};

class CXTPTabPaintManager::CAppearanceSetVisio : public CAppearanceSet {
public:
    CAppearanceSetVisio() { m_headerMargin.SetRect(0, 0, 0, 0); }
    // No header band: the items are stacked bars.
    CRect GetHeaderRect(CRect /*rect*/, CXTPTabManager* /*manager*/) override { return CRect(); }
    CRect GetClientRect(CRect rect, CXTPTabManager* manager) override;
    void DrawTabControl(CXTPTabManager* manager, CDC* dc, CRect rect) override;
    void RepositionTabControl(CXTPTabManager* manager, CDC* dc, CRect rect) override;
    void AdjustClientRect(CXTPTabManager* manager, CRect& rect) override;
    void DrawSingleTab(CDC* dc, CXTPTabManagerItem* item) override;
    int GetSupportedColorSets() override { return 5; }
};
