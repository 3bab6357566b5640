// The painter of everything the docking panes draw themselves: container client areas,
// captions and caption buttons, themed floating frames and splitter bars. Owns the tab paint
// managers of containers and auto-hide panels, a copy of the colour table and the caption font.
// Reference counted; the themes derive from it.
#pragma once

#include "platform/base/CCmdTarget.h"
#include "platform/base/CRect.h"
#include "platform/fw/CGdiObject.h"
#include "toolkit/docking/XTPDockingPaneDefines.h"

class CDC;
class CWnd;
class CXTPDockingPaneBase;
class CXTPDockingPaneCaptionButton;
class CXTPDockingPaneCaptionButtons;
class CXTPDockingPaneMiniWnd;
class CXTPDockingPaneSplitterWnd;
class CXTPDockingPaneTabbedContainer;
class CXTPTabPaintManager;

constexpr int kPaneColorCount = 58;

class CXTPDockingPanePaintManager : public CCmdTarget {
public:
    CXTPDockingPanePaintManager();
    ~CXTPDockingPanePaintManager() override;

    virtual void DrawPane(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect);
    virtual void DrawCaption(CDC* dc, CXTPDockingPaneTabbedContainer* pane, CRect rect) = 0;
    virtual void DrawCaptionButtons(CDC* dc, CXTPDockingPaneCaptionButtons& buttons,
                                    CRect& caption, COLORREF glyph, int size, int gap);
    virtual void DrawCaptionButton(CDC* /*dc*/, CXTPDockingPaneCaptionButton* /*button*/,
                                   COLORREF /*glyph*/)
    {
    }
    virtual void RefreshMetrics();
    virtual void AdjustClientRect(CXTPDockingPaneTabbedContainer* pane, CRect& rect, BOOL apply);
    virtual void AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pane, CRect& rect);
    virtual void DrawFloatingFrame(CDC* /*dc*/, CXTPDockingPaneMiniWnd* /*frame*/, CRect /*rect*/)
    {
    }
    virtual void DrawSplitter(CDC* dc, CXTPDockingPaneSplitterWnd* splitter);

    COLORREF GetColor(int index) const;
    void SetColors(int count, const int* indices, const COLORREF* colours);
    void Line(CDC* dc, int x1, int y1, int x2, int y2, int colorIndex);
    void DrawLine(CDC* dc, int x1, int y1, int x2, int y2);
    void FillFramed(CDC* dc, CRect rect, int fillIndex, int frameIndex);
    void SetPixelIndex(CDC* dc, int x, int y, int colorIndex);
    void DrawPinGlyph(CDC* dc, CPoint centre, BOOL lying);
    void DrawCloseGlyph(CDC* dc, CPoint centre);
    void SetCaptionFont(const LOGFONTA* font, BOOL useSystem = FALSE);
    int GetCurrentSystemTheme() const;

    CXTPTabPaintManager* GetTabPaintManager() const { return m_containerTabs; }
    CXTPTabPaintManager* GetAutoHideTabPaintManager() const { return m_autoHideTabs; }
    CFont* GetCaptionFont() { return &m_captionFont; }
    int GetCaptionHeight() const { return m_captionHeight; }
    int GetTabsHeight() const { return m_tabsHeight; }
    int GetSplitterSize() const { return m_splitterSize; }
    int GetCaptionSpacing() const { return m_captionSpacing; }
    CRect GetCaptionMargin() const { return m_captionMargin; }
    int GetThemeNumber() const { return m_themeNumber; }
    void SetThemeNumber(int number) { m_themeNumber = number; }

    BOOL m_boldCaption = TRUE;
    BOOL m_highlightActive = TRUE;
    int m_splitterSize = 4;
    BOOL m_showCaption = TRUE;
    BOOL m_alwaysShowTabs = FALSE;

protected:
    // Measures " " in font on the desktop's device context.
    static int MeasureSpaceHeight(CFont* font);
    // Text in the caption font, single line, vertically centred, end ellipsis, no prefixes.
    void DrawCaptionText(CDC* dc, const CString& text, CRect rect, COLORREF colour);

    int m_captionHeight = 0;
    int m_captionSpacing = 5;
    int m_tabsHeight = 24;
    CFont m_captionFont;
    BOOL m_useSystemCaptionFont = TRUE;
    CXTPTabPaintManager* m_containerTabs = nullptr;
    CXTPTabPaintManager* m_autoHideTabs = nullptr;
    COLORREF m_colors[kPaneColorCount] = {};
    int m_themeNumber = kPaneThemeDefault;
    CRect m_captionMargin{0, 2, 0, 1};
    int m_systemTheme = 5;
};
