// Popup bars on a given work area: placement beside and below controls and at points,
// scrolling by hovering the arrows and by keyboard, the animation choice, not activating,
// and the modal loop.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each test drives one popup owned by a command site, measured against the 800 by 600 area in
// `work`. The popup class is given a pointer to `work`, so a test can assign a new rectangle
// midway and the next placement follows it. AddItems fills the popup, ShowAt shows it at a screen
// point, and switching tracking off closes its window while the popup object and its items remain.
// TearDown therefore ends tracking first, then drops the reference and puts the earlier override
// back.
struct PopupFixture : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ::SetCursorPos(1270, 1010);
        m_old = CXTPPopupBar::SetWorkAreaOverride(&work);
        popup = CXTPPopupBar::CreatePopupBar(nullptr);
        popup->SetOwner(&site);
    }
    void TearDown() override
    {
        popup->SetTrackingMode(kTrackingOff);
        popup->InternalRelease();
        // The override points into this fixture, so it has to be replaced before the fixture is
        // destroyed.
        CXTPPopupBar::SetWorkAreaOverride(m_old);
        PumpPending();
    }
    void AddItems(int count)
    {
        // In a popup that starts empty, the control at index i has id 1000 + i, which lets tests
        // turn an index into an expected command.
        for (int i = 0; i < count; ++i) {
            CXTPControl* c = popup->GetControls()->Add(kControlButton, 1000 + i);
            CString caption;
            caption.Format("Item %d", i);
            c->SetCaption(caption);
        }
    }
    CRect WindowRect() const
    {
        CRect r;
        popup->GetWindowRect(&r);
        return r;
    }
    BOOL ShowAt(CPoint point)
    {
        popup->SetPopupOrigin(point);
        // The exclude rectangle has no width or height, so there is nothing to open beside and the
        // popup is placed from the point itself.
        popup->SetExcludeRect(CRect(point, point));
        return popup->Popup(nullptr);
    }

    CRect work{0, 0, 800, 600};
    CommandSite site;
    CXTPPopupBar* popup = nullptr;

private:
    const CRect* m_old = nullptr;
};

}  // namespace

TEST_F(PopupFixture, ContextPopupPlacementAtPoints)
{
    AddItems(5);
    struct Case {
        const char* name;
        CPoint at;
        bool above;
        bool left;
    };
    // Only 10 pixels remain below y = 590, so that popup ends there instead of starting there.
    // Only 10 remain to the right of x = 790, so that popup is shifted until its right edge is at
    // 800.
    const Case cases[] = {
        {"room below", CPoint(100, 100), false, false},
        {"lower half without room below opens upwards", CPoint(100, 590), true, false},
        {"right edge pushes it in", CPoint(790, 100), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ShowAt(c.at));
        const CRect r = WindowRect();
        EXPECT_TRUE(popup->IsTrackingMode());
        EXPECT_GT(r.Height(), 22);
        if (c.above)
            EXPECT_EQ(r.bottom, c.at.y);
        else
            EXPECT_EQ(r.top, c.at.y);
        if (c.left)
            EXPECT_EQ(r.right, work.right);
        else
            EXPECT_EQ(r.left, c.at.x);
        EXPECT_FALSE(popup->IsScrolling());
        // Tracking ends inside the loop so that each case gets a new window; the five items are
        // kept and shown again.
        popup->SetTrackingMode(kTrackingOff);
        EXPECT_EQ(popup->GetSafeHwnd(), nullptr) << "the window goes with the tracking";
    }
}

TEST_F(PopupFixture, EmptyPopupStillShows)
{
    ASSERT_TRUE(ShowAt(CPoint(50, 50)));
    CRect client;
    popup->GetClientRect(&client);
    const CRect borders = CXTPPaintManager::Instance()->GetCommandBarBorders(popup);
    // With no captions to measure, the client width comes down to 22 plus the left and right
    // borders.
    EXPECT_EQ(client.Width(), 22 + borders.left + borders.right);
}

