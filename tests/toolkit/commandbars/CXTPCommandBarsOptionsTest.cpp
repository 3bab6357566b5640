// The host's portable rules: the options and their exchange, usage hiding, where a bar docks,
// what Alt+letter does, the bars' metrics and tool tips.
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/XTPCommandBarsRules.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPRegistryStore.h"

#include "platform/base/CMemFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// Collects the ids of a command set in sorted order, so two sets can be compared whatever order
// their maps iterate in. The stored BOOL is ignored: an id counts as a member by being present. An
// empty set gives a null start position and so an empty result.
std::set<UINT> Keys(const XTPCommandSet& set)
{
    std::set<UINT> keys;
    for (POSITION pos = set.GetStartPosition(); pos;) {
        UINT id = 0;
        BOOL value = FALSE;
        // Moves pos to the next entry, or to null after the last one, which ends the loop.
        set.GetNextAssoc(pos, id, value);
        keys.insert(id);
    }
    return keys;
}

// Options that differ from the defaults in every exchanged value.
void ChangeAll(CXTPCommandBarsOptions& o)
{
    o.alwaysShowFullMenus = FALSE;
    o.showFullAfterDelay = FALSE;
    o.toolBarScreenTips = FALSE;
    o.toolBarAccelTips = TRUE;
    o.largeIcons = TRUE;
    o.syncFloatingBars = FALSE;
    o.showExpandButtonAlways = FALSE;
    o.dblClickFloat = TRUE;
    o.showTextBelowIcons = TRUE;
    o.altDragCustomization = FALSE;
    o.autoHideUnusedPopups = FALSE;
    o.animation = 4;
    // The three sizes differ from each other, so a value read into the wrong size field shows up
    // in the comparison.
    o.iconsSize = {20, 20};
    o.largeIconsSize = {40, 40};
    o.popupIconsSize = {24, 24};
    o.iconsWithShadow = TRUE;
    o.useDisabledIcons = FALSE;
    o.useFadedIcons = FALSE;
    // Command 102 goes into both sets and 101 into the hidden one alone. The sets differ, so an
    // exchange that swapped them would be caught. They are filled directly, without
    // SetCommandUsed().
    o.hiddenCommands.SetAt(101, TRUE);
    o.hiddenCommands.SetAt(102, TRUE);
    o.usedCommands.SetAt(102, TRUE);
}

// Uses EXPECT throughout, so one run names each field that differs. A new exchanged option needs a
// line here and a non-default value in ChangeAll(); without the second, a lost value would compare
// equal.
void ExpectSame(const CXTPCommandBarsOptions& a, const CXTPCommandBarsOptions& b)
{
    EXPECT_EQ(a.alwaysShowFullMenus, b.alwaysShowFullMenus);
    EXPECT_EQ(a.showFullAfterDelay, b.showFullAfterDelay);
    EXPECT_EQ(a.toolBarScreenTips, b.toolBarScreenTips);
    EXPECT_EQ(a.toolBarAccelTips, b.toolBarAccelTips);
    EXPECT_EQ(a.largeIcons, b.largeIcons);
    EXPECT_EQ(a.syncFloatingBars, b.syncFloatingBars);
    EXPECT_EQ(a.showExpandButtonAlways, b.showExpandButtonAlways);
    EXPECT_EQ(a.dblClickFloat, b.dblClickFloat);
    EXPECT_EQ(a.showTextBelowIcons, b.showTextBelowIcons);
    EXPECT_EQ(a.altDragCustomization, b.altDragCustomization);
    EXPECT_EQ(a.autoHideUnusedPopups, b.autoHideUnusedPopups);
    EXPECT_EQ(a.animation, b.animation);
    EXPECT_EQ(a.iconsSize.cx, b.iconsSize.cx);
    EXPECT_EQ(a.largeIconsSize.cy, b.largeIconsSize.cy);
    EXPECT_EQ(a.popupIconsSize.cx, b.popupIconsSize.cx);
    EXPECT_EQ(a.iconsWithShadow, b.iconsWithShadow);
    EXPECT_EQ(a.useDisabledIcons, b.useDisabledIcons);
    EXPECT_EQ(a.useFadedIcons, b.useFadedIcons);
    EXPECT_EQ(Keys(a.hiddenCommands), Keys(b.hiddenCommands));
    EXPECT_EQ(Keys(a.usedCommands), Keys(b.usedCommands));
}

