// The paint manager's lifetime, the global instance, colours, fonts and drawing helpers.
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

#include "toolkit/commandbars/paint/CXTPDefaultTheme.h"
#include "toolkit/commandbars/paint/CXTPNativeXPTheme.h"
#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"
#include "toolkit/commandbars/paint/CXTPOfficeTheme.h"
#include "toolkit/commandbars/paint/CXTPWhidbeyTheme.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/commandbars/XTPCommandBarsGlobals.h"

#include <algorithm>

namespace {

// The non-client metrics record as every system since the first that had it knows it.
constexpr UINT kNonClientMetricsSize = 340;

void SleepFrames(DWORD ms)
{
    ::Sleep(ms);
}

// Kept non-null by the setter below, so AnimationSleep can call it without a check.
XTPAnimationSleeper g_animationSleeper = SleepFrames;

}  // namespace

// Returns the sleeper in use until now, so a caller can put it back afterwards. Null restores the
// default.
XTPAnimationSleeper XTPSetAnimationSleeper(XTPAnimationSleeper sleeper)
{
    XTPAnimationSleeper old = g_animationSleeper;
    g_animationSleeper = sleeper ? sleeper : SleepFrames;
    return old;
}

void CXTPPaintManager::AnimationSleep(DWORD ms)
{
    g_animationSleeper(ms);
}

// The record is cleared before the call, so if the call fails the fields hold zeros instead of
// stack contents. RefreshFonts relies on this, as it does not look at the result.
BOOL GetNonClientMetrics(NONCLIENTMETRICSA* metrics)
{
    *metrics = {};
    metrics->cbSize = kNonClientMetricsSize;
    return ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, metrics, 0);
}

CXTPPaintManager::CXTPPaintManager()
{
    // No RGB colour has all bits set, so -1 can mark an entry that has no value.
    std::fill(std::begin(m_standard), std::end(m_standard), static_cast<COLORREF>(-1));
    std::fill(std::begin(m_custom), std::end(m_custom), static_cast<COLORREF>(-1));
    // A derived theme is not constructed yet at this point, so only this class's refresh can run
    // here.
    CXTPPaintManager::RefreshMetrics();
}

CXTPPaintManager::~CXTPPaintManager()
{
    // Reverse order of declaration.
    m_fontIconBold.DeleteObject();
    m_fontSymbol.DeleteObject();
    m_fontIcon.DeleteObject();
    m_fontSmCaption.DeleteObject();
    m_fontVertBold.DeleteObject();
    m_fontVert.DeleteObject();
    m_fontRegularBold.DeleteObject();
    m_fontRegular.DeleteObject();
}

// Can be null, for instance after ReleaseInstance or SetCustomTheme with null.
CXTPPaintManager* CXTPPaintManager::Instance()
{
    return XTPPaintManagerCell();
}

// Builds a theme without installing it; the caller owns the result. The switch has no default, so
// a new XTPThemeClass value needs a case here, or made stays null when it is used below.
CXTPPaintManager* CXTPPaintManager::CreateTheme(int theme)
{
    CXTPPaintManager* made = nullptr;
    switch (XTPThemeClassOf(theme)) {
    case XTPThemeClass::Office:
        made = new CXTPOfficeTheme;
        break;
    case XTPThemeClass::Office2003:
        made = new CXTPOffice2003Theme;
        break;
    case XTPThemeClass::Whidbey:
        made = new CXTPWhidbeyTheme;
        break;
    case XTPThemeClass::NativeXP:
        made = new CXTPNativeXPTheme;
        break;
    case XTPThemeClass::Default:
        made = new CXTPDefaultTheme;
        break;
    }
    made->m_themeNumber = theme;
    return made;
}

// The cell is emptied before the release, so code that runs during the old manager's destruction
// does not find it through Instance.
void CXTPPaintManager::ReleaseInstance()
{
    CXTPPaintManager*& cell = XTPPaintManagerCell();
    CXTPPaintManager* old = cell;
    cell = nullptr;
    if (old)
        old->InternalRelease();
}

