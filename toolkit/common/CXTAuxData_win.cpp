// The classic controls' shared record.
#include "toolkit/common/CXTAuxData.h"

#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/XTPGlobals.h"
#include "toolkit/common/XTPUxThemeApi.h"

// Gathers system colours, metrics, cursors and fonts into one process-wide record, built on first
// use and deleted by a registered exit routine. The constructor fills it in a fixed order, because
// loading cursors depends on the module handle set just before. Colours are copies taken from
// CXTPColorManager, so they change only when RefreshColors runs again. LoadCursors and CreateFonts
// can also be repeated: both first release what they made earlier, and both stop at the first
// failure.
HINSTANCE g_xtpResourceModule = nullptr;
HINSTANCE g_xtpInstance = nullptr;

namespace {

// Until the start-up record exists, callers get an all-zero one, which matches none of the IsWin
// tests. CXTAuxData copies those answers once in its constructor, so the record has to be in place
// before the first Instance call.
const OSVERSIONINFOA& Version()
{
    static const OSVERSIONINFOA none{};
    XTPVersionRecord* record = XTPGetGlobals().version;
    return record ? record->info : none;
}

bool Is(DWORD platform, DWORD major, DWORD minor)
{
    const OSVERSIONINFOA& v = Version();
    return v.dwPlatformId == platform && v.dwMajorVersion == major && v.dwMinorVersion == minor;
}

// Cursor resources in loading order.
constexpr int kCursorIds[7] = {kXTPCursorHand,     kXTPCursorDragCopy, kXTPCursorDragMove,
                               kXTPCursorDragNone, kXTPCursorMove,     kXTPCursorHSplitBar,
                               kXTPCursorVSplitBar};

}  // namespace

BOOL IsWin95()
{
    // Takes a range of minor versions below 10, as 10 is Windows 98; the other tests want an exact
    // match.
    const OSVERSIONINFOA& v = Version();
    return v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && v.dwMajorVersion == 4 &&
           v.dwMinorVersion < 10;
}
BOOL IsWin98()
{
    return Is(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
}
BOOL IsWinNT4()
{
    return Is(VER_PLATFORM_WIN32_NT, 4, 0);
}
BOOL IsWin2000()
{
    return Is(VER_PLATFORM_WIN32_NT, 5, 0);
}
BOOL IsWinXP()
{
    return Is(VER_PLATFORM_WIN32_NT, 5, 1);
}

CXTAuxData::CXTAuxData()
    : m_isWin95(IsWin95()), m_isWin98(IsWin98()), m_isWinNT4(IsWinNT4()), m_isWin2000(IsWin2000()),
      m_isWinXP(IsWinXP())
{
    GetComCtlVersion();
    RefreshColors();
    RefreshMetrics();
    // Must precede LoadCursors, which falls back on g_xtpResourceModule while m_resourceModule is
    // null.
    g_xtpResourceModule = g_xtpInstance = ::GetModuleHandleA(nullptr);
    LoadCursors();
    CreateFonts();
}

CXTAuxData::~CXTAuxData()
{
    DestroyCursors();
}

CXTAuxData& CXTAuxData::Instance()
{
    // The static's initialiser runs once, so there is one object and one exit registration.
    // References are valid only until that exit routine runs.
    static CXTAuxData* instance = [] {
        auto* made = new CXTAuxData;
        XTPProcessExits().Register("classic data", [made] { delete made; });
        return made;
    }();
    return *instance;
}

DWORD CXTAuxData::GetComCtlVersion()
{
    if (m_comCtlVersion != static_cast<DWORD>(-1))
        return m_comCtlVersion;
    const DWORD version = XTPReadComCtlVersion();
    // A zero answer isn't stored: the field stays at -1 and the next call asks again.
    if (version)
        m_comCtlVersion = version;
    return version;
}

void CXTAuxData::RefreshColors()
{
    CXTPColorManager* colors = CXTPColorManager::Instance();
    // The manager is refreshed first so that the copies below pick up its current values.
    colors->RefreshColors(FALSE);
    COLORREF* system[] = {&m_clrBtnFace,
                          &m_clrBtnShadow,
                          &m_clr3DDarkShadow,
                          &m_clrBtnHighlight,
                          &m_clr3DLight,
                          &m_clrBtnText,
                          &m_clrGrayText,
                          &m_clrHighlight,
                          &m_clrHighlightText,
                          &m_clrMenu,
                          &m_clrMenuText,
                          &m_clrWindow,
                          &m_clrWindowFrame,
                          &m_clrWindowText,
                          &m_clrActiveCaption,
                          &m_clrInactiveCaption,
                          &m_clrGradientActiveCaption,
                          &m_clrIndex28,
                          &m_clrCaptionText,
                          &m_clrInactiveCaptionText};
    // Paired by position with the pointers above, using the Windows COLOR_ numbers: entry 3 is 20,
    // COLOR_BTNHIGHLIGHT, and goes to m_clrBtnHighlight. Both lists must keep the same order and
    // length.
    constexpr int kIndices[] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4,
                                7,  5,  6,  8,  2,  3,  27, 28, 9,  19};
    for (int i = 0; i < 20; ++i)
        *system[i] = colors->GetColor(kIndices[i]);
    // Element i holds toolkit colour 30 + i, so index 38 is found at element 8.
    for (int i = 0; i < 20; ++i)
        m_toolkitColors[i] = colors->GetColor(30 + i);
}

