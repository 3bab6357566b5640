// The command-bar painters' rules that need no device: caption texts, font heights, pixel blends,
// animation frames, which frame and fill each control state gets, and the round glyph.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

constexpr int kXTPPaintColorCount = 58;

// "&&" becomes "&", every other "&" goes.
CString XTPStripMnemonics(const CString& text);
// The caption as a right-to-left bar shows it: trailing dots to the front, a leading number
// after the words.
CString XTPMirrorCaption(const CString& text);
// Menu-font heights from -10 to -1 read as -11; others stay.
int XTPMenuFontHeight(int height);
// Each colour byte = (source2 x weight + source1 x (255 - weight)) / 256; the fourth byte is
// left alone. Buffers of width x height 32-bit pixels.
void XTPAlphaBlendPixels(BYTE* dest, const BYTE* source1, int width, int height,
                         const BYTE* source2, BYTE weight);

// Theme classes the factory makes.
enum class XTPThemeClass { Office, Default, Office2003, NativeXP, Whidbey };
XTPThemeClass XTPThemeClassOf(int themeNumber);

// Slide and unfold: the source part copied to the target's origin in frame i (1..steps); empty
// for steps below 1.
CRect XTPSlideFrameSource(int i, int steps, const CRect& rc);
CRect XTPUnfoldFrameSource(int i, int steps, const CRect& rc);
// Fade: blend weights of frames 1 .. steps - 1; none for steps below 1.
int XTPFadeFrameCount(int steps);
BYTE XTPFadeWeight(int k, int steps);
// Height of a band of rarely used items in frame i of the expanding animation.
int XTPExpandingBandHeight(int height, int i, int steps);

// A framed fill (frame -1: no frame and no fill).
struct XTPFrameFill {
    int frame = -1;
    int fill = -1;
    bool operator==(const XTPFrameFill& o) const { return frame == o.frame && fill == o.fill; }
};
// The flat theme's face of a control in a state: up to two framed fills, drawn in order.
struct XTPFaceLayers {
    XTPFrameFill layer[2];
    int count = 0;
};
XTPFaceLayers XTPOfficeRectangle(int selected, int pressed, BOOL enabled, BOOL checked,
                                 BOOL popped, BOOL buttonFace);
// The flat theme's text colour index of a control in a state.
int XTPOfficeStateTextColor(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped,
                            int barPosition);

// The classic theme's face: a checkerboard and one frame.
enum class XTPClassicFrame { None, Sunken, Raised };
struct XTPClassicFace {
    BOOL dither = FALSE;
    XTPClassicFrame frame = XTPClassicFrame::None;
};
XTPClassicFace XTPDefaultRectangle(int selected, int pressed, BOOL enabled, BOOL checked,
                                   BOOL popped, BOOL buttonFace);

// The gradient theme's warm faces on toolbar buttons.
enum class XTPWarmGradient { None, Hot, Pressed, Checked };
struct XTPWarmFace {
    XTPWarmGradient gradient = XTPWarmGradient::None;
    int frame = -1;
};
XTPWarmFace XTPOffice2003Rectangle(int selected, int pressed, BOOL enabled, BOOL checked);
// The light and dark ends of a warm gradient.
void XTPWarmGradientColors(XTPWarmGradient gradient, COLORREF& from, COLORREF& to);

// Half the length of a tear-off handle over a popup of the given width.
int XTPTearOffHalfLength(int width, int limit, int longHalf);

// The round expand glyph: intensity of pixel (x, y), 255 transparent.
extern const BYTE kXTPRoundGlyphIntensity[16][16];
// The glyph's pixel of intensity k between its dark and light colours; pure green when k is 255.
COLORREF XTPRoundGlyphPixel(int k, COLORREF dark, COLORREF light);

// The fixed colours of the gradient themes for the schemes 1 blue, 2 olive, 3 silver.
struct XTPOffice2003SchemeColors {
    COLORREF dockLeft, dockRight, toolbarShadow, toolbarDark, toolbarLight, caption, poppedLight,
        poppedDark, expandDark, expandLight, columnRarelyDark, columnRarelyLight, glyphLight,
        glyphDark, paneBorder, shadow, colour53, colour51, colour52, colour12, colour56;
};
extern const XTPOffice2003SchemeColors kXTPOffice2003Schemes[3];
// The 13 indices the schemes set and their values per scheme.
constexpr int kXTPSchemeIndexCount = 13;
extern const UINT kXTPSchemeIndices[kXTPSchemeIndexCount];
extern const COLORREF kXTPSchemeValues[3][kXTPSchemeIndexCount];
