// The dark bar theme's grippers, highlights and refresh; the dark pane theme's caption, buttons
// and tab colours.
#include "frame/CXTPDockingPaneOffice2003BlackTheme.h"
#include "frame/CXTPOffice2003BlackTheme.h"
#include "frame/FrameRules.h"

#include "tests/toolkit/DockingTestSite.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF kDarkTestPage = RGB(1, 2, 3);

class DarkThemeBar : public CXTPCommandBar {
public:
    DarkThemeBar(XTPBarPosition position, XTPBarType type)
    {
        m_barPosition = position;
        m_barType = type;
    }
};

// An expand button whose hot and open states the test sets.
class DarkExpandButton : public CXTPControlPopup {
public:
    void SetState(int selected, BOOL popped)
    {
        m_selected = selected;
        m_popped = popped;
    }
};

struct DarkPaneThemeDeleter {
    void operator()(CXTPDockingPanePaintManager* p) const { p->InternalRelease(); }
};

LOGFONTA DarkTestFont(int height)
{
    LOGFONTA font{};
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return font;
}

int SpaceHeight(const LOGFONTA& lf)
{
    HDC dc = ::GetDC(nullptr);
    HFONT font = ::CreateFontIndirectA(&lf);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, " ", 1, &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    return size.cy;
}

}  // namespace

TEST(DarkBarThemeTest, GripperSizes)
{
    CXTPOffice2003BlackTheme theme;
    DarkThemeBar top(kBarTop, kBarTypeNormal), bottom(kBarBottom, kBarTypeNormal);
    DarkThemeBar left(kBarLeft, kBarTypeNormal), right(kBarRight, kBarTypeNormal);
    DarkThemeBar popup(kBarPopup, kBarTypePopup);
    DibSurface s(40, 40);
    EXPECT_EQ(CSize(6, 0), theme.DrawCommandBarGripper(&s.dc, &top, FALSE));
    EXPECT_EQ(CSize(6, 0), theme.DrawCommandBarGripper(&s.dc, &bottom, FALSE));
    EXPECT_EQ(CSize(0, 9), theme.DrawCommandBarGripper(&s.dc, &left, FALSE));
    EXPECT_EQ(CSize(0, 9), theme.DrawCommandBarGripper(&s.dc, &right, FALSE));
    EXPECT_EQ(CSize(0, 0), theme.DrawCommandBarGripper(&s.dc, &popup, FALSE));
    EXPECT_EQ(CSize(0, 9), theme.DrawTearOffGripper(&s.dc, CRect(0, 0, 30, 9), FALSE, FALSE));
}

TEST(DarkBarThemeTest, ControlHighlightPixels)
{
    CXTPOffice2003BlackTheme theme;
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked, popped;
        int barType;
    } cases[] = {
        {"hot toolbar button", 1, 0, TRUE, FALSE, FALSE, kBarTypeNormal},
        {"hot menu-bar item", 1, 0, TRUE, FALSE, FALSE, kBarTypeMenuBar},
        {"checked", 0, 0, TRUE, TRUE, FALSE, kBarTypeNormal},
        {"popped", 0, 0, TRUE, FALSE, TRUE, kBarTypeNormal},
        {"disabled hot", 1, 0, FALSE, FALSE, FALSE, kBarTypeNormal},
        {"disabled keyboard-selected", 2, 0, FALSE, FALSE, FALSE, kBarTypePopup},
        {"plain", 0, 0, TRUE, FALSE, FALSE, kBarTypeNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibSurface s(30, 30);
        s.dc.FillSolidRect(CRect(0, 0, 30, 30), kDarkTestPage);
        const CRect rc(5, 5, 25, 25);
        theme.DrawControlState(&s.dc, rc, c.enabled, c.selected, c.pressed, c.checked, c.popped,
                               kBarTop, c.barType);
        const DarkControlState want =
            ChooseDarkControlState(c.selected, c.pressed, c.enabled, c.checked, c.popped);
        if (!want.draw) {
            EXPECT_EQ(kDarkTestPage, s.Pixel(15, 15));
            EXPECT_EQ(kDarkTestPage, s.Pixel(5, 5));
            continue;
        }
        EXPECT_EQ(want.fill, s.Pixel(15, 15));
        EXPECT_EQ(theme.GetColor(want.frameIndex), s.Pixel(15, 5));
        const bool rounded = !c.popped && c.barType != kBarTypeMenuBar;
        EXPECT_EQ(rounded ? RGB(80, 85, 100) : theme.GetColor(want.frameIndex), s.Pixel(5, 5));
        EXPECT_EQ(rounded ? RGB(80, 85, 100) : theme.GetColor(want.frameIndex), s.Pixel(24, 24));
        EXPECT_EQ(kDarkTestPage, s.Pixel(4, 4));
    }
}