TEST_F(PopupFixture, SubmenuBesideItsItemFlipsLeftAtTheRightEdge)
{
    TestBar parent(kBarTop);
    ASSERT_TRUE(parent.Create(&site, CRect(0, 0, 600, 26)));
    CXTPControl* first = parent.GetControls()->Add(kControlPopup, 0);
    first->SetCaption("Menu");
    CXTPCommandBar* menu = first->GetCommandBar();
    CXTPControl* item = menu->GetControls()->Add(kControlPopup, 0);
    item->SetCaption("Submenu with a long caption");
    item->GetCommandBar()->GetControls()->Add(kControlButton, 77)->SetCaption("Leaf item");
    menu->GetControls()->Add(kControlButton, 78)->SetCaption("Other");
    // The title's rectangle is read next, so the controls need their positions by now.
    parent.Layout();
    CRect title = first->GetRect();
    // AdjustExcludeRect changes the rectangle in place to the area the menu keeps clear of. It is
    // then converted to screen coordinates, because GetWindowRect reports the menu in those.
    static_cast<CXTPControlPopup*>(first)->AdjustExcludeRect(title);
    parent.ClientToScreen(&title);
    parent.SetPopuped(0, FALSE);
    ASSERT_TRUE(menu->IsTrackingMode());
    CRect menuRect;
    menu->GetWindowRect(&menuRect);
    EXPECT_EQ(menuRect.top, title.bottom) << "below the title";
    EXPECT_EQ(menuRect.left, title.left);
    // A work area that ends just right of the menu, with room on its left: the submenu opens
    // to the left.
    work = CRect(menuRect.left - 400, 0, menuRect.right + 20, 600);
    // The submenu is placed against the area just assigned, which leaves 20 pixels to the right of
    // the menu and 400 to its left.
    menu->SetPopuped(0, FALSE);
    CXTPCommandBar* sub = item->GetCommandBar();
    ASSERT_TRUE(sub->IsTrackingMode());
    CRect subRect;
    sub->GetWindowRect(&subRect);
    CRect itemRect = item->GetRect();
    static_cast<CXTPControlPopup*>(item)->AdjustExcludeRect(itemRect);
    menu->ClientToScreen(&itemRect);
    EXPECT_EQ(subRect.right, itemRect.left);
    EXPECT_EQ(subRect.top, itemRect.top);
    // The direction is a set of bits, so only the left bit is compared.
    EXPECT_EQ(static_cast<CXTPPopupBar*>(sub)->GetDirection() & kPopupLeft, kPopupLeft);
    // Ending tracking on the outermost bar has to reach down through the menu to the submenu.
    parent.SetTrackingMode(kTrackingOff);
    EXPECT_FALSE(sub->IsTrackingMode());
    parent.DestroyWindow();
}

TEST_F(PopupFixture, TallPopupScrollsByHoverAndByKeyboard)
{
    AddItems(60);
    // The area shrinks after the items are added but before the popup is shown, which is when the
    // height limit matters.
    work = CRect(0, 0, 800, 300);
    ASSERT_TRUE(ShowAt(CPoint(100, 10)));
    ASSERT_TRUE(popup->IsScrolling());
    // The bottom edge has to stay at least 5 pixels above the end of the 300 pixel area.
    EXPECT_LE(WindowRect().bottom, 295);
    // The end position is one past the last visible item: that index is itself hidden by
    // scrolling, and the value reaches 60 once item 59 shows.
    const int end = popup->GetEndPosition();
    EXPECT_GT(end, 0);
    EXPECT_LT(end, 60);
    EXPECT_EQ(popup->GetControl(end)->GetHideFlags() & kHideScroll, kHideScroll);
    EXPECT_FALSE(popup->GetScrollDownArea().IsRectEmpty());
    EXPECT_TRUE(popup->GetScrollUpArea().IsRectEmpty());

    // Resting on the down arrow scrolls an item every 80 ms until the last shows.
    const CPoint arrow = popup->GetScrollDownArea().CenterPoint();
    // A single mouse move starts the scrolling, and pumping messages keeps it going. Fewer than 60
    // steps of 80 ms take under 4.8 seconds, well inside the 10 second limit.
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(arrow.x, arrow.y));
    ASSERT_TRUE(PumpUntil([&] { return popup->GetEndPosition() == 60; }, 10000));
    EXPECT_EQ(popup->GetControl(59)->GetHideFlags(), 0);
    EXPECT_TRUE(popup->GetScrollDownArea().IsRectEmpty());
    EXPECT_FALSE(popup->GetScrollUpArea().IsRectEmpty());
    EXPECT_GT(popup->GetFirstVisible(), 0);

    // Home selects the first item, which scrolls back into view.
    EXPECT_EQ(popup->OnHookKeyDown(VK_HOME), 1);
    EXPECT_EQ(popup->GetSelectedIndex(), 0);
    EXPECT_EQ(popup->GetFirstVisible(), 0);
    EXPECT_EQ(popup->GetControl(0)->GetHideFlags(), 0);
    // End goes to the last and scrolls down again.
    EXPECT_EQ(popup->OnHookKeyDown(VK_END), 1);
    EXPECT_EQ(popup->GetEndPosition(), 60);
}

