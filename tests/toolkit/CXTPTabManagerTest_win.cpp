// The tab manager: items, selection, scrolling, hit tests, tooltips, the reorder drag and the
// navigate-button press loop, driven by posted messages on a hidden window.
#include "tests/toolkit/TabStripTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Takes a WM_QUIT left in the queue; its exit code, or -1 when there is none.
int TakeQuit()
{
    // The filter runs from WM_QUIT to WM_QUIT, so other messages stay queued. PM_REMOVE matters in
    // the table tests: a quit left behind by one case would end the next case's loop early.
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return static_cast<int>(msg.wParam);
    // Distinct from the codes the tests post, 7 and 5, so a table can use -1 for "no quit
    // expected".
    return -1;
}

CPoint Centre(const CRect& r)
{
    return r.CenterPoint();
}

// Watches the navigate-button loop's waits; runs the action at each, with the count so far.
struct WaitWatch {
    // One watch at a time: the hook is a plain function without a context argument, so it finds
    // its object through s_current. Both s_current and the action are set before the hook is
    // installed, because Wait uses them without a check.
    explicit WaitWatch(std::function<void(int)> onWait)
    {
        s_current = this;
        action = std::move(onWait);
        // The setter hands back the hook that was in place, which the destructor restores.
        old = XTPSetTabMessageWait(&WaitWatch::Wait);
    }
    ~WaitWatch()
    {
        // Unhook first. Were s_current cleared while Wait was still installed, a wait would go
        // through a null pointer.
        XTPSetTabMessageWait(old);
        s_current = nullptr;
    }
    // Stands in for the press loop's wait. It records the timeout, runs the action and then really
    // waits, so messages the action posts wake the wait at once instead of after the full timeout.
    static DWORD Wait(DWORD timeoutMs)
    {
        WaitWatch* self = s_current;
        self->timeouts.push_back(timeoutMs);
        // The timeout is already stored, so the count starts at 1 for the first wait.
        self->action(static_cast<int>(self->timeouts.size()));
        return ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_ALLINPUT);
    }
    static inline WaitWatch* s_current = nullptr;
    std::function<void(int)> action;
    std::vector<DWORD> timeouts;
    XTPTabMessageWaitProc old;
};

}  // namespace

// Colours follow the order of adding, not the position. The item inserted at 1 is the fourth one
// added and gets marker 0x1000003. The ninth gets 0x1000000 again, so the palette has eight
// entries.
TEST(CXTPTabManagerTest, AddItemAppendsAndCyclesThePalette)
{
    TestTabStrip strip;
    strip.AddItems(3);
    CXTPTabManagerItem* inserted = strip.AddItem(1);
    // An index past the end appends: with four items present, 99 becomes 4.
    CXTPTabManagerItem* late = strip.AddItem(99);
    EXPECT_EQ(strip.GetItem(1), inserted);
    EXPECT_EQ(strip.GetItem(4), late);
    // The insertion at 1 shifted the later items, so their stored indexes must have been
    // renumbered.
    for (int i = 0; i < strip.GetItemCount(); ++i)
        EXPECT_EQ(strip.GetItem(i)->GetIndex(), i);
    EXPECT_EQ(inserted->GetTabManager(), &strip);

    strip.AddItems(3);
    CXTPTabManagerItem* ninth = strip.AddItem(-1);
    EXPECT_EQ(strip.GetItemCount(), 9);
    EXPECT_EQ(strip.GetItem(0)->GetRawColor(), 0x1000000u);
    EXPECT_EQ(inserted->GetRawColor(), 0x1000003u);
    EXPECT_EQ(ninth->GetRawColor(), 0x1000000u);
    // Read through the manager the marker is a colour.
    EXPECT_EQ(inserted->GetColor(), RGB(240, 158, 159));
    inserted->SetColor(RGB(1, 2, 3));
    EXPECT_EQ(inserted->GetColor(), RGB(1, 2, 3));
}

