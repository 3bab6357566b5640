// The thumbnail list under real mouse and key messages: type-ahead and its search bar, clicks
// below the items, drag-scrolling against dragging, the scroll bar's track and thumb, the wheel
// as the hosts route it, double-clicks, a disabled list, and the size grip.
#include "tests/browser/BrowserWinSupport.h"
#include "browser/windows/CMultipleSelector.h"
#include "platform/fw/MessagePump.h"
#include "tests/browser/ListHostSettings.h"
#include "tests/browser/ListWinFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr COLORREF kSearchBar = RGB(212, 217, 230);
constexpr COLORREF kBackground = RGB(132, 137, 150);

void AddNumbered(CMultipleSelector& list, int count)
{
    for (int i = 0; i < count; ++i) {
        const CString name = CString("IMG_") + char('A' + i % 26) + char('a' + i / 26);
        list.AddItem(nullptr, name, "", name, 100 + i, FALSE);
    }
}

// An input-file list over the placeholder, filled with count numbered items.
void InputFileList(ListFixture<CMultipleSelector>& f, int count)
{
    UseInputFileSettings(f.list.m_list);
    f.Create();
    AddNumbered(f.list, count);
}

}  // namespace

TEST(ListInputWinTest, TypeAheadShowsTheSearchBarAndAClickStartsANewText)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 260));
    f.list.m_list.m_columns = 3;
    f.Create();
    for (const char* name : {"Natural", "Vivid", "Abstract", "Grunge", "Sabre"})
        f.list.AddItem(nullptr, name, "", name, 0, FALSE);
    f.list.SetFocus();
    auto plain = CaptureClient(f.list.m_hWnd);
    EXPECT_EQ(kBackground, plain->Pixel(150, 1));

    EXPECT_TRUE(f.Key('A'));
    // The message loop's step offers a key to the focused list before dispatching it.
    MSG b{f.list.m_hWnd, WM_KEYDOWN, 'B', 0, 0, {0, 0}};
    FwDispatchStep(&b);
    EXPECT_EQ("ab", f.list.m_list.m_searchText);
    ASSERT_EQ(2u, f.list.m_list.m_filter.size());   // Abstract and Sabre
    auto searching = CaptureClient(f.list.m_hWnd);
    EXPECT_EQ(kSearchBar, searching->Pixel(150, 1)) << RgbText(searching->Pixel(150, 1));
    // The rows start 17 px lower under the bar.
    EXPECT_EQ(2 + 17, f.list.Geometry().content.top);

    // Keys that change nothing are still consumed; Ctrl passes them on; keypad digits are not taken.
    struct Case {
        const char* name;
        UINT vk;
    } unchanged[] = {{"arrow down", VK_DOWN}, {"Enter", VK_RETURN}, {"space", VK_SPACE},
                     {"keypad 5", VK_NUMPAD5}, {"F2", VK_F2}};
    for (const Case& c : unchanged) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(f.Key(c.vk));
        EXPECT_EQ("ab", f.list.m_list.m_searchText);
    }

    // A click on an item: the next letter starts a new search text instead of extending it.
    const auto g = f.list.Geometry();
    const CRect first(f.list.m_list.CellRect(g, 1));
    f.parent.notes.clear();
    f.Click(first.left + 20, first.top + 20);
    ASSERT_EQ(std::vector<int>({8}), f.parent.Codes(WM_HSCROLL));
    EXPECT_EQ(4, f.parent.notes[0].Value());   // Sabre
    EXPECT_TRUE(f.Key('R'));
    EXPECT_EQ("r", f.list.m_list.m_searchText);
    // Sabre stays current through the new filter (Natural, Abstract, Grunge, Sabre).
    ASSERT_EQ(4u, f.list.m_list.m_filter.size());
    EXPECT_EQ("Sabre", f.list.GetItemCaption(f.list.GetCurSel()));

    // The clear button on the search bar empties the text and shows every item again.
    f.list.RedrawNow();
    CRect client;
    f.list.GetClientRect(&client);
    f.Click(client.right - 20, 8);
    EXPECT_TRUE(f.list.m_list.m_searchText.IsEmpty());
    EXPECT_EQ(4, f.list.GetCurSel());
    auto cleared = CaptureClient(f.list.m_hWnd);
    EXPECT_EQ(kBackground, cleared->Pixel(150, 1));
}

