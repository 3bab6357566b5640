// Pure rules of keyboard navigation in a bar: the next reachable control, the mnemonic or
// first-letter search, and the action of a navigation key by bar orientation.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <vector>

struct ControlNavItem {
    int hideFlags = 0;
    int flags = 0;
    BOOL temporary = FALSE;
};

// Start s, step d (+1 or -1): the walk wraps once and comes back to s; -1 when nothing is
// reachable. Scrolled-out controls are reachable, rarely used ones only without skipRarelyUsed.
int NextControlIndex(const std::vector<ControlNavItem>& items, int start, int step,
                     BOOL skipNoKeyboard, BOOL skipTemporary, BOOL skipRarelyUsed);

// Actions of a bar's special keys.
enum XTPSpecialKey : int {
    kKeyNext = 0,
    kKeyPrevious = 1,
    kKeyPopupClose = 2,
    kKeyPopupOpen = 3,
    kKeyEscape = 4,
    kKeyReturn = 5,
    kKeyHome = 6,
    kKeyEnd = 7,
};
// The action of a navigation key, or -1 for other keys.
int NavigationKeyAction(UINT virtualKey, BOOL horizontal, BOOL rightToLeft);

// Upper-cases one character (what the shortcut manager's ToUpper does).
using CharUpperFn = char (*)(char);
// The mnemonic of a caption: the character after the first "&" when that "&" is not the last
// character; 0 otherwise.
char CaptionMnemonic(const CString& caption);
// captions[i] is the caption as drawn of reachable control order[i], in visiting order.
// Returns the position in order of the match, or -1; ambiguous tells whether more matched.
int FindAccelIndex(const std::vector<CString>& captions, char upperChar, CharUpperFn toUpper,
                   BOOL& ambiguous);