// AddItems names its first item "Tab 1", so setting that caption again is no change and must not
// lay out the strip. A colour cannot alter any length and is checked for a redraw only.
TEST(CXTPTabManagerTest, CaptionRepositionsOnlyWhenItChanges)
{
    TestTabStrip strip;
    strip.AddItems(1);
    CXTPTabManagerItem* item = strip.GetItem(0);
    const int before = strip.repositions;
    item->SetCaption("Tab 1");
    EXPECT_EQ(strip.repositions, before);
    item->SetCaption("Files");
    EXPECT_EQ(strip.repositions, before + 1);
    EXPECT_STREQ(item->GetCaption(), "Files");
    const int redraws = strip.redraws;
    item->SetColor(RGB(9, 9, 9));
    EXPECT_EQ(strip.redraws, redraws + 1);
}

// Six items of 70 make 420 in a strip of 200, so there is room to scroll to -30. A positive offset
// is cut to 0, which equals the current offset and therefore causes no layout.
TEST(CXTPTabManagerTest, ScrollOffsetIsNeverPositive)
{
    TestTabStrip strip(CRect(0, 0, 200, 40));
    strip.AddItems(6);
    const int before = strip.repositions;
    strip.SetScrollOffset(15);
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    EXPECT_EQ(strip.repositions, before);
    strip.SetScrollOffset(-30);
    // The repeated value must not lay out again; the count below allows one reposition for both
    // calls.
    strip.SetScrollOffset(-30);
    EXPECT_EQ(strip.repositions, before + 1);
    EXPECT_EQ(strip.GetScrollOffset(), -30);
    // The leading margin is 2, so the first item starts at 2 - 30 = -28.
    EXPECT_EQ(strip.GetItem(0)->GetRect().left, 2 - 30);
}

TEST(CXTPTabManagerTest, SelectionRepositionsOnce)
{
    TestTabStrip strip;
    strip.AddItems(3);
    const int before = strip.repositions;
    strip.SetSelectedItem(strip.GetItem(1));
    // Selecting the item that is already selected must change nothing.
    strip.SetSelectedItem(strip.GetItem(1));
    EXPECT_EQ(strip.repositions, before + 1);
    EXPECT_TRUE(strip.GetItem(1)->IsSelected());
}

// Asks for hits before any layout, after a layout without items, and then against items that are
// switched off one by one.
TEST(CXTPTabManagerTest, HitTestSkipsDisabledHiddenAndOutside)
{
    TestTabStrip strip;
    EXPECT_EQ(strip.HitTest(CPoint(10, 10)), nullptr);
    strip.Reposition();
    EXPECT_EQ(strip.HitTest(CPoint(10, 10)), nullptr);

    strip.AddItems(3);
    std::vector<CXTPTabManagerItem*> items = strip.Items();
    // The points are taken while both items are enabled and visible. They stay fixed, so later
    // misses come from the item's state and not from a moved probe.
    const CPoint inFirst = Centre(items[0]->GetRect());
    const CPoint inSecond = Centre(items[1]->GetRect());
    EXPECT_EQ(strip.HitTest(inFirst), items[0]);
    EXPECT_EQ(strip.HitTest(inSecond), items[1]);
    items[1]->SetEnabled(FALSE);
    EXPECT_EQ(strip.HitTest(inSecond), nullptr);
    items[0]->SetVisible(FALSE);
    EXPECT_EQ(strip.HitTest(inFirst), nullptr);
    // Five pixels below the strip, at an x that lies within the first item.
    EXPECT_EQ(strip.HitTest(CPoint(inFirst.x, strip.rect.bottom + 5)), nullptr);
    // An invisible item takes no room once laid out again.
    strip.Reposition();
    EXPECT_EQ(items[0]->GetLength(), 0);
    EXPECT_EQ(items[1]->GetRect().left, items[0]->GetRect().left);
}

