// Tab-strip arithmetic shared by the tab manager and its paint manager: margins turned to the
// strip's side, item fitting, scrolling, navigate-button places and the middle ellipsis.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

// Which side of the control the strip lies on.
enum TabPosition { kTabPositionTop = 0, kTabPositionLeft = 1, kTabPositionBottom = 2, kTabPositionRight = 3 };

// How item lengths are chosen.
enum TabLayout {
    kTabLayoutContent = 0,     // as long as caption and icon
    kTabLayoutSizeToFit = 1,   // shrunk so all fit, no scroll arrows
    kTabLayoutFixed = 2,       // the normal item width
    kTabLayoutCompressed = 3   // only the selected item shows its caption
};

enum TabAppearance {
    kTabAppearancePropertyPage = 0,
    kTabAppearancePropertyPageSelected = 1,
    kTabAppearancePropertyPageFlat = 2,
    kTabAppearancePropertyPage2003 = 3,
    kTabAppearanceStateButtons = 4,
    kTabAppearanceVisualStudio = 5,
    kTabAppearanceFlat = 6,
    kTabAppearanceExcel = 7,
    kTabAppearanceVisio = 8
};

enum TabColorSet {
    kTabColorSetDefault = 1,
    kTabColorSetVisualStudio = 2,
    kTabColorSetOffice2003 = 4,
    kTabColorSetWinXP = 8,
    kTabColorSetWhidbey = 16
};

enum TabClientFrame { kTabClientFrameBorder = 0, kTabClientFrameSingleLine = 1, kTabClientFrameNone = 2 };

// Navigate buttons: ids and display modes.
enum TabNavigateButtonId { kTabNavigateLeft = 0, kTabNavigateRight = 1, kTabNavigateClose = 2 };
enum TabNavigateButtonMode { kTabNavigateHidden = 0, kTabNavigateAutomatic = 1, kTabNavigateAlways = 2 };

constexpr int kTabNavigateButtonWidth = 14;
constexpr int kTabNavigateButtonHeight = 15;
// Both arrows' widths: the right arrow stays enabled while items reach past this.
constexpr int kTabNavigateArrowsWidth = 28;
// Pixels one arrow tick scrolls, and the tick period in milliseconds.
constexpr int kTabScrollStep = 20;
constexpr DWORD kTabScrollTickMs = 20;

// Item palette: markers 0x1000000-0x1000007 stand for eight fixed colours.
constexpr COLORREF kTabPaletteMarker = 0x1000000;
constexpr int kTabPaletteSize = 8;
BOOL IsTabPaletteMarker(COLORREF colour);
// The palette colour of a marker; any other value is returned unchanged.
COLORREF GetItemPaletteColor(COLORREF colour);

inline BOOL IsHorizontalTabPosition(int position)
{
    return position == kTabPositionTop || position == kTabPositionBottom;
}

// Margins in tab-side terms: left = leading end, top = tab side, right = trailing end,
// bottom = far side.
void InflateRectByPosition(RECT& rect, const RECT& margins, int position);
void DeflateRectByPosition(RECT& rect, const RECT& margins, int position);

// Extent and edges along the strip (horizontal for top and bottom strips).
int TabLengthAlong(const RECT& rect, int position);
int TabLeadingEdge(const RECT& rect, int position);
int TabTrailingEdge(const RECT& rect, int position);
void SetTabLeadingEdge(RECT& rect, int position, int value);
void SetTabTrailingEdge(RECT& rect, int position, int value);

// The header band: rect with its far edge at the tab-side edge + extent.
RECT TabHeaderBand(RECT rect, int position, int extent);
// The client area: rect with its tab-side edge one pixel into the header's far edge.
RECT TabClientBand(RECT rect, const RECT& header, int position);
// The band across the strip that items occupy: height from margin tab-side into rect.
RECT TabItemBand(const RECT& rect, int position, int marginTabSide, int height);

// Adds the button margins and applies minimum and maximum (0: none).
int ClampTabItemLength(int length, int marginLeft, int marginRight, int minimum, int maximum);
// Shortens the longest lengths first until they fit available (size-to-fit layout).
void ShrinkTabLengths(int* lengths, int count, int available);
// A scrolled strip pulled back when space frees up; offset is 0 or negative.
int PullBackScrollOffset(int offset, int itemsLength, int areaLength);
// The offset that brings an item into the header along the strip, or offset unchanged.
int EnsureVisibleScrollOffset(int offset, int headerLead, int headerTrail, int itemLead,
                              int itemTrail, int marginLeft);

// Navigate buttons. area is shortened at its trailing end when the button shows.
void PlaceNavigateButton(RECT& area, RECT& button, BOOL shown, int position);
BOOL IsLeftArrowEnabled(int scrollOffset);
BOOL IsRightArrowEnabled(int itemsLength, int scrollOffset, int areaLength);
BOOL IsArrowNeeded(int layout, int itemsLength, int scrollOffset, int marginLeft, int areaLength);
// Length a button of this mode takes from the items before fitting.
int NavigateButtonReserve(int displayMode, int position);

// Text width in the caller's font.
class ITabTextMeasure {
public:
    virtual ~ITabTextMeasure() = default;
    virtual int TextWidth(const CString& text) = 0;
};

// "&&" becomes "&", every other "&" goes.
CString StripTabAmpersands(const CString& text);
// The text shortened in the middle to fit room, "..." alone when even that does not fit.
CString EllipsisInMiddle(const CString& text, int room, ITabTextMeasure& measure);
