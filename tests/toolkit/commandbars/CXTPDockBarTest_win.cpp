// The dock bar window over real toolbars: docking by rectangle and without, rows and their
// layout, stretched bars, removing, and its part in the frame's layout.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPDockContext.h"
#include "toolkit/commandbars/CXTPToolBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes the dock bar's array as text: a null entry becomes "|" and a bar becomes a letter for its
// index in names. The array null, Bar(0), null, Bar(1), null reads "|a|b|", so the string checks
// both the row breaks and the array order inside a row.
std::string DockRows(CXTPDockBar& dock, const std::vector<CXTPToolBar*>& names)
{
    std::string out;
    for (int i = 0; i < dock.GetBarCount(); ++i) {
        CXTPToolBar* bar = dock.GetBarAt(i);
        if (!bar) {
            out += "|";
            continue;
        }
        // A bar that isn't in names adds no letter, so callers pass the full list.
        for (size_t n = 0; n < names.size(); ++n)
            if (names[n] == bar)
                out += (char)('a' + n);
    }
    return out;
}

struct DockBarFixture : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ::SetCursorPos(1270, 1010);
        site.MoveWindow(40, 40, 700, 400);
        ASSERT_TRUE(dock.Create(&site, WS_CHILD | WS_VISIBLE | 0x2800, 0xE81B));
        dock.MoveWindow(0, 0, 680, 100);
        for (int i = 0; i < 4; ++i) {
            auto bar = std::make_unique<CXTPToolBar>();
            // Ids differ between bars: Bar(0) gets 101 to 104, Bar(3) gets 401 to 404.
            for (int id = 1; id <= 4; ++id)
                bar->GetControls()->Add(kControlButton, 100 * (i + 1) + id);
            bar->EnableDocking(0x3F);
            ASSERT_TRUE(bar->SetDockingState(&site, FALSE));
            bars.push_back(std::move(bar));
        }
    }
    void TearDown() override
    {
        // The bars' windows go first, while the dock bar that parents the docked ones still
        // exists.
        for (auto& bar : bars)
            bar->DestroyWindow();
        dock.DestroyWindow();
    }
    CXTPToolBar* Bar(int i) { return bars[(size_t)i].get(); }
    std::vector<CXTPToolBar*> Names()
    {
        std::vector<CXTPToolBar*> out;
        for (auto& bar : bars)
            out.push_back(bar.get());
        return out;
    }
    // Converts to the dock bar's client coordinates, so expected places don't depend on where the
    // site is on the screen.
    CRect Rect(CXTPToolBar* bar)
    {
        CRect rect;
        bar->GetWindowRect(&rect);
        dock.ScreenToClient(&rect);
        return rect;
    }
    // A screen rectangle of the dock bar's client point and size.
    CRect ScreenAt(int x, int y, int cx = 100, int cy = 26)
    {
        // With the default size, ScreenAt(300, 2) covers client (300, 2) to (400, 28), the
        // rectangle the docked context is later expected to hold.
        CRect rect(x, y, x + cx, y + cy);
        dock.ClientToScreen(&rect);
        return rect;
    }

    // Members are destroyed in reverse order: the bars, then the dock bar, then the site that
    // parents it.
    CommandSite site;
    CXTPDockBar dock;
    std::vector<std::unique_ptr<CXTPToolBar>> bars;
};

}  // namespace

