// The pane themes the factory makes by number.
#pragma once

#include "toolkit/common/CXTPColorManager.h"
#include "platform/base/CString.h"
#include "toolkit/common/CXTPWinThemeWrapper.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

namespace XTPDockingPanePaintThemes {

class CXTPDockingPaneDefaultTheme : public CXTPDockingPanePaintManager {
public:
    CXTPDockingPaneDefaultTheme();

    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;

protected:
    BOOL IsFrameActive(CXTPDockingPaneMiniWnd* frame) const;
    // The three frames and the caption band's face; returns the caption band.
    CRect DrawFrameAndCaptionBand(CDC* dc, CRect rect);
};

// Captions with two raised grip bars after the title.
class CXTPDockingPaneGripperedTheme : public CXTPDockingPaneDefaultTheme {
public:
    CXTPDockingPaneGripperedTheme();

    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;
    // Buttons, title and the look's decoration inside caption (its right edge moves left).
    virtual void DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane, CRect& caption,
                                 const CString& title, BOOL active);

protected:
    // The close cross or the pin about the button's centre, moved by offset.
    void DrawButtonGlyph(CDC* dc, CXTPDockingPaneCaptionButton* button, COLORREF glyph,
                         CPoint offset = CPoint(0, 0));
    int CaptionTextWidth(CDC* dc, const CString& text);
    // The title at (4, 1) in caption up to its right edge.
    void DrawTitleAt(CDC* dc, const CString& title, CRect caption, int left, COLORREF colour);
};

class CXTPDockingPaneOfficeTheme : public CXTPDockingPaneGripperedTheme {
public:
    CXTPDockingPaneOfficeTheme();

    void RefreshMetrics() override;
    void DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane, CRect& caption, const CString& title,
                         BOOL active) override;

    // Whether the system's version makes flat captions; tests put their own.
    static BOOL (*s_oldVersionProbe)();

    BOOL m_gradientCaption = FALSE;
    CXTPGradientColor m_inactiveCaption;
    CXTPGradientColor m_activeCaption;
    COLORREF m_inactiveCaptionText = 0;
};

// Flat captions with four grip lines, framed panes and stacked-bar tabs.
class CXTPDockingPaneVisioTheme : public CXTPDockingPaneOfficeTheme {
public:
    CXTPDockingPaneVisioTheme();

    void RefreshMetrics() override;
    void DrawPane(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pane, CRect& rect) override;
    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;

protected:
    // The four grip lines from x to end, only when end lies 5 or more pixels right of x.
    void DrawGripLines(CDC* dc, const CRect& caption, int x, int end, BOOL active);
};

// The 2003-style theme: vertical caption gradients, gripper dots and rounded captions.
class CXTPDockingPaneOffice2003Theme : public CXTPDockingPaneOfficeTheme {
public:
    CXTPDockingPaneOffice2003Theme();

    void RefreshMetrics() override;
    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;
    // The hot or pressed face; glyph becomes the colour the glyph is drawn in.
    virtual void DrawCaptionButtonBackground(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                             COLORREF& glyph);

    COLORREF m_inactiveLight = 0;
    COLORREF m_inactiveDark = 0;
    COLORREF m_activeLight = 0;
    COLORREF m_activeDark = 0;
    COLORREF m_inactiveText = 0;
    COLORREF m_activeText = 0;
    int m_schemeColors = 0;
    int m_gripperDots = 0;
    int m_roundedCaption = 0;
};

// The 2003-style shortcut-bar theme: a bold 20-pixel caption font, no dots, square captions.
class CXTPDockingPaneShortcutBar2003Theme : public CXTPDockingPaneOffice2003Theme {
public:
    CXTPDockingPaneShortcutBar2003Theme();

    void RefreshMetrics() override;
};

// Captions and buttons from the system's visual styles, the plain gradient-caption look without them.
class CXTPDockingPaneNativeXPTheme : public CXTPDockingPaneOfficeTheme {
public:
    CXTPDockingPaneNativeXPTheme();

    void RefreshMetrics() override;
    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;

    CXTPWinThemeWrapper m_windowTheme;
    CXTPWinThemeWrapper m_explorerBarTheme;
};

// The 2005-style theme: light captions, rounded flat tabs and frame-wide gradients.
class CXTPDockingPaneWhidbeyTheme : public CXTPDockingPaneOfficeTheme {
public:
    class CColorSetWhidbey;

    CXTPDockingPaneWhidbeyTheme();

    void RefreshMetrics() override;
    void DrawSplitter(CDC* dc, CXTPDockingPaneSplitterWnd* splitter) override;
};

// The tab colours of the 2005-style theme: one gradient across the whole frame for headers
// and splitter bars.
class CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey : public CXTPTabPaintManager::CColorSetOffice2003 {
public:
    explicit CColorSetWhidbey(BOOL containerSet) : m_containerSet(containerSet) {}

    void RefreshMetrics() override;
    void FillHeader(CDC* dc, CRect rect, CXTPTabManager* manager) override;
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CXTPTabManagerItem* item) override;
    // rect in window's client coordinates gets its share of the frame-wide gradient.
    void FillFrameGradient(CDC* dc, CRect rect, HWND window);

    int m_containerSet;
    int m_office2003Look = 0;
};

// Rebar-backed captions and toolbar-style buttons when visual styles run.
class CXTPDockingPaneExplorerTheme : public CXTPDockingPaneGripperedTheme {
public:
    CXTPDockingPaneExplorerTheme();

    void RefreshMetrics() override;
    void DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane, CRect& caption, const CString& title,
                         BOOL active) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;

    CXTPWinThemeWrapper m_rebarTheme;
    CXTPWinThemeWrapper m_toolbarTheme;
};

}  // namespace XTPDockingPanePaintThemes

// The theme object for a PaneThemeNumber (the default theme for any number not listed).
CXTPDockingPanePaintManager* XTPCreatePaneTheme(int number);
// Whether the system's version makes flat Office captions (3.x and 4.0).
BOOL XTPIsOldWindowsVersion();
