// Splash window, name prompt, connector and header statics through real windows.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CForkStatic.h"
#include "ui/controls/CHeadStatic.h"
#include "ui/controls/CSimpleNameDlg.h"
#include "ui/controls/CSplashWnd.h"

#include <gtest/gtest.h>

namespace {

// Runs the splash window, the name prompt and the two custom statics as real windows and checks
// their state and painted pixels. The splash depends on static state, an enable flag and a picture
// id, so its test sets both and leaves the splash disabled with the usual id. The prompt tests
// install a responder before DoModal, which blocks until the dialog is closed. The connector and
// header tests change fields or send mouse presses, then capture the window to see the result.
TEST(CSplashWndTest, ShownOnceDeletesItselfAndNeedsItsPicture)
{
    NotificationRecorder owner(500, 400);
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(&owner);
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);

    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::s_bitmapId = 9999;  // no such picture
    CSplashWnd::ShowSplashScreen(&owner);
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
    CSplashWnd::s_bitmapId = 132;

    CSplashWnd::ShowSplashScreen(&owner);
    CSplashWnd* splash = CSplashWnd::GetSplash();
    ASSERT_NE(splash, nullptr);
    // The handle is kept apart from the object, because the object is gone by the time the final
    // check asks whether the window still exists.
    const HWND hwnd = splash->m_hWnd;
    CSplashWnd::ShowSplashScreen(&owner);
    EXPECT_EQ(CSplashWnd::GetSplash(), splash);  // still the one
    CRect rc;
    ::GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.Width(), 320);
    EXPECT_EQ(rc.Height(), 180);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    CRect ownerRect;
    owner.GetWindowRect(&ownerRect);
    EXPECT_EQ(rc.left, ownerRect.left + (ownerRect.Width() - 320) / 2);  // centred over its owner
    EXPECT_EQ(rc.top, ownerRect.top + (ownerRect.Height() - 180) / 2);
    auto px = CaptureClient(hwnd);
    EXPECT_EQ(px->Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(px->Pixel(319, 179), RGB(0, 0, 0));
    EXPECT_NE(px->Pixel(40, 40), RGB(0, 0, 0));
    // Its 1.5-second timer closes it and the object goes with the window.
    EXPECT_TRUE(PumpUntil([] { return CSplashWnd::GetSplash() == nullptr; }, 4000));
    EXPECT_FALSE(::IsWindow(hwnd));
    CSplashWnd::EnableSplashScreen(FALSE);
}

