// A drag with translucent previews and docking stickers: the layered previews at alpha 100,
// the sticker windows and their shapes, keeping and recreating them, the cross without a
// centre over the view, and a drop on an edge sticker.
#include "tests/toolkit/DockingFrameSite.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include "toolkit/docking/CXTPDockingPaneContext.h"
#include "toolkit/docking/CXTPTabManagerItem.h"
#include "toolkit/docking/XTPDockingStickers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Runs until PeekMessage finds the queue empty, so it returns at once when nothing is waiting. A
// button press dispatched here may start the drag's own loop, which then takes the remaining
// posted messages before this loop goes on.
void PumpStickerQueue()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The casts to short keep the sign of coordinates left of or above the client area: (-5, 20)
// travels as the words 0xFFFB and 0x0014. Values outside -32768 to 32767 would wrap.
LPARAM PackStickerPoint(CPoint p)
{
    return MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y));
}

// A hidden window whose posted message runs the next check inside the drag's own loop.
class StickerProbe {
public:
    StickerProbe()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &StickerProbe::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZelimStickerProbe";
        ::RegisterClassA(&wc);
        // A message-only window is never shown and gets no mouse input, so it cannot disturb the
        // drag. Its user data is set after creation, which is enough because Proc reads it for
        // WM_APP alone.
        m_hwnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~StickerProbe() { ::DestroyWindow(m_hwnd); }
    // The window keeps the address of this object, so a copy would share a handle that its
    // destructor also destroys.
    StickerProbe(const StickerProbe&) = delete;
    StickerProbe& operator=(const StickerProbe&) = delete;

    // The check's index travels in wParam, not its address, because a growing vector moves its
    // functions. Checks therefore have to be posted before they start to run: a check that called
    // Post could move the function being executed. What a check captures by reference must live
    // until the queue is pumped.
    void Post(std::function<void()> check)
    {
        m_checks.push_back(std::move(check));
        ::PostMessageA(m_hwnd, WM_APP, m_checks.size() - 1, 0);
    }
    int Ran() const { return m_ran; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_APP) {
            auto* self = reinterpret_cast<StickerProbe*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            self->m_checks[wParam]();
            // Counted after the check returns. A failed ASSERT inside a check leaves only that
            // lambda, so the check still counts as run.
            ++self->m_ran;
            return 0;
        }
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    HWND m_hwnd = nullptr;
    std::vector<std::function<void()>> m_checks;
    int m_ran = 0;
};

// Gives 0 when the window is not layered or has no alpha set, so such a window cannot pass for one
// at alpha 100.
BYTE AlphaOf(HWND hwnd)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    if (!::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 0;
    return alpha;
}

