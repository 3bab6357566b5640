// The pane manager on a hidden test site: installation, the docking tree, closing and showing,
// holders, notifications, tab colours, themes and the splitter layout of the live arrangement.
#include "tests/toolkit/DockingTestSite.h"

#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneThemes.h"
#include "toolkit/docking/CXTPTabPaintManager.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Its size, 200 by 150, becomes the docking size of the panes made with it, and the layout pass
// uses those sizes as weights. Several expected numbers below come from it.
const CRect kPaneRect(0, 0, 200, 150);

// The frame's arrangement: 253 left, 254 right, 259 below 254.
struct FrameArrangement {
    // Creates the panes on a site that must outlive this object. The order matters: 259 names 254
    // as its neighbour, so 254 has to exist first. The pointers are not owned, and they no longer
    // name the live panes once SetLayout has replaced the objects.
    explicit FrameArrangement(DockingTestSite& site)
    {
        left = site.manager.CreatePane(253, kPaneRect, kDockLeft);
        right = site.manager.CreatePane(254, kPaneRect, kDockRight);
        help = site.manager.CreatePane(259, CRect(0, 0, 200, 100), kDockBottom, right);
    }
    CXTPDockingPane* left;
    CXTPDockingPane* right;
    CXTPDockingPane* help;
};

// A content window the pane can show, a child of the site as the program's pane dialogs are;
// plain static windows answer 0 to everything asked.
struct ContentWindow {
    explicit ContentWindow(CWnd& site)
    {
        hwnd = ::CreateWindowExA(0, "STATIC", "content", WS_CHILD, 0, 0, 50, 50,
                                 site.GetSafeHwnd(), nullptr, nullptr, nullptr);
    }
    ~ContentWindow()
    {
        // Attach moves the window under a container's window, and Windows destroys children with
        // their parent, so it may already be gone by now.
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
    HWND hwnd;
};

}  // namespace

// Covers a manager without a site, which finds and creates nothing, then the window made by the
// installation, a second installation that must change nothing, and calls with null panes.
TEST(CXTPDockingPaneManagerTest, InstallsOnceAsHiddenChildOfTheSite)
{
    CXTPDockingPaneManager lonely;
    EXPECT_EQ(lonely.FindPane(253), nullptr);
    EXPECT_EQ(lonely.CreatePane(253, kPaneRect, kDockLeft), nullptr);

    DockingTestSite site;
    HWND own = site.manager.GetSafeHwnd();
    ASSERT_TRUE(own);
    char className[32] = {};
    ::GetClassNameA(own, className, sizeof(className));
    EXPECT_STREQ(className, "Static");
    EXPECT_EQ(::GetDlgCtrlID(own), 1300);
    EXPECT_EQ(::GetParent(own), site.GetSafeHwnd());
    EXPECT_FALSE(::GetWindowLongPtrA(own, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(site.manager.GetCurrentLayout()->IsDetached());

    CXTPDockingPaneLayout* live = site.manager.GetCurrentLayout();
    DockingTestSite other;
    // The second installation is refused, and both the first site and the live layout object stay
    // in place.
    EXPECT_FALSE(site.manager.InstallDockingPanes(&other));
    EXPECT_EQ(site.manager.GetSite(), &site);
    EXPECT_EQ(site.manager.GetCurrentLayout(), live);

    EXPECT_EQ(site.manager.FindPane(42), nullptr);
    // Null counts as closed, so callers can pass the result of FindPane straight on without a
    // check of their own.
    EXPECT_TRUE(site.manager.IsPaneClosed(nullptr));
    // Showing or closing null does nothing and sends the site no notification, as the empty list
    // of notes confirms.
    site.manager.ShowPane(static_cast<CXTPDockingPane*>(nullptr));
    site.manager.ClosePane(static_cast<CXTPDockingPane*>(nullptr));
    EXPECT_TRUE(site.notes.empty());
}

// Builds the tree step by step and checks the two ways it grows: a pane docked across the
// direction of its neighbour's splitter wraps the two in a new splitter, and one docked across the
// top row gets a new top.
TEST(CXTPDockingPaneManagerTest, FrameArrangementTree)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneLayout* layout = site.manager.GetCurrentLayout();
    CXTPDockingPaneSplitterContainer* top = layout->GetTopContainer();
    ASSERT_TRUE(top->IsHorizontal());
    ASSERT_EQ(top->GetChildren().size(), 3u);
    EXPECT_EQ(top->GetChildren()[0], TabbedOf(panes.left));
    EXPECT_EQ(top->GetChildren()[1], layout->GetClient());
    CXTPDockingPaneSplitterContainer* column = AsSplitter(top->GetChildren()[2]);
    ASSERT_TRUE(column);
    EXPECT_FALSE(column->IsHorizontal());
    ASSERT_EQ(column->GetChildren().size(), 2u);
    EXPECT_EQ(column->GetChildren()[0], TabbedOf(panes.right));
    EXPECT_EQ(column->GetChildren()[1], TabbedOf(panes.help));
    // The wrapping column took the neighbour's size.
    EXPECT_EQ(column->GetDockingSize(), CSize(200, 150));

    // Direction 1 beside a neighbour in a vertical splitter wraps both in a horizontal one.
    CXTPDockingPane* beside = site.manager.CreatePane(300, kPaneRect, kDockRight, panes.help);
    // The wrapping row takes the place of 259's container as the column's second child, so the
    // column still has two children.
    CXTPDockingPaneSplitterContainer* row = AsSplitter(column->GetChildren()[1]);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->IsHorizontal());
    ASSERT_EQ(row->GetChildren().size(), 2u);
    EXPECT_EQ(row->GetChildren()[0], TabbedOf(panes.help));
    EXPECT_EQ(row->GetChildren()[1], TabbedOf(beside));
    EXPECT_EQ(TabbedOf(beside)->GetContainer(), row);

    // Docking at the top of a horizontal row puts a vertical splitter around the old top.
    CXTPDockingPane* above = site.manager.CreatePane(301, kPaneRect, kDockTop);
    CXTPDockingPaneSplitterContainer* newTop = layout->GetTopContainer();
    // The old top is not rebuilt: it becomes the second child of the new one and its container
    // link is set to it. Code that keeps the top pointer over a docking call has to fetch it
    // again.
    ASSERT_NE(newTop, top);
    EXPECT_FALSE(newTop->IsHorizontal());
    ASSERT_EQ(newTop->GetChildren().size(), 2u);
    EXPECT_EQ(newTop->GetChildren()[0], TabbedOf(above));
    EXPECT_EQ(newTop->GetChildren()[1], top);
    EXPECT_EQ(top->GetContainer(), newTop);

    EXPECT_EQ(site.manager.FindPane(254), panes.right);
    EXPECT_GT(site.manager.GetRecalcRequests(), 0);
}

