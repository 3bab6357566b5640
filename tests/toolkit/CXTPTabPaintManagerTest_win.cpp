// The tab paint manager with its colour and appearance sets: factories, refresh rules, the
// strip layout, fonts, and pixels of the looks drawn into memory surfaces.
#include "tests/toolkit/TabStripTestSupport.h"

#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/docking/XTPTabGeometry.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

using PM = CXTPTabPaintManager;

// Compares channel by channel: with the default tolerance 220 against 210 passes, but one channel
// that is 13 off fails the whole colour. The bytes are promoted to int before subtracting, so a
// negative difference is fine.
bool Near(COLORREF a, COLORREF b, int tolerance = 12)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The probe colours are far apart in at least one channel, so a pixel tells which part of a look
// painted it: red the selected face, green the others, blue the frame, grey the header and control
// faces.
constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kBlue = RGB(20, 40, 200);
constexpr COLORREF kGreen = RGB(40, 180, 60);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// Custom colours that every refresh keeps, so probes need no system colour.
void UseProbeColours(PM::CColorSet* set)
{
    set->ButtonSelected.SetCustomValue(kRed);
    set->ButtonNormal.SetCustomValue(kGreen);
    set->FrameBorder.SetCustomValue(kBlue);
    set->ControlFace.SetCustomValue(kGrey);
    // Both ends of the header gradient are the same grey. The header comes out flat and can be
    // compared exactly.
    set->HeaderFace.customLight = kGrey;
    set->HeaderFace.customDark = kGrey;
}

// Three items in a look with the probe colours, one selected; Draw paints the strip onto
// white paper in a surface of its size.
struct ProbeStrip {
    // The surface is sized by the rectangle's right and bottom, not its width and height, so strip
    // coordinates can be used as pixel coordinates without an offset.
    ProbeStrip(int appearance, int position, int selected, CRect rect = CRect(0, 0, 300, 80))
        : strip(rect), surface(rect.right, rect.bottom)
    {
        // Comes before the probe colours: setting an appearance also installs that look's own
        // colour set, and colours set earlier would go with the old one.
        strip.paint.SetAppearance(appearance);
        strip.paint.SetPosition(position);
        UseProbeColours(strip.paint.GetColorSet());
        strip.AddItems(3);
        // Selecting also settles the layout, so a test can read item rectangles before it draws.
        strip.SetSelectedItem(strip.GetItem(selected));
    }
    PM::CColorSet* Colors() { return strip.paint.GetColorSet(); }
    CRect Item(int i) const { return strip.GetItem(i)->GetRect(); }
    COLORREF Pixel(int x, int y) const { return surface.Pixel(x, y); }
    void Draw()
    {
        // Repainted at each Draw, so a pixel that is still kPaper was not touched by the look.
        surface.dc.FillSolidRect(CRect(0, 0, surface.width, surface.height), kPaper);
        strip.Draw(&surface.dc);
    }

    TestTabStrip strip;
    DibSurface surface;
};

// A navigate button whose state the test sets.
class ProbeButton : public CXTPTabManagerNavigateButton {
public:
    explicit ProbeButton(CXTPTabManager* manager) : CXTPTabManagerNavigateButton(manager, 0, 2) {}
    // Draws nothing, so the middle of the button shows the face and not an arrow.
    void DrawGlyph(CDC*, CRect) override {}
    // Writes the state fields directly. Combinations such as disabled and hot can then be tried
    // without mouse messages or a foreground window.
    void Set(BOOL enabled, BOOL hot, BOOL pressed)
    {
        m_enabled = enabled;
        m_hot = hot;
        m_pressed = pressed;
    }
};

// The colour manager's scheme, forced for a test and detected again afterwards.
struct ForcedScheme {
    // Declare it before the paint manager under test: colour sets built afterwards see the forced
    // scheme, and the scheme is put back only after the manager has been destroyed.
    explicit ForcedScheme(int scheme) { CXTPColorManager::Instance()->SetForcedScheme(scheme); }
    ~ForcedScheme()
    {
        CXTPColorManager::Instance()->SetForcedScheme(kXTPDetectScheme);
        // Going back to detection is not enough by itself; the refresh makes the shared manager
        // read the real scheme again for later tests.
        CXTPColorManager::Instance()->RefreshColors(FALSE);
    }
};

// A font whose blank is blank pixels high; lfHeight 0 when none of the faces gives one.
LOGFONTA FontForBlank(int blank)
{
    // A null window gives the screen's device context, whose resolution decides the measured
    // heights.
    CClientDC screen(static_cast<HWND>(nullptr));
    for (const char* face : {"Tahoma", "Arial", "MS Sans Serif"}) {
        for (int size = 6; size < 40; ++size) {
            // Both signs are tried because they mean different things to GDI: a positive height is
            // that of the whole cell, a negative one that of the characters alone. Together they
            // reach more blank heights than either does.
            for (int height : {size, -size}) {
                LOGFONTA lf{};
                lf.lfHeight = height;
                lstrcpyA(lf.lfFaceName, face);
                CFont font;
                font.CreateFontIndirect(&lf);
                // Declared after the font and so destroyed before it, which takes the font out of
                // the context before it is deleted.
                CXTPFontDC select(&screen, &font);
                if (screen.GetTextExtent(" ", 1).cy == blank)
                    return lf;
            }
        }
    }
    // The sizes tried start at 6, so a height of 0 cannot be mistaken for a match.
    return LOGFONTA{};
}

LOGFONTA FontOfHeight(int height)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    // Normal weight on purpose: if a font made from this turns out bold, the paint manager made it
    // so.
    lf.lfWeight = FW_NORMAL;
    lstrcpyA(lf.lfFaceName, "Arial");
    return lf;
}

// Reads the description back from the font object itself, so tests see what was created and not
// what was asked for.
LOGFONTA FontInfo(CFont* font)
{
    LOGFONTA lf{};
    ::GetObjectA(*font, sizeof(lf), &lf);
    return lf;
}

}  // namespace

