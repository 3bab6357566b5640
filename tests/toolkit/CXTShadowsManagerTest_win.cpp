// Classic shadows under Wine: where the strips go, what they show on the screen, the cut-out
// for the button, following a move and reuse after closing.
#include "toolkit/common/CXTColorPopup.h"
#include "toolkit/common/CXTShadowsManager.h"

#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A window of one flat colour, visible as soon as it is constructed, so the tests know what the
// screen holds before a shadow falls on it.
class PlainPopup : public CWnd {
public:
    PlainPopup(const RECT& r, COLORREF fill) : m_fill(fill)
    {
        CreateEx(WS_EX_TOOLWINDOW, DefaultClassName(), "", WS_POPUP | WS_VISIBLE, r, nullptr, 0);
    }
    ~PlainPopup() override
    {
        // A test may have destroyed the window already, in which case the handle is null and there
        // is nothing left to do.
        if (m_hWnd)
            DestroyWindow();
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            // BeginPaint also validates the update region; without it Windows would keep sending
            // WM_PAINT.
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            HBRUSH brush = ::CreateSolidBrush(m_fill);
            ::FillRect(dc, &ps.rcPaint, brush);
            ::DeleteObject(brush);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    COLORREF m_fill;
};

// Gives screen coordinates, the same ones ScreenPixel takes.
CRect WindowRect(CWnd* w)
{
    CRect r;
    ::GetWindowRect(w->GetSafeHwnd(), &r);
    return r;
}

COLORREF ScreenPixel(int x, int y)
{
    // The DC of the whole screen sees what all windows show together, so a strip is read along
    // with what it darkens.
    HDC screen = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return c;
}

// Screen-copy shadows (no layered windows) so the darkened screen can be read back.
struct ScreenCopyScope {
    // The setter returns the previous function. Putting it back in the destructor restores it even
    // when an ASSERT leaves the test early, and the layered test relies on it being there.
    ScreenCopyScope() : old(XTShadowsManager()->SetUpdateLayeredWindow(nullptr)) {}
    ~ScreenCopyScope() { XTShadowsManager()->SetUpdateLayeredWindow(old); }
    XTUpdateLayeredWindowProc old;
};

}  // namespace