CXTPPaintManager* CXTPPaintManager::SetTheme(int theme)
{
    ReleaseInstance();
    CXTPPaintManager* made = CreateTheme(theme);
    XTPPaintManagerCell() = made;
    return made;
}

// No reference is added, so the caller's own passes to the global instance, which gives it up in
// ReleaseInstance. Null leaves no manager installed.
void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* theme)
{
    ReleaseInstance();
    if (theme)
        theme->m_themeNumber = xtpThemeCustom;
    XTPPaintManagerCell() = theme;
}

// The cast turns a negative index into a large number, so one test covers both ends. A value out
// of range comes back unchanged, which lets callers pass a plain RGB value in place of an index. A
// very dark one can still be taken for an index: RGB(5, 0, 0) equals 5.
COLORREF CXTPPaintManager::GetColor(int index) const
{
    if (static_cast<unsigned>(index) > kXTPLastColorIndex)
        return static_cast<COLORREF>(index);
    return m_custom[index] != static_cast<COLORREF>(-1) ? m_custom[index] : m_standard[index];
}

// Writes the standard table, so custom colours still win and RefreshMetrics overwrites these
// values. Indices out of range are skipped.
void CXTPPaintManager::SetColors(int count, const UINT* indices, const COLORREF* colours)
{
    for (int k = 0; k < count; ++k) {
        if (indices[k] <= static_cast<UINT>(kXTPLastColorIndex))
            m_standard[indices[k]] = colours[k];
    }
}

// Setting -1 removes the custom colour and lets the standard one show again.
void CXTPPaintManager::SetCustomColor(int index, COLORREF colour)
{
    if (static_cast<unsigned>(index) <= kXTPLastColorIndex)
        m_custom[index] = colour;
}

void CXTPPaintManager::RefreshMetrics()
{
    RefreshFonts();
    CXTPColorManager* colours = CXTPColorManager::Instance();
    colours->RefreshColors(FALSE);
    for (int i = 0; i < kXTPPaintColorCount; ++i)
        m_standard[i] = colours->GetColor(i);
    m_shadowColor = 0;
    // Read through GetColor after the table is filled, so a custom text colour is respected.
    m_textColor = GetColor(COLOR_BTNTEXT);
}

void CXTPPaintManager::RefreshFonts()
{
    NONCLIENTMETRICSA ncm;
    GetNonClientMetrics(&ncm);
    // With a font set by the caller this step is left out, and the regular and vertical fonts
    // survive the refresh.
    if (m_useSystemFont) {
        LOGFONTA lf{};
        lf.lfHeight = XTPMenuFontHeight(ncm.lfMenuFont.lfHeight);
        lf.lfWeight = ncm.lfMenuFont.lfWeight;
        lf.lfItalic = ncm.lfMenuFont.lfItalic;
        HDC screen = ::GetDC(nullptr);
        lf.lfCharSet = static_cast<BYTE>(::GetTextCharsetInfo(screen, nullptr, 0));
        ::ReleaseDC(nullptr, screen);
        ::lstrcpynA(lf.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);
        SetFonts(&lf, TRUE);
    }
    m_fontSmCaption.DeleteObject();
    m_fontSmCaption.CreateFontIndirect(&ncm.lfSmCaptionFont);

    // Cleared first, since the result of the call is not checked and the record feeds three fonts.
    LOGFONTA icon{};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0);
    m_fontIcon.DeleteObject();
    m_fontIcon.CreateFontIndirect(&icon);

    LOGFONTA symbol{};
    // The glyph font follows the icon font's height, so drop arrows scale with the text beside
    // them.
    symbol.lfHeight = icon.lfHeight;
    symbol.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynA(symbol.lfFaceName, "Marlett", LF_FACESIZE);
    m_fontSymbol.DeleteObject();
    m_fontSymbol.CreateFontIndirect(&symbol);

    // The same record is reused, so the normal icon font has to be created before the weight
    // changes.
    icon.lfWeight = FW_BOLD;
    m_fontIconBold.DeleteObject();
    m_fontIconBold.CreateFontIndirect(&icon);
}

