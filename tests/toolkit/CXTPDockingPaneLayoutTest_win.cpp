// Layouts in the registry: what a snapshot stores (read back with the registry functions),
// storing over an older store, round trips with closed panes, and loads that must fail.
#include "tests/toolkit/DockingTestSite.h"

#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPRegistryStore.h"
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// Where the test program's application object keeps its layouts.
const std::string kLayoutsPath = "Software\\Kestrelvane\\ZELIM6\\DockingPaneLayouts";

// A null section gives the layout's own key and a named one a subkey below it, so ("A", "Pane-3")
// ends in \A\Pane-3. The readers use this path under HKEY_CURRENT_USER.
std::string SectionPath(const char* layout, const char* section)
{
    return kLayoutsPath + "\\" + layout + (section ? std::string("\\") + section : std::string());
}

// Returns nullopt when the key or the value is missing, so the tests can tell an absent value from
// a stored 0: the optional converts to bool by presence, not by content.
std::optional<DWORD> ReadDword(const char* layout, const char* section, const char* name)
{
    DWORD value = 0, size = sizeof(value), type = 0;
    // RRF_RT_ANY lets a value of another type through, so that the type check below can report it
    // instead of the value passing for a missing one.
    if (::RegGetValueA(HKEY_CURRENT_USER, SectionPath(layout, section).c_str(), name,
                       RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << name;
    return value;
}

// Works like ReadDword for strings. The buffer holds 255 characters and the terminator; a longer
// text makes the call fail and reads as missing, so test titles must stay short.
std::optional<std::string> ReadText(const char* layout, const char* section, const char* name)
{
    char text[256] = {};
    DWORD size = sizeof(text), type = 0;
    if (::RegGetValueA(HKEY_CURRENT_USER, SectionPath(layout, section).c_str(), name,
                       RRF_RT_ANY, &type, text, &size) != ERROR_SUCCESS)
        return std::nullopt;
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << name;
    return std::string(text);
}

void WriteDword(const char* layout, const char* section, const char* name, DWORD value)
{
    HKEY key = XTPRegCreateKey(nullptr, SectionPath(layout, section).c_str(), kXTPKeyWrite);
    // ASSERT_TRUE returns from this helper alone, which is why the helper must return void; the
    // calling test carries on after the failure.
    ASSERT_TRUE(key);
    XTPRegSetValue(key, name, kXTPRegDword, &value, sizeof(value));
    XTPRegCloseKey(key);
}

void DeleteValue(const char* layout, const char* section, const char* name)
{
    HKEY key = XTPRegCreateKey(nullptr, SectionPath(layout, section).c_str(), kXTPKeyWrite);
    ASSERT_TRUE(key);
    XTPRegDeleteValue(key, name);
    XTPRegCloseKey(key);
}

// Removes the layout's key with its Summary and Pane-n sections. The result is not checked, so a
// test can call this before its first store, where there may be nothing to delete, and again at
// its end.
void DeleteLayout(const char* layout)
{
    XTPRegDeleteTree(nullptr, SectionPath(layout, nullptr).c_str());
}

// The layout index of the first object of the type in a stored layout.
int FindStoredType(const char* layout, int type)
{
    // Without a Summary the count falls back to 0 and the loop is skipped. Layout indices start at
    // 1, which leaves 0 free to mean that no object of the type was found.
    const int count = static_cast<int>(ReadDword(layout, "Summary", "Panes").value_or(0));
    for (int i = 1; i <= count; ++i) {
        const std::string section = "Pane-" + std::to_string(i);
        // A section without a Type gives nullopt, which equals no number, so it is not mistaken
        // for type 0.
        if (ReadDword(layout, section.c_str(), "Type") == static_cast<DWORD>(type))
            return i;
    }
    return 0;
}

// The arrangement most tests here store. The top row holds 253's container, the client and a
// column with 254 over 259. The stored indices the tests name follow from this order, so another
// pane or another creation order would shift them. The pane pointers are not owned here.
struct DockedFrame {
    DockedFrame()
    {
        left = site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
        right = site.manager.CreatePane(254, CRect(0, 0, 200, 150), kDockRight);
        help = site.manager.CreatePane(259, CRect(0, 0, 200, 100), kDockBottom, right);
        left->SetTitle("Images");
        // The text before the line break is the caption and the text after it the tab caption, so
        // this title covers both parts.
        help->SetTitle("Quick Help\nHelp");
    }
    // A snapshot stored under name, as the program stores its arrangement.
    void Store(const char* name)
    {
        // The live arrangement is copied into a detached layout first, and the copy is what gets
        // saved. The copy lives only for this call, so nothing but the registry carries over to a
        // later load.
        CXTPDockingPaneLayout snapshot(&site.manager);
        site.manager.GetLayout(&snapshot);
        snapshot.Save(name);
    }
    DockingTestSite site;
    CXTPDockingPane* left;
    CXTPDockingPane* right;
    CXTPDockingPane* help;
};

}  // namespace

// The indices checked here are 1 for the top splitter, 2 and 3 for 253's container and pane, 4 for
// the client, 5 for the column, 6 and 7 for 254's container and pane, and 8 and 9 for those of
// 259.
TEST(CXTPDockingPaneLayoutTest, StoresTheFrameArrangement)
{
    DeleteLayout("ZelimTestLayout");
    DockedFrame frame;
    frame.Store("ZelimTestLayout");
    const char* L = "ZelimTestLayout";
    // Two splitters, three tabbed containers, three panes and the client make nine.
    EXPECT_EQ(ReadDword(L, "Summary", "Panes"), 9u);
    EXPECT_FALSE(ReadDword(L, "Summary", "Schema"));  // 8, the default, is not written
    EXPECT_EQ(ReadDword(L, "Summary", "TopContainer"), 1u);
    EXPECT_EQ(ReadDword(L, "Summary", "Client"), 4u);

    // The top splitter first, then depth first: 253's container and pane, the client, the
    // column with the containers and panes of 254 and 259.
    const DWORD types[] = {2, 1, 0, 4, 2, 1, 0, 1, 0};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ReadDword(L, ("Pane-" + std::to_string(i + 1)).c_str(), "Type"), types[i]);
    }
    EXPECT_EQ(ReadDword(L, "Pane-1", "Horiz"), 1u);
    EXPECT_EQ(ReadDword(L, "Pane-1", "Panes"), 3u);
    // The name Pane-n serves twice: as a section it is the object with index n, and as a value
    // inside a section it is the n-th child, whose data is that child's index. Here the first
    // child of object 1 is object 2.
    EXPECT_EQ(ReadDword(L, "Pane-1", "Pane-1"), 2u);
    EXPECT_EQ(ReadDword(L, "Pane-1", "Pane-2"), 4u);
    EXPECT_EQ(ReadDword(L, "Pane-1", "Pane-3"), 5u);
    EXPECT_FALSE(ReadDword(L, "Pane-5", "Horiz"));  // the column: 0 is not written

    EXPECT_EQ(ReadDword(L, "Pane-2", "Panes"), 1u);
    // Selected holds the layout index of the pane, 3, and not its position in the container or its
    // ID, 253.
    EXPECT_EQ(ReadDword(L, "Pane-2", "Selected"), 3u);
    EXPECT_EQ(ReadDword(L, "Pane-2", "Pane-1"), 3u);

    EXPECT_EQ(ReadDword(L, "Pane-3", "ID"), 253u);
    EXPECT_EQ(ReadText(L, "Pane-3", "Title"), "Images");
    EXPECT_EQ(ReadText(L, "Pane-9", "Title"), "Quick Help\nHelp");
    EXPECT_EQ(ReadDword(L, "Pane-3", "DockingCX"), 200u);
    EXPECT_EQ(ReadDword(L, "Pane-3", "DockingHolder"), 2u);
    EXPECT_EQ(ReadDword(L, "Pane-3", "LastHolder"), 2u);
    for (const char* name : {"IconID", "Options", "FloatingHolder", "MinTrackX", "MaxTrackX",
                             "MaxTrackY"}) {
        SCOPED_TRACE(name);
        // These values must be absent and not stored as 0, which ReadDword would return as
        // present.
        EXPECT_FALSE(ReadDword(L, "Pane-3", name));
    }
    EXPECT_FALSE(ReadDword(L, "Pane-4", "DockingCX"));  // the client writes only its size
    DeleteLayout(L);
}

