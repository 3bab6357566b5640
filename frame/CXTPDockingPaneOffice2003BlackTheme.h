// The program's dark look of the docking panes: slate caption gradients with white titles,
// glyph-only caption buttons, dark floating frames and flat tab strips in the dark palette.
#pragma once

#include "toolkit/docking/CXTPDockingPaneThemes.h"

class CXTPDockingPaneOffice2003BlackTheme
    : public XTPDockingPanePaintThemes::CXTPDockingPaneOfficeTheme {
public:
    CXTPDockingPaneOffice2003BlackTheme();
    ~CXTPDockingPaneOffice2003BlackTheme() override;

    void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CXTPDockingPaneCaptionButton* button,
                           COLORREF glyph) override;
    void RefreshMetrics() override;
    void DrawFloatingFrame(CDC* dc, CXTPDockingPaneMiniWnd* frame, CRect rect) override;
    void DrawCaptionPart(CDC* dc, CXTPDockingPaneBase* pane, CRect& caption, const CString& title,
                         BOOL active) override;
    // The colour index of a caption button's glyph: white while hot or pressed.
    virtual int GetButtonGlyphColor(CDC* dc, CXTPDockingPaneCaptionButton* button,
                                    COLORREF colour);

    COLORREF m_frameLight = RGB(132, 137, 150);
    COLORREF m_frameDark = RGB(80, 85, 100);
};
