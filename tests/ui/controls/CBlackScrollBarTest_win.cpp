// Dark scroll bar: layout, painted thumb, and the notifications of arrows and track clicks.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackScrollBar.h"
#include "ui/controls/DarkColors.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include <gtest/gtest.h>

namespace {

SCROLLINFO Info(int minimum, int maximum, int page, int pos)
{
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum, (UINT)page, pos, 0};
    return si;
}

TEST(CBlackScrollBarTest, LayoutOfRangeAndPage)
{
    const int metric = 17;
    ScrollBarLayout l;
    CalcScrollBarLayout(RECT{0, 0, 17, 200}, true, metric, Info(0, 100, 10, 0), l);
    EXPECT_EQ(l.firstArrowEnd, 17);
    EXPECT_EQ(l.secondArrowStart, 183);
    EXPECT_EQ(l.thumbLength, std::max(MulDiv(200 - 34, 10, 101), metric));
    EXPECT_EQ(l.thumbStart, 17);
    CalcScrollBarLayout(RECT{0, 0, 17, 200}, true, metric, Info(0, 100, 10, 91), l);
    EXPECT_EQ(l.thumbEnd, 183);
    EXPECT_EQ(ScrollBarValueAt(l, l.trackStart + l.travel), 91);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 5}), kHitFirstArrow);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 190}), kHitSecondArrow);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 50}), kHitTrackBefore);
    EXPECT_EQ(ScrollBarHitTest(l, POINT{5, 170}), kHitThumb);
    // Shorter than two arrows: half-length arrows and no thumb room.
    CalcScrollBarLayout(RECT{0, 0, 17, 20}, true, metric, Info(0, 100, 10, 0), l);
    EXPECT_EQ(l.firstArrowEnd, 10);
    EXPECT_EQ(l.secondArrowStart, 10);
}

struct BarFixture {
    NotificationRecorder parent;
    CBlackScrollBar bar;
    // The parent moves the bar as a scroll-bar owner does.
    BarFixture()
    {
        bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 0);
        SCROLLINFO si = Info(0, 100, 10, 0);
        bar.SetScrollInfo(&si, TRUE);
    }
};

TEST(CBlackScrollBarTest, ThumbPaintedForRangeAndPage)
{
    BarFixture f;
    const int metric = ::GetSystemMetrics(SM_CYVSCROLL);
    auto px = CaptureClient(f.bar.m_hWnd);
    const int len = std::max(MulDiv(200 - 2 * metric, 10, 101), metric);
    EXPECT_EQ(px->Pixel(3, metric + 2), kThumbBlue) << RgbText(px->Pixel(3, metric + 2));
    EXPECT_EQ(px->Pixel(0, metric + 5), RGB(57, 69, 82));  // thumb frame
    EXPECT_NE(px->Pixel(3, metric + len + 3), kThumbBlue);  // track below it
    SCROLLINFO si = Info(0, 100, 10, 91);
    f.bar.SetScrollInfo(&si, TRUE);
    px = CaptureClient(f.bar.m_hWnd);
    EXPECT_EQ(px->Pixel(3, 200 - metric - 3), kThumbBlue);
    EXPECT_NE(px->Pixel(3, metric + 3), kThumbBlue);
}