void CXTAuxData::RefreshMetrics()
{
    m_smallIconWidth = ::GetSystemMetrics(SM_CXSMICON);
    m_smallIconHeight = ::GetSystemMetrics(SM_CYSMICON);
    m_fixedWidth = m_fixedHeight = 18;
    m_scrollThumbWidth = ::GetSystemMetrics(SM_CXHTHUMB);
    m_scrollThumbHeight = ::GetSystemMetrics(SM_CYVTHUMB);
    m_menuBarHeight = ::GetSystemMetrics(SM_CYMENU);
}

// m_cursorSizeAll is left out because it is the system's own cursor. Clearing each handle lets
// this run again, from LoadCursors and then the destructor, without destroying one twice.
void CXTAuxData::DestroyCursors()
{
    for (HCURSOR* c : {&m_cursorHand, &m_cursorDragCopy, &m_cursorDragMove, &m_cursorDragNone,
                       &m_cursorMove, &m_cursorSplitH, &m_cursorSplitV}) {
        if (*c)
            ::DestroyCursor(*c);
        *c = nullptr;
    }
}

BOOL CXTAuxData::LoadCursors()
{
    // A module already stored in the member wins over the global one.
    if (!m_resourceModule)
        m_resourceModule = g_xtpResourceModule ? g_xtpResourceModule : ::GetModuleHandleA(nullptr);
    DestroyCursors();
    // Same order as kCursorIds; a slot moved in one list alone would receive another cursor.
    HCURSOR* slots[7] = {&m_cursorHand, &m_cursorDragCopy, &m_cursorDragMove, &m_cursorDragNone,
                         &m_cursorMove, &m_cursorSplitH,   &m_cursorSplitV};
    for (int i = 0; i < 7; ++i) {
        *slots[i] = ::LoadCursorA(m_resourceModule, MAKEINTRESOURCEA(kCursorIds[i]));
        // Slots after the failing one stay null, and the four-way arrow isn't loaded in this call.
        if (!*slots[i])
            return FALSE;
    }
    m_cursorSizeAll = ::LoadCursorA(nullptr, IDC_SIZEALL);
    return m_cursorSizeAll != nullptr;
}