// The expand button stays slate and blue even where the system's colour scheme would give the
// gradient theme its warm hot and pressed gradients.
TEST(DarkBarThemeTest, ExpandButtonKeepsTheDarkFillsUnderAColourScheme)
{
    CXTPOffice2003BlackTheme theme;
    DarkThemeBar top(kBarTop, kBarTypeNormal), left(kBarLeft, kBarTypeNormal);
    auto* button = new DarkExpandButton;
    struct Case {
        const char* name;
        int selected;
        BOOL popped;
        COLORREF fill;
        int glyph;
    } cases[] = {
        {"resting", 0, FALSE, RGB(80, 85, 100), 46},
        {"hot", 1, FALSE, RGB(85, 152, 233), 45},
        {"open", 1, TRUE, RGB(124, 191, 255), 46},
    };
    for (BOOL scheme : {FALSE, TRUE}) {
        for (const Case& c : cases) {
            for (DarkThemeBar* bar : {&top, &left}) {
                const bool vertical = bar == &left;
                SCOPED_TRACE(std::string(c.name) + (scheme ? ", scheme" : ", classic") +
                             (vertical ? ", vertical" : ", horizontal"));
                theme.m_schemeActive = scheme;
                const CRect rc = vertical ? CRect(0, 10, 26, 22) : CRect(10, 0, 22, 26);
                button->SetRect(rc);
                button->SetState(c.selected, c.popped);
                DibSurface s(40, 40);
                s.dc.FillSolidRect(CRect(0, 0, 40, 40), kDarkTestPage);
                BOOL hidden = FALSE;
                EXPECT_EQ(CSize(0, 0), theme.DrawSpecialControl(&s.dc, xtpButtonExpandToolbar,
                                                                button, bar, TRUE, &hidden));
                EXPECT_EQ(c.fill, s.Pixel(rc.left + 2, rc.top + 2));
                // The glyph's bar: across the bottom of a horizontal button, down the right of
                // a vertical one; its shadow one pixel further.
                const CPoint glyph = vertical ? CPoint(rc.right - 10, rc.CenterPoint().y)
                                              : CPoint(rc.CenterPoint().x, rc.bottom - 10);
                EXPECT_EQ(theme.GetColor(c.glyph), s.Pixel(glyph.x, glyph.y));
                // The outer corners stay the bar's.
                EXPECT_EQ(kDarkTestPage, s.Pixel(rc.right - 1, rc.bottom - 1));
            }
        }
    }
    button->InternalRelease();
}

TEST(DarkBarThemeTest, RefreshKeepsTheDarkColours)
{
    CXTPOffice2003BlackTheme theme;
    EXPECT_EQ(RGB(19, 20, 23), theme.GetColor(43));
    EXPECT_EQ(RGB(80, 85, 100), theme.GetColor(52));
    const UINT index = 43;
    const COLORREF red = RGB(255, 0, 0);
    theme.SetColors(1, &index, &red);
    theme.SetCustomColor(52, red);
    theme.RefreshMetrics();  // what a system colour change runs
    EXPECT_EQ(RGB(19, 20, 23), theme.GetColor(43));
    EXPECT_EQ(RGB(80, 85, 100), theme.GetColor(52));
    EXPECT_EQ(RGB(255, 255, 255), theme.GetColor(46));

    // The status bar is a flat dark fill over a real bar's client, and its pane borders are
    // the dark frame colour.
    NotificationRecorder bar(30, 20);
    CRect client;
    bar.GetClientRect(&client);
    ASSERT_EQ(CSize(30, 20), client.Size());
    DibSurface s(40, 30);
    s.dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 0, 255));
    theme.FillStatusBar(&s.dc, &bar);
    theme.DrawStatusBarPaneBorder(&s.dc, CRect(2, 2, 18, 18), FALSE);
    EXPECT_EQ(RgbText(RGB(97, 104, 121)), RgbText(s.Pixel(0, 0)));
    EXPECT_EQ(RgbText(RGB(97, 104, 121)), RgbText(s.Pixel(10, 10)));
    EXPECT_EQ(RgbText(RGB(97, 104, 121)), RgbText(s.Pixel(29, 19)));
    EXPECT_EQ(RgbText(RGB(255, 0, 255)), RgbText(s.Pixel(30, 10)));  // nothing past the client
    EXPECT_EQ(RgbText(RGB(19, 20, 23)), RgbText(s.Pixel(2, 10)));
    EXPECT_EQ(RgbText(RGB(19, 20, 23)), RgbText(s.Pixel(17, 10)));
}

