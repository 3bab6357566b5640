// The paint manager under Wine: the global instance and theme factory, the colour table, the
// fonts (Marlett, Tahoma and its fallback), text measuring, the drawing helpers and the popup
// animations read back frame by frame.
#include "tests/toolkit/commandbars/paint/PaintTestSupport.h"

#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"
#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"
#include "toolkit/commandbars/paint/CXTPWhidbeyTheme.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The record is zeroed first, so if GetObjectA fails the caller sees an empty face name and a
// height of 0, and the comparison fails instead of reading stray memory.
LOGFONTA FontOf(CFont* font)
{
    LOGFONTA lf{};
    ::GetObjectA(font->GetSafeHandle(), sizeof(lf), &lf);
    return lf;
}

// Denies every font, which drives the theme onto its fallback faces whatever is installed.
BOOL NoFontExists(const char*)
{
    return FALSE;
}

// Puts an answer of the test's own in place of the font lookup until the block ends. The lookup
// counts while fonts are being built, so SetFonts has to be called inside the block.
struct FontExistsScope {
    explicit FontExistsScope(FontExistsProc proc) : old(SetFontExistsOverride(proc)) {}
    ~FontExistsScope() { SetFontExistsOverride(old); }
    FontExistsProc old;
};

// Records each sleep between animation frames and runs a probe on it.
std::vector<DWORD>* g_sleeps = nullptr;
// Both pointers lead into the SleepRecorder on the running test's stack and are null when there is
// none.
std::function<void()>* g_onSleep = nullptr;
// Notes the requested time and returns without sleeping. A test must assign onSleep before it
// starts an animation, because calling an empty std::function throws.
void RecordSleep(DWORD ms)
{
    if (g_sleeps)
        g_sleeps->push_back(ms);
    if (g_onSleep)
        (*g_onSleep)();
}

// Only one recorder may exist at a time: the destructor sets the globals to null and does not
// bring back an earlier recorder's pointers.
struct SleepRecorder {
    SleepRecorder()
    {
        // The pointers are set before the sleeper is installed and cleared after it is removed, so
        // RecordSleep never sees half of the pair.
        g_sleeps = &sleeps;
        g_onSleep = &onSleep;
        old = XTPSetAnimationSleeper(RecordSleep);
    }
    ~SleepRecorder()
    {
        XTPSetAnimationSleeper(old);
        g_sleeps = nullptr;
        g_onSleep = nullptr;
    }
    std::vector<DWORD> sleeps;
    std::function<void()> onSleep;
    XTPAnimationSleeper old;
};

// A source image whose pixel (x, y) is RGB(x, y, 200).
std::unique_ptr<DibSurface> CoordinateImage(int w, int h)
{
    // Since the colour holds the coordinates, a pixel read from the target tells which source
    // pixel landed there. Red and green hold one byte each, so width and height may not exceed
    // 256.
    auto s = std::make_unique<DibSurface>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ::SetPixelV(s->dc, x, y, RGB(x, y, 200));
    return s;
}

}  // namespace

struct XTPPaintManagerTestAccess {
    // Returns a pointer to the manager's own font member. SetFonts changes what it refers to, so
    // the tests copy the record out with FontOf before going on.
    static CFont* VerticalFont(CXTPPaintManager& manager, BOOL bold)
    {
        return bold ? &manager.m_fontVertBold : &manager.m_fontVert;
    }
    // The system's menu face may be Tahoma already: tests start from a manager that has not
    // seen it.
    static void ForgetTahoma(CXTPPaintManager& manager) { manager.m_tahomaSeen = FALSE; }
};

