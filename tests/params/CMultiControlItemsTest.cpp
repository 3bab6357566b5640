/*
 * Checks the item store behind a multi-part control without any window: how SetItem normalises
 * what it is given, how slider values and positions convert into each other, and how one item acts
 * on others. An item's extra number has a different role for each kind, such as the slider
 * position, a link to following sliders or the target of a check box. The tests therefore pair a
 * kind with an extra and then look at the values, positions or enabled flags that result.
 */
#include "params/CMultiControlItems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(CMultiControlItems, NewControlHoldsOneDefaultSlider)
{
    CMultiControlItems items;
    EXPECT_EQ(items.GetItemCount(), 1);
    EXPECT_STREQ(items.GetItemLabel(0), "Default");
    EXPECT_EQ(items.GetItemValue(0), 50);
    EXPECT_EQ(items.GetItemKind(0), kParamSlider);
}

TEST(CMultiControlItems, ItemCountBelowThirtyOnly)
{
    CMultiControlItems items;
    items.SetItemCount(29);
    EXPECT_EQ(items.GetItemCount(), 29);
    // A count of 30 is ignored, not cut to 29: the 29 seen afterwards is the one set before.
    items.SetItemCount(30);
    EXPECT_EQ(items.GetItemCount(), 29);
    items.SetItemCount(0);
    EXPECT_EQ(items.GetItemCount(), 0);
}

TEST(CMultiControlItems, SetItemNormalisesRangeLabelAndButtons)
{
    CMultiControlItems items;
    // An empty range would leave a slider nothing to divide by, so the minimum is moved down by
    // 0.1, from 5 to 4.9, and the value stays at 5.
    items.SetItem(0, "Flat", 5, 5, 5, kParamSlider, 0);
    EXPECT_DOUBLE_EQ(items.Item(0).minimum, 4.9);
    EXPECT_DOUBLE_EQ(items.GetItemValue(0), 5);

    const std::string longLabel(600, 'x');
    items.SetItem(1, longLabel.c_str(), 0, 0, 1, kParamTextField, 0);
    EXPECT_EQ(items.GetItemLabel(1).GetLength(), 511);

    // SetItem never stores a press: a button row starts at 0 whatever value is passed.
    items.SetItem(2, "A|B", 2, 0, 2, kParamButtonRow, 0);
    EXPECT_EQ(items.GetItemValue(2), 0);

    // The range given for a gamma slider is replaced by 0..10, the scale of its positions; the
    // gamma values themselves run from 10 down to 0.1.
    items.SetItem(3, "Gamma", 2, 0.1, 5, kParamGammaSlider, 0);
    EXPECT_EQ(items.Item(3).minimum, 0);
    EXPECT_EQ(items.Item(3).maximum, 10);

    items.SetItem(4, "C:\\a.jpg", 7, 0, 9, kParamFileChooser, 0);
    EXPECT_EQ(items.GetItemValue(4), 0);
    EXPECT_EQ(items.Item(4).maximum, 1);

    items.SetItem(5, "clamped", 150, 0, 100, kParamSlider, 0);
    EXPECT_EQ(items.GetItemValue(5), 100);
}

TEST(CMultiControlItems, OutOfRangeGettersAndSettersAreHarmless)
{
    CMultiControlItems items;
    for (int index : {-1, 30}) {
        SCOPED_TRACE(index);
        items.SetItem(index, "x", 1, 0, 2, kParamSlider, 3);
        items.SetItemValue(index, 1);
        EXPECT_EQ(items.GetItemValue(index), 0.0);
        EXPECT_EQ(items.GetItemExtra(index), 0.0);
        EXPECT_EQ(items.GetItemKind(index), 0);
        EXPECT_TRUE(items.GetItemLabel(index).IsEmpty());
    }
}

// Each case drives one setter and then checks both numbers, since setting either the value or the
// position must bring the other into line.
struct MappingCase {
    int kind;
    double minimum, maximum;
    bool byPosition;  // true: set the position, expect the value; false: the reverse
    double input;
    double expectValue, expectPosition;
};

TEST(CMultiControlItems, NonLinearSliderMappings)
{
    // The gamma cases fit 10^(1 - p/5) rounded to two decimals: position 7.5 gives 0.316, stored
    // as 0.32. The logarithmic middle is 100 * (10 - 1) / 99 = 100 / 11. The quadratic slider
    // gives 50 * 50 / 100 = 25 at position 50, and its value 400 is first held to 100. Logarithmic
    // and quadratic positions use the item's own range, so the top of 10..20 is position 20, not
    // 1.
    const MappingCase cases[] = {
        // gamma: 0 reads as 1 in the middle; ends give 10 and 0.1
        {kParamGammaSlider, 0, 10, false, 0, 1, 5},
        {kParamGammaSlider, 0, 10, false, 10, 10, 0},
        {kParamGammaSlider, 0, 10, true, 0, 10, 0},
        {kParamGammaSlider, 0, 10, true, 5, 1, 5},
        {kParamGammaSlider, 0, 10, true, 10, 0.1, 10},
        {kParamGammaSlider, 0, 10, true, 7.5, 0.32, 7.5},
        // logarithmic over 0..100
        {kParamLogSlider, 0, 100, false, 0, 0, 0},
        {kParamLogSlider, 0, 100, false, 100, 100, 100},
        {kParamLogSlider, 0, 100, true, 50, 100.0 / 11, 50},
        {kParamLogSlider, 0, 100, true, 100, 100, 100},
        {kParamLogSlider, 10, 20, false, 10, 10, 10},
        // quadratic
        {kParamQuadraticSlider, 0, 100, false, 25, 25, 50},
        {kParamQuadraticSlider, 0, 100, true, 50, 25, 50},
        {kParamQuadraticSlider, 10, 20, true, 20, 20, 20},
        {kParamQuadraticSlider, 0, 100, false, 400, 100, 100},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " input " << c.input
                                        << (c.byPosition ? " position" : " value"));
        CMultiControlItems items;
        items.SetItem(0, "s", c.minimum, c.minimum, c.maximum, c.kind, 0);
        if (c.byPosition)
            items.SetItemPosition(0, c.input);
        else
            items.SetItemValue(0, c.input);
        EXPECT_NEAR(items.GetItemValue(0), c.expectValue, 1e-9);
        EXPECT_NEAR(items.GetItemExtra(0), c.expectPosition, 1e-9);
    }
}

