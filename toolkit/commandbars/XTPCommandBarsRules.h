// The host's decisions that need no window: where a dragged bar docks, what Alt+letter does,
// when usage hides a popup, the bars' icon and button sizes and their tool tips.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/XTPCommandBarDefs.h"

// A dock bar takes a point strictly inside its window grown by this much.
constexpr int kXTPDockRange = 20;

// The dock bar (0 top, 1 bottom, 2 left, 3 right) that takes a screen point: the current one
// while the point stays in its range, else the first in order; -1 for none. A null rectangle
// is a dock bar without a window; an empty one (nothing docked) still takes points near it.
int XTPCanDockIndex(CPoint point, const CRect* const (&dockRects)[4], int current);

// What Alt+letter does on the menu bar.
enum class XTPAltKeyAction {
    None,            // not consumed
    SelectTracking,  // ambiguous: select the first match by keyboard, open nothing
    OpenPopup,
    Execute,
};

struct XTPAltKeyState {
    BOOL menuBarVisible = FALSE;
    int dragLock = 0;
    BOOL barsTracking = FALSE;
    UINT message = 0;
    LPARAM lParam = 0;
    BOOL siteIsForeground = FALSE;
    char character = 0;  // the key as a character, 0 none
};

// Whether the host takes the message as Alt+letter at all.
BOOL XTPAltKeyApplies(const XTPAltKeyState& state);
// found: the matching control's position (-1 none).
XTPAltKeyAction XTPChooseAltKeyAction(int found, BOOL ambiguous, BOOL popup);

inline BOOL XTPIsPopupControlType(int type)
{
    return type == kControlPopup || type == kControlButtonPopup ||
           type == kControlSplitButtonPopup;
}

// Usage hiding of a control: its own command, or for a popup (with the option on) every
// control of its popup bar, recursively. children(control) gives the popup bar's controls in a
// container of pointers, empty when there is no popup bar; id(c) and type(c) read a control.
template <class Control, class Children, class Id, class Type>
BOOL XTPIsControlHidden(const CXTPCommandBarsOptions& options, const Control* control,
                        Children children, Id id, Type type, int depth = 0)
{
    if (options.IsCommandHidden(id(control)))
        return TRUE;
    // Menus nest a few levels; a deeper chain is a cycle.
    if (!options.autoHideUnusedPopups || !XTPIsPopupControlType(type(control)) || depth > 32)
        return FALSE;
    const auto items = children(control);
    if (items.empty())
        return FALSE;
    for (const Control* item : items)
        if (!XTPIsControlHidden(options, item, children, id, type, depth + 1))
            return FALSE;
    return TRUE;
}

// Bar metrics. own: the bar's own setting (0 x 0, or 2 for the text, means not set); options
// null: the bar has no host.
CSize XTPCalcIconSize(CSize own, const CXTPCommandBarsOptions* options, BOOL popup);
CSize XTPCalcButtonSize(CSize own, CSize iconSize);
int XTPCalcTextBelowIcons(int own, const CXTPCommandBarsOptions* options);
constexpr int kXTPButtonPadding = 7;

// Whether a bar offers tips now: not while other bars track or a drag runs, not on a non-popup
// bar with its popups open.
BOOL XTPToolTipAllowed(BOOL othersTracking, int dragLock, int trackingMode, BOOL popup);
// The tip with its shortcut: "Save (Ctrl+S)"; an empty shortcut adds nothing.
CString XTPTipWithShortcut(const CString& tip, const CString& shortcut);
