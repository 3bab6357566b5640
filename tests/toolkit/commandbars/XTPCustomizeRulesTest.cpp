// Drop places and markers, the drag cursors, the width drag, expanding popups, the tear-off
// drag and the dialog bar's layout and sizing borders.
#include "toolkit/commandbars/XTPCustomizeRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DropCandidate Control(int l, int t, int r, int b, BOOL group = FALSE, BOOL wrap = FALSE)
{
    DropCandidate c;
    c.rect.SetRect(l, t, r, b);
    c.beginGroup = group;
    c.wrap = wrap;
    return c;
}

// Row 1: A B | C (C begins a group), row 2: D.
std::vector<DropCandidate> TwoRows()
{
    return {Control(0, 0, 20, 22), Control(20, 0, 40, 22), Control(46, 0, 66, 22, TRUE),
            Control(0, 22, 20, 44, FALSE, TRUE)};
}

}  // namespace

TEST(CustomizeRules, DropPlaceInHorizontalBar)
{
    const CRect client(0, 0, 80, 44);
    struct Case {
        CPoint point;
        int position;
        BOOL after;
        CRect marker;
    } cases[] = {
        {{5, 10}, 0, FALSE, {0, 0, 6, 22}},
        // After A, B follows in the same group: the marker straddles into B.
        {{15, 10}, 0, TRUE, {20, 0, 26, 22}},
        // After B, the next control starts a group: the marker stays inside B.
        {{35, 10}, 1, TRUE, {34, 0, 40, 22}},
        {{50, 10}, 2, FALSE, {46, 0, 52, 22}},
        // In the second row D wins however far its centre is.
        {{70, 30}, 3, TRUE, {14, 22, 20, 44}},
    };
    for (const Case& c : cases) {
        const DropPlace place = FindDropPlace(TwoRows(), c.point, FALSE, client, -1);
        EXPECT_EQ(place.position, c.position) << c.point.x << "," << c.point.y;
        EXPECT_EQ(place.after, c.after) << c.point.x;
        EXPECT_EQ(place.marker, c.marker) << c.point.x;
        EXPECT_FALSE(place.verticalMarker);
    }
}

TEST(CustomizeRules, DropPlaceSkipsHiddenAndUnselectableControls)
{
    auto controls = TwoRows();
    controls[0].visible = FALSE;
    controls[1].noMouse = TRUE;
    const DropPlace place = FindDropPlace(controls, CPoint(5, 10), FALSE, CRect(0, 0, 80, 44), -1);
    EXPECT_EQ(place.position, 2);
    EXPECT_FALSE(place.after);
}

TEST(CustomizeRules, DropOntoDraggedControlHasNoMarker)
{
    const DropPlace place = FindDropPlace(TwoRows(), CPoint(25, 10), FALSE, CRect(0, 0, 80, 44), 1);
    EXPECT_EQ(place.position, 1);
    EXPECT_TRUE(place.marker.IsRectEmpty());
}

TEST(CustomizeRules, EmptyBarMarkerIsTheBandAtTheLeft)
{
    const DropPlace place = FindDropPlace({}, CPoint(40, 10), FALSE, CRect(0, 0, 100, 26), -1);
    EXPECT_EQ(place.position, -1);
    EXPECT_TRUE(place.after);
    EXPECT_EQ(place.marker, CRect(2, 2, 8, 24));
    EXPECT_FALSE(place.verticalMarker);
    EXPECT_EQ(PlanDropInsertion(place, FALSE).insertAt, 0);
}

