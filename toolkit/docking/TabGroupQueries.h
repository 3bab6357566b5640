// Which of the four tab-group commands apply to the active MDI child, over the groups of a tab
// client: each group holds its items (windows) in display order.
#pragma once

#include "toolkit/commandbars/IXTPTabGroupCommands.h"

#include <cstdint>
#include <vector>

// Whether command id applies to an item of group (of groupCount) holding itemsInGroup items.
bool XTPTabGroupCommandApplies(unsigned id, int group, int groupCount, int itemsInGroup,
                               bool horizontalGroups);

struct XTPTabGroupModel {
    using Window = std::uintptr_t;
    // Groups in display order, each the windows of its tabs in order.
    std::vector<std::vector<Window>> groups;
    bool horizontalGroups = false;
    bool grouping = true;

    int GetGroupCount() const { return (int)groups.size(); }
    // The group and item index showing window, searching groups then items in order; false
    // when no tab shows it.
    bool FindItem(Window window, int& group, int& item) const;
    // Whether the command applies to active (0: no active child); the item showing it through
    // group and item when found.
    bool IsGroupCommandEnabled(unsigned id, Window active, int* group = nullptr,
                               int* item = nullptr) const;
};