// Windows and bars follow the contents of the tree. Closing a pane takes away its container's
// window and one bar, while the container itself stays in the tree.
TEST(CXTPDockingPaneManagerTest, LiveContainersHaveWindowsAndBarsOnlyBetweenNonEmptyChildren)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneTabbedContainer* left = TabbedOf(panes.left);
    ASSERT_TRUE(left->GetSafeHwnd());
    EXPECT_EQ(::GetParent(left->GetSafeHwnd()), site.GetSafeHwnd());
    CXTPDockingPaneSplitterContainer* top = site.manager.GetCurrentLayout()->GetTopContainer();
    // The row's three children are non-empty, which makes two bars; the closing below leaves two
    // such children and one bar.
    EXPECT_EQ(top->GetSplitterCount(), 2);

    site.closeAnswer = 0;
    site.manager.ClosePane(panes.left);
    EXPECT_FALSE(left->GetSafeHwnd());  // an empty container has no window
    EXPECT_TRUE(left->IsEmpty());
    EXPECT_EQ(top->GetSplitterCount(), 1);  // the empty child gets no bar

    // A hidden client stays in the tree but counts as empty, which is the state that the layout
    // treats as needing no room.
    site.manager.HideClient(TRUE);
    EXPECT_TRUE(site.manager.GetCurrentLayout()->GetClient()->IsEmpty());
    site.manager.HideClient(FALSE);
    EXPECT_FALSE(site.manager.GetCurrentLayout()->GetClient()->IsEmpty());
}

// Follows one pane with a content window through a refused close, an accepted one and showing it
// again. The site's answer to the close notification decides, and the recorded holder brings the
// pane back.
TEST(CXTPDockingPaneManagerTest, CloseAndShowThroughTheSite)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneTabbedContainer* holder = TabbedOf(panes.help);
    ContentWindow content(site);
    panes.help->Attach(content.hwnd);
    // Attaching moves the content under the container's window, because the pane has no window of
    // its own to be the parent.
    EXPECT_EQ(::GetParent(content.hwnd), holder->GetSafeHwnd());

    // With this answer the site is asked once and the pane stays open in its container.
    site.closeAnswer = kDockingKeepPane;
    site.manager.ClosePane(panes.help);
    ASSERT_EQ(site.notes.size(), 1u);
    EXPECT_EQ(site.notes[0].code, static_cast<WPARAM>(DockingNotifyClosePane));
    EXPECT_EQ(site.notes[0].lParam, reinterpret_cast<LPARAM>(panes.help));
    EXPECT_FALSE(site.manager.IsPaneClosed(panes.help));
    EXPECT_EQ(TabbedOf(panes.help), holder);

    site.closeAnswer = 0;
    site.manager.ClosePane(panes.help);
    EXPECT_TRUE(site.manager.IsPaneClosed(panes.help));
    EXPECT_TRUE(panes.help->IsClosed());
    EXPECT_EQ(site.manager.FindPane(259), panes.help);  // closed panes stay in the list
    // The content hides under the manager's own window.
    EXPECT_FALSE(::IsWindowVisible(content.hwnd));
    EXPECT_EQ(::GetParent(content.hwnd), site.manager.GetSafeHwnd());
    // FALSE asks for the docking holder and TRUE for the floating one. The record keeps the
    // container after the pane has left it, which is what ShowPane goes by.
    EXPECT_EQ(site.manager.GetPaneHolder(panes.help, FALSE), holder);

    site.manager.ShowPane(panes.help);
    EXPECT_EQ(TabbedOf(panes.help), holder);
    EXPECT_TRUE(holder->GetSafeHwnd());
    EXPECT_EQ(holder->GetSelected(), panes.help);
    EXPECT_EQ(::GetParent(content.hwnd), holder->GetSafeHwnd());
    // Showing again keeps one container.
    site.manager.ShowPane(panes.help);
    EXPECT_EQ(holder->GetPaneCount(), 1);
}

