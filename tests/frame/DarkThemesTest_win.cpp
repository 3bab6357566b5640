// The dark bar theme's grippers, highlights and refresh; the dark pane theme's caption, buttons
// and tab colours.
#include "frame/CXTPDockingPaneOffice2003BlackTheme.h"
#include "frame/CXTPOffice2003BlackTheme.h"
#include "frame/FrameRules.h"

#include "tests/toolkit/DockingTestSite.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/docking/CXTPDockingPaneCaptionButton.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks a dark command bar theme and a dark docking pane theme by letting them paint onto a small
// surface and comparing single pixels with expected colours. Before painting, a surface is filled
// with a colour the themes are not expected to use, so a pixel that still holds it shows that
// nothing was drawn there. Gripper sizes and the expand button need just a bar object with a
// position and a type, while fills, separators and painted grippers use a real bar window inside a
// dock bar. The pane tests follow the same pattern for the caption and its close button, then read
// metrics and colours back after a refresh.
constexpr COLORREF kDarkTestPage = RGB(1, 2, 3);

// Sets the position and type fields directly and gets no window in these tests. That is enough for
// measuring grippers and for painting the expand button, whose rectangle comes from the control.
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
    // Writes the state fields directly, so a test can put the button into a hot or open state
    // without mouse input or an open popup.
    void SetState(int selected, BOOL popped)
    {
        m_selected = selected;
        m_popped = popped;
    }
};

// Lets a std::unique_ptr give up a theme through InternalRelease instead of calling delete on it.
struct DarkPaneThemeDeleter {
    void operator()(CXTPDockingPanePaintManager* p) const { p->InternalRelease(); }
};

LOGFONTA DarkTestFont(int height)
{
    LOGFONTA font{};
    // A negative height asks GDI for a character height, a positive one for a cell height that
    // includes internal leading. The measured text height can therefore be larger than the number
    // passed in, which is why the caption test measures the font instead of reusing that number.
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return font;
}

// Measures the line height of a font on the screen device context. The vertical extent belongs to
// the font and not to the character, so a single space is enough.
int SpaceHeight(const LOGFONTA& lf)
{
    HDC dc = ::GetDC(nullptr);
    HFONT font = ::CreateFontIndirectA(&lf);
    // The previous font is kept so that it can be selected back before the new one is deleted; a
    // font must not be deleted while a device context still has it selected.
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
    // With FALSE as the last argument the call reports the room the gripper takes: 6 pixels of
    // width on horizontal bars, 9 of height on vertical ones and none on a popup. With TRUE it
    // paints instead, and for docked bars it then returns an empty size.
    EXPECT_EQ(CSize(6, 0), theme.DrawCommandBarGripper(&s.dc, &top, FALSE));
    EXPECT_EQ(CSize(6, 0), theme.DrawCommandBarGripper(&s.dc, &bottom, FALSE));
    EXPECT_EQ(CSize(0, 9), theme.DrawCommandBarGripper(&s.dc, &left, FALSE));
    EXPECT_EQ(CSize(0, 9), theme.DrawCommandBarGripper(&s.dc, &right, FALSE));
    EXPECT_EQ(CSize(0, 0), theme.DrawCommandBarGripper(&s.dc, &popup, FALSE));
    // The size is (0, 9) although the rectangle is 30 wide: just the height is reported, as for a
    // vertical bar.
    EXPECT_EQ(CSize(0, 9), theme.DrawTearOffGripper(&s.dc, CRect(0, 0, 30, 9), FALSE, FALSE));
}

