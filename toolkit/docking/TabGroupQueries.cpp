// The tab-group command rules.
#include "toolkit/docking/TabGroupQueries.h"

// The first match wins if a window is listed twice. On false, group and item keep the caller's
// values.
bool XTPTabGroupModel::FindItem(Window window, int& group, int& item) const
{
    for (int g = 0; g < GetGroupCount(); ++g)
        for (int i = 0; i < (int)groups[g].size(); ++i)
            if (groups[g][i] == window) {
                group = g;
                item = i;
                return true;
            }
    return false;
}

// Fills the outputs as soon as the window is found, even if the command turns out not to apply;
// the early return leaves them alone.
bool XTPTabGroupModel::IsGroupCommandEnabled(unsigned id, Window active, int* groupOut,
                                             int* itemOut) const
{
    int group = -1, item = -1;
    if (!grouping || active == 0 || !FindItem(active, group, item))
        return false;
    if (groupOut)
        *groupOut = group;
    if (itemOut)
        *itemOut = item;
    return XTPTabGroupCommandApplies(id, group, GetGroupCount(), (int)groups[group].size(),
                                     horizontalGroups);
}

// One group of three items allows both new-group commands but neither previous nor next. With two
// horizontal groups, only the horizontal one remains, and still only if the item's group holds
// several. Ids other than these four always apply.
bool XTPTabGroupCommandApplies(unsigned id, int group, int groupCount, int itemsInGroup,
                               bool horizontalGroups)
{
    const bool single = groupCount == 1;
    const bool several = itemsInGroup > 1;
    switch (id) {
    case kIdTabGroupPrevious:
        return group != 0;
    case kIdTabGroupNext:
        return group != groupCount - 1;
    case kIdTabGroupNewHorizontal:
        return (single || horizontalGroups) && several;
    case kIdTabGroupNewVertical:
        return (single || !horizontalGroups) && several;
    default:
        return true;
    }
}
