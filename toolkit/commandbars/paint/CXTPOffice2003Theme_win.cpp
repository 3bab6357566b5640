// The gradient look: scheme colours, the round glyph, warm button faces and the icon column.
#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"

#include "toolkit/commandbars/paint/PaintManagerInternal.h"
#include "platform/fw/CWinApp.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>

// Prepares the colours of the gradient look and paints button faces, the icon column and the
// expand arrow with them. RefreshMetrics derives neutral colours from the system, lets a scheme
// chosen by GetScheme replace them, and finally blends two of them into the round glyph. The
// constructor runs it once so that the colours exist before the first paint; a derived class's
// override is not reached from here. The destructor releases the glyph list and the theme handle.
CXTPOffice2003Theme::CXTPOffice2003Theme()
{
    m_useFadedIcons = FALSE;
    m_iconsWithShadow = FALSE;
    CXTPOffice2003Theme::RefreshMetrics();
}

CXTPOffice2003Theme::~CXTPOffice2003Theme()
{
    if (m_roundGlyph)
        ImageList_Destroy(m_roundGlyph);
    m_themeStatus.CloseThemeData();
}

// Settings other than the two special cases are returned unchanged, so the result can lie outside
// blue to silver; RefreshMetrics checks the range before using it as an index.
int CXTPOffice2003Theme::GetScheme() const
{
    CXTPColorManager* colours = CXTPColorManager::Instance();
    switch (m_schemeSetting) {
    case 5:
        return colours->IsLunaColorsDisabled() ? xtpSystemThemeUnknown
                                               : colours->GetCurrentSystemTheme();
    case kXTPDetectScheme:
        return CXTPColorManager::DetectSystemTheme();
    default:
        return m_schemeSetting;
    }
}

void CXTPOffice2003Theme::RefreshMetrics()
{
    // Goes first so that the base cannot overwrite the entries set further down.
    CXTPOfficeTheme::RefreshMetrics();
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    // The main window may not exist yet when the theme is constructed. The handle is then closed,
    // and the status-bar gripper is drawn with plain lines until a later refresh can open it.
    if (main && main->GetSafeHwnd())
        m_themeStatus.OpenThemeData(main->GetSafeHwnd(), L"STATUS");
    else
        m_themeStatus.CloseThemeData();

    auto mix = CXTPColorManager::MixColors;
    const COLORREF window = GetColor(COLOR_WINDOW), face = GetColor(COLOR_3DFACE);
    m_clrColumnRarelyDark = GetColor(42);
    m_clrColumnRarelyLight = mix(window, m_clrColumnRarelyDark, 550);
    // Without a scheme the dock and the toolbars share two colours in opposite roles: the dock
    // begins with the dark one, the toolbars with the light one.
    m_clrDockRight = m_clrToolbarLight = mix(face, window, 205);
    m_clrDockLeft = m_clrToolbarDark = face;
    m_clrToolbarShadow = GetColor(30);
    m_clrCaption = GetColor(COLOR_BTNSHADOW);
    m_clrPoppedLight = GetColor(41);
    m_clrPoppedDark = mix(window, face, 550);
    m_clrExpandDark = GetColor(COLOR_BTNSHADOW);
    m_clrExpandLight = mix(GetColor(51), m_clrExpandDark, 51);
    m_clrGlyphLight = GetColor(41);
    m_clrGlyphDark = mix(window, face, 550);
    m_clrPaneBorder = mix(face, window, 70);
    // Cleared on each refresh, so that leaving a scheme also brings back the plain button faces.
    m_schemeActive = FALSE;
    m_standard[55] = CXTPColorManager::Instance()->m_gradients[1].GetDark();

    const int scheme = GetScheme();
    // Schemes count from 1 and the tables from 0, so blue (1) reads row 0 and silver (3) reads row
    // 2. Other values keep the neutral colours above.
    if (scheme >= xtpSystemThemeBlue && scheme <= xtpSystemThemeSilver) {
        const XTPOffice2003SchemeColors& s = kXTPOffice2003Schemes[scheme - 1];
        m_clrDockLeft = s.dockLeft;
        m_clrDockRight = s.dockRight;
        m_clrToolbarShadow = s.toolbarShadow;
        m_clrToolbarDark = s.toolbarDark;
        m_clrToolbarLight = s.toolbarLight;
        m_clrCaption = s.caption;
        m_clrPoppedLight = s.poppedLight;
        m_clrPoppedDark = s.poppedDark;
        m_clrExpandDark = s.expandDark;
        m_clrExpandLight = s.expandLight;
        m_clrColumnRarelyDark = s.columnRarelyDark;
        m_clrColumnRarelyLight = s.columnRarelyLight;
        m_clrGlyphLight = s.glyphLight;
        m_clrGlyphDark = s.glyphDark;
        m_clrPaneBorder = s.paneBorder;
        m_shadowColor = s.shadow;
        m_standard[53] = s.colour53;
        m_standard[51] = s.colour51;
        m_standard[52] = s.colour52;
        m_standard[12] = s.colour12;
        m_standard[56] = s.colour56;
        // The schemes share one list of indices and differ only in their row of values, so each
        // row must follow the order of that list.
        SetColors(kXTPSchemeIndexCount, kXTPSchemeIndices, kXTPSchemeValues[scheme - 1]);
        m_schemeActive = TRUE;
    }
    // Has to come last, because the pixels are computed from the glyph colours settled above.
    BuildRoundGlyphImage();
}

