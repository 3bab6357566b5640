// The painters' pure rules: texts, heights, blends, animation frames and state tables.
#include "toolkit/commandbars/paint/XTPPaintRules.h"

#include <cctype>

// Turns control states, sizes and captions into plain values that a painter can draw from, without
// touching a device or changing any shared state. The face and text-colour functions test states
// in order of precedence, disabled first, and answer with colour indices, frame kinds or
// gradients. The animation functions work from a frame number and a step count, and each has its
// own answer for step counts below 1. The constant tables at the end hold the glyph intensities
// and the scheme colours, which are matched purely by position.
CString XTPStripMnemonics(const CString& text)
{
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char ch = text[i];
        if (ch != '&') {
            out += ch;
            continue;
        }
        // A pair stands for one "&"; a lone one only marks the mnemonic.
        if (i + 1 < n && text[i + 1] == '&') {
            out += '&';
            // Step over the second half so it can't start another pair: "&&&x" gives "&x".
            ++i;
        }
    }
    return out;
}

namespace {

bool IsLetterChar(char ch)
{
    // Bytes from 0xC0 up count as letters whatever the C locale says. The cast matters because
    // isalpha is undefined for negative values other than EOF.
    return std::isalpha(static_cast<unsigned char>(ch)) != 0 || static_cast<unsigned char>(ch) >= 0xC0;
}

}  // namespace

// Applies at most one of two moves to the stripped text. "Open..." becomes "...Open", and "10
// Items" becomes "Items 10". "10 Items..." becomes "...10 Items" and stops there, because the text
// no longer starts with a digit. Captions under three characters come back merely stripped.
CString XTPMirrorCaption(const CString& source)
{
    CString text = XTPStripMnemonics(source);
    const int n = text.GetLength();
    if (n < 3)
        return text;
    if (n >= 4 && text.Right(3) == "..." && IsLetterChar(text[n - 4]))
        text = CString("...") + text.Left(n - 3);
    // The leading run of digits and "&", at most length - 2 characters.
    int run = 0;
    // Stopping at n - 2 leaves room for a space and one more character, so text[run] below is
    // always in range. An "&" found here came from a doubled one, since stripping removed the
    // rest.
    while (run < n - 2 && (std::isdigit(static_cast<unsigned char>(text[run])) || text[run] == '&'))
        ++run;
    if (run == 0 || text[run] != ' ')
        return text;
    int first = run;
    while (first < text.GetLength() && text[first] == ' ')
        ++first;
    if (first >= text.GetLength() || !IsLetterChar(text[first]))
        return text;
    // Only the first space is dropped from between the parts; further ones end up in front of the
    // words.
    return text.Mid(run + 1) + " " + text.Left(run);
}

int XTPMenuFontHeight(int height)
{
    // Negative font heights measure characters, so a larger magnitude means larger text: -8
    // becomes -11, while -12, 0 and positive cell heights pass through.
    return height >= -10 && height <= -1 ? -11 : height;
}

// Each output byte depends only on the bytes at the same offset, so dest may be the same buffer as
// either source. The weights add up to 255 but the divisor is 256, so results come out slightly
// dark: 255 blended with 255 gives 254 at every weight.
void XTPAlphaBlendPixels(BYTE* dest, const BYTE* source1, int width, int height,
                         const BYTE* source2, BYTE weight)
{
    // A negative size would turn into a huge count in the size_t conversion below.
    if (width <= 0 || height <= 0)
        return;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int w2 = weight, w1 = 255 - weight;
    for (size_t p = 0; p < pixels; ++p) {
        const size_t o = p * 4;
        dest[o] = static_cast<BYTE>((source2[o] * w2 + source1[o] * w1) / 256);
        dest[o + 1] = static_cast<BYTE>((source2[o + 1] * w2 + source1[o + 1] * w1) / 256);
        dest[o + 2] = static_cast<BYTE>((source2[o + 2] * w2 + source1[o + 2] * w1) / 256);
    }
}

XTPThemeClass XTPThemeClassOf(int themeNumber)
{
    switch (themeNumber) {
    case 0:
        return XTPThemeClass::Office;
    case 2:
        return XTPThemeClass::Office2003;
    case 3:
        return XTPThemeClass::NativeXP;
    case 4:
        return XTPThemeClass::Whidbey;
    // Number 1 has no case of its own and lands here with all unknown numbers.
    default:
        return XTPThemeClass::Default;
    }
}

