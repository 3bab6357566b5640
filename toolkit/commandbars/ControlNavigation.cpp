// Keyboard navigation rules of a bar: reachable controls, mnemonic search, key actions.
#include "toolkit/commandbars/ControlNavigation.h"

namespace {

// Answers three questions of keyboard use without touching a window: which control comes next,
// what a navigation key means, and which caption a letter selects. Callers pass in plain items or
// captions and get back an index or action; no state is kept between calls.
constexpr int kHideScrolled = 0x08;
constexpr int kHideRarelyUsed = 0x20;
constexpr int kFlagNoKeyboard = 0x02;

constexpr UINT kVkEscape = 0x1B;
constexpr UINT kVkEnd = 0x23;
constexpr UINT kVkHome = 0x24;
constexpr UINT kVkLeft = 0x25;
constexpr UINT kVkUp = 0x26;
constexpr UINT kVkRight = 0x27;
constexpr UINT kVkDown = 0x28;

BOOL SkippedInWalk(const ControlNavItem& item, BOOL skipNoKeyboard, BOOL skipTemporary,
                   BOOL skipRarelyUsed)
{
    // A hide bit left after the tolerated ones are cleared skips the item, so a control that is
    // scrolled out and also hidden for another reason stays unreachable.
    int hide = item.hideFlags & ~kHideScrolled;
    if (!skipRarelyUsed)
        hide &= ~kHideRarelyUsed;
    if (hide != 0)
        return TRUE;
    if (skipNoKeyboard && (item.flags & kFlagNoKeyboard))
        return TRUE;
    return skipTemporary && item.temporary;
}

}  // namespace

int NextControlIndex(const std::vector<ControlNavItem>& items, int start, int step,
                     BOOL skipNoKeyboard, BOOL skipTemporary, BOOL skipRarelyUsed)
{
    const int count = (int)items.size();
    if (count == 0)
        return -1;
    // A start of -1 means no current control: a forward walk begins at 0, a backward one at the
    // last item rather than at -2.
    int candidate = (start == -1 && step == -1) ? count - 1 : start + step;
    BOOL wrapped = FALSE;
    // Each candidate is visited at most twice (once per lap), so the walk ends.
    for (int guard = 0; guard <= 2 * count + 2; ++guard) {
        // Tested before the skip check, so a full lap returns start even if that item would itself
        // be skipped. With 3 items, start 2 and step 1, the candidate goes 3, wraps to 0, then 1,
        // then 2.
        if (candidate == start)
            return candidate;
        if (candidate >= count) {
            if ((start == -1 && step == 1) || wrapped)
                return -1;
            candidate = 0;
            wrapped = TRUE;
            continue;
        }
        if (candidate < 0) {
            if ((start == -1 && step == -1) || wrapped)
                return -1;
            candidate = count - 1;
            wrapped = TRUE;
            continue;
        }
        if (!SkippedInWalk(items[candidate], skipNoKeyboard, skipTemporary, skipRarelyUsed))
            return candidate;
        candidate += step;
    }
    return -1;
}

int NavigationKeyAction(UINT virtualKey, BOOL horizontal, BOOL rightToLeft)
{
    switch (virtualKey) {
    case kVkEscape:
        return kKeyEscape;
    case kVkEnd:
        return kKeyEnd;
    case kVkHome:
        return kKeyHome;
    case kVkLeft:
        if (horizontal)
            return rightToLeft ? kKeyNext : kKeyPrevious;
        // On a vertical bar popups open sideways in reading direction, so Left closes one in a
        // left-to-right layout and opens it in a right-to-left one.
        return rightToLeft ? kKeyPopupOpen : kKeyPopupClose;
    case kVkRight:
        if (horizontal)
            return rightToLeft ? kKeyPrevious : kKeyNext;
        return rightToLeft ? kKeyPopupClose : kKeyPopupOpen;
    case kVkUp:
        return horizontal ? kKeyPopupClose : kKeyPrevious;
    case kVkDown:
        return horizontal ? kKeyPopupOpen : kKeyNext;
    default:
        return -1;
    }
}

char CaptionMnemonic(const CString& caption)
{
    const int amp = caption.Find('&');
    if (amp < 0 || amp >= caption.GetLength() - 1)
        return 0;
    return caption[amp + 1];
}

// A mnemonic beats a first letter wherever it stands, and a caption with a mnemonic is not matched
// by its first letter. For F, the captions File and &Find give index 1, not ambiguous.
int FindAccelIndex(const std::vector<CString>& captions, char upperChar, CharUpperFn toUpper,
                   BOOL& ambiguous)
{
    int mnemonic = -1, letter = -1;
    BOOL mnemonicAmbiguous = FALSE, letterAmbiguous = FALSE;
    for (int i = 0; i < (int)captions.size(); ++i) {
        const CString& caption = captions[i];
        if (const char m = CaptionMnemonic(caption)) {
            if (toUpper(m) != upperChar)
                continue;
            if (mnemonic >= 0) {
                mnemonicAmbiguous = TRUE;
                break;
            }
            mnemonic = i;
        } else if (!caption.IsEmpty() && toUpper(caption[0]) == upperChar) {
            if (letter >= 0)
                letterAmbiguous = TRUE;
            else
                letter = i;
        }
    }
    if (mnemonic >= 0) {
        ambiguous = mnemonicAmbiguous;
        return mnemonic;
    }
    ambiguous = letterAmbiguous;
    return letter;
}
