// The themes by pixel reads: the flat faces and raised hot icons, the classic checkerboard and
// embossed menu text, the gradient theme's scheme colours, warm faces and round glyph.
#include "tests/toolkit/commandbars/paint/PaintTestSupport.h"

#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"
#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"
#include "toolkit/commandbars/paint/CXTPWhidbeyTheme.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// Forces the colour manager's scheme for a test.
struct SchemeScope {
    // The scheme is set before RefreshColors so that the refresh already sees it. Tests declare
    // this scope ahead of their theme, because the theme's colours are checked straight after
    // construction.
    explicit SchemeScope(int scheme)
    {
        CXTPColorManager::Instance()->SetForcedScheme(scheme);
        CXTPColorManager::Instance()->RefreshColors();
    }
    // Runs on an early ASSERT return as well, so a forced scheme can't leak into later tests. It
    // goes back to detection, not to whatever was forced before, so these scopes must not be
    // nested.
    ~SchemeScope()
    {
        CXTPColorManager::Instance()->SetForcedScheme(kXTPDetectScheme);
        CXTPColorManager::Instance()->RefreshColors();
    }
};

int Channel(COLORREF c, int i)
{
    // Index 0 is red, 1 is green and anything else is blue. The result is an int, so differences
    // between channels can go negative without wrapping.
    return i == 0 ? GetRValue(c) : i == 1 ? GetGValue(c) : GetBValue(c);
}

// Equal within a step per channel (gradients round).
bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    // Each channel is compared on its own, and the limit is inclusive: with tolerance 3, a red of
    // 221 matches 224 but not 225.
    for (int i = 0; i < 3; ++i)
        if (std::abs(Channel(a, i) - Channel(b, i)) > tolerance)
            return false;
    return true;
}

}  // namespace

// Table-driven: each row paints one state on a fresh surface, then two opposite corners are read
// for the frame and the centre for the fill. An untouched pixel still has the sentinel colour.
TEST(CXTPPaintThemesTest, FlatFacesDrawTheirFrameAndFill)
{
    CXTPOfficeTheme theme;
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked, popped, button;
        int frame, fill;  // -1: nothing drawn
    };
    // Selected isn't just a flag: for a disabled, unchecked row, 0 draws nothing, while 2
    // (keyboard) draws frame 32 and fill 41.
    const Case cases[] = {
        {"disabled checked menu row", 0, 0, FALSE, TRUE, FALSE, FALSE, 40, 30},
        {"disabled unchecked menu row", 0, 0, FALSE, FALSE, FALSE, FALSE, -1, -1},
        {"disabled row by keyboard", 2, 0, FALSE, FALSE, FALSE, FALSE, 32, 41},
        {"popped", 1, 0, TRUE, FALSE, TRUE, TRUE, 43, 30},
        {"checked idle", 0, 0, TRUE, TRUE, FALSE, TRUE, 50, 36},
        {"checked hot", 1, 0, TRUE, TRUE, FALSE, TRUE, 37, 33},
        {"hot", 1, 0, TRUE, FALSE, FALSE, TRUE, 32, 31},
        {"hot and held", 1, 1, TRUE, FALSE, FALSE, TRUE, 50, 33},
        {"idle", 0, 0, TRUE, FALSE, FALSE, TRUE, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = SentinelSurface(30, 20);
        theme.DrawRectangle(&s->dc, CRect(0, 0, 30, 20), c.selected, c.pressed, c.enabled,
                            c.checked, c.popped, c.button, kBarTop);
        EXPECT_EQ(s->Pixel(0, 0), c.frame < 0 ? kSentinel : theme.GetColor(c.frame));
        // The rectangle's right and bottom are exclusive, so (29, 19) is the last pixel inside a
        // 30 by 20 face.
        EXPECT_EQ(s->Pixel(29, 19), c.frame < 0 ? kSentinel : theme.GetColor(c.frame));
        EXPECT_EQ(s->Pixel(15, 10), c.fill < 0 ? kSentinel : theme.GetColor(c.fill));
    }
    // The state also sets the text colour and a transparent background.
    auto s = SentinelSurface(10, 10);
    theme.DrawControlState(&s->dc, CRect(0, 0, 10, 10), TRUE, 0, 0, FALSE, FALSE, kBarPopup,
                           kBarTypePopup);
    EXPECT_EQ(::GetTextColor(s->dc), theme.GetColor(44));
    EXPECT_EQ(::GetBkMode(s->dc), TRANSPARENT);
}