TEST(ListInputWinTest, PressesInAFilterThatMatchesNothingPostNothing)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 260));
    f.list.m_list.m_columns = 3;
    f.Create();
    for (const char* name : {"Natural", "Vivid"})
        f.list.AddItem(nullptr, name, "", name, 0, FALSE);
    f.list.SetFocus();
    EXPECT_TRUE(f.Key('Q'));
    EXPECT_TRUE(f.list.m_list.m_filter.empty());
    EXPECT_EQ(-1, f.list.GetCurSel());
    f.parent.notes.clear();
    f.Click(40, 40);
    f.Click(150, 100);
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());
    EXPECT_EQ(-1, f.list.GetCurSel());
}

TEST(ListInputWinTest, APressBelowTheItemsChoosesThePreviousItemAgain)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 310));
    InputFileList(f, 3);
    f.list.SetCurSel(1);
    f.Click(60, 2 + 3 * 60 + 40);
    ASSERT_EQ(std::vector<int>({8}), f.parent.Codes(WM_HSCROLL));
    EXPECT_EQ(1, f.parent.notes[0].Value());
    EXPECT_EQ(1, f.list.GetCurSel());
}

TEST(ListInputWinTest, FivePixelsDownScrollAListAndDragALibraryItem)
{
    struct Case {
        const char* name;
        int dragEnabled;
        std::vector<int> codes;   // posted from press to release
    } cases[] = {{"input files", 0, {}}, {"effects library", 1, {5, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 310));
        UseInputFileSettings(f.list.m_list);
        f.list.m_list.m_dragEnabled = c.dragEnabled;
        f.Create();
        CISImageEx icon;
        icon.CreateSize(SIZE{20, 16}, 24);
        icon.Fill(RGB(60, 160, 60));
        for (int i = 0; i < 8; ++i)
            f.list.AddItem(&icon, CString("Item ") + char('0' + i), "", "k", i, FALSE);
        f.list.SetCurSel(0);
        f.list.RedrawNow();
        PumpPending();
        f.parent.notes.clear();
        f.Press(60, 2 + 60 + 20);
        f.Move(60, 2 + 60 + 25);
        if (!c.dragEnabled) {
            EXPECT_EQ(-1, f.list.GetCurSel());   // the press no longer chooses anything
            EXPECT_EQ(5, f.list.m_list.m_scrollOffset);   // the content follows the pointer past its top
        } else {
            EXPECT_EQ(1, f.list.m_dragging);
            EXPECT_EQ(0, f.list.m_list.m_scrollOffset);
        }
        f.Release(60, 2 + 60 + 25);
        EXPECT_EQ(c.codes, f.parent.Codes(WM_HSCROLL));
        EXPECT_EQ(c.dragEnabled ? 1 : 0, f.list.GetCurSel());   // a scroll gives the previous item back
        // The rubber band brings the overshoot back through timer 1.
        EXPECT_TRUE(PumpUntil([&] { return f.list.m_list.m_scrollOffset == 0; }, 2000))
            << f.list.m_list.m_scrollOffset;
    }
}

