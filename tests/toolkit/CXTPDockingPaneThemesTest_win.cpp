// The further pane themes and tab looks: what each theme sets up, the 2003-style scheme
// colours, grip lines and bars, the shortcut-bar font, the 2005-style frame-wide gradient,
// the visual-style colour set through a recording theme table, the shaped and stacked-bar
// tab looks by pixels, and one sheet of every theme and look.
#include "tests/toolkit/DockingTestSite.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "tests/toolkit/TabStripTestSupport.h"

#include "toolkit/common/BlendColors.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/common/XTPUxThemeApi.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneThemes.h"
#include "toolkit/docking/XTPTabGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace XTPDockingPanePaintThemes;
using PM = CXTPTabPaintManager;

// The probe colours are far apart, so a pixel tells which colour setting painted it. kPage is laid
// down before drawing and marks pixels nothing has touched.
constexpr COLORREF kRedFace = RGB(220, 30, 30);
constexpr COLORREF kGreenFace = RGB(40, 180, 60);
constexpr COLORREF kBlueFrame = RGB(20, 40, 200);
constexpr COLORREF kGreyHeader = RGB(128, 128, 128);
constexpr COLORREF kPage = RGB(255, 255, 255);

// Compares channel by channel, so a difference in one cannot be offset by another. With a
// tolerance of 6, RGB(250, 209, 138) matches RGB(255, 213, 140), since the differences are 5, 4
// and 2.
bool Close(COLORREF a, COLORREF b, int tolerance = 3)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Rgb(COLORREF c)
{
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
           std::to_string(GetBValue(c));
}

struct ThemeDeleter {
    // The managers are released through InternalRelease and not deleted, so a ThemePtr gives up
    // its reference in the way the class expects.
    void operator()(CXTPDockingPanePaintManager* p) const { p->InternalRelease(); }
};
using ThemePtr = std::unique_ptr<CXTPDockingPanePaintManager, ThemeDeleter>;

// The colour manager's scheme forced for a test, detected again afterwards.
struct SchemeForced {
    // The colour manager is one shared instance. Tests force the scheme before they create a
    // theme, so that the theme is set up under the forced colours.
    explicit SchemeForced(int scheme) { CXTPColorManager::Instance()->SetForcedScheme(scheme); }
    ~SchemeForced()
    {
        // Detection is switched back on first and the refresh then works out the colours under it.
        // The destructor does not return to an earlier forced scheme, so these objects must not be
        // nested.
        CXTPColorManager::Instance()->SetForcedScheme(kXTPDetectScheme);
        CXTPColorManager::Instance()->RefreshColors(FALSE);
    }
};

// A caption font of the given pixel height, so captions are the same on every machine.
LOGFONTA CaptionFont(int height)
{
    LOGFONTA font{};
    // A negative lfHeight asks for the height of the characters themselves; a positive one would
    // mean the whole cell with its internal leading.
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return font;
}

// One docked pane under a theme, laid out so its caption buttons have their places.
struct ThemedPane {
    // The order matters: the theme is chosen first because the caption font is set on its paint
    // manager, and LayOut comes last so that the caption buttons are placed with that font.
    explicit ThemedPane(int theme, const char* title = "Images")
    {
        site.manager.SetTheme(theme);
        pane = site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
        pane->SetTitle(title);
        container = TabbedOf(pane);
        Paint()->SetCaptionFont(&font);
        site.LayOut();
    }
    CXTPDockingPanePaintManager* Paint() { return site.manager.GetPaintManager(); }
    void Draw(DibSurface& s, CRect rect)
    {
        // The surface is cleared on each call, so a second Draw on the same surface shows nothing
        // of the first.
        s.dc.FillSolidRect(CRect(0, 0, s.width, s.height), kPage);
        Paint()->DrawPane(&s.dc, container, rect);
    }
    // Declared before the site, so it is ready when the constructor body passes its address to the
    // paint manager and is destroyed after the site.
    LOGFONTA font = CaptionFont(8);
    DockingTestSite site;
    CXTPDockingPane* pane;
    CXTPDockingPaneTabbedContainer* container;
};

// A visual-style table without the library, for the life of the test.
struct NoVisualStyles {
    NoVisualStyles() : previous(XTPSetUxThemeApi(&api)) {}
    ~NoVisualStyles() { XTPSetUxThemeApi(previous); }
    // Has to stay above previous: members are built in the order they are declared, and the
    // initialiser of previous installs this table, which must exist by then.
    XTPUxThemeApi api;
    XTPUxThemeApi* previous;
};

// The rectangle is clipped to the surface before counting, so parts outside add nothing and an
// empty rectangle gives 0.
int CountColour(const DibSurface& s, CRect r, COLORREF c)
{
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, s.height); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, s.width); ++x)
            n += s.Pixel(x, y) == c;
    return n;
}

}  // namespace

