// Tear-off popups in a frame: the gripper above the items and its hover, and the drag that
// makes, moves, hides and keeps the floating toolbar of the popup's controls.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "tests/toolkit/ScreenshotSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr UINT kTornBarId = 4711;
// Must stay equal to the id of the second control that SetUp adds, 1001 + 1, the one captioned
// "Rare".
constexpr UINT kTearOffRare = 1002;

// A window that runs a check when the drag loop dispatches a message posted to it: the only
// way to look at the state between two mouse moves of one drag.
class DragProbe : public CWnd {
public:
    // The window is created without WS_VISIBLE and never shown; it exists only to receive posted
    // messages.
    DragProbe()
    {
        CreateEx(0, DefaultClassName(), "probe", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    }
    ~DragProbe() override { DestroyWindow(); }
    // The index of the check travels in lParam. Posted messages are taken in the order they were
    // posted, so a check runs after the moves queued before it and ahead of those queued after it.
    void Post(std::function<void()> check)
    {
        m_checks.push_back(std::move(check));
        PostMessage(WM_APP, 0, (LPARAM)(m_checks.size() - 1));
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP) {
            m_checks[(size_t)lParam]();
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }

private:
    // Only ever appended to, so an index already in the queue stays valid.
    std::vector<std::function<void()>> m_checks;
};

// A frame's host with a three-item tear-off popup. A test shows the popup, queues the whole drag
// with PostMove, probe.Post and PostRelease, and then calls PressGripper, which plays the queue.
// What holds during the drag is checked in probes, what holds afterwards in the test body.
struct TearOffFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NE(f.host, nullptr);
        // The override is passed by address, so work must outlive it. TearDown puts the earlier
        // pointer back.
        m_old = CXTPPopupBar::SetWorkAreaOverride(&work);
        // One rarely used command: the popup shows the expand button.
        CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
        options->alwaysShowFullMenus = FALSE;
        options->hiddenCommands.SetAt(kTearOffRare, TRUE);
        popup = CXTPPopupBar::CreatePopupBar(f.host);
        const char* captions[] = {"Red", "Rare", "Blue"};
        for (int i = 0; i < 3; ++i)
            popup->GetControls()->Add(kControlButton, 1001 + i)->SetCaption(captions[i]);
        popup->SetTearOffPopup("Colours", kTornBarId, 120);
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has stopped SetUp early, and then there may be no
        // popup yet.
        if (popup) {
            popup->SetTrackingMode(kTrackingOff);
            popup->InternalRelease();
        }
        CXTPPopupBar::SetWorkAreaOverride(m_old);
        PumpPending();
    }
    BOOL Show()
    {
        popup->SetPopupOrigin(CPoint(200, 150));
        popup->SetExcludeRect(CRect(200, 150, 200, 150));
        const BOOL shown = popup->Popup(nullptr);
        // Handles what showing the popup has left in the queue, so that a drag queued afterwards
        // starts from an empty one.
        PumpPending();
        return shown;
    }
    CRect PopupScreenClient() const
    {
        CRect r;
        popup->GetClientRect(&r);
        popup->ClientToScreen(&r);
        return r;
    }
    CPoint GripperScreenCentre() const
    {
        CPoint c = popup->GetTearOffGripper().CenterPoint();
        popup->ClientToScreen(&c);
        return c;
    }
    void PostMove(CPoint screen)
    {
        // Converted when posted, not when handled, so the popup must already be in its place.
        // Points left of or above it become negative: 10 pixels to the left is -10, packed as the
        // word 0xFFF6.
        popup->ScreenToClient(&screen);
        popup->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
    }
    // Presses the gripper; the drag loop takes what was posted before.
    void PressGripper()
    {
        ::SetCursorPos(GripperScreenCentre().x, GripperScreenCentre().y);
        const CPoint c = popup->GetTearOffGripper().CenterPoint();
        // SendMessage returns only when the drag loop has ended. A release or an Escape must
        // therefore be in the queue already, or the loop has nothing to end it.
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    }
    // The point sent is 0,0 whatever the last move was; a torn-off bar still stays where that move
    // put it.
    void PostRelease() { popup->PostMessage(WM_LBUTTONUP, 0, 0); }
    int ToolBarCount() const { return f.host->GetCount(); }

    FrameFixture f{FrameFixture::Options{.toolbar = false}};
    CRect work{0, 0, 1280, 1024};
    CXTPPopupBar* popup = nullptr;
    DragProbe probe;