// With reordering off the click selects straight away and no drag loop runs, which is why no
// button-up has to be posted here.
TEST(CXTPTabManagerTest, ClickWithoutReorderSelects)
{
    TestTabStrip strip;
    strip.AddItems(3);
    strip.SetAllowReorder(FALSE);
    NotificationRecorder window(300, 40, false);
    std::vector<CXTPTabManagerItem*> items = strip.Items();
    EXPECT_TRUE(strip.PerformClick(window, Centre(items[2]->GetRect())));
    ASSERT_EQ(strip.clicks.size(), 1u);
    EXPECT_EQ(strip.clicks[0], items[2]);
    EXPECT_EQ(strip.GetSelectedItem(), items[2]);
    // With TRUE as the last argument an item is passed over. The arrow tests below press navigate
    // buttons with the same argument and those are handled.
    EXPECT_FALSE(strip.PerformClick(window, Centre(items[1]->GetRect()), TRUE));
    // Three items of 70 from 2 end at 212, so x = 299 hits nothing and the click is reported as
    // not handled.
    EXPECT_FALSE(strip.PerformClick(window, CPoint(299, 39)));
    EXPECT_EQ(strip.clicks.size(), 1u);
}

// PerformClick runs its own message loop until the drag ends. All moves and the button-up are
// therefore posted beforehand, and the call works through them in order.
TEST(CXTPTabManagerTest, ReorderSwapsByStartOfDragRectangles)
{
    TestTabStrip strip(CRect(0, 0, 500, 40));
    strip.paint.SetLayout(kTabLayoutContent);
    strip.AddItems(4);
    std::vector<CXTPTabManagerItem*> items = strip.Items();
    // Content layout gives each item its own length, so the second one becomes much longer than
    // the first.
    items[1]->SetCaption("A much longer caption than the others");
    strip.SetSelectedItem(items[3]);
    std::vector<CRect> start;
    for (CXTPTabManagerItem* item : items)
        start.push_back(item->GetRect());
    // Precondition for the swap-back check. With lengths 50 and 200, say, the second item starts
    // at 52; after the swap the long one covers 2 to 202, so 53 and 54 now lie inside it.
    ASSERT_GT(start[1].Width(), start[0].Width() + 4);

    NotificationRecorder window(500, 40, false);
    const int y = start[0].CenterPoint().y;
    // Into the second item's starting place: the pressed item and the long one swap, and the
    // long one now covers that point. Further moves there stay with the rectangle of the
    // start, which is the pressed item's own place now, so nothing swaps back.
    ::PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(start[1].left + 1, y));
    ::PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(start[1].left + 2, y));
    // Then over the third item's starting place.
    ::PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(start[2].CenterPoint().x, y));
    ::PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(start[2].CenterPoint().x, y));
    EXPECT_TRUE(strip.PerformClick(window, Centre(start[0])));

    // The pressed item first passes the long one, giving 1, 0, 2, 3, and then the third, giving 1,
    // 2, 0, 3.
    EXPECT_EQ(strip.Items(),
              (std::vector<CXTPTabManagerItem*>{items[1], items[2], items[0], items[3]}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strip.GetItem(i)->GetIndex(), i);
    ASSERT_EQ(strip.clicks.size(), 1u);
    EXPECT_EQ(strip.clicks[0], items[0]);
    // The selection moves from the fourth item to the dragged one, even though its place changed.
    EXPECT_EQ(strip.GetSelectedItem(), items[0]);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// Each ending still counts as a click on the pressed item: it is reported once and selected, and
// the order stays as it was. Only a drag's end is cancelled, not the press.
TEST(CXTPTabManagerTest, ReorderEndsOnEscapeCancelAndQuit)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> post;
        int quitCode;
    } cases[] = {
        {"escape", [](HWND w) { ::PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0); }, -1},
        {"right button", [](HWND w) { ::PostMessageA(w, WM_RBUTTONDOWN, 0, 0); }, -1},
        {"cancel mode", [](HWND w) { ::PostMessageA(w, WM_CANCELMODE, 0, 0); }, -1},
        {"quit", [](HWND) { ::PostQuitMessage(7); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTabStrip strip;
        strip.AddItems(3);
        std::vector<CXTPTabManagerItem*> items = strip.Items();
        strip.SetSelectedItem(items[0]);
        // A fresh window and strip per case keep messages and capture of one ending out of the
        // next.
        NotificationRecorder window(300, 40, false);
        // Other keys are dropped, not ending the drag.
        ::PostMessageA(window, WM_KEYDOWN, 'A', 0);
        c.post(window);
        EXPECT_TRUE(strip.PerformClick(window, Centre(items[1]->GetRect())));
        ASSERT_EQ(strip.clicks.size(), 1u);
        EXPECT_EQ(strip.clicks[0], items[1]);
        EXPECT_EQ(strip.GetSelectedItem(), items[1]);
        EXPECT_EQ(strip.Items(), items);
        EXPECT_EQ(::GetCapture(), nullptr);
        // The quit is left for the program's own loop, with its code.
        EXPECT_EQ(TakeQuit(), c.quitCode);
    }
}