// Rebuilds the regular and vertical fonts and the control height from one record. A null font
// changes the flag alone and keeps the present fonts.
void CXTPPaintManager::SetFonts(const LOGFONTA* font, BOOL useSystemFont)
{
    m_useSystemFont = useSystemFont;
    if (!font)
        return;
    m_fontRegular.DeleteObject();
    m_fontRegularBold.DeleteObject();
    m_fontVert.DeleteObject();
    m_fontVertBold.DeleteObject();

    LOGFONTA lf = *font;
    // Stays set once a Tahoma font has been passed in; nothing in this method clears it.
    if (::lstrcmpiA(lf.lfFaceName, "Tahoma") == 0)
        m_tahomaSeen = TRUE;
    // SYMBOL_CHARSET is 2, so the ANSI and default character sets, 0 and 1, pass this test as
    // well.
    if (lf.lfCharSet <= SYMBOL_CHARSET && useSystemFont && m_tahomaSeen &&
        FontExists("Tahoma"))
        ::lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
    m_fontRegular.CreateFontIndirect(&lf);
    const LONG weight = lf.lfWeight;
    lf.lfWeight = FW_BOLD;
    m_fontRegularBold.CreateFontIndirect(&lf);

    lf.lfOrientation = 900;
    // Angles count in tenths of a degree: 2700 is 270 degrees, which makes the line run downwards.
    lf.lfEscapement = 2700;
    // The bold font above overwrote the weight, so the saved one goes back before the normal
    // vertical font is made.
    lf.lfWeight = weight;
    CString face;
    GetStandardFontFaceName(face, m_tahomaSeen);
    ::lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    m_fontVert.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontVertBold.CreateFontIndirect(&lf);

    CClientDC screen(static_cast<HWND>(nullptr));
    CXTPFontDC select(&screen, &m_fontRegular);
    m_controlHeight = screen.GetTextExtent(" ", 1).cy + 6;
}

void CXTPPaintManager::Triangle(CDC* dc, CPoint p1, CPoint p2, CPoint p3, COLORREF colour)
{
    // Pen and brush share the colour, so the outline belongs to the shape and even a triangle two
    // pixels high comes out solid.
    const POINT points[3] = {p1, p2, p3};
    CXTPPenDC pen(*dc, colour);
    CXTPBrushDC brush(*dc, colour);
    ::Polygon(*dc, points, 3);
}

void CXTPPaintManager::DrawFramedRect(CDC* dc, const CRect& rc, int frame, int fill)
{
    // The fill covers the edge pixels too, so the frame has to follow it.
    dc->FillSolidRect(rc, GetColor(fill));
    dc->Draw3dRect(rc, GetColor(frame), GetColor(frame));
}

void CXTPPaintManager::Draw3dRect(CDC* dc, const CRect& rc, int topLeft, int bottomRight)
{
    dc->Draw3dRect(rc, GetColor(topLeft), GetColor(bottomRight));
}

// Uses the pen already selected. LineTo leaves out the end point, here and in the overload below.
void CXTPPaintManager::Line(CDC* dc, CPoint p1, CPoint p2)
{
    dc->MoveTo(p1.x, p1.y);
    dc->LineTo(p2.x, p2.y);
}