TEST(CBlackScrollBarTest, ArrowAndTrackClicksNotifyTheParent)
{
    BarFixture f;
    // The release is already queued, so the bar's own loop ends at once.
    f.bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(f.parent.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
    f.parent.notes.clear();

    // A click in the track jumps the thumb there and drags it; a bar never moves itself.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 150));
    std::vector<int> codes = f.parent.Codes(WM_VSCROLL);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_GT(f.parent.notes.front().Value(), 0);
    EXPECT_EQ(f.bar.GetScrollPos(), 0);
}

// Rows (or columns) of the glyph colour inside a rectangle, from the glyph's tip to its base.
struct GlyphLines {
    std::vector<int> widths, centres2;  // pixels per line, and twice the line's middle
};

GlyphLines Glyph(const DibSurface& px, const CRect& r, COLORREF color, bool rows, bool fromEnd)
{
    GlyphLines g;
    const int lines = rows ? r.Height() : r.Width();
    const int across = rows ? r.Width() : r.Height();
    for (int i = 0; i < lines; ++i) {
        const int line = fromEnd ? lines - 1 - i : i;
        int count = 0, lo = INT_MAX, hi = INT_MIN;
        for (int j = 0; j < across; ++j) {
            const int x = rows ? r.left + j : r.left + line, y = rows ? r.top + line : r.top + j;
            if (px.Pixel(x, y) == color) {
                ++count;
                lo = std::min(lo, j);
                hi = std::max(hi, j);
            }
        }
        if (count) {
            EXPECT_EQ(count, hi - lo + 1) << "gaps in line " << line;
            g.widths.push_back(count);
            g.centres2.push_back(lo + hi);
        }
    }
    return g;
}

// An arrow from its tip: each line two pixels wider than the one before, all on one centre line,
// centred across the bar.
void ExpectArrow(const GlyphLines& g, int across)
{
    ASSERT_GE(g.widths.size(), 2u) << testing::PrintToString(g.widths);
    EXPECT_LE(g.widths[0], 2);  // the tip
    for (size_t i = 1; i < g.widths.size(); ++i) {
        EXPECT_EQ(g.widths[i], g.widths[i - 1] + 2) << "line " << i;
        EXPECT_EQ(g.centres2[i], g.centres2[0]);
    }
    EXPECT_NEAR(g.centres2[0], across - 1, 2);
}

// The pixels in exactly the glyph colour: the ones the glyph covers fully, whatever the background.
std::vector<POINT> FullPixels(const DibSurface& px, const CRect& r, COLORREF color)
{
    std::vector<POINT> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (px.Pixel(x, y) == color)
                out.push_back(POINT{x - r.left, y - r.top});
    return out;
}

// The symbol font's arrow character drawn into a button-sized cell: s = the button's smaller
// side, the font s - 4 pixels high, the character 2 pixels in from the square cell's corner.
std::vector<POINT> SymbolArrow(char glyph, const CRect& button, COLORREF color)
{
    DibSurface cell(button.Width(), button.Height());
    cell.dc.FillSolidRect(CRect(0, 0, cell.width, cell.height), RGB(255, 255, 255));
    const int s = std::min(button.Width(), button.Height());
    CFont font;
    EXPECT_TRUE(font.CreateFont(s - 4, FW_NORMAL, "MARLETT", SYMBOL_CHARSET));
    ScopedSelect selected(cell.dc, font);
    cell.dc.SetBkMode(TRANSPARENT);
    cell.dc.SetTextColor(color);
    cell.dc.TextOut((button.Width() - s) / 2 + 2, (button.Height() - s) / 2 + 2, &glyph, 1);
    ::GdiFlush();
    return FullPixels(cell, CRect(0, 0, cell.width, cell.height), color);
}

bool SamePixels(const std::vector<POINT>& a, const std::vector<POINT>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](POINT p, POINT q) { return p.x == q.x && p.y == q.y; });
}