// Plants one value inside a section that the next store writes again and one in a section the
// arrangement does not reach. Both must go, so a store has to clear the old layout and not just
// overwrite it.
TEST(CXTPDockingPaneLayoutTest, StoringAgainLeavesNothingOfTheFirstStore)
{
    const char* L = "ZelimTestLayoutTwice";
    DeleteLayout(L);
    DockedFrame frame;
    frame.Store(L);
    WriteDword(L, "Summary", "Stale", 7);
    WriteDword(L, "Pane-42", "Type", 0);
    frame.help->SetOptions(kPaneNoCloseable);
    frame.Store(L);
    EXPECT_FALSE(ReadDword(L, "Summary", "Stale"));
    EXPECT_FALSE(ReadDword(L, "Pane-42", "Type"));
    EXPECT_EQ(ReadDword(L, "Pane-9", "Options"), static_cast<DWORD>(kPaneNoCloseable));
    // Options of 0 are not written, so the value of the second store would survive here if the
    // third one did not clear it.
    frame.help->SetOptions(0);
    frame.Store(L);
    EXPECT_FALSE(ReadDword(L, "Pane-9", "Options"));
    DeleteLayout(L);
}

// A closed pane sits in no container, so its record alone tells where it belongs. The test follows
// that record through store and load and then uses it to show the pane again.
TEST(CXTPDockingPaneLayoutTest, ClosedPaneRoundTripsWithItsHolders)
{
    const char* L = "ZelimTestLayoutClosed";
    DeleteLayout(L);
    DockedFrame frame;
    frame.site.manager.ClosePane(frame.help);
    frame.Store(L);

    CXTPDockingPaneLayout loaded(&frame.site.manager);
    ASSERT_TRUE(loaded.Load(L));
    EXPECT_TRUE(loaded.IsDetached());
    // Closed panes keep their place in the list. The order is that of creation, which makes entry
    // 2 the pane 259.
    ASSERT_EQ(loaded.GetPaneList().size(), 3u);
    const XTP_DOCKINGPANE_INFO& help = loaded.GetPaneList()[2];
    EXPECT_EQ(help.pane->GetID(), 259);
    EXPECT_STREQ(help.pane->GetTabCaption(), "Help");
    EXPECT_TRUE(help.pane->IsClosed());
    ASSERT_TRUE(help.dockingHolder);
    EXPECT_EQ(help.dockingHolder->GetType(), kDockingTypeTabbedContainer);
    EXPECT_EQ(help.lastHolder, help.dockingHolder);
    // The container is empty but was stored and loaded all the same, because the closed pane's
    // record still names it as holder.
    EXPECT_TRUE(help.dockingHolder->IsEmpty());
    EXPECT_FALSE(static_cast<CXTPDockingPaneTabbedContainer*>(help.dockingHolder)->GetSafeHwnd());
    // The open panes are back in their containers, the tree as it was.
    CXTPDockingPaneSplitterContainer* top = loaded.GetTopContainer();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetChildren().size(), 3u);
    EXPECT_EQ(top->GetChildren()[1], loaded.GetClient());
    EXPECT_EQ(TabbedOf(loaded.GetPaneList()[0].pane), top->GetChildren()[0]);

    // Applied to the live layout, showing the closed pane puts it back in its last holder.
    frame.site.manager.SetLayout(&loaded);
    // The pane is looked up by its ID because SetLayout gives the live layout fresh objects; the
    // pointers taken by the frame must not be used for live panes after it.
    CXTPDockingPane* live = frame.site.manager.FindPane(259);
    ASSERT_TRUE(live);
    EXPECT_TRUE(frame.site.manager.IsPaneClosed(live));
    frame.site.manager.ShowPane(live);
    ASSERT_TRUE(TabbedOf(live));
    EXPECT_TRUE(TabbedOf(live)->GetSafeHwnd());
    // Sharing a splitter with 254 shows that 259 came back into the column and not somewhere in
    // the top row.
    EXPECT_EQ(TabbedOf(live)->GetContainer(), TabbedOf(frame.site.manager.FindPane(254))->GetContainer());
    DeleteLayout(L);
}

