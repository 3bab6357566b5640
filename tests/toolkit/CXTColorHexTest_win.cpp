// The hexagon chart under Wine: drawn pixels, markers, picks by mouse and keys.
#include "toolkit/common/CXTColorHex.h"

#include "tests/toolkit/ColourPickRecorder.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Wide enough for the longest row: 13 cells of 14 pixels are 182, which leaves 7 pixels on either
// side.
constexpr int kWidth = 196;  // chart left edge a = 7
// All bits set. RGB() leaves the top byte zero, so this value can't collide with a real colour,
// black and white included.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);

// Answers the two questions the chart would put to its dialog, so the tests run it on a plain page
// and can look at each answer.
class TestHex : public CXTColorHex {
public:
    // Returned by GetNewColor only once followSelection is off.
    COLORREF newColour = kNone;
    bool followSelection = true;
    std::vector<int> ended;

protected:
    // The marker depends on this answer: it shows while the answer equals the selection and goes
    // when the two differ.
    COLORREF GetNewColor() const override
    {
        return followSelection ? GetSelectedColor() : newColour;
    }
    // Records the result instead of closing anything, so one chart can take several ending inputs
    // in a row.
    void EndSheet(int result) override { ended.push_back(result); }
};

// A popup page that records the picks, with the chart as its child. The page is created first
// because the chart needs its handle as parent, and the destructor takes them down in the opposite
// order.
struct HexFixture {
    explicit HexFixture(COLORREF selected)
    {
        page.CreateEx(0, CWnd::DefaultClassName(), "page", WS_POPUP | WS_VISIBLE,
                      CRect(40, 40, 40 + kWidth + 20, 40 + 230), nullptr, 0);
        // Set before the window is attached, so the first paint already knows the selection and no
        // pick has been sent yet.
        hex.SetSelectedColor(selected);
        // The static is made without SS_NOTIFY. The first test expects that style afterwards, so
        // attaching the chart has to add it; a static without it lets mouse hits fall through to
        // its parent.
        hex.SubclassWindow(::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth,
                                             212, page.m_hWnd, reinterpret_cast<HMENU>(9149),
                                             ::GetModuleHandleA(nullptr), nullptr));
        hex.UpdateWindow();
        PumpPending();
    }
    ~HexFixture()
    {
        hex.DestroyWindow();
        page.DestroyWindow();
    }
    POINT Origin(int index) const { return hex.GetCells()[index].origin; }
    void Click(POINT pt)
    {
        // Sent, not posted: both messages are handled before Click returns, and the picks can be
        // checked on the next line.
        hex.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        hex.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    void Key(UINT vk)
    {
        // Takes the route of the message loop, by way of PreTranslateMessage. The result is
        // dropped and no key-up follows.
        MSG msg{hex.m_hWnd, WM_KEYDOWN, vk, 0, 0, {}};
        hex.PreTranslateMessage(&msg);
    }
    PickRecorder page;
    TestHex hex;
};

}  // namespace

TEST(CXTColorHexTest, DrawsEveryCellAndLeavesGapsBare)
{
    HexFixture f(kNone);
    // Fatal on purpose, since the samples below index up to 143.
    ASSERT_EQ(f.hex.GetCells().size(), 144u);
    EXPECT_TRUE(f.hex.GetStyle() & SS_NOTIFY);
    auto shot = CaptureClient(f.hex);
    // A sample with both sizes of cell, including the large white (142) and black (143) ones.
    for (int i : {0, 6, 81, 126, 127, 141, 142, 143}) {
        SCOPED_TRACE(i);
        const XTHexCell& cell = f.hex.GetCells()[i];
        EXPECT_EQ(cell.points.size(), cell.small ? 168u : 691u);
        // First, middle and last of the cell's recorded pixels. For a small cell these are entries
        // 0, 84 and 167 of 168.
        for (const POINT& p : {cell.points.front(), cell.points[cell.points.size() / 2],
                               cell.points.back()})
            EXPECT_EQ(shot->Pixel(p.x, p.y), cell.colour);
    }
    // Row 0 starts 42 pixels in from the chart's edge, three cell widths of 14.
    EXPECT_EQ(f.hex.GetCells()[0].origin.x, 7 + 42);
    // Left of the first cell of row 0 nothing is drawn.
    EXPECT_EQ(shot->Pixel(7 + 41, 7), ::GetSysColor(COLOR_BTNFACE));
    SaveScreenshot(f.page, "colour-hex-chart");
}