TEST(CXTPDockingPaneThemesTest, EveryThemeSetsItselfUp)
{
    struct Row {
        int number;
        const std::type_info& type;
        int spacing;
        int containerLook, autoHideLook;
        int containerColours, autoHideColours;  // 0: not checked
        BOOL hotTracking;
    } rows[] = {
        {kPaneThemeOffice, typeid(CXTPDockingPaneOfficeTheme), 5, kTabAppearanceVisualStudio,
         kTabAppearanceFlat, 0, 0, FALSE},
        {kPaneThemeGrippered, typeid(CXTPDockingPaneGripperedTheme), 5, kTabAppearancePropertyPage,
         kTabAppearancePropertyPage, kTabColorSetDefault, kTabColorSetDefault, FALSE},
        {kPaneThemeVisio, typeid(CXTPDockingPaneVisioTheme), 2, kTabAppearanceVisio,
         kTabAppearanceFlat, kTabColorSetDefault, kTabColorSetVisualStudio, FALSE},
        {kPaneThemeOffice2003, typeid(CXTPDockingPaneOffice2003Theme), 7,
         kTabAppearancePropertyPageFlat, kTabAppearancePropertyPageFlat, kTabColorSetOffice2003,
         kTabColorSetOffice2003, TRUE},
        {kPaneThemeNativeXP, typeid(CXTPDockingPaneNativeXPTheme), 7, kTabAppearancePropertyPage,
         kTabAppearancePropertyPage, kTabColorSetWinXP, kTabColorSetWinXP, TRUE},
        {kPaneThemeWhidbey, typeid(CXTPDockingPaneWhidbeyTheme), 5, kTabAppearancePropertyPageFlat,
         kTabAppearancePropertyPageFlat, 0, 0, FALSE},
        {kPaneThemeShortcutBar2003, typeid(CXTPDockingPaneShortcutBar2003Theme), 3,
         kTabAppearancePropertyPageFlat, kTabAppearancePropertyPageFlat, kTabColorSetOffice2003,
         kTabColorSetOffice2003, TRUE},
        // Without visual styles (as under test) the rebar-caption theme takes these looks.
        {kPaneThemeExplorer, typeid(CXTPDockingPaneExplorerTheme), 9, kTabAppearanceVisualStudio,
         kTabAppearanceFlat, 0, 0, FALSE},
    };
    // Installed before any theme is created, because the looks expected in the table's last row
    // depend on visual styles being absent.
    NoVisualStyles unthemed;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        ThemePtr theme(XTPCreatePaneTheme(r.number));
        // Compares the exact dynamic type; a class merely derived from the expected one would
        // fail, where a dynamic_cast would let it through.
        EXPECT_TRUE(typeid(*theme) == r.type);
        EXPECT_EQ(theme->GetCaptionSpacing(), r.spacing);
        PM* container = theme->GetTabPaintManager();
        PM* autoHide = theme->GetAutoHideTabPaintManager();
        EXPECT_EQ(container->GetAppearance(), r.containerLook);
        EXPECT_EQ(autoHide->GetAppearance(), r.autoHideLook);
        if (r.containerColours) {
            EXPECT_EQ(container->GetColor(), r.containerColours);
        }
        if (r.autoHideColours) {
            EXPECT_EQ(autoHide->GetColor(), r.autoHideColours);
        }
        // Both managers are held to the one value in the row, so a theme that switched hot
        // tracking on for only one of its strips fails.
        EXPECT_EQ(container->m_hotTracking, r.hotTracking);
        EXPECT_EQ(autoHide->m_hotTracking, r.hotTracking);
    }

    // Flags and layouts particular to single themes.
    ThemePtr visio(XTPCreatePaneTheme(kPaneThemeVisio));
    EXPECT_EQ(visio->GetTabPaintManager()->GetPosition(), kTabPositionTop);

    ThemePtr explorer(XTPCreatePaneTheme(kPaneThemeExplorer));
    EXPECT_FALSE(explorer->m_boldCaption);
    EXPECT_TRUE(explorer->GetCaptionMargin().IsRectNull());

    ThemePtr office2003(XTPCreatePaneTheme(kPaneThemeOffice2003));
    auto* o2003 = dynamic_cast<CXTPDockingPaneOffice2003Theme*>(office2003.get());
    EXPECT_EQ(o2003->m_gripperDots, 1);
    EXPECT_EQ(o2003->m_roundedCaption, 1);
    ThemePtr shortcut(XTPCreatePaneTheme(kPaneThemeShortcutBar2003));
    auto* bar = dynamic_cast<CXTPDockingPaneShortcutBar2003Theme*>(shortcut.get());
    // The same two settings are on in the theme just above, so these lines pin what sets the two
    // captions apart.
    EXPECT_EQ(bar->m_gripperDots, 0);
    EXPECT_EQ(bar->m_roundedCaption, 0);

    ThemePtr xp(XTPCreatePaneTheme(kPaneThemeNativeXP));
    EXPECT_TRUE(dynamic_cast<CXTPDockingPaneNativeXPTheme*>(xp.get())->m_gradientCaption);

    ThemePtr whidbey(XTPCreatePaneTheme(kPaneThemeWhidbey));
    auto* w = dynamic_cast<CXTPDockingPaneWhidbeyTheme*>(whidbey.get());
    EXPECT_TRUE(w->m_gradientCaption);
    EXPECT_FALSE(w->m_boldCaption);
    EXPECT_TRUE(w->GetCaptionMargin().IsRectNull());
    PM* wc = w->GetTabPaintManager();
    PM* wa = w->GetAutoHideTabPaintManager();
    using WhidbeySet = CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey;
    ASSERT_TRUE(dynamic_cast<WhidbeySet*>(wc->GetColorSet()));
    ASSERT_TRUE(dynamic_cast<WhidbeySet*>(wa->GetColorSet()));
    // One class serves both strips, and this flag is what tells the container's set from the
    // auto-hide one.
    EXPECT_EQ(dynamic_cast<WhidbeySet*>(wc->GetColorSet())->m_containerSet, 1);
    EXPECT_EQ(dynamic_cast<WhidbeySet*>(wa->GetColorSet())->m_containerSet, 0);
    // With this flag on, the set leaves out the scheme's blue tab colours; the test of the tab set
    // by scheme below shows the effect on each colour.
    EXPECT_TRUE(wc->m_disableLunaColors);
    EXPECT_TRUE(wa->m_disableLunaColors);
    EXPECT_EQ(wc->m_clientFrame, kTabClientFrameNone);
    EXPECT_EQ(wa->GetLayout(), kTabLayoutContent);
    for (PM* tabs : {wc, wa}) {
        auto* flat = dynamic_cast<PM::CAppearanceSetPropertyPageFlat*>(tabs->GetAppearanceSet());
        ASSERT_TRUE(flat);
        EXPECT_FALSE(flat->m_rectangularFrame);
    }
    // The container set's selected face is white whatever the scheme.
    EXPECT_EQ(COLORREF(wc->GetColorSet()->ButtonSelected), RGB(255, 255, 255));
}

TEST(CXTPDockingPaneThemesTest, Theme2003TakesTheSchemeRows)
{
    struct Scheme {
        int scheme;
        COLORREF inactiveLight, inactiveDark, band, c38, c43, c30;
    } schemes[] = {
        {1, RGB(221, 236, 254), RGB(129, 169, 226), RGB(216, 231, 252), RGB(39, 65, 118),
         RGB(0, 45, 150), RGB(158, 190, 245)},
        {2, RGB(244, 247, 222), RGB(183, 198, 145), RGB(226, 231, 191), RGB(81, 94, 51),
         RGB(117, 141, 94), RGB(217, 217, 167)},
        {3, RGB(243, 244, 250), RGB(153, 151, 181), RGB(223, 223, 234), RGB(84, 84, 117),
         RGB(124, 124, 148), RGB(215, 215, 229)},
    };
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.scheme);
        // Lives for one turn of the loop, so every row starts from a manager put back to detection
        // by the previous one.
        SchemeForced forced(s.scheme);
        ThemePtr theme(XTPCreatePaneTheme(kPaneThemeOffice2003));
        auto* t = dynamic_cast<CXTPDockingPaneOffice2003Theme*>(theme.get());
        EXPECT_EQ(t->m_schemeColors, 1);
        EXPECT_EQ(t->m_inactiveLight, s.inactiveLight);
        EXPECT_EQ(t->m_inactiveDark, s.inactiveDark);
        EXPECT_EQ(t->GetColor(51), s.band);
        EXPECT_EQ(t->GetColor(38), s.c38);
        EXPECT_EQ(t->GetColor(43), s.c43);
        EXPECT_EQ(t->GetColor(30), s.c30);
        // Colour 36 and the active gradient are the same under all three schemes, which is why
        // they are not in the table.
        EXPECT_EQ(t->GetColor(36), RGB(255, 192, 111));
        EXPECT_EQ(t->m_activeLight, RGB(255, 213, 140));
        EXPECT_EQ(t->m_activeDark, RGB(255, 166, 76));
    }
    // No scheme: the colour manager's derived colours stay and the active caption is 36.
    SchemeForced plain(0);
    ThemePtr theme(XTPCreatePaneTheme(kPaneThemeOffice2003));
    auto* t = dynamic_cast<CXTPDockingPaneOffice2003Theme*>(theme.get());
    // The expected colours are asked of the manager and not written out, since without a scheme
    // they follow the system colours of the machine.
    CXTPColorManager* colours = CXTPColorManager::Instance();
    EXPECT_EQ(t->m_schemeColors, 0);
    EXPECT_EQ(t->GetColor(51), colours->GetColor(51));
    EXPECT_EQ(t->GetColor(38), colours->GetColor(38));
    EXPECT_EQ(t->m_activeLight, colours->GetColor(36));
    EXPECT_EQ(t->m_activeDark, colours->GetColor(36));
    // The dark end is the plain button face. The light end mixes that same colour, index 15, with
    // the window colour, index 5.
    EXPECT_EQ(t->m_inactiveDark, colours->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(t->m_inactiveLight,
              CXTPColorManager::MixColors(colours->GetColor(15), colours->GetColor(5), 205));
}