TEST(CBlackScrollBarTest, ArrowsAreTheSymbolFontsArrowsPointingAlongTheBar)
{
    NotificationRecorder parent;
    struct Case {
        const char* what;
        DWORD style;
        CRect rect;
        SCROLLINFO info;
        COLORREF color;
        char first, second;  // the symbol font's characters
    } cases[] = {
        {"vertical", SBS_VERT, CRect(10, 10, 27, 210), Info(0, 100, 10, 0), kScrollArrowColor, '5', '6'},
        {"horizontal", SBS_HORZ, CRect(10, 10, 210, 27), Info(0, 100, 10, 0), kScrollArrowColor, '3', '4'},
        {"vertical, nothing to scroll", SBS_VERT, CRect(10, 10, 27, 210), Info(0, 9, 10, 0),
         kScrollArrowDisabledColor, '5', '6'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlackScrollBar bar;
        bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | c.style, c.rect, &parent, 0);
        SCROLLINFO si = c.info;
        bar.SetScrollInfo(&si, TRUE);
        auto px = CaptureClient(bar.m_hWnd);
        const bool vertical = c.style == SBS_VERT;
        const int metric = ::GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
        const int length = vertical ? px->height : px->width;
        const int across = vertical ? px->width : px->height;
        CRect first = vertical ? CRect(0, 0, across, metric) : CRect(0, 0, metric, across);
        CRect second = vertical ? CRect(0, length - metric, across, length) : CRect(length - metric, 0, length, across);
        // Tip first: the first arrow points to the start of the bar, the second to its end.
        ExpectArrow(Glyph(*px, first, c.color, vertical, false), across);
        ExpectArrow(Glyph(*px, second, c.color, vertical, true), across);
        // Exactly the symbol font's glyphs, where the arrow buttons put them.
        EXPECT_TRUE(SamePixels(FullPixels(*px, first, c.color), SymbolArrow(c.first, first, c.color)));
        EXPECT_TRUE(SamePixels(FullPixels(*px, second, c.color), SymbolArrow(c.second, second, c.color)));
        bar.DestroyWindow();
    }
}

// Screen point of a point in the bar's client area.
POINT OnBar(const CBlackScrollBar& bar, int x, int y)
{
    POINT p{x, y};
    ::ClientToScreen(bar.m_hWnd, &p);
    return p;
}

// Moves the pointer and posts the mouse message that the bar's tracking loop reads there.
std::function<void()> MouseAt(const CBlackScrollBar& bar, UINT msg, int x, int y)
{
    return [&bar, msg, x, y] {
        POINT p = OnBar(bar, x, y);
        ::SetCursorPos(p.x, p.y);
        if (msg == WM_LBUTTONUP)
            SetLeftButtonState(false);
        bar.PostMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    };
}

std::vector<std::pair<int, int>> CodesAndValues(const NotificationRecorder& parent)
{
    std::vector<std::pair<int, int>> out;
    for (const Notification& n : parent.notes)
        if (n.msg == WM_VSCROLL)
            out.emplace_back(n.Code(), n.Value());
    return out;
}

using Notes = std::vector<std::pair<int, int>>;

// Puts the pointer where the press happens and lets the moves this makes arrive first, so that
// no stale pointer position reaches the tracking loop.
void PointerTo(const CBlackScrollBar& bar, int x, int y)
{
    POINT p = OnBar(bar, x, y);
    ::SetCursorPos(p.x, p.y);
    DWORD start = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - start > 60; }, 200);
}

TEST(CBlackScrollBarTest, DragPastTheEndReportsTheLastValueOnce)
{
    BarFixture f;  // 17 x 200, range 0..100, page 10, at 0
    const int metric = ::GetSystemMetrics(SM_CYVSCROLL);
    PointerTo(f.bar, 5, metric + 2);
    TimerScript script(30, {MouseAt(f.bar, WM_MOUSEMOVE, 5, 190), MouseAt(f.bar, WM_MOUSEMOVE, 5, 196),
                            MouseAt(f.bar, WM_MOUSEMOVE, 5, 199), MouseAt(f.bar, WM_LBUTTONUP, 5, 199)});
    SetLeftButtonState(true);
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, metric + 2));  // on the thumb
    SetLeftButtonState(false);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(CodesAndValues(f.parent),
              (Notes{{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 91}, {SB_THUMBPOSITION, 91}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(f.bar.GetScrollPos(), 0);  // the bar never moves itself
}

TEST(CBlackScrollBarTest, DragFarAwaySnapsBackToTheDragOrigin)
{
    BarFixture f;
    SCROLLINFO si = Info(0, 100, 10, 50);
    f.bar.SetScrollInfo(&si, TRUE);
    const ScrollBarLayout l = f.bar.m_layout;
    const int middle = (l.thumbStart + l.thumbEnd) / 2;
    PointerTo(f.bar, 5, middle);
    TimerScript script(30, {MouseAt(f.bar, WM_MOUSEMOVE, 5, middle + 40),
                            MouseAt(f.bar, WM_MOUSEMOVE, 17 * 9 + 40, middle + 40),  // far to the side
                            MouseAt(f.bar, WM_LBUTTONUP, 17 * 9 + 40, middle + 40)});
    SetLeftButtonState(true);
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, middle));
    SetLeftButtonState(false);
    EXPECT_TRUE(script.Done());
    Notes notes = CodesAndValues(f.parent);
    ASSERT_EQ(notes.size(), 5u) << testing::PrintToString(notes);
    EXPECT_EQ(notes[0], std::make_pair((int)SB_THUMBTRACK, 50));
    EXPECT_EQ(notes[1].first, SB_THUMBTRACK);
    EXPECT_GT(notes[1].second, 50);
    EXPECT_EQ(notes[2], std::make_pair((int)SB_THUMBTRACK, 50));  // back where the drag began
    EXPECT_EQ(notes[3], std::make_pair((int)SB_THUMBPOSITION, 50));
    EXPECT_EQ(notes[4], std::make_pair((int)SB_ENDSCROLL, 0));
}

