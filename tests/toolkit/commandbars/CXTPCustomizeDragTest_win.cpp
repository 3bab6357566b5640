// The customisation drag over two bars driven by posted messages: drops, copies, deletes,
// cancels, the cursors and the drop place on the target bar.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/XTPCustomizeRules.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The probe travels through the same message queue as the posted mouse and key messages, so it
// runs between the two it was posted between.
constexpr UINT kProbe = WM_APP + 17;

// A site that runs a probe when the drag loop dispatches kProbe to it.
class ProbeSite : public CommandSite {
public:
    // Indexed by the message's wParam. A number outside the list is ignored, and the probe message
    // does not reach the base class in either case.
    std::vector<std::function<void()>> probes;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kProbe) {
            if (wParam < probes.size())
                probes[wParam]();
            return 0;
        }
        return CommandSite::WindowProc(msg, wParam, lParam);
    }
};

// Two bars of four buttons each, one above the other; the site holds the capture.
struct DragFixture : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ::SetCursorPos(1270, 1010);
        ASSERT_TRUE(upper.Create(&site, CRect(0, 0, 300, 30)));
        ASSERT_TRUE(lower.Create(&site, CRect(0, 60, 300, 90)));
        for (TestBar* bar : {&upper, &lower}) {
            // The upper bar gets the ids 101 to 104 and the lower one 201 to 204, so an id tells
            // which bar a control came from.
            const int base = bar == &upper ? 100 : 200;
            for (int i = 1; i <= 4; ++i)
                bar->GetControls()->Add(kControlButton, base + i);
            // The third button of each bar begins a group; the test that drops in front of a group
            // relies on it.
            bar->GetControl(2)->SetBeginGroup(TRUE);
            bar->Layout();
        }
        // The drag reads its messages from this window, which is why the tests post to the site
        // and not to the bars.
        source.SetCustomizeWindow(&site);
        source.AddTarget(&upper);
        source.AddTarget(&lower);
    }
    // The bars go first and the queue is emptied afterwards, so that messages left over from one
    // drag do not turn up in the next test.
    void TearDown() override
    {
        upper.DestroyWindow();
        lower.DestroyWindow();
        PumpPending();
    }
    // A point of a bar in the site's client coordinates.
    static CPoint InSite(TestBar& bar, CPoint client)
    {
        // The bar's point is taken to the screen by its window corner and then back by the site's
        // client origin. For the lower bar, placed at (0, 60), the point (10, 15) becomes (10,
        // 75).
        CRect window;
        bar.GetWindowRect(&window);
        const CPoint origin = SiteOrigin(bar);
        return CPoint(window.left + client.x - origin.x, window.top + client.y - origin.y);
    }
    static CPoint SiteOrigin(TestBar& bar)
    {
        CPoint origin(0, 0);
        ::ClientToScreen(::GetParent(bar.GetSafeHwnd()), &origin);
        return origin;
    }
    // Posting leaves the message in the queue until the drag loop fetches it. A test therefore
    // queues the whole gesture first and then calls DoDragDrop, which blocks until the gesture
    // ends.
    void Post(UINT msg, WPARAM wParam, CPoint sitePoint)
    {
        ::PostMessageA(site.GetSafeHwnd(), msg, wParam, MAKELPARAM(sitePoint.x, sitePoint.y));
    }
    void Probe(std::function<void()> probe)
    {
        // The message carries the position of the probe just added. Locals that a probe captures
        // by reference must live until DoDragDrop has returned.
        site.probes.push_back(std::move(probe));
        ::PostMessageA(site.GetSafeHwnd(), kProbe, site.probes.size() - 1, 0);
    }
    std::vector<int> Ids(TestBar& bar) const
    {
        std::vector<int> ids;
        for (int i = 0; i < bar.GetControlCount(); ++i)
            ids.push_back(bar.GetControl(i)->GetID());
        return ids;
    }
    // For a resource that is already loaded LoadCursor returns the existing handle, so handles can
    // be compared to tell which cursor is showing.
    static HCURSOR Cursor(UINT id)
    {
        return ::LoadCursorA(XTPResourceHandle(), MAKEINTRESOURCEA(id));
    }

    ProbeSite site;
    TestBar upper;
    TestBar lower{kBarTop};
    // Declared last and so destructed first, before the bars whose addresses it holds.
    CXTPCustomizeDragSource source{nullptr};
};

}  // namespace

