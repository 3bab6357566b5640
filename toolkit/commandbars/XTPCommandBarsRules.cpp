/*
 * Decides from the values passed in and keeps no state, so a decision can be repeated freely. Two
 * pairs belong together. XTPAltKeyApplies settles whether a key message counts at all, and
 * XTPChooseAltKeyAction then turns the outcome of the search for a control into an action.
 * XTPCalcButtonSize builds on an icon size such as XTPCalcIconSize returns.
 */
#include "toolkit/commandbars/XTPCommandBarsRules.h"

namespace {

BOOL StrictlyInside(const CRect* rect, CPoint point)
{
    if (!rect)
        return FALSE;
    // The comparisons are strict: with left at 100, x = 80 is outside and 81 is inside.
    return point.x > rect->left - kXTPDockRange && point.x < rect->right + kXTPDockRange &&
           point.y > rect->top - kXTPDockRange && point.y < rect->bottom + kXTPDockRange;
}

constexpr UINT kMsgSysKeyDown = 0x0104;
// Set while Alt is down. The message alone is not enough, as F10 sends it too.
constexpr LPARAM kAltHeldBit = LPARAM(1) << 29;

}  // namespace

int XTPCanDockIndex(CPoint point, const CRect* const (&dockRects)[4], int current)
{
    // Asking the current dock bar first stops a bar from flickering between two whose ranges
    // overlap near a corner.
    if (current >= 0 && current < 4 && StrictlyInside(dockRects[current], point))
        return current;
    for (int i = 0; i < 4; ++i)
        if (StrictlyInside(dockRects[i], point))
            return i;
    return -1;
}

BOOL XTPAltKeyApplies(const XTPAltKeyState& state)
{
    return state.menuBarVisible && state.dragLock < 1 && !state.barsTracking &&
           state.message == kMsgSysKeyDown && (state.lParam & kAltHeldBit) != 0 &&
           state.siteIsForeground && state.character != 0;
}

XTPAltKeyAction XTPChooseAltKeyAction(int found, BOOL ambiguous, BOOL popup)
{
    if (found < 0)
        return XTPAltKeyAction::None;
    if (ambiguous)
        return XTPAltKeyAction::SelectTracking;
    return popup ? XTPAltKeyAction::OpenPopup : XTPAltKeyAction::Execute;
}

CSize XTPCalcIconSize(CSize own, const CXTPCommandBarsOptions* options, BOOL popup)
{
    if (own.cx != 0 || own.cy != 0)
        return own;
    if (!options)
        return CSize(16, 16);
    if (popup)
        return CSize(options->popupIconsSize);
    CSize normal(options->iconsSize);
    // The fallback comes before the doubling, so large icons with no sizes set become 32 x 32.
    if (normal.cx == 0 && normal.cy == 0)
        normal = CSize(16, 16);
    if (!options->largeIcons)
        return normal;
    if (options->largeIconsSize.cx != 0 || options->largeIconsSize.cy != 0)
        return CSize(options->largeIconsSize);
    return CSize(normal.cx * 2, normal.cy * 2);
}

CSize XTPCalcButtonSize(CSize own, CSize iconSize)
{
    if (own.cx != 0 || own.cy != 0)
        return own;
    // A 16 x 16 icon gives a 23 x 23 button.
    return CSize(iconSize.cx + kXTPButtonPadding, iconSize.cy + kXTPButtonPadding);
}

int XTPCalcTextBelowIcons(int own, const CXTPCommandBarsOptions* options)
{
    if (own == 0 || own == 1)
        return own;
    return options && options->showTextBelowIcons ? 1 : 0;
}

BOOL XTPToolTipAllowed(BOOL othersTracking, int dragLock, int trackingMode, BOOL popup)
{
    if (othersTracking || dragLock > 0)
        return FALSE;
    return !(trackingMode == kTrackingPopups && !popup);
}

CString XTPTipWithShortcut(const CString& tip, const CString& shortcut)
{
    if (shortcut.IsEmpty())
        return tip;
    return tip + " (" + shortcut + ")";
}