BOOL CXTAuxData::CreateFontVariant(const LOGFONTA* base, CFont* font, int weight, BYTE underline,
                                   int orientation, int escapement)
{
    // The font object is emptied before a new handle is created in it, so one CFont can be rebuilt
    // repeatedly.
    font->DeleteObject();
    // Changing a copy lets one base record serve several variants.
    LOGFONTA lf = *base;
    if (weight != -1)
        lf.lfWeight = weight;
    if (underline != 0xFF)
        lf.lfUnderline = underline;
    if (orientation != -1)
        lf.lfOrientation = orientation;
    if (escapement != -1)
        lf.lfEscapement = escapement;
    return font->CreateFontIndirect(&lf);
}

BOOL CXTAuxData::CreateFonts()
{
    for (CFont* f : {&m_fontNormal, &m_fontBold, &m_fontUnderline, &m_fontVertical,
                     &m_fontVerticalBold, &m_fontIconTitle, &m_fontIconTitleBold, &m_fontSymbol,
                     &m_fontStatus, &m_fontSmallCaption})
        f->DeleteObject();
    // The record without the padded-border width: 340 bytes.
    NONCLIENTMETRICSA ncm{};
    // Older Windows versions refuse a cbSize that includes the padded-border field, so the size
    // ends right after lfMessageFont.
    ncm.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(ncm.lfMessageFont);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);

    LOGFONTA base{};
    HDC screen = ::GetDC(nullptr);
    // The character set comes from the screen DC's font, or is 0 when no DC is available. Only
    // height, weight, italic and face name are taken from the menu font.
    base.lfCharSet = static_cast<BYTE>(screen ? ::GetTextCharsetInfo(screen, nullptr, 0) : 0);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    base.lfHeight = ncm.lfMenuFont.lfHeight;
    base.lfWeight = ncm.lfMenuFont.lfWeight;
    base.lfItalic = ncm.lfMenuFont.lfItalic;
    lstrcpynA(base.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);

    if (!CreateFontVariant(&base, &m_fontNormal, -1, 0xFF, -1, -1) ||
        !CreateFontVariant(&base, &m_fontBold, FW_BOLD, 0xFF, -1, -1) ||
        !CreateFontVariant(&base, &m_fontUnderline, -1, 1, -1, -1))
        return FALSE;

    LOGFONTA vertical = base;
    // GDI can't rotate raster fonts, so a menu face other than Tahoma gives way to Arial, if that
    // is installed, for the vertical fonts.
    if (::lstrcmpiA(ncm.lfMenuFont.lfFaceName, "Tahoma") != 0 && FontExists("Arial"))
        lstrcpynA(vertical.lfFaceName, "Arial", LF_FACESIZE);
    // Angles are in tenths of a degree: orientation 90 and escapement 270, which makes the line of
    // text run downwards.
    if (!CreateFontVariant(&vertical, &m_fontVertical, -1, 0xFF, 900, 2700) ||
        !CreateFontVariant(&vertical, &m_fontVerticalBold, FW_BOLD, 0xFF, 900, 2700))
        return FALSE;

    LOGFONTA iconTitle{};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
    if (!CreateFontVariant(&iconTitle, &m_fontIconTitle, -1, 0xFF, -1, -1) ||
        !CreateFontVariant(&iconTitle, &m_fontIconTitleBold, FW_BOLD, 0xFF, -1, -1) ||
        !CreateFontVariant(&ncm.lfStatusFont, &m_fontStatus, -1, 0xFF, -1, -1) ||
        !CreateFontVariant(&ncm.lfSmCaptionFont, &m_fontSmallCaption, -1, 0xFF, -1, -1))
        return FALSE;

    LOGFONTA symbol{};
    // The symbol font takes its height from the icon-title font, so its glyphs scale with that
    // text.
    symbol.lfHeight = iconTitle.lfHeight;
    symbol.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(symbol.lfFaceName, "Marlett", LF_FACESIZE);
    return m_fontSymbol.CreateFontIndirect(&symbol);
}