TEST(DarkBarThemeTest, ControlHighlightPixels)
{
    CXTPOffice2003BlackTheme theme;
    // The table holds inputs without expected colours. Those come from ChooseDarkControlState, so
    // the test ties the painted pixels to that rule and does not pin the rule's own values.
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
        // Right and bottom are exclusive, so the control covers pixels 5 to 24. (15, 15) is then
        // its middle, (15, 5) lies in the top frame row, (5, 5) and (24, 24) are opposite corners,
        // and (4, 4) is just outside.
        const CRect rc(5, 5, 25, 25);
        theme.DrawControlState(&s.dc, rc, c.enabled, c.selected, c.pressed, c.checked, c.popped,
                               kBarTop, c.barType);
        const DarkControlState want =
            ChooseDarkControlState(c.selected, c.pressed, c.enabled, c.checked, c.popped);
        // When the rule says not to draw, both the middle and the corner must keep the page
        // colour, so neither a fill nor a frame may appear.
        if (!want.draw) {
            EXPECT_EQ(kDarkTestPage, s.Pixel(15, 15));
            EXPECT_EQ(kDarkTestPage, s.Pixel(5, 5));
            continue;
        }
        EXPECT_EQ(want.fill, s.Pixel(15, 15));
        EXPECT_EQ(theme.GetColor(want.frameIndex), s.Pixel(15, 5));
        // Popped controls and menu bar items keep square corners in the frame colour. The others
        // get their corner pixels painted in the slate colour, not left as they were: the hot
        // toolbar button has slate at (5, 5), the hot menu bar item has the frame colour there.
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
    // Allocated on the heap because its lifetime ends with the InternalRelease at the bottom of
    // the test. One button serves all the combinations, so its rectangle and state are set again
    // for each.
    auto* button = new DarkExpandButton;
    struct Case {
        const char* name;
        int selected;
        BOOL popped;
        COLORREF fill;
        // An index into the theme's colours, not a colour itself; it is resolved through GetColor
        // when the pixel is checked.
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
                // Forces the scheme flag both ways, so the result does not depend on the desktop
                // the test runs on. The expected fills are the same for both values.
                theme.m_schemeActive = scheme;
                // The button is 12 by 26 on the horizontal bar and 26 by 12 on the vertical one.
                // The numbers are chosen so that the glyph probe below lands on (16, 16) in both:
                // 22 - 6 or 26 - 10 across, 26 - 10 or 22 - 6 down.
                const CRect rc = vertical ? CRect(0, 10, 26, 22) : CRect(10, 0, 22, 26);
                button->SetRect(rc);
                button->SetState(c.selected, c.popped);
                DibSurface s(40, 40);
                s.dc.FillSolidRect(CRect(0, 0, 40, 40), kDarkTestPage);
                BOOL hidden = FALSE;
                EXPECT_EQ(CSize(0, 0), theme.DrawSpecialControl(&s.dc, xtpButtonExpandToolbar,
                                                                button, bar, TRUE, &hidden));
                // Two pixels in from the top left corner, clear of both the rounded edge and the
                // glyph, so this reads the plain fill.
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
    // Index 43 is overwritten through SetColors and index 52 through SetCustomColor, so the
    // refresh has to undo changes made by either route.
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
    // The probes below rest on this size: (29, 19) is the last client pixel and (30, 10) the first
    // one past the right edge. A window border that shrank the client would make them meaningless,
    // so the test stops here.
    ASSERT_EQ(CSize(30, 20), client.Size());
    DibSurface s(40, 30);
    s.dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 0, 255));
    theme.FillStatusBar(&s.dc, &bar);
    // Drawn over the fill and before the pixels are read. The rectangle spans 2 to 17, so columns
    // 2 and 17 must show the border, while (10, 10) must still show the fill, which proves that
    // the border leaves its inside alone.
    theme.DrawStatusBarPaneBorder(&s.dc, CRect(2, 2, 18, 18), FALSE);
    EXPECT_EQ(RgbText(RGB(97, 104, 121)), RgbText(s.Pixel(0, 0)));
    EXPECT_EQ(RgbText(RGB(97, 104, 121)), RgbText(s.Pixel(10, 10)));
    EXPECT_EQ(RgbText(RGB(97, 104, 121)), RgbText(s.Pixel(29, 19)));
    EXPECT_EQ(RgbText(RGB(255, 0, 255)), RgbText(s.Pixel(30, 10)));  // nothing past the client
    EXPECT_EQ(RgbText(RGB(19, 20, 23)), RgbText(s.Pixel(2, 10)));
    EXPECT_EQ(RgbText(RGB(19, 20, 23)), RgbText(s.Pixel(17, 10)));
}