private:
    const CRect* m_old = nullptr;
};

CRect WindowRectOf(CWnd* window)
{
    CRect r;
    window->GetWindowRect(&r);
    return r;
}

// Leaves out temporary controls, such as the buttons a floating bar adds for itself, so a bar torn
// off this popup counts 3.
int SavedControlCount(CXTPCommandBar* bar)
{
    int count = 0;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        count += bar->GetControl(i)->IsTemporary() ? 0 : 1;
    return count;
}

}  // namespace

TEST_F(TearOffFixture, GripperSitsAboveTheItemsAndTurnsHotByHover)
{
    ASSERT_TRUE(Show());
    // A copy, because its height is still needed below when customise mode has emptied the popup's
    // own gripper.
    const CRect gripper = popup->GetTearOffGripper();
    ASSERT_FALSE(gripper.IsRectEmpty());
    CXTPControl* first = popup->GetControl(0);
    EXPECT_EQ(gripper.bottom, first->GetRect().top) << "the items start below the gripper";
    EXPECT_EQ(gripper.left, first->GetRect().left);
    EXPECT_EQ(gripper.right, first->GetRect().right);
    EXPECT_GT(gripper.Height(), 0);

    // Into the gripper: the selection goes; the hover timer makes it hot while the pointer
    // stays and cold once it has left.
    popup->SetSelected(0);
    const CPoint centre = gripper.CenterPoint();
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(popup->GetSelectedIndex(), -1);
    EXPECT_FALSE(popup->IsGripperHot());
    ::SetCursorPos(GripperScreenCentre().x, GripperScreenCentre().y);
    // The timer message carries no position, so the pointer itself has to be moved first. Sending
    // the message directly saves waiting for the real timer.
    popup->SendMessage(WM_TIMER, CXTPPopupBar::kTimerTearOffGripper, 0);
    EXPECT_TRUE(popup->IsGripperHot());
    CPoint below = first->GetRect().CenterPoint();
    popup->ClientToScreen(&below);
    ::SetCursorPos(below.x, below.y);
    popup->SendMessage(WM_TIMER, CXTPPopupBar::kTimerTearOffGripper, 0);
    EXPECT_FALSE(popup->IsGripperHot());

    // In customise mode there is no gripper and the items move up by its height.
    const int top = first->GetRect().top;
    f.host->SetCustomizeMode(TRUE);
    popup->CalcDynamicLayout(0, 0);
    EXPECT_TRUE(popup->GetTearOffGripper().IsRectEmpty());
    EXPECT_EQ(popup->GetControl(0)->GetRect().top, top - gripper.Height());
    f.host->SetCustomizeMode(FALSE);
}

TEST_F(TearOffFixture, LessThanTenPixelsOutsideTearsNothingOff)
{
    ASSERT_TRUE(Show());
    const CRect client = PopupScreenClient();
    const int before = ToolBarCount();
    // The outermost points that still count as near. Right and bottom lie one past the last pixel
    // inside, so right + 9 and left - 10 are both ten pixels from the nearest inner pixel.
    const CPoint closeBy[] = {CPoint(client.right + 9, client.CenterPoint().y),
                           CPoint(client.CenterPoint().x, client.bottom + 9),
                           CPoint(client.left - 10, client.top - 10)};
    for (const CPoint& p : closeBy)
        PostMove(p);
    probe.Post([&] {
        EXPECT_TRUE(popup->IsTearOffDragging());
        EXPECT_TRUE(popup->IsWindowVisible());
        EXPECT_EQ(popup->GetTornOffBar(), nullptr);
    });
    PostRelease();
    PressGripper();
    EXPECT_FALSE(popup->IsTearOffDragging());
    EXPECT_EQ(ToolBarCount(), before);
    EXPECT_TRUE(popup->IsTrackingMode()) << "nothing torn off: the menu stays open";
    EXPECT_EQ(XTPMouseManager()->GetDragLock(), 0);
}