// Yields the bottom-right corner of the source, growing in both directions. For a 100 x 60
// rectangle in 4 steps, frame 1 is (75, 45, 100, 60) and frame 4 the whole area. Coordinates start
// at 0, 0 and ignore where rc itself lies.
CRect XTPSlideFrameSource(int i, int steps, const CRect& rc)
{
    if (steps < 1)
        return CRect(0, 0, 0, 0);
    const int cx = i * rc.Width() / steps, cy = i * rc.Height() / steps;
    return CRect(rc.Width() - cx, rc.Height() - cy, rc.Width(), rc.Height());
}

// Keeps the full width and grows only in height from the bottom edge: 60 high in 4 steps, frame 1
// starts at y = 45.
CRect XTPUnfoldFrameSource(int i, int steps, const CRect& rc)
{
    if (steps < 1)
        return CRect(0, 0, 0, 0);
    const int cy = i * rc.Height() / steps;
    return CRect(0, rc.Height() - cy, rc.Width(), rc.Height());
}

int XTPFadeFrameCount(int steps)
{
    return steps < 1 ? 0 : steps - 1;
}

// Four steps give 63, 127 and 191 for frames 1 to 3. k must stay within 0..steps for the result to
// fit a byte.
BYTE XTPFadeWeight(int k, int steps)
{
    return steps < 1 ? 0 : static_cast<BYTE>(255 * k / steps);
}

// Without steps the band has its full height at once, unlike the slide and unfold frames, which
// are empty then. Fractions are cut: height 50 in frame 1 of 3 gives 16.
int XTPExpandingBandHeight(int height, int i, int steps)
{
    if (steps < 1)
        return height;
    return static_cast<int>(static_cast<double>(height) * i / steps);
}

namespace {

XTPFaceLayers OneLayer(int frame, int fill)
{
    XTPFaceLayers f;
    f.layer[0] = {frame, fill};
    f.count = 1;
    return f;
}

}  // namespace

// selected and pressed are levels, not flags: 2 is tested separately from other nonzero values.
// Once enabled, popped outranks pressed == 2, which outranks checked.
XTPFaceLayers XTPOfficeRectangle(int selected, int pressed, BOOL enabled, BOOL checked,
                                 BOOL popped, BOOL buttonFace)
{
    if (!enabled) {
        XTPFaceLayers f;
        // The only branch that can return two layers: a checked control with selected == 2 gets
        // {40, 30} and then {32, 41} over it. buttonFace suppresses the first and changes the
        // second's fill to 31.
        if (checked && !buttonFace)
            f.layer[f.count++] = {40, 30};
        if (selected == 2)
            f.layer[f.count++] = {32, buttonFace ? 31 : 41};
        return f;
    }
    if (popped)
        return OneLayer(43, 30);
    if (pressed == 2)
        return OneLayer(50, 33);
    // A checked control with pressed at 1 falls through and gets the same face as an unchecked
    // one.
    if (checked && !pressed)
        return selected ? OneLayer(37, 33) : OneLayer(50, 36);
    if (selected && pressed)
        return OneLayer(50, 33);
    if (selected || pressed)
        return OneLayer(32, 31);
    return {};
}

int XTPOfficeStateTextColor(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped,
                            int barPosition)
{
    if (!enabled)
        return 40;
    if (popped)
        return 46;
    if (checked && !selected && !pressed)
        return 45;
    if (pressed == 2)
        return 47;
    // Selection alone gives 45; together with a press or a check it gives 47.
    if (selected)
        return pressed || checked ? 47 : 45;
    if (pressed)
        return 45;
    return barPosition == 5 ? 44 : 46;
}

XTPClassicFace XTPDefaultRectangle(int selected, int pressed, BOOL enabled, BOOL checked,
                                   BOOL popped, BOOL buttonFace)
{
    XTPClassicFace f;
    if (!enabled) {
        if ((checked && !buttonFace) || selected == 2)
            f.frame = XTPClassicFrame::Sunken;
        return f;
    }
    if (checked) {
        // The checkerboard marks a checked control at rest; selecting or pressing it leaves only
        // the sunken frame. Checked is tested before popped, so popped changes nothing here.
        f.dither = !selected && !pressed;
        f.frame = XTPClassicFrame::Sunken;
    } else if (popped || pressed == 2 || (selected && pressed)) {
        f.frame = XTPClassicFrame::Sunken;
    } else if (selected || pressed) {
        f.frame = XTPClassicFrame::Raised;
    }
    return f;
}

