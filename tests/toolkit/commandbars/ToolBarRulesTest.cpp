// The toolbar's rules over plain values: toolbar resources, icon and button sizes, and the
// add-or-remove list merged with the original set.
#include "toolkit/commandbars/ToolBarRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the bytes XTPReadToolBarItems is given: four 16-bit header words (a leading 1, image
// width, image height, item count), then one word per id. The ids {1, 0, 2} make 4 + 3 = 7 words,
// 14 bytes. The count is taken from the list itself, so a mismatch arises only when a test passes
// a shorter size.
std::vector<unsigned char> ToolBarResource(int width, int height, std::vector<int> ids)
{
    std::vector<unsigned char> out;
    // Low byte first, whatever the compiler's struct layout. Values beyond 16 bits lose their
    // upper part here, so ids in the cases must stay below 65536.
    auto word = [&out](int v) {
        out.push_back((unsigned char)(v & 0xFF));
        out.push_back((unsigned char)((v >> 8) & 0xFF));
    };
    word(1);
    word(width);
    word(height);
    word((int)ids.size());
    for (int id : ids)
        word(id);
    return out;
}

// Writes each button as a group mark, its id and its index in the resource, so one string
// comparison covers all three. The mark comes first, "|" for a group start and a space otherwise,
// which is why expected strings begin with a space.
std::string Buttons(const std::vector<XTPToolBarButton>& buttons)
{
    std::string out;
    for (const XTPToolBarButton& s : buttons)
        out += (s.beginGroup ? "|" : " ") + std::to_string(s.id) + "@" +
               std::to_string(s.resourceIndex);
    return out;
}

}  // namespace