void ExpectLayeredPreview(CWnd& wnd, const CRect& expected)
{
    // A failed ASSERT leaves only this helper; the calling check carries on with its next line.
    ASSERT_TRUE(::IsWindow(wnd.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(wnd.GetSafeHwnd()));
    const LONG_PTR ex = ::GetWindowLongPtrA(wnd.GetSafeHwnd(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_EQ(AlphaOf(wnd.GetSafeHwnd()), 100);
    CRect actual;
    ::GetWindowRect(wnd.GetSafeHwnd(), &actual);
    EXPECT_EQ(actual, expected);
}

// Whether the sticker window's shape holds the point given in window coordinates.
bool ShapeHolds(HWND sticker, int x, int y)
{
    // GetWindowRgn copies the shape into a region that must already exist. It returns ERROR for a
    // window without a shape, which counts here as not holding the point.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = ::GetWindowRgn(sticker, region);
    const bool holds = kind != ERROR && ::PtInRegion(region, x, y);
    ::DeleteObject(region);
    return holds;
}

// The bounding box ignores cut corners, so it checks the shape's extent while ShapeHolds checks
// its corners.
CRect ShapeBox(HWND sticker)
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    CRect box;
    if (::GetWindowRgn(sticker, region) != ERROR)
        ::GetRgnBox(region, &box);
    ::DeleteObject(region);
    return box;
}

CRect WindowRectOf(HWND hwnd)
{
    CRect rect;
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

}  // namespace

TEST(CXTPDockingPaneStickersTest, TranslucentDragWithStickersDocksAtAnEdgeSticker)
{
    DockingFrameSite site(true);
    const CRect paneRect(0, 0, 160, 120);
    CXTPDockingPane* left = site.manager.CreatePane(253, paneRect, kDockLeft);
    CXTPDockingPane* right = site.manager.CreatePane(254, paneRect, kDockRight);
    CXTPDockingPane* second = site.manager.CreatePane(255, paneRect, kDockLeft);
    // The left container gets two panes, so dragging one tab out leaves the other pane behind in
    // it.
    site.manager.AttachToContainer(second, left);
    site.manager.ShowPane(left);
    site.Idle();
    site.manager.SetTranslucentDrag(TRUE);
    site.manager.SetStickers(TRUE);
    // Every pending layout done before the rectangles are taken.
    PumpStickerQueue();
    site.RecalcLayout();
    site.Idle();
    PumpStickerQueue();

    CXTPDockingPaneContext* context = site.manager.GetDockingContext();
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(left);
    CXTPDockingPaneTabbedContainer* rightBox = TabbedOf(right);
    CXTPDockingPaneBase* top = site.manager.GetCurrentLayout()->GetTopContainer();
    CXTPDockingPaneBase* client = site.manager.GetCurrentLayout()->GetClient();
    ASSERT_TRUE(tabs && rightBox && top && client);
    // These rectangles are taken once and compared in checks that run much later, which is why the
    // layout has to be settled first.
    const CRect rightRect = WindowRectOf(rightBox->GetSafeHwnd());
    const CRect topRect = top->GetWindowRect();
    const CRect clientRect = client->GetWindowRect();
    const HWND siteHwnd = site.GetSafeHwnd();
    // Takes a screen point and posts it in the site's client coordinates. Posting rather than
    // sending keeps each move in line with the checks queued around it.
    auto move = [&](CPoint screen) {
        CPoint p = screen;
        ::ScreenToClient(siteHwnd, &p);
        ::PostMessageA(siteHwnd, WM_MOUSEMOVE, MK_LBUTTON, PackStickerPoint(p));
    };

    StickerProbe probe;
    CXTPDockingPane* dragged = tabs->GetPaneAt(0);
    // The press and the first move go to the tab container's window in its own client coordinates;
    // the later moves go to the site window.
    const HWND tabsHwnd = tabs->GetSafeHwnd();
    CRect body;
    tabs->GetClientRect(&body);
    ::PostMessageA(tabsHwnd, WM_LBUTTONDOWN, MK_LBUTTON,
                   PackStickerPoint(tabs->GetItem(0)->GetRect().CenterPoint()));
    ::PostMessageA(tabsHwnd, WM_MOUSEMOVE, MK_LBUTTON, PackStickerPoint(body.CenterPoint()));

    // Over the right container's centre: the cross with a centre there, the four edge
    // stickers, and the centre part attaches, previewed as a shortened window and a tab.
    const CRect cross(XTPStickerCrossRect(rightRect));
    // Handles are kept rather than sticker objects, so IsWindow can still be asked about them once
    // the stickers have been destroyed.
    std::vector<HWND> firstStickers;
    move(rightRect.CenterPoint());
    // Queued right behind its move, so it sees the state that move left and runs before the next
    // one is handled.
    probe.Post([&] {
        EXPECT_TRUE(context->IsTranslucent());
        EXPECT_TRUE(context->IsUseStickers());
        EXPECT_FALSE(context->IsDesktopHeld());
        EXPECT_EQ(context->GetStickerTarget(), rightBox);
        EXPECT_EQ(context->GetStickerTargetRect(), rightRect);
        EXPECT_EQ(WindowRectOf(rightBox->GetSafeHwnd()), rightRect);
        const auto& stickers = context->GetStickers();
        ASSERT_EQ(stickers.size(), 5u);
        EXPECT_EQ(stickers[0]->GetKind(), kStickerCrossWithCentre);
        EXPECT_EQ(WindowRectOf(stickers[0]->GetSafeHwnd()), cross);
        RECT edges[4];
        XTPEdgeStickerRects(topRect, edges);
        // The same order as the rectangles from XTPEdgeStickerRects. Index 0 of the sticker list
        // is the cross, so edge i is sticker i + 1 and the bottom one is sticker 3.
        const int kinds[4] = {kStickerTop, kStickerLeft, kStickerBottom, kStickerRight};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stickers[i + 1]->GetKind(), kinds[i]);
            EXPECT_EQ(WindowRectOf(stickers[i + 1]->GetSafeHwnd()), CRect(edges[i]));
            EXPECT_TRUE(::IsWindowVisible(stickers[i + 1]->GetSafeHwnd()));
        }
        for (const auto* s : stickers)
            firstStickers.push_back(s->GetSafeHwnd());
        // Shapes: the cross spans 93 x 93 but not its corners; an edge sticker its sprite's
        // box without the rounded corners.
        const HWND crossHwnd = stickers[0]->GetSafeHwnd();
        EXPECT_EQ(ShapeBox(crossHwnd), CRect(0, 0, 93, 93));
        EXPECT_TRUE(ShapeHolds(crossHwnd, 46, 46));
        EXPECT_TRUE(ShapeHolds(crossHwnd, 46, 5));
        EXPECT_FALSE(ShapeHolds(crossHwnd, 5, 5));
        EXPECT_FALSE(ShapeHolds(crossHwnd, 88, 88));
        const HWND topSticker = stickers[1]->GetSafeHwnd();
        EXPECT_EQ(ShapeBox(topSticker), CRect(0, 0, 43, 30));
        EXPECT_TRUE(ShapeHolds(topSticker, 21, 15));
        EXPECT_FALSE(ShapeHolds(topSticker, 0, 0));
        EXPECT_FALSE(ShapeHolds(topSticker, 42, 29));

        EXPECT_EQ(stickers[0]->GetHighlighted(), kStickerCentre);
        EXPECT_EQ(context->GetTarget(), rightBox);
        EXPECT_TRUE(context->IsAttach());
        // The height of the previewed tab: 20 pixels, or half the container when that is less. A
        // container 300 high gives 20, one 30 high gives 15. The main preview ends that far above
        // the bottom and the tab fills the gap, 5 pixels in and at most 50 wide.
        const int e = std::min(rightRect.Height() / 2, 20);
        ExpectLayeredPreview(context->GetPreviewWnd(),
                             CRect(rightRect.left, rightRect.top, rightRect.right, rightRect.bottom - e));
        ExpectLayeredPreview(context->GetTabPreviewWnd(),
                             CRect(rightRect.left + 5, rightRect.bottom - e,
                                   rightRect.left + 5 + std::min(rightRect.Width() - 5, 50), rightRect.bottom));
        // Frozen mid-drag, for the screenshot script (nothing without its folder).
        for (const auto* s : stickers)
            ::UpdateWindow(s->GetSafeHwnd());
        ::UpdateWindow(context->GetPreviewWnd().GetSafeHwnd());
        ::UpdateWindow(context->GetTabPreviewWnd().GetSafeHwnd());
        // Windows delivers WM_PAINT only after posted messages, and the rest of the drag is still
        // waiting in the queue. The UpdateWindow calls above paint the windows now, so that the
        // picture shows them.
        SaveScreenshot(siteHwnd, "docking-sticker-drag");
    });

    // A few pixels on, still in the same container: the same sticker windows.
    move(rightRect.CenterPoint() + CSize(6, 3));
    probe.Post([&] {
        ASSERT_EQ(context->GetStickers().size(), firstStickers.size());
        for (size_t i = 0; i < firstStickers.size(); ++i)
            EXPECT_EQ(context->GetStickers()[i]->GetSafeHwnd(), firstStickers[i]);
    });

    // On the cross's top arrow: dock above the right container, the tab preview gone.
    move(CPoint(cross.left + 46, cross.top + 12));
    probe.Post([&] {
        ASSERT_FALSE(context->GetStickers().empty());
        EXPECT_EQ(context->GetStickers()[0]->GetHighlighted(), kStickerTop);
        EXPECT_EQ(context->GetTarget(), rightBox);
        EXPECT_FALSE(context->IsAttach());
        EXPECT_EQ(context->GetDirection(), kDockTop);
        CRect docking;
        // The expected rectangle comes from the manager's own docking calculation, so the preview
        // is held to the place it computes and not to fixed numbers.
        site.manager.GetDockingRect(docking, dragged, kDockTop, rightBox);
        EXPECT_EQ(context->GetTargetRect(), docking);
        ExpectLayeredPreview(context->GetPreviewWnd(), docking);
        EXPECT_EQ(context->GetTabPreviewWnd().GetSafeHwnd(), nullptr);
    });

    // Over the view: another centre, so new windows; the cross has no centre part, and its
    // middle answers nothing.
    move(clientRect.CenterPoint());
    probe.Post([&] {
        EXPECT_EQ(context->GetStickerTarget(), client);
        const auto& stickers = context->GetStickers();
        ASSERT_EQ(stickers.size(), 5u);
        EXPECT_EQ(stickers[0]->GetKind(), kStickerCross);
        EXPECT_EQ(WindowRectOf(stickers[0]->GetSafeHwnd()), CRect(XTPStickerCrossRect(clientRect)));
        // A new centre rebuilds the stickers, so the old cross handle must be dead by now, unlike
        // after the short move above.
        EXPECT_FALSE(::IsWindow(firstStickers[0]));
        EXPECT_EQ(stickers[0]->GetHighlighted(), 0);
        EXPECT_EQ(stickers[0]->HitTest(clientRect.CenterPoint()), 0);
        EXPECT_EQ(context->GetTarget(), nullptr);
        EXPECT_FALSE(context->IsAttach());
    });

    // On the docking area's bottom edge sticker (over the view, away from its cross), then
    // the drop.
    RECT edges[4];
    XTPEdgeStickerRects(topRect, edges);
    const CRect bottomSticker(edges[2]);
    // Twelve pixels below the sticker's top edge and centred across it, the same depth as the
    // probe on the cross's top arrow.
    const CPoint onBottom(bottomSticker.CenterPoint().x, bottomSticker.top + 12);
    move(onBottom);
    probe.Post([&] {
        const auto& stickers = context->GetStickers();
        ASSERT_EQ(stickers.size(), 5u);
        EXPECT_EQ(stickers[0]->GetHighlighted(), 0);
        EXPECT_EQ(stickers[3]->GetKind(), kStickerBottom);
        EXPECT_EQ(stickers[3]->GetHighlighted(), kStickerBottom);
        EXPECT_EQ(context->GetTarget(), top);
        EXPECT_EQ(context->GetDirection(), kDockBottom);
    });
    CPoint drop = onBottom;
    ::ScreenToClient(siteHwnd, &drop);
    ::PostMessageA(siteHwnd, WM_LBUTTONUP, 0, PackStickerPoint(drop));
    // Everything posted since the button press happens inside this call, the checks and the drop
    // included. Until here nothing of the drag has run.
    PumpStickerQueue();
    // One for each Post above; a smaller number means a check was never reached and its
    // expectations prove nothing.
    EXPECT_EQ(probe.Ran(), 5);
    EXPECT_EQ(::GetCapture(), nullptr);

    // The preview windows and stickers are gone; the pane spans the bottom of everything.
    EXPECT_EQ(context->GetPreviewWnd().GetSafeHwnd(), nullptr);
    EXPECT_EQ(context->GetTabPreviewWnd().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(context->GetStickers().empty());
    for (HWND old : firstStickers)
        EXPECT_FALSE(::IsWindow(old));
    site.Idle();
    CXTPDockingPaneTabbedContainer* docked = TabbedOf(dragged);
    ASSERT_TRUE(docked);
    EXPECT_NE(docked, tabs);
    EXPECT_EQ(docked->GetContainer(), site.manager.GetCurrentLayout()->GetTopContainer());
    const CRect dockedRect = WindowRectOf(docked->GetSafeHwnd());
    const CRect area = site.manager.GetCurrentLayout()->GetTopContainer()->GetWindowRect();
    EXPECT_EQ(dockedRect.left, area.left);
    EXPECT_EQ(dockedRect.right, area.right);
    EXPECT_EQ(dockedRect.bottom, area.bottom);
    // Greater than bottom - 1 means at or below the right container's lower edge: with a bottom of
    // 300 the docked pane may start at 300 or later.
    EXPECT_GT(dockedRect.top, WindowRectOf(rightBox->GetSafeHwnd()).bottom - 1);
}
