// Building the colour table: system colours, defaults, mixing and contrast rows, gradients.
#include "toolkit/common/CXTPColorManager.h"

#include "toolkit/common/CXTPWinThemeWrapper.h"
#include "toolkit/common/XTPExitList.h"
#include "toolkit/common/XTPSystemServices.h"

#include <algorithm>
#include <string>

namespace {

// Toolkit and system indices by name.
enum : int {
    kWindow = 5,
    kWindowFrame = 6,
    kMenuText = 7,
    kWindowText = 8,
    kHighlight = 13,
    kHighlightText = 14,
    kBtnFace = 15,
    kBtnShadow = 16,
    kGrayText = 17,
    kBtnText = 18,
    k3DLight = 22,
};

struct MixRow {
    int dst, first, second, weight;
};
// Rows run top to bottom and read through GetColor. The row for 43 therefore mixes the default of
// 46, which ContrastRows adjusts only later.
constexpr MixRow kMixRows[] = {
    {30, kWindow, kBtnFace, 165},   {31, kHighlight, kWindow, 30}, {33, kHighlight, kWindow, 50},
    {41, kBtnFace, kWindow, 143},   {35, kGrayText, kWindow, 70},  {38, kBtnShadow, kWindow, 75},
    {39, kBtnShadow, kWindow, 70},  {43, 46, kBtnShadow, 20},      {40, kBtnShadow, kWindow, 90},
    {42, kBtnFace, kBtnShadow, 90},
};

struct ContrastRow {
    int dst, reference, colour;
    float distance;
};
// The order counts: 31 and 33 are settled before the rows for 45 and 37 use them as reference,
// while the row for 43 still sees 47 as it was before its own row.
constexpr ContrastRow kContrastRows[] = {
    {31, 30, 31, 50},  {32, 30, kHighlight, 100}, {33, 30, 33, 30},  {35, 41, 35, 80},
    {37, 33, 37, 100}, {38, 30, 38, 85},          {39, 30, 39, 50},  {43, 47, 43, 100},
    {40, 30, 40, 80},  {44, 41, 44, 180},         {45, 31, 45, 180}, {46, 30, 46, 180},
    {47, 33, 47, 180},
};

// Fixed scheme colours: colour 54, then the four pairs (light, dark).
struct SchemeColors {
    COLORREF colour54;
    COLORREF pairs[4][2];
};
// Indexed by scheme number minus one: blue, olive, silver.
constexpr SchemeColors kSchemes[3] = {
    {RGB(0, 45, 150),
     {{RGB(89, 135, 214), RGB(0, 45, 150)},
      {RGB(158, 190, 245), RGB(196, 218, 250)},
      {RGB(89, 135, 214), RGB(0, 45, 150)},
      {RGB(221, 236, 254), RGB(129, 169, 226)}}},
    {RGB(96, 128, 88),
     {{RGB(175, 192, 130), RGB(99, 122, 68)},
      {RGB(217, 217, 167), RGB(242, 241, 228)},
      {RGB(120, 142, 111), RGB(73, 91, 67)},
      {RGB(244, 247, 222), RGB(183, 198, 145)}}},
    {RGB(124, 124, 148),
     {{RGB(168, 167, 191), RGB(112, 111, 145)},
      {RGB(215, 215, 229), RGB(243, 243, 247)},
      {RGB(168, 167, 191), RGB(119, 118, 151)},
      {RGB(243, 244, 250), RGB(153, 151, 181)}}},
};

constexpr int kThemeNameChars = 260;
constexpr int kTreeViewBorderProperty = 3801;

// Widens char by char without a code page, which suits ASCII literals.
std::basic_string<WCHAR> Wide(const char* text)
{
    return std::basic_string<WCHAR>(text, text + std::char_traits<char>::length(text));
}

// Characters beyond ASCII become a question mark, so they cannot match the plain theme names
// compared in DetectSystemTheme.
std::string LowerAscii(const WCHAR* text)
{
    std::string out;
    for (; *text; ++text) {
        unsigned c = static_cast<unsigned>(*text);
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32)
                                      : (c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

int Channel(COLORREF c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}

// Each channel scaled by n / m (integer division).
COLORREF ScaleChannels(COLORREF c, int n, int m)
{
    // Callers pass the brightest channel as m and its wanted value as n, which keeps the channels'
    // proportions and every result within 255. m must not be 0.
    return RGB(GetRValue(c) * n / m, GetGValue(c) * n / m, GetBValue(c) * n / m);
}

int MaxChannel(COLORREF c)
{
    return std::max({Channel(c, 0), Channel(c, 8), Channel(c, 16)});
}

}  // namespace

CXTPColorManager::CXTPColorManager()
{
    // Must come before RefreshColors, whose steps read through GetColor and would take a stray
    // value here for an override.
    std::fill(std::begin(m_custom), std::end(m_custom), static_cast<COLORREF>(-1));
    RefreshColors(FALSE);
}

CXTPColorManager* CXTPColorManager::Instance()
{
    // The initialiser runs once, so the exit routine is registered once as well.
    static CXTPColorManager* instance = [] {
        auto* made = new CXTPColorManager;
        XTPProcessExits().Register("colour manager", [made] { made->InternalRelease(); });
        return made;
    }();
    return instance;
}

// An override wins over the built colour. The unsigned cast sends negative values down the literal
// path too. A literal up to 57, a very dark pure red, is read as an index instead.
COLORREF CXTPColorManager::GetColor(int index) const
{
    if (static_cast<unsigned>(index) > kXTPLastColorIndex)
        return static_cast<COLORREF>(index);
    return m_custom[index] != static_cast<COLORREF>(-1) ? m_custom[index] : m_standard[index];
}

// Takes effect at once for this index, but colours derived from it change only with the next
// RefreshColors. Passing -1 removes the override.
void CXTPColorManager::SetCustomColor(int index, COLORREF colour)
{
    if (static_cast<unsigned>(index) <= kXTPLastColorIndex)
        m_custom[index] = colour;
}

COLORREF CXTPColorManager::MixColors(COLORREF first, COLORREF second, int weight)
{
    // The weight also picks its own scale: 30 means 30 percent, 165 means 16.5 percent. Half the
    // divisor is added to round to nearest, so 255 and 240 at weight 165 give (42075 + 200400 +
    // 500) / 1000 = 242.
    const int d = weight < 100 ? 100 : 1000;
    auto mix = [&](int shift) {
        return (Channel(first, shift) * weight + Channel(second, shift) * (d - weight) + d / 2) / d;
    };
    return RGB(mix(0), mix(8), mix(16));
}

void CXTPColorManager::RefreshSysColors()
{
    m_standard[0] = 0;
    for (int i = 1; i <= 27; ++i)
        m_standard[i] = m_sysColorSource ? m_sysColorSource(i) : XTPSystemColor(i);
}

// Gives the derived colours a plain system colour first. On displays of up to 8 bits these values
// stay, apart from what the gradient step sets; otherwise the later steps read and replace many of
// them.
void CXTPColorManager::SetDefaultColors()
{
    struct Default {
        int source;
        std::initializer_list<int> targets;
    };
    const Default defaults[] = {
        {kBtnFace, {30, 48, 51, 53, 55, 56}},
        {kBtnShadow, {34, 38, 39, 40, 42, 43, 52, 54, 57}},
        {kWindow, {31, 36, 41}},
        {kHighlight, {32, 33, 37, 50}},
        {kGrayText, {35}},
        {kWindowText, {44}},
        {kMenuText, {45}},
        {kBtnText, {46, 49}},
        {kHighlightText, {47}},
    };
    for (const Default& d : defaults) {
        COLORREF colour = GetColor(d.source);
        for (int target : d.targets)
            SetStandard(target, colour);
    }
}

void CXTPColorManager::MixRows()
{
    for (const MixRow& row : kMixRows)
        SetStandard(row.dst, MixColors(GetColor(row.first), GetColor(row.second), row.weight));
}

void CXTPColorManager::ContrastRows()
{
    for (const ContrastRow& row : kContrastRows) {
        COLORREF reference = GetColor(row.reference);
        COLORREF colour = GetColor(row.colour);
        // Only pairs that ColorsDiffer finds too close are changed. The result goes to dst, which
        // is the adjusted colour's own index except in the row for 32, where the highlight colour
        // is the input.
        if (!ColorsDiffer(reference, colour, TRUE, row.distance))
            SetStandard(row.dst, EnsureContrast(reference, colour, row.distance));
    }
}

// Rebuilds in a fixed order, since each step reads what earlier ones stored: system colours,
// defaults, mixes, contrast, then single colours. With onlyIfNotBuilt set, a table that was built
// before is kept.
void CXTPColorManager::RefreshColors(BOOL onlyIfNotBuilt)
{
    if (onlyIfNotBuilt && m_built)
        return;
    m_built = TRUE;
    const int bits = XTPDisplayBitsPerPixel(nullptr);
    const bool lowColor = bits >= 1 && bits <= 8;

    RefreshSysColors();
    SetDefaultColors();
    if (lowColor) {
        RefreshGradientColors();
        return;
    }
    MixRows();
    // Colour 30 is settled before ContrastRows, where many rows take it as reference.
    if (ColorsDiffer(GetColor(kBtnFace), GetColor(30), TRUE, 35))
        SetStandard(30, LimitContrast(GetColor(kBtnFace), GetColor(30), 35));
    ContrastRows();
    // Comes after ContrastRows, which may have moved 35 away from 41; this upper limit has the
    // last word.
    if (ColorsDiffer(GetColor(41), GetColor(35), TRUE, 145))
        SetStandard(35, LimitContrast(GetColor(41), GetColor(35), 145));

    const COLORREF c30 = GetColor(30), window = GetColor(kWindow), highlight = GetColor(kHighlight);
    auto blend36 = [&](int shift) {
        // Each share is cut to an integer by itself, so three channels of 255 give 127 + 102 + 25
        // = 254. The sum cannot pass 255.
        return Channel(c30, shift) * 50 / 100 + Channel(window, shift) * 40 / 100 +
               Channel(highlight, shift) * 10 / 100;
    };
    SetStandard(36, RGB(blend36(0), blend36(8), blend36(16)));

    const COLORREF face = GetColor(kBtnFace);
    const int faceMax = MaxChannel(face);
    // Brightens the face by up to 35 on its strongest channel. For (200, 180, 160) the factor is
    // 235 / 200, giving (235, 211, 188); a black face has no channel to scale and gets a fixed
    // gray.
    SetStandard(48, faceMax == 0
                        ? RGB(35, 35, 35)
                        : ScaleChannels(face, faceMax + std::min(35, 255 - faceMax), faceMax));

    if (face == 0) {
        SetStandard(49, RGB(127, 127, 127));
    } else {
        const COLORREF shadow = GetColor(kBtnShadow);
        const int m = MaxChannel(shadow);
        // The strongest channel drops by 43 and stops at 0: a shadow of (160, 160, 160) becomes
        // (117, 117, 117).
        SetStandard(49, m == 0 ? 0 : ScaleChannels(shadow, std::max(m - 43, 0), m));
    }

    const COLORREF c31 = GetColor(31);
    SetStandard(34, RGB(static_cast<int>(GetRValue(c31) * 0.75),
                        static_cast<int>(GetGValue(c31) * 0.75),
                        static_cast<int>(GetBValue(c31) * 0.75)));
    SetStandard(k3DLight,
                RGB(std::min(GetRValue(face) + 15, 255), std::min(GetGValue(face) + 15, 255),
                    std::min(GetBValue(face) + 15, 255)));
    SetStandard(53, GetColor(30));

    RefreshGradientColors();
    TreeViewBorder();
}

// Fills all four pairs from system colours first, so an unknown scheme or disabled Luna colours
// still leave usable gradients. Colour 54 is only overwritten here; going back from a fixed scheme
// needs RefreshColors, where SetDefaultColors resets it.
void CXTPColorManager::RefreshGradientColors()
{
    const int scheme = GetCurrentSystemTheme();
    const COLORREF face = GetColor(kBtnFace), shadow = GetColor(kBtnShadow);
    const COLORREF light = MixColors(face, GetColor(kWindow), 205);
    m_gradients[0].SetStandardValues(shadow, shadow);
    m_gradients[1].SetStandardValues(face, light);
    m_gradients[2].SetStandardValues(face, shadow);
    m_gradients[3].SetStandardValues(light, face);
    if (m_lunaColorsDisabled || scheme < xtpSystemThemeBlue || scheme > xtpSystemThemeSilver)
        return;
    const SchemeColors& fixed = kSchemes[scheme - 1];
    SetStandard(54, fixed.colour54);
    for (int i = 0; i < 4; ++i)
        m_gradients[i].SetStandardValues(fixed.pairs[i][0], fixed.pairs[i][1]);
}

// When there is no theme or it lacks this colour, 57 keeps the button shadow from
// SetDefaultColors.
void CXTPColorManager::TreeViewBorder()
{
    CXTPWinThemeWrapper theme;
    theme.OpenThemeData(nullptr, Wide("TREEVIEW").c_str());
    if (theme.IsAppThemed()) {
        COLORREF border = 0;
        if (SUCCEEDED(theme.GetThemeColor(0, 0, kTreeViewBorderProperty, &border)))
            SetStandard(57, border);
    }
    theme.CloseThemeData();
}

int CXTPColorManager::GetCurrentSystemTheme() const
{
    // Values 0 to 3 force a scheme, with 0 forcing unknown; any other value asks the system.
    if (m_forcedScheme >= 0 && m_forcedScheme <= 3)
        return m_forcedScheme;
    return DetectSystemTheme();
}

int CXTPColorManager::DetectSystemTheme()
{
    WCHAR file[kThemeNameChars] = {};
    WCHAR scheme[kThemeNameChars] = {};
    CXTPWinThemeWrapper theme;
    if (FAILED(
            theme.GetCurrentThemeName(file, kThemeNameChars, scheme, kThemeNameChars, nullptr, 0)))
        return xtpSystemThemeUnknown;
    // An answer that fills the buffer is cut, not run past.
    file[kThemeNameChars - 1] = 0;
    scheme[kThemeNameChars - 1] = 0;
    // The name comes back as a full path, hence a search and not a comparison.
    if (LowerAscii(file).find("luna.msstyles") == std::string::npos)
        return xtpSystemThemeUnknown;
    const std::string name = LowerAscii(scheme);
    if (name == "normalcolor")
        return xtpSystemThemeBlue;
    if (name == "homestead")
        return xtpSystemThemeOlive;
    if (name == "metallic")
        return xtpSystemThemeSilver;
    return xtpSystemThemeUnknown;
}