// One paint manager goes through all the numbers, so replacing one look by another is tested too.
// An unknown number such as 99 gets the property page look, but GetAppearance still returns 99.
TEST(CXTPTabPaintManagerTest, AppearanceNumbersMakeTheirSets)
{
    struct Case {
        int number;
        const std::type_info& appearance;
        RECT margin;  // before widening by the button height
        const std::type_info& colours;
        int colourNumber;
        // Reads as a sum of colour set numbers: 13 is 1 + 4 + 8 and 31 is all five. The set that
        // each look starts with is contained in its sum.
        int supported;
    } cases[] = {
        {0, typeid(PM::CAppearanceSetPropertyPage), {2, 3, 6, 0}, typeid(PM::CColorSetDefault), 1, 13},
        {1, typeid(PM::CAppearanceSetPropertyPageSelected), {2, 3, 6, 0}, typeid(PM::CColorSetDefault), 1, 13},
        {2, typeid(PM::CAppearanceSetPropertyPageFlat), {2, 2, 4, 0}, typeid(PM::CColorSetDefault), 1, 7},
        {3, typeid(PM::CAppearanceSetPropertyPage2003), {2, 3, 6, 0}, typeid(PM::CColorSetOffice2003), 4, 21},
        {4, typeid(PM::CAppearanceSetStateButtons), {2, 2, 4, 2}, typeid(PM::CColorSetVisualStudio), 2, 31},
        {5, typeid(PM::CAppearanceSetVisualStudio), {4, 2, 4, 0}, typeid(PM::CColorSetVisualStudio), 2, 7},
        {6, typeid(PM::CAppearanceSetFlat), {2, 2, 4, 0}, typeid(PM::CColorSetVisualStudio), 2, 7},
        {7, typeid(PM::CAppearanceSetExcel), {2, 3, 2, 0}, typeid(PM::CColorSetVisualStudio), 2, 7},
        {8, typeid(PM::CAppearanceSetVisio), {0, 0, 0, 0}, typeid(PM::CColorSetDefault), 1, 5},
        {99, typeid(PM::CAppearanceSetPropertyPage), {2, 3, 6, 0}, typeid(PM::CColorSetDefault), 1, 13},
    };
    PM paint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        PM::CAppearanceSet* set = paint.SetAppearance(c.number);
        ASSERT_EQ(set, paint.GetAppearanceSet());
        // The sets are polymorphic, so typeid on the dereferenced pointer gives the class actually
        // made.
        EXPECT_EQ(typeid(*set), c.appearance);
        EXPECT_EQ(paint.GetAppearance(), c.number);
        // This is the stored margin. GetHeaderMargin returns the widened one, which is checked
        // after the loop.
        EXPECT_TRUE(CRect(set->m_headerMargin).EqualRect(&c.margin));
        EXPECT_EQ(typeid(*paint.GetColorSet()), c.colours);
        EXPECT_EQ(paint.GetColor(), c.colourNumber);
        EXPECT_EQ(set->GetSupportedColorSets(), c.supported);
        // The new colour set must point back to the manager that owns it.
        EXPECT_EQ(paint.GetColorSet()->m_paintManager, &paint);
    }
    // The widened margins of 2003 (leading) and Excel (both ends).
    const int h = paint.SetAppearance(kTabAppearancePropertyPage2003)->GetButtonHeight();
    EXPECT_GE(h, 18);
    EXPECT_EQ(paint.GetAppearanceSet()->GetHeaderMargin().left, 2 + h);
    paint.SetAppearance(kTabAppearanceExcel);
    EXPECT_EQ(paint.GetAppearanceSet()->GetHeaderMargin().left, 2 + h / 2);
    EXPECT_EQ(paint.GetAppearanceSet()->GetHeaderMargin().right, 2 + h / 2);
}

// The known numbers are 1, 2, 4, 8 and 16. A number between them, 3 here, falls back to the
// default set while GetColor still reports 3.
TEST(CXTPTabPaintManagerTest, ColourNumbersMakeTheirSets)
{
    struct Case {
        int number;
        const std::type_info& colours;
    } cases[] = {
        {1, typeid(PM::CColorSetDefault)},       {2, typeid(PM::CColorSetVisualStudio)},
        {3, typeid(PM::CColorSetDefault)},       {4, typeid(PM::CColorSetOffice2003)},
        {8, typeid(PM::CColorSetWinXP)},         {16, typeid(PM::CColorSetWhidbey)},
    };
    PM paint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        paint.SetColor(c.number);
        EXPECT_EQ(typeid(*paint.GetColorSet()), c.colours);
        EXPECT_EQ(paint.GetColor(), c.number);
    }
}

// A colour holds a standard value and a custom one, and conversion to COLORREF prefers the custom
// one. Refreshing recomputes the standard value only.
TEST(CXTPTabPaintManagerTest, CustomColoursSurviveRefresh)
{
    // With the scheme held fixed, the standard colour must come out the same before and after the
    // refresh.
    ForcedScheme blue(xtpSystemThemeBlue);
    for (int number : {1, 2, 4}) {
        SCOPED_TRACE(number);
        PM paint;
        paint.SetColor(number);
        PM::CColorSet* set = paint.GetColorSet();
        const COLORREF standard = set->ButtonSelected.GetStandardColor();
        set->ButtonSelected.SetCustomValue(RGB(10, 20, 30));
        paint.RefreshMetrics();
        EXPECT_EQ(COLORREF(set->ButtonSelected), RGB(10, 20, 30));
        EXPECT_EQ(set->ButtonSelected.GetStandardColor(), standard);
    }
}

// Under the blue scheme the set uses fixed scheme colours. With those disabled it falls back to
// the colour table, and a second SetColor is what applies the switch.
TEST(CXTPTabPaintManagerTest, Office2003FollowsTheScheme)
{
    ForcedScheme blue(xtpSystemThemeBlue);
    PM paint;
    paint.SetColor(kTabColorSetOffice2003);
    auto* set = dynamic_cast<PM::CColorSetOffice2003*>(paint.GetColorSet());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->LunaColors);
    EXPECT_EQ(COLORREF(set->ButtonSelected), RGB(255, 194, 115));
    EXPECT_EQ(COLORREF(set->ButtonNormal), RGB(162, 192, 246));
    EXPECT_EQ(set->HeaderFace.GetLight(), RGB(196, 218, 250));
    EXPECT_EQ(COLORREF(set->ExcelSelectedColors[0]), RGB(59, 97, 156));
    // An entry with no colour; the line drawing skips such a value, as a test further down shows.
    EXPECT_EQ(COLORREF(set->ExcelSelectedColors[3]), kXTPColorNone);

    // With the scheme colours suppressed the set keeps the table's colours.
    paint.m_disableLunaColors = TRUE;
    paint.SetColor(kTabColorSetOffice2003);
    // Fetched again because SetColor made a new set and the earlier pointer belongs to the one it
    // replaced.
    set = dynamic_cast<PM::CColorSetOffice2003*>(paint.GetColorSet());
    EXPECT_FALSE(set->LunaColors);
    EXPECT_EQ(set->HeaderFace.GetLight(), GetXtremeColor(15));
    EXPECT_EQ(set->HeaderFace.GetDark(),
              CXTPColorManager::MixColors(GetXtremeColor(15), GetXtremeColor(5), 205));
    EXPECT_EQ(COLORREF(set->ButtonHot), GetXtremeColor(36));
}