TEST(DarkPaneThemeTest, CaptionHeightFollowsTheFont)
{
    std::unique_ptr<CXTPDockingPaneOffice2003BlackTheme, DarkPaneThemeDeleter> theme(
        new CXTPDockingPaneOffice2003BlackTheme);
    for (int height : {8, 11, 30}) {
        SCOPED_TRACE(height);
        const LOGFONTA font = DarkTestFont(height);
        theme->SetCaptionFont(&font);
        theme->RefreshMetrics();
        EXPECT_EQ(DarkPaneCaptionHeight(SpaceHeight(font)), theme->GetCaptionHeight());
    }
    EXPECT_GT(theme->GetCaptionHeight(), 20);  // the large font grows the caption
}

TEST(DarkPaneThemeTest, CloseGlyphWithoutFaceWhiteWhenHot)
{
    DockingTestSite site;
    auto* theme = new CXTPDockingPaneOffice2003BlackTheme;
    site.manager.SetCustomTheme(theme);
    CXTPDockingPane* pane = site.manager.CreatePane(253, CRect(0, 0, 200, 150), 0);
    pane->SetTitle("Images");
    site.LayOut();
    auto* container = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pane->GetContainer());
    ASSERT_NE(container, nullptr);
    DibSurface s(200, 60);
    s.dc.FillSolidRect(CRect(0, 0, 200, 60), kDarkTestPage);
    theme->DrawPane(&s.dc, container, CRect(0, 0, 200, 60));
    CXTPDockingPaneCaptionButton* close =
        container->GetCaptionButtons().FindButton(kCaptionButtonClose);
    ASSERT_NE(close, nullptr);
    const CRect r = close->GetRect();
    ASSERT_FALSE(r.IsRectEmpty());

    auto count = [&](COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += s.Pixel(x, y) == c;
        return n;
    };
    const COLORREF topLeft = s.Pixel(r.left, r.top), bottomRight = s.Pixel(r.right - 1, r.bottom - 1);
    EXPECT_GT(count(RGB(204, 207, 210)), 8);
    EXPECT_EQ(0, count(RGB(255, 255, 255)));

    close->OnMouseMove(r.CenterPoint());
    ASSERT_TRUE(close->IsHot());
    theme->DrawCaptionButton(&s.dc, close, RGB(1, 1, 1));
    EXPECT_GT(count(RGB(255, 255, 255)), 8);
    EXPECT_EQ(0, count(RGB(204, 207, 210)));
    EXPECT_EQ(topLeft, s.Pixel(r.left, r.top));  // no button face over the caption
    EXPECT_EQ(bottomRight, s.Pixel(r.right - 1, r.bottom - 1));
}

TEST(DarkPaneThemeTest, TabOverridesSurviveRefresh)
{
    std::unique_ptr<CXTPDockingPaneOffice2003BlackTheme, DarkPaneThemeDeleter> theme(
        new CXTPDockingPaneOffice2003BlackTheme);
    for (CXTPTabPaintManager* tabs :
         {theme->GetAutoHideTabPaintManager(), theme->GetTabPaintManager()}) {
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(2, tabs->GetAppearance());
        EXPECT_EQ(4, tabs->GetColor());
        EXPECT_TRUE(tabs->m_hotTracking);
        CXTPTabPaintManager::CColorSet* set = tabs->GetColorSet();
        set->RefreshMetrics();
        theme->RefreshMetrics();
        EXPECT_EQ(RGB(19, 20, 23), set->FrameBorder.GetColor());
        EXPECT_EQ(RGB(97, 104, 121), set->HeaderFace.GetLight());
        EXPECT_EQ(RGB(97, 104, 121), set->AutoHideFace.GetDark());
        EXPECT_EQ(RGB(124, 191, 255), set->ButtonSelected.GetColor());
        EXPECT_EQ(RGB(132, 137, 150), set->ButtonNormal.GetColor());
        EXPECT_EQ(RGB(124, 191, 255), set->TabHighlight.GetColor());
    }
    EXPECT_EQ(RGB(19, 20, 23), theme->GetColor(43));
    EXPECT_EQ(RGB(204, 207, 210), theme->GetColor(40));
    EXPECT_EQ(RGB(74, 78, 91), theme->GetColor(51));
}