// The options are taken by non-const reference because Serialize() serves both directions and can
// write to the object. The archive is closed inside its block so that its buffer is flushed before
// the length is taken.
std::vector<BYTE> StoreArchive(CXTPCommandBarsOptions& options)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        options.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

constexpr const char* kRegistryPath = "Software\\ZelimTests\\CommandBarsOptions";
constexpr const char* kSection = "Options";

// A fresh parent key for the options' section.
struct RegistryScope {
    // Deletes what an earlier run may have left and creates the key again, so a test starts
    // without stored values.
    static HKEY FreshParent()
    {
        XTPRegDeleteTree(nullptr, kRegistryPath);
        return XTPRegCreateKey(nullptr, kRegistryPath, kXTPKeyRead | kXTPKeyWrite);
    }
    ~RegistryScope()
    {
        // The handle goes first: on Windows a deleted key stays until its last open handle is
        // closed.
        XTPRegCloseKey(parent);
        XTPRegDeleteTree(nullptr, kRegistryPath);
    }
    // The initializer does the set-up, so declaring a RegistryScope at the top of a test is
    // enough. The destructor cleans up even when an ASSERT leaves the test early.
    HKEY parent = FreshParent();
};

// One save or load of the options' section. The exchange object ends with the call, so a load that
// follows a save works on what was really stored.
void ExchangeRegistry(RegistryScope& scope, CXTPCommandBarsOptions& options, BOOL loading,
                      BOOL userOnly = FALSE, UINT schema = CXTPCommandBarsOptions::kSchema)
{
    CXTPPropExchangeRegistry px(loading, scope.parent, kSection);
    // Decides the schema when saving. When loading, a "Schema" value in the section takes its
    // place: the schema 7 test passes the default here and still gets the older behaviour.
    px.m_schema = schema;
    options.DoPropExchange(&px, userOnly);
}

}  // namespace

TEST(CXTPCommandBarsOptionsTest, DefaultsOfANewHost)
{
    CXTPCommandBarsOptions o;
    EXPECT_TRUE(o.alwaysShowFullMenus && o.showFullAfterDelay && o.toolBarScreenTips);
    EXPECT_FALSE(o.toolBarAccelTips || o.largeIcons || o.dblClickFloat || o.showTextBelowIcons);
    EXPECT_TRUE(o.syncFloatingBars && o.showExpandButtonAlways && o.altDragCustomization &&
                o.autoHideUnusedPopups);
    EXPECT_EQ(o.animation, 0);
    EXPECT_EQ(o.popupIconsSize.cx, 16);
    // Zero stands for a size that is not set; XTPCalcIconSize() then falls back to 16, or to 32
    // with large icons. The popup size differs in starting at a real 16.
    EXPECT_EQ(o.iconsSize.cx, 0);
    EXPECT_TRUE(o.useDisabledIcons && o.useFadedIcons);
    EXPECT_FALSE(o.iconsWithShadow);
}

TEST(CXTPCommandBarsOptionsTest, ArchiveKeepsEveryValueAndReplacesTheSets)
{
    CXTPCommandBarsOptions stored;
    ChangeAll(stored);
    const std::vector<BYTE> bytes = StoreArchive(stored);

    CXTPCommandBarsOptions loaded;
    loaded.hiddenCommands.SetAt(999, TRUE);  // a set is replaced, not merged
    // CMemFile takes a writable pointer, but a loading archive only reads from it, so the cast
    // does not lead to a change of the const bytes.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    ExpectSame(stored, loaded);
    EXPECT_EQ(ar.Read(nullptr, 0), 0u);
}