TEST(CXTPPaintThemesTest, HotIconIsDrawnTwiceRaisedOverItsShadow)
{
    CXTPOfficeTheme theme;
    auto icon = MakeStoreIcon(16, RGB(255, 0, 0));
    const CPoint at(10, 10);
    auto hot = SentinelSurface(40, 40);
    theme.DrawImage(&hot->dc, at, CSize(16, 16), icon.get(), 1, 0, TRUE, FALSE, FALSE, TRUE);
    // The hot image one pixel left and up, its shadow one pixel right and down.
    EXPECT_EQ(hot->Pixel(9, 9), RGB(255, 0, 0));
    // The 16-pixel icon placed at 10 would cover 10 to 25. Raised by one it covers 9 to 24, so
    // this is its last pixel, and its shadow reaches 11 to 26.
    EXPECT_EQ(hot->Pixel(24, 24), RGB(255, 0, 0));
    // Only the shadow reaches (26, 26): it must be painted, but not in the icon's red. Pixel 27
    // lies beyond both copies.
    EXPECT_NE(hot->Pixel(26, 26), kSentinel);
    EXPECT_NE(hot->Pixel(26, 26), RGB(255, 0, 0));
    EXPECT_EQ(hot->Pixel(27, 27), kSentinel);

    // Without the shadow the icon isn't raised either: it stays at 10 to 25, leaving both 9 and 26
    // untouched.
    theme.m_iconsWithShadow = FALSE;
    auto flat = SentinelSurface(40, 40);
    theme.DrawImage(&flat->dc, at, CSize(16, 16), icon.get(), 1, 0, TRUE, FALSE, FALSE, TRUE);
    EXPECT_EQ(flat->Pixel(9, 9), kSentinel);
    EXPECT_EQ(flat->Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(flat->Pixel(26, 26), kSentinel);

    // Idle: the faded image in place; disabled: a silhouette in colour 40.
    auto idle = SentinelSurface(40, 40);
    theme.DrawImage(&idle->dc, at, CSize(16, 16), icon.get(), 0, 0, TRUE, FALSE, FALSE, TRUE);
    // Only the fact that something was drawn is checked, not the exact faded colour. The untouched
    // (9, 9) shows that the idle icon isn't shifted.
    EXPECT_NE(idle->Pixel(12, 12), kSentinel);
    EXPECT_EQ(idle->Pixel(9, 9), kSentinel);
    auto disabled = SentinelSurface(40, 40);
    theme.DrawImage(&disabled->dc, at, CSize(16, 16), icon.get(), 0, 0, FALSE, FALSE, FALSE,
                    TRUE);
    EXPECT_EQ(disabled->Pixel(12, 12), theme.GetColor(40));
}

TEST(CXTPPaintThemesTest, ClassicCheckedButtonShowsTheCheckerboardOnlyWhenIdle)
{
    CXTPDefaultTheme theme;
    const COLORREF face = theme.GetColor(COLOR_3DFACE), light = theme.GetColor(COLOR_BTNHIGHLIGHT);
    // If the two colours were equal, the checkerboard couldn't be told from a plain fill, so the
    // test stops here.
    ASSERT_NE(face, light);
    auto idle = SentinelSurface(20, 20);
    theme.DrawRectangle(&idle->dc, CRect(0, 0, 20, 20), 0, 0, TRUE, TRUE, FALSE, TRUE, kBarTop);
    EXPECT_EQ(idle->Pixel(0, 0), theme.GetColor(COLOR_BTNSHADOW));   // sunken
    EXPECT_EQ(idle->Pixel(19, 19), light);
    // Neighbours alternate face and highlight, diagonal ones agree.
    const COLORREF a = idle->Pixel(5, 5), b = idle->Pixel(6, 5);
    // Either phase of the pattern is accepted. What counts is the parity of x + y: (5, 5) and (6,
    // 6) give 10 and 12, while (6, 5) and (5, 6) both give 11.
    EXPECT_TRUE((a == face && b == light) || (a == light && b == face));
    EXPECT_EQ(idle->Pixel(6, 6), a);
    EXPECT_EQ(idle->Pixel(5, 6), b);

    auto hot = SentinelSurface(20, 20);
    theme.DrawRectangle(&hot->dc, CRect(0, 0, 20, 20), 1, 0, TRUE, TRUE, FALSE, TRUE, kBarTop);
    EXPECT_EQ(hot->Pixel(0, 0), theme.GetColor(COLOR_BTNSHADOW));
    // Two neighbours are read so that neither colour of the checkerboard can slip through. The
    // sunken edge stays, but the inside is left unpainted.
    EXPECT_EQ(hot->Pixel(5, 5), kSentinel);
    EXPECT_EQ(hot->Pixel(6, 5), kSentinel);

    auto raised = SentinelSurface(20, 20);
    theme.DrawRectangle(&raised->dc, CRect(0, 0, 20, 20), 1, 0, TRUE, FALSE, FALSE, TRUE,
                        kBarTop);
    // Hot but unchecked swaps the edge colours of the checked button: light at the top left,
    // shadow at the bottom right.
    EXPECT_EQ(raised->Pixel(0, 0), light);
    EXPECT_EQ(raised->Pixel(19, 19), theme.GetColor(COLOR_BTNSHADOW));
}

TEST(CXTPPaintThemesTest, ClassicDisabledMenuTextIsEmbossedUnlessSelected)
{
    CXTPDefaultTheme theme;
    const COLORREF grey = theme.GetColor(COLOR_GRAYTEXT), white = theme.GetColor(COLOR_BTNHIGHLIGHT);
    // Draws the text on a new surface and counts the pixels that match the colour exactly, so
    // blended edge pixels don't count.
    auto count = [&](BOOL selected, COLORREF colour) {
        auto s = SentinelSurface(80, 24);
        // Declared after the surface, so it is destroyed first, while the DC still exists.
        CXTPFontDC font(&s->dc, theme.GetRegularFont());
        s->dc.SetTextColor(grey);
        s->dc.SetBkMode(TRANSPARENT);
        theme.DrawMenuText(&s->dc, "HH", CRect(0, 0, 80, 24), 0, TRUE, selected, FALSE);
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                n += s->Pixel(x, y) == colour;
        // The grey text stays on top: the DC's colour comes back after the white copy.
        EXPECT_EQ(::GetTextColor(s->dc), grey);
        return n;
    };
    EXPECT_GT(count(FALSE, white), 0);
    EXPECT_GT(count(FALSE, grey), 0);
    // Selected text must have no highlight pixel at all, whereas the unselected text needs some of
    // both colours.
    EXPECT_EQ(count(TRUE, white), 0);
    EXPECT_GT(count(TRUE, grey), 0);
}

TEST(CXTPPaintThemesTest, GradientThemeFollowsTheForcedBlueScheme)
{
    SchemeScope blue(xtpSystemThemeBlue);
    CXTPOffice2003Theme theme;
    EXPECT_TRUE(theme.m_schemeActive);
    EXPECT_EQ(theme.m_clrDockLeft, RGB(158, 190, 245));
    EXPECT_EQ(theme.m_clrDockRight, RGB(196, 218, 250));
    EXPECT_EQ(theme.GetShadowColor(), RGB(22, 30, 54));
    EXPECT_EQ(theme.GetColor(32), RGB(0, 0, 128));
    EXPECT_EQ(theme.GetColor(56), RGB(189, 211, 247));
    // The icon column shades from toolbar light to toolbar dark.
    auto column = SentinelSurface(40, 10);
    theme.FillIconColumn(&column->dc, 0, 0, 40, 10, FALSE);
    EXPECT_TRUE(Near(column->Pixel(0, 5), RGB(221, 236, 254)));
    // Red falls from 221 to 129 over 40 columns, about 2.3 a column, so the last column may stop
    // short of the end colour; hence the wider tolerance.
    EXPECT_TRUE(Near(column->Pixel(39, 5), RGB(129, 169, 226), 6));
    // A hot toolbar button is the warm gradient framed in colour 32; in a menu, the flat face.
    auto hot = SentinelSurface(30, 40);
    theme.DrawRectangle(&hot->dc, CRect(0, 0, 30, 40), 1, 0, TRUE, FALSE, FALSE, TRUE, kBarTop);
    EXPECT_EQ(hot->Pixel(0, 0), RGB(0, 0, 128));
    // Rows 1 and 38 are the first and last inside the one-pixel frame of a 40-row button, so they
    // sit closest to the gradient's ends.
    EXPECT_TRUE(Near(hot->Pixel(15, 1), RGB(255, 242, 200)));
    EXPECT_TRUE(Near(hot->Pixel(15, 38), RGB(255, 212, 151), 6));
    auto row = SentinelSurface(30, 20);
    theme.DrawRectangle(&row->dc, CRect(0, 0, 30, 20), 1, 0, TRUE, FALSE, FALSE, FALSE, kBarPopup);
    EXPECT_EQ(row->Pixel(15, 10), theme.GetColor(31));
    // Open: the popped gradient from top to bottom, framed in colour 43.
    auto popped = SentinelSurface(30, 100);
    theme.DrawRectangle(&popped->dc, CRect(0, 0, 30, 100), 1, 0, TRUE, FALSE, TRUE, TRUE, kBarTop);
    EXPECT_EQ(popped->Pixel(0, 0), theme.GetColor(43));
    // Over 100 rows red drops from 227 to 147, only 0.8 a row, so the default tolerance is enough
    // at both ends.
    EXPECT_TRUE(Near(popped->Pixel(15, 1), RGB(227, 239, 255)));
    EXPECT_TRUE(Near(popped->Pixel(15, 98), RGB(147, 181, 231)));
}

TEST(CXTPPaintThemesTest, SchemeSettingZeroMixesSystemColoursAndFallsBackToFlatFaces)
{
    SchemeScope blue(xtpSystemThemeBlue);
    CXTPWhidbeyTheme theme;
    EXPECT_EQ(theme.m_schemeSetting, 0);
    // Setting 0 keeps the scheme inactive even though blue is being forced, so the dock colours
    // below come from system colours.
    EXPECT_FALSE(theme.m_schemeActive);
    const COLORREF face = theme.GetColor(COLOR_3DFACE), window = theme.GetColor(COLOR_WINDOW);
    EXPECT_EQ(theme.m_clrDockLeft, face);
    EXPECT_EQ(theme.m_clrDockRight, CXTPColorManager::MixColors(face, window, 205));
    // Whidbey on a blue system darkens the toolbar's end.
    EXPECT_EQ(theme.m_clrToolbarDark, RGB(199, 198, 176));
    auto hot = SentinelSurface(30, 20);
    theme.DrawRectangle(&hot->dc, CRect(0, 0, 30, 20), 1, 0, TRUE, FALSE, FALSE, TRUE, kBarTop);
    // The same frame and fill as the "hot" row of the flat theme's table, in place of the warm
    // gradient.
    EXPECT_EQ(hot->Pixel(0, 0), theme.GetColor(32));
    EXPECT_EQ(hot->Pixel(15, 10), theme.GetColor(31));
}

TEST(CXTPPaintThemesTest, RoundGlyphCornersAreTransparent)
{
    SchemeScope blue(xtpSystemThemeBlue);
    CXTPOffice2003Theme theme;
    // Everything below draws from this list, so a null one ends the test here.
    ASSERT_NE(theme.GetRoundGlyphImage(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(theme.GetRoundGlyphImage()), 1);
    auto s = SentinelSurface(16, 16);
    // ILD_TRANSPARENT leaves masked pixels alone, so the sentinel shows through wherever the glyph
    // is transparent.
    ImageList_Draw(theme.GetRoundGlyphImage(), 0, s->dc, 0, 0, ILD_TRANSPARENT);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // The table is indexed row first. An entry of 255 means the pixel isn't drawn; any
            // other value is turned into the expected colour from the theme's dark and light glyph
            // colours.
            const int k = kXTPRoundGlyphIntensity[y][x];
            if (k == 255)
                EXPECT_EQ(s->Pixel(x, y), kSentinel);
            else
                EXPECT_EQ(s->Pixel(x, y),
                          XTPRoundGlyphPixel(k, theme.m_clrGlyphDark, theme.m_clrGlyphLight));
        }
    }
}