void CXTPOffice2003Theme::BuildRoundGlyphImage()
{
    constexpr int kSize = 16;
    HDC screen = ::GetDC(nullptr);
    CBitmap bitmap;
    // Made from the screen's context: a bitmap compatible with a fresh memory context would be
    // monochrome.
    bitmap.CreateCompatibleBitmap(screen, kSize, kSize);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // On failure the previous image list, if there is one, stays in use with its old colours.
    if (!memory || !bitmap.GetSafeHandle()) {
        if (memory)
            ::DeleteDC(memory);
        return;
    }
    {
        // The inner scope deselects the bitmap before the context is deleted and before the image
        // list reads it; a bitmap still selected into a context cannot be added reliably.
        ScopedSelect select(memory, bitmap.GetSafeHandle());
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ::SetPixelV(memory, x, y,
                            XTPRoundGlyphPixel(kXTPRoundGlyphIntensity[y][x], m_clrGlyphDark,
                                               m_clrGlyphLight));
    }
    ::DeleteDC(memory);
    if (m_roundGlyph)
        ImageList_Destroy(m_roundGlyph);
    m_roundGlyph = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 1, 0);
    // Pure green marks the transparent pixels, so the blend of the two glyph colours must not
    // produce it. The list copies the image, so the local bitmap may go away afterwards.
    if (m_roundGlyph)
        ImageList_AddMasked(m_roundGlyph, static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                            RGB(0, 255, 0));
}

void CXTPOffice2003Theme::FillGradientRect(CDC* dc, const CRect& rc, int frame, BOOL horizontal,
                                           COLORREF colour1, COLORREF colour2)
{
    // The gradient covers the whole rectangle, so the frame must be drawn after it.
    GradientFill(dc, rc, colour1, colour2, horizontal);
    Draw3dRect(dc, rc, frame, frame);
}

void CXTPOffice2003Theme::DrawRectangle(CDC* dc, CRect rc, int selected, int pressed,
                                        BOOL enabled, BOOL checked, BOOL popped, BOOL buttonFace,
                                        int barPosition)
{
    // An open control gets the popped gradient whatever the scheme, which is why the base call
    // below can pass FALSE for popped.
    if (popped) {
        GradientFill(dc, rc, m_clrPoppedLight, m_clrPoppedDark, FALSE);
        Draw3dRect(dc, rc, 43, 43);
        return;
    }
    // The warm faces are for button faces on docked bars under an active scheme; popups and
    // floating bars go to the base class.
    if (!m_schemeActive || !buttonFace || barPosition < kBarTop || barPosition > kBarRight) {
        CXTPOfficeTheme::DrawRectangle(dc, rc, selected, pressed, enabled, checked, FALSE,
                                       buttonFace, barPosition);
        return;
    }
    const XTPWarmFace face = XTPOffice2003Rectangle(selected, pressed, enabled, checked);
    // Nothing is painted for an idle face, so the bar's gradient stays visible.
    if (face.gradient == XTPWarmGradient::None)
        return;
    COLORREF from = 0, to = 0;
    XTPWarmGradientColors(face.gradient, from, to);
    FillGradientRect(dc, rc, face.frame, XTPIsVerticalPosition(barPosition), from, to);
}

void CXTPOffice2003Theme::FillIconColumn(CDC* dc, int x, int y, int width, int height,
                                         BOOL rarelyUsed)
{
    const CRect rc(x, y, x + width, y + height);
    if (rarelyUsed)
        GradientFill(dc, rc, m_clrColumnRarelyLight, m_clrColumnRarelyDark, TRUE);
    else
        GradientFill(dc, rc, m_clrToolbarLight, m_clrToolbarDark, TRUE);
}

void CXTPOffice2003Theme::DrawExpandGlyph(CDC* dc, BOOL vertical, const CRect& rc,
                                          BOOL hiddenControls, COLORREF colour)
{
    CXTPPenDC pen(*dc, colour);
    const int l = rc.left, t = rc.top;
    if (!vertical) {
        // The bar and arrow are placed from the bottom, the hidden-control marks from the top
        // left. For (288, 1, 300, 26) the bar lies at y = 16, the arrow's tip at (294, 21) and the
        // first mark at (291, 6).
        const int c = rc.CenterPoint().x, b = rc.bottom;
        Line(dc, CPoint(c - 2, b - 10), CPoint(c + 3, b - 10));
        Triangle(dc, CPoint(c - 2, b - 7), CPoint(c + 2, b - 7), CPoint(c, b - 5), colour);
        if (hiddenControls) {
            Triangle(dc, CPoint(l + 3, t + 5), CPoint(l + 4, t + 6), CPoint(l + 3, t + 7), colour);
            Triangle(dc, CPoint(l + 7, t + 5), CPoint(l + 8, t + 6), CPoint(l + 7, t + 7), colour);
        }
    } else {
        // The same figure turned: the arrow points right, five pixels from the right edge, and the
        // marks point down.
        const int m = rc.CenterPoint().y, r = rc.right;
        Line(dc, CPoint(r - 10, m - 2), CPoint(r - 10, m + 3));
        Triangle(dc, CPoint(r - 5, m), CPoint(r - 7, m - 2), CPoint(r - 7, m + 2), colour);
        if (hiddenControls) {
            Triangle(dc, CPoint(l + 5, t + 3), CPoint(l + 6, t + 4), CPoint(l + 7, t + 3), colour);
            Triangle(dc, CPoint(l + 5, t + 7), CPoint(l + 6, t + 8), CPoint(l + 7, t + 7), colour);
        }
    }
}
