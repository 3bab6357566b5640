// The colour table: literal colours, the derived entries, low-colour displays, the schemes,
// mixing and the contrast corrections.
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPColorContrast.h"
#include "toolkit/common/XTPSystemServices.h"

#include "tests/toolkit/FakeUxTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

// System colours of the test: a classic set with a replaceable button face.
COLORREF g_face = RGB(212, 208, 200);
// An index without a case returns its own number as red, so an entry read from the wrong index
// shows up as a wrong colour: index 18 gives RGB(18, 0, 0).
COLORREF TestSysColor(int index)
{
    switch (index) {
    case 5: return RGB(255, 255, 255);  // window
    case 13: return RGB(10, 36, 106);  // highlight
    case 15: return g_face;
    case 16: return RGB(128, 128, 128);  // shadow
    case 17: return RGB(128, 128, 128);  // grey text
    case 22: return RGB(1, 2, 3);  // 3-D light, replaced on true colour
    default: return RGB(index, 0, 0);
    }
}

// Kept at namespace scope because the depth provider is a plain function that gets nothing but a
// device context; Build sets it before the colours are computed.
int g_bits = 32;
int TestDepth(HDC)
{
    return g_bits;
}

// A manager over the test's system colours, display depth and UxTheme table.
struct Scene {
    COLORREF face = RGB(212, 208, 200);
    int bits = 32;
    std::string file;  // visual-style file name, "" for none
    std::string scheme;
};

// Everything the manager reads while computing its table (face, depth, style file and scheme) is
// set first. The depth provider is swapped in for the build alone and put back at the end, so a
// later RefreshColors in a test runs under the previous provider, while g_face keeps its last
// value.
std::unique_ptr<CXTPColorManager> Build(const Scene& s, FakeUxTheme& ux)
{
    g_face = s.face;
    g_bits = s.bits;
    ux.fileName = s.file;
    ux.schemeName = s.scheme;
    XTPDisplayDepthProvider old = XTPSetDisplayDepthProvider(TestDepth);
    auto m = std::make_unique<CXTPColorManager>();  // rebuilt over the test's colours
    m->SetSystemColorSource(TestSysColor);
    // FALSE forces a rebuild. With TRUE a table that is already built would be kept, along with
    // colours computed before TestSysColor was set.
    m->RefreshColors(FALSE);
    XTPSetDisplayDepthProvider(old);
    return m;
}

}  // namespace