TEST(CXTShadowsManagerTest, StripsDarkenTheScreenFollowAndAreReused)
{
    CXTShadowsManager* manager = XTShadowsManager();
    ASSERT_NE(manager, nullptr);
    // The manager is shared by all tests, so strips still in use from an earlier one must be gone
    // before m_inUse is counted or indexed.
    PumpUntil([&] { return manager->m_inUse.empty(); }, 2000);
    ScreenCopyScope copy;
    // White under the strips makes each expected value simply 255 minus the darkening.
    PlainPopup backdrop(CRect(0, 0, 400, 400), RGB(255, 255, 255));
    PumpPending();
    // On the heap so that the popup can be closed in the middle of the test.
    auto popup = std::make_unique<PlainPopup>(CRect(100, 100, 250, 220), RGB(0, 0, 255));
    PumpPending();
    // Overlaps the left end of the bottom strip, from x 104 to 130, and does not touch the right
    // strip.
    const CRect exclude(90, 200, 130, 260);
    manager->CreatePopupShadows(popup->GetSafeHwnd(), exclude);
    ASSERT_EQ(manager->m_inUse.size(), 2u);
    CXTShadowWnd* bottom = manager->m_inUse[0];
    CXTShadowWnd* right = manager->m_inUse[1];
    EXPECT_TRUE(bottom->m_bottom);
    EXPECT_EQ(bottom->m_depth, 4);
    // The strips are shifted by the depth of 4: the bottom one runs from 100 + 4 to 250 + 4 and
    // takes the corner, so the right one stops at the popup's lower edge, 220, and the two do not
    // overlap.
    EXPECT_EQ(WindowRect(bottom), CRect(104, 220, 254, 224));
    EXPECT_EQ(WindowRect(right), CRect(250, 104, 254, 220));
    // HTTRANSPARENT lets the mouse through to the window below, so a strip does not swallow
    // clicks.
    EXPECT_EQ(::SendMessageA(*bottom, WM_NCHITTEST, 0, MAKELPARAM(150, 221)), HTTRANSPARENT);

    // The strips need not be visible when CreatePopupShadows returns. They must be shown and
    // painted before pixels are read, or the plain backdrop would be measured.
    PumpUntil([&] { return ::IsWindowVisible(*bottom) && ::IsWindowVisible(*right); }, 2000);
    ::UpdateWindow(*bottom);
    ::UpdateWindow(*right);
    struct Case {
        int x, y, value;
    };
    // The darkening starts at 60 next to the popup and drops by 15 for each pixel outwards: 60,
    // 45, 30, 15. Along the last four pixels of a strip's free end it is scaled by 4/5 down to
    // 1/5, so at y 220 x 250 gives 60 * 4/5 = 48 and x 253 gives 60 * 1/5 = 12.
    const Case cases[] = {
        {150, 220, 255 - 60}, {150, 221, 255 - 45}, {150, 223, 255 - 15},  // band
        {253, 220, 255 - 12}, {250, 220, 255 - 48},                          // right end ramp
        {251, 150, 255 - 45}, {250, 104, 255 - 12}, {250, 107, 255 - 48},    // right strip
        {110, 221, 255},  // the cut-out over the button stays clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const COLORREF px = ScreenPixel(c.x, c.y);
        EXPECT_EQ(GetRValue(px), c.value);
        EXPECT_EQ(GetBValue(px), c.value);
    }

    // Moving the popup moves both strips after the move.
    ::SetWindowPos(*popup, nullptr, 120, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The strips follow through messages, so the test pumps until the left edge reaches 120 + 4.
    PumpUntil([&] { return WindowRect(bottom).left == 124; }, 2000);
    EXPECT_EQ(WindowRect(bottom), CRect(124, 220, 274, 224));
    EXPECT_EQ(WindowRect(right), CRect(270, 104, 274, 220));

    // Closing hides them into the pool; the next popup gets the same windows.
    const HWND bottomWindow = *bottom, rightWindow = *right;
    popup.reset();
    // The manager lets go of the strips only as messages are handled, so the pool is looked at
    // after m_inUse has emptied.
    PumpUntil([&] { return manager->m_inUse.empty(); }, 2000);
    EXPECT_EQ(manager->m_pool.size(), 2u);
    EXPECT_FALSE(::IsWindowVisible(bottomWindow));
    PlainPopup next(CRect(10, 10, 60, 60), RGB(0, 0, 255));
    manager->CreatePopupShadows(next.GetSafeHwnd(), CRect(0, 0, 0, 0));
    ASSERT_EQ(manager->m_inUse.size(), 2u);
    // Order matters as well as identity: the former bottom window must come back as the bottom
    // strip.
    EXPECT_EQ(manager->m_inUse[0]->GetSafeHwnd(), bottomWindow);
    EXPECT_EQ(manager->m_inUse[1]->GetSafeHwnd(), rightWindow);
    EXPECT_EQ(WindowRect(manager->m_inUse[0]), CRect(14, 60, 64, 64));
    // Destroyed by hand so that the strips can be pumped back before the test ends; the destructor
    // then finds no window.
    next.DestroyWindow();
    PumpUntil([&] { return manager->m_inUse.empty(); }, 2000);
}

TEST(CXTShadowsManagerTest, LayeredStripsAndTheFlatPopup)
{
    CXTShadowsManager* manager = XTShadowsManager();
    ASSERT_NE(manager->GetUpdateLayeredWindow(), nullptr);
    PumpUntil([&] { return manager->m_inUse.empty(); }, 2000);
    // The flat look asks for two shadows that leave the button clear; the classic look none.
    for (int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        CXTThemeManager* themes = CXTThemeManager::Instance();
        themes->m_theme = theme;
        auto* f = themes->GetDefaultFactory(RUNTIME_CLASS(CXTColorSelectorCtrlThemeFactory));
        // The factory holds on to the theme object it has made. Dropping it after changing the
        // number keeps the previous round's look out of this one, and the null keeps the pointer
        // from dangling.
        delete f->m_currentTheme;
        f->m_currentTheme = nullptr;
        CWnd owner;
        owner.CreateEx(0, CWnd::DefaultClassName(), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        auto* popup = new CXTColorPopup(TRUE, 0);
        ASSERT_TRUE(popup->Create(CRect(100, 100, 130, 120), &owner, 6, 0, 0));
        const HWND hwnd = popup->GetSafeHwnd();
        EXPECT_EQ(manager->m_inUse.size(), theme ? 2u : 0u);
        if (theme) {
            EXPECT_TRUE(manager->m_inUse[0]->m_layered);
            EXPECT_TRUE(::GetWindowLongA(*manager->m_inUse[0], GWL_EXSTYLE) & WS_EX_LAYERED);
            // The button rectangle given to Create must arrive unchanged as the area to leave
            // clear.
            EXPECT_EQ(manager->m_inUse[0]->m_exclude, CRect(100, 100, 130, 120));
            CRect window;
            ASSERT_TRUE(::GetWindowRect(hwnd, &window));
            // Picked by its flag, so this check does not depend on the order of the strips.
            CXTShadowWnd* bottom = manager->m_inUse[0]->m_bottom ? manager->m_inUse[0]
                                                                 : manager->m_inUse[1];
            EXPECT_EQ(WindowRect(bottom),
                      CRect(window.left + 4, window.bottom, window.right + 4, window.bottom + 4));
        }
        ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
        PumpUntil([&] { return manager->m_inUse.empty(); }, 2000);
        // PumpUntil may also end by running out of time, so the result is checked again.
        EXPECT_TRUE(manager->m_inUse.empty());
        owner.DestroyWindow();
        // The theme manager is shared, so the number and the theme object are reset for whatever
        // test runs next.
        themes->m_theme = 0;
        delete f->m_currentTheme;
        f->m_currentTheme = nullptr;
    }
}