// Checks that the list of panes, the tabs and the selection stay in step while panes join, leave
// and change places.
TEST(CXTPDockingPaneManagerTest, ContainerSelectionAndRemoval)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    CXTPDockingPane* second = site.manager.CreatePane(260, kPaneRect, kDockLeft);
    CXTPDockingPane* third = site.manager.CreatePane(261, kPaneRect, kDockLeft);
    // The target can be given as a pane, which means the container that pane is in, or as the
    // container itself. The pane attached last becomes the selected one, and the container becomes
    // its docking holder.
    site.manager.AttachToContainer(second, panes.left);
    site.manager.AttachToContainer(third, tabs);
    ASSERT_EQ(tabs->GetPaneCount(), 3);
    EXPECT_EQ(tabs->GetItemCount(), 3);  // one tab per pane
    EXPECT_EQ(tabs->GetSelected(), third);
    EXPECT_EQ(tabs->GetPaneAt(1), second);
    EXPECT_EQ(site.manager.GetPaneHolder(second, FALSE), tabs);

    tabs->SelectPane(panes.left);
    EXPECT_TRUE(panes.left->IsSelected());
    site.manager.ClosePane(panes.left);
    // The list was 253, 260, 261 with 253 selected. Closing it leaves 260 and 261, and the
    // selection moves to the end of the list and not to the neighbour 260.
    EXPECT_EQ(tabs->GetSelected(), third);  // the last of the list
    EXPECT_EQ(tabs->GetItemCount(), 2);

    tabs->SwapPanes(second, third);
    EXPECT_EQ(tabs->GetPanes()[0], third);
    // Swapping changes the order of the panes; RefreshTabs then brings the tabs into line, so that
    // tab 0 carries the pane now first in the list.
    tabs->RefreshTabs();
    EXPECT_EQ(tabs->GetItem(0)->GetData(), third);
    EXPECT_EQ(tabs->GetItem(0)->GetCaption(), third->GetTabCaption());
}