TEST(CXTPColorManagerTest, EdgeCases)
{
    struct Case {
        const char* what;
        Scene setup;
        int index;
        COLORREF expected;
    };
    const COLORREF shadow = RGB(128, 128, 128);
    // A marker rather than a colour: its top byte is 0xFE, which RGB() never produces, and it
    // differs from the literal -1 case, which is 0xFFFFFFFF.
    const COLORREF kSameAs30 = 0xFEFEFEFE;
    // Some results can be worked out by hand. The 3-D light is the face plus 15 per channel, 212,
    // 208, 200 giving 227, 223, 215, and 250 stops at 255. Entry 49 is two thirds of the shadow,
    // 128 giving 85. The style file is matched by name, with or without a folder and in either
    // case, and the scheme name must match whole: "normalcolor2" falls back to the shadow.
    const Case cases[] = {
        {"index 58 is literal", {}, 58, 58},
        {"pure blue is literal", {}, 0x00FF0000, 0x00FF0000},
        {"negative is literal", {}, -1, static_cast<COLORREF>(-1)},
        {"28 is black", {}, 28, 0},
        {"0 is black", {}, 0, 0},
        {"black face: 48", {RGB(0, 0, 0), 32, "", ""}, 48, RGB(35, 35, 35)},
        {"black face: 49", {RGB(0, 0, 0), 32, "", ""}, 49, RGB(127, 127, 127)},
        {"face 250: 48", {RGB(250, 250, 250), 32, "", ""}, 48, RGB(255, 255, 255)},
        {"face 250: 3-D light", {RGB(250, 250, 250), 32, "", ""}, 22, RGB(255, 255, 255)},
        {"face 212: 3-D light", {}, 22, RGB(227, 223, 215)},
        {"49 from the shadow", {}, 49, RGB(85, 85, 85)},
        {"53 equals 30", {}, 53, kSameAs30},
        {"8-bit: 30 is the face", {RGB(212, 208, 200), 8, "", ""}, 30, RGB(212, 208, 200)},
        {"8-bit: 31 is the window", {RGB(212, 208, 200), 8, "", ""}, 31, RGB(255, 255, 255)},
        {"8-bit: 3-D light is the system's", {RGB(212, 208, 200), 8, "", ""}, 22, RGB(1, 2, 3)},
        {"8-bit: 54 follows the scheme",
         {RGB(212, 208, 200), 8, "C:\\Luna.msstyles", "NormalColor"},
         54,
         RGB(0, 45, 150)},
        {"blue",
         {RGB(212, 208, 200), 32, "c:\\windows\\luna.msstyles", "normalcolor"},
         54,
         RGB(0, 45, 150)},
        {"blue in capitals",
         {RGB(212, 208, 200), 32, "C:\\WINDOWS\\LUNA.MSSTYLES", "NORMALCOLOR"},
         54,
         RGB(0, 45, 150)},
        {"olive", {RGB(212, 208, 200), 32, "luna.msstyles", "HomeStead"}, 54, RGB(96, 128, 88)},
        {"silver", {RGB(212, 208, 200), 32, "luna.msstyles", "Metallic"}, 54, RGB(124, 124, 148)},
        {"unknown scheme", {RGB(212, 208, 200), 32, "luna.msstyles", "normalcolor2"}, 54, shadow},
        {"another style file",
         {RGB(212, 208, 200), 32, "royale.msstyles", "NormalColor"},
         54,
         shadow},
        {"no style", {}, 54, shadow},
        {"57 without theme colour stays the shadow", {}, 57, shadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUxTheme ux;
        // The scheme cases find their colours with this off too, so entry 54 depends on the file
        // and scheme names, while entry 57 stays at its fallback.
        ux.appThemed = FALSE;
        auto m = Build(c.setup, ux);
        // Entry 30 is itself a corrected colour, so the case compares two entries of the same
        // table instead of spelling out a value.
        if (c.expected == kSameAs30)
            EXPECT_EQ(m->GetColor(c.index), m->GetColor(30));
        else
            EXPECT_EQ(m->GetColor(c.index), c.expected);
    }
}

TEST(CXTPColorManagerTest, DerivedEntriesOnTrueColour)
{
    FakeUxTheme ux;
    ux.appThemed = FALSE;
    auto m = Build({}, ux);
    // 30 stays within the face's threshold; the text colours keep theirs from their grounds.
    const COLORREF face = m->GetColor(15);
    // ColorsDiffer answers whether two colours are further apart than the threshold, so FALSE here
    // means that 30 was kept close to the face, and TRUE below means that the text stands out from
    // its ground.
    EXPECT_FALSE(CXTPColorManager::ColorsDiffer(face, m->GetColor(30), TRUE, 35.5f));
    EXPECT_TRUE(CXTPColorManager::ColorsDiffer(m->GetColor(41), m->GetColor(44), TRUE, 179));
    EXPECT_EQ(m->GetColor(50), m->GetColor(13));
    EXPECT_EQ(m->GetColor(51), face);
    const COLORREF c31 = m->GetColor(31);
    // Three quarters of each channel in whole numbers, multiplied before dividing: a channel of
    // 250 gives 750 / 4 = 187.
    EXPECT_EQ(m->GetColor(34),
              RGB(GetRValue(c31) * 3 / 4, GetGValue(c31) * 3 / 4, GetBValue(c31) * 3 / 4));
    // Pairs without a scheme: face to a 20.5 % blend of face and window.
    EXPECT_EQ(m->m_gradients[1].GetLight(), face);
    // A weight of 205 counts in thousandths, so the face makes up 20.5 %: for red, 212 * 0.205 +
    // 255 * 0.795 is about 246.
    EXPECT_EQ(m->m_gradients[1].GetDark(),
              CXTPColorManager::MixColors(face, RGB(255, 255, 255), 205));
    // A custom colour takes effect at once, without a refresh; setting -1 removes it and the
    // computed entry shows again.
    m->SetCustomColor(30, RGB(1, 1, 1));
    EXPECT_EQ(m->GetColor(30), RGB(1, 1, 1));
    m->SetCustomColor(30, static_cast<COLORREF>(-1));
    EXPECT_NE(m->GetColor(30), RGB(1, 1, 1));
}

TEST(CXTPColorManagerTest, ForcedSchemeDisabledSchemeAndTreeViewBorder)
{
    FakeUxTheme ux;
    ux.themeColor = RGB(1, 2, 3);
    auto m = Build({}, ux);
    EXPECT_EQ(m->GetColor(57), RGB(1, 2, 3));  // themed: the tree-view border
    EXPECT_NE(std::find(ux.calls.begin(), ux.calls.end(), "open TREEVIEW"), ux.calls.end());
    // rfind with position 0 can match only at the start of the string, which makes it a prefix
    // test for the last recorded call.
    EXPECT_EQ(ux.calls.back().rfind("close", 0), 0u);  // the theme data is closed again

    // Theming stays on but the colour lookup now fails, so entry 57 must fall back to the shadow
    // instead of keeping the colour read before.
    ux.colorResult = E_FAIL;
    m->RefreshColors(FALSE);
    EXPECT_EQ(m->GetColor(57), RGB(128, 128, 128));

    // The scene names no style file, so silver can come from the forced scheme alone. The setting
    // shows in the table after the next refresh.
    m->SetForcedScheme(xtpSystemThemeSilver);
    m->RefreshColors(FALSE);
    EXPECT_EQ(m->GetColor(54), RGB(124, 124, 148));
    EXPECT_EQ(m->m_gradients[0].GetLight(), RGB(168, 167, 191));
    // Disabling wins over the forced scheme, which is still set at this point.
    m->DisableLunaColors(TRUE);
    m->RefreshColors(FALSE);
    EXPECT_EQ(m->GetColor(54), RGB(128, 128, 128));
    // Built already: asked only if not built, nothing changes.
    m->DisableLunaColors(FALSE);
    // TRUE leaves the built table alone, so entry 54 stays at the shadow although silver would be
    // allowed again.
    m->RefreshColors(TRUE);
    EXPECT_EQ(m->GetColor(54), RGB(128, 128, 128));
}

TEST(CXTPColorManagerTest, MixColorsWeights)
{
    struct Case {
        int weight;
        COLORREF expected;
    };
    // Weights below 100 are percentages of the first colour, and from 100 up they are thousandths,
    // so 99 is 99 % but 100 is 10 %. Channels round to the nearest number with halves going up: at
    // 100, red is 25.5 and becomes 26, blue is 229.5 and becomes 230.
    const Case cases[] = {
        {100, RGB(26, 0, 230)},  // 10 % of the first, not 100 %
        {50, RGB(128, 0, 128)}, {0, RGB(0, 0, 255)}, {165, RGB(42, 0, 213)}, {99, RGB(252, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(CXTPColorManager::MixColors(RGB(255, 0, 0), RGB(0, 0, 255), c.weight),
                  c.expected);
    }
}

TEST(CXTPColorManagerTest, ThresholdsAndCorrections)
{
    // Black reference: twice the distance; brightness 220 or more: the distance itself.
    EXPECT_FLOAT_EQ(CXTPColorManager::ContrastThreshold(0, 50.9f), 100.0f);
    EXPECT_FLOAT_EQ(CXTPColorManager::ContrastThreshold(300, 50), 50.0f);
    // Distance is measured on scaled channels whose full ranges are 195, 390 and 65 for red, green
    // and blue, so white to black is the root of 38025 + 152100 + 4225, about 440.85.
    EXPECT_NEAR(CXTPColorManager::ColorDistance(RGB(255, 255, 255), 0), 440.85f, 0.01f);

    // The fixed seed repeats the same pairs on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_real_distribution<float> distance(10, 200);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const COLORREF a = RGB(channel(random), channel(random), channel(random));
        const COLORREF b = RGB(channel(random), channel(random), channel(random));
        const float d = distance(random);
        // The threshold depends on how far the reference colour a lies from black, so it is
        // computed from a alone.
        const float t =
            CXTPColorManager::ContrastThreshold(CXTPColorManager::ColorDistance(a, 0), d);
        const XTPScaledColor sa = {float(CXTPColorManager::ScaledRed(a)),
                                   float(CXTPColorManager::ScaledGreen(a)),
                                   float(CXTPColorManager::ScaledBlue(a))};
        const XTPScaledColor sb = {float(CXTPColorManager::ScaledRed(b)),
                                   float(CXTPColorManager::ScaledGreen(b)),
                                   float(CXTPColorManager::ScaledBlue(b))};
        for (bool inverted : {false, true}) {
            const XTPScaledColor p = XTPEnsureContrastPoint(sa, sb, t, inverted);
            ASSERT_FALSE(std::isnan(p.r) || std::isnan(p.g) || std::isnan(p.b));
            // Where b's ray reaches that far, the point lies exactly t from a.
            XTPScaledColor ra = sa, rb = sb;
            if (inverted) {
                // The inverted form works from white: every axis is mirrored within its range, and
                // b's ray then starts at the white corner.
                ra = {195 - ra.r, 390 - ra.g, 65 - ra.b};
                rb = {195 - rb.r, 390 - rb.g, 65 - rb.b};
            }
            // A ray that is almost at the origin has no usable direction, and dividing by its
            // length would give meaningless numbers.
            const float n = std::sqrt(rb.r * rb.r + rb.g * rb.g + rb.b * rb.b);
            if (n < 1)
                continue;
            const float along = (ra.r * rb.r + ra.g * rb.g + ra.b * rb.b) / n;
            // By Pythagoras this is the squared distance from a to the line of b's ray. If it
            // exceeds t squared, no point of the ray is t away; the factor 0.99 also leaves out
            // near-tangent pairs, where rounding weighs most.
            const float off2 = ra.r * ra.r + ra.g * ra.g + ra.b * ra.b - along * along;
            if (off2 > t * t * 0.99f)
                continue;
            // Mirroring keeps distances, so the result can be measured against the unmirrored a in
            // both modes.
            const float dr = p.r - sa.r, dg = p.g - sa.g, db = p.b - sa.b;
            EXPECT_NEAR(std::sqrt(dr * dr + dg * dg + db * db), t, 0.05f);
            ++checked;
        }
        // The colour forms stay within the channels and, for the limit, within the threshold.
        if (CXTPColorManager::ColorsDiffer(a, b, TRUE, d)) {
            const COLORREF limited = CXTPColorManager::LimitContrast(a, b, d);
            // The tolerance is wider than for the points above because a colour holds whole
            // channel values.
            EXPECT_NEAR(CXTPColorManager::ColorDistance(a, limited), t, 1.0f);
        }
        (void)CXTPColorManager::EnsureContrast(a, b, d);
    }
    // Guards against the skips emptying the test: 2000 pairs in two modes give at most 4000
    // checks, and more than a quarter must remain.
    EXPECT_GT(checked, 1000);
}

TEST(CXTPColorManagerTest, GrazingRayGivesNoNaN)
{
    // b's ray passes a exactly at the threshold: the radicand rounds to just below 0.
    const XTPScaledColor a = {100.0f, 0.0f, 0.0f};
    const XTPScaledColor b = {0.0f, 1.0f, 0.0f};
    // The ray runs along green and a lies 100 away from it on red, so the radicand is t * t -
    // 10000: slightly negative, zero and slightly positive for these three values. The square root
    // of a negative number would be NaN.
    for (float t : {99.99999f, 100.0f, 100.00001f}) {
        const XTPScaledColor p = XTPEnsureContrastPoint(a, b, t, false);
        EXPECT_FALSE(std::isnan(p.g));
        // The corrected point lies on b's ray, where red is 0.
        EXPECT_NEAR(p.r, 0.0f, 1e-3f);
    }
    // Here the ray is out of reach by far, with a radicand of 2500 - 10000 = -7500, and the result
    // must still be a number.
    const XTPScaledColor distant = XTPEnsureContrastPoint(a, b, 50.0f, false);
    EXPECT_FALSE(std::isnan(distant.r) || std::isnan(distant.g) || std::isnan(distant.b));
}