TEST_F(DockBarFixture, DockingMakesRowsAndTheLayoutPlacesThem)
{
    EXPECT_EQ(dock.GetPosition(), 0);
    EXPECT_TRUE(dock.IsHorizontal());
    dock.DockCommandBar(Bar(0));  // a new last row
    dock.DockCommandBar(Bar(1));  // another
    EXPECT_EQ(DockRows(dock, Names()), "|a|b|");
    EXPECT_EQ(Bar(0)->GetDockBar(), &dock);
    EXPECT_EQ(::GetParent(Bar(0)->GetSafeHwnd()), dock.GetSafeHwnd());
    EXPECT_TRUE(Bar(0)->GetDockContext()->GetDockedRect().IsRectEmpty());
    // Besides returning the size, this call places the bars, so their rectangles are read only
    // afterwards.
    const CSize size = dock.CalcDockLayout(680, XTP_LM_HORZ | XTP_LM_HORZDOCK);
    const CRect a = Rect(Bar(0)), b = Rect(Bar(1));
    EXPECT_EQ(a.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(b.TopLeft(), CPoint(0, a.bottom));
    EXPECT_EQ(size.cy, a.Height() + b.Height());
    EXPECT_EQ(Bar(0)->GetDockContext()->GetDockedPosition(), 0);

    // Dropped into the first row at x 300: first in that row, at its place.
    dock.DockCommandBar(Bar(2), ScreenAt(300, 2));
    // The array puts c before a although c lies further right; the visible row below is sorted by
    // position instead.
    EXPECT_EQ(DockRows(dock, Names()), "|ca|b|");
    EXPECT_EQ(Bar(2)->GetDockContext()->GetDockedRect(), CRect(300, 2, 400, 28));
    dock.CalcDockLayout(680, XTP_LM_HORZ | XTP_LM_HORZDOCK);
    EXPECT_EQ(Rect(Bar(2)).left, 300);
    EXPECT_EQ(Rect(Bar(2)).top, 0);
    CArray<CXTPToolBar*, CXTPToolBar*> row;
    dock.GetVisibleRow(1, row);
    ASSERT_EQ(row.GetSize(), 2);
    EXPECT_EQ(row[0], Bar(0));  // ordered along the row
    EXPECT_EQ(row[1], Bar(2));

    // Moving it within the dock bar keeps one entry; removing b leaves no empty row.
    dock.DockCommandBar(Bar(2), ScreenAt(200, 30));
    EXPECT_EQ(DockRows(dock, Names()), "|a|cb|");
    EXPECT_TRUE(dock.RemoveCommandBar(Bar(1)));
    EXPECT_EQ(Bar(1)->GetDockBar(), nullptr);
    EXPECT_TRUE(dock.RemoveCommandBar(Bar(2)));
    EXPECT_EQ(DockRows(dock, Names()), "|a|");
    EXPECT_FALSE(dock.RemoveCommandBar(Bar(2)));
    // The height was saved from the first layout, when a had a row to itself.
    EXPECT_EQ(dock.CalcDockLayout(680, XTP_LM_HORZ | XTP_LM_HORZDOCK).cy, a.Height());
}

TEST_F(DockBarFixture, AStretchedBarNeverSharesARow)
{
    const DWORD mode = XTP_LM_HORZ | XTP_LM_HORZDOCK;
    dock.DockCommandBar(Bar(0));
    // Gives the first bar its place before the next one is dropped by rectangle.
    dock.CalcDockLayout(680, mode);
    dock.DockCommandBar(Bar(1), ScreenAt(300, 2));
    EXPECT_EQ(DockRows(dock, Names()), "|ba|");
    dock.CalcDockLayout(680, mode);
    Bar(2)->EnableDocking(0x3F | xtpFlagStretched);
    // The same height joined the existing row for Bar(1); the stretched flag, set before docking,
    // makes this drop open a row of its own.
    dock.DockCommandBar(Bar(2), ScreenAt(150, 2));
    EXPECT_EQ(DockRows(dock, Names()), "|c|ba|");
    dock.CalcDockLayout(680, mode);
    EXPECT_EQ(Rect(Bar(2)).top, 0);
    EXPECT_EQ(Rect(Bar(0)).top, Rect(Bar(2)).bottom);
    EXPECT_EQ(Rect(Bar(1)).top, Rect(Bar(2)).bottom);
}

TEST_F(DockBarFixture, ARowTooLongSendsItsRightmostBarBelow)
{
    dock.DockCommandBar(Bar(0));
    dock.CalcDockLayout(680, XTP_LM_HORZ | XTP_LM_HORZDOCK);
    // The very large length leaves the bar unconstrained, so this is its full width on one line.
    const int width = Bar(0)->CalcDockingLayout(32767, XTP_LM_HORZ | XTP_LM_HORZDOCK).cx;
    // Leaves a gap of 10 after the first bar. With a width of 100, b would span 110 to 210: the
    // layout length of 240 holds both, the later 120 does not.
    dock.DockCommandBar(Bar(1), ScreenAt(width + 10, 2));
    EXPECT_EQ(DockRows(dock, Names()), "|ba|");
    // Room for both: one row.
    const int one = dock.CalcDockLayout(2 * width + 40, XTP_LM_HORZ | XTP_LM_HORZDOCK).cy;
    EXPECT_EQ(Rect(Bar(0)).top, Rect(Bar(1)).top);
    // Bars that may not hide their buttons: the rightmost goes to a row below; the array keeps
    // one row and the bar its preferred place.
    Bar(0)->EnableDocking(0x1F);
    Bar(1)->EnableDocking(0x1F);
    const int two = dock.CalcDockLayout(width + 20, XTP_LM_HORZ | XTP_LM_HORZDOCK).cy;
    EXPECT_EQ(two, 2 * one);
    EXPECT_GT(Rect(Bar(1)).top, Rect(Bar(0)).top);
    EXPECT_EQ(DockRows(dock, Names()), "|ba|");
    // The context keeps the place of the drop, not the place the narrow layout gave the bar.
    EXPECT_EQ(Bar(1)->GetDockContext()->GetDockedRect().left, width + 10);
}

TEST_F(DockBarFixture, TheDockBarTakesItsRowsFromTheFrameLayout)
{
    // Passed by address through LPARAM, so the order and types of the fields must match what the
    // dock bar reads.
    struct SizeParent {
        HDWP hDWP;
        RECT rect;
        SIZE sizeTotal;
        BOOL bStretch;
    };
    dock.DockCommandBar(Bar(0));
    dock.DockCommandBar(Bar(1));
    // The rectangle is both input and output: the dock bar takes its height off the top. Two rows
    // of 26 would move top from 0 to 52 and leave 308 of the 360.
    SizeParent params{nullptr, {0, 0, 680, 360}, {0, 0}, TRUE};
    dock.SendMessage(0x0361, 0, (LPARAM)&params);
    CRect own;
    dock.GetWindowRect(&own);
    // The layout rectangle is in the site's client coordinates, so the window's must be too.
    site.ScreenToClient(&own);
    EXPECT_EQ(own.left, 0);
    EXPECT_EQ(own.top, 0);
    EXPECT_EQ(own.Width(), 680);
    EXPECT_EQ(params.rect.top, own.bottom);
    EXPECT_EQ(params.sizeTotal.cy, own.Height());
    // The height comes from the two rows and replaces the 100 set in SetUp.
    EXPECT_EQ(own.Height(), Rect(Bar(0)).Height() + Rect(Bar(1)).Height());
}