XTPWarmFace XTPOffice2003Rectangle(int selected, int pressed, BOOL enabled, BOOL checked)
{
    if (!enabled)
        return selected == 2 ? XTPWarmFace{XTPWarmGradient::Hot, 32} : XTPWarmFace{};
    if (checked) {
        // Together these tests mean "selected, or pressed == 2". What remains is an unselected
        // control, either at rest (Checked) or with another press level (Hot).
        if ((selected && !pressed) || pressed == 2 || (selected && pressed))
            return {XTPWarmGradient::Pressed, 50};
        if (!pressed)
            return {XTPWarmGradient::Checked, 50};
        return {XTPWarmGradient::Hot, 32};
    }
    if (pressed == 2 || (selected && pressed))
        return {XTPWarmGradient::Pressed, 50};
    if (selected || pressed)
        return {XTPWarmGradient::Hot, 32};
    return {};
}

void XTPWarmGradientColors(XTPWarmGradient gradient, COLORREF& from, COLORREF& to)
{
    switch (gradient) {
    case XTPWarmGradient::Hot:
        from = RGB(255, 242, 200), to = RGB(255, 212, 151);
        break;
    case XTPWarmGradient::Pressed:
        from = RGB(254, 142, 75), to = RGB(255, 207, 139);
        break;
    case XTPWarmGradient::Checked:
        from = RGB(255, 213, 140), to = RGB(255, 173, 85);
        break;
    // None still writes both outputs, so they hold a value for each enumerator.
    case XTPWarmGradient::None:
        from = to = 0;
        break;
    }
}

// The limit is compared with half the width, not the width: with limit 40, width 60 gives 30 - 10
// = 20, and width 100 gives longHalf.
int XTPTearOffHalfLength(int width, int limit, int longHalf)
{
    const int a = width / 2;
    return a < limit ? a - 10 : longHalf;
}

// Entries are k values for XTPRoundGlyphPixel. 255 is taken by the transparent key, so a visible
// pixel needs a lower value.
const BYTE kXTPRoundGlyphIntensity[16][16] = {
    {255, 255, 255, 255, 234, 234, 234, 198, 198, 198, 198, 252, 255, 255, 255, 255},
    {255, 255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 144, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 180, 255, 255},
    {255, 234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 108, 198, 255},
    {252, 234, 252, 252, 252, 252, 234, 198, 198, 180, 144, 126, 108, 90, 90, 252},
    {234, 234, 234, 234, 234, 234, 234, 198, 180, 180, 144, 126, 108, 90, 72, 180},
    {198, 234, 234, 234, 234, 234, 198, 198, 180, 144, 126, 108, 90, 90, 72, 108},
    {180, 198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 90, 72, 72, 72},
    {180, 180, 180, 180, 180, 180, 144, 144, 126, 126, 108, 90, 90, 72, 54, 54},
    {180, 144, 144, 144, 144, 144, 144, 126, 126, 108, 108, 90, 72, 54, 36, 90},
    {198, 126, 126, 126, 126, 126, 126, 126, 108, 90, 72, 54, 54, 36, 36, 126},
    {252, 126, 108, 108, 108, 108, 108, 72, 72, 54, 54, 36, 36, 18, 18, 234},
    {255, 198, 90, 90, 90, 72, 72, 54, 54, 36, 36, 18, 18, 0, 108, 255},
    {255, 255, 144, 54, 54, 54, 36, 36, 18, 18, 18, 0, 0, 54, 255, 255},
    {255, 255, 255, 126, 36, 36, 18, 18, 18, 0, 0, 0, 72, 255, 255, 255},
    {255, 255, 255, 255, 234, 90, 36, 18, 0, 0, 54, 180, 255, 255, 255, 255},
};