TEST_F(DragFixture, RegistrationRemovesEveryOccurrence)
{
    source.AddTarget(&upper);
    // The same bar may be registered twice: SetUp added two targets and this makes three. One
    // removal then takes out both entries of the upper bar and leaves the lower.
    EXPECT_EQ(source.GetTargetCount(), 3);
    source.RemoveTarget(&upper);
    EXPECT_EQ(source.GetTargetCount(), 1);
}

TEST_F(DragFixture, PressAndReleaseWithoutMoveCancels)
{
    // The release is the only message in the queue, so the loop ends before a target has been
    // entered.
    Post(WM_LBUTTONUP, 0, InSite(upper, upper.GetControl(1)->GetRect().CenterPoint()));
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(1)), (DWORD)kDropEffectCancel);
    EXPECT_EQ(Ids(upper), (std::vector<int>{101, 102, 103, 104}));
    EXPECT_EQ(Ids(lower), (std::vector<int>{201, 202, 203, 204}));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DragFixture, MoveOntoAnotherBarInsertsACopyAtTheMarker)
{
    const CRect target = lower.GetControl(1)->GetRect();
    // Two pixels inside the left edge of 202, which selects the place before that button and not
    // after it.
    const CPoint over(target.left + 2, target.CenterPoint().y);
    Post(WM_MOUSEMOVE, MK_LBUTTON, InSite(lower, over));
    CRect marker;
    HCURSOR cursor = nullptr;
    // Marker and cursor have to be read while the drag is running; the marker is empty again once
    // the drop is done.
    Probe([&] {
        marker = lower.GetInsertionMarker();
        cursor = ::GetCursor();
    });
    Post(WM_LBUTTONUP, 0, InSite(lower, over));
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(0)), (DWORD)kDropEffectMove);
    // The marker is six pixels wide, starts at the button's left edge and has the button's full
    // height.
    EXPECT_EQ(marker, CRect(target.left, target.top, target.left + 6, target.bottom));
    EXPECT_EQ(cursor, Cursor(kCursorDragMove));
    // Inserted before 202; the drag source leaves the removal to the control.
    EXPECT_EQ(Ids(lower), (std::vector<int>{201, 101, 202, 203, 204}));
    EXPECT_TRUE(lower.GetInsertionMarker().IsRectEmpty());
}

TEST_F(DragFixture, DropBeforeAGroupMovesTheGroupToTheCopy)
{
    const CRect first = lower.GetControl(2)->GetRect();
    const CPoint over(first.left + 1, first.CenterPoint().y);
    Post(WM_MOUSEMOVE, MK_LBUTTON, InSite(lower, over));
    Post(WM_LBUTTONUP, 0, InSite(lower, over));
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(0)), (DWORD)kDropEffectMove);
    EXPECT_EQ(Ids(lower), (std::vector<int>{201, 202, 101, 203, 204}));
    // 203 began the group at index 2. The copy takes that index and the group start with it, and
    // 203, now at index 3, gives it up so that no second gap appears.
    EXPECT_TRUE(lower.GetControl(2)->GetBeginGroup());
    EXPECT_FALSE(lower.GetControl(3)->GetBeginGroup());
}

TEST_F(DragFixture, DropOutsideEveryBarAnswersDelete)
{
    // The lower bar ends at y = 90, so y = 200 lies on the site but on neither bar.
    Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(150, 200));
    HCURSOR cursor = nullptr;
    Probe([&] { cursor = ::GetCursor(); });
    Post(WM_LBUTTONUP, 0, CPoint(150, 200));
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(1)), (DWORD)kDropEffectDelete);
    EXPECT_EQ(cursor, Cursor(kCursorDragDelete));
    EXPECT_EQ(Ids(lower), (std::vector<int>{201, 202, 203, 204}));
}

