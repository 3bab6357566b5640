/*
 * Checks CGraphParameter, a list of named numeric entries, along the two paths its data takes. One
 * goes from Add through FillControl into a CMultiControlItems and back with ReadControl; the other
 * stores the list to bytes and loads it again. The tests of refused loads start from a list that
 * already holds an entry, so that a kept list can be told from an emptied one. HoldToRanges
 * follows a load and fits the stored numbers to the ranges of a built list.
 */
#include "params/CGraphParameter.h"

#include "tests/support/ArchiveBytes.h"
#include "params/CMultiControlItems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(CGraphParameter, AddAppendsInCallingOrder)
{
    CGraphParameter p;
    // The first argument does not decide where an entry lands: 5, 0 and 2 end up at positions 0, 1
    // and 2, and later calls must use the returned position.
    EXPECT_EQ(p.Add(5, "five", 1, 0, 10, kParamSlider, 0), 0);
    EXPECT_EQ(p.Add(0, "zero", 2, 0, 10, kParamSlider, 0), 1);
    EXPECT_EQ(p.Add(2, "two", 3, 0, 10, kParamSlider, 0), 2);
    EXPECT_STREQ(p.GetName(0), "five");
    EXPECT_STREQ(p.GetName(1), "zero");
    EXPECT_STREQ(p.GetName(2), "two");
    EXPECT_EQ(p.GetValue(2), 3);
}