namespace {

// Several palette indexes share this value; 52 and 38 are both checked against it in these tests.
// A match therefore shows the colour but not which index produced it.
constexpr COLORREF kDarkDock = RGB(80, 85, 100);
constexpr COLORREF kDarkFace = RGB(132, 137, 150);
constexpr COLORREF kDarkShadow = RGB(59, 59, 59);
constexpr COLORREF kDarkBorder = RGB(19, 20, 23);  // index 43

// A toolbar whose place and kind the test sets.
class DarkThemeToolBar : public CXTPToolBar {
public:
    void SetKind(XTPBarPosition position, XTPBarType type)
    {
        m_barPosition = position;
        m_barType = type;
    }
};

// A bar window of the given client size in a dock bar of the given style, on a hidden window:
// the client rectangle and the dock bar behind the bar are what the theme reads.
struct DarkBarInADockBar {
    // The three windows are nested: hidden frame, dock bar, toolbar. The style is added to the
    // dock bar's window styles, and the callers pass a different value for each docked side, while
    // popup and floating bars reuse the one for the top.
    DarkBarInADockBar(DWORD dockStyle, XTPBarPosition position, XTPBarType type, CSize size)
        : frame(500, 400, false)
    {
        dock.Create(&frame, WS_CHILD | WS_VISIBLE | dockStyle, 0xE81B);
        dock.MoveWindow(0, 0, 480, 380);
        // Set before the window is created, so the bar already has its place and kind while Create
        // runs.
        bar.SetKind(position, type);
        bar.Create(&dock, CRect(CPoint(20, 10), size));
    }
    ~DarkBarInADockBar()
    {
        // The child goes before its parent: destroying the dock bar's window first would take the
        // bar's window with it.
        bar.DestroyWindow();
        dock.DestroyWindow();
    }
    // Declared first, so it is constructed before the dock bar and the toolbar and destroyed after
    // them, and their parent window outlives both.
    NotificationRecorder frame;
    CXTPDockBar dock;
    DarkThemeToolBar bar;
};

struct PixelWant {
    int x, y;
    COLORREF colour;
};

// Uses EXPECT, so one run reports each wrong pixel with its position instead of stopping at the
// first. That helps when an edge has moved by one.
void ExpectPixels(const DibSurface& s, const std::vector<PixelWant>& wants)
{
    for (const PixelWant& w : wants)
        EXPECT_EQ(RgbText(w.colour), RgbText(s.Pixel(w.x, w.y))) << "at " << w.x << ", " << w.y;
}

}  // namespace