TEST_F(DragFixture, CtrlCopiesAndSwitchesTheCursor)
{
    const CPoint over = InSite(lower, lower.GetControl(3)->GetRect().CenterPoint());
    std::vector<HCURSOR> cursors;
    // Each posted probe is a copy of this lambda, but all of them add to the same vector, in the
    // order in which the loop runs them.
    auto look = [&] { cursors.push_back(::GetCursor()); };
    Post(WM_MOUSEMOVE, MK_LBUTTON, over);
    Probe(look);
    Post(WM_KEYDOWN, VK_CONTROL, CPoint(0, 0));
    Probe(look);
    Post(WM_KEYUP, VK_CONTROL, CPoint(0, 0));
    Probe(look);
    // Ctrl held at the drop.
    Post(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, over);
    Probe(look);
    Post(WM_LBUTTONUP, MK_CONTROL, over);
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(0)), (DWORD)kDropEffectCopy);
    // Ctrl is noticed in two ways: by its key messages, which switch to copy and back without a
    // mouse move, and by the flag in a mouse message.
    EXPECT_EQ(cursors, (std::vector<HCURSOR>{Cursor(kCursorDragMove), Cursor(kCursorDragCopy),
                                             Cursor(kCursorDragMove), Cursor(kCursorDragCopy)}));
    EXPECT_EQ(lower.GetControlCount(), 5);
}

TEST_F(DragFixture, EscapeAndRightClickCancel)
{
    const CPoint over = InSite(lower, lower.GetControl(1)->GetRect().CenterPoint());
    // Both rounds use the same source and bars, so a cancelled drag must leave the source ready
    // for another.
    for (UINT cancel : {(UINT)WM_KEYDOWN, (UINT)WM_RBUTTONDOWN}) {
        Post(WM_MOUSEMOVE, MK_LBUTTON, over);
        // A key message carries the key in wParam, a mouse message the buttons held.
        Post(cancel, cancel == WM_KEYDOWN ? VK_ESCAPE : MK_RBUTTON, over);
        EXPECT_EQ(source.DoDragDrop(upper.GetControl(0)), (DWORD)kDropEffectCancel) << cancel;
        EXPECT_EQ(lower.GetControlCount(), 4);
        EXPECT_TRUE(lower.GetInsertionMarker().IsRectEmpty()) << "the target was left";
    }
}

TEST_F(DragFixture, BarThatIsNotCustomizableAcceptsNothing)
{
    lower.SetCustomizable(FALSE);
    const CPoint over = InSite(lower, lower.GetControl(1)->GetRect().CenterPoint());
    Post(WM_MOUSEMOVE, MK_LBUTTON, over);
    // The rectangle starts out non-empty, so an empty one afterwards also proves that the probe
    // ran.
    CRect marker(1, 1, 2, 2);
    Probe([&] { marker = lower.GetInsertionMarker(); });
    Post(WM_LBUTTONUP, 0, over);
    // A bar that accepts nothing counts as being outside, so the answer is delete and not cancel.
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(0)), (DWORD)kDropEffectDelete);
    EXPECT_TRUE(marker.IsRectEmpty());
    EXPECT_EQ(lower.GetControlCount(), 4);
}