// Nothing is posted that would end this drag; losing the capture has to. The change must come from
// the script, because PerformClick does not return while the drag is running.
TEST(CXTPTabManagerTest, ReorderEndsWhenCaptureIsLost)
{
    TestTabStrip strip;
    strip.AddItems(3);
    NotificationRecorder window(300, 40, false);
    NotificationRecorder other(300, 40, false);
    std::vector<CXTPTabManagerItem*> items = strip.Items();
    TimerScript script(10, {[&] { ::SetCapture(other); }});
    strip.PerformClick(window, Centre(items[2]->GetRect()));
    // The capture now belongs to the other window, and the ending drag must not release what it no
    // longer holds.
    EXPECT_EQ(::GetCapture(), other.GetSafeHwnd());
    ::ReleaseCapture();
    ASSERT_EQ(strip.clicks.size(), 1u);
    EXPECT_EQ(strip.clicks[0], items[2]);
}

// The result is the item's index, or -1 when there is no record to fill. The index is returned
// even if the record is too small to take the text.
TEST(CXTPTabManagerTest, TooltipRecordTakesTextWhenLargeEnough)
{
    TestTabStrip strip;
    strip.AddItems(2);
    NotificationRecorder window(300, 40, false);
    CXTPTabManagerItem* item = strip.GetItem(1);
    EXPECT_EQ(strip.PerformToolHitTest(window, item, nullptr), -1);
    EXPECT_EQ(strip.PerformToolHitTest(window, nullptr, nullptr), -1);
    item->SetTooltip("Histogram");

    TTTOOLINFOA small{};
    // Smaller than the full record, so the fields must be left as they were, here null.
    small.cbSize = 40;
    EXPECT_EQ(strip.PerformToolHitTest(window, item, &small), 1);
    EXPECT_EQ(small.lpszText, nullptr);
    EXPECT_EQ(small.hwnd, nullptr);

    TTTOOLINFOA info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(strip.PerformToolHitTest(window, item, &info), 1);
    EXPECT_EQ(info.hwnd, window.GetSafeHwnd());
    EXPECT_EQ(info.uId, 1u);
    EXPECT_TRUE(CRect(info.rect).EqualRect(item->GetRect()));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "Histogram");
    // The text is a heap copy owned by the caller and has to be given back with free, not delete.
    std::free(info.lpszText);
}

// Items are reference counted. The extra reference keeps the first item alive through
// DeleteAllItems, which has to detach it from the manager so that it holds no dangling pointer.
TEST(CXTPTabManagerTest, DeleteAllItemsClearsSelectionAndReleases)
{
    TestTabStrip strip;
    strip.AddItems(3);
    CXTPTabManagerItem* kept = strip.GetItem(0);
    kept->InternalAddRef();
    strip.SetSelectedItem(strip.GetItem(2));
    strip.DeleteAllItems();
    EXPECT_EQ(strip.GetItemCount(), 0);
    EXPECT_EQ(strip.GetSelectedItem(), nullptr);
    EXPECT_EQ(strip.GetHotItem(), nullptr);
    // A holder of an item keeps a valid object that no longer reaches the manager.
    EXPECT_EQ(kept->GetTabManager(), nullptr);
    EXPECT_STREQ(kept->GetCaption(), "Tab 1");
    EXPECT_FALSE(kept->IsSelected());
    // Must come last, as it gives up the test's own reference and the item may be gone afterwards.
    kept->InternalRelease();
}