TEST(ListInputWinTest, TrackClickCentresTheThumbAndADraggedThumbKeepsItsGrab)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 310));
    InputFileList(f, 30);
    f.list.SetCurSel(29);   // scrolled to the end: the thumb sits at the bottom
    f.list.RedrawNow();
    const int minOffset = f.list.m_list.m_minOffset;
    ASSERT_LT(minOffset, 0);
    ASSERT_EQ(minOffset, f.list.m_list.m_scrollOffset);
    const CRect track(f.list.Geometry().content.right - 10, 2, f.list.Geometry().content.right, 300 - 9);
    const int x = track.left + 5;
    const int y = 80;
    ASSERT_GT(f.list.ThumbRect().top, y);   // the click lies above the thumb
    f.parent.notes.clear();
    f.Click(x, y);
    f.list.RedrawNow();
    EXPECT_LE(std::abs(f.list.ThumbRect().CenterPoint().y - y), 1) << f.list.ThumbRect().CenterPoint().y;
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());
    EXPECT_EQ(29, f.list.GetCurSel());   // the thumb chose nothing

    // Grab 3 px below the thumb's centre and drag 40 px down: the grab point follows the pointer.
    const int grabY = f.list.ThumbRect().CenterPoint().y + 3;
    f.Press(x, grabY);
    f.Move(x, grabY + 40);
    f.list.RedrawNow();
    EXPECT_LE(std::abs(f.list.ThumbRect().CenterPoint().y + 3 - (grabY + 40)), 1);
    f.Release(x, grabY + 40);
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());
    EXPECT_EQ(29, f.list.GetCurSel());
}

TEST(ListInputWinTest, OnlyAVisibleEnabledListUnderThePointerTakesTheWheel)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 310));
    InputFileList(f, 30);
    f.list.RedrawNow();
    POINT inside{100, 100}, outside{100, 400};
    ::ClientToScreen(f.list.m_hWnd, &inside);
    ::ClientToScreen(f.list.m_hWnd, &outside);
    struct Case {
        const char* name;
        POINT at;
        int delta;
        bool hidden, disabled;
        BOOL taken;
        int offset;
    } cases[] = {
        {"one notch down", inside, -120, false, false, TRUE, -60},
        {"a big delta is one step", inside, -600, false, false, TRUE, -60},
        {"delta 0", inside, 0, false, false, TRUE, 0},
        {"up at the top stays", inside, 120, false, false, TRUE, 0},
        {"outside the list", outside, -120, false, false, FALSE, 0},
        {"hidden", inside, -120, true, false, FALSE, 0},
        {"disabled", inside, -120, false, true, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.list.m_list.m_scrollOffset = 0;
        f.list.ShowWindow(c.hidden ? SW_HIDE : SW_SHOW);
        f.list.EnableWindow(!c.disabled);
        EXPECT_EQ(c.taken, CSelectorListBase::HandleWheelAt(&f.list, 0, c.delta, c.at));
        EXPECT_EQ(c.offset, f.list.m_list.m_scrollOffset);
    }
    f.list.ShowWindow(SW_SHOW);
    f.list.EnableWindow(TRUE);
    EXPECT_FALSE(CSelectorListBase::HandleWheelAt(nullptr, 0, -120, inside));
    // Three quarters of a row in a preset grid: cells of 96 x 72 give 54.
    ListFixture<CMultipleSelector> grid(CRect(10, 10, 310, 110));
    grid.list.m_list.m_columns = 3;
    grid.Create();
    AddNumbered(grid.list, 12);
    grid.list.RedrawNow();
    POINT over{50, 50};
    ::ClientToScreen(grid.list.m_hWnd, &over);
    EXPECT_TRUE(CSelectorListBase::HandleWheelAt(&grid.list, 0, -120, over));
    EXPECT_EQ(-54, grid.list.m_list.m_scrollOffset);
}