// The title is split at the first line break only, so "a\nb\nc" gives the caption "a" and the tab
// text "b\nc". Without a break, both parts are the whole title.
TEST(CXTPDockingPaneManagerTest, TitleParts)
{
    DockingTestSite site;
    CXTPDockingPane* pane = site.manager.CreatePane(253, kPaneRect, kDockLeft);
    struct {
        const char* title;
        const char* caption;
        const char* tab;
    } cases[] = {
        {"Images", "Images", "Images"},
        {"Quick Help\nHelp", "Quick Help", "Help"},
        {"", "", ""},
        {"a\nb\nc", "a", "b\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        pane->SetTitle(c.title);
        EXPECT_STREQ(pane->GetTitle(), c.caption);
        EXPECT_STREQ(pane->GetTabCaption(), c.tab);
    }
    // No string resource of that id: the title stays.
    pane->SetID(31999);
    // The caption is still that of the last case in the loop.
    EXPECT_STREQ(pane->GetTitle(), "a");
}

TEST(CXTPDockingPaneManagerTest, TabColourFromContentOrPalette)
{
    DockingTestSite site;
    CXTPDockingPane* pane = site.manager.CreatePane(11, kPaneRect, kDockLeft);
    // Without a content window the pane falls back to the palette, which gives 0x1000003 for this
    // pane and 0x1000000 for the one with ID 16 below.
    EXPECT_EQ(pane->GetTabColor(), 0x1000003u);
    ContentWindow content(site);  // answers 0
    pane->Attach(content.hwnd);
    // An answer of 0 counts as no colour, so ordinary windows that do not know the message leave
    // the palette colour in place. It also means that content cannot ask for black, which is 0.
    EXPECT_EQ(pane->GetTabColor(), 0x1000003u);
    EXPECT_EQ(site.manager.CreatePane(16, kPaneRect, kDockLeft)->GetTabColor(), 0x1000000u);

    // A content window that names its colour.
    struct Answering : CWnd {
        LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
        {
            // The pane asks its content for a colour with this message and takes a non-zero result
            // as the colour; other messages go to the base class.
            return msg == 0x0486 ? RGB(1, 2, 3) : CWnd::WindowProc(msg, w, l);
        }
    } answering;
    answering.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    CXTPDockingPane* other = site.manager.CreatePane(12, kPaneRect, kDockLeft);
    other->Attach(answering.GetSafeHwnd());
    EXPECT_EQ(other->GetTabColor(), RGB(1, 2, 3));
    // The content window is let go while it still exists, as the local object is destroyed before
    // the site and its manager. Afterwards the pane has no valid content.
    other->Detach();
    EXPECT_FALSE(other->IsValid());
}

// A pane's options are its own bits joined with the manager's defaults, so a default can take a
// button away from a pane that sets no options itself.
TEST(CXTPDockingPaneManagerTest, PaneOptionsAndCaptionButtons)
{
    DockingTestSite site;
    CXTPDockingPane* pane = site.manager.CreatePane(253, kPaneRect, kDockLeft);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(pane);
    CXTPDockingPaneCaptionButton* close = tabs->GetCaptionButtons().FindButton(kCaptionButtonClose);
    CXTPDockingPaneCaptionButton* pin = tabs->GetCaptionButtons().FindButton(kCaptionButtonAutoHide);
    ASSERT_TRUE(close && pin);
    EXPECT_EQ(tabs->GetCaptionButtons().GetAt(0), close);  // close first
    // The pin shows only while its state is non-zero, so without this the cases that expect it
    // would fail. The end of the test sets the state back to 0 and finds the pin hidden with no
    // options set.
    pin->SetState(kCaptionButtonStateAutoHide);
    struct {
        int own, defaults;
        bool close, pin, caption;
    } cases[] = {
        {0, 0, true, true, true},
        {kPaneNoCloseable, 0, false, true, true},
        {0, kPaneNoHideable, true, false, true},
        {kPaneNoCaption, 0, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own | c.defaults);
        pane->SetOptions(c.own);
        site.manager.SetDefaultPaneOptions(c.defaults);
        // GetOptions returns the joined bits; GetOwnOptions, used where layouts are copied, leaves
        // the defaults out.
        EXPECT_EQ(pane->GetOptions(), c.own | c.defaults);
        EXPECT_EQ(tabs->IsCaptionButtonVisible(close) != FALSE, c.close);
        EXPECT_EQ(tabs->IsCaptionButtonVisible(pin) != FALSE, c.pin);
        EXPECT_EQ(tabs->IsCaptionVisible() != FALSE, c.caption);
    }
    pin->SetState(0);
    pane->SetOptions(0);
    site.manager.SetDefaultPaneOptions(0);
    EXPECT_FALSE(tabs->IsCaptionButtonVisible(pin));
}

// NotifyAction passes a record to the site and returns the cancel value the site put in it. The
// caller has to look at that result, since the manager call itself carries out nothing here.
TEST(CXTPDockingPaneManagerTest, ActionRecordCarriesTheCancelBack)
{
    DockingTestSite site;
    CXTPDockingPane* pane = site.manager.CreatePane(253, kPaneRect, kDockLeft);
    site.cancelActions[kActionClosing] = 1;
    EXPECT_EQ(site.manager.NotifyAction(kActionClosing, pane, TabbedOf(pane), kDockBottom), 1);
    // The site has no cancel entry for this action, so the answer is 0.
    EXPECT_EQ(site.manager.NotifyAction(kActionClosed, pane), 0);
    ASSERT_EQ(site.notes.size(), 2u);
    const DockingActionRecord& asked = site.notes[0].action;
    EXPECT_EQ(asked.action, kActionClosing);
    EXPECT_EQ(asked.pane, pane);
    EXPECT_EQ(asked.container, TabbedOf(pane));
    EXPECT_EQ(asked.direction, kDockBottom);
    // A container left out of the call reaches the site as null, so a handler must check it before
    // use.
    EXPECT_EQ(site.notes[1].action.container, nullptr);
}

// Goes through the theme numbers 0 to 10, then the tab appearances of an Office theme, and last
// the ownership of a custom theme.
TEST(CXTPDockingPaneManagerTest, ThemeFactory)
{
    using namespace XTPDockingPanePaintThemes;
    DockingTestSite site;
    CXTPDockingPaneManager& m = site.manager;
    EXPECT_TRUE(dynamic_cast<CXTPDockingPaneDefaultTheme*>(m.GetPaintManager()));
    EXPECT_EQ(m.GetCurrentTheme(), kPaneThemeDefault);

    struct {
        int number;
        // The checks compare typeid and not a dynamic_cast, so a theme derived from another cannot
        // pass for its base. That needs the exact class for each number.
        bool (*is)(CXTPDockingPanePaintManager*);
    } cases[] = {
        {0, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneDefaultTheme); }},
        {1, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneOfficeTheme); }},
        {2, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneGripperedTheme); }},
        {3, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneVisioTheme); }},
        {4, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneDefaultTheme); }},
        {5, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneOffice2003Theme); }},
        {6, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneNativeXPTheme); }},
        {7, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneWhidbeyTheme); }},
        {8, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneShortcutBar2003Theme); }},
        {9, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneExplorerTheme); }},
        {10, [](CXTPDockingPanePaintManager* p) { return typeid(*p) == typeid(CXTPDockingPaneDefaultTheme); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        m.SetTheme(c.number);
        EXPECT_TRUE(c.is(m.GetPaintManager()));
        // The number is recorded as given, even for 4 and 10, which yield the default theme; the
        // number alone therefore does not tell the class.
        EXPECT_EQ(m.GetCurrentTheme(), c.number);
    }
    // Office-based themes draw container tabs in appearance 5, auto-hide tabs in 6.
    m.SetTheme(kPaneThemeOffice);
    EXPECT_EQ(m.GetPaintManager()->GetTabPaintManager()->GetAppearance(), 5);
    EXPECT_EQ(m.GetPaintManager()->GetAutoHideTabPaintManager()->GetAppearance(), 6);

    // A custom theme is kept by reference and recorded as 4.
    auto* custom = new CXTPDockingPaneOfficeTheme;
    // This reference is the test's own. It keeps the object alive after the manager has let go, so
    // that the count can still be read below, and the release at the end gives it back.
    custom->InternalAddRef();
    m.SetCustomTheme(custom);
    EXPECT_EQ(m.GetPaintManager(), custom);
    EXPECT_EQ(custom->GetThemeNumber(), kPaneThemeCustom);
    // Choosing another theme makes the manager drop the custom one.
    m.SetTheme(0);
    EXPECT_EQ(custom->GetRefCount(), 1u);  // the manager let its reference go
    custom->InternalRelease();
}

