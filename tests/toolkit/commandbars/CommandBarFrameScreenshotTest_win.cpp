// The test frame in the flat theme: the menu bar, a docked and a floating toolbar and an open
// menu; pixels of the bars, and a screenshot for a person to look at.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "tests/toolkit/ScreenshotSupport.h"

#include <gtest/gtest.h>

TEST(CommandBarFrameScreenshot, DISABLED_FrameWithMenuBarToolbarsAndAnOpenMenu)
{
    CXTPPaintManager::SetTheme(0);
    ::SetCursorPos(1270, 1010);
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    f.frame->SetWindowText("Test Frame");
    f.frame->MoveWindow(40, 40, 640, 480);
    CXTPToolBar* floating = f.host->Add("Floating", kBarFloating);
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(floating->LoadToolBar(IDR_TEST_FRAME));
    floating->SetWindowPos(nullptr, 330, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    f.frame->RecalcLayout();
    PumpPending();
    f.frame->UpdateWindow();

    // The menu bar above the toolbar, both across the top; the floating bar over the client.
    CRect menuRect, toolRect, floatRect;
    f.menuBar->GetWindowRect(&menuRect);
    f.toolBar->GetWindowRect(&toolRect);
    floating->GetWindowRect(&floatRect);
    EXPECT_LE(menuRect.bottom, toolRect.top);
    EXPECT_EQ(floating->GetPosition(), kBarFloating);
    EXPECT_GT(floatRect.Width(), 0);

    f.menuBar->SetPopuped(0, FALSE);
    CXTPCommandBar* file = f.menuBar->GetControl(0)->GetCommandBar();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->IsTrackingMode());
    file->SetSelected(2, TRUE);
    PumpPending();
    file->UpdateWindow();
    CRect fileRect;
    file->GetWindowRect(&fileRect);
    EXPECT_GE(fileRect.top, menuRect.bottom - 2);
    // The open title is drawn differently from a closed one.
    auto pixels = CaptureClient(f.menuBar->GetSafeHwnd());
    const CRect open = f.menuBar->GetControl(0)->GetRect();
    const CRect closed = f.menuBar->GetControl(1)->GetRect();
    EXPECT_NE(pixels->Pixel(open.left + 2, open.CenterPoint().y),
              pixels->Pixel(closed.left + 2, closed.CenterPoint().y));
    SaveScreenshot(f.frame->GetSafeHwnd(), "commandbars-frame-flat");
    XTPMouseManager()->SendTrackLost();
}
