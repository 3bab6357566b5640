// Popup shadows under Wine on plain popup windows: strip places and thickness, the alpha ramp
// handed to the layered window, joined submenu strips, the cut-out of every neighbouring popup,
// and strips that hide, show and go with their popup.
#include "tests/toolkit/commandbars/paint/PaintTestSupport.h"

#include "toolkit/commandbars/CXTPShadowsManager.h"
#include "toolkit/commandbars/XTPPopupShadowRules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class PlainPopup : public CWnd {
public:
    explicit PlainPopup(const RECT& r)
    {
        CreateEx(WS_EX_TOOLWINDOW, DefaultClassName(), "", WS_POPUP | WS_VISIBLE, r, nullptr, 0);
    }
    ~PlainPopup() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
};

CRect ScreenRect(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    return r;
}

// The alpha bytes of the last image each strip handed to UpdateLayeredWindow, by window.
std::map<HWND, std::vector<BYTE>>* g_alphas = nullptr;
std::map<HWND, CSize>* g_sizes = nullptr;

BOOL WINAPI RecordLayered(HWND hwnd, HDC, POINT*, SIZE* size, HDC source, POINT*, COLORREF,
                          BLENDFUNCTION* blend, DWORD flags)
{
    if (!g_alphas || !size || flags != ULW_ALPHA || blend->AlphaFormat != AC_SRC_ALPHA)
        return FALSE;
    BITMAP bm{};
    HGDIOBJ bitmap = ::GetCurrentObject(source, OBJ_BITMAP);
    ::GetObjectA(bitmap, sizeof(bm), &bm);
    std::vector<BYTE> alphas;
    const BYTE* bits = static_cast<const BYTE*>(bm.bmBits);
    for (int row = 0; bits && row < size->cy; ++row)  // bottom-up: row 0 is the bottom
        for (int x = 0; x < size->cx; ++x)
            alphas.push_back(bits[(static_cast<size_t>(size->cy - 1 - row) * size->cx + x) * 4 + 3]);
    (*g_alphas)[hwnd] = alphas;
    (*g_sizes)[hwnd] = CSize(size->cx, size->cy);
    return TRUE;
}

// Layered strips with the recorder, or none; the manager's own function comes back after.
struct LayeredScope {
    explicit LayeredScope(bool layered)
        : old(XTPShadowsManager()->SetUpdateLayeredWindow(layered ? RecordLayered : nullptr))
    {
        g_alphas = &alphas;
        g_sizes = &sizes;
    }
    ~LayeredScope()
    {
        XTPShadowsManager()->SetUpdateLayeredWindow(old);
        g_alphas = nullptr;
        g_sizes = nullptr;
    }
    XTPUpdateLayeredWindowProc old;
    std::map<HWND, std::vector<BYTE>> alphas;
    std::map<HWND, CSize> sizes;
};

BOOL InRegion(HWND strip, int x, int y)
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = ::GetWindowRgn(strip, region);
    const BOOL inside = kind == ERROR ? TRUE : ::PtInRegion(region, x, y);
    ::DeleteObject(region);
    return inside;
}

}  // namespace