TEST(CGraphParameter, SetValueClampsIntoTheRange)
{
    // NaN fails every ordered comparison, so a simple pair of limit tests could let it through; it
    // has to end as 0, the lower end here. 42.5 shows that values inside the range are not
    // rounded.
    const struct {
        double in, stored;
    } cases[] = {{150, 100}, {-3, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
                 {42.5, 42.5}, {100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        CGraphParameter p;
        p.Add(0, "s", 50, 0, 100, kParamSlider, 0);
        p.SetValue(0, c.in);
        EXPECT_EQ(p.GetValue(0), c.stored);
    }
}

TEST(CGraphParameter, OutOfRangePositionsAreHarmless)
{
    CGraphParameter p;
    p.Add(0, "box", 1, 0, 1, kParamCheckBox, 7);
    p.Add(1, "half", 0.5, 0, 1, kParamCheckBox, 0);
    for (int position : {-1, 2}) {
        SCOPED_TRACE(position);
        EXPECT_STREQ(p.GetName(position), "Nop");
        EXPECT_EQ(p.GetValue(position), 0.0);
        EXPECT_EQ(p.GetExtra(position), 0.0);
        EXPECT_EQ(p.IsAtMax(position), 0);
        p.SetValue(position, 1);
        p.SetExtra(position, 1);
    }
    // Checked after the writes to -1 and 2: had SetValue(2, 1) landed on the last entry, its 0.5
    // would now be 1 and IsAtMax(1) would return 1.
    EXPECT_EQ(p.IsAtMax(0), 1);
    EXPECT_EQ(p.IsAtMax(1), 0);
    p.SetExtra(0, 1e9);  // no clamping
    EXPECT_EQ(p.GetExtra(0), 1e9);
}

TEST(CGraphParameter, FillControlResetsButtonRows)
{
    CGraphParameter p;
    p.Add(0, "Brightness", 18, 6, 30, kParamSlider, 0);
    // The row starts at 2, as if a press were left over. FillControl has to clear it in the list
    // as well as in the control, or the old press would still be there for the next reader.
    p.Add(1, "Reset to Default", 2, 0, 1, kParamButtonRow, 0);
    CMultiControlItems control;
    p.FillControl(control);
    EXPECT_EQ(control.GetItemCount(), 2);
    EXPECT_EQ(p.GetValue(1), 0);
    EXPECT_EQ(control.GetItemValue(1), 0);
    EXPECT_EQ(control.GetItemValue(0), 18);
    EXPECT_STREQ(control.GetItemLabel(0), "Brightness");
}

TEST(CGraphParameter, ReadControlTakesValuesTextsAndExtras)
{
    CGraphParameter p;
    p.Add(0, "Text", 0, 0, 1, kParamTextBox, 0);
    p.Add(1, "Gamma", 1, 0.1, 10, kParamGammaSlider, 0);
    p.Add(2, "Hidden", 3, 0, 5, kParamHidden, 0);
    p.Add(3, "Go|Stop", 0, 0, 2, kParamButtonRow, 0);
    p.Add(4, "Slider", 1, 0, 5, kParamSlider, 9);
    CMultiControlItems control;
    p.FillControl(control);

    const std::string typed(600, 'q');
    control.Item(0).label = typed.c_str();
    control.SetItemValue(1, 10);  // left end of the gamma slider: position 0
    // Writing the field directly skips the clamping done by SetItem, which is how 7 gets into a
    // slider that ends at 5.
    control.Item(2).value = 4;
    control.Item(3).value = 2;    // second button pressed
    control.Item(4).value = 7;    // outside the entry's range: taken as it comes
    p.ReadControl(control);

    EXPECT_EQ(p.GetName(0).GetLength(), 511);
    EXPECT_EQ(p.GetValue(1), 10);
    // A gamma slider hands its position back as the entry's extra, and value 10 lies at position
    // 0. A plain slider keeps the extra it had, hence the 9 below.
    EXPECT_EQ(p.GetExtra(1), 0);
    EXPECT_EQ(p.GetValue(2), 3);  // hidden entries are never read back
    EXPECT_EQ(p.GetValue(3), 2);
    EXPECT_EQ(control.GetItemValue(3), 0);  // a press is read once
    EXPECT_EQ(p.GetValue(4), 7);
    EXPECT_EQ(p.GetExtra(4), 9);
}

// The control works out a position for each log or gamma slider when it is filled; reading back
// a slider whose value did not change leaves the entry, so a press without a move edits nothing.
TEST(CGraphParameter, ReadControlKeepsAnUnmovedSlidersPosition)
{
    CGraphParameter p;
    p.Add(0, "Radius", 2.5, 0.1, 250, kParamLogSlider, 0);
    p.Add(1, "Midtones", 1.16, 0.1, 10, kParamGammaSlider, 0);
    p.Add(2, "Light", 0.2, 0, 1, kParamSpherePad, 0.4);
    CMultiControlItems control;
    p.FillControl(control);
    // The control must hold positions other than 0 here; otherwise the zero extras checked after
    // the read would not show that the entries were left alone.
    ASSERT_NE(control.GetItemExtra(0), 0);
    ASSERT_NE(control.GetItemExtra(1), 0);
    p.ReadControl(control);
    EXPECT_EQ(p.GetValue(0), 2.5);
    EXPECT_EQ(p.GetExtra(0), 0);
    EXPECT_EQ(p.GetValue(1), 1.16);
    EXPECT_EQ(p.GetExtra(1), 0);
    EXPECT_EQ(p.GetExtra(2), 0.4);

    control.SetItemPosition(0, 3);  // dragged
    p.ReadControl(control);
    EXPECT_EQ(p.GetValue(0), control.GetItemValue(0));
    EXPECT_NE(p.GetValue(0), 2.5);
    EXPECT_EQ(p.GetExtra(0), 3);
}

TEST(CGraphParameter, CopyAndCopyValues)
{
    CGraphParameter a;
    a.Add(0, "s", 3, 0, 10, kParamSlider, 1);
    a.Add(1, "typed text", 0, 0, 1, kParamTextField, 0);
    a.Add(2, "pad", 0.2, 0, 1, kParamColorPad, 0.7);
    a.Add(3, "x", 5, 0, 10, kParamSlider, 0);

    CGraphParameter b;
    b.Add(0, "s", 9, 0, 10, kParamSlider, 2);
    b.Add(1, "default text", 0, 0, 1, kParamTextField, 0);
    b.Add(2, "pad", 0.5, 0, 1, kParamColorPad, 0.5);
    b.Add(3, "x", 1, 0, 10, kParamCheckBox, 0);  // kind changed: keeps its default
    b.Add(4, "new", 4, 0, 10, kParamSlider, 0);
    // CopyValues goes by position, takes over only entries whose kind agrees, and treats each kind
    // in its own way: the slider gets the value 3 but keeps its extra 2, the text field gets the
    // text, the pad gets its second number 0.7 too. Position 4 has no partner in a and stays at 4.
    b.CopyValues(a);
    EXPECT_EQ(b.GetValue(0), 3);
    EXPECT_EQ(b.GetExtra(0), 2);
    EXPECT_STREQ(b.GetName(1), "typed text");
    EXPECT_EQ(b.GetExtra(2), 0.7);
    EXPECT_EQ(b.GetValue(3), 1);
    EXPECT_EQ(b.GetValue(4), 4);

    CGraphParameter c;
    c.Add(0, "old", 1, 0, 1, kParamSlider, 0);
    c.Copy(a);
    ASSERT_EQ(c.GetCount(), 4);
    EXPECT_STREQ(c.GetName(1), "typed text");
    a.SetValue(0, 0);
    EXPECT_EQ(c.GetValue(0), 3);  // deep copy
}

TEST(CGraphParameter, ArchiveFormRoundTripsAndHasTheEntryLayout)
{
    CGraphParameter p;
    p.Add(0, "Ab", 1.5, -2, 4, kParamSlider, 0.25);
    p.Add(1, "General|Sky Filter|Skin Filter", 2, 0, 2, kParamOptionRow, 52);
    p.Add(2, "Reset to Default", 0, 0, 1, kParamButtonRow, 0);
    const std::vector<BYTE> bytes = StoreToBytes(p);

    // count, then per entry: length-prefixed name, four f64, kind and a reserved 0
    ASSERT_GE(bytes.size(), 4u + 1 + 2 + 32 + 8);
    int count;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[5], 'A');
    EXPECT_EQ(bytes[6], 'b');
    double numbers[4];
    // The two-letter name puts the numbers at byte 4 + 1 + 2 = 7, which is not aligned for a
    // double, so they are copied out and not read through a cast pointer. They end at 39, where
    // the kind begins.
    std::memcpy(numbers, &bytes[7], 32);
    EXPECT_EQ(numbers[0], 1.5);
    EXPECT_EQ(numbers[1], -2);
    EXPECT_EQ(numbers[2], 4);
    EXPECT_EQ(numbers[3], 0.25);
    int kindAndReserved[2];
    std::memcpy(kindAndReserved, &bytes[39], 8);
    EXPECT_EQ(kindAndReserved[0], kParamSlider);
    EXPECT_EQ(kindAndReserved[1], 0);
    // Each entry takes one length byte, its name and 40 fixed bytes: 4 + 43 + 71 + 57 = 175. The
    // exact total rules out padding and a terminating zero after the names.
    EXPECT_EQ(bytes.size(), 4u + (3 + 40) + (1 + 30 + 40) + (1 + 16 + 40));

    CGraphParameter q;
    q.Add(0, "replaced", 0, 0, 1, kParamSlider, 0);
    ASSERT_TRUE(LoadFromBytes(q, bytes));
    ASSERT_EQ(q.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GraphParameterEntry& a = *p.GetEntry(i);
        const GraphParameterEntry& b = *q.GetEntry(i);
        EXPECT_STREQ(a.name, b.name);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.min, b.min);
        EXPECT_EQ(a.max, b.max);
        EXPECT_EQ(a.extra, b.extra);
        EXPECT_EQ(a.kind, b.kind);
    }
}