// Calls FillNavigateButton alone and reads three results: the face in the middle, the frame at the
// corner, and the text colour left in the device context for the glyph.
TEST(CXTPTabPaintManagerTest, Office2003NavigateButtonFaces)
{
    struct Case {
        const char* name;
        BOOL luna, enabled, hot, pressed;
        COLORREF face, frame, text;  // face and frame kPaper: nothing painted
    } cases[] = {
        {"idle", FALSE, TRUE, FALSE, FALSE, kPaper, kPaper, GetXtremeColor(18)},
        {"disabled hot", FALSE, FALSE, TRUE, FALSE, kPaper, kPaper, GetXtremeColor(18)},
        {"hot", FALSE, TRUE, TRUE, FALSE, GetXtremeColor(31), GetXtremeColor(32), GetXtremeColor(45)},
        {"pressed", FALSE, TRUE, FALSE, TRUE, GetXtremeColor(31), GetXtremeColor(32), GetXtremeColor(45)},
        {"hot and pressed", FALSE, TRUE, TRUE, TRUE, GetXtremeColor(33), GetXtremeColor(50), GetXtremeColor(47)},
        {"scheme hot", TRUE, TRUE, TRUE, FALSE, RGB(255, 227, 176), RGB(0, 0, 128), GetXtremeColor(18)},
    };
    ForcedScheme blue(xtpSystemThemeBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTabStrip strip;
        // Has to be set before SetColor, since the set picks its colours when it is built.
        strip.paint.m_disableLunaColors = !c.luna;
        strip.paint.SetColor(kTabColorSetOffice2003);
        ProbeButton button(&strip);
        button.Set(c.enabled, c.hot, c.pressed);
        DibSurface s(20, 20);
        s.dc.FillSolidRect(CRect(0, 0, 20, 20), kPaper);
        CRect r(2, 2, 18, 18);
        strip.paint.GetColorSet()->FillNavigateButton(&s.dc, &button, r);
        // The face is compared loosely, with 20 per channel, while the frame and the text colour
        // must match exactly.
        EXPECT_TRUE(Near(s.Pixel(10, 10), c.face, 20)) << RgbText(s.Pixel(10, 10));
        EXPECT_EQ(s.Pixel(2, 2), c.frame) << RgbText(s.Pixel(2, 2));
        EXPECT_EQ(::GetTextColor(s.dc), c.text);
    }
}

// FillNavigateButton changes the rectangle it is given. A pressed button moves it by one pixel
// right and down, so content placed by it afterwards sinks with the button.
TEST(CXTPTabPaintManagerTest, DefaultNavigateButtonSinksWhenPressed)
{
    TestTabStrip strip;
    ProbeButton button(&strip);
    button.Set(TRUE, TRUE, TRUE);
    DibSurface s(20, 20);
    CRect r(2, 2, 18, 18);
    strip.paint.GetColorSet()->FillNavigateButton(&s.dc, &button, r);
    EXPECT_TRUE(r.EqualRect(CRect(3, 3, 19, 19)));
    // The frame is drawn at the unmoved rectangle: 2 is its first pixel and 17 its last, because
    // the right and bottom of 18 are exclusive.
    EXPECT_EQ(s.Pixel(2, 2), GetXtremeColor(16));
    EXPECT_EQ(s.Pixel(17, 17), GetXtremeColor(20));
    button.Set(FALSE, TRUE, TRUE);
    // The first call moved r, so it is set again. A disabled button must leave it there even
    // though it is marked pressed.
    r.SetRect(2, 2, 18, 18);
    strip.paint.GetColorSet()->FillNavigateButton(&s.dc, &button, r);
    EXPECT_TRUE(r.EqualRect(CRect(2, 2, 18, 18)));
}

// Puts red as the light end and blue as the dark end, then reads the first and last pixel across
// the strip. For a top strip light is at y = 0 and dark at y = 19; inverting swaps the two.
TEST(CXTPTabPaintManagerTest, HeaderGradientLightOnTheOuterEdge)
{
    struct Case {
        int position;
        BOOL invert;
        POINT outer, inner;
    } cases[] = {
        {kTabPositionTop, FALSE, {20, 0}, {20, 19}},
        {kTabPositionTop, TRUE, {20, 19}, {20, 0}},
        {kTabPositionBottom, FALSE, {20, 19}, {20, 0}},
        {kTabPositionLeft, FALSE, {0, 10}, {39, 10}},
        {kTabPositionRight, FALSE, {39, 10}, {0, 10}},
    };
    for (const Case& c : cases) {
        // Position and inversion in one number: 1 as the last digit marks the inverted case.
        SCOPED_TRACE(c.position * 10 + c.invert);
        TestTabStrip strip;
        strip.paint.SetPosition(c.position);
        strip.paint.m_invertGradient = c.invert;
        PM::CColorSet* set = strip.paint.GetColorSet();
        set->HeaderFace.customLight = kRed;
        set->HeaderFace.customDark = kBlue;
        DibSurface s(40, 20);
        set->FillHeader(&s.dc, CRect(0, 0, 40, 20), &strip);
        // The light colour lies where the position (and inversion) put it.
        EXPECT_TRUE(Near(s.Pixel(c.outer.x, c.outer.y), kRed)) << RgbText(s.Pixel(c.outer.x, c.outer.y));
        EXPECT_TRUE(Near(s.Pixel(c.inner.x, c.inner.y), kBlue)) << RgbText(s.Pixel(c.inner.x, c.inner.y));
    }
}

