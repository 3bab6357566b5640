// The tab-group command rules.
#include "toolkit/commandbars/TabGroupQueries.h"

// The outputs are written only on a hit, so the caller's values survive a miss.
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

bool XTPTabGroupModel::IsGroupCommandEnabled(unsigned id, Window active, int* groupOut,
                                             int* itemOut) const
{
    int group = -1, item = -1;
    if (!grouping || active == 0 || !FindItem(active, group, item))
        return false;
    // Reported before the command is judged, so the position is valid even when the command itself
    // turns out to be disabled.
    if (groupOut)
        *groupOut = group;
    if (itemOut)
        *itemOut = item;
    const bool single = GetGroupCount() == 1;
    const bool several = groups[group].size() > 1;
    switch (id) {
    case kIdTabGroupPrevious:
        return group != 0;
    case kIdTabGroupNext:
        return group != GetGroupCount() - 1;
    case kIdTabGroupNewHorizontal:
        // Splitting needs a second tab that stays behind. A single group may split either way, but
        // several only along their present orientation: with horizontal groups a new vertical one
        // is refused.
        return (single || horizontalGroups) && several;
    case kIdTabGroupNewVertical:
        return (single || !horizontalGroups) && several;
    default:
        return true;
    }
}
