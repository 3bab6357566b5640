// The workspace-actions placeholder over an MDI tab client: which tab-group commands it adds.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/CXTPTabClientWnd.h"
#include "toolkit/docking/CXTPTabManager.h"

#include <gtest/gtest.h>

namespace {

// The MDI client of the site, shown as tab groups.
class TestTabClient : public CXTPTabClientWnd, public CXTPTabManagerAtom {
public:
    // Only counts the calls, so a test can tell that a new layout was requested without one being
    // carried out.
    void Reposition() override { ++repositions; }
    int repositions = 0;
};

LRESULT CALLBACK TestMdiChildProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // An MDI child has to pass its messages to this procedure instead of DefWindowProc, because
    // activation, maximising and the child's system menu need the cooperation with the MDI client
    // that it provides.
    return ::DefMDIChildProcA(window, msg, wParam, lParam);
}

struct TabbedSite : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        WNDCLASSA cls{};
        cls.lpfnWndProc = TestMdiChildProc;
        cls.hInstance = ::GetModuleHandleA(nullptr);
        cls.lpszClassName = "ZelimTestMdiChild";
        ::RegisterClassA(&cls);
        // No window menu, and child ids counted up from 0xFF00, so the three children get 0xFF00
        // to 0xFF02.
        CLIENTCREATESTRUCT create{nullptr, 0xFF00};
        HWND mdi = ::CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 40, 400,
                                     300, site.GetSafeHwnd(), nullptr,
                                     ::GetModuleHandleA(nullptr), &create);
        ASSERT_NE(mdi, nullptr);
        // Subclassed before any child exists, so the creation messages sent below already pass
        // through the tab client.
        ASSERT_TRUE(client.SubclassWindow(mdi));
        for (HWND& child : children) {
            MDICREATESTRUCTA mc{};
            mc.szClass = "ZelimTestMdiChild";
            mc.szTitle = "picture";
            mc.hOwner = ::GetModuleHandleA(nullptr);
            mc.x = mc.y = mc.cx = mc.cy = CW_USEDEFAULT;
            child = (HWND)::SendMessageA(mdi, WM_MDICREATE, 0, (LPARAM)&mc);
            ASSERT_NE(child, nullptr);
        }
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 400, 30)));
        // This ordinary button puts the placeholder at index 1, so the entries it expands into
        // start at index 2.
        bar.GetControls()->Add(kControlButton, 4001);
        actions = bar.GetControls()->Add(kControlButton, kIdWorkspaceActions);
        actions->SetBeginGroup(TRUE);
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        client.DestroyWindow();
    }
    void Activate(int index)
    {
        // The client takes the child to activate in wParam. The message is sent and not posted, so
        // it has been handled when this returns.
        client.SendMessage(WM_MDIACTIVATE, (WPARAM)children[index], 0);
    }
    XTPTabGroupModel::Window Id(int index) const { return (XTPTabGroupModel::Window)children[index]; }
    std::vector<int> EntryIds() const
    {
        std::vector<int> ids;
        // Takes every control behind the placeholder for one of its entries, so a fixture change
        // must not add controls after it.
        for (int i = actions->GetIndex() + 1; i < bar.GetControlCount(); ++i)
            ids.push_back(bar.GetControl(i)->GetID());
        return ids;
    }

    CommandSite site;
    TestTabClient client;
    HWND children[3] = {};
    TestBar bar;
    CXTPControl* actions = nullptr;
};

}  // namespace

TEST_F(TabbedSite, PlaceholderExpandsIntoTheCommandsOfTheActiveChild)
{
    client.GetGroups().groups = {{Id(0), Id(1)}, {Id(2)}};
    Activate(0);
    ASSERT_EQ(client.GetActiveChild(), children[0]);
    bar.Layout();
    // First group of two vertical groups with two tabs: a new vertical group and next group.
    EXPECT_EQ(EntryIds(), (std::vector<int>{9423, 9421}));
    EXPECT_EQ(actions->GetHideFlags() & kHideGeneric, kHideGeneric);
    CXTPControl* first = bar.GetControl(actions->GetIndex() + 1);
    EXPECT_TRUE(first->GetBeginGroup()) << "the first entry takes the placeholder's group";
    EXPECT_TRUE(first->IsTemporary());
    EXPECT_STREQ(first->GetCaption(), "New &Vertical Tab Group");
    EXPECT_FALSE(bar.GetControl(actions->GetIndex() + 2)->GetBeginGroup());

    // The single tab of the last group: only moving back applies.
    Activate(2);
    // A layout replaces the entries of the one before: 9423 and 9421 are gone, and 9420 is not
    // merely appended to them.
    bar.Layout();
    EXPECT_EQ(EntryIds(), std::vector<int>{9420});

    // Expanding into nothing still hides the placeholder, unlike the case without a tab client,
    // where it stays visible.
    client.GetGroups().grouping = false;
    bar.Layout();
    EXPECT_TRUE(EntryIds().empty()) << "nothing applies with grouping off";
    EXPECT_EQ(actions->GetHideFlags() & kHideGeneric, kHideGeneric);

    // The count of exactly 1 also shows that the activations and layouts above called for no
    // repositioning.
    client.OnPropertyChanged();
    EXPECT_EQ(client.repositions, 1) << "a property change lays the strip out again";
}

// The site has no MDI client here, so the layout must leave the placeholder an ordinary control:
// no entries beside it and no hide flag set.
TEST(CXTPTabClientWnd, PlaceholderStaysWithoutATabClient)
{
    EnsurePaintManager();
    CommandSite site;
    TestBar bar;
    ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 300, 30)));
    CXTPControl* actions = bar.GetControls()->Add(kControlButton, kIdWorkspaceActions);
    bar.Layout();
    EXPECT_EQ(bar.GetControlCount(), 1);
    EXPECT_EQ(actions->GetHideFlags(), 0);
    EXPECT_EQ(CXTPTabClientWnd::FromFrame(site.GetSafeHwnd()), nullptr);
    bar.DestroyWindow();
}