// The height of a blank in the current font sets the button height, with a floor: a blank of 20
// gives 23, but one of 12 gives 18.
TEST(CXTPTabPaintManagerTest, ButtonHeightFromTheBlank)
{
    struct Case {
        int cell, expected;
    } cases[] = {{12, 18}, {20, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const LOGFONTA lf = FontForBlank(c.cell);
        // Stops the test when no face gives the needed height; a height of 0 would select some
        // default font and test something else.
        ASSERT_NE(lf.lfHeight, 0) << "no font here gives this blank";
        const int height = lf.lfHeight;
        PM paint;
        paint.SetFontIndirect(&lf);
        // Setting the font alone is not relied on to renew the height; the appearance set computes
        // it in its own refresh.
        paint.GetAppearanceSet()->RefreshMetrics();
        EXPECT_EQ(paint.GetAppearanceSet()->GetButtonHeight(), c.expected);
        // A later refresh keeps a font that is not the system's.
        paint.RefreshMetrics();
        EXPECT_EQ(FontInfo(paint.GetFont()).lfHeight, height);
        EXPECT_EQ(paint.GetAppearanceSet()->GetButtonHeight(), c.expected);
    }
}

// A character height smaller than 11 is raised to 11 for the vertical font only, so -8 becomes -11
// while -14 stays. Positive heights such as 12 pass unchanged, and the horizontal font keeps what
// was asked for.
TEST(CXTPTabPaintManagerTest, VerticalFontsAreNeverTiny)
{
    struct Case {
        int height, vertical;
    } cases[] = {{-8, -11}, {-1, -11}, {-14, -14}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        PM paint;
        // Set before the font is given, so the normal font is made bold although the description
        // asks for FW_NORMAL.
        paint.m_boldNormal = TRUE;
        const LOGFONTA lf = FontOfHeight(c.height);
        paint.SetFontIndirect(&lf);
        EXPECT_EQ(FontInfo(paint.GetFont()).lfHeight, c.height);
        EXPECT_EQ(FontInfo(paint.GetFont()).lfWeight, FW_BOLD);
        const LOGFONTA v = FontInfo(paint.GetVerticalFont());
        EXPECT_EQ(v.lfHeight, c.vertical);
        // GDI counts in tenths of a degree: the line of text is turned by 270 degrees.
        EXPECT_EQ(v.lfEscapement, 2700);
        EXPECT_EQ(v.lfOrientation, 900);
        EXPECT_EQ(FontInfo(paint.GetVerticalBoldFont()).lfWeight, FW_BOLD);
    }
}

// The header takes the largest of what the button, the icon and the item metrics need.
TEST(CXTPTabPaintManagerTest, HeaderHeightCoversIcons)
{
    TestTabStrip strip;
    const int button = strip.paint.GetAppearanceSet()->GetButtonHeight();
    // 20 is the icon's 16 plus 4.
    EXPECT_EQ(strip.paint.GetAppearanceSet()->GetHeaderHeight(&strip), std::max(button, 20));
    strip.paint.m_buttonMargin.SetRect(0, 3, 0, 4);
    strip.paint.m_iconSize = CSize(24, 16);
    // The margins add 3 + 4 = 7 to both candidates. 35 is 24 + 4 + 7, so the icon's cx of 24 is
    // what counts here and not its cy of 16.
    EXPECT_EQ(strip.paint.GetAppearanceSet()->GetHeaderHeight(&strip), std::max(button + 7, 35));
    strip.paint.m_showIcons = FALSE;
    // With icons off, the 60 from the metrics wins and is taken as it is, without the button
    // margins added.
    strip.SetItemMetrics(CSize(70, 18), CSize(0, 60), CSize(0, 0));
    EXPECT_EQ(strip.paint.GetAppearanceSet()->GetHeaderHeight(&strip), 60);
}

// The strip is square, so the same numbers hold on all four sides. The expected rectangles are
// built for the top case in terms of leading and trailing edges, and the geometry helpers turn
// them to the side under test.
TEST(CXTPTabPaintManagerTest, LayoutPlacesItemsAndClient)
{
    struct Case {
        int position;
    } cases[] = {{kTabPositionTop}, {kTabPositionBottom}, {kTabPositionLeft}, {kTabPositionRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TestTabStrip strip(CRect(0, 0, 300, 300));
        strip.paint.SetPosition(c.position);
        strip.AddItems(3);
        const int h = strip.paint.GetAppearanceSet()->GetHeaderHeight(&strip);
        // Property page margins: leading 2, tab side 3, trailing 6.
        RECT band = TabItemBand(strip.rect, c.position, 3, h);
        for (int i = 0; i < 3; ++i) {
            CRect expected = band;
            // Items follow each other without a gap: 2 to 72, 72 to 142 and 142 to 212.
            SetTabLeadingEdge(expected, c.position, 2 + 70 * i);
            SetTabTrailingEdge(expected, c.position, 72 + 70 * i);
            EXPECT_EQ(strip.GetItem(i)->GetRect(), expected) << i;
        }
        // The header band is as deep as the items plus the 3 on the tab side, and ends one pixel
        // short of the strip, at 299.
        CRect header = TabHeaderBand(strip.rect, c.position, h + 3);
        SetTabTrailingEdge(header, c.position, 299);
        EXPECT_EQ(strip.m_headerRect, header);
        CRect client = TabClientBand(strip.rect, TabHeaderBand(strip.rect, c.position, h + 3),
                                     c.position);
        // What the header leaves over is the client, less the frame of 2 on each side.
        client.DeflateRect(2, 2);
        EXPECT_EQ(strip.m_clientRect, client);
        EXPECT_EQ(strip.m_controlRect, strip.rect);
    }
}

// Without items the header gives no room away: the client is the whole strip, although a header
// rectangle is still computed.
TEST(CXTPTabPaintManagerTest, EmptyStripLeavesTheWholeClient)
{
    TestTabStrip strip;
    strip.Reposition();
    EXPECT_EQ(strip.m_clientRect, strip.rect);
    EXPECT_FALSE(strip.m_headerRect.IsRectEmpty());
    // A static frame keeps its inset even when there are no items, so the client is smaller than
    // the strip again.
    strip.paint.m_staticFrame = TRUE;
    strip.Reposition();
    EXPECT_EQ(strip.m_clientRect, CRect(2, 1, 298, 38));
}

// Each expected value is the frame's own width plus the client margin of 1. The border takes 2 on
// all sides, the single line takes 2 on the tab side only, and no frame leaves just the margin.
TEST(CXTPTabPaintManagerTest, ClientFramesAndMargins)
{
    struct Case {
        int frame;
        CRect deflate;  // off the client band: leading, tab side, trailing, far
    } cases[] = {
        {kTabClientFrameBorder, {2 + 1, 2 + 1, 2 + 1, 2 + 1}},
        {kTabClientFrameSingleLine, {1, 2 + 1, 1, 1}},
        {kTabClientFrameNone, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        TestTabStrip strip(CRect(0, 0, 300, 200));
        strip.paint.m_clientFrame = c.frame;
        strip.paint.m_clientMargin.SetRect(1, 1, 1, 1);
        strip.AddItems(1);
        const int h = strip.paint.GetAppearanceSet()->GetHeaderHeight(&strip);
        CRect client = TabClientBand(strip.rect, TabHeaderBand(strip.rect, 0, h + 3), 0);
        client.DeflateRect(&c.deflate);
        EXPECT_EQ(strip.m_clientRect, client);
    }
}

// Sets the lengths by hand and calls the shrinking step directly, since a layout in between would
// compute the lengths anew.
TEST(CXTPTabPaintManagerTest, ShrinkItemsFitsTheManagersItems)
{
    struct Case {
        std::vector<int> lengths;
        int available;
        std::vector<int> expected;
    } cases[] = {
        {{100, 60, 40}, 150, {55, 55, 40}},
        // A hidden item's 0 takes part but is never the one cut.
        {{0, 90, 30}, 100, {0, 70, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        TestTabStrip strip;
        strip.AddItems(static_cast<int>(c.lengths.size()));
        for (size_t i = 0; i < c.lengths.size(); ++i)
            strip.GetItem(static_cast<int>(i))->SetLength(c.lengths[i]);
        strip.paint.ShrinkItems(&strip, c.available);
        std::vector<int> lengths;
        for (CXTPTabManagerItem* item : strip.Items())
            lengths.push_back(item->GetLength());
        EXPECT_EQ(lengths, c.expected);
    }
}

// Five items of 70 need 350, but only 200 - 2 - 6 = 192 lies between the margins. This layout
// shortens the items until they fit, so there is nothing to scroll and the arrows stay away.
TEST(CXTPTabPaintManagerTest, SizeToFitShowsNoArrows)
{
    TestTabStrip strip(CRect(0, 0, 200, 40));
    strip.paint.SetLayout(kTabLayoutSizeToFit);
    strip.AddItems(5);
    int total = 0;
    for (CXTPTabManagerItem* item : strip.Items())
        total += item->GetLength();
    EXPECT_LE(total, 200 - 2 - 6);
    EXPECT_TRUE(strip.FindNavigateButton(kTabNavigateRight)->GetRect().IsRectEmpty());
    EXPECT_TRUE(strip.FindNavigateButton(kTabNavigateLeft)->GetRect().IsRectEmpty());
}

// Unselected items shrink to icon size whatever their captions are. The selected one gets the
// length of the widest caption even if its own is short, so the total stays the same when the
// selection moves between the first and the third item.
TEST(CXTPTabPaintManagerTest, CompressedItemsShowOnlyTheSelectedCaption)
{
    TestTabStrip strip;
    strip.paint.SetLayout(kTabLayoutCompressed);
    strip.paint.m_buttonMargin.SetRect(3, 0, 4, 0);
    strip.AddItems(3);
    strip.GetItem(2)->SetCaption("A considerably longer caption");
    strip.SetSelectedItem(strip.GetItem(0));
    // No icon, yet the icon's width counts: 16 + 8 + margins 7.
    EXPECT_EQ(strip.GetItem(1)->GetLength(), 31);
    EXPECT_EQ(strip.GetItem(2)->GetLength(), 31);
    // The selected item is as long as the widest caption of all.
    strip.SetSelectedItem(strip.GetItem(2));
    // Measured with the long caption's own item selected, then used as the expected length for the
    // short one.
    const int longest = strip.GetItem(2)->GetLength();
    strip.SetSelectedItem(strip.GetItem(0));
    EXPECT_EQ(strip.GetItem(0)->GetLength(), longest);
    EXPECT_GT(longest, 31 + 40);
}

// Six items need 420 in 200. Selecting the last scrolls just as far as needed to show it whole
// inside the header, and selecting the first brings the offset back to 0.
TEST(CXTPTabPaintManagerTest, SelectionScrollsIntoViewAndSpaceScrollsBack)
{
    TestTabStrip strip(CRect(0, 0, 200, 40));
    strip.AddItems(6);
    CXTPTabManagerItem* last = strip.GetItem(5);
    strip.SetSelectedItem(last);
    EXPECT_LT(strip.GetScrollOffset(), 0);
    EXPECT_LE(last->GetRect().right, strip.m_headerRect.right);
    EXPECT_GE(last->GetRect().left, strip.m_headerRect.left);

    strip.SetSelectedItem(strip.GetItem(0));
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    EXPECT_EQ(strip.GetItem(0)->GetRect().left, 2);

    strip.SetSelectedItem(last);
    ASSERT_LT(strip.GetScrollOffset(), 0);
    // With 600 there is room for all items. The old negative offset would leave a gap at the end,
    // so the layout has to take it back.
    strip.rect = CRect(0, 0, 600, 40);
    strip.Reposition();
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    EXPECT_TRUE(strip.FindNavigateButton(kTabNavigateRight)->GetRect().IsRectEmpty());
}

// Each state colour has its own red value, 1 to 5, so the value read back names the branch taken.
// The order of precedence is disabled, then an inactive strip, then selected, then normal.
TEST(CXTPTabPaintManagerTest, TextColourByItemState)
{
    TestTabStrip strip;
    strip.paint.m_hotTracking = TRUE;
    strip.AddItems(4);
    PM::CColorSet* set = strip.paint.GetColorSet();
    set->TextNormal.SetCustomValue(RGB(1, 0, 0));
    set->TextSelected.SetCustomValue(RGB(2, 0, 0));
    set->TextHighlight.SetCustomValue(RGB(3, 0, 0));
    set->TextDisabled.SetCustomValue(RGB(4, 0, 0));
    set->TextInactive.SetCustomValue(RGB(5, 0, 0));
    strip.SetSelectedItem(strip.GetItem(1));
    strip.GetItem(3)->SetEnabled(FALSE);
    DibSurface s(4, 4);
    const auto colourOf = [&](int i) {
        // Only sets the text colour of the context; nothing is drawn, which is why a surface of 4
        // by 4 is enough.
        set->SetTextColor(&s.dc, strip.GetItem(i));
        return ::GetTextColor(s.dc);
    };
    EXPECT_EQ(colourOf(0), RGB(1, 0, 0));
    EXPECT_EQ(colourOf(1), RGB(2, 0, 0));
    EXPECT_EQ(colourOf(3), RGB(4, 0, 0));
    strip.SetActive(FALSE);
    EXPECT_EQ(colourOf(0), RGB(5, 0, 0));
    EXPECT_EQ(colourOf(1), RGB(5, 0, 0));
    // The disabled item keeps its own colour in the inactive strip as well.
    EXPECT_EQ(colourOf(3), RGB(4, 0, 0));

    // Item colours: the palette instead of the set's faces.
    EXPECT_EQ(set->GetItemColor(strip.GetItem(1)), COLORREF(set->ButtonSelected));
    // From here the item's palette entry replaces the set's face, for the selected item too.
    strip.paint.m_itemColors = TRUE;
    EXPECT_EQ(set->GetItemColor(strip.GetItem(1)), RGB(255, 219, 117));
}

// A flat tab and the client share one line of pixels. The selected face must cover it so that tab
// and page look joined, while the other tabs leave it visible.
TEST(CXTPTabPaintManagerTest, FlatTabCoversTheClientLineUnderTheSelectedTabOnly)
{
    struct Case {
        int position;
        int frame;
    } cases[] = {
        {kTabPositionTop, kTabClientFrameBorder},
        {kTabPositionTop, kTabClientFrameSingleLine},
        {kTabPositionBottom, kTabClientFrameSingleLine},
        {kTabPositionBottom, kTabClientFrameBorder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position * 10 + c.frame);
        ProbeStrip p(kTabAppearancePropertyPageFlat, c.position, 1);
        p.strip.paint.m_clientFrame = c.frame;
        p.Draw();

        // The client line runs along the items' far side, inside their rectangles.
        const CRect r1 = p.Item(1);
        // The far side is the last row of the items for a top strip and the first row for a bottom
        // one. Bottom edges are exclusive, hence the - 1.
        const int line = c.position == kTabPositionTop ? r1.bottom - 1 : r1.top;
        EXPECT_EQ(p.Pixel(r1.CenterPoint().x, line), kRed);
        EXPECT_EQ(p.Pixel(p.Item(0).CenterPoint().x, line), kBlue);
        EXPECT_EQ(p.Pixel(p.Item(2).CenterPoint().x, line), kBlue);
        // Beyond the items the line goes on.
        EXPECT_EQ(p.Pixel(280, line), kBlue);
        // Faces: selected red, others green, under a blue outline on the tab side.
        const int face = r1.CenterPoint().y;
        // To the side of the centre, clear of the caption, whose pixels would hide the face
        // colour.
        EXPECT_EQ(p.Pixel(r1.CenterPoint().x + 20, face), kRed);
        EXPECT_EQ(p.Pixel(p.Item(2).right - 5, face), kGreen);
        const int outline = c.position == kTabPositionTop ? r1.top : r1.bottom - 1;
        EXPECT_EQ(p.Pixel(r1.CenterPoint().x, outline), kBlue);
        // Neighbours share the border between them.
        EXPECT_EQ(p.Pixel(r1.right, face), kBlue);
    }
}

// A line covers its start but not its end point, as with LineTo in GDI. Callers that need the last
// pixel must go one further.
TEST(CXTPTabPaintManagerTest, ColourLinesKeepThePenAndSkipNoColour)
{
    DibSurface s(20, 20);
    s.dc.FillSolidRect(CRect(0, 0, 20, 20), kPaper);
    // Kept to compare handles: each call has to select the old pen again before it deletes its
    // own, or the context would be left with a dead one.
    const HGDIOBJ pen = ::GetCurrentObject(s.dc.m_hDC, OBJ_PEN);
    struct Case {
        COLORREF colour;
        POINT from, to;
        POINT on, after;  // a point the line covers, and the end point it leaves out
    } cases[] = {
        {kRed, {2, 3}, {12, 3}, {7, 3}, {12, 3}},
        {kBlue, {5, 6}, {5, 16}, {5, 10}, {5, 16}},
        {kGreen, {8, 8}, {14, 14}, {11, 11}, {14, 14}},
    };
    for (const Case& c : cases) {
        PM::CAppearanceSet::DrawColorLine(&s.dc, c.colour, c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(s.Pixel(c.from.x, c.from.y), c.colour);
        EXPECT_EQ(s.Pixel(c.on.x, c.on.y), c.colour);
        EXPECT_EQ(s.Pixel(c.after.x, c.after.y), kPaper);
        EXPECT_EQ(::GetCurrentObject(s.dc.m_hDC, OBJ_PEN), pen);
    }
    // The value means "do not draw" and must not be passed on as a colour, so the row stays paper.
    PM::CAppearanceSet::DrawColorLine(&s.dc, kXTPColorNone, 0, 18, 19, 18);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(s.Pixel(x, 18), kPaper) << x;
}

// The selected tab shows its face down to the last row, open towards the client. An unselected one
// is closed there by the blue line.
TEST(CXTPTabPaintManagerTest, FlatFrames)
{
    ProbeStrip p(kTabAppearanceFlat, kTabPositionTop, 0);
    p.Draw();
    // Right and bottom are exclusive, so the last pixels of an item are at right - 1 and bottom -
    // 1.
    const CRect r0 = p.Item(0), r2 = p.Item(2);
    EXPECT_EQ(p.Pixel(r0.left, r0.CenterPoint().y), kBlue);
    EXPECT_EQ(p.Pixel(r0.left + 3, r0.CenterPoint().y), kRed);
    EXPECT_EQ(p.Pixel(r2.right - 3, r2.CenterPoint().y), kGreen);
    // The selected tab's frame falls below the header's clip; the others close on the line.
    EXPECT_EQ(p.Pixel(r0.left + 3, r0.bottom - 1), kRed);
    EXPECT_EQ(p.Pixel(r2.left + 3, r2.bottom - 1), kBlue);
}

// The selected tab is raised by two edges of different colours: the frame highlight at the left
// and the selected text colour at the right.
TEST(CXTPTabPaintManagerTest, VisualStudioFrames)
{
    ProbeStrip p(kTabAppearanceVisualStudio, kTabPositionTop, 0);
    // Set after the strip is built and read at drawing time, so no new layout is needed.
    p.Colors()->FrameHighlight.SetCustomValue(RGB(250, 250, 250));
    p.Colors()->TextSelected.SetCustomValue(RGB(5, 5, 5));
    p.Draw();
    const CRect r0 = p.Item(0), r1 = p.Item(1);
    EXPECT_EQ(p.Pixel(r0.left, r0.CenterPoint().y), RGB(250, 250, 250));
    EXPECT_EQ(p.Pixel(r0.right - 1, r0.CenterPoint().y), RGB(5, 5, 5));
    EXPECT_EQ(p.Pixel(r0.left + 5, r0.CenterPoint().y), kRed);
    // Unselected tabs: a separator after each on the header face.
    EXPECT_EQ(p.Pixel(r1.right, r1.CenterPoint().y), kBlue);
    // The separator is shorter than the tab: one pixel below the top edge the same column still
    // shows the header's grey.
    EXPECT_EQ(p.Pixel(r1.right, r1.top + 1), kGrey);
}

// The pressed face mixes two system colours pixel by pixel. Where both are the same there is no
// pattern to see, so the test is skipped.
TEST(CXTPTabPaintManagerTest, StateButtonsCheckerForTheDefaultSet)
{
    TestTabStrip strip(CRect(0, 0, 300, 60));
    strip.paint.SetAppearance(kTabAppearanceStateButtons);
    // This look starts with another colour set, so the default one is chosen afterwards; the
    // reverse order would undo the choice.
    strip.paint.SetColor(kTabColorSetDefault);
    strip.AddItems(2);
    strip.SetSelectedItem(strip.GetItem(0));
    const COLORREF face = GetXtremeColor(15), light = GetXtremeColor(20);
    if (face == light)
        GTEST_SKIP() << "button face and highlight are the same colour here";
    DibSurface s(300, 60);
    strip.Draw(&s.dc);
    const CRect r = strip.GetItem(0)->GetRect();
    // Left of the caption, which starts 6 in.
    const int y = r.top + 2;
    // Runs over left + 1 to left + 4 and also reads one pixel further, left + 5, which is still
    // before the caption.
    for (int x = r.left + 1; x < r.left + 5; ++x) {
        SCOPED_TRACE(x);
        const COLORREF a = s.Pixel(x, y), b = s.Pixel(x + 1, y), below = s.Pixel(x, y + 1);
        EXPECT_TRUE(a == face || a == light) << RgbText(a);
        // Different from both the right and the lower neighbour, with only two colours allowed:
        // that makes a checkerboard and rules out stripes.
        EXPECT_NE(a, b);
        EXPECT_NE(a, below);
    }
    // Framed 16 (top left) and 20 (bottom right).
    EXPECT_EQ(s.Pixel(r.left, r.CenterPoint().y), GetXtremeColor(16));
    EXPECT_EQ(s.Pixel(r.right - 1, r.CenterPoint().y), GetXtremeColor(20));
}

// The selected tab is drawn larger than its layout rectangle and reaches over its neighbours and
// over the client's top line.
TEST(CXTPTabPaintManagerTest, PropertyPageSelectedTabJoinsTheClient)
{
    ProbeStrip p(kTabAppearancePropertyPage, kTabPositionTop, 1);
    p.Colors()->TabHighlight.SetCustomValue(RGB(250, 250, 250));
    p.Colors()->TabDarkShadow.SetCustomValue(RGB(5, 5, 5));
    p.Colors()->TabShadow.SetCustomValue(RGB(100, 100, 100));
    p.Draw();
    const CRect r1 = p.Item(1), r2 = p.Item(2);
    // The client frame's light top line is covered by the selected face only.
    EXPECT_EQ(p.Pixel(r1.CenterPoint().x, r1.bottom - 1), kRed);
    EXPECT_EQ(p.Pixel(r2.CenterPoint().x, r2.bottom - 1), RGB(250, 250, 250));
    // The selected tab grows two pixels up and sideways: its light edge left of its rectangle.
    EXPECT_EQ(p.Pixel(r1.left - 2, r1.CenterPoint().y), RGB(250, 250, 250));
    EXPECT_EQ(p.Pixel(r1.CenterPoint().x, r1.top - 2), RGB(250, 250, 250));
    // An unselected tab is closed at the right by two lines, the dark one outside and the softer
    // one just inside it.
    EXPECT_EQ(p.Pixel(r2.right - 1, r2.CenterPoint().y), RGB(5, 5, 5));
    EXPECT_EQ(p.Pixel(r2.right - 2, r2.CenterPoint().y), RGB(100, 100, 100));
}

// Five looks on four sides. Item 1 is selected and item 2 is not, so each picture is probed for
// both kinds of face.
TEST(CXTPTabPaintManagerTest, EveryLookFillsItsFacesOnEverySide)
{
    struct Case {
        int appearance;
        COLORREF normalFace;  // the selected face is always ButtonSelected
    } cases[] = {
        {kTabAppearancePropertyPage, kGreen},
        {kTabAppearancePropertyPageSelected, kGrey},  // content only, on the header face
        {kTabAppearancePropertyPageFlat, kGreen},
        {kTabAppearanceVisualStudio, kGrey},
        {kTabAppearanceFlat, kGreen},
    };
    for (const Case& c : cases) {
        for (int position = kTabPositionTop; position <= kTabPositionRight; ++position) {
            // Tens give the look and the last digit the side, so a failure names its case.
            SCOPED_TRACE(c.appearance * 10 + position);
            // Square, with room for three items along any side.
            ProbeStrip p(c.appearance, position, 1, CRect(0, 0, 320, 320));
            p.Draw();
            // Three pixels along from the leading edge, before any caption, across the middle.
            const auto probe = [&](int i) {
                const CRect r = p.Item(i);
                // The leading edge is at the left for horizontal strips and at the top for
                // vertical ones.
                return IsHorizontalTabPosition(position) ? p.Pixel(r.left + 3, r.CenterPoint().y)
                                                         : p.Pixel(r.CenterPoint().x, r.top + 3);
            };
            EXPECT_EQ(probe(1), kRed) << RgbText(probe(1));
            EXPECT_EQ(probe(2), c.normalFace) << RgbText(probe(2));
        }
    }
}

namespace {

// Whether two surfaces of one size hold the same pixels.
bool SamePixels(const DibSurface& a, const DibSurface& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// The item content of a one-item strip at position, drawn into a fresh surface.
std::unique_ptr<DibSurface> DrawContent(const char* caption, int position, BOOL noPrefix)
{
    TestTabStrip strip(CRect(0, 0, 200, 200));
    strip.paint.SetPosition(position);
    strip.paint.m_noPrefix = noPrefix;
    strip.AddItems(1);
    strip.GetItem(0)->SetCaption(caption);
    auto s = std::make_unique<DibSurface>(200, 200);
    s->dc.FillSolidRect(CRect(0, 0, 200, 200), kPaper);
    // Without this the text would paint its own background over the paper, and the comparison
    // would depend on that colour too.
    s->dc.SetBkMode(TRANSPARENT);
    // A tall, narrow room of 40 by 180, given directly instead of the item's laid-out rectangle,
    // so each caption is drawn in the same place whatever its length.
    CRect r(20, 10, 60, 190);
    strip.paint.DrawItemContent(&s->dc, strip.GetItem(0), r, TRUE);
    return s;
}

}  // namespace

TEST(CXTPTabPaintManagerTest, VerticalCaptionsStripAmpersands)
{
    // With prefixes on, a vertical caption shows "&&" as one ampersand and no mnemonic mark.
    const auto marked = DrawContent("A&&B &Cd", kTabPositionLeft, FALSE);
    const auto plain = DrawContent("A&B Cd", kTabPositionLeft, TRUE);
    // "A&&B &Cd" with prefixes must give the same picture as "A&B Cd" taken literally.
    EXPECT_TRUE(SamePixels(*marked, *plain));
    // The counter-check: taken literally, the marked text shows all its ampersands. It has to
    // differ, which proves that the comparison notices them.
    const auto raw = DrawContent("A&&B &Cd", kTabPositionLeft, TRUE);
    EXPECT_FALSE(SamePixels(*raw, *plain));
}

// Draws the same text twice, once by DrawTextEllipsis and once by the expected route, and compares
// the surfaces. Ordinary text must be cut by EllipsisInMiddle, and a path the way the system's own
// path ellipsis does it.
TEST(CXTPTabPaintManagerTest, OwnEllipsisCutsTheMiddleInTheDcFont)
{
    struct Case {
        const char* text;
        UINT systemFlag;  // what the cut must look like
    } cases[] = {
        {"Tone mapping presets and more", 0},
        {"C:\\Photos\\Holiday\\bracketed set", DT_PATH_ELLIPSIS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CRect room(0, 0, 70, 20);
        DibSurface own(80, 20), expected(80, 20);
        own.dc.FillSolidRect(CRect(0, 0, 80, 20), kPaper);
        expected.dc.FillSolidRect(CRect(0, 0, 80, 20), kPaper);
        PM::DrawTextEllipsis(&own.dc, c.text, room, DT_SINGLELINE | DT_NOPREFIX);
        // A copy, because DrawText takes a rectangle it may write to.
        CRect r = room;
        if (c.systemFlag) {
            expected.dc.DrawText(c.text, &r, DT_SINGLELINE | DT_NOPREFIX | c.systemFlag);
        } else {
            // Measures in the font selected in the context, so the cut fits what will be drawn
            // there. Any other font would move the place of the cut.
            struct DcMeasure : ITabTextMeasure {
                CDC* dc;
                int TextWidth(const CString& t) override
                {
                    return dc->GetTextExtent(t, t.GetLength()).cx;
                }
            } measure;
            measure.dc = &expected.dc;
            const CString cut = EllipsisInMiddle(c.text, room.Width(), measure);
            // Both ends of the text stay, the middle goes.
            EXPECT_GT(cut.Find("..."), 0);
            EXPECT_STREQ(cut.Right(1), "e");
            EXPECT_LT(cut.GetLength(), CString(c.text).GetLength());
            expected.dc.DrawText(cut, &r, DT_SINGLELINE | DT_NOPREFIX);
        }
        EXPECT_TRUE(SamePixels(own, expected));
    }
}

// Tab strips in the looks the program uses, for a person to look at.
namespace {

// Builds its strips once in the constructor and paints them all from WM_PAINT. The test reads the
// same strips to know where to look in the captured picture.
class TabGallery : public NotificationRecorder {
public:
    struct Strip {
        int appearance, colours, position;
        RECT rect;
    };
    // Each horizontal strip lies in a row of 64 with 6 free above and below: the second one runs
    // from 70 to 122.
    static constexpr int kRow = 64;
    // The last strip ends at 508, leaving the same 8 at the right as at the left.
    static constexpr int kWidth = 516;
    // The vertical strips use the full height of the five rows, 320 less 6 at both ends.
    static constexpr int kHeight = kRow * 5;
    // Five horizontal strips, then two vertical ones of the auto-hide kind at the right.
    static constexpr Strip kStrips[] = {
        {kTabAppearancePropertyPage, kTabColorSetDefault, kTabPositionTop, {8, 6, 352, kRow - 6}},
        {kTabAppearancePropertyPageFlat, kTabColorSetDefault, kTabPositionTop,
         {8, kRow + 6, 352, 2 * kRow - 6}},
        {kTabAppearancePropertyPageFlat, kTabColorSetOffice2003, kTabPositionBottom,
         {8, 2 * kRow + 6, 352, 3 * kRow - 6}},
        {kTabAppearanceVisualStudio, kTabColorSetVisualStudio, kTabPositionTop,
         {8, 3 * kRow + 6, 352, 4 * kRow - 6}},
        {kTabAppearanceFlat, kTabColorSetVisualStudio, kTabPositionBottom,
         {8, 4 * kRow + 6, 352, 5 * kRow - 6}},
        {kTabAppearancePropertyPageFlat, kTabColorSetOffice2003, kTabPositionLeft,
         {360, 6, 430, kHeight - 6}},
        {kTabAppearanceFlat, kTabColorSetVisualStudio, kTabPositionRight,
         {438, 6, 508, kHeight - 6}},
    };

    // The base creates and shows the window before any strip exists, which is why WindowProc
    // checks for an empty list.
    TabGallery() : NotificationRecorder(kWidth, kHeight, true)
    {
        const char* captions[] = {"Files",  "HDR merge", "Tone mapping", "Effects",
                                  "Layers", "Alignment", "Presets"};
        for (const Strip& each : kStrips) {
            auto strip = std::make_unique<TestTabStrip>(each.rect);
            strip->paint.SetLayout(kTabLayoutContent);
            // The appearance goes before the colours because it brings a colour set of its own.
            strip->paint.SetAppearance(each.appearance);
            strip->paint.SetColor(each.colours);
            strip->paint.SetPosition(each.position);
            // More than the room holds: the scroll arrows show.
            for (const char* caption : captions)
                strip->AddItem(-1)->SetCaption(caption);
            // One disabled and one selected item show those states in each look.
            strip->GetItem(3)->SetEnabled(FALSE);
            strip->SetSelectedItem(strip->GetItem(1));
            strips.push_back(std::move(strip));
        }
    }

    // Owned by the window and destroyed with it; a test must not keep a strip's pointer any
    // longer.
    std::vector<std::unique_ptr<TestTabStrip>> strips;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_PAINT || strips.empty())
            return NotificationRecorder::WindowProc(msg, wParam, lParam);
        // Constructed even before looking at the strips, since it is what marks the window as
        // painted. Otherwise WM_PAINT would come again and again.
        CPaintDC dc(this);
        dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(255, 255, 255));
        for (auto& strip : strips)
            strip->Draw(&dc);
        return 0;
    }
};

}  // namespace

// A rough automatic check with an optional picture. It asks only that each strip has painted its
// selected face and overflows, while the exact pixels are left to the tests above.
TEST(CXTPTabPaintManagerTest, GalleryOfLooks)
{
    TabGallery gallery;
    // Lets the window handle its waiting paint messages before its client area is captured.
    PumpPending();
    std::unique_ptr<DibSurface> shot = CaptureClient(gallery);
    // Every strip drew: each selected face differs from the white page.
    for (auto& strip : gallery.strips) {
        const CRect r = strip->GetSelectedItem()->GetRect();
        // Four pixels in from the leading edge, ahead of the caption, on whichever side the strip
        // lies.
        const CPoint face = IsHorizontalTabPosition(strip->GetPosition())
                                ? CPoint(r.left + 4, r.CenterPoint().y)
                                : CPoint(r.CenterPoint().x, r.top + 4);
        EXPECT_NE(shot->Pixel(face.x, face.y), RGB(255, 255, 255));
        // An empty rectangle would mean that the captions fit and the gallery no longer shows the
        // arrows.
        EXPECT_FALSE(strip->FindNavigateButton(kTabNavigateRight)->GetRect().IsRectEmpty());
    }
    // The picture is saved only on request, so an ordinary run neither waits the extra 200 ms nor
    // writes a file.
    if (std::getenv("ZELIM_SCREENSHOT_DIR")) {
        // Wine hands window pixels to the display from its message loop: let it, so the
        // screen holds the whole picture before it is read back.
        PumpUntil([] { return false; }, 200);
        SaveScreenshot(gallery, "tab-strips");
    }
}