TEST(CXTColorHexTest, MarkersFollowTheSelectedColour)
{
    struct Case {
        COLORREF colour;
        int markedCell;  // -1 no marker
        int secondMarked;
    } cases[] = {
        {RGB(255, 255, 255), 142, 63},  // both white cells
        {RGB(0, 0, 0), 143, -1},
        {RGB(0x33, 0x66, 0x99), 1, -1},
        {RGB(1, 2, 3), -1, -1},  // off-chart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        HexFixture f(c.colour);
        auto shot = CaptureClient(f.hex);
        // Two pixels decide, four rows below the cell's origin: white on the edge itself and black
        // two pixels to its left. One of them alone could be a neighbour's or the cell's own
        // colour.
        auto marked = [&](int index) {
            const XTHexCell& cell = f.hex.GetCells()[index];
            // The marker's white band over the hexagon's left edge.
            return shot->Pixel(cell.origin.x, cell.origin.y + 4) == RGB(255, 255, 255) &&
                   shot->Pixel(cell.origin.x - 2, cell.origin.y + 4) == RGB(0, 0, 0);
        };
        int markedCount = 0;
        // Counts markers over the whole chart to catch one on a wrong cell. White cells are left
        // out because their own fill already passes the white half of the test.
        for (int i = 0; i < 144; ++i)
            if (f.hex.GetCells()[i].colour != RGB(255, 255, 255) && marked(i))
                ++markedCount;
        if (c.markedCell >= 0) {
            EXPECT_TRUE(marked(c.markedCell));
        }
        if (c.secondMarked >= 0) {
            EXPECT_TRUE(marked(c.secondMarked));
        }
        // With white selected both marked cells were skipped by the loop, so the count says
        // nothing about them.
        if (c.colour != RGB(255, 255, 255)) {
            EXPECT_EQ(markedCount, c.markedCell >= 0 ? 1 : 0);
        }
        // No marker either when the dialog's colour is another one.
        f.hex.followSelection = false;
        // The selection stays as it was and only the dialog's answer changes, so a vanished marker
        // must come from comparing the two.
        f.hex.newColour = RGB(9, 9, 9);
        auto plain = CaptureClient(f.hex);
        if (c.markedCell >= 0) {
            const POINT o = f.Origin(c.markedCell);
            EXPECT_EQ(plain->Pixel(o.x, o.y + 4), f.hex.GetCells()[c.markedCell].colour);
            EXPECT_NE(plain->Pixel(o.x - 2, o.y + 4), RGB(0, 0, 0));
        }
    }
}