TEST(CXTPCommandBarsOptionsTest, ArchiveStoresEmptySetsAsACountOfZero)
{
    // A sequential archive cannot skip: both sets are there even when empty.
    CXTPCommandBarsOptions empty, one;
    one.usedCommands.SetAt(7, TRUE);
    // Both archives hold a count for each set, so they differ by a single entry: a UINT id and a
    // BOOL value, four bytes each. If an empty set were left out, its count would be missing too
    // and the difference would be larger than 8.
    EXPECT_EQ(StoreArchive(one).size() - StoreArchive(empty).size(), 8u);
}

TEST(CXTPCommandBarsOptionsTest, TruncatedArchiveIsReported)
{
    CXTPCommandBarsOptions stored;
    ChangeAll(stored);
    std::vector<BYTE> bytes = StoreArchive(stored);
    // Half of the data ends before the last values, so Serialize() must run out of bytes while it
    // still expects more.
    bytes.resize(bytes.size() / 2);
    CXTPCommandBarsOptions loaded;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    bool thrown = false;
    try {
        loaded.Serialize(ar);
    } catch (CArchiveException* e) {
        thrown = true;
        // The exception is thrown as a pointer and has to be freed by whoever catches it.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(CXTPCommandBarsOptionsTest, RegistryKeepsEveryValue)
{
    RegistryScope scope;
    CXTPCommandBarsOptions stored;
    ChangeAll(stored);
    ExchangeRegistry(scope, stored, FALSE);
    CXTPCommandBarsOptions loaded;
    ExchangeRegistry(scope, loaded, TRUE);
    ExpectSame(stored, loaded);
}

TEST(CXTPCommandBarsOptionsTest, RegistryWithoutValuesLeavesTheFields)
{
    RegistryScope scope;
    CXTPCommandBarsOptions loaded;
    // The object starts with changed values and not with defaults. A load that reset missing
    // values to their defaults would therefore be noticed; a missing value has to keep what the
    // field already holds.
    ChangeAll(loaded);
    CXTPCommandBarsOptions expected;
    ChangeAll(expected);
    ExchangeRegistry(scope, loaded, TRUE);
    ExpectSame(expected, loaded);
}

TEST(CXTPCommandBarsOptionsTest, EmptySetsAreNotWrittenToTheRegistry)
{
    RegistryScope scope;
    CXTPCommandBarsOptions stored;
    // One changed option gives the section something recognisable to look for beside the absent
    // sets.
    stored.largeIcons = TRUE;
    ExchangeRegistry(scope, stored, FALSE);
    HKEY key = XTPRegCreateKey(scope.parent, kSection, kXTPKeyRead);
    ASSERT_NE(key, nullptr);
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_FALSE(XTPRegQueryValue(key, "HiddenCommands", &type, data));
    EXPECT_FALSE(XTPRegQueryValue(key, "UsedCommands", &type, data));
    // Proves that the section was written and is being read properly. Without it, the two checks
    // above would also pass on an empty key.
    EXPECT_TRUE(XTPRegQueryValue(key, "LargeIcons", &type, data));
    XTPRegCloseKey(key);
}

TEST(CXTPCommandBarsOptionsTest, SchemaSevenWithUserOptionsGivesFiveValuesAndTheAnimation)
{
    RegistryScope scope;
    CXTPCommandBarsOptions stored;
    ChangeAll(stored);
    // Everything is stored under the current schema first, so the values the load must skip do
    // exist in the section. Rewriting "Schema" alone then changes how the same data is read.
    ExchangeRegistry(scope, stored, FALSE);
    // The same section marked schema 7: "UsedCommands" is not read before "Animation".
    HKEY key = XTPRegCreateKey(scope.parent, kSection, kXTPKeyWrite);
    ASSERT_NE(key, nullptr);
    const DWORD seven = 7;
    XTPRegSetValue(key, "Schema", kXTPRegDword, &seven, sizeof seven);
    XTPRegCloseKey(key);
    CXTPCommandBarsOptions loaded;
    // The last argument limits the exchange to the user's options. The current schema is passed as
    // well, but the stored 7 has to win.
    ExchangeRegistry(scope, loaded, TRUE, TRUE);
    EXPECT_FALSE(loaded.alwaysShowFullMenus);
    EXPECT_FALSE(loaded.showFullAfterDelay);
    EXPECT_FALSE(loaded.toolBarScreenTips);
    EXPECT_TRUE(loaded.toolBarAccelTips);
    EXPECT_TRUE(loaded.largeIcons);
    EXPECT_EQ(loaded.animation, 4);
    CXTPCommandBarsOptions defaults;
    // These were stored with changed values, so finding the defaults here means they were skipped
    // and not that they were missing.
    EXPECT_EQ(loaded.syncFloatingBars, defaults.syncFloatingBars);
    EXPECT_EQ(loaded.dblClickFloat, defaults.dblClickFloat);
    EXPECT_EQ(loaded.iconsSize.cx, defaults.iconsSize.cx);
    EXPECT_EQ(loaded.popupIconsSize.cx, defaults.popupIconsSize.cx);
    // Command 102 is stored as used, and 101 and 102 as hidden. Both sets stay empty, because this
    // load reads neither of them.
    EXPECT_TRUE(Keys(loaded.usedCommands).empty());
    EXPECT_TRUE(Keys(loaded.hiddenCommands).empty());
}

TEST(CXTPCommandBarsOptionsTest, UsageHidesOnlyHiddenCommandsNotYetUsed)
{
    CXTPCommandBarsOptions o;
    o.hiddenCommands.SetAt(5, TRUE);
    // A command is hidden while it is in hiddenCommands and not yet in usedCommands. Here 5 is
    // hidden until it is used, and 6 never was.
    EXPECT_TRUE(o.IsCommandHidden(5));
    EXPECT_FALSE(o.IsCommandHidden(6));
    o.SetCommandUsed(6);  // not hidden: neither set changes
    EXPECT_EQ(Keys(o.usedCommands), std::set<UINT>{});
    EXPECT_EQ(Keys(o.hiddenCommands), std::set<UINT>{5});
    o.SetCommandUsed(5);
    EXPECT_FALSE(o.IsCommandHidden(5));
    EXPECT_EQ(Keys(o.usedCommands), std::set<UINT>{5});
}

namespace {

// A small stand-alone tree in place of real controls. The children are borrowed pointers, so the
// items they point to must outlive the parent.
struct Item {
    UINT id;
    int type;
    std::vector<const Item*> children;
};

// XTPIsControlHidden() reaches children, id and type through the three functions passed to it, so
// the rule can be tested without creating controls or windows.
BOOL HiddenItem(const CXTPCommandBarsOptions& o, const Item& item)
{
    return XTPIsControlHidden(
        o, &item, [](const Item* i) { return i->children; }, [](const Item* i) { return i->id; },
        [](const Item* i) { return i->type; });
}

}  // namespace

TEST(CXTPCommandBarsOptionsTest, PopupOfHiddenCommandsIsHiddenWithTheOption)
{
    CXTPCommandBarsOptions o;
    o.hiddenCommands.SetAt(11, TRUE);
    o.hiddenCommands.SetAt(12, TRUE);
    const Item a{11, kControlButton, {}}, b{12, kControlButton, {}}, c{13, kControlButton, {}};
    // The containers have id 0, which is not in the hidden set, so their result depends on type,
    // children and option alone.
    const Item inner{0, kControlPopup, {&a, &b}};
    const Item nested{0, kControlButtonPopup, {&inner, &a}};
    const Item mixed{0, kControlPopup, {&a, &c}};
    const Item empty{0, kControlPopup, {}};
    const Item button{0, kControlButton, {&a}};
    struct Row {
        const char* name;
        const Item* item;
        BOOL option;
        BOOL hidden;
    };
    // A popup is hidden when the option is on, it has children, and all of them are hidden, nested
    // popups included: "nested" holds inner, hidden through 11 and 12, and 11 itself. In "one
    // used", 13 is enough to keep the popup. The last row shows that a hidden command needs no
    // option.
    const Row rows[] = {
        {"all hidden", &inner, TRUE, TRUE},      {"option off", &inner, FALSE, FALSE},
        {"nested", &nested, TRUE, TRUE},         {"one used", &mixed, TRUE, FALSE},
        {"no controls", &empty, TRUE, FALSE},    {"not a popup type", &button, TRUE, FALSE},
        {"hidden command", &a, FALSE, TRUE},
    };
    for (const Row& row : rows) {
        o.autoHideUnusedPopups = row.option;
        EXPECT_EQ(HiddenItem(o, *row.item), row.hidden) << row.name;
    }
}

TEST(CXTPCommandBarsOptionsTest, DockBarTakesPointsStrictlyWithinTwentyPixels)
{
    // Top across the top, bottom across the bottom, left and right along the sides.
    const CRect top(0, 0, 600, 26), bottom(0, 400, 600, 400), left(100, 26, 120, 400),
        right(580, 26, 580, 400);
    // The position in this array is the result: 0 top, 1 bottom, 2 left, 3 right.
    const CRect* rects[4] = {&top, &bottom, &left, &right};
    struct Row {
        const char* name;
        CPoint point;
        int current;
        int expected;
    };
    // The left bar starts at x = 100, so 81 is 19 pixels away and accepted, while 80 is exactly 20
    // away and refused. The bottom bar has no height, yet y = 390 is 10 from it. The point (110,
    // 30) lies inside the left bar and 4 below the top one: top wins by order, unless left is
    // already the current bar.
    const Row rows[] = {
        {"19 left of the left bar", {81, 200}, -1, 2},
        {"20 left of the left bar", {80, 200}, -1, -1},
        {"empty bottom bar still takes points", {300, 390}, -1, 1},
        {"top first where two overlap", {110, 30}, -1, 0},
        {"current kept while in range", {110, 30}, 2, 2},
        {"current left when out of range", {300, 10}, 2, 0},
        {"nothing in the middle", {300, 200}, -1, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(XTPCanDockIndex(row.point, rects, row.current), row.expected) << row.name;
    // Missing dock bars are passed as null and skipped, even for a point that the top bar above
    // would contain.
    const CRect* none[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(XTPCanDockIndex(CPoint(0, 0), none, -1), -1);
}

TEST(CXTPCommandBarsOptionsTest, AltLetterAppliesOnlyToAQuietForegroundFrame)
{
    XTPAltKeyState ready;
    ready.menuBarVisible = TRUE;
    ready.message = 0x0104;
    // Bit 29 carries the state of the Alt key; the row "Alt not held" clears it.
    ready.lParam = LPARAM(1) << 29;
    ready.siteIsForeground = TRUE;
    ready.character = 'F';
    // The starting state must be accepted first. Each row below then spoils a single condition in
    // a fresh copy, so a refusal can be put down to that condition.
    EXPECT_TRUE(XTPAltKeyApplies(ready));
    struct Row {
        const char* name;
        std::function<void(XTPAltKeyState&)> change;
    };
    const Row rows[] = {
        {"hidden menu bar", [](XTPAltKeyState& s) { s.menuBarVisible = FALSE; }},
        {"drag running", [](XTPAltKeyState& s) { s.dragLock = 1; }},
        {"bars tracking", [](XTPAltKeyState& s) { s.barsTracking = TRUE; }},
        {"plain key down", [](XTPAltKeyState& s) { s.message = 0x0100; }},
        {"Alt not held", [](XTPAltKeyState& s) { s.lParam = 0; }},
        {"other frame in front", [](XTPAltKeyState& s) { s.siteIsForeground = FALSE; }},
        {"no character", [](XTPAltKeyState& s) { s.character = 0; }},
    };
    for (const Row& row : rows) {
        XTPAltKeyState state = ready;
        row.change(state);
        EXPECT_FALSE(XTPAltKeyApplies(state)) << row.name;
    }
    // A negative index means no control matched the letter, and it decides before the other two
    // arguments are looked at. Index 0 is a valid match. Bars that are already tracking get a
    // selection; otherwise the last argument chooses between opening a popup and executing.
    EXPECT_EQ(XTPChooseAltKeyAction(-1, FALSE, TRUE), XTPAltKeyAction::None);
    EXPECT_EQ(XTPChooseAltKeyAction(0, TRUE, TRUE), XTPAltKeyAction::SelectTracking);
    EXPECT_EQ(XTPChooseAltKeyAction(0, FALSE, TRUE), XTPAltKeyAction::OpenPopup);
    EXPECT_EQ(XTPChooseAltKeyAction(2, FALSE, FALSE), XTPAltKeyAction::Execute);
}

TEST(CXTPCommandBarsOptionsTest, IconAndButtonSizes)
{
    CXTPCommandBarsOptions large;
    large.largeIcons = TRUE;
    CXTPCommandBarsOptions largeSet;
    largeSet.largeIcons = TRUE;
    largeSet.largeIconsSize = {40, 36};
    CXTPCommandBarsOptions small;
    small.iconsSize = {20, 18};
    small.popupIconsSize = {14, 14};
    struct Row {
        const char* name;
        CSize own;
        const CXTPCommandBarsOptions* options;
        BOOL popup;
        CSize icon;
    };
    // The order of precedence: the bar's own size, then the popup size for popups, then the large
    // icons, then the icon size option, and 16 as the last resort. A width alone counts as an own
    // size, so {24, 0} comes back unchanged. Large icons give 2 * 16 = 32 unless largeIconsSize is
    // set, as with 40 by 36.
    const Row rows[] = {
        {"no host", {0, 0}, nullptr, FALSE, {16, 16}},
        {"own size wins", {24, 0}, &large, FALSE, {24, 0}},
        {"large icons double the default", {0, 0}, &large, FALSE, {32, 32}},
        {"large icon size when set", {0, 0}, &largeSet, FALSE, {40, 36}},
        {"popup ignores large icons", {0, 0}, &large, TRUE, {16, 16}},
        {"icons size option", {0, 0}, &small, FALSE, {20, 18}},
        {"popup icons size option", {0, 0}, &small, TRUE, {14, 14}},
    };
    for (const Row& row : rows) {
        const CSize icon = XTPCalcIconSize(row.own, row.options, row.popup);
        EXPECT_EQ(icon.cx, row.icon.cx) << row.name;
        EXPECT_EQ(icon.cy, row.icon.cy) << row.name;
    }
    // The large icon of 32 gives a button of 32 + 7 = 39 on both sides. An own width, such as the
    // 30 below, is used in place of one derived from the icon.
    const CSize button = XTPCalcButtonSize(CSize(0, 0), XTPCalcIconSize(CSize(0, 0), &large, FALSE));
    EXPECT_EQ(button.cx, 39);
    EXPECT_EQ(button.cy, 39);
    EXPECT_EQ(XTPCalcButtonSize(CSize(30, 0), CSize(16, 16)).cx, 30);

    CXTPCommandBarsOptions below;
    below.showTextBelowIcons = TRUE;
    // The option turns a first argument of 2 into 1, while 0 stays 0. Without options, as for a
    // bar with no host, the result is 0.
    EXPECT_EQ(XTPCalcTextBelowIcons(2, &below), 1);
    EXPECT_EQ(XTPCalcTextBelowIcons(2, nullptr), 0);
    EXPECT_EQ(XTPCalcTextBelowIcons(0, &below), 0);
}

TEST(CXTPCommandBarsOptionsTest, TipsWaitForQuietBarsAndCarryTheShortcut)
{
    EXPECT_TRUE(XTPToolTipAllowed(FALSE, 0, 0, FALSE));
    EXPECT_FALSE(XTPToolTipAllowed(TRUE, 0, 0, FALSE)) << "a menu of another bar is open";
    EXPECT_FALSE(XTPToolTipAllowed(FALSE, 1, 0, FALSE)) << "a bar is being dragged";
    // The third argument counts this bar's open popups. Two of them suppress the tip for an
    // ordinary bar, but not when the last argument says that the bar is itself a popup.
    EXPECT_FALSE(XTPToolTipAllowed(FALSE, 0, 2, FALSE)) << "this bar's popups are open";
    EXPECT_TRUE(XTPToolTipAllowed(FALSE, 0, 2, TRUE)) << "a popup shows its own tips";
    EXPECT_EQ(XTPTipWithShortcut("Save", "Ctrl+S"), CString("Save (Ctrl+S)"));
    // An empty shortcut must not leave an empty pair of brackets behind the text.
    EXPECT_EQ(XTPTipWithShortcut("Save", ""), CString("Save"));
}