// Two items end at 2 + 140 = 142 and fit in 200, so the arrows have empty rectangles. Four need
// 280 and bring both arrows up, side by side.
TEST(CXTPTabManagerTest, NavigateButtonsFollowOverflow)
{
    TestTabStrip strip(CRect(0, 0, 200, 40));
    CXTPTabManagerNavigateButton* left = strip.FindNavigateButton(kTabNavigateLeft);
    CXTPTabManagerNavigateButton* right = strip.FindNavigateButton(kTabNavigateRight);
    CXTPTabManagerNavigateButton* close = strip.FindNavigateButton(kTabNavigateClose);
    ASSERT_TRUE(left && right && close);
    // The number 3 belongs to no button, and the lookup answers with null.
    EXPECT_EQ(strip.FindNavigateButton(3), nullptr);
    EXPECT_EQ(close->GetDisplayMode(), kTabNavigateHidden);

    strip.AddItems(2);
    EXPECT_TRUE(right->GetRect().IsRectEmpty());
    strip.AddItems(2);  // 4 x 70 in 200
    EXPECT_FALSE(right->GetRect().IsRectEmpty());
    EXPECT_FALSE(left->GetRect().IsRectEmpty());
    EXPECT_EQ(right->GetRect().Width(), 14);
    EXPECT_EQ(right->GetRect().Height(), 15);
    EXPECT_EQ(left->GetRect().right, right->GetRect().left);
    // At offset 0 there is nothing to scroll back to, so the left arrow shows but is disabled.
    EXPECT_FALSE(left->IsEnabled());
    EXPECT_TRUE(right->IsEnabled());
    // The header stops where the buttons begin.
    EXPECT_EQ(strip.m_headerRect.right, left->GetRect().left);

    close->SetDisplayMode(kTabNavigateAlways);
    strip.Reposition();
    // The close button takes the place at the end, 14 wide, and the arrows move towards the items
    // to make room.
    EXPECT_EQ(close->GetRect().right, right->GetRect().right + 14);
    EXPECT_EQ(right->GetRect().right, close->GetRect().left);
}

