// The Custom page's field and bar under Wine: their images, picks by mouse and keys, the
// crosshair and the pointer.
#include "toolkit/common/CXTColorBase.h"

#include "tests/toolkit/ColourPickRecorder.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

template <class Control>
class Recording : public Control {
public:
    std::vector<int> ended;

protected:
    void EndSheet(int result) override { ended.push_back(result); }
};

template <class Control>
struct ControlFixture {
    ControlFixture(int width, int height)
    {
        page.CreateEx(0, CWnd::DefaultClassName(), "page", WS_POPUP | WS_VISIBLE,
                      CRect(60, 60, 60 + 240, 60 + 200), nullptr, 0);
        ::SetForegroundWindow(page);
        control.SubclassWindow(::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10,
                                                 width, height, page.m_hWnd, nullptr,
                                                 ::GetModuleHandleA(nullptr), nullptr));
        control.UpdateWindow();
        PumpPending();
    }
    ~ControlFixture()
    {
        control.DestroyWindow();
        page.DestroyWindow();
        CXTColorBase::FocusedControl() = 0;
    }
    void Click(POINT pt)
    {
        control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        control.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    BOOL Key(UINT vk)
    {
        MSG msg = {};
        msg.hwnd = control.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return control.PreTranslateMessage(&msg);
    }
    PickRecorder page;
    Recording<Control> control;
};

constexpr int kW = 178, kH = 140;

COLORREF FieldColour(int x, int y)
{
    return HslToColorRef(static_cast<double>(x) / kW, static_cast<double>(kH - 1 - y) / kH, 0.5);
}

}  // namespace

