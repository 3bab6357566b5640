// Dark button: faces by state, check box, radio group, clicks and focus on disabling.
#include "ui/WindowTestSupport.h"
#include "ui/controls/CBlackButton.h"

#include <gtest/gtest.h>

namespace {

struct ButtonFixture {
    NotificationRecorder parent;
    CBlackButton buttons[3];
    ButtonFixture(DWORD style, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            HWND b = ::CreateWindowExA(0, "BUTTON", i == 0 ? "Go" : "Other",
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | style | (i == 0 ? WS_GROUP : 0),
                                       10, 10 + 30 * i, 80, 24, parent.m_hWnd, (HMENU)(INT_PTR)(100 + i), nullptr,
                                       nullptr);
            buttons[i].SubclassWindow(b);
        }
    }
};

TEST(CBlackButtonTest, FaceColoursByState)
{
    ButtonFixture f(BS_PUSHBUTTON);
    CBlackButton& b = f.buttons[0];
    EXPECT_EQ(b.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    struct Case {
        const char* name;
        int hover, lit, accent;
        bool disabled;
        COLORREF inner, outer;
    } cases[] = {
        {"normal", 0, 0, 0, false, RGB(159, 163, 176), RGB(30, 31, 32)},
        {"hover", 1, 0, 0, false, RGB(106, 165, 236), RGB(30, 31, 32)},
        {"lit red", 0, 1, 1, false, RGB(231, 143, 140), RGB(30, 31, 32)},
        {"disabled", 0, 0, 0, true, RGB(128, 133, 148), RGB(63, 67, 76)},
    };
    ::SetFocus(f.parent.m_hWnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.m_hover = c.hover;
        b.m_lit = c.lit;
        b.m_accentStyle = c.accent;
        b.EnableWindow(!c.disabled);
        auto px = CaptureClient(b.m_hWnd);
        EXPECT_EQ(px->Pixel(0, 10), c.outer) << RgbText(px->Pixel(0, 10));
        EXPECT_EQ(px->Pixel(40, 3), c.outer) << RgbText(px->Pixel(0, 10));
        EXPECT_EQ(px->Pixel(40, 4), c.inner) << RgbText(px->Pixel(40, 4));  // inner frame of the face
        EXPECT_EQ(px->Pixel(40, 1), RGB(132, 137, 150));                   // 3 pixels above the face
    }
}

TEST(CBlackButtonTest, ClickNotifiesParentAndCheckBoxToggles)
{
    ButtonFixture f(BS_AUTOCHECKBOX);
    CBlackButton& b = f.buttons[0];
    EXPECT_EQ(b.m_checkStyle, 1);
    b.SendMessage(BM_CLICK);
    EXPECT_EQ(b.SendMessage(BM_GETCHECK), 1);
    ASSERT_FALSE(f.parent.notes.empty());
    EXPECT_EQ(f.parent.notes.back().wParam, MAKEWPARAM(100, BN_CLICKED));
    b.SendMessage(BM_SETCHECK, 2);  // indeterminate shows as checked
    EXPECT_EQ(b.SendMessage(BM_GETCHECK), 1);
    auto px = CaptureClient(b.m_hWnd);
    EXPECT_EQ(px->Pixel(0 + 1 + 8, 2 + 1 + 1), RGB(30, 31, 32));  // a check-mark pixel
}

TEST(CBlackButtonTest, RadioGroupUnchecksSiblings)
{
    ButtonFixture f(BS_AUTORADIOBUTTON, 3);
    f.buttons[1].SendMessage(BM_SETCHECK, 1);
    f.buttons[2].SendMessage(BM_CLICK);
    EXPECT_EQ(f.buttons[2].SendMessage(BM_GETCHECK), 1);
    EXPECT_EQ(f.buttons[1].SendMessage(BM_GETCHECK), 0);
    EXPECT_EQ(f.buttons[0].SendMessage(BM_GETCHECK), 0);
}

TEST(CBlackButtonTest, DisablingMovesTheFocusOn)
{
    ButtonFixture f(BS_PUSHBUTTON, 2);
    ::SetFocus(f.buttons[1].m_hWnd);
    f.buttons[0].EnableWindow(FALSE);  // not focused, still moves the focus
    EXPECT_EQ(::GetFocus(), f.buttons[1].m_hWnd);
    f.buttons[1].EnableWindow(FALSE);
    EXPECT_NE(::GetFocus(), f.buttons[1].m_hWnd);
}

TEST(CBlackButtonTest, SegmentedClickResult)
{
    ButtonFixture f(BS_PUSHBUTTON);
    CBlackButton& b = f.buttons[0];
    b.SetWindowText("25%|50%|75%|100%");
    b.m_segmented = 1;
    CaptureClient(b.m_hWnd);
    EXPECT_EQ(b.m_segmentCount, 4);
    b.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(45, 10));
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 10));
    PumpPending();
    EXPECT_EQ(b.GetClickResult(), 45 / 20);
}

}  // namespace