TEST(CXTPDockingPaneThemesTest, Theme2003CaptionGradientAndDots)
{
    SchemeForced blue(1);
    ThemedPane one(kPaneThemeOffice2003);
    auto* t = dynamic_cast<CXTPDockingPaneOffice2003Theme*>(one.Paint());
    ASSERT_TRUE(t);
    // Set before drawing, because the caption's gradient depends on whether the container is
    // active.
    one.container->SetActive(TRUE);
    DibSurface s(200, 80);
    one.Draw(s, CRect(0, 0, 200, 80));
    // The row after the gradient's last: the caption starts below the band and a caption height of
    // 17 gives h = 20, so the dark end is read on row 19.
    const int h = t->GetCaptionHeight() + 3;
    // Rounded: the top row is the band colour, the corners of the gradient too.
    EXPECT_EQ(s.Pixel(100, 0), t->GetColor(51));
    EXPECT_EQ(s.Pixel(0, 1), t->GetColor(51));
    // The active gradient runs from the light colour at the top to the dark one below.
    EXPECT_TRUE(Close(s.Pixel(100, 1), RGB(255, 213, 140), 6)) << Rgb(s.Pixel(100, 1));
    EXPECT_TRUE(Close(s.Pixel(100, h - 1), RGB(255, 166, 76), 6)) << Rgb(s.Pixel(100, h - 1));
    // Gripper dots at the caption's left: colour 38 at (5, 5), colour 20 at (6 + 1, 6 + 1).
    EXPECT_EQ(s.Pixel(5, 5), t->GetColor(38));
    EXPECT_EQ(s.Pixel(7, 7), t->GetColor(20));
}

TEST(CXTPDockingPaneThemesTest, Theme2003ButtonFaces)
{
    struct Case {
        int scheme;
        COLORREF hotTop;  // top row of a hot button, inside its frame
    } cases[] = {{1, RGB(255, 242, 200)}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        SchemeForced forced(c.scheme);
        ThemedPane one(kPaneThemeOffice2003);
        auto* t = dynamic_cast<CXTPDockingPaneOffice2003Theme*>(one.Paint());
        DibSurface s(200, 80);
        one.Draw(s, CRect(0, 0, 200, 80));
        CXTPDockingPaneCaptionButton* close =
            one.container->GetCaptionButtons().FindButton(kCaptionButtonClose);
        // The button has a rectangle only because ThemedPane laid the site out; the ASSERT stops
        // the test before it probes pixels at an empty place.
        const CRect r = close->GetRect();
        ASSERT_FALSE(r.IsRectEmpty());
        // Hot through a mouse move onto it.
        close->OnMouseMove(r.CenterPoint());
        ASSERT_TRUE(close->IsHot());
        // Starts as a colour that neither case expects, so a background routine that leaves the
        // glyph colour alone is noticed.
        COLORREF glyph = RGB(1, 2, 3);
        t->DrawCaptionButtonBackground(&s.dc, close, glyph);
        // The button's corner pixel belongs to its frame, colour 32 in both cases. The face is
        // read two pixels in and one down, clear of that frame.
        EXPECT_EQ(s.Pixel(r.left, r.top), t->GetColor(32));
        if (c.scheme) {
            EXPECT_TRUE(Close(s.Pixel(r.left + 2, r.top + 1), c.hotTop, 6));
            EXPECT_EQ(glyph, RGB(0, 0, 0));
        } else {
            EXPECT_EQ(s.Pixel(r.left + 2, r.top + 1), t->GetColor(31));
            EXPECT_EQ(glyph, t->GetColor(45));
        }
    }
}

