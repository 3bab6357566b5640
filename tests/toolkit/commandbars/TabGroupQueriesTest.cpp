// The tab-group commands over a tab client's groups.
#include "toolkit/commandbars/TabGroupQueries.h"

#include <gtest/gtest.h>

namespace {

// Checks which tab-group commands are enabled for the active window, given only a model of the
// groups. The model holds lists of window numbers plus two flags, the direction of the groups and
// whether grouping is on. Each case asks the same model about four group commands and one
// unrelated id, and the last test reads back where the window was found.
struct GroupCase {
    const char* name;
    XTPTabGroupModel model;
    // The window numbers are arbitrary labels; 0 stands for no active child.
    XTPTabGroupModel::Window active;
    // Expected answers for 9420, 9421, 9422, 9423 and an unrelated id.
    bool previous, next, horizontal, vertical, other;
};

}  // namespace

TEST(TabGroupQueries, CommandsPerGroupLayout)
{
    // Previous and next need a neighbouring group on that side. A new group needs at least two
    // items in the current one, so that it is not left empty, and must follow the existing
    // direction; with a single group both directions are open. Window 2 in {1, 2}, {3} can
    // therefore go to the next group or start a new vertical one.
    const GroupCase cases[] = {
        {"grouping off", {{{1, 2}, {3}}, false, false}, 1, false, false, false, false, false},
        {"no active child", {{{1, 2}, {3}}, false, true}, 0, false, false, false, false, false},
        {"child without a tab", {{{1, 2}, {3}}, false, true}, 9, false, false, false, false,
         false},
        {"first of two vertical groups", {{{1, 2}, {3}}, false, true}, 2, false, true, false,
         true, true},
        {"last of two horizontal groups", {{{1, 2}, {3, 4}}, true, true}, 4, true, false, true,
         false, true},
        {"middle group", {{{1}, {2, 5}, {3}}, false, true}, 5, true, true, false, true, true},
        {"one group, both directions", {{{1, 2}}, false, true}, 1, false, false, true, true,
         true},
        {"one group, one item", {{{1}}, true, true}, 1, false, false, false, false, true},
        {"single item in its group", {{{1, 2}, {3}}, true, true}, 3, true, false, false, false,
         true},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.model.IsGroupCommandEnabled(kIdTabGroupPrevious, c.active), c.previous);
        EXPECT_EQ(c.model.IsGroupCommandEnabled(kIdTabGroupNext, c.active), c.next);
        EXPECT_EQ(c.model.IsGroupCommandEnabled(kIdTabGroupNewHorizontal, c.active), c.horizontal);
        EXPECT_EQ(c.model.IsGroupCommandEnabled(kIdTabGroupNewVertical, c.active), c.vertical);
        // An unrelated id is enabled whenever grouping is on and the window has a tab, so this
        // checks the lookup apart from the rules of each command.
        EXPECT_EQ(c.model.IsGroupCommandEnabled(57600, c.active), c.other);
    }
}

TEST(TabGroupQueries, FoundItemIsReturned)
{
    XTPTabGroupModel model{{{1, 2}, {3, 7, 8}}, false, true};
    int group = -1, item = -1;
    EXPECT_TRUE(model.IsGroupCommandEnabled(57600, 7, &group, &item));
    // Both positions count from zero: window 7 is the second item of the second group.
    EXPECT_EQ(group, 1);
    EXPECT_EQ(item, 1);
    // Reset, because the values left by the successful lookup would hide whether the failed one
    // wrote anything.
    group = item = -1;
    EXPECT_FALSE(model.IsGroupCommandEnabled(57600, 42, &group, &item));
    EXPECT_EQ(group, -1) << "nothing is returned for a window without a tab";
}
