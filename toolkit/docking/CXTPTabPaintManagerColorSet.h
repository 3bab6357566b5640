// The colour sets of the tab paint manager: every colour and fill of a strip. Refreshes write
// standard values only, so custom overrides an owner sets survive them.
#pragma once

#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPWinThemeWrapper.h"
#include "toolkit/docking/CXTPColorValue.h"
#include "toolkit/docking/CXTPTabPaintManager.h"

class CXTPTabManagerNavigateButton;

// A gradient end that asks for the checker pattern instead of a colour.
constexpr COLORREF kXTPColorChecker = static_cast<COLORREF>(-2);

// Excel edge colours: outer leading, outer edge, outer trailing, inner leading, inner
// trailing, inner edge.
constexpr int kTabExcelEdgeCount = 6;

class CXTPTabPaintManager::CColorSet {
public:
    // Every standard and custom value -1.
    CColorSet() = default;
    virtual ~CColorSet() = default;
    CColorSet(const CColorSet&) = delete;
    CColorSet& operator=(const CColorSet&) = delete;

    virtual void RefreshMetrics();
    virtual void SetTextColor(CDC* dc, CXTPTabManagerItem* item);
    virtual void FillHeader(CDC* dc, CRect rect, CXTPTabManager* manager);
    virtual COLORREF FillClient(CDC* dc, CRect rect, CXTPTabManager* manager);
    virtual void FillStateButton(CDC* dc, CRect rect, CXTPTabManagerItem* item);
    virtual COLORREF FillPropertyButton(CDC* dc, CRect rect, CXTPTabManagerItem* item);
    virtual void ExcludeCorner(CDC* dc, CRect rect, CXTPTabManager* manager);
    // May move rect one pixel right and down for a pressed button.
    virtual void FillNavigateButton(CDC* dc, CXTPTabManagerNavigateButton* button,
                                    CRect& rect) = 0;
    virtual COLORREF GetItemColor(CXTPTabManagerItem* item);
    virtual BOOL IsThemed() { return FALSE; }

    // first -2 fills the checker pattern; ends swap for bottom and right strips and again
    // when the owner inverts gradients.
    void GradientFill(CDC* dc, CRect rect, COLORREF first, COLORREF second, int position);
    void GradientFill(CDC* dc, CRect rect, const CXTPGradientColor& pair, int position)
    {
        GradientFill(dc, rect, pair.GetLight(), pair.GetDark(), position);
    }

    CXTPGradientColor HeaderFace;
    CXTPGradientColor AutoHideFace;
    CXTPColorValue FrameBorder;
    CXTPColorValue ControlFace;
    CXTPColorValue FrameHighlight;
    CXTPColorValue ButtonSelected;
    CXTPColorValue ButtonNormal;
    CXTPColorValue TextNormal;
    CXTPColorValue TextInactive;
    CXTPColorValue TextSelected;
    CXTPColorValue TextHighlight;
    CXTPColorValue TextDisabled;
    CXTPGradientColor SelectedStateFace;
    CXTPGradientColor SelectedStateBorder;
    CXTPColorValue TabHighlight;
    CXTPColorValue TabShadow;
    CXTPColorValue TabDarkShadow;
    CXTPColorValue Border2003;
    CXTPColorValue SelectedBorder2003;
    CXTPColorValue Light2003;
    CXTPColorValue InnerLight2003;
    CXTPColorValue ExcelSelectedColors[kTabExcelEdgeCount];
    CXTPColorValue ExcelNormalColors[kTabExcelEdgeCount];

    // Set when the paint manager installs the set.
    CXTPTabPaintManager* m_paintManager = nullptr;

protected:
    int OwnerAppearance() const;
    int OwnerPosition() const;
};

class CXTPTabPaintManager::CColorSetDefault : public CColorSet {
public:
    void RefreshMetrics() override;
    void FillNavigateButton(CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect) override;
};

class CXTPTabPaintManager::CColorSetVisualStudio : public CColorSetDefault {
public:
    void RefreshMetrics() override;
    void FillNavigateButton(CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect) override;
};

class CXTPTabPaintManager::CColorSetOffice2003 : public CColorSetDefault {
public:
    void RefreshMetrics() override;
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CXTPTabManagerItem* item) override;
    void FillNavigateButton(CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect) override;

    CXTPColorValue ButtonHot;
    CXTPColorValue NavigateButtonBorder;
    BOOL LunaColors = FALSE;

protected:
    // The scheme colours and Excel edges, steps 2-4 of the refresh.
    void RefreshSchemeColors();
    COLORREF GradientFace(CDC* dc, CRect rect, CXTPTabManagerItem* item);
};

class CXTPTabPaintManager::CColorSetWhidbey : public CColorSetOffice2003 {
public:
    void RefreshMetrics() override;
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CXTPTabManagerItem* item) override;

    BOOL GradientButtons = FALSE;
};

class CXTPTabPaintManager::CColorSetWinXP : public CColorSetDefault {
public:
    // Themed faces while the "TAB" visual style runs, the default set's otherwise.
    void RefreshMetrics() override;
    BOOL IsThemed() override;
    COLORREF FillClient(CDC* dc, CRect rect, CXTPTabManager* manager) override;
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CXTPTabManagerItem* item) override;
    void ExcludeCorner(CDC* dc, CRect rect, CXTPTabManager* manager) override;
    void FillStateButton(CDC* dc, CRect rect, CXTPTabManagerItem* item) override;
    void FillNavigateButton(CDC* dc, CXTPTabManagerNavigateButton* button, CRect& rect) override;
    // The tab item part drawn as on a top strip into rect, turned for position.
    void DrawThemedTabItem(CDC* dc, CRect rect, int position, int state);

    CXTPWinThemeWrapper TabTheme;
    CXTPWinThemeWrapper ToolbarTheme;
};
