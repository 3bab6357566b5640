// A hosted child window on a bar: size, placement, vertical options, copies and lookup by id.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlCustom.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// Puts a trackbar window on a command bar through a custom control and checks that the two stay in
// step. The fixture makes the bar and the slider children of one site window, then adds a button
// and the custom control that the tests configure. A test attaches the slider, sets borders and
// size, runs the bar's layout and compares the slider's rectangle, mapped into bar coordinates,
// with the control's own. Layout has to run before such a comparison, because it gives the control
// the rectangle that the window follows.
struct HostedSlider : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 400, 40)));
        // The slider starts as a child of the site, not of the bar, with id 555. The lookup by id
        // relies on that, and a later change of parent shows that the bar took the window over.
        ASSERT_TRUE(slider.CreateEx(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE,
                                    CRect(0, 0, 100, 20), &site, 555));
        bar.GetControls()->Add(kControlButton, 4001);
        custom = static_cast<CXTPControlCustom*>(bar.GetControls()->Add(kControlCustom, 4500));
        ASSERT_NE(custom, nullptr);
    }
    void TearDown() override
    {
        // Destroying the bar also destroys its child windows, and the slider may be one of them by
        // now, so its handle is tested before it is destroyed separately.
        bar.DestroyWindow();
        if (slider.GetSafeHwnd())
            slider.DestroyWindow();
    }
    CRect SliderInBar() const
    {
        // The rectangle is read in screen coordinates and mapped as two corner points into the
        // bar's client area, the same coordinates that GetRect uses.
        CRect rc;
        ::GetWindowRect(slider.GetSafeHwnd(), &rc);
        ::MapWindowPoints(nullptr, bar.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    CommandSite site;
    TestBar bar;
    CWnd slider;
    CXTPControlCustom* custom = nullptr;
};

}  // namespace

TEST_F(HostedSlider, WithoutAWindowItIsAButton)
{
    EXPECT_EQ(custom->GetType(), kControlButton) << "type 7 keeps the button's type";
    EXPECT_EQ(custom->GetFlags() & kFlagNoMouseSelect, kFlagNoMouseSelect);
    custom->SetCaption("Zoom");
    CXTPControl* button = bar.GetControls()->Add(kControlButton, 4501);
    button->SetCaption("Zoom");
    button->SetStyle(kButtonCaption);
    custom->SetStyle(kButtonCaption);
    CClientDC dc(&bar);
    // Caption and style match on both controls, so equal sizes show that a custom control without
    // a window is measured as a button.
    EXPECT_EQ(custom->GetSize(&dc), button->GetSize(&dc));
    custom->OnClick(TRUE);
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{4500}) << "a keyboard click executes";
}

TEST_F(HostedSlider, BordersAndSizeMakeTheControlAndPlaceTheWindow)
{
    custom->SetControl(&slider);
    custom->SetBorders(2, 3, 2, 3);
    custom->SetSize(CSize(100, 20));
    CClientDC dc(&bar);
    // Borders are added outside the window's size: 2 + 100 + 2 = 104 wide and 3 + 20 + 3 = 26
    // high.
    EXPECT_EQ(custom->GetSize(&dc), CSize(104, 26));
    bar.Layout();
    const CRect rc = custom->GetRect();
    EXPECT_EQ(rc.Size(), CSize(104, 26));
    EXPECT_EQ(::GetParent(slider.GetSafeHwnd()), bar.GetSafeHwnd()) << "the bar hosts it";
    EXPECT_EQ(SliderInBar(), CRect(rc.left + 2, rc.top + 3, rc.right - 2, rc.bottom - 3));

    // The window follows the control's state.
    custom->SetEnabled(FALSE);
    EXPECT_FALSE(slider.IsWindowEnabled());
    custom->SetHideFlags(kHideGeneric);
    EXPECT_FALSE(slider.IsWindowVisible());
    custom->SetHideFlags(0);
    EXPECT_TRUE(slider.IsWindowVisible());
}