// Checks the rectangles the layout pass hands out. Along the row the side panes keep their docking
// widths and the client takes what is left; inside the column the space is shared by weight.
TEST(CXTPDockingPaneManagerTest, LayoutPassSharesTheClientArea)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CRect client;
    site.GetClientRect(&client);
    const CRect view = site.LayOut();
    const int gap = site.manager.GetPaintManager()->GetSplitterSize();
    // 200 on the left, 200 on the right, the view takes the rest between two bars.
    EXPECT_EQ(view, CRect(200 + gap, 0, client.right - 200 - gap, client.bottom));
    EXPECT_EQ(TabbedOf(panes.left)->GetWindowRectInSite(), CRect(0, 0, 200, client.bottom));
    CRect windowRect;
    ::GetWindowRect(TabbedOf(panes.left)->GetSafeHwnd(), &windowRect);
    EXPECT_EQ(windowRect.right - windowRect.left, 200);
    // 254 over 259 by their heights 150 and 100.
    const CRect upper = TabbedOf(panes.right)->GetWindowRectInSite();
    const CRect lower = TabbedOf(panes.help)->GetWindowRectInSite();
    EXPECT_EQ(upper.left, client.right - 200);
    EXPECT_EQ(lower.bottom, client.bottom);
    EXPECT_EQ(lower.top, upper.bottom + gap);
    // The bar comes off first, then the rest is divided by the weights 150 and 100. With a height
    // of 404 and a bar of 4, the upper container gets 400 * 150 / 250 = 240 and the lower one 160.
    EXPECT_EQ(upper.Height(), (client.Height() - gap) * 150 / 250);
    // The client placeholder's docking size follows the layout along the row.
    EXPECT_EQ(site.manager.GetCurrentLayout()->GetClient()->GetDockingSize().cx, view.Width());

    // Hiding the client gives the view nothing and its room to the panes.
    site.manager.HideClient(TRUE);
    const CRect hidden = site.LayOut();
    // The view is empty because a hidden client takes no share of the row.
    EXPECT_TRUE(hidden.IsRectEmpty());
}

// A pass without deferred positions is a query. It may set the pane's docking site but must leave
// its stored rectangle and the content window where they are.
TEST(CXTPDockingPaneManagerTest, QueryPassChangesOnlyTheDockingSite)
{
    DockingTestSite site;
    CXTPDockingPane* pane = site.manager.CreatePane(253, kPaneRect, kDockLeft);
    ContentWindow content(site);
    pane->Attach(content.hwnd);
    CRect before;
    ::GetWindowRect(content.hwnd, &before);
    const CRect windowRect = pane->GetWindowRectInSite();
    // A second site is used so that the change of docking site can be seen; with the pane's own
    // site it would look the same before and after.
    DockingTestSite other;
    XTPSizeParentParams query;  // no deferred positions
    pane->OnSizeParent(&other, CRect(5, 5, 100, 100), &query);
    EXPECT_EQ(pane->GetDockingSite(), &other);
    EXPECT_EQ(pane->GetWindowRectInSite(), windowRect);
    CRect after;
    ::GetWindowRect(content.hwnd, &after);
    EXPECT_EQ(after, before);
}

// Track limits are combined from the panes upwards: a container adds its caption and margins to
// the height, and a splitter adds up heights along its direction and compares widths across it.
TEST(CXTPDockingPaneManagerTest, SplitterLimitsAndContainerInsets)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    panes.right->SetMinTrackSize(CSize(50, 40));
    panes.right->SetMaxTrackSize(CSize(300, 500));
    panes.help->SetMinTrackSize(CSize(80, 10));
    XTPMinMax info;
    CXTPDockingPaneTabbedContainer* upper = TabbedOf(panes.right);
    upper->GetMinMaxInfo(info);
    const CXTPDockingPanePaintManager* paint = site.manager.GetPaintManager();
    const int caption = paint->GetCaptionHeight() + 3;  // margins 2 and 1
    EXPECT_EQ(info.minTrack.x, 50);
    EXPECT_EQ(info.minTrack.y, 40 + caption);
    // The maximum grows by the same inset as the minimum, so the limits the pane was given apply
    // to its content and not to the container's window.
    EXPECT_EQ(info.maxTrack.y, 500 + caption);

    XTPMinMax column;
    TabbedOf(panes.right)->GetContainer()->GetMinMaxInfo(column);
    EXPECT_EQ(column.minTrack.x, 80);  // across: the larger minimum
    // The column stacks both containers: minimum heights 40 and 10, a caption inset for each, and
    // one bar between the two.
    EXPECT_EQ(column.minTrack.y, 40 + 10 + 2 * caption + paint->GetSplitterSize());
    // Across the column the smaller maximum counts, here the 300 set on 254, as 259 has no maximum
    // of its own set.
    EXPECT_EQ(column.maxTrack.x, 300);

    // A splitter with no children takes no room and has the widest limits.
    CXTPDockingPaneSplitterContainer empty(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    XTPMinMax none;
    empty.GetMinMaxInfo(none);
    EXPECT_EQ(none.maxTrack.x, kXTPMaxTrackSize);
    EXPECT_EQ(none.minTrack.y, 0);
}