TEST_F(DragFixture, MarkerIsAnInvertedIBeam)
{
    // Taken before the drag, as the reference for the pixels compared below.
    auto before = CaptureClient(lower.GetSafeHwnd());
    const CRect target = lower.GetControl(1)->GetRect();
    const CPoint over(target.left + 2, target.CenterPoint().y);
    Post(WM_MOUSEMOVE, MK_LBUTTON, InSite(lower, over));
    std::unique_ptr<DibSurface> during;
    Probe([&] { during = CaptureClient(lower.GetSafeHwnd()); });
    // Ending with Escape leaves the bar's controls unchanged; the picture was already taken by the
    // probe.
    Post(WM_KEYDOWN, VK_ESCAPE, CPoint(0, 0));
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(0)), (DWORD)kDropEffectCancel);
    ASSERT_TRUE(during);
    // Six columns, 0 to 5: the stem fills columns 2 and 3 at mid height, and the crossbars reach
    // from column 0 at the top to column 5 at the bottom.
    const CRect m(target.left, target.top, target.left + 6, target.bottom);
    const COLORREF ink = GetXtremeColor(15) & 0xFFFFFF;
    // Inverted means combined with the ink by exclusive or. With an ink of 0xFFFFFF a pixel
    // 0x102030 would become 0xEFDFCF. The mask limits the comparison to the three colour bytes.
    auto inverted = [&](int x, int y) {
        return during->Pixel(x, y) == ((before->Pixel(x, y) ^ ink) & 0xFFFFFF);
    };
    // The stem, the top and bottom bars, and nothing beside the stem.
    EXPECT_TRUE(inverted(m.left + 2, m.CenterPoint().y));
    EXPECT_TRUE(inverted(m.left + 3, m.CenterPoint().y));
    EXPECT_TRUE(inverted(m.left, m.top));
    EXPECT_TRUE(inverted(m.right - 1, m.bottom - 1));
    EXPECT_EQ(during->Pixel(m.left + 4, m.CenterPoint().y), before->Pixel(m.left + 4, m.CenterPoint().y));
    EXPECT_EQ(during->Pixel(m.left + 1, m.CenterPoint().y), before->Pixel(m.left + 1, m.CenterPoint().y));
}

TEST(CommandBarScreenshot, CustomizeDragBetweenTwoToolbars)
{
    EnsurePaintManager();
    ::SetCursorPos(1270, 1010);
    ProbeSite site;
    site.MoveWindow(60, 60, 420, 200);
    TestBar upper, lower;
    ASSERT_TRUE(upper.Create(&site, CRect(0, 0, 400, 30)));
    ASSERT_TRUE(lower.Create(&site, CRect(0, 40, 400, 70)));
    const char* captions[] = {"Open", "Save", "Merge", "Tone", "Align", "Ghosts", "Crop", "Print"};
    for (int i = 0; i < 8; ++i) {
        TestBar& bar = i < 4 ? upper : lower;
        CXTPControl* c = bar.GetControls()->Add(kControlButton, 100 + i);
        c->SetCaption(captions[i]);
        c->SetStyle(kButtonCaption);
        // The remainder is 2 for i = 2 and i = 6, so Merge and Crop each begin a group on their
        // bar.
        c->SetBeginGroup(i % 4 == 2);
    }
    upper.Layout();
    lower.Layout();
    site.UpdateWindow();
    CXTPCustomizeDragSource source(nullptr);
    source.SetCustomizeWindow(&site);
    source.AddTarget(&upper);
    source.AddTarget(&lower);
    const CRect target = lower.GetControl(2)->GetRect();
    // Just inside the left edge of Crop, so the drop goes in front of it and of its group.
    CPoint over(target.left + 3, target.CenterPoint().y);
    lower.ClientToScreen(&over);
    ::ScreenToClient(site.GetSafeHwnd(), &over);
    ::PostMessageA(site.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    // The first probe in the list, matching the wParam 0 it is posted with. It paints the lower
    // bar at once so that the picture is not taken with painting still pending.
    site.probes.push_back([&] {
        lower.UpdateWindow();
        EXPECT_FALSE(lower.GetInsertionMarker().IsRectEmpty());
        SaveScreenshot(site.GetSafeHwnd(), "commandbars-customize-drag");
    });
    ::PostMessageA(site.GetSafeHwnd(), kProbe, 0, 0);
    ::PostMessageA(site.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(source.DoDragDrop(upper.GetControl(1)), (DWORD)kDropEffectMove);
    // Save lands at index 2 and takes the group start over from Crop. Making one side a CString
    // compares the texts and not two pointers.
    EXPECT_EQ(lower.GetControl(2)->GetCaption(), CString("Save"));
    EXPECT_TRUE(lower.GetControl(2)->GetBeginGroup()) << "dropped before a group's first control";
    upper.DestroyWindow();
    lower.DestroyWindow();
}
