// The painters' device-free rules: captions, font heights, blends, theme numbers, animation
// frames, the state tables of the three looks and the round glyph.
#include "toolkit/commandbars/paint/XTPPaintRules.h"

#include <gtest/gtest.h>

#include <vector>

// Both functions take the raw caption. Mirroring drops the mnemonics as well, then moves a leading
// number to the end or trailing dots to the front: "&1 doc.hdr" becomes "1 doc.hdr" and then
// "doc.hdr 1".
TEST(XTPPaintRulesTest, CaptionsLoseMnemonicsAndMirror)
{
    struct Case {
        const char* text;
        const char* stripped;
        const char* mirrored;
    };
    // A doubled ampersand leaves one literal "&", while a single one vanishes even at the end of
    // the text. The rows without a letter pin the cases where mirroring must leave the caption as
    // it stands.
    const Case cases[] = {
        {"&&Save &As...", "&Save As...", "...&Save As"},
        {"2 Recent", "2 Recent", "Recent 2"},
        {"12", "12", "12"},
        {"A&&B", "A&B", "A&B"},
        {"&Open", "Open", "Open"},
        {"&1 doc.hdr", "1 doc.hdr", "doc.hdr 1"},
        {"10 x", "10 x", "x 10"},
        {"3 4", "3 4", "3 4"},           // no letter after the number
        {"Fit...", "Fit...", "...Fit"},
        {"1...", "1...", "1..."},        // no letter before the dots
        {"ab", "ab", "ab"},              // too short
        {"trail&", "trail", "trail"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(XTPStripMnemonics(c.text), c.stripped);
        EXPECT_STREQ(XTPMirrorCaption(c.text), c.mirrored);
    }
}

TEST(XTPPaintRulesTest, MenuFontHeightsBelowElevenGrow)
{
    // Negative heights nearer to zero than -11 are raised to -11, so -8 and -1 give the same font.
    // -12 is already large enough, and 0 and the positive 13 pass through unchanged.
    const int cases[][2] = {{-8, -11}, {-1, -11}, {-10, -11}, {-11, -11}, {-12, -12},
                            {13, 13}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(XTPMenuFontHeight(c[0]), c[1]);
    }
}

TEST(XTPPaintRulesTest, AlphaBlendWeighsTheSecondSourceAndKeepsTheFourthByte)
{
    // Two pixels: weight 0 keeps source 1 less its rounding, 255 nearly source 2.
    const BYTE s1[8] = {200, 100, 0, 7, 255, 255, 255, 9};
    const BYTE s2[8] = {0, 100, 200, 8, 0, 0, 0, 10};
    BYTE d[8] = {1, 1, 1, 77, 1, 1, 1, 88};
    // At 128 the second source weighs 128 and the first 127, out of 256. The weights add up to
    // 255, so two equal bytes of 100 give 25500 / 256 = 99. The fourth bytes stay the
    // destination's own 77 and 88, not the 7 to 10 of the sources.
    XTPAlphaBlendPixels(d, s1, 2, 1, s2, 128);
    EXPECT_EQ(d[0], (0 * 128 + 200 * 127) / 256);
    EXPECT_EQ(d[1], (100 * 128 + 100 * 127) / 256);  // 99: truncated, not 100
    EXPECT_EQ(d[2], (200 * 128) / 256);
    EXPECT_EQ(d[3], 77);
    EXPECT_EQ(d[4], (255 * 127) / 256);
    EXPECT_EQ(d[7], 88);
    XTPAlphaBlendPixels(d, s1, 0, 5, s2, 3);  // nothing for an empty size
    EXPECT_EQ(d[3], 77);
}

TEST(XTPPaintRulesTest, ThemeNumbersPickTheirClassAndUnknownOnesTheDefault)
{
    // Numbers 0, 2, 3 and 4 have a class of their own. The others in the table, including 99 and
    // -1 outside the run, must fall back to Default rather than fail.
    const std::pair<int, XTPThemeClass> cases[] = {
        {0, XTPThemeClass::Office},   {1, XTPThemeClass::Default},
        {2, XTPThemeClass::Office2003}, {3, XTPThemeClass::NativeXP},
        {4, XTPThemeClass::Whidbey},  {5, XTPThemeClass::Default},
        {6, XTPThemeClass::Default},  {7, XTPThemeClass::Default},
        {99, XTPThemeClass::Default}, {-1, XTPThemeClass::Default},
    };
    for (const auto& [number, kind] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(XTPThemeClassOf(number), kind);
    }
}

TEST(XTPPaintRulesTest, SlideAndUnfoldShowATenthFirstAndTheWholeLast)
{
    const CRect rc(10, 20, 110, 70);  // 100 x 50
    // Frames are source rectangles measured from the picture's own corner, so the offset (10, 20)
    // of rc drops out. Step 1 of 10 shows 10 x 5 pixels of the bottom right corner: left 100 - 10
    // = 90, top 50 - 5 = 45.
    EXPECT_EQ(XTPSlideFrameSource(1, 10, rc), CRect(90, 45, 100, 50));
    EXPECT_EQ(XTPSlideFrameSource(10, 10, rc), CRect(0, 0, 100, 50));
    // Unfolding grows in height alone: the first step already has the full width of 100 and the
    // bottom 5 rows.
    EXPECT_EQ(XTPUnfoldFrameSource(1, 10, rc), CRect(0, 45, 100, 50));
    EXPECT_EQ(XTPUnfoldFrameSource(10, 10, rc), CRect(0, 0, 100, 50));
    // Fewer than one step: no frame, no division.
    EXPECT_TRUE(XTPSlideFrameSource(1, 0, rc).IsRectEmpty());
    EXPECT_TRUE(XTPUnfoldFrameSource(1, -3, rc).IsRectEmpty());
}

TEST(XTPPaintRulesTest, FadeHasNineWeightsAndNoneBelowOneStep)
{
    // Ten steps give nine blended frames, because a tenth would have the full weight of 255 and be
    // the finished picture.
    EXPECT_EQ(XTPFadeFrameCount(10), 9);
    std::vector<int> weights;
    for (int k = 1; k <= XTPFadeFrameCount(10); ++k)
        weights.push_back(XTPFadeWeight(k, 10));
    // Each weight is k * 255 / 10, truncated: step 1 gives 25.5 and so 25, step 9 gives 229.5 and
    // so 229.
    EXPECT_EQ(weights, (std::vector<int>{25, 51, 76, 102, 127, 153, 178, 204, 229}));
    EXPECT_EQ(XTPFadeFrameCount(0), 0);
    EXPECT_EQ(XTPFadeFrameCount(-2), 0);
    EXPECT_EQ(XTPFadeWeight(1, 0), 0);
    // 45 * 1 / 10 truncates to 4. With no steps at all the band gets its whole height at once,
    // where the fade gives 0.
    EXPECT_EQ(XTPExpandingBandHeight(45, 1, 10), 4);
    EXPECT_EQ(XTPExpandingBandHeight(45, 10, 10), 45);
    EXPECT_EQ(XTPExpandingBandHeight(45, 1, 0), 45);
}

TEST(XTPPaintRulesTest, FlatFacesFollowTheStateTable)
{
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked, popped, button;
        std::vector<XTPFrameFill> layers;
        int text;  // on a toolbar (position 0)
    };
    // As the row names tell, selected is 1 for the mouse and 2 for the keyboard, and pressed is 1
    // while held and 2 while executing. The rows also fix which state wins: popped beats hot,
    // giving {43, 30} instead of {32, 31}, and a disabled item keeps text colour 40 whatever else
    // is set.
    const Case cases[] = {
        {"disabled checked menu row", 0, 0, FALSE, TRUE, FALSE, FALSE, {{40, 30}}, 40},
        {"disabled unchecked row", 0, 0, FALSE, FALSE, FALSE, FALSE, {}, 40},
        {"disabled checked row by keyboard", 2, 0, FALSE, TRUE, FALSE, FALSE,
         {{40, 30}, {32, 41}}, 40},
        {"disabled button by keyboard", 2, 0, FALSE, FALSE, FALSE, TRUE, {{32, 31}}, 40},
        {"disabled button by mouse", 1, 0, FALSE, FALSE, FALSE, TRUE, {}, 40},
        {"popped", 1, 0, TRUE, FALSE, TRUE, TRUE, {{43, 30}}, 46},
        {"executing", 0, 2, TRUE, FALSE, FALSE, TRUE, {{50, 33}}, 47},
        {"checked hot", 1, 0, TRUE, TRUE, FALSE, TRUE, {{37, 33}}, 47},
        {"checked idle", 0, 0, TRUE, TRUE, FALSE, TRUE, {{50, 36}}, 45},
        {"checked held", 0, 1, TRUE, TRUE, FALSE, TRUE, {{32, 31}}, 45},
        {"hot and held", 1, 1, TRUE, FALSE, FALSE, TRUE, {{50, 33}}, 47},
        {"hot", 1, 0, TRUE, FALSE, FALSE, TRUE, {{32, 31}}, 45},
        {"held outside", 0, 1, TRUE, FALSE, FALSE, TRUE, {{32, 31}}, 45},
        {"idle", 0, 0, TRUE, FALSE, FALSE, TRUE, {}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XTPFaceLayers f =
            XTPOfficeRectangle(c.selected, c.pressed, c.enabled, c.checked, c.popped, c.button);
        // This has to stop the test: the loop below runs to f.count and would read past the end of
        // c.layers if the painter returned more layers than expected. The order counts too, as in
        // the disabled checked row, where the keyboard's layer follows the check's.
        ASSERT_EQ(f.count, static_cast<int>(c.layers.size()));
        for (int i = 0; i < f.count; ++i)
            EXPECT_EQ(f.layer[i], c.layers[i]);
        EXPECT_EQ(XTPOfficeStateTextColor(c.selected, c.pressed, c.enabled, c.checked, c.popped, 0),
                  c.text);
    }
    // Idle text differs between popups and other bars.
    EXPECT_EQ(XTPOfficeStateTextColor(0, 0, TRUE, FALSE, FALSE, 5), 44);
}

TEST(XTPPaintRulesTest, ClassicFacesFollowTheStateTable)
{
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked, popped, button;
        BOOL dither;
        XTPClassicFrame frame;
    };
    using F = XTPClassicFrame;
    // Dithering belongs to a checked button at rest; hovering over it or holding it drops the
    // dither but keeps the sunken frame. When disabled, a checked row is still sunken while a
    // checked button has no frame.
    const Case cases[] = {
        {"checked idle button", 0, 0, TRUE, TRUE, FALSE, TRUE, TRUE, F::Sunken},
        {"checked hot button", 1, 0, TRUE, TRUE, FALSE, TRUE, FALSE, F::Sunken},
        {"checked held button", 0, 1, TRUE, TRUE, FALSE, TRUE, FALSE, F::Sunken},
        {"popped", 0, 0, TRUE, FALSE, TRUE, TRUE, FALSE, F::Sunken},
        {"executing", 0, 2, TRUE, FALSE, FALSE, TRUE, FALSE, F::Sunken},
        {"hot and held", 1, 1, TRUE, FALSE, FALSE, TRUE, FALSE, F::Sunken},
        {"hot", 1, 0, TRUE, FALSE, FALSE, TRUE, FALSE, F::Raised},
        {"held outside", 0, 1, TRUE, FALSE, FALSE, TRUE, FALSE, F::Raised},
        {"idle", 0, 0, TRUE, FALSE, FALSE, TRUE, FALSE, F::None},
        {"disabled checked row", 0, 0, FALSE, TRUE, FALSE, FALSE, FALSE, F::Sunken},
        {"disabled checked button", 0, 0, FALSE, TRUE, FALSE, TRUE, FALSE, F::None},
        {"disabled by keyboard", 2, 0, FALSE, FALSE, FALSE, TRUE, FALSE, F::Sunken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XTPClassicFace f =
            XTPDefaultRectangle(c.selected, c.pressed, c.enabled, c.checked, c.popped, c.button);
        EXPECT_EQ(f.dither, c.dither);
        EXPECT_EQ(f.frame, c.frame);
    }
}

TEST(XTPPaintRulesTest, WarmFacesFollowTheStateTable)
{
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked;
        XTPWarmGradient gradient;
        int frame;
    };
    using G = XTPWarmGradient;
    // Gradient and frame go together in these rows: Hot with 32, Pressed and Checked with 50, None
    // with -1 for no frame. A checked button held with the pointer outside looks hot, not checked,
    // and a disabled one reacts to the keyboard but not to the mouse.
    const Case cases[] = {
        {"disabled by keyboard", 2, 0, FALSE, FALSE, G::Hot, 32},
        {"disabled by mouse", 1, 0, FALSE, TRUE, G::None, -1},
        {"checked hot", 1, 0, TRUE, TRUE, G::Pressed, 50},
        {"checked executing", 0, 2, TRUE, TRUE, G::Pressed, 50},
        {"checked idle", 0, 0, TRUE, TRUE, G::Checked, 50},
        {"checked held outside", 0, 1, TRUE, TRUE, G::Hot, 32},
        {"executing", 0, 2, TRUE, FALSE, G::Pressed, 50},
        {"hot and held", 1, 1, TRUE, FALSE, G::Pressed, 50},
        {"hot", 1, 0, TRUE, FALSE, G::Hot, 32},
        {"idle", 0, 0, TRUE, FALSE, G::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XTPWarmFace f = XTPOffice2003Rectangle(c.selected, c.pressed, c.enabled, c.checked);
        EXPECT_EQ(f.gradient, c.gradient);
        EXPECT_EQ(f.frame, c.frame);
    }
    COLORREF from = 0, to = 0;
    XTPWarmGradientColors(G::Checked, from, to);
    EXPECT_EQ(from, RGB(255, 213, 140));
    EXPECT_EQ(to, RGB(255, 173, 85));
}

TEST(XTPPaintRulesTest, TearOffHandleSpansWidthLessTwenty)
{
    // The function returns half the handle: (40 - 20) / 2 = 10, doubled here to 20. At width 60
    // the same sum would give 20, but the result stops at the last argument, 16.
    EXPECT_EQ(2 * XTPTearOffHalfLength(40, 27, 16), 20);
    EXPECT_EQ(XTPTearOffHalfLength(60, 27, 16), 16);
    // The gradient theme's longer handle.
    EXPECT_EQ(XTPTearOffHalfLength(80, 43, 32), 30);
    // (86 - 20) / 2 would be 33, one more than the limit of 32.
    EXPECT_EQ(XTPTearOffHalfLength(86, 43, 32), 32);
}

TEST(XTPPaintRulesTest, RoundGlyphIsTransparentExactlyAtFullIntensity)
{
    const COLORREF dark = RGB(129, 169, 226), light = RGB(227, 239, 254);
    int transparent = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The table is indexed by row first, then column.
            const int k = kXTPRoundGlyphIntensity[y][x];
            const COLORREF c = XTPRoundGlyphPixel(k, dark, light);
            if (k == 255) {
                ++transparent;
                // Full intensity does not give the light colour but pure green, which marks the
                // pixel as transparent. No lower intensity may produce that green, or the glyph
                // would get holes.
                EXPECT_EQ(c, RGB(0, 255, 0));
            } else {
                EXPECT_NE(c, RGB(0, 255, 0));
            }
        }
    }
    EXPECT_EQ(transparent, 40);
    // Intensity 0 is the dark colour itself. For 252 the truncated sums below come to 225, 238 and
    // 253, just short of the light colour's 227, 239 and 254.
    EXPECT_EQ(XTPRoundGlyphPixel(0, dark, light), dark);
    // 252 of 255 on the way from dark to light, per byte, truncated.
    EXPECT_EQ(XTPRoundGlyphPixel(252, dark, light),
              RGB(129 + 98 * 252 / 255, 169 + 70 * 252 / 255, 226 + 28 * 252 / 255));
}

TEST(XTPPaintRulesTest, SchemeTablesHoldTheirFixedColours)
{
    // The first index picks the scheme, here and in kXTPSchemeValues, so reordering the schemes in
    // either table breaks these pairs.
    EXPECT_EQ(kXTPOffice2003Schemes[0].dockLeft, RGB(158, 190, 245));
    EXPECT_EQ(kXTPOffice2003Schemes[0].dockRight, RGB(196, 218, 250));
    EXPECT_EQ(kXTPOffice2003Schemes[1].toolbarShadow, RGB(96, 128, 88));
    EXPECT_EQ(kXTPOffice2003Schemes[2].paneBorder, RGB(236, 234, 218));
    EXPECT_EQ(kXTPOffice2003Schemes[2].colour56, RGB(214, 215, 231));
    EXPECT_EQ(kXTPSchemeIndices[12], 47u);
    EXPECT_EQ(kXTPSchemeValues[1][0], RGB(81, 94, 51));
    EXPECT_EQ(kXTPSchemeValues[2][11], RGB(215, 215, 229));
}