TEST(CGraphParameter, InterruptedLoadKeepsTheList)
{
    CGraphParameter p;
    p.Add(0, "a", 1, 0, 2, kParamSlider, 0);
    p.Add(1, "b", 2, 0, 2, kParamSlider, 0);
    std::vector<BYTE> bytes = StoreToBytes(p);
    bytes.resize(bytes.size() - 5);  // the second entry is cut short

    CGraphParameter q;
    q.Add(0, "kept", 0.5, 0, 1, kParamSlider, 0);
    // The 88 bytes were cut to 83, so the count of 2 and the first entry still read well. A load
    // that filled the list as it went would leave "a" in it; entries may replace the old list only
    // once all have been read.
    EXPECT_FALSE(LoadFromBytes(q, bytes));
    ASSERT_EQ(q.GetCount(), 1);
    EXPECT_STREQ(q.GetName(0), "kept");
    EXPECT_EQ(q.GetValue(0), 0.5);

    // As a signed int these bytes are -1, a count that must be refused before it serves as a size.
    const std::vector<BYTE> negative = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(LoadFromBytes(q, negative));
    EXPECT_EQ(q.GetCount(), 1);
}

}  // namespace

TEST(CGraphParameter, NumbersThatAreNotFiniteRefuseTheList)
{
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    // Fields 0 to 3 are value, min, max and extra. Only one is bad at a time in an otherwise valid
    // entry, so a refusal can come from that number alone.
    for (int field = 0; field < 4; ++field)
        for (double bad : {kNan, kInf, -kInf}) {
            SCOPED_TRACE(testing::Message() << "field " << field << " " << bad);
            double numbers[4] = {1, 0, 2, 0};
            numbers[field] = bad;
            CGraphParameter stored;
            stored.Add(0, "a", numbers[0], numbers[1], numbers[2], kParamSlider, numbers[3]);
            CGraphParameter q;
            q.Add(0, "kept", 0.5, 0, 1, kParamSlider, 0);
            EXPECT_FALSE(LoadFromBytes(q, StoreToBytes(stored)));
            ASSERT_EQ(q.GetCount(), 1);
            EXPECT_STREQ(q.GetName(0), "kept");
        }
}