TEST(CXTPDockingPaneThemesTest, StackedBarThemeGripLinesNeedRoom)
{
    struct Case {
        const char* title;
        int width;
        bool lines;
    } cases[] = {
        {"Hi", 220, true},
        // A title that fills the caption leaves less than 5 pixels: no lines.
        {"A long title that fills the whole caption", 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ThemedPane one(kPaneThemeVisio, c.title);
        CXTPDockingPanePaintManager* t = one.Paint();
        DibSurface s(c.width, 80);
        one.Draw(s, CRect(0, 0, c.width, 80));
        const CRect caption(0, 2, c.width - 1, t->GetCaptionHeight() + 3);
        // With a caption height of 17 the rectangle runs from 2 to 20, so middle is 11 and the
        // lines lie on rows 8, 10, 12 and 14.
        const int middle = (caption.top + caption.bottom) / 2;
        // Inactive lines are colour 38, at middle - 3, - 1, + 1, + 3.
        const int onLine = CountColour(s, CRect(0, middle - 3, c.width, middle - 2), t->GetColor(38));
        if (c.lines) {
            // More than 20 matching pixels on one row can only be a line; a few pixels of text in
            // the same colour would not reach that.
            EXPECT_GT(onLine, 20);
            // The row between two lines keeps the caption's body colour, which shows separate
            // lines and not one filled block.
            EXPECT_EQ(s.Pixel(c.width / 2, middle - 2), t->GetColor(30));
            EXPECT_EQ(s.Pixel(c.width / 2, middle + 3), t->GetColor(38));
        } else {
            EXPECT_EQ(onLine, 0);
        }
    }
}

TEST(CXTPDockingPaneThemesTest, StackedBarThemePaneFramesAndCorners)
{
    ThemedPane one(kPaneThemeVisio);
    CXTPDockingPanePaintManager* t = one.Paint();
    DibSurface s(200, 120);
    one.Draw(s, CRect(0, 0, 200, 120));
    // Inactive body colour 30, a line of 51 along the top, corner pixels 51.
    EXPECT_EQ(s.Pixel(100, 0), t->GetColor(51));
    EXPECT_EQ(s.Pixel(0, 1), t->GetColor(51));
    EXPECT_EQ(s.Pixel(199, 119), t->GetColor(51));
    EXPECT_EQ(s.Pixel(1, 60), t->GetColor(30));
    // The client lies 3 pixels in, one more without tabs (framed).
    CRect client(0, 0, 200, 120);
    t->AdjustCaptionRect(one.container, client);
    // The 3 pixels and the one for the frame make 4, so the right side is 200 - 4 = 196 and the
    // bottom 120 - 4 = 116. The pixel at x = 3, just outside the client, is the frame.
    EXPECT_EQ(client.left, 4);
    EXPECT_EQ(client.right, 196);
    EXPECT_EQ(client.bottom, 116);
    EXPECT_EQ(s.Pixel(3, 60), one.site.manager.GetPaintManager()->GetTabPaintManager()->GetColorSet()->FrameBorder.GetColor());
}

TEST(CXTPDockingPaneThemesTest, GripperedBarsEndWhereTheTitleLeavesNoRoom)
{
    struct Case {
        const char* title;
        int width;
        bool bars;
    } cases[] = {{"Hi", 200, true}, {"A long title that fills the whole caption", 110, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ThemedPane one(kPaneThemeGrippered, c.title);
        CXTPDockingPanePaintManager* t = one.Paint();
        DibSurface s(c.width, 60);
        one.Draw(s, CRect(0, 0, c.width, 60));
        const int top = 2, bottom = t->GetCaptionHeight() + 1;
        // With a caption height of 17, bottom is 18 and middle is 10. The first bar's light row is
        // then 7 and its colour 16 row is 9, and the second bar starts with a light row at 11.
        const int middle = (top + bottom) / 2;
        // The bars' light top rows, colour 20, and the band around them colour 51.
        const int light = CountColour(s, CRect(0, middle - 3, c.width, middle - 2), t->GetColor(20));
        if (c.bars) {
            EXPECT_GT(light, 20);
            EXPECT_EQ(s.Pixel(c.width / 2, middle - 1), t->GetColor(16));
            EXPECT_EQ(s.Pixel(c.width / 2, middle + 1), t->GetColor(20));
        } else {
            EXPECT_EQ(light, 0);
        }
        // Row 0 lies above the caption, which starts at row 2, so it shows the band whether or not
        // there is room for the bars.
        EXPECT_EQ(s.Pixel(c.width / 2, 0), t->GetColor(51));
    }
}

TEST(CXTPDockingPaneThemesTest, PlainCaptionInactiveOutlineLeavesItsCorners)
{
    ThemedPane one(kPaneThemeOffice);
    CXTPDockingPanePaintManager* t = one.Paint();
    DibSurface s(200, 60);
    one.Draw(s, CRect(0, 0, 200, 60));
    // The caption covers the rows from top up to bottom - 1. The outline is read at the middle of
    // three sides, where no corner can interfere.
    const int top = 2, bottom = t->GetCaptionHeight() + 1;
    EXPECT_EQ(s.Pixel(100, top), t->GetColor(52));
    EXPECT_EQ(s.Pixel(0, (top + bottom) / 2), t->GetColor(52));
    // The inactive outline skips its corner pixel, so the band behind shows through.
    EXPECT_EQ(s.Pixel(0, top), t->GetColor(51));
    EXPECT_EQ(s.Pixel(100, bottom - 1), t->GetColor(52));
    one.container->SetActive(TRUE);
    one.Draw(s, CRect(0, 0, 200, 60));
    // The active caption is filled to its corners, so the pixel that was band colour above now has
    // the caption colour.
    EXPECT_EQ(s.Pixel(0, top), t->GetColor(COLOR_ACTIVECAPTION));
}

TEST(CXTPDockingPaneThemesTest, ShortcutBarFontSurvivesRefresh)
{
    ThemePtr theme(XTPCreatePaneTheme(kPaneThemeShortcutBar2003));
    // The first pass reads the font as the theme was created, the second after RefreshMetrics has
    // run at the end of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        LOGFONTA font{};
        // Reads the description back from the font object itself, so the checks see the font that
        // will be drawn with and not stored settings.
        ASSERT_TRUE(::GetObjectA(theme->GetCaptionFont()->m_hObject, sizeof(font), &font));
        EXPECT_STREQ(font.lfFaceName, "Arial");
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        // Positive, so it is a cell height, unlike the negative character height that CaptionFont
        // asks for.
        EXPECT_EQ(font.lfHeight, 20);
        theme->RefreshMetrics();
    }
}

TEST(CXTPDockingPaneThemesTest, Theme2005GradientRunsAcrossTheFrame)
{
    DockingTestSite site(false, CRect(30, 30, 830, 430));
    ThemePtr theme(XTPCreatePaneTheme(kPaneThemeWhidbey));
    auto* colours = dynamic_cast<CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey*>(
        theme->GetTabPaintManager()->GetColorSet());
    ASSERT_TRUE(colours);
    // The two ends are 200 steps apart in each channel, so a gradient measured from the wrong
    // origin or over the wrong width lands outside the tolerance.
    colours->HeaderFace.customLight = RGB(250, 250, 250);
    colours->HeaderFace.customDark = RGB(50, 50, 50);
    DibSurface s(400, 20);
    // Two neighbouring bars in the site's client coordinates.
    colours->FillFrameGradient(&s.dc, CRect(0, 0, 200, 10), site.GetSafeHwnd());
    colours->FillFrameGradient(&s.dc, CRect(200, 10, 400, 20), site.GetSafeHwnd());
    CRect frame;
    ::GetWindowRect(site.GetSafeHwnd(), &frame);
    POINT origin{0, 0};
    ::ClientToScreen(site.GetSafeHwnd(), &origin);
    // The window's left edge in client coordinates, zero or negative by the width of the border: a
    // frame at 30 whose client area starts at 38 gives -8.
    const int frameLeft = frame.left - origin.x;
    // The gradient never runs over less than half the screen. A frame 800 wide on a 1920 screen
    // uses 960, while on a 1280 screen it uses its own 800.
    const int span = std::max<int>(frame.Width(), ::GetSystemMetrics(SM_CXSCREEN) / 2);
    const auto blend = [&](int x) {
        return BlendColors(RGB(250, 250, 250), RGB(50, 50, 50),
                           static_cast<float>(x - frameLeft) / static_cast<float>(span));
    };
    EXPECT_TRUE(Close(s.Pixel(0, 5), blend(0), 4)) << Rgb(s.Pixel(0, 5)) << " " << Rgb(blend(0));
    // The pixel at 399 is compared with the colour for 400; over a span of hundreds of pixels that
    // single step is far below the tolerance.
    EXPECT_TRUE(Close(s.Pixel(399, 15), blend(400), 4)) << Rgb(s.Pixel(399, 15));
    // The two bars meet without a step.
    EXPECT_TRUE(Close(s.Pixel(199, 5), s.Pixel(200, 15), 3));
    // Without a frame nothing is drawn.
    s.dc.FillSolidRect(CRect(0, 0, 400, 20), kPage);
    // A null window gives no frame to measure against, so the page colour laid down above must
    // survive.
    colours->FillFrameGradient(&s.dc, CRect(0, 0, 400, 20), nullptr);
    EXPECT_EQ(s.Pixel(10, 10), kPage);
}

TEST(CXTPDockingPaneThemesTest, Theme2005CaptionColoursByScheme)
{
    struct Case {
        int scheme;
        // The names stand for the two ends of the gradient and not for brightness: under scheme 1
        // the light end RGB(216, 215, 198) is the darker of the two.
        COLORREF light, dark;
    } cases[] = {{1, RGB(216, 215, 198), RGB(238, 239, 229)},
                 {2, RGB(216, 215, 198), RGB(238, 239, 229)},
                 {3, RGB(224, 224, 235), RGB(242, 242, 246)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        SchemeForced forced(c.scheme);
        ThemePtr theme(XTPCreatePaneTheme(kPaneThemeWhidbey));
        auto* w = dynamic_cast<CXTPDockingPaneWhidbeyTheme*>(theme.get());
        EXPECT_EQ(w->m_inactiveCaption.GetLight(), c.light);
        EXPECT_EQ(w->m_inactiveCaption.GetDark(), c.dark);
        EXPECT_EQ(w->m_inactiveCaptionText, RGB(0, 0, 0));
        auto* set = dynamic_cast<CXTPDockingPaneWhidbeyTheme::CColorSetWhidbey*>(
            w->GetTabPaintManager()->GetColorSet());
        EXPECT_EQ(set->m_office2003Look, 1);
        // Only scheme 3 has its unselected button colour pinned here; the other two are checked
        // through their captions.
        if (c.scheme == 3) {
            EXPECT_EQ(COLORREF(set->ButtonNormal), RGB(242, 242, 247));
        }
    }
}

// ---- tab colour sets ----

TEST(CXTPDockingPaneThemesTest, Theme2005TabSetBySchemeAndSuppression)
{
    struct Case {
        int scheme;
        BOOL suppressed;
        // Under a scheme the two flags are opposites: suppressing the scheme's colours turns
        // gradient buttons on, leaving them in turns gradient buttons off. Without a scheme both
        // are off.
        BOOL luna, gradientButtons;
        COLORREF headerLight;  // CLR_INVALID: not checked
    } cases[] = {
        {1, TRUE, FALSE, TRUE, RGB(228, 226, 213)},
        {2, TRUE, FALSE, TRUE, RGB(228, 226, 213)},
        {3, TRUE, FALSE, TRUE, RGB(238, 238, 238)},
        {0, TRUE, FALSE, FALSE, CLR_INVALID},
        {1, FALSE, TRUE, FALSE, RGB(196, 218, 250)},
    };
    for (const Case& c : cases) {
        // Scheme 1 appears twice, so the trace adds the suppression: 11 is the suppressed row and
        // 10 the other.
        SCOPED_TRACE(c.scheme * 10 + c.suppressed);
        SchemeForced forced(c.scheme);
        TestTabStrip strip;
        // In place before SetColor brings in the set, so that the colours checked below are worked
        // out with the flag already decided.
        strip.paint.m_disableLunaColors = c.suppressed;
        strip.paint.SetColor(kTabColorSetWhidbey);
        auto* set = dynamic_cast<PM::CColorSetWhidbey*>(strip.paint.GetColorSet());
        ASSERT_TRUE(set);
        EXPECT_EQ(set->LunaColors, c.luna);
        EXPECT_EQ(set->GradientButtons, c.gradientButtons);
        if (c.headerLight != CLR_INVALID) {
            EXPECT_EQ(set->HeaderFace.GetLight(), c.headerLight);
        }
        // Holds for scheme 0 as well: the border and the white selected button follow from the
        // suppression and not from a particular scheme.
        if (c.suppressed) {
            EXPECT_EQ(COLORREF(set->FrameBorder), GetXtremeColor(57));
            EXPECT_EQ(COLORREF(set->ButtonSelected), RGB(255, 255, 255));
        }
        if (c.scheme == 3 && c.suppressed) {
            EXPECT_EQ(COLORREF(set->ButtonNormal), RGB(245, 245, 248));
        }
    }
}

namespace {

// A recording visual-style table that answers "themed" and paints what it is asked to draw:
// the rectangle in one colour and its top row in another.
struct PaintingTheme {
    std::vector<std::string> calls;
    COLORREF face = RGB(10, 200, 10);
    COLORREF edge = RGB(200, 10, 200);
    XTPUxThemeApi api;
    XTPUxThemeApi* previous;
    // The style functions are plain function pointers that carry no context, so they find the
    // recorder through this pointer. Only one PaintingTheme can therefore exist at a time.
    static PaintingTheme* active;

    PaintingTheme()
    {
        // A made-up handle that only has to be non-null. Lookup ignores it, so no library is ever
        // asked for a function.
        api.module = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x2000));
        api.lookup = &Lookup;
        api.comCtlVersion = 0x00060000;
        // Set before the table is installed, so a draw call made at any time while the table is in
        // use finds the recorder. The destructor undoes the two steps in reverse.
        active = this;
        previous = XTPSetUxThemeApi(&api);
    }
    ~PaintingTheme()
    {
        XTPSetUxThemeApi(previous);
        active = nullptr;
    }
    // Looks for an exact "draw part,state" entry anywhere in the record, so the order and the
    // number of the calls do not matter.
    bool Drew(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // The same non-null handle for every class name, so opening a theme always succeeds and
    // CloseData has nothing to free.
    static HANDLE Open(HWND, LPCWSTR) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(7)); }
    static HRESULT CloseData(HANDLE) { return S_OK; }
    static HRESULT Draw(HANDLE, HDC dc, int part, int state, const RECT* rect, const RECT*)
    {
        // Recorded before painting, as part and state in decimal: part 1 in state 3 becomes "draw
        // 1,3". The window class is not recorded, since Open hands out the same handle for all of
        // them.
        active->calls.push_back("draw " + std::to_string(part) + "," + std::to_string(state));
        HBRUSH face = ::CreateSolidBrush(active->face);
        ::FillRect(dc, rect, face);
        ::DeleteObject(face);
        // Painted over the face, so one row marks which side was up in the image. After mirroring
        // or turning, a pixel test can tell where that side went.
        const RECT top{rect->left, rect->top, rect->right, rect->top + 1};
        HBRUSH edge = ::CreateSolidBrush(active->edge);
        ::FillRect(dc, &top, edge);
        ::DeleteObject(edge);
        return S_OK;
    }
    static BOOL Yes() { return TRUE; }
    // Supplies only the functions these tests need. Any other name gets null, the answer
    // GetProcAddress gives for a function the library does not export.
    static void* Lookup(HMODULE, const char* name)
    {
        if (!std::strcmp(name, "OpenThemeData"))
            return reinterpret_cast<void*>(&Open);
        if (!std::strcmp(name, "CloseThemeData"))
            return reinterpret_cast<void*>(&CloseData);
        if (!std::strcmp(name, "DrawThemeBackground"))
            return reinterpret_cast<void*>(&Draw);
        if (!std::strcmp(name, "IsAppThemed") || !std::strcmp(name, "IsThemeActive"))
            return reinterpret_cast<void*>(&Yes);
        return nullptr;
    }
};
PaintingTheme* PaintingTheme::active = nullptr;

