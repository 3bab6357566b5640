// The classic controls' shared record.
#include "CXTAuxData.h"

#include "CXTPColorManager.h"
#include "CXTPDrawHelpers.h"
#include "XTPGlobals.h"
#include "XTPUxThemeApi.h"


HINSTANCE g_xtpResourceHandle = nullptr;
HINSTANCE g_xtpInstanceHandle = nullptr;

namespace {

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
constexpr int kCursorIds[7] = {kXTPCursorHand,     kXTPCursorDragCopy,  kXTPCursorDragMove,
                               kXTPCursorDragNone, kXTPCursorMove,      kXTPCursorHSplitBar,
                               kXTPCursorVSplitBar};

}  // namespace

BOOL IsWin95()
{
    const OSVERSIONINFOA& v = Version();
    return v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && v.dwMajorVersion == 4 &&
           v.dwMinorVersion < 10;
}
BOOL IsWin98() { return Is(VER_PLATFORM_WIN32_WINDOWS, 4, 10); }
BOOL IsWinNT4() { return Is(VER_PLATFORM_WIN32_NT, 4, 0); }
BOOL IsWin2000() { return Is(VER_PLATFORM_WIN32_NT, 5, 0); }
BOOL IsWinXP() { return Is(VER_PLATFORM_WIN32_NT, 5, 1); }

CXTAuxData::CXTAuxData()
    : bWin95(IsWin95()), bWin98(IsWin98()), bWinNT4(IsWinNT4()), bWin2K(IsWin2000()),
      bWinXP(IsWinXP())
{
    GetComCtlVersion();
    RefreshColors();
    RefreshMetrics();
    g_xtpResourceHandle = g_xtpInstanceHandle = ::GetModuleHandleA(nullptr);
    LoadCursors();
    CreateFonts();
}

CXTAuxData::~CXTAuxData()
{
    DestroyCursors();
}

CXTAuxData& CXTAuxData::Instance()
{
    static CXTAuxData* instance = [] {
        auto* made = new CXTAuxData;
        XTPProcessExits().Register("classic data", [made] { delete made; });
        return made;
    }();
    return *instance;
}

DWORD CXTAuxData::GetComCtlVersion()
{
    if (iComCtlVersion != static_cast<DWORD>(-1))
        return iComCtlVersion;
    const DWORD version = XTPReadComCtlVersion();
    if (version)
        iComCtlVersion = version;
    return version;
}

void CXTAuxData::RefreshColors()
{
    CXTPColorManager* colors = CXTPColorManager::Instance();
    colors->RefreshColors(FALSE);
    COLORREF* system[] = {&clr3DFace, &clr3DShadow, &clr3DDkShadow, &clr3DHilight, &clr3DLight,
                          &clrBtnText, &clrGrayText, &clrHighlight, &clrHighlightText, &clrMenu,
                          &clrMenuText, &clrWindow, &clrWindowFrame, &clrWindowText,
                          &clrActiveCaption, &clrInActiveCaption, &clrGradActiveCapt,
                          &clrGradInActiveCapt, &clrCaptText, &clrInactiveCaptText};
    constexpr int kIndices[] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4,
                                7,  5,  6,  8,  2,  3,  27, 28, 9,  19};
    for (int i = 0; i < 20; ++i)
        *system[i] = colors->GetColor(kIndices[i]);
    for (int i = 0; i < 20; ++i)
        clrXPColors[i] = colors->GetColor(30 + i);
}

void CXTAuxData::RefreshMetrics()
{
    cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
    cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
    cxSize = cySize = 18;
    cxHThumb = ::GetSystemMetrics(SM_CXHTHUMB);
    cyVThumb = ::GetSystemMetrics(SM_CYVTHUMB);
    cyMenuItem = ::GetSystemMetrics(SM_CYMENU);
}

void CXTAuxData::DestroyCursors()
{
    for (HCURSOR* c : {&hcurHand, &hcurDragCopy, &hcurDragMove, &hcurDragNone, &hcurMove,
                       &hcurHSplitBar, &hcurVSplitBar}) {
        if (*c)
            ::DestroyCursor(*c);
        *c = nullptr;
    }
}

BOOL CXTAuxData::LoadCursors()
{
    if (!hInstance)
        hInstance = g_xtpResourceHandle ? g_xtpResourceHandle : ::GetModuleHandleA(nullptr);
    DestroyCursors();
    HCURSOR* slots[7] = {&hcurHand, &hcurDragCopy, &hcurDragMove, &hcurDragNone,
                         &hcurMove, &hcurHSplitBar, &hcurVSplitBar};
    for (int i = 0; i < 7; ++i) {
        *slots[i] = ::LoadCursorA(hInstance, MAKEINTRESOURCEA(kCursorIds[i]));
        if (!*slots[i])
            return FALSE;
    }
    hcurSizeAll = ::LoadCursorA(nullptr, IDC_SIZEALL);
    return hcurSizeAll != nullptr;
}

BOOL CXTAuxData::CreateFontVariant(const LOGFONTA* base, CFont* font, int weight, BYTE underline,
                                   int orientation, int escapement)
{
    font->DeleteObject();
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
    for (CFont* f : {&font, &fontBold, &fontULine, &fontVert, &fontVertBold, &fontIconTitle,
                     &fontIconTitleBold, &fontMarlett, &fontStatus, &fontSmCaption})
        f->DeleteObject();
    // The record without the padded-border width: 340 bytes.
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(ncm.lfMessageFont);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);

    LOGFONTA base{};
    HDC screen = ::GetDC(nullptr);
    base.lfCharSet = static_cast<BYTE>(screen ? ::GetTextCharsetInfo(screen, nullptr, 0) : 0);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    base.lfHeight = ncm.lfMenuFont.lfHeight;
    base.lfWeight = ncm.lfMenuFont.lfWeight;
    base.lfItalic = ncm.lfMenuFont.lfItalic;
    lstrcpynA(base.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);

    if (!CreateFontVariant(&base, &font, -1, 0xFF, -1, -1) ||
        !CreateFontVariant(&base, &fontBold, FW_BOLD, 0xFF, -1, -1) ||
        !CreateFontVariant(&base, &fontULine, -1, 1, -1, -1))
        return FALSE;

    LOGFONTA vertical = base;
    if (::lstrcmpiA(ncm.lfMenuFont.lfFaceName, "Tahoma") != 0 && FontExists("Arial"))
        lstrcpynA(vertical.lfFaceName, "Arial", LF_FACESIZE);
    if (!CreateFontVariant(&vertical, &fontVert, -1, 0xFF, 900, 2700) ||
        !CreateFontVariant(&vertical, &fontVertBold, FW_BOLD, 0xFF, 900, 2700))
        return FALSE;

    LOGFONTA iconTitle{};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
    if (!CreateFontVariant(&iconTitle, &fontIconTitle, -1, 0xFF, -1, -1) ||
        !CreateFontVariant(&iconTitle, &fontIconTitleBold, FW_BOLD, 0xFF, -1, -1) ||
        !CreateFontVariant(&ncm.lfStatusFont, &fontStatus, -1, 0xFF, -1, -1) ||
        !CreateFontVariant(&ncm.lfSmCaptionFont, &fontSmCaption, -1, 0xFF, -1, -1))
        return FALSE;

    LOGFONTA symbol{};
    symbol.lfHeight = iconTitle.lfHeight;
    symbol.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(symbol.lfFaceName, "Marlett", LF_FACESIZE);
    return fontMarlett.CreateFontIndirect(&symbol);
}
