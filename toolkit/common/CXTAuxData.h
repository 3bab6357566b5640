// The classic controls' shared fonts, cursors, colours and metrics, and the system versions.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CGdiObject.h"

// The operating-system version, read once at start-up.
struct XTPVersionRecord {
    OSVERSIONINFOA info;
};
BOOL IsWin95();
BOOL IsWin98();
BOOL IsWinNT4();
BOOL IsWin2000();
BOOL IsWinXP();

// The toolkit's cursor resources.
enum : int {
    kXTPCursorDragCopy = 9008, kXTPCursorDragMove = 9009, kXTPCursorDragNone = 9010,
    kXTPCursorHand = 9011, kXTPCursorMove = 9012, kXTPCursorHSplitBar = 9970,
    kXTPCursorVSplitBar = 9971,
};

class CXTAuxData {
public:
    CXTAuxData();
    virtual ~CXTAuxData();
    CXTAuxData(const CXTAuxData&) = delete;
    CXTAuxData& operator=(const CXTAuxData&) = delete;

    // The process's record, built (and its exit routine registered) on the first call.
    static CXTAuxData& Instance();

    // major << 16 | minor, asked once it is known; 0 while unknown.
    DWORD GetComCtlVersion();
    void RefreshColors();
    void RefreshMetrics();
    BOOL LoadCursors();
    BOOL CreateFonts();
    // Replaces each of weight, underline, orientation and escapement that is not -1 (0xFF).
    static BOOL CreateFontVariant(const LOGFONTA* base, CFont* font, int weight, BYTE underline,
                                  int orientation, int escapement);

    COLORREF clr3DFace, clr3DShadow, clr3DDkShadow, clr3DHilight, clr3DLight, clrBtnText,
        clrGrayText, clrHighlight, clrHighlightText, clrMenu, clrMenuText, clrWindow,
        clrWindowFrame, clrWindowText, clrActiveCaption, clrInActiveCaption,
        clrGradActiveCapt, clrGradInActiveCapt, clrCaptText, clrInactiveCaptText;
    COLORREF clrXPColors[20];   // toolkit colours 30-49

    HINSTANCE hInstance = nullptr;
    // 9008, 9009, 9011, 9010, 9012, 9970, 9971, then the system's four-way arrow.
    HCURSOR hcurDragCopy = nullptr, hcurDragMove = nullptr, hcurHand = nullptr,
            hcurDragNone = nullptr, hcurMove = nullptr, hcurHSplitBar = nullptr,
            hcurVSplitBar = nullptr, hcurSizeAll = nullptr;
    int cxSmIcon = 0, cySmIcon = 0, cxSize = 18, cySize = 18, cxHThumb = 0, cyVThumb = 0,
        cyMenuItem = 0;
    CFont font, fontBold, fontULine, fontVert, fontVertBold, fontIconTitle, fontIconTitleBold,
        fontMarlett, fontStatus, fontSmCaption;
    BOOL bWin95, bWin98, bWinNT4, bWin2K, bWinXP;
    BOOL bUseOfficeFont = FALSE, bUseSolidShadows = TRUE;
    DWORD iComCtlVersion = static_cast<DWORD>(-1);

private:
    void DestroyCursors();
};

// The toolkit's resource module and instance (the program's own once CXTAuxData is built).
extern HINSTANCE g_xtpResourceHandle;
extern HINSTANCE g_xtpInstanceHandle;
