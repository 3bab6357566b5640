// The thumbnail list and the layer list as windows: pop-out pixels, the filter's notifications,
// a drop from the effects library onto the layer list, and reordering by drag.
#include "BrowserWinSupport.h"
#include "browser/windows/CMultipleSelector.h"
#include "browser/windows/CMultipleSelectorLayers.h"
#include "ListWinFixture.h"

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