TEST_F(PopupFixture, WideCaptionsAreCutToAThirdOfTheWorkArea)
{
    popup->GetControls()->Add(kControlButton, 5)->SetCaption(CString('W', 400));
    ASSERT_TRUE(ShowAt(CPoint(10, 10)));
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // The limit comes from the system's real work area, not from `work`: a right edge of 1920
    // gives 640, while the override would have given 266.
    EXPECT_EQ(popup->GetControl(0)->GetRect().Width(), area.right / 3);
}

TEST_F(PopupFixture, AnimationChoice)
{
    for (int option : {2, 3, 4, 5})
        EXPECT_EQ(CXTPPopupBar::ChooseAnimation(option), option);
    std::set<int> kinds;
    // Option 1 may answer differently on each call, so the results are collected in a set. If the
    // three kinds are equally likely, 200 calls practically cannot miss one, and a 5 would make
    // the sets differ.
    for (int i = 0; i < 200; ++i)
        kinds.insert(CXTPPopupBar::ChooseAnimation(1));
    EXPECT_EQ(kinds, (std::set<int>{2, 3, 4}));
    // Option 0 has no single expected answer here, so any of the three kinds passes.
    const int system = CXTPPopupBar::ChooseAnimation(0);
    EXPECT_TRUE(system == 3 || system == 4 || system == 5);
    // A host-less popup never animates.
    EXPECT_EQ(popup->GetAnimationType(), CXTPPopupBar::kAnimateNone);
}

TEST_F(PopupFixture, ClickingAPopupLeavesTheActiveWindowActive)
{
    AddItems(2);
    ::SetForegroundWindow(site.GetSafeHwnd());
    ::SetActiveWindow(site.GetSafeHwnd());
    ASSERT_TRUE(ShowAt(CPoint(100, 100)));
    // MA_NOACTIVATE refuses activation but still lets the click through, so items stay clickable
    // while the site keeps the activation.
    EXPECT_EQ(popup->SendMessage(WM_MOUSEACTIVATE, (WPARAM)site.GetSafeHwnd(),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    EXPECT_EQ(::GetActiveWindow(), site.GetSafeHwnd()) << "showing did not activate";
    EXPECT_TRUE(::GetWindowLongPtrA(popup->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(PopupFixture, ModalLoopEndsOnACommandAndPassesQuitOn)
{
    AddItems(3);
    // Items without an update handler would be disabled by the popup's update pass.
    site.handled = {1000, 1001, 1002};
    ASSERT_TRUE(ShowAt(CPoint(100, 100)));
    // Index 1 holds id 1001, and the point is in client coordinates, as mouse button messages
    // expect.
    const CPoint at = popup->GetControl(1)->GetRect().CenterPoint();
    // The release is posted so that it waits for the loop below; a sent message would be handled
    // before the loop started.
    popup->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(popup->PumpTrackingMessages());
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{1001});
    EXPECT_FALSE(popup->IsTrackingMode());

    ASSERT_TRUE(ShowAt(CPoint(100, 100)));
    ::PostQuitMessage(3);
    EXPECT_FALSE(popup->PumpTrackingMessages());
    EXPECT_FALSE(popup->IsTrackingMode()) << "the popup closes";
    MSG msg;
    // The loop has already taken the quit message, so finding it again with exit code 3 shows it
    // was passed on to the outer loop. Removing it here keeps it from ending message loops in
    // later tests.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);

    // The chosen-command mode stores the id instead of sending it.
    site.sent.clear();
    int chosen = 0;
    popup->SetChosenCommand(&chosen);
    ASSERT_TRUE(ShowAt(CPoint(100, 100)));
    // The popup has the same items at the same origin, so the earlier point still hits id 1001.
    popup->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    popup->PumpTrackingMessages();
    // The popup outlives the local variable `chosen`, so its pointer is cleared before the test
    // returns.
    popup->SetChosenCommand(nullptr);
    EXPECT_EQ(chosen, 1001);
    EXPECT_TRUE(site.Commands().empty());
}