TEST(ListInputWinTest, DoubleClickPostsAgainAndADisabledListIgnoresPresses)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 310));
    InputFileList(f, 3);
    f.list.SetCurSel(0);
    f.Click(60, 2 + 60 + 20);
    ::SendMessageA(f.list.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 2 + 60 + 20));
    f.Release(60, 2 + 60 + 20);
    PumpPending();
    // The click posts on its release, the double-click once more; its own release posts nothing.
    EXPECT_EQ(std::vector<int>({8, 8}), f.parent.Codes(WM_HSCROLL));
    EXPECT_EQ(1, f.list.m_doubleClicked);
    f.Click(60, 2 + 20);
    EXPECT_EQ(0, f.list.m_doubleClicked);   // cleared by the next press
    EXPECT_EQ(0, f.list.GetCurSel());

    f.list.EnableWindow(FALSE);
    f.parent.notes.clear();
    f.Click(60, 2 + 120 + 20);
    f.Move(60, 2 + 150);
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());
    EXPECT_EQ(0, f.list.GetCurSel());
    EXPECT_EQ(0, f.list.m_list.m_scrollOffset);
}

TEST(ListInputWinTest, SizeGripExpandsTheListAndHidesTheControlsItCovers)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 110), 500, 400);
    UseInputFileSettings(f.list.m_list);
    f.list.SetSizeGrip(300);
    CWnd covered, below;
    covered.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 150, 310, 180), &f.parent, 2);
    below.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 350, 310, 380), &f.parent, 3);
    f.Create();
    AddNumbered(f.list, 3);
    f.list.SetCurSel(0);

    auto shot = CaptureClient(f.list.m_hWnd);
    const CRect grip = f.list.GripRect();
    EXPECT_EQ(CRect(137, 95, 162, 100), grip);   // 25 x 5, centred on the bottom edge
    EXPECT_EQ(RGB(82, 87, 100), shot->Pixel(grip.left + 1, grip.top));
    EXPECT_EQ(RGB(162, 167, 180), shot->Pixel(grip.left + 10, grip.top + 1));
    // The pointer over it lights the ridges.
    ::SendMessageA(f.list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(grip.left + 10, grip.top + 2));
    EXPECT_EQ(1, f.list.GripState());
    shot = CaptureClient(f.list.m_hWnd);
    EXPECT_EQ(RGB(212, 217, 230), shot->Pixel(grip.left + 10, grip.top + 1));

    f.parent.notes.clear();
    f.Press(grip.left + 10, grip.top + 2);
    f.Move(grip.left + 14, grip.top + 1);   // a click that wanders a little still toggles
    EXPECT_EQ(2, f.list.GripState());
    f.Release(grip.left + 14, grip.top + 1);
    CRect rc;
    f.list.GetWindowRect(&rc);
    EXPECT_TRUE(f.list.IsExpanded());
    EXPECT_EQ(300, rc.Height());
    EXPECT_FALSE(covered.IsWindowVisible());
    EXPECT_TRUE(below.IsWindowVisible());   // its top lies below the expanded bottom (310)
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());   // the grip chooses nothing
    EXPECT_EQ(0, f.list.GetCurSel());
    // The grip follows the bottom edge.
    f.list.RedrawNow();
    EXPECT_EQ(295, f.list.GripRect().top);

    f.Click(f.list.GripRect().left + 10, f.list.GripRect().top + 2);
    f.list.GetWindowRect(&rc);
    EXPECT_FALSE(f.list.IsExpanded());
    EXPECT_EQ(100, rc.Height());
    EXPECT_TRUE(covered.IsWindowVisible());
    EXPECT_TRUE(below.IsWindowVisible());
    ::SendMessageA(f.list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(grip.left + 10, grip.top + 2));
    EXPECT_EQ(1, f.list.GripState());
    ::SendMessageA(f.list.m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(0, f.list.GripState());
}

TEST(ListInputWinTest, WithoutGripModeTheBottomEdgeIsPlain)
{
    ListFixture<CMultipleSelector> f(CRect(10, 10, 310, 110));
    InputFileList(f, 3);
    f.list.SetCurSel(0);
    auto shot = CaptureClient(f.list.m_hWnd);
    EXPECT_EQ(kBackground, shot->Pixel(149, 96));
    f.Click(149, 97);
    CRect rc;
    f.list.GetWindowRect(&rc);
    EXPECT_FALSE(f.list.IsExpanded());
    EXPECT_EQ(100, rc.Height());
}
