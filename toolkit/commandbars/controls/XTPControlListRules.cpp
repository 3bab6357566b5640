// Captions and ids of the generated list entries.
#include "toolkit/commandbars/controls/XTPControlListRules.h"

namespace {

// Builds the numbered captions of generated entries and picks the first MDI child id from the
// active child's id. Results depend only on the arguments and the code page.
constexpr int kMaxWindowText = 256;
constexpr UINT kChildIdLow = 1;
constexpr UINT kChildIdHigh = 0x8000;
constexpr UINT kChildIdSpan = 14;

}  // namespace

CString XTPRecentFileCaption(const CString& displayName, int startNumber, int index)
{
    CString doubled;
    const int length = displayName.GetLength();
    for (int i = 0; i < length; ++i) {
        const char c = displayName[i];
        // A lead byte and its trail byte pass together: the trail may look like "&".
        if (XTPIsLeadByte((BYTE)c) && i + 1 < length) {
            doubled += c;
            doubled += displayName[++i];
            continue;
        }
        if (c == '&')
            doubled += '&';
        doubled += c;
    }
    CString caption;
    // Only the last digit is used, so it can serve as the access key: start 0 and index 9 give "&0
    // ".
    caption.Format("&%d ", (startNumber + index + 1) % 10);
    return caption + doubled;
}

CString XTPWindowListCaption(int number, const CString& windowText)
{
    CString caption;
    // The number is written in full here; for window 10 the access key is "1".
    caption.Format("&%i %s", number, (const char*)windowText.Left(kMaxWindowText));
    return caption;
}

UINT XTPFirstMdiChildId(UINT activeChildId, UINT currentFirstId)
{
    if (activeChildId >= kChildIdLow && activeChildId <= kChildIdLow + kChildIdSpan - 1)
        return kChildIdLow;
    // Unlike the low range, this one includes the base plus the full span.
    if (activeChildId >= kChildIdHigh && activeChildId <= kChildIdHigh + kChildIdSpan)
        return kChildIdHigh;
    return currentFirstId;
}