TEST(CMultiControlItems, LinkedSliderFeedsFollowingPlainSliders)
{
    CMultiControlItems items;
    items.SetItem(1, "a", 0, 0, 10, kParamSlider, 0);
    items.SetItem(2, "b", 0, 0, 1, kParamCheckBox, 0);
    items.SetItem(3, "c", 0, 0, 10, kParamSlider, 0);
    items.SetItem(4, "d", 0, 0, 10, kParamSlider, 0);
    // With 3000 as its extra, item 0 passes its value on to the plain sliders among the next three
    // slots. The check box uses up one of these slots without taking the 7, so items 1 and 3
    // follow and item 4 does not.
    items.SetItem(0, "master", 0, 0, 10, kParamSlider, 3000);
    items.SetItemValue(0, 7);
    EXPECT_EQ(items.GetItemValue(1), 7);
    EXPECT_EQ(items.GetItemValue(2), 0);  // not a plain slider: skipped
    EXPECT_EQ(items.GetItemValue(3), 7);
    EXPECT_EQ(items.GetItemValue(4), 0);  // beyond the three slots
}

struct EnableCase {
    const char* name;
    int kind;
    double extra;
    bool checked;
    BYTE expected[4];  // enabled flags of items 0..3
};

TEST(CMultiControlItems, CheckBoxesEnableItems)
{
    // A check box names its target counting from 1, so -3 means item 2 and +2 means item 1. A
    // positive target is disabled while the box is unchecked, a negative one while it is checked.
    // A master box governs all items after it, and -1 reverses it. A range box covers the items
    // after it up to its target: +3 reaches items 1 and 2. The box itself stays enabled in every
    // case.
    const EnableCase cases[] = {
        {"box -3 unchecked", kParamCheckBox, -3, false, {1, 1, 1, 1}},
        {"box -3 checked", kParamCheckBox, -3, true, {1, 1, 0, 1}},
        {"box +2 unchecked", kParamCheckBox, 2, false, {1, 0, 1, 1}},
        {"box 0", kParamCheckBox, 0, false, {1, 1, 1, 1}},
        {"box pointing at itself", kParamCheckBox, 1, false, {1, 1, 1, 1}},
        {"master checked", kParamMasterCheckBox, 0, true, {1, 1, 1, 1}},
        {"master unchecked", kParamMasterCheckBox, 0, false, {1, 0, 0, 0}},
        {"master reversed checked", kParamMasterCheckBox, -1, true, {1, 0, 0, 0}},
        {"range +3 unchecked", kParamRangeCheckBox, 3, false, {1, 0, 0, 1}},
        {"range +3 checked", kParamRangeCheckBox, 3, true, {1, 1, 1, 1}},
        {"read-only master unchecked", kParamMasterCheckBox + kParamReadOnlyOffset, 0, false,
         {1, 0, 0, 0}},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMultiControlItems items;
        items.SetItemCount(0);
        items.SetItem(0, "box", c.checked ? 1 : 0, 0, 1, c.kind, c.extra);
        for (int i = 1; i < 4; ++i)
            items.SetItem(i, "s", 1, 0, 2, kParamSlider, 0);
        items.SetItemCount(4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(items.Item(i).enabled, c.expected[i]) << "item " << i;
    }
}

TEST(CMultiControlItems, FormatsSliderValues)
{
    // The number of decimals of a plain slider follows its range: three for 0..1, two for 1..13,
    // none for 0..100. Digits are cut, not rounded, so 57.9 shows as 57. An extra of 1 forces
    // whole numbers, and a logarithmic slider keeps two decimals even over 0..100.
    struct Case {
        int kind;
        double value, minimum, maximum, extra;
        const char* text;
    } cases[] = {
        {kParamSlider, 0.5, 0, 1, 0, "0.500"},      {kParamSlider, 4.5, 1, 13, 0, "4.50"},
        {kParamSlider, 57.9, 0, 100, 0, "57"},      {kParamSlider, 4.5, 1, 13, 1, "4"},
        {kParamLogSlider, 50, 0, 100, 0, "50.00"},  {kParamCheckBox, 1, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMultiControlItems items;
        items.SetItem(0, "s", c.value, c.minimum, c.maximum, c.kind, c.extra);
        EXPECT_STREQ(items.FormatItemValue(0), c.text);
    }
    CMultiControlItems items;
    EXPECT_STREQ(items.FormatItemValue(1), "");
}

TEST(CMultiControlItems, TakeButtonPressReadsOnce)
{
    CMultiControlItems items;
    items.SetItem(0, "Reset|Other", 0, 0, 2, kParamButtonRow, 0);
    // The press is written into the field because SetItem would reset a button row to 0.
    items.Item(0).value = 2;  // a click on the second button
    items.SetActiveItem(0);
    int button = 0;
    // The result is the index of the row, so 0 is a hit here and -1 means that no press is
    // waiting.
    EXPECT_EQ(items.TakeButtonPress(button), 0);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(items.TakeButtonPress(button), -1);
    EXPECT_EQ(button, -1);
}

}  // namespace