// A strip whose hot item the test sets.
class HotStrip : public TestTabStrip {
public:
    using TestTabStrip::TestTabStrip;
    // Writes the strip's hot item directly, so a test can have an item hot without moving a mouse
    // over it.
    void SetHot(CXTPTabManagerItem* item) { m_hot = item; }
};

}  // namespace

TEST(CXTPDockingPaneThemesTest, VisualStyleSetUnthemedDrawsAsTheDefaultSet)
{
    NoVisualStyles unthemed;
    for (int appearance : {kTabAppearancePropertyPage, kTabAppearanceStateButtons}) {
        SCOPED_TRACE(appearance);
        DibSurface a(300, 60), b(300, 60);
        // The same strip is drawn twice, once with each colour set, each on its own surface.
        // Everything apart from the set is equal, so any differing pixel comes from the set.
        for (auto [colours, surface] : {std::pair{kTabColorSetDefault, &a}, std::pair{kTabColorSetWinXP, &b}}) {
            TestTabStrip strip(CRect(0, 0, 300, 60));
            strip.paint.SetAppearance(appearance);
            strip.paint.SetColor(colours);
            strip.AddItems(3);
            strip.SetSelectedItem(strip.GetItem(1));
            surface->dc.FillSolidRect(CRect(0, 0, 300, 60), kPage);
            strip.Draw(&surface->dc);
            EXPECT_FALSE(strip.paint.GetColorSet()->IsThemed());
        }
        // Counts over all 300 x 60 pixels, so a single pixel that differs fails the test, and the
        // number reported shows how far the two drawings are apart.
        int differ = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                differ += a.Pixel(x, y) != b.Pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST(CXTPDockingPaneThemesTest, VisualStyleSetThemedPartsAndStates)
{
    // Installed before the strip takes its colour set, so the set finds visual styles available
    // when it is chosen.
    PaintingTheme theme;
    HotStrip strip(CRect(0, 0, 300, 60));
    strip.paint.SetColor(kTabColorSetWinXP);
    PM::CColorSet* set = strip.paint.GetColorSet();
    ASSERT_TRUE(set->IsThemed());
    // The 3-D edges give way to the style; the hot text is the normal text.
    EXPECT_EQ(COLORREF(set->TabHighlight), kXTPColorNone);
    EXPECT_EQ(COLORREF(set->TabDarkShadow), kXTPColorNone);
    EXPECT_EQ(COLORREF(set->TextHighlight), COLORREF(set->TextNormal));
    strip.AddItems(3);
    strip.SetSelectedItem(strip.GetItem(0));
    // Item 0 is selected and item 2 hot, which leaves item 1 in the normal state. One drawing thus
    // covers all three tab states.
    strip.SetHot(strip.GetItem(2));
    DibSurface s(300, 60);
    strip.Draw(&s.dc);
    EXPECT_TRUE(theme.Drew("draw 9,0"));  // the tab pane
    EXPECT_TRUE(theme.Drew("draw 1,3"));  // selected
    EXPECT_TRUE(theme.Drew("draw 1,5"));  // hot
    EXPECT_TRUE(theme.Drew("draw 1,1"));  // normal
}

TEST(CXTPDockingPaneThemesTest, VisualStyleSetExcludesOneClientCorner)
{
    PaintingTheme theme;
    struct Case {
        int position;
    } cases[] = {{kTabPositionTop}, {kTabPositionLeft}, {kTabPositionBottom}, {kTabPositionRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TestTabStrip strip(CRect(0, 0, 200, 200));
        strip.paint.SetColor(kTabColorSetWinXP);
        strip.paint.SetPosition(c.position);
        strip.AddItems(1);
        const CRect whole(0, 0, 200, 200);
        const CRect client = strip.paint.GetAppearanceSet()->GetClientRect(whole, &strip);
        // The corner moves with the strip: bottom left for a bottom strip, top right for a right
        // one, and top left for the other two. At the bottom and right it lies on the second-last
        // row or column, hence the - 2.
        const POINT corner = c.position == kTabPositionBottom ? POINT{client.left, client.bottom - 2}
                             : c.position == kTabPositionRight ? POINT{client.right - 2, client.top}
                                                               : POINT{client.left, client.top};
        DibSurface s(200, 200);
        s.dc.FillSolidRect(whole, kPage);
        {
            // Keeps the clipping set by ExcludeCorner inside this block. The red fill has to
            // happen before the block ends, or it would cover the corner as well.
            ScopedSaveDC saved(s.dc.m_hDC);
            strip.paint.GetColorSet()->ExcludeCorner(&s.dc, whole, &strip);
            s.dc.FillSolidRect(whole, kRedFace);
        }
        EXPECT_EQ(s.Pixel(corner.x, corner.y), kPage);
        // The two neighbours are red, so exactly the corner pixel was left out and not a whole row
        // or column.
        EXPECT_EQ(s.Pixel(corner.x + 1, corner.y), kRedFace);
        EXPECT_EQ(s.Pixel(corner.x, corner.y + 1), kRedFace);
    }
}

TEST(CXTPDockingPaneThemesTest, VisualStyleBottomTabIsTheTopImageMirrored)
{
    PaintingTheme theme;
    for (int position : {kTabPositionTop, kTabPositionBottom, kTabPositionLeft, kTabPositionRight}) {
        SCOPED_TRACE(position);
        TestTabStrip strip(CRect(0, 0, 200, 200));
        strip.paint.SetColor(kTabColorSetWinXP);
        strip.paint.SetPosition(position);
        strip.AddItems(2);
        strip.SetSelectedItem(strip.GetItem(0));
        // The second tab is used because the first is selected; this one is drawn in its
        // unselected state.
        const CRect r = strip.GetItem(1)->GetRect();
        DibSurface s(200, 200);
        s.dc.FillSolidRect(CRect(0, 0, 200, 200), kPage);
        strip.paint.GetColorSet()->FillPropertyButton(&s.dc, r, strip.GetItem(1));
        const CPoint mid = r.CenterPoint();
        // The drawn top row (the edge away from the client) stays on the outer side.
        switch (position) {
        case kTabPositionTop:
            // The image begins one pixel outside the item's rectangle, so the marked row is at
            // r.top - 1.
            EXPECT_EQ(s.Pixel(mid.x, r.top - 1), theme.edge);
            break;
        case kTabPositionBottom:
            // Mirrored, the marked row ends up one pixel beyond the bottom, and the side next to
            // the client shows the plain face.
            EXPECT_EQ(s.Pixel(mid.x, r.bottom + 1), theme.edge);
            EXPECT_EQ(s.Pixel(mid.x, r.top), theme.face);
            break;
        case kTabPositionLeft:
            // For the side strips the image is turned, so the marked row becomes a column: here it
            // is the item's own first column.
            EXPECT_EQ(s.Pixel(r.left, mid.y), theme.edge);
            EXPECT_EQ(s.Pixel(r.right - 1, mid.y), theme.face);
            break;
        default:
            // On the right the marked column lies past the item's rectangle, as the marked row
            // does on a bottom strip.
            EXPECT_EQ(s.Pixel(r.right + 1, mid.y), theme.edge);
            EXPECT_EQ(s.Pixel(r.left, mid.y), theme.face);
            break;
        }
        EXPECT_EQ(s.Pixel(mid.x, mid.y), theme.face);
    }
}

// ---- tab appearances ----

namespace {

// Gives each part of a strip its own flat colour. The header is a gradient, so both its ends get
// the same grey and it can be compared exactly.
void ProbeColours(PM::CColorSet* set)
{
    set->ButtonSelected.SetCustomValue(kRedFace);
    set->ButtonNormal.SetCustomValue(kGreenFace);
    set->FrameBorder.SetCustomValue(kBlueFrame);
    set->ControlFace.SetCustomValue(RGB(90, 90, 90));
    set->HeaderFace.customLight = kGreyHeader;
    set->HeaderFace.customDark = kGreyHeader;
}

// Three items in a look with the probe colours, the one at selected chosen, laid out.
std::unique_ptr<HotStrip> LookStrip(CRect rect, int look, int selected)
{
    auto strip = std::make_unique<HotStrip>(rect);
    // The look comes before the probe colours because choosing a look can bring in another colour
    // set, as the slanted tabs do, and the probes would stay behind on the old one.
    strip->paint.SetAppearance(look);
    ProbeColours(strip->paint.GetColorSet());
    strip->AddItems(3);
    strip->SetSelectedItem(strip->GetItem(selected));
    // Works out the item rectangles now, so that tests can read them before anything is drawn.
    strip->Reposition();
    return strip;
}

}  // namespace

TEST(CXTPDockingPaneThemesTest, StackedBarsGatherAtTheBottom)
{
    const auto owned = LookStrip(CRect(0, 0, 150, 240), kTabAppearanceVisio, 1);
    HotStrip& strip = *owned;
    const CRect b0 = strip.GetItem(0)->GetRect(), b1 = strip.GetItem(1)->GetRect(),
                b2 = strip.GetItem(2)->GetRect();
    // With item 1 selected, bars 0 and 1 stack from the top and bar 2 drops to the bottom edge.
    // One pixel is left free at the top and at either side, so a strip 150 wide has bars from 1 to
    // 149.
    EXPECT_EQ(b0.top, 1);
    EXPECT_EQ(b1.top, b0.bottom);
    EXPECT_EQ(b2.bottom, 240);
    EXPECT_EQ(b0.left, 1);
    EXPECT_EQ(b0.right, 149);
    CRect client(0, 0, 150, 240);
    strip.paint.AdjustClientRect(&strip, client);
    // The client is what remains between the selected bar and the first bar below it.
    EXPECT_EQ(client.top, b1.bottom);
    EXPECT_EQ(client.bottom, b2.top);
    // The bars take the place of a header, so there is no separate area for one to fill.
    EXPECT_TRUE(strip.paint.GetAppearanceSet()->GetHeaderRect(CRect(0, 0, 150, 240), &strip).IsRectEmpty());

    DibSurface s(150, 240);
    strip.Draw(&s.dc);
    // Bars: face, light top-left, frame bottom-right, dashes of colour 38 at right - 7.
    // Probed between the caption and the dashes.
    EXPECT_EQ(s.Pixel(b1.right - 12, b1.CenterPoint().y), kRedFace);
    EXPECT_EQ(s.Pixel(b2.right - 12, b2.CenterPoint().y), kGreenFace);
    EXPECT_EQ(s.Pixel(b2.right - 12, b2.bottom - 1), kBlueFrame);
    EXPECT_EQ(s.Pixel(b0.right - 7, b0.top + 4), GetXtremeColor(38));
    // The row after a dash shows the bar's face again, which proves separate dashes and not a
    // solid line.
    EXPECT_EQ(s.Pixel(b0.right - 7, b0.top + 5), kGreenFace);
    // The client between the bars shows the control face inside the one-pixel frame.
    EXPECT_EQ(s.Pixel(75, 120), RGB(90, 90, 90));
    EXPECT_EQ(s.Pixel(0, 120), kBlueFrame);
}

TEST(CXTPDockingPaneThemesTest, StateButtonsLeaveTheHeaderUnfilled)
{
    for (BOOL fill : {TRUE, FALSE}) {
        SCOPED_TRACE(fill);
        TestTabStrip strip(CRect(0, 0, 300, 60));
        strip.paint.SetAppearance(kTabAppearanceStateButtons);
        // The one setting that differs between the two runs; with it off, the page colour must
        // still be there beyond the items.
        strip.paint.m_fillBackground = fill;
        ProbeColours(strip.paint.GetColorSet());
        strip.AddItems(2);
        strip.SetSelectedItem(strip.GetItem(0));
        DibSurface s(300, 60);
        s.dc.FillSolidRect(CRect(0, 0, 300, 60), kPage);
        strip.Draw(&s.dc);
        const CRect r = strip.GetItem(1)->GetRect();
        // Past the last item: never the header face; the control face only when filling.
        EXPECT_NE(s.Pixel(r.right + 20, r.CenterPoint().y), kGreyHeader);
        // The point lies 20 pixels after the last item, where nothing but a background fill could
        // reach.
        EXPECT_EQ(s.Pixel(r.right + 20, r.CenterPoint().y), fill ? RGB(90, 90, 90) : kPage);
        // Unselected items are not filled either.
        EXPECT_NE(s.Pixel(r.left + 3, r.CenterPoint().y), kGreenFace);
    }
}

TEST(CXTPDockingPaneThemesTest, SlantedTabsWidenTheLeadingMargin)
{
    TestTabStrip strip(CRect(0, 0, 300, 60));
    strip.paint.SetAppearance(kTabAppearancePropertyPage2003);
    EXPECT_EQ(strip.paint.GetColor(), kTabColorSetOffice2003);
    PM::CAppearanceSet* look = strip.paint.GetAppearanceSet();
    // The first tab's slant leans out to the left by about the height of a button, so the margin
    // has to hold it: a button height of 18 gives a margin of 20.
    EXPECT_EQ(look->GetHeaderMargin().left, 2 + look->GetButtonHeight());
    // The look has just switched the strip to the 2003 colour set. Going back to the default set
    // before probing means the probe colours land on the set that is drawn with.
    strip.paint.SetColor(kTabColorSetDefault);
    ProbeColours(strip.paint.GetColorSet());
    strip.GetPaintManager()->GetColorSet()->Border2003.SetCustomValue(kBlueFrame);
    strip.AddItems(2);
    strip.SetSelectedItem(strip.GetItem(0));
    strip.Reposition();
    const CRect r = strip.GetItem(0)->GetRect();
    EXPECT_EQ(r.left, 2 + look->GetButtonHeight());
    DibSurface s(300, 60);
    s.dc.FillSolidRect(CRect(0, 0, 300, 60), kPage);
    strip.Draw(&s.dc);
    // The face reaches before the item's rectangle near its bottom, not at its top.
    const int H = r.Height() - 1;
    // The slant widens downwards. With H = 17 this point is 7 pixels left of the item, 3 above its
    // bottom, and already inside the face; near the top even 2 pixels to the left is outside.
    EXPECT_EQ(s.Pixel(r.left - (H - 10), r.bottom - 3), kRedFace);
    EXPECT_NE(s.Pixel(r.left - 2, r.top + 3), kRedFace);
    EXPECT_EQ(s.Pixel(r.right - 4, r.CenterPoint().y), kRedFace);
    // The unselected tab's outline along its top.
    const CRect r1 = strip.GetItem(1)->GetRect();
    EXPECT_EQ(s.Pixel(r1.CenterPoint().x, r1.top), kBlueFrame);
}

TEST(CXTPDockingPaneThemesTest, PropertyPageSelectedOutlinesSelectedAndHotOnly)
{
    const auto owned = LookStrip(CRect(0, 0, 300, 60), kTabAppearancePropertyPageSelected, 0);
    HotStrip& strip = *owned;
    // A colour used nowhere else on the strip, so finding it at an item's left edge means that an
    // outline was drawn there.
    strip.paint.GetColorSet()->TabHighlight.SetCustomValue(RGB(250, 250, 0));
    strip.SetHot(strip.GetItem(2));
    DibSurface s(300, 60);
    s.dc.FillSolidRect(CRect(0, 0, 300, 60), kPage);
    strip.Draw(&s.dc);
    // Reads halfway down the item, away from the corners, where an outline may be cut.
    const auto leftEdge = [&](int i) {
        const CRect r = strip.GetItem(i)->GetRect();
        return s.Pixel(r.left, r.CenterPoint().y);
    };
    EXPECT_EQ(leftEdge(2), RGB(250, 250, 0));
    EXPECT_NE(leftEdge(1), RGB(250, 250, 0));
    const CRect r0 = strip.GetItem(0)->GetRect();
    // The selected tab is drawn larger than its rectangle, so its outline is found 2 pixels to the
    // left of it.
    EXPECT_EQ(s.Pixel(r0.left - 2, r0.CenterPoint().y), RGB(250, 250, 0));
}

TEST(CXTPDockingPaneThemesTest, SpreadsheetTrapezoidOnATopStrip)
{
    const auto owned = LookStrip(CRect(0, 0, 300, 60), kTabAppearanceExcel, 1);
    HotStrip& strip = *owned;
    DibSurface s(300, 60);
    s.dc.FillSolidRect(CRect(0, 0, 300, 60), kPage);
    strip.Draw(&s.dc);
    const CRect r = strip.GetItem(1)->GetRect();
    // The slant covers half as many pixels across as down. For an item from 10 to 31, base is 30
    // and h is 10, so L lies 5 inside the left side and R 5 inside the right.
    const int base = r.bottom - 1, h = (base - r.top) / 2, L = r.left + h / 2, R = r.right - h / 2;
    // Face inside, header outside the slant, top edge in the first selected edge colour.
    EXPECT_EQ(s.Pixel(R - 2, base - 2), kRedFace);
    EXPECT_EQ(s.Pixel(L + 1, r.top + 2), kGreyHeader);
    // The top edge begins only after the left slant, at L + h, so its middle is halfway between
    // there and R.
    EXPECT_EQ(s.Pixel((L + h + R) / 2, r.top),
              COLORREF(strip.paint.GetColorSet()->ExcelSelectedColors[0]));
    // Past the item's end the face runs on under half a slant, and joins the client below.
    EXPECT_EQ(s.Pixel(r.right + 1, base - 2), kRedFace);
    // On the base row the selected tab shows its face and not a border, which is what makes it run
    // into the client.
    EXPECT_EQ(s.Pixel(r.CenterPoint().x, base), kRedFace);
}

// ---- one sheet of everything ----

namespace {

// The themes' docked captions and floating frames, and every appearance's strip, drawn
// into one window for a person to look at.
class ThemeSheet : public NotificationRecorder {
public:
    static constexpr int kThemes[] = {kPaneThemeOffice,    kPaneThemeGrippered, kPaneThemeVisio,
                                      kPaneThemeOffice2003, kPaneThemeNativeXP,  kPaneThemeWhidbey,
                                      kPaneThemeShortcutBar2003, kPaneThemeExplorer};
    static constexpr int kRow = 64;
    static constexpr int kWidth = 860;
    // Ten rows of 64 and the 8 pixels above the first one make 648.
    static constexpr int kHeight = kRow * 10 + 8;

    // Draws everything once into the bitmap. The docking site is local and gone when the
    // constructor ends; only the picture and the strips remain, the strips because the test asks
    // them for their selected items.
    ThemeSheet() : NotificationRecorder(kWidth, kHeight, true), sheet(kWidth, kHeight)
    {
        sheet.dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(255, 255, 255));
        DockingTestSite site;
        CXTPDockingPane* pane = site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
        pane->SetTitle("Tone mapping");
        CXTPDockingPane* second = site.manager.CreatePane(254, CRect(0, 0, 200, 150), kDockLeft);
        second->SetTitle("Layers");
        site.manager.AttachToContainer(second, TabbedOf(pane));
        site.manager.ShowPane(pane);
        CXTPDockingPane* floating = site.manager.CreatePane(255, CRect(0, 0, 200, 150), kDockLeft);
        floating->SetTitle("Histogram");
        site.manager.FloatPane(floating, CRect(100, 100, 300, 250));
        // The cast gives null if the floating pane's site is not a mini window. The frame column
        // then stays white, which the test's pixel count would catch.
        auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(TabbedOf(floating)->GetDockingSite());
        for (int i = 0; i < static_cast<int>(std::size(kThemes)); ++i) {
            site.manager.SetTheme(kThemes[i]);
            site.LayOut();
            CXTPDockingPaneTabbedContainer* container = TabbedOf(pane);
            // Alternates between active and inactive captions down the sheet, so both states can
            // be seen.
            container->SetActive(i % 2 == 0);
            CXTPDockingPanePaintManager* paint = site.manager.GetPaintManager();
            const int y = 8 + i * kRow;
            CRect docked = container->GetWindowRectInSite();
            docked.OffsetRect(-docked.left, -docked.top);
            // The top of the docked container: caption and the start of its body.
            {
                // Restores the moved origin and the clip at the end of the block; without it the
                // offsets and clips of the rows would add up.
                ScopedSaveDC saved(sheet.dc.m_hDC);
                ::SetViewportOrgEx(sheet.dc.m_hDC, 8, y, nullptr);
                // The pane is drawn 96 high but cut at 56, so the caption and the start of the
                // body show while the lower border stays out of the next row.
                sheet.dc.IntersectClipRect(0, 0, 240, kRow - 8);
                paint->DrawPane(&sheet.dc, container, CRect(0, 0, 240, kRow - 8 + 40));
            }
            if (frame) {
                ScopedSaveDC saved(sheet.dc.m_hDC);
                ::SetViewportOrgEx(sheet.dc.m_hDC, 260, y, nullptr);
                sheet.dc.IntersectClipRect(0, 0, 200, kRow - 8);
                paint->DrawFloatingFrame(&sheet.dc, frame, CRect(0, 0, 200, kRow - 8 + 40));
            }
            (void)docked;
        }
        // Every appearance's strip in its default colours.
        const char* captions[] = {"Files", "HDR merge", "Tone mapping", "Effects"};
        for (int look = 0; look <= kTabAppearanceVisio; ++look) {
            const int y = 8 + look * kRow;
            // Stacked bars need height rather than width, so that look gets the room of two rows,
            // 120 pixels in place of 56.
            const CRect place = look == kTabAppearanceVisio ? CRect(480, y, 852, y + kRow * 2 - 8)
                                                            : CRect(480, y, 852, y + kRow - 8);
            auto strip = std::make_unique<TestTabStrip>(place);
            strip->paint.SetLayout(kTabLayoutContent);
            strip->paint.SetAppearance(look);
            for (const char* caption : captions)
                strip->AddItem(-1)->SetCaption(caption);
            strip->SetSelectedItem(strip->GetItem(1));
            strip->Reposition();
            strip->Draw(&sheet.dc);
            strips.push_back(std::move(strip));
        }
    }

    DibSurface sheet;
    std::vector<std::unique_ptr<TestTabStrip>> strips;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_PAINT)
            return NotificationRecorder::WindowProc(msg, wParam, lParam);
        // CPaintDC marks the window as painted; answering WM_PAINT without it would make Windows
        // send the message again and again.
        CPaintDC dc(this);
        dc.BitBlt(0, 0, kWidth, kHeight, &sheet.dc, 0, 0, SRCCOPY);
        return 0;
    }
};

}  // namespace

