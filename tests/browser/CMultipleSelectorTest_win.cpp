// The thumbnail list and the layer list as windows: pop-out pixels, the filter's notifications,
// a drop from the effects library onto the layer list, and reordering by drag.
#include "tests/browser/BrowserWinSupport.h"
#include "browser/windows/CMultipleSelector.h"
#include "browser/windows/CMultipleSelectorLayers.h"
#include "tests/browser/ListWinFixture.h"

#include <gtest/gtest.h>

TEST(CMultipleSelectorWinTest, PopOutGrowsOneThenTwoPixelsWithItsShadow)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 260));
    f.list.m_list.m_columns = 3;
    f.Create();
    for (const char* name : {"Natural", "Vivid", "Dramatic", "Soft"})
        f.list.AddItem(nullptr, name, "", name, 0, FALSE);
    f.list.SetCurSel(1);
    auto g = f.list.Geometry();
    const CRect cell(f.list.m_list.CellRect(g, 1));
    f.list.HideSelection();
    auto plain = CaptureClient(f.list.m_hWnd);
    f.list.m_list.m_popOutShown = 1;
    for (int growth : {1, 2}) {
        SCOPED_TRACE(growth);
        f.list.m_list.m_popOutStep = growth;
        auto shot = CaptureClient(f.list.m_hWnd);
        EXPECT_EQ(RGB(64, 64, 64), shot->Pixel(cell.left - growth, cell.top + 20));
        // A short list never runs the rubber band, which would starve the pop-out timer.
        EXPECT_FALSE(f.list.m_list.OutOfRange());
        EXPECT_EQ(plain->Pixel(cell.left - growth - 1, cell.top + 20), shot->Pixel(cell.left - growth - 1, cell.top + 20));
        // The shadow, 2 x growth + 1 wide, below the grown cell; untouched past it.
        const int shadow = SelectorListModel::PopOutShadow(growth);
        const int x = cell.left + 40, below = cell.bottom + growth;
        EXPECT_LT(GetGValue(shot->Pixel(x, below)), GetGValue(plain->Pixel(x, below)) * 6 / 10);
        EXPECT_EQ(plain->Pixel(x, below + shadow), shot->Pixel(x, below + shadow)) << shadow;
    }
    // From growth 0 the pop-out timer grows it by itself.
    f.list.m_list.m_popOutStep = 0;
    f.list.RedrawNow();
    EXPECT_TRUE(PumpUntil([&] { return f.list.m_list.m_popOutStep >= 2; }, 2000))
        << f.list.m_list.m_popOutStep;
}

TEST(CMultipleSelectorWinTest, UnderAFilterNotificationsCarryItemIndices)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 260));
    f.list.m_list.m_columns = 3;
    f.Create();
    for (const char* name : {"Natural", "Vivid", "Abstract", "Grunge"})
        f.list.AddItem(nullptr, name, "", name, 0, FALSE);
    f.list.SetFocus();
    for (UINT key : {UINT('G'), UINT('R')}) {
        MSG msg{f.list.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(f.list.PreTranslateMessage(&msg));
    }
    ASSERT_EQ(1u, f.list.m_list.m_filter.size());
    f.parent.notes.clear();
    auto g = f.list.Geometry();
    const CRect first(f.list.m_list.CellRect(g, 0));
    f.Click(first.left + 20, first.top + 20);
    ASSERT_EQ(std::vector<int>({8}), f.parent.Codes(WM_HSCROLL));
    EXPECT_EQ(3, f.parent.notes[0].Value());   // Grunge's item index
    EXPECT_EQ(0, f.list.GetCurSel());          // its view position
}

