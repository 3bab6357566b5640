// Toolbars in the frame's rebar: a docked toolbar moves into a band without its own gripper,
// bands carry their toolbars' bar ids, and windows without a band are not found.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPReBar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {
// Toolbars pass from the docking host into a native rebar, first through direct AddToolBar calls
// and then by the host's own choice when it creates a custom bar. Both tests create the rebar on
// the frame before bars join it, then use band lookups to map bars to band indexes and back. Each
// destroys the rebar's window before deleting the object. The constant is the style bit that
// joining a band must clear.
constexpr DWORD kReBarTestGripper = 0x00400000;
}  // namespace

TEST(CXTPReBarTest, DockedToolbarsMoveIntoBandsKeyedByBarId)
{
    FrameFixture f({.toolbar = false});
    ASSERT_NE(f.host, nullptr);
    auto* rebar = new CXTPReBar;
    ASSERT_TRUE(rebar->Create(f.frame));
    EXPECT_EQ(rebar->GetDlgCtrlID(), static_cast<int>(kXTPIdReBar));

    CXTPToolBar* first = f.host->Add("First", kBarTop);
    CXTPToolBar* second = f.host->Add("Second", kBarTop);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->LoadToolBar(IDR_TEST_FRAME));
    ASSERT_TRUE(second->LoadToolBar(IDR_TEST_FRAME));
    first->SetBarID(301);
    second->SetBarID(302);
    // The bit is set first, so finding it gone later proves that AddToolBar cleared it.
    first->SetBarStyle(first->GetBarStyle() | kReBarTestGripper);
    // The dock bar is remembered now because the toolbar no longer reports one after the move.
    CXTPDockBar* top = first->GetDockBar();
    ASSERT_NE(top, nullptr);

    ASSERT_TRUE(rebar->AddToolBar(first));
    ASSERT_TRUE(rebar->AddToolBar(second));
    EXPECT_EQ(first->GetDockBar(), nullptr);
    EXPECT_EQ(first->GetBarStyle() & kReBarTestGripper, 0u) << "the band draws the gripper";
    EXPECT_EQ(top->FindBar(first), -1);
    EXPECT_EQ(rebar->GetBandCount(), 2);
    CXTPToolBar* bars[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        // The rebar fills in just the fields named in the mask, here the id and the style.
        band.fMask = RBBIM_ID | RBBIM_STYLE;
        ASSERT_TRUE(rebar->SendMessage(RB_GETBANDINFOA, i, (LPARAM)&band));
        EXPECT_EQ(band.wID, bars[i]->GetBarID());
        EXPECT_EQ(band.fStyle & CXTPReBar::kToolBarBandStyle, CXTPReBar::kToolBarBandStyle);
        EXPECT_EQ(rebar->FindBand(bars[i]), i);
        EXPECT_EQ(rebar->GetBandWindow(i), bars[i]);
    }

    // A window without a band: -1 and nothing removed.
    EXPECT_EQ(rebar->FindBand(f.menuBar), -1);
    EXPECT_EQ(rebar->RemoveBar(f.menuBar), -1);
    EXPECT_EQ(rebar->RemoveBar(nullptr), -1);
    EXPECT_EQ(rebar->GetBandCount(), 2);
    // Removing band 0 moves the second toolbar from index 1 to 0, so band indexes must not be kept
    // across a removal.
    EXPECT_NE(rebar->RemoveBar(first), -1);
    EXPECT_EQ(rebar->GetBandCount(), 1);
    EXPECT_EQ(rebar->FindBand(second), 0);
    EXPECT_EQ(rebar->GetBandWindow(5), nullptr);
    rebar->DestroyWindow();
    delete rebar;
}

TEST(CXTPReBarTest, HostPutsItsNewBarsIntoTheSitesReBar)
{
    FrameFixture f({.toolbar = false});
    auto* rebar = new CXTPReBar;
    ASSERT_TRUE(rebar->Create(f.frame));
    CXTPToolBar* custom = f.host->AddCustomBar("Custom", 0xE900);
    ASSERT_NE(custom, nullptr);
    // No AddToolBar call was made here, so band 0 is the host's doing.
    EXPECT_EQ(rebar->FindBand(custom), 0);
    // Removal through the host has to take the band away too, leaving none.
    f.host->RemoveToolBar(custom);
    EXPECT_EQ(rebar->GetBandCount(), 0);
    rebar->DestroyWindow();
    delete rebar;
}