void CXTPPaintManager::Line(CDC* dc, int x1, int y1, int x2, int y2, int colour)
{
    CXTPPenDC pen(*dc, GetColor(colour));
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void CXTPPaintManager::GradientFill(CDC* dc, const CRect& rc, COLORREF colour1, COLORREF colour2,
                                    BOOL horizontal)
{
    XTPDrawHelpers()->GradientFill(dc, &rc, colour1, colour2, horizontal);
}

void CXTPPaintManager::DrawCheckMark(CDC* dc, const CRect& rc, COLORREF colour, BOOL rightToLeft)
{
    CXTPPenDC pen(*dc, colour);
    // For a 20 x 20 box at the origin cx is 10 and e is 0, so the first stroke runs (6, 9), (8,
    // 11), (13, 6). The second repeats it one pixel lower to thicken the mark.
    const int cx = rc.left + rc.Width() / 2, e = rc.top + rc.Height() / 2 - 10;
    auto stroke = [dc](POINT a, POINT b, POINT c) {
        const POINT points[3] = {a, b, c};
        ::Polyline(*dc, points, 3);
    };
    if (!rightToLeft) {
        stroke({cx - 4, e + 9}, {cx - 2, e + 11}, {cx + 3, e + 6});
        stroke({cx - 4, e + 10}, {cx - 2, e + 12}, {cx + 3, e + 7});
    } else {
        stroke({cx - 4, e + 7}, {cx, e + 11}, {cx + 3, e + 8});
        stroke({cx - 4, e + 8}, {cx, e + 12}, {cx + 3, e + 9});
    }
}

CSize CXTPPaintManager::DrawControlText(CDC* dc, const CString& text, CRect rc, BOOL draw,
                                        BOOL vertical, BOOL centre, BOOL arrow, BOOL embossed)
{
    const CString plain = StripMnemonics(text);
    // An empty caption is measured as a space, so it still has the height of a line.
    const CString measured = plain.IsEmpty() ? CString(" ") : plain;
    const CSize extent = dc->GetTextExtent(measured, measured.GetLength());
    if (!draw) {
        // Measuring allows 10 for the arrow and drawing uses 5, which leaves some slack. A 40 x 13
        // text with an arrow measures 50 x 13, or 13 x 50 when vertical.
        CSize size(extent.cx + (arrow ? 10 : 0), extent.cy);
        return vertical ? CSize(size.cy, size.cx) : size;
    }
    const int length = extent.cx + (arrow ? 5 : 0);
    auto drawText = [&](const CString& shown, CRect r, UINT format) {
        // The highlight copy goes first, so the real text lies over it.
        if (embossed)
            DrawEmbossCopy(dc, shown, r, format);
        dc->DrawText(shown, &r, format);
    };
    if (!vertical) {
        if (centre)
            rc.left += (rc.Width() - length) / 2;
        // The original text is passed, so DrawText underlines the mnemonic; the vertical branch
        // draws the stripped one.
        drawText(text, rc, DT_SINGLELINE | DT_VCENTER);
        if (arrow) {
            const int e = rc.left + length, c = (rc.top + rc.bottom) / 2;
            Triangle(dc, CPoint(e - 2, c - 1), CPoint(e + 2, c - 1), CPoint(e, c + 1),
                     ::GetTextColor(*dc));
        }
    } else {
        const int m = (rc.left + rc.right) / 2;
        // The rotated text hangs to the left of its starting point, so rc.left becomes its right
        // edge. In a box from 0 to 22 with a line height of 13 that is 22 - 5 = 17, and the text
        // covers about 4 to 17. It lies outside rc, hence DT_NOCLIP.
        rc.left = rc.right - (rc.Width() - extent.cy + 1) / 2;
        if (centre)
            rc.top += (rc.Height() - length + 1) / 2;
        drawText(plain, rc, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        if (arrow) {
            const int e = rc.top + length - 1;
            Triangle(dc, CPoint(m, e), CPoint(m + 2, e + 2), CPoint(m + 2, e - 2),
                     ::GetTextColor(*dc));
        }
    }
    return CSize(0, 0);
}

void CXTPPaintManager::DrawEmbossCopy(CDC* dc, const CString& text, CRect rc, UINT format)
{
    const COLORREF old = dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
    rc.OffsetRect(1, 1);
    dc->DrawText(text, &rc, format);
    // The text drawn next takes its colour from the DC, so the old one has to be back by then.
    dc->SetTextColor(old);
}
