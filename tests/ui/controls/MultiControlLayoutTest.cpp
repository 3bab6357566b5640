// The layout pass: rectangles and pitches by kind, the lowest scroll offset, the strip's thumb,
// the right-click selection and the near-zero slider.
#include "tests/ui/controls/MultiControlFake.h"

#include <gtest/gtest.h>

namespace {

// A pass over an empty list must still finish and leave a lowest offset of 0, so there is nowhere
// to scroll.
TEST(MultiControlLayout, NoItemsLeaveOnlyTheBackground)
{
    FakeMultiControl c;
    c.Lay();
    EXPECT_TRUE(c.Layout().rows.empty());
    EXPECT_FALSE(c.Layout().hasStrip);
    EXPECT_EQ(c.m_lowestScroll, 0);
}

// Each case puts its item at index 0 and checks the rectangle, the pitch and the label line of the
// next row, which must be 7 plus the pitch. In many cases the pitch is the rectangle's bottom plus
// 8, as for the caption: 17 + 8 = 25. The check box, spacer, choice list, font choice and
// full-height sliders use other gaps. The hidden kind takes no room, so the next item starts at 7
// as if it were first.
TEST(MultiControlLayout, RectanglesAndPitchesByKind)
{
    struct Case {
        const char* what;
        int kind;
        const char* label;
        double maximum;
        double extra;
        RECT rect;  // relative to the label line Y = 7 of the first item
        int pitch;
    };
    // Client 300 wide: W = 285. First item: Y = 7, T = 2.
    const Case cases[] = {
        {"slider", kParamSlider, "s", 100, 0, {0, 14, 285, 29}, 40},
        {"compact slider", kParamSlider, "s", 100, 10, {0, 13, 285, 24}, 32},
        {"gamma slider", kParamGammaSlider, "g", 10, 0, {0, 14, 285, 29}, 40},
        {"check box before a caption", kParamCheckBox, "c", 1, 0, {0, 2, 285, 22}, 25},
        {"spacer", kParamSpacer, "", 12.7, 0, {0, 2, 285, 14}, 12},
        {"button row", kParamButtonRow, "A|B", 2, 0, {0, 2, 285, 22}, 30},
        {"doubled button row", kParamButtonRow, "A|B&", 2, 0, {0, 2, 285, 42}, 50},
        {"caption", kParamCaption, "cap", 100, 0, {0, 2, 285, 17}, 25},
        {"note (text 13 high)", kParamNote, "a|b", 100, 0, {0, 2, 285, 30}, 38},
        {"point pad", kParamPointPad, "p", 1, 0.5, {0, 2, 285, 287}, 295},
        {"closed point", kParamPoint, "p", 1, 0.5, {0, 2, 285, 22}, 30},
        {"sphere pad", kParamSpherePad, "", 1, 0.5, {0, 2, 285, 287}, 295},
        {"option list of three", kParamOptionList, "a|b|c", 2, 0, {0, 2, 285, 53}, 61},
        {"option row", kParamOptionRow, "a|b", 1, 0, {0, 2, 285, 19}, 27},
        {"colour", kParamColor, "c", 0xFFFFFF, 0, {0, 2, 285, 17}, 25},
        {"file chooser", kParamFileChooser, "C:\\a.png", 1, 0, {0, 2, 285, 17}, 25},
        {"text field", kParamTextField, "t", 0, 0, {60, 2, 285, 17}, 25},
        {"text field spanning", kParamTextField, "t", 0, 10, {0, 2, 285, 17}, 25},
        {"integer field", kParamIntegerField, "n", 100, 0, {100, 2, 285, 17}, 25},
        {"choice list", kParamChoiceList, "a|b", 1, 0, {0, 2, 285, 22}, 26},
        {"font choice", kParamFontChoice, "Arial", 100, 0, {0, 2, 285, 22}, 25},
        {"text box (min 40)", kParamTextBox, "words", 0, 0, {0, 2, 285, 42}, 50},
        {"file list of 3 rows", kParamFileList, "", 0, 3, {0, 2, 285, 142}, 150},
        {"hidden", kParamHidden, "", 100, 0, {0, 0, 0, 0}, 0},
        {"read-only slider", kParamSlider + kParamReadOnlyOffset, "s", 100, 0, {0, 14, 285, 29}, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FakeMultiControl c;
        c.SetItem(0, k.label, 0.5, 0, k.maximum, k.kind, k.extra);
        // The caption behind the tested item matters to the check box case, whose pitch depends on
        // the kind that follows: before another check box it would be 20, not 25.
        c.SetItem(1, "after", 0, 0, 1, kParamCaption, 0);
        c.SetItemCount(2);
        c.Lay();
        // The expected rectangle is compared as it stands, with no offset added for the label
        // line.
        const RECT& r = c.Item(0).rect;
        EXPECT_EQ(r.left, k.rect.left);
        EXPECT_EQ(r.top, k.rect.top);
        EXPECT_EQ(r.right, k.rect.right);
        EXPECT_EQ(r.bottom, k.rect.bottom);
        EXPECT_EQ(c.Layout().rows[0].pitch, k.pitch);
        EXPECT_EQ(c.Layout().rows[1].y, 7 + k.pitch);
    }
}

// Check boxes in a run sit closer together: 20 pixels when another check box follows, 25 before
// the caption. Row 1 is itself read-only and is followed by a plain one, so the read-only offset
// must be ignored on both sides of the comparison.
TEST(MultiControlLayout, CheckBoxPitchDependsOnTheNextItem)
{
    FakeMultiControl c;
    c.SetItem(0, "a", 0, 0, 1, kParamCheckBox, 0);
    c.SetItem(1, "b", 0, 0, 1, kParamCheckBox + kParamReadOnlyOffset, 0);
    c.SetItem(2, "c", 0, 0, 1, kParamCheckBox, 0);
    c.SetItem(3, "cap", 0, 0, 1, kParamCaption, 0);
    c.SetItemCount(4);
    c.Lay();
    EXPECT_EQ(c.Layout().rows[0].pitch, 20);  // before a read-only check box
    EXPECT_EQ(c.Layout().rows[1].pitch, 20);
    EXPECT_EQ(c.Layout().rows[2].pitch, 25);  // before a caption
}

// The thumb's height here is the client height less the overflow, 300 - 200 = 100. It therefore
// moves one pixel for each pixel scrolled, and at the lowest offset it ends flush with the bottom
// of the client area.
TEST(MultiControlLayout, TallListScrollsWithAThumbInProportion)
{
    FakeMultiControl c;
    c.client = RECT{0, 0, 300, 300};
    for (int i = 0; i < 10; ++i)
        c.SetItem(i, "s", 10, 0, 100, kParamSlider, 0);
    for (int i = 10; i < 14; ++i)
        c.SetItem(i, "cap", 0, 0, 1, kParamCaption, 0);
    c.SetItemCount(14);  // 10 x 40 + 4 x 25 = 500 pixels
    c.Lay();
    EXPECT_EQ(c.Layout().totalHeight, 500);
    // Offsets run downward from 0; the lowest is client height minus total height, 300 - 500 =
    // -200.
    EXPECT_EQ(c.m_lowestScroll, -200);
    ASSERT_TRUE(c.Layout().hasStrip);
    EXPECT_EQ(c.Layout().strip.left, 288);
    EXPECT_EQ(c.Layout().thumb.top, 0);
    EXPECT_EQ(c.Layout().thumb.bottom, 100);

    // The field is set directly, so the next layout pass has to correct it and store the result.
    // The first label line then moves from 7 to 7 - 200 = -193.
    c.m_scrollOffset = -500;  // clamped to the lowest offset
    c.Lay();
    EXPECT_EQ(c.m_scrollOffset, -200);
    EXPECT_EQ(c.Layout().thumb.top, 200);
    EXPECT_EQ(c.Layout().thumb.bottom, 300);
    EXPECT_EQ(c.Layout().rows[0].y, -193);
}

// The layout pass can change an item's value, not just its place. On the range -1 to 1 the value
// 0.005 becomes exactly 0, while on 0 to 1 it is left alone.
TEST(MultiControlLayout, NearZeroOnASymmetricSliderBecomesZero)
{
    FakeMultiControl c;
    c.SetItem(0, "sym", 0.005, -1, 1, kParamSlider, 0);
    c.SetItem(1, "asym", 0.005, 0, 1, kParamSlider, 0);
    c.SetItemCount(2);
    c.Lay();
    EXPECT_EQ(c.GetItemValue(0), 0.0);
    EXPECT_EQ(c.GetItemValue(1), 0.005);
}

// The selected item gives up its right 20 pixels, 265 to 285, to the button. The rectangles are
// read after each click with no call to Lay in between, so handling the click must leave the
// layout up to date.
TEST(MultiControlLayout, RightClickSelectedItemIsNarrowerWithItsButton)
{
    FakeMultiControl c;
    c.m_rightClickMode = 1;
    for (int i = 0; i < 3; ++i)
        c.SetItem(i, "s", 10, 0, 100, kParamSlider, 0);
    c.SetItemCount(3);
    c.Lay();
    ASSERT_TRUE(c.RButtonDown(POINT{50, c.Item(1).rect.top + 2}));
    EXPECT_EQ(c.m_rightClickItem, 1);
    EXPECT_EQ(c.GetActiveItem(), 1);
    EXPECT_EQ(c.Item(0).rect.right, 285);
    EXPECT_EQ(c.Item(1).rect.right, 265);
    const RECT& button = c.Layout().selectionButton;
    EXPECT_EQ(button.left, 265);
    EXPECT_EQ(button.right, 285);
    EXPECT_EQ(button.top, c.Item(1).rect.top);
    EXPECT_EQ(button.bottom, c.Item(1).rect.bottom);

    // A right-click anywhere while something is selected only clears the selection.
    ASSERT_TRUE(c.RButtonDown(POINT{50, c.Item(2).rect.top + 2}));
    // The click landed on item 2, yet item 2 does not take over the selection; it would need a
    // further right-click.
    EXPECT_EQ(c.m_rightClickItem, -1);
    EXPECT_EQ(c.Item(1).rect.right, 285);

    // Clicking the button makes its item active and reports the end of a change.
    c.RButtonDown(POINT{50, c.Item(0).rect.top + 2});
    const RECT b = c.Layout().selectionButton;
    c.Click(b.left + 5, (b.top + b.bottom) / 2);
    EXPECT_EQ(c.m_rightClickItem, -1);
    // The list must hold this one code and nothing else, so the right-clicks before it may not
    // leave a code there.
    EXPECT_EQ(c.Codes(), std::vector<int>{8});

    // Off, or inactive: nothing is selected.
    FakeMultiControl off;
    off.SetItem(0, "s", 10, 0, 100, kParamSlider, 0);
    off.SetItemCount(1);
    off.Lay();
    // With the mode off the right-click still returns true but selects nothing. With the mode on
    // and the active flag at 0 it returns false.
    EXPECT_TRUE(off.RButtonDown(POINT{50, off.Item(0).rect.top + 2}));
    EXPECT_EQ(off.m_rightClickItem, -1);
    off.m_rightClickMode = 1;
    off.SetActiveFlag(0);
    EXPECT_FALSE(off.RButtonDown(POINT{50, off.Item(0).rect.top + 2}));
    EXPECT_EQ(off.m_rightClickItem, -1);
}

// The extra value carries the link: 50 leads to item 0, so 59 means slot 9, which three items do
// not reach, and the target stays -1. Before a row is pressed the target is -1 too.
TEST(MultiControlLayout, HeldOptionRowNamesItsLinkTarget)
{
    FakeMultiControl c;
    c.SetItem(0, "s", 10, 0, 100, kParamSlider, 0);
    c.SetItem(1, "a|b", 0, 0, 1, kParamOptionRow, 50);
    c.SetItem(2, "a|b", 0, 0, 1, kParamOptionRow, 59);  // names a slot beyond the shown ones
    c.SetItemCount(3);
    c.Lay();
    EXPECT_EQ(c.Layout().linkTarget, -1);
    c.Click(10, c.Item(1).rect.top + 5);
    EXPECT_EQ(c.Layout().linkSource, 1);
    EXPECT_EQ(c.Layout().linkTarget, 0);
    c.Release();
    c.Click(10, c.Item(2).rect.top + 5);
    EXPECT_EQ(c.Layout().linkTarget, -1);
}

}  // namespace