TEST(CBlackScrollBarTest, ShiftClickInTheTrackCentresTheThumbOnThePointer)
{
    const int y = 150;
    int values[2] = {};
    for (int shift = 0; shift < 2; ++shift) {
        BarFixture f;
        const ScrollBarLayout l = f.bar.m_layout;
        // The button is up: the first jump, then the drag ends.
        PointerTo(f.bar, 5, y);
        f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | (shift ? MK_SHIFT : 0), MAKELPARAM(5, y));
        Notes notes = CodesAndValues(f.parent);
        ASSERT_GE(notes.size(), 3u);
        EXPECT_EQ(notes[notes.size() - 2].first, SB_THUMBPOSITION);
        values[shift] = notes[notes.size() - 2].second;
        if (shift) {
            EXPECT_EQ(values[1], ScrollBarValueAt(l, std::clamp(y - l.thumbLength / 2, l.trackStart,
                                                                l.trackStart + l.travel)));
        }
    }
    EXPECT_NE(values[0], values[1]);
}

TEST(CBlackScrollBarTest, HeldArrowRepeatsOnlyWhileThePointerIsOnIt)
{
    BarFixture f;
    const UINT doubleClick = ::GetDoubleClickTime();
    ::SetDoubleClickTime(1500);  // first repeat after 1200 ms, then every 150 ms
    auto lineUps = [&] {
        const std::vector<int> codes = f.parent.Codes(WM_VSCROLL);
        return (int)std::count(codes.begin(), codes.end(), SB_LINEUP);
    };
    int atStart = -1, early = -1, whenLeft = -1, afterAway = -1;
    DWORD t0 = 0, left = 0;
    std::vector<std::function<void()>> steps;
    const POINT onArrow = OnBar(f.bar, 5, 5), away = OnBar(f.bar, 5, 100);
    // The pointer is shared by every program of the session: each step puts it back where the
    // script wants it, so that only the bar's own timing is measured.
    auto holdPointer = [&](POINT p) {
        POINT now;
        if (::GetCursorPos(&now) && (now.x != p.x || now.y != p.y))
            ::SetCursorPos(p.x, p.y);
    };
    steps.push_back([&] {
        holdPointer(onArrow);
        atStart = lineUps();
    });
    // Poll until a few repeats came, then move the pointer off the arrow and wait.
    for (int i = 0; i < 200; ++i)
        steps.push_back([&] {
            const DWORD now = ::GetTickCount();
            holdPointer(whenLeft < 0 ? onArrow : away);
            // The latest count well before the first repeat is due (ticks may come late on a
            // busy machine, so no single tick is relied on to fall in a window).
            if (now - t0 >= 600 && now - t0 < 1100)
                early = lineUps();
            if (whenLeft < 0 && lineUps() >= 4) {
                ::SetCursorPos(away.x, away.y);
                ::Sleep(10);
                whenLeft = lineUps();
                left = now;
            }
            if (whenLeft >= 0 && afterAway < 0 && now - left >= 700) {
                afterAway = lineUps();
                f.bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 100));
            }
        });
    // Whatever happened, the press ends: a failure is reported instead of a bar tracking forever.
    steps.push_back([&] {
        if (afterAway < 0)
            f.bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 100));
    });
    PointerTo(f.bar, 5, 5);
    TimerScript script(20, steps);
    t0 = ::GetTickCount();
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SetDoubleClickTime(doubleClick);
    ASSERT_FALSE(f.parent.notes.empty());
    EXPECT_EQ(f.parent.notes.front().Code(), SB_LINEUP);
    EXPECT_EQ(atStart, 1);     // one at once
    EXPECT_EQ(early, 1);       // nothing more before 4/5 of the double-click time
    EXPECT_GE(whenLeft, 4);    // then repeats
    EXPECT_LE(afterAway, whenLeft + 1);  // none while the pointer is off the arrow
    EXPECT_EQ(f.parent.Codes(WM_VSCROLL).back(), SB_ENDSCROLL);
}