TEST(CMultipleSelectorWinTest, LibraryDropOnTheLayerListSendsOneDropBetweenCodesFiveAndEight)
{
    NotificationRecorder pane(600, 400);
    CWnd libraryPlace, layersPlace;
    libraryPlace.CreateEx(0, "STATIC", "", WS_CHILD, CRect(10, 10, 200, 300), &pane, 1);
    layersPlace.CreateEx(0, "STATIC", "", WS_CHILD, CRect(250, 10, 550, 300), &pane, 2);
    CMultipleSelectorLayers layers;
    layers.m_layers.m_acceptDrops = 1;
    layers.CreateInPlace(&pane, &layersPlace);
    for (const char* name : {"Vignette", "Curves", "Base"})
        layers.AddItem(nullptr, name, "", "", 0, FALSE);
    CMultipleSelector library;
    library.m_list.m_columns = 1;
    library.m_list.m_fixedRows = 1;
    library.m_list.m_fixedRowHeight = 25;
    library.m_list.m_flat = 1;
    library.m_list.m_dragEnabled = 1;
    library.m_dropTarget = layers.m_hWnd;
    library.CreateInPlace(&pane, &libraryPlace);
    CISImageEx icon;
    icon.CreateSize(SIZE{20, 16}, 24);
    icon.Fill(RGB(200, 60, 60));
    library.AddItem(&icon, "Glow", "", "glow", 41, FALSE);
    library.AddItem(&icon, "Sepia", "", "sepia", 42, FALSE);
    pane.RedrawNow();
    PumpPending();
    pane.notes.clear();

    // Press on Sepia, move past the threshold (the drag begins), then over the layer list.
    ::SendMessageA(library.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 2 + 25 + 10));
    ::SendMessageA(library.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 2 + 25 + 10));
    CursorKeeper keeper;
    POINT over{100, 40};
    ::ClientToScreen(layers.m_hWnd, &over);
    ::SetCursorPos(over.x, over.y);
    POINT overInLibrary = over;
    ::ScreenToClient(library.m_hWnd, &overInLibrary);
    ::SendMessageA(library.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(overInLibrary.x, overInLibrary.y));
    EXPECT_EQ(42, layers.m_layers.m_lastDropped);
    EXPECT_GE(layers.m_layers.m_dropRow, 0);   // the drop gap shows
    ::SendMessageA(library.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(overInLibrary.x, overInLibrary.y));
    PumpPending();

    std::vector<std::pair<HWND, int>> sequence;
    for (const Notification& n : pane.notes)
        if (n.msg == WM_HSCROLL)
            sequence.emplace_back(HWND(n.lParam), n.Code());
    const std::vector<std::pair<HWND, int>> expected{
        {library.m_hWnd, 5}, {layers.m_hWnd, 2}, {library.m_hWnd, 8}};
    EXPECT_EQ(expected, sequence);
    EXPECT_EQ(1, layers.GetClickZone());
}

TEST(CMultipleSelectorWinTest, LayerRowDraggedBelowTheNextRowIsAPendingMove)
{
    ListFixture<CMultipleSelectorLayers> f(CRect(10, 10, 310, 260));
    f.Create();
    for (const char* name : {"Top", "Middle", "Base"})
        f.list.AddItem(nullptr, name, "", "", 0, FALSE);
    ::SendMessageA(f.list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 2 + 15));
    ::SendMessageA(f.list.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 2 + 25));
    ::SendMessageA(f.list.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 2 + 50));
    EXPECT_EQ(1, f.list.m_layers.m_reordering);
    EXPECT_EQ(2, f.list.m_layers.m_insertionRow);
    ::SendMessageA(f.list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(60, 2 + 50));
    PumpPending();
    ASSERT_TRUE(f.list.HasPendingMove());
    int source = -1, insertion = -1;
    f.list.GetPendingMove(source, insertion);
    EXPECT_EQ(0, source);
    EXPECT_EQ(2, insertion);
    EXPECT_EQ(std::vector<int>({8}), f.parent.Codes(WM_HSCROLL));
}

namespace {

// The leftmost x in row y with the colour, -1 when none.
int FirstX(const DibSurface& shot, int y, COLORREF colour)
{
    for (int x = 0; x < shot.width; ++x)
        if (shot.Pixel(x, y) == colour)
            return x;
    return -1;
}

// Whether dark (text) pixels lie in the rectangle.
bool HasDarkPixels(const DibSurface& shot, const CRect& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = shot.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200)
                return true;
        }
    return false;
}

// Sets the Ctrl key's state as GetKeyState reports it to this thread.
void SetCtrlState(bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

}  // namespace

TEST(CMultipleSelectorWinTest, AFlashedLayerShakesFivePixelsEachWayThenRests)
{
    ListFixture<CMultipleSelectorLayers> f(CRect(10, 10, 310, 260));
    f.Create();
    constexpr COLORREF kRed = RGB(220, 40, 40);
    CISImageEx picture;
    picture.CreateSize(SIZE{40, 20}, 24);
    picture.Fill(kRed);
    for (const char* name : {"Top", "Middle", "Base"})
        f.list.AddItem(&picture, name, "", "", 0, FALSE);
    f.list.SetCurSel(0);
    const int y = 2 + 30 + 15;   // the middle of row 1
    const int rest = FirstX(*CaptureClient(f.list.m_hWnd), y, kRed);
    ASSERT_GT(rest, 0);

    f.list.FlashItem(1);
    std::vector<int> shifts{FirstX(*CaptureClient(f.list.m_hWnd), y, kRed) - rest};
    // Each tick of the flash timer moves it to the other side.
    while (f.list.m_layers.m_flashTicks > 0) {
        const int ticks = f.list.m_layers.m_flashTicks;
        ASSERT_TRUE(PumpUntil([&] { return f.list.m_layers.m_flashTicks < ticks; }, 2000));
        shifts.push_back(FirstX(*CaptureClient(f.list.m_hWnd), y, kRed) - rest);
    }
    EXPECT_EQ(std::vector<int>({-5, 5, -5, 5, -5, 5, 0}), shifts);
    EXPECT_EQ(-1, f.list.m_layers.m_flashPosition);
    // Rows not flashed stay in place.
    EXPECT_EQ(rest, FirstX(*CaptureClient(f.list.m_hWnd), 2 + 15, kRed));
}