TEST(CXTColorWndTest, ImageCrosshairAndPicks)
{
    ControlFixture<CXTColorWnd> f(kW, kH);
    EXPECT_TRUE(f.control.GetStyle() & SS_NOTIFY);
    // Away from the crosshair at (0, 0) the client shows the image.
    auto shot = CaptureClient(f.control);
    for (POINT p : {POINT{30, 30}, POINT{kW - 1, kH - 1}, POINT{90, 0}, POINT{120, 77}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(shot->Pixel(p.x, p.y), FieldColour(p.x, p.y));
    }

    // A click picks the image's pixel, tells the page once and draws the crosshair in white
    // while the field has the focus.
    f.Click(POINT{60, 50});
    ASSERT_EQ(f.page.picks, std::vector<COLORREF>{FieldColour(60, 50)});
    EXPECT_EQ(f.control.GetColor(), FieldColour(60, 50));
    ASSERT_EQ(::GetFocus(), f.control.m_hWnd);
    EXPECT_EQ(CXTColorBase::FocusedControl(), 1);
    shot = CaptureClient(f.control);
    for (POINT p : {POINT{55, 49}, POINT{51, 51}, POINT{65, 50}, POINT{60, 45}, POINT{59, 59}})
        EXPECT_EQ(shot->Pixel(p.x, p.y), kWhite);
    EXPECT_EQ(shot->Pixel(60, 50), FieldColour(60, 50));  // the centre stays free
    EXPECT_EQ(shot->Pixel(50, 50), FieldColour(50, 50));  // the outer end is not drawn

    // Keys move the point by one and pick; at the right edge the point leaves the image and the
    // colour stays.
    EXPECT_TRUE(f.Key(VK_UP));
    EXPECT_EQ(f.control.GetColor(), FieldColour(60, 49));
    f.control.m_point = POINT{kW - 2, 20};
    EXPECT_TRUE(f.Key(VK_RIGHT));
    const COLORREF edge = f.control.GetColor();
    EXPECT_EQ(edge, FieldColour(kW - 1, 20));
    EXPECT_TRUE(f.Key(VK_RIGHT));
    EXPECT_EQ(f.control.m_point.x, kW);
    EXPECT_EQ(f.control.GetColor(), edge);
    f.control.m_point = POINT{0, 0};
    f.Key(VK_LEFT);
    f.Key(VK_UP);
    EXPECT_EQ(f.control.m_point.x, 0);
    EXPECT_EQ(f.control.m_point.y, 0);
    EXPECT_FALSE(f.Key(VK_RETURN));
    EXPECT_EQ(f.control.ended, std::vector<int>{IDOK});

    // Without the focus the crosshair is black.
    ::SetFocus(f.page);
    EXPECT_EQ(CXTColorBase::FocusedControl(), 0);
    f.control.m_point = POINT{60, 50};
    shot = CaptureClient(f.control);
    EXPECT_EQ(shot->Pixel(55, 50), RGB(0, 0, 0));
    EXPECT_FALSE(f.Key(VK_UP));  // keys reach only the focused control
    EXPECT_EQ(f.control.m_point.y, 50);
}

TEST(CXTColorWndTest, SetColorPlacesTheCrosshair)
{
    ControlFixture<CXTColorWnd> f(kW, kH);
    const COLORREF before = f.control.GetColor();
    f.control.SetColor(static_cast<COLORREF>(-1), TRUE);
    EXPECT_EQ(f.control.GetColor(), before);
    f.control.SetColor(RGB(255, 0, 0), TRUE);  // hue 0, saturation 1
    EXPECT_EQ(f.control.m_point.x, 0);
    EXPECT_EQ(f.control.m_point.y, 0);
    f.control.SetColor(RGB(0, 0, 255), FALSE);
    EXPECT_EQ(f.control.m_point.x, 0);
    f.control.SetColor(RGB(0, 0, 255), TRUE);  // hue 2/3
    EXPECT_EQ(f.control.m_point.x, static_cast<int>(kW * (2.0 / 3)));
    EXPECT_TRUE(f.page.picks.empty());
}

TEST(CXTColorLumTest, ImageRowsPicksAndPointer)
{
    constexpr int kHeight = 140;  // bar h = 132
    ControlFixture<CXTColorLum> f(30, kHeight);
    f.control.SetColor(RGB(0, 0x80, 0xFF), FALSE);
    const int h = f.control.GetBarRect().Height();
    ASSERT_EQ(h, kHeight - 8);
    auto shot = CaptureClient(f.control);
    for (int y : {0, 1, 40, h - 5, h - 4, h - 1}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(shot->Pixel(5, y + 4),
                  XTLuminanceRowColour(y, h, f.control.m_hue, f.control.m_saturation));
    }
    EXPECT_EQ(shot->Pixel(5, 4), kWhite);

    struct Case {
        int row;
        COLORREF expected;
    } cases[] = {{0, kWhite}, {h - 4, RGB(0, 0, 0)},
                 {66, HslToColorRef(f.control.m_hue, f.control.m_saturation, 66.0 / h)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        f.page.picks.clear();
        f.Click(POINT{8, c.row});
        ASSERT_EQ(f.page.picks, std::vector<COLORREF>{c.expected});
        EXPECT_EQ(f.control.m_pointerRow, c.row);
        EXPECT_EQ(f.control.m_point.x, 0);
    }
    // The tip stands at the picked row's place in the client, black while focused.
    EXPECT_EQ(CXTColorBase::FocusedControl(), 2);
    f.Click(POINT{3, 50});
    shot = CaptureClient(f.control);
    for (int c = 17; c <= 25; ++c)
        EXPECT_EQ(shot->Pixel(c, 54), RGB(0, 0, 0)) << c;
    EXPECT_EQ(shot->Pixel(16, 54), ::GetSysColor(COLOR_BTNFACE));
    ::SetFocus(f.page);
    shot = CaptureClient(f.control);
    EXPECT_EQ(shot->Pixel(19, 54), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(shot->Pixel(17, 54), RGB(0, 0, 0));

    // Up and Down move by one row while focused; the pointer moves with them.
    f.control.SetFocus();
    EXPECT_TRUE(f.Key(VK_UP));
    EXPECT_EQ(f.control.m_pointerRow, 49);
    EXPECT_TRUE(f.Key(VK_DOWN));
    EXPECT_TRUE(f.Key(VK_DOWN));
    EXPECT_EQ(f.control.m_pointerRow, 51);
    EXPECT_FALSE(f.Key(VK_LEFT));

    // SetColor moves the pointer to h - int(h x luminance); -1 is ignored.
    f.control.SetColor(RGB(0, 0, 0), TRUE);
    EXPECT_EQ(f.control.m_pointerRow, h);
    f.control.SetColor(static_cast<COLORREF>(-1), TRUE);
    EXPECT_EQ(f.control.GetColor(), RGB(0, 0, 0));
    f.control.SetColor(kWhite, TRUE);
    EXPECT_EQ(f.control.m_pointerRow, 0);
}
