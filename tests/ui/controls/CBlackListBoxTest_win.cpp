// Dark list box: flat border and the light list background.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackListBox.h"
#include "ui/controls/DarkColors.h"

#include <gtest/gtest.h>

// Attaches the dark list box class to an existing list window that has a sunken edge, then checks
// that the edge became a flat border, the outer size held and the background is light.
TEST(CBlackListBoxTest, FlatBorderSameSizeAndLightBackground)
{
    NotificationRecorder parent;
    HWND list = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10, 10, 120,
                                  80, parent.m_hWnd, (HMENU)90, nullptr, nullptr);
    // Taken before subclassing, since the border styles checked below differ from those the window
    // was created with.
    RECT before;
    ::GetWindowRect(list, &before);
    CBlackListBox box;
    box.SubclassWindow(list);
    EXPECT_EQ(box.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_NE(box.GetStyle() & WS_BORDER, 0u);
    CRect after;
    box.GetWindowRect(&after);
    EXPECT_EQ(after, CRect(before));
    box.AddString("IMG_0001.jpg");
    CRect client;
    box.GetClientRect(&client);
    auto px = CaptureClient(box.m_hWnd);
    // With a single item, this point near the bottom lies in the empty area below it.
    EXPECT_EQ(px->Pixel(client.Width() / 2, client.Height() - 4), kListBackground)
        << RgbText(px->Pixel(client.Width() / 2, client.Height() - 4));
    EXPECT_EQ(px->Pixel(client.Width() - 4, 3), kListBackground);  // behind the first item's text row
}