TEST(CustomizeRules, DropPlaceInVerticalBar)
{
    // Column 1 at the right: A, B | C; column 2, as the layout places later columns, to its
    // left: D, E.
    const std::vector<DropCandidate> controls = {
        Control(24, 0, 48, 20), Control(24, 20, 48, 40), Control(24, 46, 48, 66, TRUE),
        Control(0, 0, 24, 20, FALSE, TRUE), Control(0, 20, 24, 40)};
    const CRect client(0, 0, 48, 80);
    DropPlace place = FindDropPlace(controls, CPoint(34, 15), TRUE, client, -1);
    EXPECT_EQ(place.position, 0);
    EXPECT_TRUE(place.after);
    EXPECT_TRUE(place.verticalMarker);
    EXPECT_EQ(place.marker, CRect(24, 20, 48, 26));
    place = FindDropPlace(controls, CPoint(34, 38), TRUE, client, -1);
    EXPECT_EQ(place.marker, CRect(24, 34, 48, 40));

    // A point right of the second column never reaches it; a point over it starts afresh there
    // and the nearest control of that column wins.
    struct Case {
        CPoint point;
        int position;
    } cases[] = {
        {{34, 5}, 0}, {{34, 60}, 2}, {{47, 12}, 0}, {{10, 60}, 4}, {{10, 2}, 3}, {{24, 30}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDropPlace(controls, c.point, TRUE, client, -1).position, c.position)
            << c.point.x << "," << c.point.y;
}

TEST(CustomizeRules, DropOntoItselfTogglesGroup)
{
    const CPoint start(30, 10);
    struct Case {
        int position;
        BOOL currentGroup;
        CPoint point;
        BOOL expected;
    } cases[] = {
        {1, FALSE, {33, 10}, FALSE},  // 3 pixels: nothing changes
        {1, TRUE, {33, 10}, TRUE},
        {1, FALSE, {40, 10}, TRUE},   // 10 pixels onto its right half: begins a group
        {1, TRUE, {20, 10}, FALSE},   // onto its left half: group removed
        {1, FALSE, {30, 16}, TRUE},   // far enough vertically counts too
        {0, FALSE, {40, 10}, FALSE},  // never for the first control
    };
    for (const Case& c : cases) {
        DropPlace place;
        place.position = c.position;
        place.after = c.point.x >= 30;
        EXPECT_EQ(DropOntoSelfGroup(c.currentGroup, place, c.point, start), c.expected)
            << c.point.x << "," << c.point.y;
    }
}

TEST(CustomizeRules, DropBeforeGroupStartMovesTheGroup)
{
    DropPlace before;
    before.position = 2;
    DropInsertion plan = PlanDropInsertion(before, TRUE);
    EXPECT_EQ(plan.insertAt, 2);
    EXPECT_TRUE(plan.newGroup);
    EXPECT_TRUE(plan.clearFoundGroup);
    DropPlace after = before;
    after.after = TRUE;
    plan = PlanDropInsertion(after, TRUE);
    EXPECT_EQ(plan.insertAt, 3);
    EXPECT_FALSE(plan.newGroup);
    EXPECT_FALSE(plan.clearFoundGroup);
}

TEST(CustomizeRules, InsertionMarkerStrokes)
{
    const auto upright = InsertionMarkerStrokes(CRect(10, 0, 16, 22), FALSE);
    EXPECT_EQ(upright[0], CRect(10, 0, 6, 1));
    EXPECT_EQ(upright[2], CRect(12, 2, 2, 18));
    EXPECT_EQ(upright[4], CRect(11, 20, 4, 1));
    const auto lying = InsertionMarkerStrokes(CRect(0, 10, 24, 16), TRUE);
    EXPECT_EQ(lying[0], CRect(0, 10, 1, 6));
    EXPECT_EQ(lying[2], CRect(2, 12, 20, 2));
    EXPECT_EQ(lying[3], CRect(23, 10, 1, 6));
}

TEST(CustomizeRules, DragCursor)
{
    EXPECT_EQ(DragCursorId(FALSE, TRUE, FALSE), kCursorDragDelete);
    EXPECT_EQ(DragCursorId(TRUE, TRUE, FALSE), kCursorDragMove);
    EXPECT_EQ(DragCursorId(TRUE, FALSE, FALSE), kCursorDragCopy);
    EXPECT_EQ(DragCursorId(TRUE, TRUE, TRUE), kCursorDragCopy);
}

TEST(CustomizeRules, WidthDragZoneAndLimits)
{
    const CRect edit(100, 0, 200, 22);
    struct Case {
        int x;
        BOOL zone;
        BOOL right;
    } cases[] = {{99, FALSE, FALSE}, {100, TRUE, FALSE}, {102, TRUE, FALSE},
                 {103, FALSE, TRUE}, {197, FALSE, TRUE}, {198, TRUE, TRUE},
                 {199, TRUE, TRUE},  {200, FALSE, TRUE}};
    for (const Case& c : cases) {
        EXPECT_EQ(InWidthDragZone(edit, CPoint(c.x, 10)), c.zone) << c.x;
        EXPECT_EQ(WidthDragTakesRightEdge(edit, c.x), c.right) << c.x;
    }
    // Right edge pressed at 199 (offset 1): free movement, then the minimum width holds.
    EXPECT_EQ(WidthDragEdge(edit, TRUE, 249, 1, 30), 250);
    EXPECT_EQ(WidthDragEdge(edit, TRUE, 110, 1, 30), 130);
    // Left edge pressed at 101 (offset -1).
    EXPECT_EQ(WidthDragEdge(edit, FALSE, 51, -1, 30), 50);
    EXPECT_EQ(WidthDragEdge(edit, FALSE, 190, -1, 30), 170);
}

TEST(CustomizeRules, ExpandingState)
{
    auto fiveWithOneHidden = [] {
        std::vector<ExpandingItem> items(5);
        items[2].usageHidden = TRUE;
        return items;
    };
    auto items = fiveWithOneHidden();
    ExpandingResult r = UpdateExpandingItems(items, FALSE, FALSE);
    EXPECT_TRUE(r.expandButtonShown);
    EXPECT_FALSE(r.expanded);
    EXPECT_EQ(items[2].hideFlags, 0x20);
    EXPECT_EQ(items[1].hideFlags, 0);

    // Expanded: the flag goes again, nothing hidden.
    r = UpdateExpandingItems(items, FALSE, TRUE);
    EXPECT_FALSE(r.expandButtonShown);
    EXPECT_EQ(items[2].hideFlags, 0);

    // Always full menus: usage cleared, counted as expanded.
    items = fiveWithOneHidden();
    r = UpdateExpandingItems(items, TRUE, FALSE);
    EXPECT_TRUE(r.expanded);
    EXPECT_FALSE(r.expandButtonShown);
    EXPECT_FALSE(items[2].usageHidden);

    // All rarely used: shown all, without expand button.
    std::vector<ExpandingItem> allHidden(3);
    for (ExpandingItem& item : allHidden)
        item.usageHidden = TRUE;
    r = UpdateExpandingItems(allHidden, FALSE, FALSE);
    EXPECT_FALSE(r.expandButtonShown);
    EXPECT_EQ(allHidden[0].hideFlags, 0);

    // A scrolled-out control still counts as something visible, a hidden one or the expand
    // button does not.
    std::vector<ExpandingItem> scrolled(3);
    scrolled[0].usageHidden = TRUE;
    scrolled[1].hideFlags = 0x01;
    scrolled[2].expandButton = TRUE;
    EXPECT_FALSE(UpdateExpandingItems(scrolled, FALSE, FALSE).expandButtonShown);
    scrolled[1].hideFlags = 0x08;
    EXPECT_TRUE(UpdateExpandingItems(scrolled, FALSE, FALSE).expandButtonShown);
    EXPECT_EQ(scrolled[0].hideFlags, 0x20);
}

TEST(CustomizeRules, TearOffDrag)
{
    const CRect popup(100, 100, 200, 300);
    EXPECT_TRUE(TearOffInside(popup, CPoint(95, 150)));
    EXPECT_TRUE(TearOffInside(popup, CPoint(209, 309)));
    EXPECT_FALSE(TearOffInside(popup, CPoint(89, 150)));
    EXPECT_FALSE(TearOffInside(popup, CPoint(150, 310)));
    EXPECT_EQ(TornOffBarOrigin(CPoint(300, 200), CSize(80, 40)), CPoint(260, 190));
}

TEST(CustomizeRules, DialogBarLayout)
{
    DialogBarGeometry g;
    g.caption = CSize(10, 18);
    // Without caption: child plus margins.
    DialogBarGeometry bare = g;
    bare.captionVisible = FALSE;
    DialogBarLayoutResult r = LayoutDialogBar(bare, 32000, kLayoutHorz, CSize(200, 200));
    EXPECT_EQ(r.size, CSize(206, 206));
    EXPECT_EQ(r.captionHeight, 0);

    r = LayoutDialogBar(g, 32000, kLayoutHorz, CSize(200, 200));
    EXPECT_EQ(r.size, CSize(206, 224));
    EXPECT_EQ(r.captionHeight, 21);
    EXPECT_EQ(r.closeButton, CRect(187, 4, 203, 20));
    EXPECT_EQ(r.captionControl, CRect(13, 4, 187, 20));

    // Not closeable: no button and the caption reaches the right margin.
    DialogBarGeometry open = g;
    open.closeable = FALSE;
    r = LayoutDialogBar(open, 32000, kLayoutHorz, CSize(200, 200));
    EXPECT_TRUE(r.closeButton.IsRectEmpty());
    EXPECT_EQ(r.captionControl.right, 203);

    // Stretched along a horizontal dock: at least the length wide; cut to a shorter length.
    EXPECT_EQ(LayoutDialogBar(g, 500, 0x01 | kLayoutHorz, CSize(200, 200)).size.cx, 500);
    EXPECT_EQ(LayoutDialogBar(g, 150, kLayoutHorz, CSize(200, 200)).size.cx, 150);
    EXPECT_EQ(LayoutDialogBar(g, 150, 0, CSize(200, 200)).size.cy, 150);
    EXPECT_EQ(LayoutDialogBar(g, 400, 0x01 | 0x10, CSize(200, 200)).size.cy, 400);
}

TEST(CustomizeRules, DialogBarCaptionTextAndArrow)
{
    const CRect rect(13, 4, 187, 20);  // mid 12
    const DialogBarCaptionParts plain = DialogBarCaptionLayout(rect, FALSE);
    EXPECT_EQ(plain.text, CRect(15, 4, 185, 20));
    EXPECT_FALSE(plain.arrow);
    const DialogBarCaptionParts dropDown = DialogBarCaptionLayout(rect, TRUE);
    EXPECT_EQ(dropDown.text, CRect(15, 4, 172, 20)) << "the arrow keeps 15 pixels";
    ASSERT_TRUE(dropDown.arrow);
    EXPECT_EQ(dropDown.arrowPoints[0], CPoint(174, 10));
    EXPECT_EQ(dropDown.arrowPoints[1], CPoint(182, 10));
    EXPECT_EQ(dropDown.arrowPoints[2], CPoint(178, 14));
}

TEST(CustomizeRules, DialogBarResizeKeepsMinimum)
{
    const CRect margins(3, 24, 3, 3);
    CSize child(7, 7);
    EXPECT_FALSE(DialogBarChildSize(CSize(49, 300), CSize(50, 50), margins, child));
    EXPECT_FALSE(DialogBarChildSize(CSize(300, 49), CSize(50, 50), margins, child));
    EXPECT_EQ(child, CSize(7, 7));
    EXPECT_TRUE(DialogBarChildSize(CSize(50, 50), CSize(50, 50), margins, child));
    EXPECT_EQ(child, CSize(44, 23));
}

TEST(CustomizeRules, DialogBarSizingBorders)
{
    const CRect w(100, 100, 300, 250);  // deflated: 103,103 - 297,247
    struct Case {
        int position;
        CPoint point;
        BOOL stretched;
        int code;
    } cases[] = {
        {4, {101, 101}, FALSE, 13}, {4, {298, 101}, FALSE, 14}, {4, {101, 248}, FALSE, 16},
        {4, {298, 248}, FALSE, 17}, {4, {200, 101}, FALSE, 12}, {4, {200, 248}, FALSE, 15},
        {4, {101, 200}, FALSE, 10}, {4, {298, 200}, FALSE, 11}, {4, {200, 200}, FALSE, 0},
        {1, {200, 103}, FALSE, 12}, {1, {297, 200}, FALSE, 11}, {1, {297, 200}, TRUE, 0},
        {0, {200, 247}, FALSE, 15}, {0, {297, 200}, FALSE, 11}, {0, {297, 200}, TRUE, 0},
        {0, {200, 104}, FALSE, 0},  {2, {200, 247}, FALSE, 15}, {2, {200, 247}, TRUE, 0},
        {2, {297, 200}, TRUE, 11},  {3, {200, 247}, FALSE, 15}, {3, {103, 200}, TRUE, 10},
        {3, {297, 200}, FALSE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogBarHitTest(c.position, w, c.point, c.stretched), c.code)
            << c.position << " " << c.point.x << "," << c.point.y << " " << c.stretched;
}