TEST(CXTColorHexTest, ClicksAndDragsSendOnePickPerChange)
{
    HexFixture f(kNone);
    // Between cells 0 and 1 of row 0 at the top: a gap.
    const POINT gap{f.Origin(0).x + 14, f.Origin(0).y - 3};
    f.Click(gap);
    EXPECT_TRUE(f.page.picks.empty());
    EXPECT_EQ(f.hex.GetSelectedColor(), kNone);

    f.Click(f.Origin(3));
    ASSERT_EQ(f.page.picks.size(), 1u);
    EXPECT_EQ(f.page.picks[0], RGB(0, 0x33, 0x99));
    f.Click(f.Origin(3));  // same colour again: nothing
    EXPECT_EQ(f.page.picks.size(), 1u);

    // A drag along row 6 from cell 57 to 60, two moves per cell.
    f.page.picks.clear();
    // Four rows down from the origin, a height at which the whole width of each cell is crossed.
    POINT p = f.Origin(57);
    p.y += 4;
    f.hex.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    // Eight moves at offsets 0, 7, ... 49 from the start. The press has already picked cell 57, so
    // the first two moves repeat it, and every later cell is also hit twice but may be reported
    // once.
    for (int x = p.x; x <= f.Origin(60).x + 7; x += 7)
        f.hex.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, p.y));
    // Released back over cell 57. The list still ends with 60, so letting go of the button picks
    // nothing.
    f.hex.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(f.page.picks, (std::vector<COLORREF>{kXTHexColors[57], kXTHexColors[58],
                                                    kXTHexColors[59], kXTHexColors[60]}));
    // Moves without the button select nothing.
    f.hex.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(f.Origin(0).x, f.Origin(0).y));
    EXPECT_EQ(f.page.picks.size(), 4u);

    // The drawn marker follows the pick at once.
    auto shot = CaptureClient(f.hex);
    EXPECT_EQ(shot->Pixel(f.Origin(60).x - 2, f.Origin(60).y + 4), RGB(0, 0, 0));
}

TEST(CXTColorHexTest, ArrowKeysWalkTheNeighbours)
{
    // The right-hand walk along the bottom runs 126, white, 127 and on to 134, then black, where
    // it stops. White as a start resolves to the large cell 142 and not to cell 63, since the next
    // step is 127.
    struct Case {
        COLORREF start;
        UINT key;
        COLORREF expected;  // kNone: nothing sent
    } cases[] = {
        {kXTHexColors[126], VK_RIGHT, RGB(255, 255, 255)},
        {RGB(255, 255, 255), VK_RIGHT, kXTHexColors[127]},
        {kXTHexColors[134], VK_RIGHT, RGB(0, 0, 0)},
        {RGB(0, 0, 0), VK_RIGHT, kNone},
        {kXTHexColors[0], VK_LEFT, kNone},
        {kXTHexColors[3], VK_UP, kNone},
        {kXTHexColors[15], VK_UP, kXTHexColors[6]},
        {kXTHexColors[81], VK_DOWN, kXTHexColors[93]},
        {RGB(1, 2, 3), VK_UP, kXTHexColors[134]},  // off-chart starts from the black cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.start << " key " << c.key);
        HexFixture f(c.start);
        f.Key(c.key);
        if (c.expected == kNone) {
            EXPECT_TRUE(f.page.picks.empty());
        } else {
            ASSERT_EQ(f.page.picks.size(), 1u);
            EXPECT_EQ(f.page.picks[0], c.expected);
        }
    }
    // White on the large cell walks from there.
    HexFixture f(kNone);
    // Here the large cell is chosen by mouse, from no selection, and must give the same next step
    // as starting with the colour white.
    f.Click(f.Origin(142));
    f.Key(VK_RIGHT);
    EXPECT_EQ(f.hex.GetSelectedColor(), kXTHexColors[127]);
}

TEST(CXTColorHexTest, EnterSpaceAndDoubleClickEndWithOk)
{
    // Both keys reach the same chart, which works because EndSheet only records.
    HexFixture f(kXTHexColors[5]);
    f.Key(VK_RETURN);
    f.Key(VK_SPACE);
    EXPECT_EQ(f.hex.ended, (std::vector<int>{IDOK, IDOK}));
    const POINT gap{f.Origin(0).x + 14, f.Origin(0).y - 3};
    // A double-click in a gap must neither end the dialog nor change the selection.
    f.hex.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(gap.x, gap.y));
    EXPECT_EQ(f.hex.ended.size(), 2u);
    // No button-down comes first, so the pick checked below is made by the double-click message
    // itself.
    f.hex.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(f.Origin(9).x, f.Origin(9).y));
    EXPECT_EQ(f.hex.ended.size(), 3u);
    EXPECT_EQ(f.hex.GetSelectedColor(), kXTHexColors[9]);
    EXPECT_EQ(f.page.picks, std::vector<COLORREF>{kXTHexColors[9]});
}