TEST_F(TearOffFixture, DraggingOutMakesTheBarAndBackInsideGivesThePopupBack)
{
    ASSERT_TRUE(Show());
    // Makes sure the rare command really is held back in the popup; otherwise finding it shown on
    // the torn-off bar would prove nothing.
    ASSERT_TRUE(popup->IsExpandButtonShown());
    const CRect client = PopupScreenClient();
    const CPoint out(client.right + 150, client.top + 40);
    const CPoint further(client.right + 200, client.top + 90);
    const int before = ToolBarCount();
    // Set by the first probe and compared by the second, so it lives outside both. The probes
    // capture it by reference, which holds because PressGripper runs them before the test returns.
    CXTPToolBar* torn = nullptr;
    PostMove(out);
    probe.Post([&] {
        EXPECT_FALSE(popup->IsWindowVisible());
        torn = popup->GetTornOffBar();
        // An ASSERT in a lambda leaves only that lambda; the remaining moves and probes still run.
        ASSERT_NE(torn, nullptr);
        EXPECT_EQ(f.host->GetToolBar(kTornBarId), torn);
        EXPECT_STREQ(torn->GetTitle(), "Colours");
        EXPECT_TRUE(torn->IsTearOff());
        EXPECT_FALSE(torn->IsBuiltIn());
        EXPECT_TRUE(torn->IsFloating());
        EXPECT_EQ(torn->GetMRUWidth(), 120);
        // Copies of the three items, the rare one shown, and no expand button (the bar's
        // own expand and close buttons come after them).
        ASSERT_EQ(SavedControlCount(torn), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(torn->GetControl(i)->GetID(), 1001 + i);
            EXPECT_EQ(torn->GetControl(i)->GetHideFlags() & (kHideScroll | kHideExpand), 0);
        }
        const CRect r = WindowRectOf(torn);
        // The bar hangs centred under the pointer with its top edge 10 pixels above it. A window
        // 130 wide with the pointer at x = 500 would start at 500 - 65 = 435.
        EXPECT_EQ(r.left, out.x - r.Width() / 2);
        EXPECT_EQ(r.top, out.y - 10);
    });
    PostMove(further);
    probe.Post([&] {
        EXPECT_EQ(popup->GetTornOffBar(), torn) << "the same bar follows the pointer";
        const CRect r = WindowRectOf(torn);
        EXPECT_EQ(r.CenterPoint().x, further.x);
        EXPECT_EQ(r.top, further.y - 10);
    });
    PostMove(client.CenterPoint());
    probe.Post([&] {
        EXPECT_TRUE(popup->IsWindowVisible());
        EXPECT_EQ(popup->GetTornOffBar(), nullptr);
        EXPECT_EQ(f.host->GetToolBar(kTornBarId), nullptr) << "hidden, it leaves the host";
    });
    PostRelease();
    PressGripper();
    EXPECT_EQ(ToolBarCount(), before);
    EXPECT_TRUE(popup->IsTrackingMode());
}