// GetLayout makes new objects with the same IDs, titles, options and holders, but without windows.
// SetLayout then turns such a copy into the live arrangement.
TEST(CXTPDockingPaneManagerTest, CopiedLayoutIsDetachedAndMirrorsTheTree)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    panes.help->SetTitle("Quick Help");
    panes.help->SetOptions(kPaneNoCloseable);
    CXTPDockingPaneLayout copy(&site.manager);
    site.manager.GetLayout(&copy);
    EXPECT_TRUE(copy.IsDetached());
    ASSERT_EQ(copy.GetPaneList().size(), 3u);
    CXTPDockingPane* help = copy.GetPaneList()[2].pane;
    EXPECT_NE(help, panes.help);
    EXPECT_EQ(help->GetID(), 259);
    EXPECT_STREQ(help->GetTitle(), "Quick Help");
    // The pane's own bits are compared, so the manager's default options cannot hide a value lost
    // in copying.
    EXPECT_EQ(help->GetOwnOptions(), kPaneNoCloseable);
    EXPECT_FALSE(help->IsValid());
    CXTPDockingPaneTabbedContainer* holder = TabbedOf(help);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->GetSafeHwnd());  // detached layouts make no windows
    EXPECT_EQ(copy.GetPaneList()[2].dockingHolder, holder);
    CXTPDockingPaneSplitterContainer* top = copy.GetTopContainer();
    ASSERT_EQ(top->GetChildren().size(), 3u);
    EXPECT_EQ(top->GetChildren()[1], copy.GetClient());
    // The row has three non-empty children, as in the live layout, but a detached splitter makes
    // no bars.
    EXPECT_EQ(top->GetSplitterCount(), 0);
    EXPECT_EQ(copy.GetObjects()[0], top);  // parents before children

    // Applying it back gives the live layout fresh objects with windows.
    site.manager.SetLayout(&copy);
    // The live pane has to be found again by ID, since the old pointer belongs to the layout that
    // was replaced.
    CXTPDockingPane* live = site.manager.FindPane(259);
    ASSERT_TRUE(live);
    EXPECT_TRUE(TabbedOf(live)->GetSafeHwnd());
}

// Toggling sends a pane to its holder of the other kind and makes a frame if it has no floating
// one. The site is asked before the move and told after it, and a refusal leaves the pane where it
// was.
TEST(CXTPDockingPaneManagerTest, ToggleFloatsAndDocksThroughTheHolders)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneManager& m = site.manager;
    CXTPDockingPaneTabbedContainer* docked = TabbedOf(panes.left);

    struct {
        const char* name;
        int options;
        int cancel;  // answer to action 0
        // The actions the site should see. A pane that may not float is turned down before the
        // site is asked, so that list is empty; a refusal by the site shows the question without
        // the report that would follow.
        std::vector<int> actions;
    } refusals[] = {
        {"not floatable", kPaneNoFloatable, 0, {}},
        {"floating refused", 0, 1, {kActionFloating}},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        // Cleared in every round, because Actions collects from the notes and would include those
        // of the round before.
        site.notes.clear();
        panes.left->SetOptions(r.options);
        site.cancelActions[kActionFloating] = r.cancel;
        EXPECT_FALSE(m.TogglePaneDocking(panes.left, nullptr));
        EXPECT_EQ(site.Actions(), r.actions);
        EXPECT_EQ(TabbedOf(panes.left), docked);
    }
    panes.left->SetOptions(0);
    site.cancelActions.clear();
    site.notes.clear();

    // A docked pane without a floating holder floats in a frame of its own.
    m.ToggleDocking(panes.left);
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionFloating, kActionFloated}));
    auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(TabbedOf(panes.left)->GetDockingSite());
    ASSERT_TRUE(frame);
    // The container left behind is empty, yet it stays in the pane's record as docking holder;
    // toggling back depends on it.
    EXPECT_TRUE(docked->IsEmpty());
    m.RecordPaneHolders();
    // Both holders are now known, the frame's container and the old docked one, so further toggles
    // move the pane between the two.
    EXPECT_EQ(m.GetPaneHolder(panes.left, TRUE), TabbedOf(panes.left));
    EXPECT_EQ(m.GetPaneHolder(panes.left, FALSE), docked);

    // Back to its docking holder; a not-floatable floating pane still docks.
    panes.left->SetOptions(kPaneNoFloatable);
    site.notes.clear();
    m.ToggleDocking(panes.left);
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionDocking, kActionDocked}));
    // The question names the holder the pane is about to join, so the site can judge the target
    // before anything moves.
    ASSERT_EQ(site.notes[0].action.container, docked);
    EXPECT_EQ(TabbedOf(panes.left), docked);
    EXPECT_FALSE(m.IsAttachInProgress());
}