// The press counts as handled, yet nothing scrolls. No button-up is posted, so the press loop must
// not be entered at all; it would have nothing to end it.
TEST(CXTPTabManagerTest, DisabledArrowPressIsHandledButInert)
{
    TestTabStrip strip(CRect(0, 0, 200, 40));
    strip.AddItems(4);
    CXTPTabManagerNavigateButton* left = strip.FindNavigateButton(kTabNavigateLeft);
    NotificationRecorder window(200, 40, false);
    ASSERT_FALSE(left->IsEnabled());
    EXPECT_TRUE(strip.PerformClick(window, Centre(left->GetRect()), TRUE));
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(CXTPTabManagerTest, HeldArrowScrollsEveryPeriodUntilDisabled)
{
    TestTabStrip strip(CRect(0, 0, 200, 40));
    strip.AddItems(4);
    CXTPTabManagerNavigateButton* right = strip.FindNavigateButton(kTabNavigateRight);
    NotificationRecorder window(200, 40, false);
    const CPoint press = Centre(right->GetRect());
    // Compared below by unsigned subtraction, which stays right when the tick count wraps.
    const DWORD start = ::GetTickCount();
    // Held for a second: long enough to scroll to the end.
    WaitWatch watch([&](int) {
        if (::GetTickCount() - start > 1000)
            ::PostMessageA(window, WM_LBUTTONUP, 0, TabPointParam(press));
    });
    EXPECT_TRUE(strip.PerformClick(window, press, TRUE));

    // The loop slept in the message wait, a period at a time, rather than spinning.
    ASSERT_FALSE(watch.timeouts.empty());
    for (DWORD t : watch.timeouts)
        EXPECT_EQ(t, 20u);
    // A second of 20 ms periods is about 50 waits. The limit of 200 leaves room for waits cut
    // short by messages but would catch a loop that spins.
    EXPECT_LT(watch.timeouts.size(), 200u);
    // Scrolled 20 at a time until the items end at the buttons, where layout pulls the last
    // step back so the strip ends flush.
    EXPECT_LT(strip.GetScrollOffset(), -100);
    const CRect area = strip.paint.GetItemsArea(&strip, strip.rect);
    // The items are 280 long, so with an area of 164, for instance, the offset would be -116: the
    // step to -120 goes too far and is pulled back.
    EXPECT_EQ(strip.GetItemsLength() + strip.GetScrollOffset(), area.Width());
    EXPECT_FALSE(right->IsEnabled());
    EXPECT_FALSE(right->IsPressed());
    EXPECT_TRUE(strip.FindNavigateButton(kTabNavigateLeft)->IsEnabled());
    EXPECT_EQ(::GetCapture(), nullptr);
    // Scrolling by an arrow is not reported as a navigate click; the close button below is.
    EXPECT_TRUE(strip.navigateClicks.empty());
}

// All releases are posted at (2, 2), outside the button, even in the "released inside" case. What
// decides is the last mouse move seen by the loop, not the position carried by the button-up.
TEST(CXTPTabManagerTest, CloseButtonClicksOnlyWhenReleasedInside)
{
    struct Case {
        const char* name;
        bool moveOut;
        bool quit;
        std::vector<int> clicks;
    } cases[] = {
        {"released inside", false, false, {kTabNavigateClose}},
        {"released outside", true, false, {}},
        {"quit while held", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTabStrip strip;
        strip.AddItems(2);
        CXTPTabManagerNavigateButton* close = strip.FindNavigateButton(kTabNavigateClose);
        close->SetDisplayMode(kTabNavigateAlways);
        strip.Reposition();
        NotificationRecorder window(300, 40, false);
        const CPoint press = Centre(close->GetRect());
        WaitWatch watch([&](int count) {
            // Acts at the first wait only, so no second button-up or quit is left in the queue.
            if (count != 1)
                return;
            if (c.quit) {
                ::PostQuitMessage(5);
                return;
            }
            if (c.moveOut)
                ::PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
            ::PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        });
        EXPECT_TRUE(strip.PerformClick(window, press));
        EXPECT_EQ(strip.navigateClicks, c.clicks);
        EXPECT_FALSE(close->IsPressed());
        EXPECT_EQ(::GetCapture(), nullptr);
        // A quit taken during the press must be put back for the outer loop with its code, 5.
        // Taking it here also clears it for the next case.
        EXPECT_EQ(TakeQuit(), c.quit ? 5 : -1);
    }
}

// Needs a real foreground window, hence the shown window and the skip where the display refuses
// one.
TEST(CXTPTabManagerTest, HotTrackingFollowsTheMouse)
{
    TestTabStrip strip;
    strip.paint.m_hotTracking = TRUE;
    strip.AddItems(3);
    NotificationRecorder window(300, 40, true);
    ::SetForegroundWindow(window);
    PumpPending();
    if (::GetForegroundWindow() != window.GetSafeHwnd())
        GTEST_SKIP() << "the display gave no foreground window";
    std::vector<CXTPTabManagerItem*> items = strip.Items();
    strip.PerformMouseMove(window, Centre(items[1]->GetRect()));
    EXPECT_EQ(strip.GetHotItem(), items[1]);
    EXPECT_TRUE(items[1]->IsHighlighted());
    const int redraws = strip.redraws;
    // The items end at 212, so 295 is on the empty part of the strip. Leaving the hot item costs
    // one redraw, and moving on over empty space costs none.
    strip.PerformMouseMove(window, CPoint(295, Centre(items[1]->GetRect()).y));
    EXPECT_EQ(strip.GetHotItem(), nullptr);
    EXPECT_EQ(strip.redraws, redraws + 1);
    strip.PerformMouseMove(window, CPoint(296, 5));
    EXPECT_EQ(strip.redraws, redraws + 1);
}