// The bars' fills: the menu bar's slate band, the toolbar faces with the dock bar showing
// through their rounded ends and the shadow along their far edge, the popup and floating
// frames.
TEST(DarkBarThemeTest, CommandBarFillsByPlace)
{
    CXTPOffice2003BlackTheme theme;
    struct Case {
        const char* name;
        DWORD dockStyle;
        XTPBarPosition position;
        XTPBarType type;
        CSize size;
        // No expected colour here is the page colour, so a probed pixel that the fill leaves
        // untouched fails the case.
        std::vector<PixelWant> wants;
    };
    // For the toolbar at the top, the last column is 119 and the last row 25. The face runs from
    // (4, 1) to (118, 24), and the shadow lies in row 25 from x 5 to 117, with (118, 25) showing
    // the dock bar again. The vertical bar swaps the roles: its shadow is column 25, starting at y
    // 5.
    const int W = 120, H = 26;  // horizontal bars; vertical ones are H x W
    const Case cases[] = {
        {"menu bar", 0x2800, kBarTop, kBarTypeMenuBar, {W, 22},
         {{0, 0, kDarkDock}, {W / 2, 11, kDarkDock}, {W - 1, 21, kDarkDock}}},
        {"floating menu bar", 0x2800, kBarFloating, kBarTypeMenuBar, {W, 22},
         {{0, 0, kDarkBorder}, {W - 1, 21, kDarkBorder}, {1, 1, kDarkBorder},
          {W - 2, 20, kDarkBorder}, {2, 2, kDarkBorder}, {W - 3, 2, kDarkBorder},
          {2, 19, kDarkBorder}, {W - 3, 19, kDarkBorder}, {3, 3, kDarkDock},
          {W / 2, 11, kDarkDock}}},
        {"toolbar at the top", 0x2800, kBarTop, kBarTypeNormal, {W, H},
         {// the dock bar through the strip before the face, the top row and the corners
          {0, H / 2, kDarkDock}, {2, H / 2, kDarkDock}, {W / 2, 0, kDarkDock},
          {3, 1, kDarkDock}, {W - 1, 1, kDarkDock}, {3, H - 2, kDarkDock},
          {W - 1, H - 2, kDarkDock},
          // the face
          {4, 1, kDarkFace}, {W / 2, H / 2, kDarkFace}, {W - 2, H - 2, kDarkFace},
          // the shadow along the last row
          {5, H - 1, kDarkShadow}, {W / 2, H - 1, kDarkShadow}, {W - 3, H - 1, kDarkShadow},
          {W - 2, H - 1, kDarkDock}}},
        {"toolbar at the bottom", 0x8200, kBarBottom, kBarTypeNormal, {W, H},
         {{1, H / 2, kDarkDock}, {W / 2, H / 2, kDarkFace}, {W / 2, H - 1, kDarkShadow}}},
        {"toolbar at the right", 0x4100, kBarRight, kBarTypeNormal, {H, W},
         {// the dock bar through the top rows, the first column and the corners
          {H / 2, 0, kDarkDock}, {H / 2, 2, kDarkDock}, {0, W / 2, kDarkDock},
          {1, 3, kDarkDock}, {H - 2, 3, kDarkDock},
          // the face
          {2, 3, kDarkFace}, {H / 2, W / 2, kDarkFace},
          // the shadow down the last column
          {H - 1, 5, kDarkShadow}, {H - 1, W / 2, kDarkShadow}, {H - 1, W - 3, kDarkShadow},
          {H - 1, 4, kDarkDock}}},
        {"toolbar at the left", 0x1400, kBarLeft, kBarTypeNormal, {H, W},
         {{H / 2, 1, kDarkDock}, {0, W / 2, kDarkDock}, {H / 2, W / 2, kDarkFace},
          {H - 1, W / 2, kDarkShadow}}},
        {"popup menu", 0x2800, kBarPopup, kBarTypePopup, {W, 60},
         {{0, 0, kDarkDock}, {W - 1, 59, kDarkDock},  // frame index 41
          {2, 30, kDarkDock},  // the icon column
          {W - 10, 30, kDarkBorder}}},
        {"floating toolbar", 0x2800, kBarFloating, kBarTypeNormal, {W, 60},
         {{0, 0, kDarkFace}, {W - 1, 59, kDarkFace},  // frame index 51
          {W / 2, 30, kDarkBorder}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DarkBarInADockBar d(c.dockStyle, c.position, c.type, c.size);
        // The fill takes its area from the bar's client rectangle, so without a window the pixel
        // checks would say nothing.
        ASSERT_NE(d.bar.GetSafeHwnd(), nullptr);
        // The surface has exactly the bar's size, so pixel positions are the bar's own client
        // coordinates.
        DibSurface s(c.size.cx, c.size.cy);
        s.dc.FillSolidRect(CRect(0, 0, c.size.cx, c.size.cy), kDarkTestPage);
        theme.FillCommandBarEntry(&s.dc, &d.bar);
        ExpectPixels(s, c.wants);
    }
}

// Separators: nothing on docked bars; in a popup menu two lines above the control, from past
// the icon column to the popup's right edge.
TEST(DarkBarThemeTest, SeparatorLinesOnlyInPopups)
{
    CXTPOffice2003BlackTheme theme;
    for (XTPBarType type : {kBarTypeNormal, kBarTypePopup}) {
        const bool popup = type == kBarTypePopup;
        SCOPED_TRACE(popup ? "popup" : "toolbar");
        DarkBarInADockBar d(0x2800, popup ? kBarPopup : kBarTop, type, CSize(160, 80));
        CXTPControl* control = d.bar.GetControls()->Add(kControlButton, 501);
        // The top of 40 fixes the expected rows: the two lines lie directly above the control, the
        // dark one at y 38 and the lighter one at y 39, with rows 37 and 40 untouched. The right
        // edge of 158 makes 157 the last pixel probed.
        control->SetRect(CRect(2, 40, 158, 60));
        DibSurface s(160, 80);
        s.dc.FillSolidRect(CRect(0, 0, 160, 80), kDarkTestPage);
        EXPECT_EQ(CSize(0, 0), theme.DrawCommandBarSeparator(&s.dc, &d.bar, control, TRUE));
        // Derived from the theme's own icon column width, so the expected start moves along if
        // that width changes. The popup checks also probe start - 1, which pins the first pixel of
        // both lines.
        const int start = theme.GetIconColumnWidth(&d.bar) - 5 + 14;
        if (!popup) {
            // The same columns and rows where a popup has its lines, plus the row above them, must
            // stay untouched on a docked bar.
            for (int x : {start, 80, 150})
                for (int y : {37, 38, 39})
                    EXPECT_EQ(RgbText(kDarkTestPage), RgbText(s.Pixel(x, y))) << x << ", " << y;
            continue;
        }
        ExpectPixels(s, {{start, 38, kDarkBorder},
                         {100, 38, kDarkBorder},
                         {157, 38, kDarkBorder},
                         {start, 39, RGB(97, 104, 121)},
                         {157, 39, RGB(97, 104, 121)},
                         {start - 1, 38, kDarkTestPage},
                         {start - 1, 39, kDarkTestPage},
                         {100, 37, kDarkTestPage},
                         {100, 40, kDarkTestPage}});
    }
}

// The gripper: square dots down a horizontal bar's start, along a vertical bar's top, and the
// floating bar's caption band with its title.
TEST(DarkBarThemeTest, GripperDotsAndFloatingCaption)
{
    CXTPOffice2003BlackTheme theme;
    const COLORREF dot = theme.GetColor(38);
    // Stops the test early, since the checks below tell dots from background by this colour.
    ASSERT_EQ(kDarkDock, dot);
    {
        SCOPED_TRACE("top");
        DarkBarInADockBar d(0x2800, kBarTop, kBarTypeNormal, CSize(120, 26));
        DibSurface s(120, 26);
        s.dc.FillSolidRect(CRect(0, 0, 120, 26), kDarkTestPage);
        // Painting a docked gripper returns an empty size, unlike measuring it. On this bar of
        // height 26 the dots start at y 5, 9, 13 and 17; the next would be 21, which is not below
        // 18, so (5, 21) keeps the page colour. A dot is two pixels square and covers x 5 and 6.
        EXPECT_EQ(CSize(0, 0), theme.DrawCommandBarGripper(&s.dc, &d.bar, TRUE));
        // Dots from y 5 every 4 while y < 26 - 8.
        ExpectPixels(s, {{5, 5, dot}, {6, 6, dot}, {5, 9, dot}, {6, 17, dot},
                         {5, 7, kDarkTestPage}, {5, 21, kDarkTestPage}, {7, 5, kDarkTestPage},
                         {4, 5, kDarkTestPage}, {5, 4, kDarkTestPage}});
    }
    {
        SCOPED_TRACE("left");
        DarkBarInADockBar d(0x1400, kBarLeft, kBarTypeNormal, CSize(26, 120));
        DibSurface s(26, 120);
        s.dc.FillSolidRect(CRect(0, 0, 26, 120), kDarkTestPage);
        // The same pattern with the axes exchanged: the dots step along x from 5 to 17 and cover
        // rows 6 and 7, so x 21 stays empty.
        EXPECT_EQ(CSize(0, 0), theme.DrawCommandBarGripper(&s.dc, &d.bar, TRUE));
        // Dots at y 6 from x 5 every 4 while x < 26 - 8.
        ExpectPixels(s, {{5, 6, dot}, {6, 7, dot}, {9, 6, dot}, {17, 7, dot},
                         {7, 6, kDarkTestPage}, {21, 6, kDarkTestPage},
                         {5, 8, kDarkTestPage}, {5, 5, kDarkTestPage}});
    }
    {
        SCOPED_TRACE("floating");
        DarkBarInADockBar d(0x2800, kBarFloating, kBarTypeNormal, CSize(200, 80));
        d.bar.SetTitle("Tools");
        DibSurface s(200, 80);
        s.dc.FillSolidRect(CRect(0, 0, 200, 80), kDarkTestPage);
        // For a floating bar the painting call does return a size, that of the caption band. Its
        // width of 194 starting at x 3 makes 196 the last band column, and 197 must be untouched.
        const CSize band = theme.DrawCommandBarGripper(&s.dc, &d.bar, TRUE);
        // The band's height is not fixed here, so the checks use the returned value. The minimum
        // keeps the loops below from running over a band too thin to hold a title.
        ASSERT_GT(band.cy, 8);
        EXPECT_EQ(200 - 6, band.cx);
        const int bottom = 3 + band.cy;
        const COLORREF caption = RGB(42, 102, 201);
        // The band from (3, 3); the room for the close button at its right end is plain.
        ExpectPixels(s, {{3, 3, caption}, {196, 3, caption}, {196, bottom - 1, caption},
                         {2, 3, kDarkTestPage}, {197, 3, kDarkTestPage},
                         {100, bottom, kDarkTestPage}, {100, 2, kDarkTestPage}});
        // Counts the pixels near the band's left end that differ from the band colour. The
        // threshold is low and no glyph shape is compared, because the exact pixels depend on the
        // font and its smoothing.
        int title = 0;
        for (int y = 3; y < bottom; ++y)
            for (int x = 5; x < 60; ++x)
                title += s.Pixel(x, y) != caption;
        EXPECT_GT(title, 10) << "the title is written in the band";
        // The last two band heights of width must be pure caption colour, so neither the title nor
        // a button may reach in. ASSERT stops at the first wrong pixel instead of reporting
        // hundreds.
        for (int y = 3; y < bottom; ++y)
            for (int x = 197 - 2 * band.cy; x < 197; ++x)
                ASSERT_EQ(RgbText(caption), RgbText(s.Pixel(x, y))) << x << ", " << y;
    }
}

// The dock bar is one slate fill, reaching 100 pixels above its client area.
TEST(DarkBarThemeTest, DockBarFillReachesAboveItsTop)
{
    CXTPOffice2003BlackTheme theme;
    for (DWORD style : {DWORD(0x2800), DWORD(0x4100), DWORD(0x1400)}) {
        SCOPED_TRACE(style);
        NotificationRecorder frame(500, 400, false);
        CXTPDockBar dock;
        ASSERT_TRUE(dock.Create(&frame, WS_CHILD | WS_VISIBLE | style, 0xE81B));
        dock.MoveWindow(0, 0, 300, 40);
        // The surface starts 110 pixels above the dock bar and ends 10 below it.
        DibSurface s(320, 160);
        s.dc.FillSolidRect(CRect(0, 0, 320, 160), kDarkTestPage);
        ::SetViewportOrgEx(s.dc, 0, 110, nullptr);
        // With the viewport origin moved down by 110, the dock bar's y 0 falls on surface row 110,
        // its last row 39 on row 149 and y -100 on row 10. Without the shift, whatever is painted
        // above the dock bar would be clipped off the surface and could not be checked. The origin
        // is set back before the pixels are read.
        theme.FillDockBar(&s.dc, &dock);
        ::SetViewportOrgEx(s.dc, 0, 0, nullptr);
        ExpectPixels(s, {{0, 110, kDarkDock}, {299, 149, kDarkDock}, {150, 130, kDarkDock},
                         {0, 10, kDarkDock}, {299, 10, kDarkDock},  // 100 above the top
                         {0, 9, kDarkTestPage}, {300, 120, kDarkTestPage},
                         {150, 150, kDarkTestPage}});
        // Destroyed inside the loop while its parent frame still exists; the next style starts
        // with new windows.
        dock.DestroyWindow();
    }
}

TEST(DarkPaneThemeTest, CaptionHeightFollowsTheFont)
{
    std::unique_ptr<CXTPDockingPaneOffice2003BlackTheme, DarkPaneThemeDeleter> theme(
        new CXTPDockingPaneOffice2003BlackTheme);
    for (int height : {8, 11, 30}) {
        SCOPED_TRACE(height);
        const LOGFONTA font = DarkTestFont(height);
        // The font is set before the refresh, and the height is read after it, so the test covers
        // the recalculation and not just the stored font.
        theme->SetCaptionFont(&font);
        theme->RefreshMetrics();
        // The expected height applies the shared caption rule to a text height measured separately
        // with the same font, so it holds whatever height the system gives that font.
        EXPECT_EQ(DarkPaneCaptionHeight(SpaceHeight(font)), theme->GetCaptionHeight());
    }
    // The theme still has the font from the last pass, height 30. This keeps the test from passing
    // with a rule that gives one fixed small height for any font.
    EXPECT_GT(theme->GetCaptionHeight(), 20);  // the large font grows the caption
}

TEST(DarkPaneThemeTest, CloseGlyphWithoutFaceWhiteWhenHot)
{
    DockingTestSite site;
    auto* theme = new CXTPDockingPaneOffice2003BlackTheme;
    // The theme goes to the manager as a raw pointer and this test does not release it; the
    // pointer is just kept for the direct drawing calls below.
    site.manager.SetCustomTheme(theme);
    CXTPDockingPane* pane = site.manager.CreatePane(253, CRect(0, 0, 200, 150), 0);
    pane->SetTitle("Images");
    // The container is asked for after the layout, and the cast is checked because DrawPane needs
    // the tabbed kind.
    site.LayOut();
    auto* container = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pane->GetContainer());
    ASSERT_NE(container, nullptr);
    DibSurface s(200, 60);
    s.dc.FillSolidRect(CRect(0, 0, 200, 60), kDarkTestPage);
    theme->DrawPane(&s.dc, container, CRect(0, 0, 200, 60));
    CXTPDockingPaneCaptionButton* close =
        container->GetCaptionButtons().FindButton(kCaptionButtonClose);
    ASSERT_NE(close, nullptr);
    // Read after DrawPane has run. The counts below cover just this rectangle, and an empty one
    // would make the checks for zero pixels pass without testing anything.
    const CRect r = close->GetRect();
    ASSERT_FALSE(r.IsRectEmpty());

    // Holds the surface by reference, so the same lambda counts the resting glyph now and the hot
    // glyph after the redraw.
    auto count = [&](COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += s.Pixel(x, y) == c;
        return n;
    };
    // Remembered before the button turns hot, as the caption's own colours at two opposite corners
    // of the button. A button face painted later would change them.
    const COLORREF topLeft = s.Pixel(r.left, r.top), bottomRight = s.Pixel(r.right - 1, r.bottom - 1);
    EXPECT_GT(count(RGB(204, 207, 210)), 8);
    EXPECT_EQ(0, count(RGB(255, 255, 255)));

    close->OnMouseMove(r.CenterPoint());
    ASSERT_TRUE(close->IsHot());
    // Redraws the button over the existing picture without repainting the caption. The resting
    // colour must therefore be gone because the white glyph covers the same pixels. The colour
    // passed in matches neither glyph colour, so the white has to come from the theme.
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
        // Taken before both refreshes and read after them, so the theme's refresh has to keep this
        // colour set object alive and not replace it.
        CXTPTabPaintManager::CColorSet* set = tabs->GetColorSet();
        // The colour set is refreshed on its own first and then the theme is refreshed; the dark
        // values must be in place after that sequence, for the auto-hide tabs as well as the
        // ordinary ones.
        set->RefreshMetrics();
        theme->RefreshMetrics();
        EXPECT_EQ(RGB(19, 20, 23), set->FrameBorder.GetColor());
        EXPECT_EQ(RGB(97, 104, 121), set->HeaderFace.GetLight());
        EXPECT_EQ(RGB(97, 104, 121), set->AutoHideFace.GetDark());
        EXPECT_EQ(RGB(124, 191, 255), set->ButtonSelected.GetColor());
        EXPECT_EQ(RGB(132, 137, 150), set->ButtonNormal.GetColor());
        EXPECT_EQ(RGB(124, 191, 255), set->TabHighlight.GetColor());
    }
    // The theme's own palette, checked after it has been refreshed once for each tab manager.
    // Index 40 has the same value as the resting close glyph.
    EXPECT_EQ(RGB(19, 20, 23), theme->GetColor(43));
    EXPECT_EQ(RGB(204, 207, 210), theme->GetColor(40));
    EXPECT_EQ(RGB(74, 78, 91), theme->GetColor(51));
}