// A container is toggled pane by pane. Panes with a floating holder go there; one without follows
// the first pane if that one had a holder, and otherwise gets its own frame.
TEST(CXTPDockingPaneManagerTest, ToggleAContainerMovesEachPaneAfterTheFirstsHolder)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneManager& m = site.manager;
    CXTPDockingPane* second = m.CreatePane(260, kPaneRect, kDockLeft);
    CXTPDockingPaneTabbedContainer* docked = TabbedOf(panes.left);
    m.AttachToContainer(second, docked);
    ASSERT_EQ(docked->GetPaneCount(), 2);
    // Neither pane has a floating holder: each gets a frame of its own.
    m.ToggleDocking(docked);
    m.RecordPaneHolders();  // as the frames' layout passes do
    auto* first = TabbedOf(panes.left);
    auto* other = TabbedOf(second);
    ASSERT_TRUE(first && other);
    EXPECT_NE(first, other);
    EXPECT_TRUE(dynamic_cast<CXTPDockingPaneMiniWnd*>(first->GetDockingSite()));
    EXPECT_NE(first->GetDockingSite(), other->GetDockingSite());
    // The container both panes left is still the docking holder, which lets the two toggles below
    // bring them together in it again.
    EXPECT_EQ(m.GetPaneHolder(panes.left, FALSE), docked);

    // Docked back together, then the second pane loses its floating holder record: toggled
    // as a container it follows the first pane into that one's holder.
    m.ToggleDocking(first);
    m.ToggleDocking(other);
    ASSERT_EQ(TabbedOf(panes.left), docked);
    ASSERT_EQ(TabbedOf(second), docked);
    // Only the floating record of the second pane is cleared, so the first pane still knows its
    // frame's container. The second one then has to join it there instead of getting a new frame.
    m.GetCurrentLayout()->FindPaneInfo(second)->floatingHolder = nullptr;
    m.ToggleDocking(docked);
    EXPECT_EQ(TabbedOf(second), first);
    EXPECT_EQ(TabbedOf(panes.left), first);
}

// First asks where a container would land, which must leave the arrangement and the notes alone,
// and then really moves one. The layout pass comes first because the rectangles are worked out
// from laid-out positions.
TEST(CXTPDockingPaneManagerTest, DockingRectanglesAndRedocking)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPaneManager& m = site.manager;
    site.LayOut();
    site.notes.clear();
    CXTPDockingPaneTabbedContainer* left = TabbedOf(panes.left);
    const CRect leftScreen = left->GetWindowRect();
    CRect at;
    // Below the left container: the two share its rectangle by their heights 150 and 150.
    m.GetDockingRect(at, TabbedOf(panes.help), kDockBottom, panes.left);
    EXPECT_EQ(at.left, leftScreen.left);
    EXPECT_EQ(at.bottom, leftScreen.bottom);
    // The weights are the heights 150 of the left container and 100 of 259. With 404 pixels, the 4
    // of the bar come off, the upper part keeps 400 * 150 / 250 = 240, and the new place starts
    // 244 below the top.
    EXPECT_EQ(at.top, leftScreen.top + (leftScreen.Height() - 4) * 150 / 250 + 4);
    // At the far right of the top row: a fourth child of weight 200; with 600 of weights in
    // the row the client gets nothing and the new child ends at the row's end.
    m.GetDockingRect(at, TabbedOf(panes.help), kDockRight, nullptr);
    CRect client;
    site.GetClientRect(&client);
    site.ClientToScreen(&client);
    // Four children in the row mean three bars of 4 pixels.
    const int available = client.Width() - 3 * 4;
    EXPECT_EQ(at.right, client.right);
    // The weights of the left container, the column and the new child are 200 each, 600 in total.
    // The last child takes the remainder with the rounding: of 1000 pixels, two others get 333
    // each and it gets 334.
    EXPECT_EQ(at.Width(), available - 2 * (available * 200 / 600));
    EXPECT_EQ(site.notes.size(), 0u);  // nothing changed

    // Redocking a container moves its panes into a fresh one at the new place.
    m.RedockPane(left, kDockTop, nullptr);
    CXTPDockingPaneSplitterContainer* top = m.GetCurrentLayout()->GetTopContainer();
    EXPECT_FALSE(top->IsHorizontal());
    EXPECT_EQ(top->GetChildren()[0], TabbedOf(panes.left));
    // The panes move but the old container does not; it stays behind empty, so a pointer to it no
    // longer leads to the pane.
    EXPECT_NE(TabbedOf(panes.left), left);
    EXPECT_TRUE(left->IsEmpty());
}