TEST(CMultipleSelectorWinTest, DropBandAtTheLastRowStretchesAndHintsAtCtrlPastThreeRows)
{
    ListFixture<CMultipleSelectorLayers> f(CRect(10, 10, 310, 310));
    f.list.m_layers.m_acceptDrops = 1;
    f.Create();
    for (const char* name : {"a", "b", "c", "d"})
        f.list.AddItem(nullptr, name, "", "", 0, FALSE);
    f.list.SetCurSel(0);
    CursorKeeper keeper;
    SetCtrlState(false);
    auto dragOverAt = [&](int y) {
        POINT at{150, y};
        ::ClientToScreen(f.list.m_hWnd, &at);
        ::SetCursorPos(at.x, at.y);
        ::SendMessageA(f.list.m_hWnd, WM_SELECTOR_DRAGOVER, 7, 0);
    };
    const int lastTop = 2 + 3 * 30;   // T of the last row
    // The band above the drop preview box (which sits around the pointer), right of the "+".
    const CRect hintArea(42, lastTop + 1, 250, lastTop + 58);
    struct Case {
        const char* name;
        int pointerY;
        bool hint;
    } cases[] = {{"band of 90 px: no hint", 167, false}, {"band of 91 px: the hint", 168, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragOverAt(c.pointerY);
        EXPECT_EQ(3, f.list.m_layers.m_dropRow);   // limited to the last row without Ctrl
        auto shot = CaptureClient(f.list.m_hWnd);
        const int r = std::min(255, (c.pointerY - lastTop) / 2 + 156);
        EXPECT_EQ(RGB(r, 124, 132), shot->Pixel(30, lastTop + 2)) << RgbText(shot->Pixel(30, lastTop + 2));
        EXPECT_EQ(c.hint, HasDarkPixels(*shot, hintArea));
    }

    // With Ctrl held below the last row: the "Bottom Layer" band one row below it.
    SetCtrlState(true);
    dragOverAt(lastTop + 30 + 40);
    SetCtrlState(false);
    EXPECT_EQ(4, f.list.m_layers.m_dropRow);
    auto bottom = CaptureClient(f.list.m_hWnd);
    EXPECT_EQ(RGB(116, 84, 92), bottom->Pixel(30, lastTop + 30 + 2));

    // Leaving hides the band.
    ::SendMessageA(f.list.m_hWnd, WM_SELECTOR_DRAGLEAVE, 0, 0);
    EXPECT_EQ(-1, f.list.m_layers.m_dropRow);
    auto left = CaptureClient(f.list.m_hWnd);
    EXPECT_NE(RGB(116, 84, 92), left->Pixel(30, lastTop + 30 + 2));
}

// Its right edge carries the scroll track and its width the search bar: a list made narrower or
// wider (a pane floated or docked) draws itself whole again, not only what the change uncovered.
TEST(CMultipleSelectorWinTest, ANewWidthOrHeightDrawsTheWholeListAgain)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 260));
    f.Create();
    f.list.AddItem(nullptr, "Natural", "", "Natural", 0, FALSE);
    const struct {
        const char* what;
        int width, height;
    } cases[] = {{"narrower", 260, 250}, {"wider", 290, 250}, {"lower", 290, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::RedrawWindow(f.list.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::ValidateRect(f.list.m_hWnd, nullptr);
        ::SetWindowPos(f.list.m_hWnd, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        HRGN update = ::CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(f.list.m_hWnd, update, FALSE);
        for (POINT p : {POINT{c.width - 5, c.height / 2}, POINT{5, 5}, POINT{c.width / 2, c.height - 3}})
            EXPECT_TRUE(::PtInRegion(update, p.x, p.y)) << "(" << p.x << ", " << p.y << ") is left as it was";
        ::DeleteObject(update);
    }
}