TEST(ToolBarRulesTest, ResourceItemsAndGroups)
{
    struct Case {
        std::vector<int> ids;
        const char* buttons;
    };
    // Id 0 is a separator: it yields no button of its own but marks the next one as a group start,
    // and it still uses up a resource index. So in {1, 0, 2} button 2 keeps index 2, and in {0, 0,
    // 5} two separators give a single mark and index 2.
    const Case cases[] = {
        {{1, 0, 2}, " 1@0|2@2"},
        {{1, 2, 0}, " 1@0 2@1"},  // a trailing separator starts nothing
        {{0, 0, 5}, "|5@2"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> data = ToolBarResource(16, 15, c.ids);
        XTPToolBarResourceData read;
        ASSERT_TRUE(XTPReadToolBarItems(data.data(), data.size(), read));
        EXPECT_EQ(read.imageWidth, 16);
        EXPECT_EQ(read.imageHeight, 15);
        EXPECT_EQ(Buttons(XTPToolBarButtons(read.ids.data(), (int)read.ids.size())), c.buttons);
    }
    // A header or item list cut short is refused.
    const std::vector<unsigned char> data = ToolBarResource(16, 15, {1, 2, 3});
    XTPToolBarResourceData read;
    // Seven bytes are one short of the four header words. One byte off the full 14 leaves a header
    // that promises three ids and only half of the last one.
    EXPECT_FALSE(XTPReadToolBarItems(data.data(), 7, read));
    EXPECT_FALSE(XTPReadToolBarItems(data.data(), data.size() - 1, read));
    EXPECT_FALSE(XTPReadToolBarItems(nullptr, 0, read));
}

TEST(ToolBarRulesTest, IconAndButtonSizes)
{
    // 16 by 15 comes back as a zero size, the value that stands for an unset size in the cases
    // below; other sizes come back unchanged.
    EXPECT_EQ(XTPToolBarIconSizeFor(16, 15), CSize(0, 0));
    EXPECT_EQ(XTPToolBarIconSizeFor(24, 24), CSize(24, 24));
    EXPECT_EQ(XTPToolBarIconSizeFor(32, 30), CSize(32, 30));

    struct Case {
        const char* name;
        XTPBarMetricsInput in;
        CSize icon;
    };
    // The popup size is fixed at 20 by 20, which no other input uses, so a result of 20 can only
    // have come from the popup option.
    auto make = [](CSize own, BOOL host, BOOL popup, CSize icons, CSize large, BOOL useLarge) {
        XTPBarMetricsInput in;
        in.own = own;
        in.hasHost = host;
        in.popup = popup;
        in.iconsSize = icons;
        in.largeIconsSize = large;
        in.popupIconsSize = CSize(20, 20);
        in.largeIcons = useLarge;
        return in;
    };
    // Large icons matter only for a hosted bar that is no popup and has no size of its own. Their
    // size is the large option if set, else twice the normal one: 18 becomes 36, and an unset
    // option counts as 16 and becomes 32.
    const Case cases[] = {
        {"own size wins", make({24, 24}, TRUE, FALSE, {32, 32}, {}, TRUE), {24, 24}},
        {"own width alone counts as set", make({24, 0}, TRUE, FALSE, {}, {}, FALSE), {24, 0}},
        {"no host", make({}, FALSE, FALSE, {32, 32}, {}, FALSE), {16, 16}},
        {"popup takes the popup option", make({}, TRUE, TRUE, {32, 32}, {}, TRUE), {20, 20}},
        {"toolbar option", make({}, TRUE, FALSE, {18, 18}, {}, FALSE), {18, 18}},
        {"unset option", make({}, TRUE, FALSE, {}, {}, FALSE), {16, 16}},
        {"large icons set", make({}, TRUE, FALSE, {18, 18}, {40, 40}, TRUE), {40, 40}},
        {"large icons double", make({}, TRUE, FALSE, {18, 18}, {}, TRUE), {36, 36}},
        {"large icons double the default", make({}, TRUE, FALSE, {}, {}, TRUE), {32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XTPBarIconSize(c.in), c.icon);
    }
    // With no size set the button is 7 larger than the icon each way, 16 + 7 = 23. A width alone
    // counts as set, and the zero height is then passed through.
    EXPECT_EQ(XTPBarButtonSize(CSize(0, 0), CSize(16, 16)), CSize(23, 23));
    EXPECT_EQ(XTPBarButtonSize(CSize(30, 0), CSize(16, 16)), CSize(30, 0));
}

namespace {

// The special mark follows from the id, so a case needs no extra argument for the expand button
// (9400). Type defaults to 1 on both sides; a case that passes another type is testing that id and
// type must both match.
XTPCustomizeControl Ctl(int id, int hide = 0, int type = 1)
{
    XTPCustomizeControl c;
    c.id = id;
    c.type = type;
    c.hideFlags = hide;
    c.special = id == 9400 || id == 9401;
    return c;
}

// Per slot: "b<bar index>" or "o<original index>", then "+" listed and enabled, "-" listed and
// disabled, "." not listed; then "v" checked or "x" unchecked.
std::string Slots(const std::vector<XTPCustomizeSlot>& slots)
{
    std::string out;
    for (const XTPCustomizeSlot& s : slots) {
        if (!out.empty())
            out += " ";
        // A negative bar index means the slot was filled from the original set, so the other index
        // is the one to print.
        out += s.barIndex >= 0 ? "b" + std::to_string(s.barIndex) : "o" + std::to_string(s.originalIndex);
        // The missing item is tested first because enabled says nothing about a slot that is not
        // listed. Checked is still printed for it, as in "b3.v".
        out += !s.item ? "." : s.enabled ? "+" : "-";
        out += s.checked ? "v" : "x";
    }
    return out;
}

}  // namespace

TEST(ToolBarRulesTest, AddOrRemoveListAgainstTheOriginalSet)
{
    struct Case {
        const char* name;
        std::vector<XTPCustomizeControl> bar;
        std::vector<XTPCustomizeControl> original;
        const char* slots;
    };
    // The result follows the bar's order, with originals the bar lacks put back at their old
    // place. For bar 1, 2 (flag 0x10), 3, the flagged control gives up its slot to original index
    // 1, unchecked, between b0 and b2. Flag 2 leaves a control checked, while 0x01 and 0x40 take
    // it off the list without unchecking it.
    const Case cases[] = {
        {"all fit: every button listed, the expand button not",
         {Ctl(1), Ctl(2), Ctl(3), Ctl(9400)}, {Ctl(1), Ctl(2), Ctl(3)},
         "b0+v b1+v b2+v b3.v"},
        {"hidden only for lack of room stays checked", {Ctl(1), Ctl(2, 2)}, {Ctl(1), Ctl(2)},
         "b0+v b1+v"},
        {"unchecked by the user: back in its place, unchecked",
         {Ctl(1), Ctl(2, 0x10), Ctl(3)}, {Ctl(1), Ctl(2), Ctl(3)}, "b0+v o1+x b2+v"},
        {"removed by customisation: comes back hidden", {Ctl(1), Ctl(3)},
         {Ctl(1), Ctl(2), Ctl(3)}, "b0+v o1+x b1+v"},
        {"added by customisation: listed, disabled", {Ctl(1), Ctl(9), Ctl(2)}, {Ctl(1), Ctl(2)},
         "b0+v b1-v b2+v"},
        {"same id, other type: an added control", {Ctl(1), Ctl(2, 0, 2)}, {Ctl(1), Ctl(2)},
         "b0+v o1+x b1-v"},
        {"moved buttons stay enabled", {Ctl(2), Ctl(1)}, {Ctl(1), Ctl(2)}, "b0+v b1+v"},
        {"generally hidden and template-hidden controls are not listed",
         {Ctl(1, 0x01), Ctl(2, 0x40), Ctl(3)}, {Ctl(1), Ctl(2), Ctl(3)}, "b0.v b1.v b2+v"},
        {"no original set: everything is an added control", {Ctl(1), Ctl(2)}, {},
         "b0-v b1-v"},
        {"an emptied bar gets its originals back hidden", {}, {Ctl(1), Ctl(2)}, "o0+x o1+x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Slots(XTPMergeCustomizeList(c.bar, c.original)), c.slots);
    }
}