// With m_title left alone the template's caption stays. The name fills edit control 149 on
// opening, but text typed there must not reach m_name when the dialog is cancelled.
TEST(CSimpleNameDlgTest, KeepsTemplateCaptionAndCancelKeepsName)
{
    CSimpleNameDlg dlg;
    dlg.m_name = "before";
    CString caption, shown;
    // The responder works while DoModal is running, so it copies the texts into outer variables
    // that can be checked after the dialog has closed.
    ScriptedResponder responder([&](HWND d) {
        char text[64];
        ::GetWindowTextA(d, text, sizeof text);
        caption = text;
        ::GetDlgItemTextA(d, 149, text, sizeof text);
        shown = text;
        ::SetDlgItemTextA(d, 149, "typed");
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(caption, "Enter Name");
    EXPECT_STREQ(shown, "before");
    EXPECT_STREQ(dlg.m_name, "before");
}

TEST(CSimpleNameDlgTest, TitleAndOkReturnTheName)
{
    CSimpleNameDlg dlg;
    dlg.m_title = "Save Preset";
    dlg.m_name = "new preset";
    CString caption;
    ScriptedResponder responder([&](HWND d) {
        char text[64];
        ::GetWindowTextA(d, text, sizeof text);
        caption = text;
        ::SetDlgItemTextA(d, 149, "mine");
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(caption, "Save Preset");
    EXPECT_STREQ(dlg.m_name, "mine");
}

// Ends works at twice the control's size: 60 x 40 becomes 120 x 80, inset by 3. The last of three
// branches therefore starts at (3, 77) and the line ends at (117, 40). Halved, those points fall
// near (2, 38) and (58, 20), where the drawn dots are looked for.
TEST(CForkStaticTest, EndsAndDrawnConnector)
{
    POINT s, e, s1, e1;
    CForkStatic::Ends(60, 40, 3, 2, s, e);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(s.y, 77);  // bottom of the inset box
    EXPECT_EQ(e.x, 117);
    EXPECT_EQ(e.y, 40);  // middle of the right edge
    CForkStatic::Ends(60, 40, 1, 1, s1, e1);
    CForkStatic::Ends(60, 40, 2, 1, s, e);
    EXPECT_EQ(s1.y, s.y);  // one branch behaves as two
    EXPECT_EQ(e1.y, e.y);

    NotificationRecorder parent;
    CForkStatic fork;
    ASSERT_TRUE(fork.Create(CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 50), &parent, 5));
    fork.SetSelectedBranch(2);
    auto px = CaptureClient(fork.m_hWnd);
    const COLORREF background = RGB(132, 138, 149);
    EXPECT_EQ(px->Pixel(30, 3), background) << RgbText(px->Pixel(30, 3));
    // The dots at both ends darken the shrunk picture there.
    EXPECT_LT(GetRValue(px->Pixel(2, 38)), 125) << RgbText(px->Pixel(2, 38));
    EXPECT_LT(GetRValue(px->Pixel(58, 20)), 125) << RgbText(px->Pixel(58, 20));
    EXPECT_EQ(px->Pixel(2, 3), background);  // branch 0's place stays empty
}

// Looks for an exact colour, so blended pixels at the edges of letters do not count; at least one
// pixel has to carry the pure text colour.
bool HasPixel(const DibSurface& s, COLORREF c)
{
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.Pixel(x, y) == c)
                return true;
    return false;
}

TEST(CHeadStaticTest, ToggleSuffixAndInactiveHeader)
{
    NotificationRecorder parent;
    HWND st = ::CreateWindowExA(0, "STATIC", "Tone", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 10, 150, 18,
                                parent.m_hWnd, (HMENU)7, nullptr, nullptr);
    CHeadStatic head;
    ASSERT_TRUE(head.SubclassWindow(st));
    // Subclassing switches the static to owner drawing. The mask leaves out SS_NOTIFY, which lies
    // outside the type bits.
    EXPECT_EQ(head.GetStyle() & SS_TYPEMASK, DWORD(SS_OWNERDRAW));
    head.m_toggle = 0;
    EXPECT_STREQ(head.Caption(), "Tone (Disabled)");
    head.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(head.m_toggle, 1);
    EXPECT_STREQ(head.Caption(), "Tone");
    auto lit = CaptureClient(st);
    EXPECT_EQ(lit->Pixel(1, 1), RGB(86, 152, 233));
    EXPECT_TRUE(HasPixel(*lit, RGB(255, 255, 255)));
    head.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(head.m_toggle, 0);

    head.m_active = 0;
    head.m_oneShot = 0;
    // An inactive header ignores the press: neither the toggle nor the one-shot flag may change,
    // and its caption is drawn in the dim colour instead of white.
    head.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(head.m_toggle, 0);
    EXPECT_EQ(head.m_oneShot, 0);
    auto dim = CaptureClient(st);
    EXPECT_FALSE(HasPixel(*dim, RGB(255, 255, 255)));
    EXPECT_TRUE(HasPixel(*dim, RGB(89, 95, 114)));

    head.m_active = 1;
    // Once the header is active again, the same press sets the one-shot flag from 0 to 1 and
    // records the click.
    head.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(head.m_oneShot, 1);
    EXPECT_TRUE(head.m_clicked);
}

TEST(CHeadStaticTest, VerticalSideText)
{
    NotificationRecorder parent;
    HWND st = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 16, 120, parent.m_hWnd,
                                (HMENU)8, nullptr, nullptr);
    CHeadStatic head;
    head.m_vertical = 1;
    head.m_color = RGB(200, 200, 120);
    head.m_sideText = "Artistic";
    ASSERT_TRUE(head.SubclassWindow(st));
    auto px = CaptureClient(st);
    EXPECT_EQ(px->Pixel(0, 0), RGB(200, 200, 120));
    // The upward text sits around the middle, in the side-text colour.
    int first = -1, last = -1;
    // Rows are scanned from top to bottom, so first keeps the topmost row with the text colour and
    // last ends on the lowest. Their midpoint must lie within 6 pixels of 60, half the height of
    // 120.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 16; ++x)
            if (px->Pixel(x, y) == RGB(71, 76, 91)) {
                if (first < 0)
                    first = y;
                last = y;
            }
    // A first of -1 means no text pixel was found, and the midpoint would then mean nothing.
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2, 60, 6);
}

}  // namespace