// A parent that, on the bar's first notification, destroys the bar as an owner may: the object
// (its storage then filled with a pattern that any later use would read or overwrite), or only
// its window.
class DestroyingParent : public NotificationRecorder {
public:
    std::function<void()> onFirst;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = NotificationRecorder::WindowProc(msg, wParam, lParam);
        if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && onFirst) {
            auto run = std::move(onFirst);
            onFirst = nullptr;
            run();
        }
        return result;
    }
};

struct PressCase {
    const char* what;
    int y;  // where the press lands on a 17 x 200 bar at position 0
    int firstCode;
};

std::vector<PressCase> PressCases()
{
    const int metric = ::GetSystemMetrics(SM_CYVSCROLL);
    return {{"arrow", 5, SB_LINEUP}, {"thumb", metric + 2, SB_THUMBTRACK}, {"track", 150, SB_THUMBTRACK}};
}

TEST(CBlackScrollBarTest, OwnerDeletingTheBarDuringTrackingIsSafe)
{
    for (const PressCase& c : PressCases()) {
        SCOPED_TRACE(c.what);
        DestroyingParent parent;
        alignas(CBlackScrollBar) unsigned char storage[sizeof(CBlackScrollBar)];
        auto* bar = new (storage) CBlackScrollBar;
        bar->CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 0);
        SCROLLINFO si = Info(0, 100, 10, 0);
        bar->SetScrollInfo(&si, TRUE);
        HWND hwnd = bar->m_hWnd;
        parent.onFirst = [&] {
            bar->~CBlackScrollBar();
            std::memset(storage, 0xDD, sizeof storage);
        };
        PointerTo(*bar, 5, c.y);
        SetLeftButtonState(true);
        ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, c.y));
        SetLeftButtonState(false);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(::GetCapture(), nullptr);
        ASSERT_EQ(parent.notes.size(), 1u);
        EXPECT_EQ(parent.notes[0].Code(), c.firstCode);
        size_t touched = 0;
        for (unsigned char b : storage)
            touched += b != 0xDD;
        EXPECT_EQ(touched, 0u) << "the bar wrote to its storage after it was destroyed";
    }
}

TEST(CBlackScrollBarTest, WindowDestroyedDuringTrackingEndsItAndDropsTheRecord)
{
    for (const PressCase& c : PressCases()) {
        SCOPED_TRACE(c.what);
        DestroyingParent parent;
        CBlackScrollBar bar;
        bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 0);
        SCROLLINFO si = Info(0, 100, 10, 0);
        bar.SetScrollInfo(&si, TRUE);
        parent.onFirst = [&] { bar.DestroyWindow(); };
        PointerTo(bar, 5, c.y);
        SetLeftButtonState(true);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, c.y));
        SetLeftButtonState(false);
        EXPECT_EQ(bar.m_hWnd, nullptr);
        EXPECT_EQ(bar.m_tracking, nullptr);
        EXPECT_EQ(::GetCapture(), nullptr);
        // The object can make a new window and track again.
        ASSERT_TRUE(bar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210),
                                 &parent, 0));
        bar.SetScrollInfo(&si, TRUE);
        parent.notes.clear();
        bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(parent.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
    }
}

}  // namespace