TEST_F(HostedSlider, VerticalOptionsHideTheControlOrOnlyTheWindow)
{
    custom->SetControl(&slider);
    custom->SetSize(CSize(100, 20));
    custom->SetCaption("Zoom");
    struct Case {
        int option;
        int hideFlags;
        BOOL windowShown;
    };
    // kVerticalHide hides the whole control through a hide flag, while kVerticalButton leaves the
    // control on the bar and hides only its window.
    for (Case c : {Case{CXTPControlCustom::kVerticalHide, kHideDockingPosition, TRUE},
                   Case{CXTPControlCustom::kVerticalKeep, 0, TRUE},
                   Case{CXTPControlCustom::kVerticalButton, 0, FALSE}}) {
        SCOPED_TRACE(c.option);
        custom->SetVerticalPositionOption(c.option);
        bar.SetBarPosition(kBarLeft);
        bar.Layout();
        EXPECT_EQ(custom->GetHideFlags(), c.hideFlags);
        EXPECT_EQ(custom->IsWindowShown(), c.windowShown);
        // The slider is visible only if both conditions hold. With kVerticalHide IsWindowShown
        // stays TRUE, yet the hide flag alone keeps the window off the screen.
        EXPECT_EQ(slider.IsWindowVisible() != FALSE, c.hideFlags == 0 && c.windowShown);
        if (!c.windowShown) {
            CClientDC dc(&bar);
            EXPECT_NE(custom->GetSize(&dc), CSize(100, 20)) << "measured as a button";
        }
        // Going back to a horizontal bar must undo each option completely, which also gives the
        // next case a visible slider to start from.
        bar.SetBarPosition(kBarTop);
        bar.Layout();
        EXPECT_EQ(custom->GetHideFlags(), 0);
        EXPECT_TRUE(slider.IsWindowVisible());
    }
}

TEST_F(HostedSlider, CopiesShareTheWindowAndTheLastPlacedOwnsIt)
{
    custom->SetControl(&slider);
    custom->SetBorders(1, 1, 1, 1);
    custom->SetSize(CSize(80, 18));
    custom->SetControlId(555);
    auto* copy = static_cast<CXTPControlCustom*>(custom->Clone());
    EXPECT_EQ(copy->GetControlWindow(), slider.GetSafeHwnd());
    EXPECT_EQ(copy->GetBorders(), CRect(1, 1, 1, 1));
    EXPECT_EQ(copy->GetControlId(), 555);
    bar.GetControls()->AddControl(copy, 4500);
    bar.Layout();
    const CRect last = copy->GetRect();
    // Both controls refer to the same window and each layout places it. The copy was added last,
    // so its rectangle, shrunk by the borders of 1, is the one that remains.
    EXPECT_EQ(SliderInBar(), CRect(last.left + 1, last.top + 1, last.right - 1, last.bottom - 1));
}

TEST_F(HostedSlider, ControlIdFindsTheWindowAfterLoading)
{
    custom->SetControlId(555);
    custom->SetSize(CSize(100, 20));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CXTPPropExchangeArchive px(ar);
        custom->DoPropExchange(&px);
        // The same control is written twice under different ids, so the file holds a record with
        // 555 followed by one with 777. They must be read back in that order.
        custom->SetControlId(777);
        custom->DoPropExchange(&px);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CXTPPropExchangeArchive px(ar);
    px.m_loading = TRUE;
    auto* found = static_cast<CXTPControlCustom*>(bar.GetControls()->Add(kControlCustom, 4600));
    found->DoPropExchange(&px);
    EXPECT_EQ(found->GetControlWindow(), slider.GetSafeHwnd()) << "the site's child with id 555";
    EXPECT_EQ(found->GetControlSize(), CSize(100, 20));
    auto* missing = static_cast<CXTPControlCustom*>(bar.GetControls()->Add(kControlCustom, 4601));
    missing->DoPropExchange(&px);
    EXPECT_EQ(missing->GetControlId(), 777);
    EXPECT_EQ(missing->GetControlWindow(), nullptr) << "no window has id 777: a button";
}

// The hosted slider moves with its bar.
TEST_F(HostedSlider, SliderFollowsItsBar)
{
    custom->SetControl(&slider);
    custom->SetSize(CSize(100, 20));
    bar.Layout();
    const CRect before = SliderInBar();
    bar.SetWindowPos(nullptr, 30, 60, 400, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    // A child window moves along with its parent, so its position in bar coordinates stays the
    // same although the bar moved to (30, 60).
    EXPECT_EQ(SliderInBar(), before);
    CRect screen;
    slider.GetWindowRect(&screen);
    CRect barScreen;
    bar.GetWindowRect(&barScreen);
    // Subtracting CPoint(0, 0) turns the corner into a CSize, the type that the left side has.
    EXPECT_EQ(screen.TopLeft() - barScreen.TopLeft(), before.TopLeft() - CPoint(0, 0));
}
