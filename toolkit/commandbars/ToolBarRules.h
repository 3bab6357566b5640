// The toolbar's rules over plain values: reading a toolbar resource (type 241), the buttons
// it gives, the icon size it sets, and the bars' icon and button sizes.
#pragma once

#include "WinTypes.h"
#include "platform/base/CSize.h"

#include <cstddef>
#include <vector>

struct XTPToolBarResourceData {
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<UINT> ids;  // 0 is a separator
};

// FALSE when the data is shorter than its header or its item count says.
BOOL XTPReadToolBarItems(const void* data, size_t size, XTPToolBarResourceData& out);

// One button of a resource: its command id, its index among the resource's items and
// whether it begins a group (a separator came before it).
struct XTPToolBarButton {
    UINT id = 0;
    int resourceIndex = 0;
    BOOL beginGroup = FALSE;
};
std::vector<XTPToolBarButton> XTPToolBarButtons(const UINT* ids, int count);

// The icon size a loaded resource gives its bar: 0 x 0 (not set) for 16-pixel images.
CSize XTPToolBarIconSizeFor(int imageWidth, int imageHeight);

// What the bars' icon and button sizes depend on.
struct XTPBarMetricsInput {
    CSize own;  // the bar's own size, 0 x 0 not set
    BOOL hasHost = FALSE;
    BOOL popup = FALSE;  // bar type 2
    CSize iconsSize;  // host option "IconsSize"
    CSize largeIconsSize;  // "LargeIconsSize"
    CSize popupIconsSize{16, 16};  // "PopupIconsSize"
    BOOL largeIcons = FALSE;  // "LargeIcons"
};
CSize XTPBarIconSize(const XTPBarMetricsInput& in);
// The own button size when set, else the icon size plus 7 each way.
CSize XTPBarButtonSize(CSize ownButton, CSize iconSize);

// The add-or-remove list of a toolbar, which also brings its controls back in line with the
// original set. A control as the list sees it:
struct XTPCustomizeControl {
    int id = 0;
    int type = 0;
    int hideFlags = 0;
    BOOL special = FALSE;  // the expand or the close button
};
// One control of the bar after the merge, in order: an existing control (its index in the
// bar before) or a copy of an original control (its index there), hidden by the user.
struct XTPCustomizeSlot {
    int barIndex = -1;
    int originalIndex = -1;
    BOOL item = FALSE;  // listed
    BOOL enabled = FALSE;
    BOOL checked = FALSE;
};
// Controls the user hid (0x10) leave the bar; originals missing from it come back hidden.
std::vector<XTPCustomizeSlot> XTPMergeCustomizeList(const std::vector<XTPCustomizeControl>& bar,
                                                    const std::vector<XTPCustomizeControl>& original);