TEST(CGraphParameter, HoldToRangesUsesTheBuiltRangeOfTheSameKind)
{
    // The last four numbers are what the entry must hold afterwards. GraphParameterEntry puts
    // extra before kind while Add wants kind first, so mind the order when adding cases.
    struct Case {
        const char* what;
        GraphParameterEntry loaded;
        bool built;  // the built list has a slider 0..10 at the position
        double value, min, max, extra;
    };
    // A built entry's range and kind win over the loaded ones: 1e300 ends at 10, while 9 from an
    // option list that stops at 4 stays 9. Without one the entry's own range counts, and the
    // inverted 5..1 collapses to 5..5. A pad's extra is held to 0..1, so -3 becomes 0; a point's
    // is held to the entry's range, so 9 becomes 2.
    const Case cases[] = {
        {"in range", {"s", 4, 0, 10, 0, kParamSlider}, true, 4, 0, 10, 0},
        {"huge, its own range huge too", {"s", 1e300, -1e300, 1e300, 0, kParamSlider}, true, 10,
         0, 10, 0},
        {"below", {"s", -7, -100, 100, 0, kParamSlider}, true, 0, 0, 10, 0},
        {"read-only slider", {"s", 50, 0, 100, 0, kParamSlider + kParamReadOnlyOffset}, true, 10,
         0, 10, 0},
        {"another ranged kind", {"c", 9, 0, 4, 0, kParamOptionList}, true, 9, 0, 10, 0},
        {"a caption where a value is read", {"c", -1e300, -1e300, 0, 0, kParamCaption}, true, 0,
         0, 10, 0},
        {"no built entry: own range", {"s", 1e300, 0, 5, 0, kParamSlider}, false, 5, 0, 5, 0},
        {"own range upside down", {"s", 3, 5, 1, 0, kParamSlider}, false, 5, 5, 5, 0},
        {"pad's second coordinate", {"p", 2, 0, 1, -3, kParamColorPad}, false, 1, 0, 1, 0},
        {"point's second coordinate", {"p", 0, -2, 2, 9, kParamPoint}, false, 0, -2, 2, 2},
        {"a note is not a value", {"n", 1e300, 0, 0, 7, kParamNote}, false, 1e300, 0, 0, 7},
        {"a button row is not ranged", {"b", 1e300, 0, 2, 0, kParamButtonRow}, false, 1e300, 0,
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGraphParameter built;
        if (c.built)
            built.Add(0, "Amount", 5, 0, 10, kParamSlider, 0);
        const GraphParameterEntry& e = c.loaded;
        CGraphParameter stored;  // Add takes the numbers as given, as a file holds them
        stored.Add(0, e.name, e.value, e.min, e.max, e.kind, e.extra);
        CGraphParameter loaded;
        ASSERT_TRUE(LoadFromBytes(loaded, StoreToBytes(stored)));
        loaded.HoldToRanges(built);
        const GraphParameterEntry& r = *loaded.GetEntry(0);
        EXPECT_EQ(c.built ? kParamSlider : e.kind, r.kind);
        EXPECT_EQ(c.value, r.value);
        EXPECT_EQ(c.min, r.min);
        EXPECT_EQ(c.max, r.max);
        EXPECT_EQ(c.extra, r.extra);
    }
}

// Entries missing at the end are taken from the built list with their defaults, so position 1
// exists afterwards with value 1 and extra 0.5. The loaded 7 must not fall back to the built 5.
TEST(CGraphParameter, HoldToRangesCompletesAShortList)
{
    CGraphParameter built;
    built.Add(0, "Radius", 5, 1, 10, kParamSlider, 0);
    built.Add(1, "Gamma", 1, 0.1, 10, kParamGammaSlider, 0.5);
    CGraphParameter loaded;
    loaded.Add(0, "Radius", 7, 1, 10, kParamSlider, 0);
    loaded.HoldToRanges(built);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetValue(0), 7);
    EXPECT_EQ(loaded.GetValue(1), 1);
    EXPECT_EQ(loaded.GetExtra(1), 0.5);
    EXPECT_EQ(loaded.GetEntry(1)->kind, kParamGammaSlider);
}
