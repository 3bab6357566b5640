// The pane themes the factory makes by number. The default theme and the Office theme's
// colours are complete; the others draw as their base until their own looks are added.
#pragma once

#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"

namespace XTPDockingPanePaintThemes {

class CXTPDockingPaneDefaultTheme : public CXTPDockingPanePaintManager {
public:
    CXTPDockingPaneDefaultTheme();

    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;
};

class CXTPDockingPaneGripperedTheme : public CXTPDockingPaneDefaultTheme {
public:
    CXTPDockingPaneGripperedTheme() = default;

    virtual void DrawCaptionPart(CDC* /*dc*/, CXTPDockingPaneBase* /*pane*/, CRect& /*caption*/,
                                 const CString& /*title*/, BOOL /*active*/)
    {
    }
};

class CXTPDockingPaneOfficeTheme : public CXTPDockingPaneGripperedTheme {
public:
    CXTPDockingPaneOfficeTheme();

    void RefreshMetrics() override;

    // Whether the system's version makes flat captions; tests put their own.
    static BOOL (*s_oldVersionProbe)();

    BOOL m_gradientCaption = FALSE;
    CXTPGradientColor m_inactiveCaption;
    CXTPGradientColor m_activeCaption;
    COLORREF m_inactiveCaptionText = 0;
};

class CXTPDockingPaneVisioTheme : public CXTPDockingPaneOfficeTheme {};

class CXTPDockingPaneOffice2003Theme : public CXTPDockingPaneOfficeTheme {
public:
    virtual void DrawCaptionButtonBackground(CDC* /*dc*/, CXTPDockingPaneCaptionButton* /*button*/,
                                             COLORREF& /*glyph*/)
    {
    }
};

class CXTPDockingPaneNativeXPTheme : public CXTPDockingPaneOfficeTheme {};
class CXTPDockingPaneWhidbeyTheme : public CXTPDockingPaneOfficeTheme {};
class CXTPDockingPaneShortcutBar2003Theme : public CXTPDockingPaneOffice2003Theme {};
class CXTPDockingPaneExplorerTheme : public CXTPDockingPaneGripperedTheme {};

}  // namespace XTPDockingPanePaintThemes

// The theme object for a PaneThemeNumber (the default theme for any number not listed).
CXTPDockingPanePaintManager* XTPCreatePaneTheme(int number);
// Whether the system's version makes flat Office captions (3.x and 4.0).
BOOL XTPIsOldWindowsVersion();