TEST(CXTPDockingPaneThemesTest, SheetOfEveryThemeAndLook)
{
    ThemeSheet sheet;
    // Lets the window handle its paint message first, so that the capture finds the sheet and not
    // an empty client area.
    PumpPending();
    std::unique_ptr<DibSurface> shot = CaptureClient(sheet);
    // Every theme row drew a caption and a frame; every strip its selected face.
    for (int i = 0; i < static_cast<int>(std::size(ThemeSheet::kThemes)); ++i) {
        SCOPED_TRACE(ThemeSheet::kThemes[i]);
        const int y = 8 + i * ThemeSheet::kRow;
        // White must cover less than half of the top 20 rows: fewer than 2400 of 4800 pixels for
        // the caption, and fewer than 2000 of 4000 for the floating frame.
        EXPECT_LT(CountColour(*shot, CRect(8, y, 248, y + 20), RGB(255, 255, 255)), 240 * 20 / 2);
        EXPECT_LT(CountColour(*shot, CRect(260, y, 460, y + 20), RGB(255, 255, 255)), 200 * 20 / 2);
    }
    for (auto& strip : sheet.strips) {
        SCOPED_TRACE(strip->paint.GetAppearance());
        const CRect r = strip->GetSelectedItem()->GetRect();
        EXPECT_FALSE(r.IsRectEmpty());
        // The strips were laid out in sheet coordinates, which are also the window's client
        // coordinates, so the item's rectangle can be used on the capture as it is. One pixel that
        // is not white is enough.
        EXPECT_LT(CountColour(*shot, r, RGB(255, 255, 255)), r.Width() * r.Height());
    }
    if (std::getenv("ZELIM_SCREENSHOT_DIR")) {
        // The condition never becomes true, so the pump keeps going for its full limit and the
        // window stays up to date before the picture is taken.
        PumpUntil([] { return false; }, 200);
        SaveScreenshot(sheet, "pane-themes");
    }
}