// Runs DoPropExchange directly on a key outside the layouts path, so Save and Load are not
// involved. The same method stores or loads depending on the first argument of the exchange
// object, FALSE or TRUE.
TEST(CXTPDockingPaneLayoutTest, ExchangeOnAnyRegistryKeyRoundTrips)
{
    const std::string path = "Software\\Kestrelvane\\ZELIM6\\DockingExchangeTest";
    XTPRegDeleteTree(nullptr, path.c_str());
    DockedFrame frame;
    // The first test shows that MinTrackX, MaxTrackX and IconID are left out when unset, so they
    // are given values here to make the exchange carry them.
    frame.help->SetMinTrackSize(CSize(30, 40));
    frame.help->SetMaxTrackSize(CSize(500, 32000));
    frame.help->SetIconID(77);
    CXTPDockingPaneLayout snapshot(&frame.site.manager);
    frame.site.manager.GetLayout(&snapshot);
    {
        CXTPPropExchangeRegistry store(FALSE, HKEY_CURRENT_USER, path.c_str());
        EXPECT_TRUE(snapshot.DoPropExchange(&store));
    }
    CXTPDockingPaneLayout loaded(&frame.site.manager);
    {
        CXTPPropExchangeRegistry load(TRUE, HKEY_CURRENT_USER, path.c_str());
        ASSERT_TRUE(loaded.DoPropExchange(&load));
    }
    CXTPDockingPane* help = loaded.GetPaneList()[2].pane;
    XTPMinMax limits;
    help->GetMinMaxInfo(limits);
    EXPECT_EQ(limits.minTrack.x, 30);
    EXPECT_EQ(limits.minTrack.y, 40);
    EXPECT_EQ(limits.maxTrack.x, 500);
    EXPECT_EQ(limits.maxTrack.y, 32000);
    EXPECT_EQ(help->GetIconID(), 77);
    EXPECT_EQ(help->GetDockingSize(), CSize(200, 100));
    XTPRegDeleteTree(nullptr, path.c_str());
}

