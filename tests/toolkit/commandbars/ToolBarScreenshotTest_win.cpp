// A window with a docked toolbar, a floating toolbar and the status bar, in the flat theme: the
// parts' places, and a screenshot for a person to look at.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "tests/toolkit/ScreenshotSupport.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPDockContext.h"
#include "toolkit/commandbars/CXTPStatusBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"

#include <gtest/gtest.h>

namespace {

// Gives the buttons consecutive ids from first on, and makes the third one begin a group so that
// both bars show a group break. The captions array must hold at least count entries.
void FillToolBar(CXTPToolBar& bar, int first, const char* const* captions, int count)
{
    for (int i = 0; i < count; ++i) {
        CXTPControl* control = bar.GetControls()->Add(kControlButton, first + i);
        control->SetCaption(captions[i]);
        control->SetStyle(kButtonCaption);
        if (i == 2)
            control->SetBeginGroup(TRUE);
    }
}

}  // namespace

TEST(ToolBarScreenshot, DockedAndFloatingToolBarsWithTheStatusBar)
{
    // The theme is chosen before any bar exists. The pointer is then parked outside the site's
    // window, which spans 60,60 to 620,400, so no docked button is drawn as hovered.
    CXTPPaintManager::SetTheme(1);
    ::SetCursorPos(1270, 1010);
    CommandSite site;
    site.MoveWindow(60, 60, 560, 340);
    CRect client;
    site.GetClientRect(&client);

    CXTPDockBar dock;
    ASSERT_TRUE(dock.Create(&site, WS_CHILD | WS_VISIBLE | 0x2800, 0xE81B));
    static const char* const kDocked[] = {"New", "Open", "Save", "Merge", "Tone Map"};
    static const char* const kFloating[] = {"Align", "Ghosts", "Crop", "Rotate"};
    CXTPToolBar docked, floating;
    docked.SetTitle("Standard");
    floating.SetTitle("Tools");
    FillToolBar(docked, 101, kDocked, 5);
    FillToolBar(floating, 201, kFloating, 4);
    docked.EnableDocking(0x3F);
    floating.EnableDocking(0x3F);
    ASSERT_TRUE(docked.SetDockingState(&site, FALSE));
    dock.DockCommandBar(&docked);
    // The height of 40 is provisional: the dock bar needs its full width first, then the layout
    // tells the height its row takes, and the second move applies it. The toolbar has to be docked
    // before this, or the layout would have no row to measure.
    dock.MoveWindow(0, 0, client.Width(), 40);
    const int height = dock.CalcDockLayout(client.Width(), XTP_LM_HORZ | XTP_LM_HORZDOCK).cy;
    dock.MoveWindow(0, 0, client.Width(), height);

    // Set before the bar starts floating; the check near the end expects the window's top left
    // corner at exactly this point.
    floating.GetDockContext()->SetFloatingPosition(CPoint(300, 200));
    ASSERT_TRUE(floating.SetDockingState(&site, TRUE));
    struct Floating : CXTPToolBar {
        static void Float(CXTPToolBar& bar) { static_cast<Floating&>(bar).m_barPosition = kBarFloating; }
    };
    Floating::Float(floating);
    // The layout runs again once the bar's position is kBarFloating, since the hide button looked
    // up below belongs to a floating bar.
    floating.OnRecalcLayout();

    CXTPStatusBar status;
    ASSERT_TRUE(status.Create(&site));
    const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                               ID_INDICATOR_SCRL};
    ASSERT_TRUE(status.SetIndicators(indicators, 5));
    // The first pane stretches over the width the others leave; the second keeps a fixed 200.
    status.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 500);
    status.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 200);
    status.SetPaneText(0, "Ready");
    // The status bar's own layout gives its height, and the bar is then placed that far above the
    // client area's bottom edge.
    const int statusHeight = status.CalcFixedLayout(TRUE, TRUE).cy;
    status.MoveWindow(0, client.bottom - statusHeight, client.Width(), statusHeight);
    // Painted at once, children included, because the screenshots need finished pixels and not a
    // pending paint message.
    site.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();

    CRect dockedRect, floatingRect, siteRect;
    docked.GetWindowRect(&dockedRect);
    floating.GetWindowRect(&floatingRect);
    site.GetWindowRect(&siteRect);
    EXPECT_EQ(::GetParent(docked.GetSafeHwnd()), dock.GetSafeHwnd());
    EXPECT_GT(dockedRect.Width(), 100);
    EXPECT_EQ(floatingRect.TopLeft(), CPoint(300, 200));
    EXPECT_NE(floating.FindSpecialControl(XTP_ID_TOOLBAR_HIDE), nullptr);
    SaveScreenshot(site.GetSafeHwnd(), "toolbars-docked-and-status");
    SaveScreenshot(floating.GetSafeHwnd(), "toolbars-floating");
    // Destroyed by hand while all the objects are still alive, and the docked bar before the dock
    // bar: destroying a parent window takes its child windows with it.
    floating.DestroyWindow();
    docked.DestroyWindow();
    status.DestroyWindow();
    dock.DestroyWindow();
}