TEST(CXTPPaintManagerTest, FactoryMakesEachThemeAndUnknownNumbersTheDefault)
{
    PaintManagerScope scope;
    // The scope must start without an instance. Otherwise the checks below could pass on a manager
    // left by another test.
    EXPECT_EQ(XTPPaintManager(), nullptr);
    struct Case {
        int number;
        int family;
        const std::type_info& type;
    };
    // The number asked for and the class made are separate things: 6, 7 and 99 all give the
    // default theme of family 1, yet GetThemeNumber still reports 6, 7 or 99. Number 4 has a class
    // of its own but shares family 2 with number 2.
    const Case cases[] = {
        {0, 0, typeid(CXTPOfficeTheme)},      {1, 1, typeid(CXTPDefaultTheme)},
        {2, 2, typeid(CXTPOffice2003Theme)},  {4, 2, typeid(CXTPWhidbeyTheme)},
        {6, 1, typeid(CXTPDefaultTheme)},     {7, 1, typeid(CXTPDefaultTheme)},
        {99, 1, typeid(CXTPDefaultTheme)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        CXTPPaintManager* made = CXTPPaintManager::SetTheme(c.number);
        ASSERT_EQ(XTPPaintManager(), made);
        // typeid on the dereferenced pointer gives the class of the object itself, not the base
        // class the pointer is declared with.
        EXPECT_EQ(typeid(*made), c.type);
        EXPECT_EQ(made->GetThemeFamily(), c.family);
        EXPECT_EQ(made->GetThemeNumber(), c.number);
        EXPECT_EQ(made->IsFlatStyle(), c.family != 1);
    }
    auto* custom = new CXTPOfficeTheme;
    // The global instance takes over the reference from new, so the test must not release it. A
    // theme handed in this way reports number 5.
    CXTPPaintManager::SetCustomTheme(custom);
    EXPECT_EQ(XTPPaintManager(), custom);
    EXPECT_EQ(custom->GetThemeNumber(), 5);
    // Replacing the instance releases the old one: its reference count ends it.
    custom->InternalAddRef();
    // The extra reference keeps the old theme alive so that its count can be read: two references
    // before, one after the instance is replaced, and the test's own release then ends it.
    CXTPPaintManager::SetTheme(1);
    EXPECT_EQ(custom->GetRefCount(), 1u);
    custom->InternalRelease();
    CXTPPaintManager::ReleaseInstance();
    EXPECT_EQ(XTPPaintManager(), nullptr);
}

TEST(CXTPPaintManagerTest, ColoursCopyTheTableAndKeepOverrides)
{
    CXTPDefaultTheme theme;
    // 58 is not taken as an index into the table: it comes back as the colour value 58, just as
    // 0x00FF8040 does on the next line.
    EXPECT_EQ(theme.GetColor(58), 58u);
    EXPECT_EQ(theme.GetColor(0x00FF8040), 0x00FF8040u);
    EXPECT_EQ(theme.GetColor(COLOR_3DFACE), CXTPColorManager::Instance()->GetColor(COLOR_3DFACE));
    theme.SetCustomColor(COLOR_3DFACE, RGB(9, 8, 7));
    EXPECT_EQ(theme.GetColor(COLOR_3DFACE), RGB(9, 8, 7));
    // 15 is COLOR_3DFACE, the entry overridden just above, and 30 has no override. The same call
    // therefore shows both a hidden and a visible change.
    const UINT indices[] = {15, 30};
    const COLORREF colours[] = {RGB(1, 1, 1), RGB(2, 2, 2)};
    theme.SetColors(2, indices, colours);
    EXPECT_EQ(theme.GetColor(COLOR_3DFACE), RGB(9, 8, 7));  // the override still wins
    EXPECT_EQ(theme.GetColor(30), RGB(2, 2, 2));
    // A count of 0 changes nothing, even with the arrays passed. The value -1 then removes the
    // override, and the RGB(1, 1, 1) stored beneath it by the first SetColors comes to light.
    theme.SetColors(0, indices, colours);
    theme.SetCustomColor(COLOR_3DFACE, static_cast<COLORREF>(-1));
    EXPECT_EQ(theme.GetColor(COLOR_3DFACE), RGB(1, 1, 1));
    // A refresh copies the table again; overrides stay, the shadow colour is black.
    theme.SetCustomColor(COLOR_WINDOW, RGB(4, 5, 6));
    // The refresh discards the RGB(1, 1, 1) that SetColors had written for COLOR_3DFACE, while the
    // override on COLOR_WINDOW survives because overrides are kept apart from the table.
    theme.RefreshMetrics();
    EXPECT_EQ(theme.GetColor(COLOR_3DFACE), CXTPColorManager::Instance()->GetColor(COLOR_3DFACE));
    EXPECT_EQ(theme.GetColor(COLOR_WINDOW), RGB(4, 5, 6));
    EXPECT_EQ(theme.GetShadowColor(), 0u);
    EXPECT_EQ(theme.GetTextColor(), theme.GetColor(COLOR_BTNTEXT));
}

TEST(CXTPPaintManagerTest, FontsFollowTheRecordMarlettAndTheTahomaRule)
{
    // The face checks below mean something only if both fonts are installed, so the test stops
    // here when one is missing.
    ASSERT_TRUE(FontExists("Marlett"));
    ASSERT_TRUE(FontExists("Tahoma"));
    CXTPOfficeTheme theme;
    EXPECT_STREQ(FontOf(theme.GetSymbolFont()).lfFaceName, "Marlett");
    EXPECT_EQ(FontOf(theme.GetSymbolFont()).lfHeight, FontOf(theme.GetIconFont()).lfHeight);
    EXPECT_EQ(FontOf(theme.GetIconBoldFont()).lfWeight, FW_BOLD);

    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = ANSI_CHARSET;
    ::lstrcpyA(lf.lfFaceName, "Arial");
    XTPPaintManagerTestAccess::ForgetTahoma(theme);
    // TRUE permits the theme to exchange the face for Tahoma, which it does only after it has seen
    // Tahoma in an earlier record. The flag was cleared just before, so Arial has to stay.
    theme.SetFonts(&lf, TRUE);
    // Tahoma not seen yet: the face stays.
    EXPECT_STREQ(FontOf(theme.GetRegularFont()).lfFaceName, "Arial");
    EXPECT_EQ(FontOf(theme.GetRegularFont()).lfHeight, -12);
    EXPECT_EQ(FontOf(theme.GetRegularBoldFont()).lfWeight, FW_BOLD);
    {
        // The control height is the height of a blank in the regular font plus 6. The block puts
        // the old font back and releases the screen DC before the fonts are replaced again.
        CClientDC screen(static_cast<HWND>(nullptr));
        CXTPFontDC select(&screen, theme.GetRegularFont());
        EXPECT_EQ(theme.GetControlHeight(), screen.GetTextExtent(" ", 1).cy + 6);
    }

    ::lstrcpyA(lf.lfFaceName, "tahoma");
    // The lower-case name must count as Tahoma too. This call only makes the theme remember the
    // face, and the next one, asking for Arial, is the one that gets Tahoma.
    theme.SetFonts(&lf, TRUE);
    ::lstrcpyA(lf.lfFaceName, "Arial");
    theme.SetFonts(&lf, TRUE);
    EXPECT_STREQ(FontOf(theme.GetRegularFont()).lfFaceName, "Tahoma");
    // Not with fonts set by hand, nor with a far-eastern character set.
    theme.SetFonts(&lf, FALSE);
    EXPECT_STREQ(FontOf(theme.GetRegularFont()).lfFaceName, "Arial");
    lf.lfCharSet = SHIFTJIS_CHARSET;
    theme.SetFonts(&lf, TRUE);
    EXPECT_STREQ(FontOf(theme.GetRegularFont()).lfFaceName, "Arial");
    // The character set goes back to ANSI so that the missing font is the only reason left for
    // Arial to stay in the block below.
    lf.lfCharSet = ANSI_CHARSET;
    {
        // Without Tahoma installed the face stays, and the vertical face falls back too.
        FontExistsScope none(NoFontExists);
        theme.SetFonts(&lf, TRUE);
        EXPECT_STREQ(FontOf(theme.GetRegularFont()).lfFaceName, "Arial");
    }
}

TEST(CXTPPaintManagerTest, VerticalFontsTurnAndUseTheStandardFace)
{
    CXTPDefaultTheme theme;
    LOGFONTA lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    ::lstrcpyA(lf.lfFaceName, "Tahoma");
    theme.SetFonts(&lf, FALSE);
    const LOGFONTA vertical = FontOf(XTPPaintManagerTestAccess::VerticalFont(theme, FALSE));
    // Both angles are in tenths of a degree: the line of text runs at 270 degrees, which is
    // downwards, while the record gives 90 for the characters.
    EXPECT_EQ(vertical.lfEscapement, 2700);
    EXPECT_EQ(vertical.lfOrientation, 900);
    EXPECT_EQ(vertical.lfWeight, FW_NORMAL);
    EXPECT_EQ(vertical.lfHeight, -11);
    // Tahoma was seen: the turned face is the standard one with Tahoma allowed.
    CString face;
    // The expected face comes from the same helper, so the check holds whichever standard font the
    // system offers.
    GetStandardFontFaceName(face, TRUE);
    EXPECT_STREQ(vertical.lfFaceName, face);
    EXPECT_EQ(FontOf(XTPPaintManagerTestAccess::VerticalFont(theme, TRUE)).lfWeight, FW_BOLD);
    {
        // Without Arial and Tahoma the turned face is the default GUI font's.
        FontExistsScope none(NoFontExists);
        // The fonts have to be built again here, since those from the first SetFonts were chosen
        // while the lookup still found Tahoma.
        theme.SetFonts(&lf, FALSE);
        LOGFONTA gui{};
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
        EXPECT_STREQ(FontOf(XTPPaintManagerTestAccess::VerticalFont(theme, FALSE)).lfFaceName,
                     gui.lfFaceName);
    }
    // With no command bar given, the choice rests on the bold flag alone.
    EXPECT_EQ(theme.GetCommandBarFont(nullptr, FALSE), theme.GetRegularFont());
    EXPECT_EQ(theme.GetCommandBarFont(nullptr, TRUE), theme.GetRegularBoldFont());
}

TEST(CXTPPaintManagerTest, ControlTextMeasuresStrippedTextArrowAndTurns)
{
    CXTPOfficeTheme theme;
    DibSurface s(200, 60);
    // The text is measured in whatever font the DC holds, so the theme's regular font stays
    // selected for both the expected sizes and the calls.
    CXTPFontDC font(&s.dc, theme.GetRegularFont());
    const CSize plain = s.dc.GetTextExtent("Open", 4);
    const CSize blank = s.dc.GetTextExtent(" ", 1);
    struct Case {
        const char* text;
        BOOL vertical, arrow;
        CSize expected;
    };
    // The arrow adds 10 along the direction of the text, and a turn swaps the two sides
    // afterwards: a text of 30 x 13 becomes 40 x 13 with the arrow and 13 x 40 when turned. Empty
    // text measures as one blank, so it still has a height.
    const Case cases[] = {
        {"&Open", FALSE, FALSE, plain},
        {"&Open", FALSE, TRUE, CSize(plain.cx + 10, plain.cy)},
        {"&Open", TRUE, TRUE, CSize(plain.cy, plain.cx + 10)},
        {"", FALSE, FALSE, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(theme.DrawControlText(&s.dc, c.text, CRect(0, 0, 200, 60), FALSE, c.vertical,
                                        FALSE, c.arrow, FALSE),
                  c.expected);
    }
    // Drawing returns nothing, and an embossed text leaves highlight pixels right and below.
    s.dc.FillSolidRect(CRect(0, 0, 200, 60), kSentinel);
    s.dc.SetTextColor(RGB(0, 0, 0));
    s.dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(theme.DrawControlText(&s.dc, "III", CRect(0, 0, 200, 60), TRUE, FALSE, FALSE, TRUE,
                                    TRUE),
              CSize(0, 0));
    // The two colours are only counted, because where the glyph pixels fall depends on the font.
    // Finding some of each shows that the light copy and the dark text on top were both drawn.
    int highlight = 0, black = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = s.Pixel(x, y);
            highlight += c == theme.GetColor(COLOR_BTNHIGHLIGHT);
            black += c == RGB(0, 0, 0);
        }
    EXPECT_GT(highlight, 0);
    EXPECT_GT(black, 0);
}

TEST(CXTPPaintManagerTest, CheckMarkTriangleAndFramedRectLandWhereTheyShould)
{
    CXTPOfficeTheme theme;
    auto s = SentinelSurface(40, 40);
    const CRect box(0, 0, 20, 20);  // cx = 10, e = 0
    theme.DrawCheckMark(&s->dc, box, RGB(255, 0, 0), FALSE);
    EXPECT_EQ(s->Pixel(6, 9), RGB(255, 0, 0));   // (cx - 4, e + 9)
    EXPECT_EQ(s->Pixel(8, 11), RGB(255, 0, 0));  // (cx - 2, e + 11)
    EXPECT_EQ(s->Pixel(8, 12), RGB(255, 0, 0));  // second stroke
    EXPECT_EQ(s->Pixel(10, 2), kSentinel);
    // The mirrored tick gets a new surface. On the old one the first tick's pixel at (8, 11) would
    // still be there and the sentinel check would fail.
    auto r = SentinelSurface(40, 40);
    theme.DrawCheckMark(&r->dc, box, RGB(255, 0, 0), TRUE);
    EXPECT_EQ(r->Pixel(10, 11), RGB(255, 0, 0));  // (cx, e + 11) of the mirrored tick
    EXPECT_EQ(r->Pixel(8, 11), kSentinel);

    theme.Triangle(&s->dc, CPoint(20, 20), CPoint(30, 20), CPoint(25, 25), RGB(0, 0, 255));
    EXPECT_EQ(s->Pixel(25, 22), RGB(0, 0, 255));
    // At y = 24 the triangle has narrowed to about x = 24 to 26: its sides run from (20, 20) and
    // (30, 20) to the tip at (25, 25). So x = 21 lies outside.
    EXPECT_EQ(s->Pixel(21, 24), kSentinel);
    // The last two arguments are colour indices, not colours. The rectangle's right and bottom are
    // exclusive, so the frame's last pixel is (39, 39).
    theme.DrawFramedRect(&s->dc, CRect(30, 30, 40, 40), 16, 5);
    EXPECT_EQ(s->Pixel(30, 30), theme.GetColor(16));
    EXPECT_EQ(s->Pixel(39, 39), theme.GetColor(16));
    EXPECT_EQ(s->Pixel(35, 35), theme.GetColor(5));
}

TEST(CXTPPaintManagerTest, SlideAndUnfoldShowATenthFirstAndTheWholeLast)
{
    CXTPOfficeTheme theme;
    auto source = CoordinateImage(100, 50);
    for (int type : {xtpAnimateSlide, xtpAnimateUnfold}) {
        SCOPED_TRACE(type);
        auto target = SentinelSurface(100, 50);
        SleepRecorder sleeps;
        std::vector<COLORREF> origin, tenth, below;
        // Three pixels are read after each frame: the corner, the right end of the fifth row, and
        // the first pixel below a tenth of the height.
        sleeps.onSleep = [&] {
            origin.push_back(target->Pixel(0, 0));
            tenth.push_back(target->Pixel(99, 4));
            below.push_back(target->Pixel(0, 5));
        };
        // Only the size of the rectangle, 100 x 50, matters for the drawing: although it starts at
        // (10, 10), the image appears at the target's origin.
        theme.AnimatePopup(&target->dc, &source->dc, CRect(10, 10, 110, 60), type);
        ASSERT_EQ(sleeps.sleeps.size(), 10u);
        EXPECT_EQ(sleeps.sleeps[0], 10u);  // 100 ms over 10 steps
        if (type == xtpAnimateSlide) {
            // After one of ten steps a slide shows 10 x 5 pixels, taken from the bottom right of
            // the source, so its pixel (90, 45) is at the origin.
            EXPECT_EQ(origin[0], RGB(90, 45, 200));
            EXPECT_EQ(tenth[0], kSentinel);  // only 10 x 5 pixels so far
        } else {
            // Unfolding has the full width from the start and grows in height only. The first
            // frame shows source rows 45 to 49 at the top, so (99, 4) holds source pixel (99, 49).
            EXPECT_EQ(origin[0], RGB(0, 45, 200));
            EXPECT_EQ(tenth[0], RGB(99, 49, 200));
        }
        EXPECT_EQ(below[0], kSentinel);
        EXPECT_EQ(origin[9], RGB(0, 0, 200));
        EXPECT_EQ(below[9], RGB(0, 5, 200));
    }
}

TEST(CXTPPaintManagerTest, FadeBlendsNineFramesAndNoStepsMeansNoAnimation)
{
    CXTPOfficeTheme theme;
    theme.m_animationTime = 100000;  // every frame sleeps, so each one is seen
    DibSurface source(20, 10), target(20, 10);
    source.dc.FillSolidRect(CRect(0, 0, 20, 10), RGB(255, 255, 255));
    target.dc.FillSolidRect(CRect(0, 0, 20, 10), RGB(0, 0, 0));
    SleepRecorder sleeps;
    std::vector<int> reds;
    // Red alone is enough, because source and target are white and black and each blend of them is
    // grey.
    sleeps.onSleep = [&] { reds.push_back(GetRValue(target.Pixel(5, 5))); };
    theme.AnimatePopup(&target.dc, &source.dc, CRect(0, 0, 20, 10), xtpAnimateFade);
    // weight 255 k / 10, blended as (255 w + 0) / 256.
    std::vector<int> expected;
    // Both divisions drop their remainder, as the blend does. For k = 1 the weight is 25 and the
    // result 6375 / 256 = 24; for k = 9 they are 229 and 228.
    for (int k = 1; k <= 9; ++k)
        expected.push_back(255 * (255 * k / 10) / 256);
    EXPECT_EQ(reds, expected);

    for (int steps : {0, -1}) {
        SCOPED_TRACE(steps);
        theme.m_animationSteps = steps;
        // The nine values from the fade above are still in the list and would hide whether a new
        // frame was drawn.
        reds.clear();
        target.dc.FillSolidRect(CRect(0, 0, 20, 10), RGB(0, 0, 0));
        for (int type : {xtpAnimateSlide, xtpAnimateUnfold, xtpAnimateFade})
            theme.AnimatePopup(&target.dc, &source.dc, CRect(0, 0, 20, 10), type);
        EXPECT_TRUE(reds.empty());
        EXPECT_EQ(target.Pixel(5, 5), RGB(0, 0, 0));
        // The null popup is acceptable only because there are no steps: the step count has to be
        // looked at before the popup's controls are.
        theme.AnimateExpanding(nullptr, &target.dc, &source.dc);
    }
}

TEST(CXTPPaintManagerTest, StatusGripperAndPaneBorderOfTheBase)
{
    CXTPDefaultTheme theme;
    auto s = SentinelSurface(20, 20);
    theme.DrawStatusBarGripper(&s->dc, CRect(0, 0, 20, 20));
    // k = 0: colour 16 from (17, 18) towards (19, 16); colour 20 from (15, 18).
    EXPECT_EQ(s->Pixel(17, 18), theme.GetColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s->Pixel(15, 18), theme.GetColor(COLOR_BTNHIGHLIGHT));
    // The gripper keeps to the bottom right corner. The pane border drawn next covers only the top
    // left 10 x 10 pixels, so the two do not disturb each other on the one surface.
    EXPECT_EQ(s->Pixel(2, 2), kSentinel);
    theme.DrawStatusBarPaneBorder(&s->dc, CRect(0, 0, 10, 10), FALSE);
    EXPECT_EQ(s->Pixel(0, 0), theme.GetColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s->Pixel(9, 9), theme.GetColor(COLOR_BTNHIGHLIGHT));
}

namespace {

// A status bar of two panes as the painter reads it.
class FakeStatusBar : public CWnd, public IXTPStatusBarPanes {
public:
    // The painter works from a real window's client size and style, so one 300 wide with the
    // size-grip style is created. It lacks WS_VISIBLE and never appears on screen.
    FakeStatusBar()
    {
        CreateEx(0, DefaultClassName(), "", WS_POPUP | kXTPStatusSizeGrip, CRect(0, 0, 300, 22),
                 nullptr, 0);
    }
    // The window is destroyed here, while the derived object is still whole, and not left to the
    // CWnd destructor.
    ~FakeStatusBar() override { DestroyWindow(); }
    int GetPaneCount() const override { return 2; }
    // Copies the pane out, so the test can change panes between two draws and the next draw sees
    // it. An index outside 0 and 1 returns FALSE and leaves the caller's record as it was.
    BOOL GetPaneForPaint(int index, XTPStatusPaneInfo& pane) const override
    {
        if (index < 0 || index > 1)
            return FALSE;
        pane = panes[index];
        return TRUE;
    }
    XTPStatusPaneInfo panes[2];
};

}  // namespace

TEST(CXTPPaintManagerTest, StatusPanesGetBordersTextAndTheStretchedLastPane)
{
    CXTPDefaultTheme theme;
    FakeStatusBar bar;
    bar.panes[0].rect = CRect(0, 0, 100, 22);
    bar.panes[0].text = "Ready";
    // By its own rectangle this pane would end at 150. Because it is last and has the stretch
    // style, its right border is looked for much further along.
    bar.panes[1].rect = CRect(110, 0, 150, 22);
    bar.panes[1].width = 40;
    bar.panes[1].style = kXTPPaneStretch;
    auto s = SentinelSurface(300, 22);
    theme.DrawStatusBarPane(&s->dc, &bar, 0);
    theme.DrawStatusBarPane(&s->dc, &bar, 1);
    EXPECT_EQ(s->Pixel(0, 0), theme.GetColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s->Pixel(99, 21), theme.GetColor(COLOR_BTNHIGHLIGHT));
    // The stretched last pane reaches the client's right less the size grip.
    const int right = 300 - ::GetSystemMetrics(SM_CXSMICON) - ::GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(s->Pixel(right - 1, 21), theme.GetColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s->Pixel(right + 1, 21), kSentinel);
    // The text is in the cached button-text colour.
    int text = 0;
    // The loops stay two pixels inside the pane so that no pixel of its border can be taken for
    // text.
    for (int x = 2; x < 98; ++x)
        for (int y = 2; y < 20; ++y)
            text += s->Pixel(x, y) == theme.GetTextColor();
    EXPECT_GT(text, 0);

    // No borders and no text for a pane that asks for neither.
    bar.panes[0].style = kXTPPaneNoBorders | kXTPPaneDisabled;
    auto bare = SentinelSurface(300, 22);
    // The pane still holds the text "Ready", so an untouched surface shows that the disabled style
    // suppresses the text and the other flag the border. ASSERT ends the test at the first painted
    // pixel instead of reporting up to 2200 of them.
    theme.DrawStatusBarPane(&bare->dc, &bar, 0);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 22; ++y)
            ASSERT_EQ(bare->Pixel(x, y), kSentinel);
}