TEST(CXTPShadowsManagerPopupTest, StripsRampFollowAndGoWithTheirPopup)
{
    PaintManagerScope paint;
    CXTPPaintManager::SetTheme(0);
    CXTPShadowsManager* manager = XTPShadowsManager();
    ASSERT_NE(manager, nullptr);
    LayeredScope layered(true);
    auto popup = std::make_unique<PlainPopup>(CRect(100, 100, 250, 220));
    const HWND window = popup->GetSafeHwnd();
    manager->CreateShadows(nullptr, window, ScreenRect(window), CRect(0, 0, 0, 0));
    auto strips = manager->GetShadows(window);
    ASSERT_EQ(strips.size(), 2u);
    CXTPShadowsManager::CShadowWnd* bottom = strips[0];
    CXTPShadowsManager::CShadowWnd* right = strips[1];
    EXPECT_TRUE(bottom->m_horizontal);
    EXPECT_TRUE(bottom->m_theme);
    EXPECT_EQ(ScreenRect(bottom->GetSafeHwnd()), CRect(104, 220, 254, 224));
    EXPECT_EQ(ScreenRect(right->GetSafeHwnd()), CRect(250, 104, 254, 220));
    EXPECT_TRUE(::GetWindowLongA(right->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(::GetWindowLongA(right->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(::IsWindowVisible(right->GetSafeHwnd()));
    EXPECT_EQ(::SendMessageA(right->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(252, 150)),
              HTTRANSPARENT);

    // The image handed over: the theme's ramp, row by row from the top.
    ASSERT_EQ(layered.sizes[right->GetSafeHwnd()], CSize(4, 116));
    const std::vector<BYTE>& ramp = layered.alphas[right->GetSafeHwnd()];
    ASSERT_EQ(ramp.size(), 4u * 116);
    for (int y : {0, 3, 50, 115})
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(ramp[static_cast<size_t>(y) * 4 + x],
                      XTPPopupShadowPixel(FALSE, TRUE, x, y, 4, 116, 0) >> 24);
        }
    const std::vector<BYTE>& band = layered.alphas[bottom->GetSafeHwnd()];
    ASSERT_EQ(band.size(), 150u * 4);
    EXPECT_EQ(band[3 * 150 + 75], 15);      // outermost row of the middle
    EXPECT_EQ(band[0 * 150 + 75], 60);      // next to the popup

    popup->ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(bottom->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(right->GetSafeHwnd()));
    popup->ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(::IsWindowVisible(right->GetSafeHwnd()));
    popup.reset();
    EXPECT_TRUE(manager->GetShadows(window).empty());
    EXPECT_TRUE(manager->m_shadows.empty());
}

TEST(CXTPShadowsManagerPopupTest, SubmenuStripsJoinAndEveryPopupIsCutOut)
{
    PaintManagerScope paint;
    CXTPPaintManager::SetTheme(0);
    CXTPShadowsManager* manager = XTPShadowsManager();
    LayeredScope layered(true);
    auto parent = std::make_unique<PlainPopup>(CRect(100, 100, 200, 300));
    const HWND p = parent->GetSafeHwnd();
    manager->CreateShadows(nullptr, p, ScreenRect(p), CRect(0, 0, 0, 0));
    // A submenu one pixel over the parent's right edge, ending above its bottom.
    auto sub = std::make_unique<PlainPopup>(CRect(199, 150, 300, 250));
    const HWND s = sub->GetSafeHwnd();
    manager->CreateShadows(nullptr, s, ScreenRect(s), CRect(0, 0, 0, 0));
    auto subStrips = manager->GetShadows(s);
    ASSERT_EQ(subStrips.size(), 2u);
    const CRect joined = ScreenRect(subStrips[0]->GetSafeHwnd());
    EXPECT_EQ(joined, CRect(203 - 9, 250, 304, 254));
    // The joined part under the parent's own strip column is not cut; the part over the parent
    // popup is.
    EXPECT_TRUE(InRegion(subStrips[0]->GetSafeHwnd(), 200 - joined.left, 1));
    EXPECT_FALSE(InRegion(subStrips[0]->GetSafeHwnd(), 198 - joined.left, 1));

    // A strip lying over two popups loses both parts, not only the last one cut.
    auto third = std::make_unique<PlainPopup>(CRect(400, 400, 500, 500));
    auto left = std::make_unique<PlainPopup>(CRect(420, 490, 450, 560));
    auto rightOne = std::make_unique<PlainPopup>(CRect(470, 490, 480, 560));
    manager->CreateShadows(nullptr, left->GetSafeHwnd(), ScreenRect(left->GetSafeHwnd()),
                           CRect(0, 0, 0, 0));
    manager->CreateShadows(nullptr, rightOne->GetSafeHwnd(), ScreenRect(rightOne->GetSafeHwnd()),
                           CRect(0, 0, 0, 0));
    const HWND t = third->GetSafeHwnd();
    manager->CreateShadows(nullptr, t, ScreenRect(t), CRect(0, 0, 0, 0));
    HWND strip = manager->GetShadows(t)[0]->GetSafeHwnd();  // (404, 500)-(504, 504)
    const CRect r = ScreenRect(strip);
    EXPECT_FALSE(InRegion(strip, 430 - r.left, 1));
    EXPECT_FALSE(InRegion(strip, 475 - r.left, 1));
    EXPECT_TRUE(InRegion(strip, 460 - r.left, 1));
    EXPECT_TRUE(InRegion(strip, 490 - r.left, 1));
}

TEST(CXTPShadowsManagerPopupTest, ExclusionIsCutOnlyForThemeShadowsAndPlainStripsAreThin)
{
    PaintManagerScope paint;
    CXTPPaintManager::SetTheme(1);  // classic: no theme shadows
    CXTPShadowsManager* manager = XTPShadowsManager();
    LayeredScope none(false);
    EXPECT_FALSE(manager->IsAlphaShadow());
    auto popup = std::make_unique<PlainPopup>(CRect(100, 100, 200, 200));
    const HWND w = popup->GetSafeHwnd();
    manager->CreateShadows(nullptr, w, ScreenRect(w), CRect(100, 195, 150, 205));
    auto strips = manager->GetShadows(w);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_FALSE(strips[0]->m_theme);
    EXPECT_EQ(ScreenRect(strips[0]->GetSafeHwnd()), CRect(102, 200, 202, 202));
    EXPECT_FALSE(::GetWindowLongA(strips[0]->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(InRegion(strips[0]->GetSafeHwnd(), 10, 1));  // not cut: no theme
    // Painted in the shadow colour of the colour table.
    auto shot = CaptureClient(strips[0]->GetSafeHwnd());
    EXPECT_EQ(shot->Pixel(50, 1), GetXtremeColor(COLOR_BTNSHADOW));
    popup.reset();

    CXTPPaintManager::SetTheme(0);
    auto flat = std::make_unique<PlainPopup>(CRect(100, 100, 200, 200));
    const HWND f = flat->GetSafeHwnd();
    manager->CreateShadows(nullptr, f, ScreenRect(f), CRect(100, 195, 150, 205));
    HWND cut = manager->GetShadows(f)[0]->GetSafeHwnd();
    EXPECT_FALSE(InRegion(cut, 10, 1));
    EXPECT_TRUE(InRegion(cut, 60, 1));
}