// Purging has to tell an empty container that a pane record names from one that nothing refers to.
// The tests with closed panes rely on the first kind surviving.
TEST(CXTPDockingPaneLayoutTest, PurgeDropsContainersNoPaneNeeds)
{
    DockedFrame frame;
    CXTPDockingPaneLayout snapshot(&frame.site.manager);
    frame.site.manager.GetLayout(&snapshot);
    // An empty container that no record names: gone after the purge, with its row entry.
    auto* orphan = static_cast<CXTPDockingPaneTabbedContainer*>(
        frame.site.manager.OnCreatePane(kDockingTypeTabbedContainer, &snapshot));
    snapshot.GetTopContainer()->InsertChild(orphan, nullptr, TRUE);
    const size_t before = snapshot.GetObjects().size();
    snapshot.PurgeEmptyContainers();
    // Exactly one object goes: the three containers that hold panes stay, and the row is back to
    // 253's container, the client and the column.
    EXPECT_EQ(snapshot.GetObjects().size(), before - 1);
    EXPECT_EQ(snapshot.GetTopContainer()->GetChildren().size(), 3u);
}

// Each round stores a sound layout, changes one value and loads it. The data refer to the indices
// of the nine stored objects: 5 is a splitter but lies inside 1, 2 and 6 are containers, 3 and 7
// are panes, and 10 is one past the end.
TEST(CXTPDockingPaneLayoutTest, LoadsThatFail)
{
    const char* L = "ZelimTestLayoutBroken";
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"a sound layout loads", [] {}},
        {"Panes 1", [=] { WriteDword(L, "Summary", "Panes", 1); }},
        {"no TopContainer", [=] { DeleteValue(L, "Summary", "TopContainer"); }},
        {"TopContainer naming a pane", [=] { WriteDword(L, "Summary", "TopContainer", 3); }},
        {"TopContainer inside another object", [=] { WriteDword(L, "Summary", "TopContainer", 5); }},
        {"no Client", [=] { DeleteValue(L, "Summary", "Client"); }},
        {"a client of type 1", [=] { WriteDword(L, "Summary", "Client", 2); }},
        {"pane id 0", [=] { DeleteValue(L, "Pane-3", "ID"); }},
        {"a type outside 0-5", [=] { WriteDword(L, "Pane-7", "Type", 6); }},
        {"a missing type", [=] { DeleteValue(L, "Pane-7", "Type"); }},
        {"a dangling index", [=] { WriteDword(L, "Pane-1", "Pane-2", 99); }},
        {"a splitter child naming the splitter", [=] { WriteDword(L, "Pane-5", "Pane-1", 5); }},
        {"a splitter child naming an ancestor", [=] { WriteDword(L, "Pane-5", "Pane-1", 1); }},
        {"a child placed twice", [=] { WriteDword(L, "Pane-5", "Pane-1", 2); }},
        {"a splitter child of type 0", [=] { WriteDword(L, "Pane-5", "Pane-1", 7); }},
        {"a tabbed container naming a container", [=] { WriteDword(L, "Pane-2", "Pane-1", 6); }},
        {"a pane in two containers", [=] { WriteDword(L, "Pane-6", "Pane-1", 3); }},
        {"a holder naming a splitter", [=] { WriteDword(L, "Pane-3", "DockingHolder", 1); }},
        {"a holder past the end", [=] { WriteDword(L, "Pane-3", "LastHolder", 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteLayout(L);
        DockedFrame frame;
        frame.Store(L);
        c.spoil();
        CXTPDockingPaneLayout loaded(&frame.site.manager);
        // Only the first case may load; it shows that the failures of the others come from the
        // changed value. The comparison is by address, so c must stay a reference, as a copy would
        // match no element.
        EXPECT_EQ(loaded.Load(L) != FALSE, &c == &cases[0]);
    }
    DeleteLayout(L);
    DockingTestSite site;
    CXTPDockingPaneLayout never(&site.manager);
    EXPECT_FALSE(never.Load("ZelimTestLayoutNeverStored"));
    // A failed load of a layout that does not exist must leave no objects behind in the target.
    EXPECT_TRUE(never.GetObjects().empty());
    DeleteLayout("ZelimTestLayoutNeverStored");
}

// Puts 253 on an auto-hide panel and 259 in a floating frame, checks what is stored for both,
// loads it once unchanged and then with one bad value at a time.
TEST(CXTPDockingPaneLayoutTest, AutoHidePanelsAndFloatingFramesStoreAndCheckTheirValues)
{
    const char* L = "ZelimTestLayoutPanels";
    DeleteLayout(L);
    DockedFrame frame;
    CXTPDockingPaneManager& manager = frame.site.manager;
    EXPECT_EQ(manager.GetCurrentLayout()->GetAutoHideDirection(TabbedOf(frame.right)), kDockRight);
    EXPECT_EQ(manager.GetCurrentLayout()->GetAutoHideDirection(TabbedOf(frame.left)), kDockLeft);
    manager.ToggleAutoHide(frame.left);
    CXTPDockingPaneAutoHidePanel* panel = manager.GetCurrentLayout()->GetAutoHidePanel(kDockLeft);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(TabbedOf(frame.left));
    EXPECT_EQ(TabbedOf(frame.left)->GetContainer(), panel);
    manager.FloatPane(frame.help, CRect(100, 100, 300, 300));
    auto* floating = dynamic_cast<CXTPDockingPaneMiniWnd*>(TabbedOf(frame.help)->GetDockingSite());
    ASSERT_TRUE(floating);
    // Holders are brought up to date before the store, so that 259's record names the container in
    // the floating frame.
    manager.RecordPaneHolders();
    EXPECT_EQ(manager.GetPaneHolder(frame.help, TRUE), TabbedOf(frame.help));
    frame.Store(L);

    // The panel and the frame are found by their type, since their indices depend on the order in
    // which the layout lists its objects.
    const int panelIndex = FindStoredType(L, kDockingTypeAutoHidePanel);
    const int frameIndex = FindStoredType(L, kDockingTypeMiniWnd);
    ASSERT_GT(panelIndex, 0);
    ASSERT_GT(frameIndex, 0);
    const std::string panelSection = "Pane-" + std::to_string(panelIndex);
    const std::string frameSection = "Pane-" + std::to_string(frameIndex);
    const DWORD paneIndex = static_cast<DWORD>(FindStoredType(L, kDockingTypePane));
    const DWORD containerIndex = static_cast<DWORD>(FindStoredType(L, kDockingTypeTabbedContainer));
    // Direction 0, the left side, is written out, unlike Horiz of 0 in a splitter, which is left
    // out.
    EXPECT_EQ(ReadDword(L, panelSection.c_str(), "Direction"), 0u);
    EXPECT_EQ(ReadDword(L, panelSection.c_str(), "Panes"), 1u);
    EXPECT_EQ(ReadDword(L, frameSection.c_str(), "WindowRectLeftPos"), 100u);
    EXPECT_EQ(ReadDword(L, frameSection.c_str(), "WindowRectBottomPos"), 300u);
    EXPECT_FALSE(ReadDword(L, frameSection.c_str(), "Collapsed"));
    // The frame's section spells this name TopContaner, while Summary uses TopContainer. The bad
    // values written under it below make the load fail, so the loader reads this spelling and a
    // change would break stored layouts.
    const DWORD frameTop = ReadDword(L, frameSection.c_str(), "TopContaner").value_or(0);
    EXPECT_GT(frameTop, 0u);
    EXPECT_FALSE(ReadDword(L, frameSection.c_str(), "TopContainer"));

    {
        CXTPDockingPaneLayout loaded(&manager);
        ASSERT_TRUE(loaded.Load(L));
        CXTPDockingPaneAutoHidePanel* back = loaded.GetAutoHidePanel(kDockLeft);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetContainers().size(), 1u);
    }
    struct Spoil {
        const char* name;
        // A pointer to one of the section names built above, which must outlive the loop.
        const std::string* section;
        const char* value;
        DWORD data;
    } spoils[] = {
        {"Direction 4", &panelSection, "Direction", 4},
        {"Direction -1", &panelSection, "Direction", 0xFFFFFFFFu},
        {"a panel holding a pane", &panelSection, "Pane-1", paneIndex},
        {"TopContaner naming a container", &frameSection, "TopContaner", containerIndex},
        {"TopContaner naming the top splitter", &frameSection, "TopContaner", 1},
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.name);
        // Storing again also undoes the bad value of the round before, because a store leaves
        // nothing of the older one; the panel and the frame keep their indices as the live
        // arrangement does not change.
        frame.Store(L);
        WriteDword(L, s.section->c_str(), s.value, s.data);
        CXTPDockingPaneLayout loaded(&manager);
        EXPECT_FALSE(loaded.Load(L));
    }
    DeleteLayout(L);
}