COLORREF XTPRoundGlyphPixel(int k, COLORREF dark, COLORREF light)
{
    if (k == 255)
        return RGB(0, 255, 0);
    // k = 0 gives the dark value and larger k moves towards the light one: from 0 to 200 at k =
    // 126 gives 98. Signed arithmetic lets the light channel be the smaller or the larger.
    auto channel = [k](int d, int l) { return static_cast<BYTE>(d - (d - l) * k / 255); };
    return RGB(channel(GetRValue(dark), GetRValue(light)),
               channel(GetGValue(dark), GetGValue(light)),
               channel(GetBValue(dark), GetBValue(light)));
}

// Scheme n is at index n - 1. The initialisers are positional, so they must follow the member
// order of XTPOffice2003SchemeColors.
const XTPOffice2003SchemeColors kXTPOffice2003Schemes[3] = {
    // blue
    {RGB(158, 190, 245), RGB(196, 218, 250), RGB(59, 97, 156), RGB(129, 169, 226),
     RGB(221, 236, 254), RGB(42, 102, 201), RGB(227, 239, 255), RGB(147, 181, 231),
     RGB(0, 53, 145), RGB(117, 166, 241), RGB(121, 161, 220), RGB(203, 221, 246),
     RGB(227, 239, 254), RGB(129, 169, 226), RGB(211, 211, 211), RGB(22, 30, 54),
     RGB(203, 225, 252), RGB(216, 231, 252), RGB(158, 190, 245), RGB(144, 153, 174),
     RGB(189, 211, 247)},
    // olive
    {RGB(217, 217, 167), RGB(242, 241, 228), RGB(96, 128, 88), RGB(183, 198, 145),
     RGB(244, 247, 222), RGB(116, 134, 94), RGB(236, 240, 213), RGB(194, 206, 159),
     RGB(96, 119, 107), RGB(176, 194, 140), RGB(164, 180, 120), RGB(230, 230, 209),
     RGB(236, 240, 213), RGB(184, 198, 147), RGB(211, 211, 211), RGB(31, 34, 25),
     RGB(216, 227, 182), RGB(226, 231, 191), RGB(171, 192, 138), RGB(151, 160, 123),
     RGB(222, 227, 189)},
    // silver
    {RGB(215, 215, 229), RGB(243, 243, 247), RGB(124, 124, 148), RGB(153, 151, 181),
     RGB(243, 244, 250), RGB(122, 121, 153), RGB(233, 231, 241), RGB(186, 185, 205),
     RGB(118, 116, 146), RGB(179, 178, 200), RGB(133, 131, 162), RGB(215, 215, 226),
     RGB(232, 232, 241), RGB(176, 174, 197), RGB(236, 234, 218), RGB(36, 32, 41),
     RGB(214, 211, 231), RGB(223, 223, 234), RGB(177, 176, 195), RGB(155, 154, 179),
     RGB(214, 215, 231)},
};

// Column order of kXTPSchemeValues, not sorted: entry 5 is index 31, whose blue value is RGB(255,
// 238, 194). Reorder both tables together.
const UINT kXTPSchemeIndices[kXTPSchemeIndexCount] = {38, 39, 40, 41, 43, 31, 32,
                                                      37, 50, 33, 36, 30, 47};

// Rows run blue, olive, silver. The index 30 column repeats each scheme's dockLeft from the table
// above, so change both together.
const COLORREF kXTPSchemeValues[3][kXTPSchemeIndexCount] = {
    {RGB(39, 65, 118), RGB(106, 140, 203), RGB(109, 150, 208), RGB(246, 246, 246),
     RGB(0, 45, 150), RGB(255, 238, 194), RGB(0, 0, 128), RGB(0, 0, 128), RGB(0, 0, 128),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(158, 190, 245), RGB(0, 0, 0)},
    {RGB(81, 94, 51), RGB(96, 128, 88), RGB(159, 174, 122), RGB(244, 244, 238),
     RGB(117, 141, 94), RGB(255, 238, 194), RGB(63, 93, 56), RGB(63, 93, 56), RGB(63, 93, 56),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(217, 217, 167), RGB(0, 0, 0)},
    {RGB(84, 84, 117), RGB(110, 109, 143), RGB(168, 167, 190), RGB(253, 250, 255),
     RGB(124, 124, 148), RGB(255, 238, 194), RGB(75, 75, 111), RGB(75, 75, 111),
     RGB(75, 75, 111), RGB(254, 128, 62), RGB(255, 192, 111), RGB(215, 215, 229),
     RGB(0, 0, 0)},
};
