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
    kXTPCursorDragCopy = 9008,
    kXTPCursorDragMove = 9009,
    kXTPCursorDragNone = 9010,
    kXTPCursorHand = 9011,
    kXTPCursorMove = 9012,
    kXTPCursorHSplitBar = 9970,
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

    // Copies of the colour table: system colours, then the toolkit colours 30-49.
    COLORREF m_clrBtnFace, m_clrBtnShadow, m_clr3DDarkShadow, m_clrBtnHighlight, m_clr3DLight,
        m_clrBtnText, m_clrGrayText, m_clrHighlight, m_clrHighlightText, m_clrMenu, m_clrMenuText,
        m_clrWindow, m_clrWindowFrame, m_clrWindowText, m_clrActiveCaption, m_clrInactiveCaption,
        m_clrGradientActiveCaption, m_clrIndex28, m_clrCaptionText, m_clrInactiveCaptionText;
    COLORREF m_toolkitColors[20];

    HINSTANCE m_resourceModule = nullptr;
    // 9008, 9009, 9011, 9010, 9012, 9970, 9971, then the system's four-way arrow.
    HCURSOR m_cursorDragCopy = nullptr, m_cursorDragMove = nullptr, m_cursorHand = nullptr,
            m_cursorDragNone = nullptr, m_cursorMove = nullptr, m_cursorSplitH = nullptr,
            m_cursorSplitV = nullptr, m_cursorSizeAll = nullptr;
    int m_smallIconWidth = 0, m_smallIconHeight = 0, m_fixedWidth = 18, m_fixedHeight = 18,
        m_scrollThumbWidth = 0, m_scrollThumbHeight = 0, m_menuBarHeight = 0;
    CFont m_fontNormal, m_fontBold, m_fontUnderline, m_fontVertical, m_fontVerticalBold,
        m_fontIconTitle, m_fontIconTitleBold, m_fontSymbol, m_fontStatus, m_fontSmallCaption;
    BOOL m_isWin95, m_isWin98, m_isWinNT4, m_isWin2000, m_isWinXP;
    // Read by the classic window shadows; the colour popup casts its shadow only while the
    // second is TRUE.
    BOOL m_shadowOptions[2] = {FALSE, TRUE};
    DWORD m_comCtlVersion = static_cast<DWORD>(-1);

private:
    void DestroyCursors();
};

// The toolkit's resource module and instance (the program's own once CXTAuxData is built).
extern HINSTANCE g_xtpResourceModule;
extern HINSTANCE g_xtpInstance;