// The active state follows the keyboard focus when UpdateFocusStates is called, which is why the
// test calls it after each change of focus.
TEST(CXTPDockingPaneManagerTest, FocusMakesTheContainerActive)
{
    DockingTestSite site(true);
    FrameArrangement panes(site);
    site.LayOut();
    ContentWindow content(site);
    ::SetWindowLongPtrA(content.hwnd, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    panes.left->Attach(content.hwnd);
    site.LayOut();
    ::SetForegroundWindow(site.GetSafeHwnd());
    panes.left->SetFocus();
    // The rest depends on the focus having arrived, so the test stops here if it did not.
    ASSERT_TRUE(panes.left->IsFocus());
    site.manager.UpdateFocusStates();
    EXPECT_TRUE(TabbedOf(panes.left)->IsActive());
    EXPECT_FALSE(TabbedOf(panes.right)->IsActive());
    ::SetFocus(site.GetSafeHwnd());
    site.manager.UpdateFocusStates();
    EXPECT_FALSE(TabbedOf(panes.left)->IsActive());
    // Detached before the content window is destroyed at the end of the scope, so the pane does
    // not keep a handle to it.
    panes.left->Detach();
}

// CanAttachAt says whether a dragged pane would join the tabs at a point. The caption band and the
// tab strip accept it, the body and points outside the rectangle do not.
TEST(CXTPDockingPaneManagerTest, AttachTestsOnCaptionAndTabStrip)
{
    DockingTestSite site;
    FrameArrangement panes(site);
    CXTPDockingPane* second = site.manager.CreatePane(260, kPaneRect, kDockLeft);
    site.manager.AttachToContainer(second, panes.left);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    const CXTPDockingPanePaintManager* paint = site.manager.GetPaintManager();
    // The caption height and the margins of 2 and 1. For the rectangle below, which starts at 100,
    // the band ends at 100 + band, and the point at 105 lies inside it.
    const int band = paint->GetCaptionHeight() + 3;
    struct {
        CPoint point;
        BOOL joins;
    } cases[] = {
        {CPoint(50, 105), TRUE},                              // the caption band
        {CPoint(50, 100 + band + 20), FALSE},                  // the body
        {CPoint(50, 400 - paint->GetTabsHeight() + 2), TRUE},  // the tab strip
        {CPoint(50, 401), FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.y);
        // Built anew in each round, since the call moves its top down by the band, whatever the
        // answer is.
        CRect rect(0, 100, 200, 400);
        EXPECT_EQ(tabs->CanAttachAt(rect, c.point), c.joins);
        EXPECT_EQ(rect.top, 100 + band);  // the caller's rectangle loses the band
    }
}

// Releasing a dragged bar turns its new position into docking sizes for the two containers beside
// it. The room they share stays the same, so what one gains the other loses.
TEST(CXTPDockingPaneManagerTest, ReleasedBarSetsBothNeighbours)
{
    DockingTestSite site;
    CXTPDockingPane* a = site.manager.CreatePane(253, CRect(0, 0, 100, 150), kDockLeft);
    CXTPDockingPane* b = site.manager.CreatePane(254, CRect(0, 0, 300, 150), kDockRight, a);
    site.LayOut();
    CXTPDockingPaneSplitterContainer* top = site.manager.GetCurrentLayout()->GetTopContainer();
    ASSERT_EQ(top->GetChildren()[1], TabbedOf(b));
    CXTPDockingPaneSplitterWnd* bar = nullptr;
    for (HWND child = ::GetWindow(site.GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent gives null for a window without a CWnd object, and the cast then
        // gives null too, so other children of the site are passed over. The bar wanted is the one
        // that starts at a's container.
        auto* candidate = dynamic_cast<CXTPDockingPaneSplitterWnd*>(CWnd::FromHandlePermanent(child));
        if (candidate && candidate->GetFirst() == TabbedOf(a))
            bar = candidate;
    }
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetSecond(), TabbedOf(b));
    CRect barRect;
    ::GetWindowRect(bar->GetSafeHwnd(), &barRect);
    EXPECT_EQ(barRect.left, TabbedOf(a)->GetWindowRect().right);

    // The shared room is 100 + 4 + 300 = 404. A bar released at 200 leaves 404 - 200 - 4 = 200 for
    // the second container, and at 202 it leaves 198.
    for (const auto& [offset, first, second] : {std::tuple{200, 200, 200}, std::tuple{202, 202, 198}}) {
        SCOPED_TRACE(offset);
        // The round before changed both sizes, so they are set back and laid out again; otherwise
        // the second offset would start from 200 and 200.
        TabbedOf(a)->m_dockingSize.cx = 100;
        TabbedOf(b)->m_dockingSize.cx = 300;
        site.LayOut();
        top->FreezeSizes();  // as a drag starts: sizes become the laid-out lengths
        ASSERT_EQ(TabbedOf(a)->GetDockingSize().cx, 100);
        ASSERT_EQ(TabbedOf(b)->GetDockingSize().cx, 300);
        CRect bounds, u;
        ASSERT_TRUE(bar->GetTrackBounds(&bounds, &u));
        // The rectangle u spans both containers and the bar between them, and the release position
        // is measured from its left edge.
        EXPECT_EQ(u.Width(), 404);
        const CRect released(u.left + offset, u.top, u.left + offset + 4, u.bottom);
        bar->ApplyTrackRect(released, u);
        EXPECT_EQ(TabbedOf(a)->GetDockingSize().cx, first);
        EXPECT_EQ(TabbedOf(b)->GetDockingSize().cx, second);
    }
}

// HitTest answers with the index of a tab, with -2 for the caption and with -1 for the body or a
// point outside. Code that uses the result as an index has to rule out the negative values first.
TEST(CXTPDockingPaneManagerTest, ContainerHitTest)
{
    DockingTestSite site;
    CXTPDockingPane* a = site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
    CXTPDockingPane* b = site.manager.CreatePane(254, CRect(0, 0, 200, 150), kDockLeft);
    site.manager.AttachToContainer(b, a);
    site.LayOut();
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(a);
    CRect client;
    tabs->GetClientRect(&client);
    const CXTPDockingPanePaintManager* paint = site.manager.GetPaintManager();
    EXPECT_EQ(tabs->HitTest(CPoint(40, 4)), -2);
    EXPECT_EQ(tabs->HitTest(CPoint(40, paint->GetCaptionHeight() + 20)), -1);
    // Tab rectangles are filled in by the layout pass and are in client coordinates, like the
    // points given to HitTest. An empty one would make the centre point meaningless, so that is
    // checked first.
    const CRect second = tabs->GetItem(1)->GetRect();
    ASSERT_FALSE(second.IsRectEmpty());
    EXPECT_GT(second.top, client.bottom - paint->GetTabsHeight() - 1);
    EXPECT_EQ(tabs->HitTest(second.CenterPoint()), 1);
    // Tabs and panes share their numbering, so a hit can be passed straight to GetPaneAt.
    EXPECT_EQ(tabs->GetPaneAt(1), b);
    EXPECT_EQ(tabs->HitTest(CPoint(client.right + 5, 4)), -1);  // outside the client area
}