TEST_F(TearOffFixture, EscapeLeavesTheBarWhereItIsAndTheNextTearOffFindsIt)
{
    ASSERT_TRUE(Show());
    const CRect client = PopupScreenClient();
    const CPoint out(client.right + 180, client.top + 60);
    PostMove(out);
    // Ends the drag loop in place of a button release; none is posted in this part.
    popup->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PressGripper();
    CXTPToolBar* torn = f.host->GetToolBar(kTornBarId);
    ASSERT_NE(torn, nullptr);
    EXPECT_TRUE(torn->IsWindowVisible());
    const CRect kept = WindowRectOf(torn);
    EXPECT_EQ(kept.CenterPoint().x, out.x);
    EXPECT_EQ(kept.top, out.y - 10);
    EXPECT_FALSE(popup->IsTrackingMode()) << "a torn-off bar ends the menus";
    EXPECT_EQ(popup->GetTornOffBar(), nullptr) << "the host keeps the bar, the popup forgets it";
    PumpPending();
    EXPECT_EQ(WindowRectOf(torn), kept) << "the popup's keys did not move it";

    // Torn off again: the host's bar of that id is moved, no second bar is made.
    const int count = ToolBarCount();
    ASSERT_TRUE(Show());
    const CRect again = PopupScreenClient();
    const CPoint there(again.left - 150, again.bottom + 30);
    PostMove(there);
    PostRelease();
    PressGripper();
    // The count was taken with the first torn-off bar already in the host, so an equal number
    // means that bar was used again.
    EXPECT_EQ(ToolBarCount(), count);
    EXPECT_EQ(f.host->GetToolBar(kTornBarId), torn);
    EXPECT_EQ(WindowRectOf(torn).top, there.y - 10);
    // Still three: the second tear-off does not add the popup's items to the bar once more.
    EXPECT_EQ(SavedControlCount(torn), 3);
}

TEST_F(TearOffFixture, ScreenshotOfTheHotGripperAndTheTornOffBar)
{
    // The theme is set for the whole process, so the test puts theme 0 back at its end.
    CXTPPaintManager::SetTheme(1);
    ASSERT_TRUE(Show());
    ::SetCursorPos(GripperScreenCentre().x, GripperScreenCentre().y);
    popup->SendMessage(WM_TIMER, CXTPPopupBar::kTimerTearOffGripper, 0);
    // Paints at once what the hover has invalidated, so the picture shows the gripper in its hot
    // state.
    popup->UpdateWindow();
    SaveScreenshot(popup->GetSafeHwnd(), "commandbars-tear-off-popup");
    const CRect client = PopupScreenClient();
    PostMove(CPoint(client.right + 160, client.top + 40));
    popup->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PressGripper();
    CXTPToolBar* torn = f.host->GetToolBar(kTornBarId);
    ASSERT_NE(torn, nullptr);
    torn->UpdateWindow();
    SaveScreenshot(torn->GetSafeHwnd(), "commandbars-torn-off-bar");
    CXTPPaintManager::SetTheme(0);
}

TEST(CXTPPopupToolBarTearOffTest, GripperSpansTheBarAboveItsButtons)
{
    FrameFixture f{FrameFixture::Options{.toolbar = false}};
    ASSERT_NE(f.host, nullptr);
    CXTPPopupToolBar* bar = CXTPPopupToolBar::CreatePopupToolBar(f.host);
    for (int i = 0; i < 3; ++i)
        bar->GetControls()->Add(kControlButton, 2001 + i)->SetCaption("Tool");
    // Measured before the bar becomes a tear-off one, as the base for the size and button position
    // compared below.
    const CSize plain = bar->CalcDynamicLayout(0, 0);
    const int plainTop = bar->GetControl(0)->GetRect().top;
    EXPECT_TRUE(bar->GetTearOffGripper().IsRectEmpty());

    bar->SetTearOffPopup("Tools", 4712);
    const CSize torn = bar->CalcDynamicLayout(0, 0);
    const CRect gripper = bar->GetTearOffGripper();
    ASSERT_FALSE(gripper.IsRectEmpty());
    const CRect& borders = bar->m_borders;
    // The left border is used on both sides. With a left border of 3 and a width of 80, the
    // gripper would run from 3 to 77.
    EXPECT_EQ(gripper, CRect(borders.left, borders.top, torn.cx - borders.left,
                             borders.top + gripper.Height()));
    EXPECT_EQ(torn, CSize(plain.cx, plain.cy + gripper.Height()));
    EXPECT_EQ(bar->GetControl(0)->GetRect().top, plainTop + gripper.Height());
    bar->InternalRelease();
}
