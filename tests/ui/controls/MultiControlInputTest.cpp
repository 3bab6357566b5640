// Input rules: typed numbers, the wheel and its timer, drags by kind, the pad rule, the point
// that opens into a pad, the file list, spin arrows, check boxes and the editors' results.
#include "tests/ui/controls/MultiControlFake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kReturn = 0x0D, kBack = 0x08, kEscape = 0x1B;

// a.png to j.png.
std::vector<FolderEntry> TenFiles()
{
    std::vector<FolderEntry> files;
    for (int i = 0; i < 10; ++i)
        files.push_back(FolderEntry{CString(std::string(1, char('a' + i)).c_str()) + ".png", false});
    return files;
}

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// One slider 0..1000000 (so six typed digits stay in range), laid out.
struct TypingFixture {
    FakeMultiControl c;
    TypingFixture()
    {
        c.SetItem(0, "big", 10, 0, 1000000, kParamSlider, 0);
        c.SetItemCount(1);
        c.Lay();
    }
    void ClickValueBox() { c.Click(c.Item(0).rect.right - 10, c.Item(0).rect.top - 10); }
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            c.KeyDown((UINT)*k, *k);
    }
};

TEST(MultiControlInput, TypedNumberKeepsSixCharactersAndStopsAtTheSecondPoint)
{
    TypingFixture f;
    f.ClickValueBox();
    EXPECT_EQ(f.c.m_typedItem, 0);
    EXPECT_STREQ(f.c.m_typedText, "10");
    f.Type("1234567");
    EXPECT_STREQ(f.c.m_typedText, "123456");
    EXPECT_EQ(f.c.GetItemValue(0), 123456);
    EXPECT_TRUE(f.c.notes.empty());  // typed values take effect silently

    f.c.KeyDown(kBack, 0);
    EXPECT_STREQ(f.c.m_typedText, "12345");
    EXPECT_EQ(f.c.GetItemValue(0), 12345);

    TypingFixture g;
    g.ClickValueBox();
    g.Type("1.2.3");
    EXPECT_STREQ(g.c.m_typedText, "1.2.3");
    EXPECT_DOUBLE_EQ(g.c.GetItemValue(0), 1.2);
}

TEST(MultiControlInput, EscapeRestoresEnterKeepsBothReportTheEnd)
{
    struct Case {
        UINT key;
        double value;
    };
    for (const Case& k : {Case{kEscape, 10}, Case{kReturn, 77}}) {
        SCOPED_TRACE(k.key);
        TypingFixture f;
        f.ClickValueBox();
        f.Type("77");
        f.c.KeyDown(k.key, 0);
        EXPECT_EQ(f.c.GetItemValue(0), k.value);
        EXPECT_EQ(f.c.m_typedItem, -1);
        EXPECT_EQ(f.c.Codes(), std::vector<int>{8});
        EXPECT_EQ(f.c.notes[0] >> 16, 0u);  // no item pressed: 0 in the high word
    }
}

TEST(MultiControlInput, AnyKeyOnTheActiveSliderStartsTypingAndAClickEndsIt)
{
    TypingFixture f;
    f.c.Click(10, Centre(f.c.Item(0).rect).y);  // presses the bar: active item 0
    f.c.Release();
    f.c.notes.clear();
    EXPECT_TRUE(f.c.KeyDown(0x25 /* left arrow */, 0));
    EXPECT_EQ(f.c.m_typedItem, 0);
    f.Type("5");
    EXPECT_EQ(f.c.GetItemValue(0), 5);
    f.c.Click(10, 300);
    EXPECT_EQ(f.c.m_typedItem, -1);
    EXPECT_EQ(f.c.Codes(), std::vector<int>{8});

    // Esc does not start typing; a disabled slider takes no keys.
    EXPECT_FALSE(f.c.KeyDown(kEscape, 0));
    f.c.windowEnabled = false;
    EXPECT_FALSE(f.c.KeyDown('1', '1'));
}

TEST(MultiControlInput, CtrlKeysAreTheProgramsShortcutsUnlessANumberIsBeingTyped)
{
    // After a drag the slider is active: Ctrl, then Z with Ctrl held, start no typing and are
    // left to the program (its Ctrl+Z undoes the drag).
    TypingFixture f;
    f.c.Click(10, Centre(f.c.Item(0).rect).y);
    f.c.Release();
    const double dragged = f.c.GetItemValue(0);
    f.c.ctrl = true;
    EXPECT_FALSE(f.c.KeyDown(0x11 /* Ctrl */, 0));
    EXPECT_FALSE(f.c.KeyDown('Z', 'Z'));
    EXPECT_EQ(f.c.m_typedItem, -1);
    EXPECT_EQ(f.c.GetItemValue(0), dragged);
    f.c.ctrl = false;
    EXPECT_TRUE(f.c.KeyDown('7', '7')) << "a plain key still starts typing";
    EXPECT_EQ(f.c.m_typedItem, 0);

    // While typing, Ctrl+Z is the box's: the value from before the typing comes back, the box
    // stays open and the next digit replaces its text.
    TypingFixture g;
    g.ClickValueBox();
    g.Type("42");
    g.c.ctrl = true;
    EXPECT_TRUE(g.c.KeyDown(0x11, 0));
    EXPECT_TRUE(g.c.KeyDown('Z', 'Z'));
    g.c.ctrl = false;
    EXPECT_EQ(g.c.GetItemValue(0), 10);
    EXPECT_STREQ(g.c.m_typedText, "10");
    EXPECT_EQ(g.c.m_typedItem, 0);
    EXPECT_TRUE(g.c.notes.empty());
    g.Type("5");
    EXPECT_EQ(g.c.GetItemValue(0), 5);
}

// A key of the program's shortcuts pressed while typing ends the typing as Enter does, reports
// before the key goes on unused, and starts no typing on the active slider afterwards. Ctrl+Z
// stays the typing's own; a shortcut character that typing takes ("-") is typed.
TEST(MultiControlInput, AShortcutKeyEndsTheTypingAsEnterAndIsLeftToTheProgram)
{
    constexpr UINT kSave = 'S', kNumpad0 = 0x60, kMinus = 0xBD;
    struct Case {
        const char* name;
        UINT key;
        char ch;
        bool ctrl;
    } cases[] = {
        {"Ctrl+S", kSave, 'S', true},
        {"Zoom In", 0xBB, '=', false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TypingFixture f;
        f.c.shortcutKeys = {'Z', kSave, kNumpad0};
        f.c.shortcutChars = {'=', '-'};
        f.ClickValueBox();
        f.Type("21");
        f.c.ctrl = k.ctrl;
        EXPECT_FALSE(f.c.KeyDown(k.key, k.ch)) << "the key was used";
        EXPECT_EQ(f.c.m_typedItem, -1);
        EXPECT_TRUE(f.c.m_typedText.IsEmpty());
        EXPECT_EQ(f.c.GetItemValue(0), 21);
        EXPECT_EQ(f.c.GetActiveItem(), 0);
        EXPECT_EQ(f.c.sentNow, std::vector<int>{8});
        EXPECT_EQ(f.c.Codes(), std::vector<int>{8});
        EXPECT_FALSE(f.c.KeyDown(k.key, k.ch));
        EXPECT_EQ(f.c.m_typedItem, -1) << "the shortcut started typing";
        f.c.ctrl = false;
    }

    TypingFixture f;
    f.c.shortcutKeys = {'Z', kSave, kNumpad0};
    f.c.shortcutChars = {'=', '-'};
    f.ClickValueBox();
    f.Type("21");
    f.c.ctrl = true;
    EXPECT_TRUE(f.c.KeyDown('Z', 'Z'));
    f.c.ctrl = false;
    EXPECT_EQ(f.c.GetItemValue(0), 10);
    EXPECT_TRUE(f.c.KeyDown(kMinus, '-'));
    f.Type("3");
    EXPECT_STREQ(f.c.m_typedText, "-3");
    EXPECT_EQ(f.c.m_typedItem, 0);
    EXPECT_TRUE(f.c.notes.empty());
}

// A key that types a number character types it, also where it is one of the program's keys
// (the keypad's 0 and 1 zoom, "-" zooms out): into a number being typed, and as the first key
// on the active slider. Keypad keys carry no character of their own.
TEST(MultiControlInput, NumberKeysTypeWhateverShortcutTheyAlsoAre)
{
    constexpr UINT kNumpad0 = 0x60, kNumpad1 = 0x61, kNumpad7 = 0x67, kSubtract = 0x6D,
                   kDecimal = 0x6E, kMinus = 0xBD;
    struct Key {
        UINT vk;
        char ch;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* text;
        double value;
    } cases[] = {
        {"keypad 1, 7", {{kNumpad1, 0}, {kNumpad7, 0}}, "17", 17},
        {"keypad 0, point, 1", {{kNumpad0, 0}, {kDecimal, 0}, {kNumpad1, 0}}, "0.1", 0.1},
        {"keypad minus", {{kSubtract, 0}, {kNumpad1, 0}}, "-1", 0},
        {"main-row minus", {{kMinus, '-'}, {'7', '7'}}, "-7", 0},
    };
    for (const Case& k : cases) {
        for (bool fromValueBox : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (fromValueBox ? ", value box" : ", active slider"));
            TypingFixture f;
            f.c.shortcutKeys = {kNumpad0, kNumpad1};
            f.c.shortcutChars = {'-'};
            if (fromValueBox) {
                f.ClickValueBox();
            } else {
                f.c.Click(10, Centre(f.c.Item(0).rect).y);
                f.c.Release();
                f.c.notes.clear();
            }
            for (const Key& key : k.keys)
                EXPECT_TRUE(f.c.KeyDown(key.vk, key.ch)) << "a key was left to the program";
            EXPECT_EQ(f.c.m_typedItem, 0);
            EXPECT_STREQ(f.c.m_typedText, k.text);
            EXPECT_DOUBLE_EQ(f.c.GetItemValue(0), k.value);
            EXPECT_TRUE(f.c.notes.empty());
        }
    }
}

TEST(MultiControlInput, WheelStepsHighlightAndReportAfterElevenTicks)
{
    FakeMultiControl c;
    c.SetItem(0, "top", 100, 0, 100, kParamSlider, 0);
    c.SetItem(1, "mid", 50, 0, 200, kParamSlider + kParamReadOnlyOffset, 0);
    c.SetItemCount(2);
    c.Item(1).enabled = 0;
    c.Lay();

    // At the maximum: highlighted, unchanged, no timer, nothing sent.
    c.WheelStep(-120, Centre(c.Item(0).rect));
    EXPECT_EQ(c.m_wheelItem, 0);
    EXPECT_EQ(c.GetItemValue(0), 100);
    EXPECT_FALSE(c.timerRunning);
    EXPECT_TRUE(c.notes.empty());

    // A disabled, read-only slider still moves; one percent of its range per step.
    c.WheelStep(120, Centre(c.Item(1).rect));
    EXPECT_EQ(c.GetItemValue(1), 48);
    EXPECT_TRUE(c.timerRunning);
    EXPECT_TRUE(c.notes.empty());  // no live notifications unless the owner asks

    for (int tick = 1; tick <= 10; ++tick)
        c.TimerTick(CMultiControlModel::kWheelTimer);
    EXPECT_TRUE(c.notes.empty());
    EXPECT_EQ(c.m_wheelItem, 1);
    c.TimerTick(CMultiControlModel::kWheelTimer);
    EXPECT_EQ(c.Codes(), std::vector<int>{8});
    EXPECT_FALSE(c.timerRunning);
    EXPECT_EQ(c.m_wheelItem, -1);

    c.notes.clear();
    c.m_liveWheelNotify = 1;
    c.WheelStep(-120, Centre(c.Item(1).rect));
    EXPECT_EQ(c.GetItemValue(1), 50);
    EXPECT_EQ(c.Codes(), std::vector<int>{5});
}

// A wheel notch while a number is typed ends the typing as Enter does, the parent hearing of a
// changed number before the notch moves it, and the value goes on from the typed number: the box
// never stays open over a value it does not show. Over another slider, or between the items, the
// notch ends the typing all the same.
TEST(MultiControlInput, AWheelNotchEndsTheTypingThenMovesFromTheTypedNumber)
{
    struct Case {
        const char* name;
        const char* typed;
        int wheelItem;  // the slider under the pointer; -1 between the items
        std::vector<int> sentNow;
        double brightness, contrast;
    } cases[] = {
        {"typed 21, notch on it", "21", 0, {8}, 20.76, 5},
        {"box opened, nothing typed", "", 0, {}, 17.76, 5},
        {"typed 21, notch on another slider", "21", 1, {8}, 21, 4.9},
        {"typed 21, notch between the items", "21", -1, {8}, 21, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FakeMultiControl c;
        c.SetItem(0, "Brightness", 18, 6, 30, kParamSlider, 0);
        c.SetItem(1, "Contrast", 5, 0, 10, kParamSlider, 0);
        c.SetItemCount(2);
        c.Lay();
        c.Click(c.Item(0).rect.right - 10, c.Item(0).rect.top - 10);
        ASSERT_EQ(c.m_typedItem, 0);
        EXPECT_STREQ(c.m_typedText, "18.00");
        for (const char* d = k.typed; *d; ++d)
            c.KeyDown(UINT(*d), *d);
        const POINT at = k.wheelItem >= 0 ? Centre(c.Item(k.wheelItem).rect)
                                          : POINT{50, c.Item(1).rect.bottom + 2};
        c.WheelStep(120, at);
        EXPECT_EQ(c.m_typedItem, -1) << "the typing goes on under the wheel";
        EXPECT_TRUE(c.m_typedText.IsEmpty());
        EXPECT_EQ(c.sentNow, k.sentNow);
        EXPECT_NEAR(c.GetItemValue(0), k.brightness, 1e-9);
        EXPECT_NEAR(c.GetItemValue(1), k.contrast, 1e-9);
        EXPECT_EQ(c.m_wheelItem, k.wheelItem);
        EXPECT_EQ(c.GetActiveItem(), 0);
    }
}

TEST(MultiControlInput, WheelOutsideItemsScrollsAndOverAFileListMovesTheRows)
{
    FakeMultiControl c;
    c.client = RECT{0, 0, 300, 100};
    c.m_textureFolder = "T";
    c.folders["T\\*.*"] = TenFiles();
    c.SetItem(0, "", 0, 0, 0, kParamFileList, 3);
    c.SetItem(1, "cap", 0, 0, 1, kParamCaption, 0);
    c.SetItemCount(2);
    c.Lay();
    ASSERT_LT(c.m_lowestScroll, 0);
    c.WheelStep(-120, POINT{50, 20});
    EXPECT_EQ(c.m_firstVisibleFile, 1);
    c.WheelStep(120, POINT{50, 20});
    c.WheelStep(120, POINT{50, 20});
    EXPECT_EQ(c.m_firstVisibleFile, 0);
    for (int i = 0; i < 20; ++i)
        c.WheelStep(-120, POINT{50, 20});
    EXPECT_EQ(c.m_firstVisibleFile, 7);

    c.WheelStep(-120, POINT{50, 147});  // between the items: the control scrolls
    EXPECT_EQ(c.m_scrollOffset, -30);
}

TEST(MultiControlInput, DragsOfEachSliderKind)
{
    FakeMultiControl c;
    c.SetItem(0, "plain", 0, 0, 286, kParamSlider, 0);
    c.SetItem(1, "log", 0, 0, 100, kParamLogSlider, 0);
    c.SetItem(2, "hue", 0, -180, 180, kParamSlider, 40);
    c.SetItem(3, "linked", 0, 0, 10, kParamSlider, 2000);
    c.SetItem(4, "follower", 0, 0, 10, kParamSlider, 0);
    c.SetItem(5, "follower", 0, 0, 10, kParamSlider, 0);
    c.SetItemCount(6);
    c.Lay();
    const int width = c.Item(0).rect.right;  // 285

    // Plain, range 286 (integers): one unit per pixel of the 285-pixel bar plus one.
    c.Click(10, Centre(c.Item(0).rect).y);
    EXPECT_EQ(c.m_pressedItem, 0);
    c.MouseMove(POINT{10 + 143, 0});
    EXPECT_EQ(c.GetItemValue(0), 143);
    c.MouseMove(POINT{2000, 0});
    EXPECT_EQ(c.GetItemValue(0), 286);
    EXPECT_EQ(c.Codes(), (std::vector<int>{5, 5}));
    c.Release();
    EXPECT_EQ(c.Codes(), (std::vector<int>{5, 5, 8}));
    EXPECT_EQ(c.notes.back() >> 16, 286u);  // the release carries the pressed item's value

    // Logarithmic: the drag moves the position; the value follows the mapping.
    c.notes.clear();
    c.Click(0, Centre(c.Item(1).rect).y);
    c.MouseMove(POINT{(width + 1) / 2, 0});
    EXPECT_NEAR(c.GetItemExtra(1), 50, 0.2);
    EXPECT_NEAR(c.GetItemValue(1), 100.0 / 11, 0.3);
    c.Release();

    // Hue shift: the press jumps to the point and reports at once.
    c.notes.clear();
    c.Click(width / 4, Centre(c.Item(2).rect).y);
    EXPECT_NEAR(c.GetItemValue(2), -180 + 360.0 * (width / 4) / width, 1e-9);
    EXPECT_EQ(c.Codes(), std::vector<int>{5});
    c.Release();

    // Linked: the next two plain sliders follow the drag.
    c.Click(0, Centre(c.Item(3).rect).y);
    c.MouseMove(POINT{2000, 0});
    EXPECT_EQ(c.GetItemValue(3), 10);
    EXPECT_EQ(c.GetItemValue(4), 10);
    EXPECT_EQ(c.GetItemValue(5), 10);
    c.Release();
}

TEST(MultiControlInput, PadRuleWithAndWithoutCtrl)
{
    FakeMultiControl c;
    c.SetItem(0, "", 0.5, 0, 4, kParamSpherePad, 1.25);
    c.SetItemCount(1);
    c.Lay();
    const RECT r = c.Item(0).rect;  // 285 square
    c.Click(r.left + 10 + 265 / 2, r.top + 10);
    EXPECT_NEAR(c.GetItemValue(0), 4.0 * 132 / 265, 1e-9);
    EXPECT_EQ(c.GetItemExtra(0), 0);
    EXPECT_EQ(c.Codes(), std::vector<int>{5});
    c.MouseMove(POINT{r.right + 50, r.bottom + 50});
    EXPECT_EQ(c.GetItemValue(0), 4);
    EXPECT_EQ(c.GetItemExtra(0), 4);
    c.Release();

    // Ctrl: only the fractions move, kept below 1.
    c.SetItemValue(0, 2.5);
    c.Item(0).extra = 1.25;
    c.ctrl = true;
    c.Click(r.right - 1, r.top + 10 + 265 / 4);
    EXPECT_NEAR(c.GetItemValue(0), 2.999, 1e-9);
    EXPECT_NEAR(c.GetItemExtra(0), 1 + 66.0 / 265, 1e-9);
    c.Release();
}

TEST(MultiControlInput, PadsTooNarrowIgnorePresses)
{
    FakeMultiControl c;
    c.client = RECT{0, 0, 35, 200};  // W = 20
    c.SetItem(0, "", 0.5, 0, 1, kParamColorPad, 0.5);
    c.SetItemCount(1);
    c.Lay();
    ASSERT_EQ(c.Item(0).rect.right, 20);
    c.Click(10, 10);
    c.MouseMove(POINT{15, 15});
    c.Release();
    EXPECT_EQ(c.GetItemValue(0), 0.5);
    EXPECT_EQ(c.GetItemExtra(0), 0.5);
    EXPECT_TRUE(c.notes.empty());
}

TEST(MultiControlInput, ReversedRangesAreHeldAsTheValueMappingHoldsThem)
{
    // A parameter list may give a minimum above its maximum: raised to the minimum, then
    // lowered to the maximum, as SetItemValue does.
    FakeMultiControl c;
    c.SetItem(0, "reversed", 0.5, 1, 0, kParamSlider, 0);
    c.SetItem(1, "", 0.5, 1, 0, kParamColorPad, 0.5);
    c.SetItemCount(2);
    c.Lay();
    c.WheelStep(-120, Centre(c.Item(0).rect));
    EXPECT_EQ(c.GetItemValue(0), 0);
    c.Click(c.Item(1).rect.left + 50, c.Item(1).rect.top + 50);
    EXPECT_EQ(c.GetItemValue(1), 0);
    EXPECT_EQ(c.GetItemExtra(1), 0);
    c.Release();
}

TEST(MultiControlInput, ClosedPointOpensAtReleaseAndClosesAfterTheNextGesture)
{
    FakeMultiControl c;
    c.client = RECT{0, 0, 300, 200};
    c.SetItem(0, "Centre", 0.25, 0, 1, kParamPoint, 0.75);
    c.SetItemCount(1);
    c.Lay();
    c.Click(50, 10);
    EXPECT_EQ(c.GetItemKind(0), kParamPoint);
    c.Release();
    EXPECT_EQ(c.GetItemKind(0), kParamPointPad);
    EXPECT_EQ(c.m_expandedPointItem, 0);
    EXPECT_TRUE(c.notes.empty());
    // The opened pad (285 high) reaches below the client: scrolled up to show its bottom.
    EXPECT_EQ(c.m_scrollOffset, 200 - 287 - 5);

    const RECT pad = c.Item(0).rect;
    c.Click(pad.left + 10, pad.bottom - 10);
    EXPECT_EQ(c.GetItemValue(0), 0);
    EXPECT_EQ(c.GetItemExtra(0), 1);
    c.MouseMove(POINT{pad.right - 10, pad.bottom - 10});
    EXPECT_EQ(c.GetItemValue(0), 1);
    c.Release();
    EXPECT_EQ(c.GetItemKind(0), kParamPoint);
    EXPECT_EQ(c.m_expandedPointItem, -1);
    EXPECT_EQ(c.Codes(), (std::vector<int>{5, 5, 8}));
}

TEST(MultiControlInput, FileListRowsAndItsScrollBar)
{
    FakeMultiControl c;
    c.m_textureFolder = "T";
    c.folders["T\\*.*"] = TenFiles();
    c.SetItem(0, "", 0, 0, 0, kParamFileList, 3);
    c.SetItemCount(1);
    c.Lay();
    c.m_firstDrawnFile = 0;
    const RECT r = c.Item(0).rect;  // list 120 high
    c.Click(50, r.top + 45);
    EXPECT_EQ(c.GetItemValue(0), 1);
    EXPECT_STREQ(c.GetItemLabel(0), "T\\b.png");
    EXPECT_EQ(c.Codes(), std::vector<int>{8});
    c.Release();
    EXPECT_EQ(c.Codes(), (std::vector<int>{8, 8}));
    EXPECT_EQ(c.notes.back() >> 16, 1u);

    c.notes.clear();
    c.Click(r.right - 5, r.top + 119);  // scroll bar, bottom: last page
    EXPECT_EQ(c.m_firstVisibleFile, 7);
    c.MouseMove(POINT{r.right - 5, r.top});
    EXPECT_EQ(c.m_firstVisibleFile, 0);
    c.Release();
    EXPECT_TRUE(c.notes.empty());
}

TEST(MultiControlInput, SpinArrowsStopAtZeroAndAtTheMaximum)
{
    FakeMultiControl c;
    c.SetItem(0, "a|b|c|d", 1, -5, 3, kParamChoiceList, 1);
    c.SetItemCount(1);
    c.Lay();
    const RECT r = c.Item(0).rect;
    const POINT left{r.right - 40, r.top + 5}, right{r.right - 20, r.top + 5};
    for (int i = 0; i < 3; ++i) {
        c.Click(left.x, left.y);
        EXPECT_EQ(c.m_spinState, 1);
        c.Release();
        EXPECT_EQ(c.m_spinState, 0);
    }
    EXPECT_EQ(c.GetItemValue(0), 0);
    for (int i = 0; i < 5; ++i) {
        c.Click(right.x, right.y);
        c.Release();
    }
    EXPECT_EQ(c.GetItemValue(0), 3);
    EXPECT_TRUE(c.combos.empty());

    c.Click(r.left + 10, r.top + 5);  // elsewhere: the choice list opens
    ASSERT_EQ(c.combos.size(), 1u);
    EXPECT_EQ(c.combos[0].texts, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(c.combos[0].value, 3);
    EXPECT_EQ(c.m_pressedItem, -1);
}

TEST(MultiControlInput, CheckBoxesToggleAndRerunTheEnablingRules)
{
    FakeMultiControl c;
    c.SetItem(0, "master", 1, 0, 1, kParamCheckBox, 2);
    c.SetItem(1, "dependent", 10, 0, 100, kParamSlider, 0);
    c.SetItemCount(2);
    c.Lay();
    EXPECT_TRUE(c.IsItemInteractive(1));
    c.Click(5, c.Item(0).rect.top + 5);
    EXPECT_EQ(c.GetItemValue(0), 0);
    EXPECT_FALSE(c.IsItemInteractive(1));
    EXPECT_TRUE(c.notes.empty());
    c.Release();
    EXPECT_EQ(c.Codes(), std::vector<int>{8});
    // A disabled item takes no press but still becomes the active item.
    c.Click(5, Centre(c.Item(1).rect).y);
    EXPECT_EQ(c.m_pressedItem, -1);
    EXPECT_EQ(c.GetActiveItem(), 1);
}

TEST(MultiControlInput, ButtonRowsAndOptions)
{
    FakeMultiControl c;
    c.SetItem(0, "One|Two|Three", 0, 0, 3, kParamButtonRow, 0);
    c.SetItem(1, "a|b|c", 0, 0, 2, kParamOptionList, 0);
    c.SetItem(2, "x|y", 0, 0, 1, kParamOptionRow, 0);
    c.SetItemCount(3);
    c.Lay();
    c.Click(200, c.Item(0).rect.top + 5);
    EXPECT_EQ(c.GetItemValue(0), 3);
    c.Release();
    int button = 0;
    EXPECT_EQ(c.TakeButtonPress(button), 0);
    EXPECT_EQ(button, 3);

    c.Click(30, c.Item(1).rect.top + 40);
    EXPECT_EQ(c.GetItemValue(1), 2);
    c.Release();
    c.Click(200, c.Item(2).rect.top + 5);
    EXPECT_EQ(c.GetItemValue(2), 1);
    c.Release();
}

TEST(MultiControlInput, EditorsOpenWithTheirArgumentsAndTheirResultsAreStored)
{
    FakeMultiControl c;
    c.SetItem(0, "Title", 0, 0, 1, kParamTextField, 0);
    c.SetItem(1, "Count", 7.9, -3, 42, kParamIntegerField, 0);
    c.SetItem(2, "Long text", 0, 0, 1, kParamTextBox, 0);
    c.SetItem(3, "Tint", RGB(1, 2, 3), 0, 0xFFFFFF, kParamColor, RGB(9, 9, 9));
    c.SetItem(4, "Arial", 0, 0, 100, kParamFontChoice, 0);
    c.SetItemCount(5);
    c.Lay();

    c.Click(100, c.Item(0).rect.top + 5);
    ASSERT_EQ(c.edits.size(), 1u);
    EXPECT_EQ(c.edits[0].text, "Title");
    EXPECT_FALSE(c.edits[0].numeric);
    EXPECT_EQ(c.edits[0].rect.top, c.Item(0).rect.top - 2);
    EXPECT_EQ(c.m_pressedItem, -1);
    c.EditDone(0, "New title");
    EXPECT_STREQ(c.GetItemLabel(0), "New title");
    EXPECT_EQ(c.Codes(), std::vector<int>{8});

    c.Click(150, c.Item(1).rect.top + 5);
    ASSERT_EQ(c.edits.size(), 2u);
    EXPECT_EQ(c.edits[1].text, "7");
    EXPECT_TRUE(c.edits[1].numeric);
    struct Case {
        const char* text;
        double stored;
    };
    for (const Case& k : {Case{"42", 42}, Case{"99", 42}, Case{"-10", -3}, Case{"12abc", 12}}) {
        SCOPED_TRACE(k.text);
        c.EditDone(1, k.text);
        EXPECT_EQ(c.GetItemValue(1), k.stored);
    }

    c.Click(100, c.Item(2).rect.top + 5);
    ASSERT_EQ(c.edits.size(), 3u);
    EXPECT_TRUE(c.edits[2].multiLine);  // maximum above 0
    c.EditDone(2, "Line");
    EXPECT_STREQ(c.GetItemLabel(2), "Line");

    c.Click(c.Item(3).rect.right - 20, c.Item(3).rect.top + 5);
    EXPECT_EQ(c.popups, std::vector<int>{3});
    c.notes.clear();
    c.ColorChosen(RGB(200, 100, 50));
    EXPECT_EQ(c.GetItemValue(3), (double)RGB(200, 100, 50));
    EXPECT_EQ(c.Codes(), std::vector<int>{8});

    c.Click(50, c.Item(4).rect.top + 5);
    EXPECT_EQ(c.fontLoads, 1);
    ASSERT_EQ(c.combos.size(), 1u);
    EXPECT_EQ(c.combos[0].texts, (std::vector<std::string>{"Default", "Arial"}));
    c.ComboDone(7);  // beyond the list: the last face
    EXPECT_EQ(c.GetItemValue(4), 1);
    EXPECT_STREQ(c.GetItemLabel(4), "Arial");
    c.Click(50, c.Item(4).rect.top + 5);
    EXPECT_EQ(c.fontLoads, 1);  // loaded once
}

// An editor or the colour popup opened over an item, then the items set again (an undo fills
// the panel with another layer's parameters): its result lands in no item and is not reported.
TEST(MultiControlInput, ResultsOfEditorsOpenedBeforeTheItemsWereSetAgainAreDropped)
{
    struct Case {
        const char* name;
        int kind;
        std::function<void(FakeMultiControl&)> result;
    } cases[] = {
        {"text field", kParamTextField, [](FakeMultiControl& c) { c.EditDone(0, "Typed"); }},
        {"integer field", kParamIntegerField, [](FakeMultiControl& c) { c.EditDone(0, "3"); }},
        {"choice list", kParamChoiceList, [](FakeMultiControl& c) { c.ComboDone(1); }},
        {"colour", kParamColor, [](FakeMultiControl& c) { c.ColorChosen(RGB(0, 0, 9)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FakeMultiControl c;
        c.SetItem(0, "a|b|c", 2, 0, 100, k.kind, 0);
        c.SetItemCount(1);
        c.Lay();
        // Near the right end, where the colour's swatch is.
        c.Click(c.Item(0).rect.right - 30, c.Item(0).rect.top + 5);
        ASSERT_EQ(c.edits.size() + c.combos.size() + c.popups.size(), 1u) << "no editor opened";
        c.SetItem(0, "Other", 40, 0, 100, kParamTextField, 0);
        c.SetItemCount(1);
        c.Lay();
        k.result(c);
        EXPECT_EQ(c.GetItemValue(0), 40);
        EXPECT_STREQ(c.GetItemLabel(0), "Other");
        EXPECT_TRUE(c.notes.empty());
    }
}

// An editor ended because a command of the program is about to run reports its result at once,
// before the command, and only when the result changed the item.
TEST(MultiControlInput, AnEditorEndedForACommandReportsAtOnceAndOnlyAChange)
{
    struct Case {
        const char* name;
        int kind;
        std::function<void(FakeMultiControl&)> result;
        bool changed;
    } cases[] = {
        {"new text", kParamTextField, [](FakeMultiControl& c) { c.EditDone(0, "Typed"); }, true},
        {"same text", kParamTextField, [](FakeMultiControl& c) { c.EditDone(0, "a|b|c"); }, false},
        {"new number", kParamIntegerField, [](FakeMultiControl& c) { c.EditDone(0, "3"); }, true},
        {"same number", kParamIntegerField, [](FakeMultiControl& c) { c.EditDone(0, "2"); }, false},
        {"new choice", kParamChoiceList, [](FakeMultiControl& c) { c.ComboDone(1); }, true},
        {"same choice", kParamChoiceList, [](FakeMultiControl& c) { c.ComboDone(2); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FakeMultiControl c;
        c.SetItem(0, "a|b|c", 2, 0, 100, k.kind, 0);
        c.SetItemCount(1);
        c.Lay();
        c.Click(c.Item(0).rect.left + 50, c.Item(0).rect.top + 5);
        c.m_endingForCommand = true;
        k.result(c);
        EXPECT_EQ(c.sentNow, k.changed ? std::vector<int>{8} : std::vector<int>{});
        EXPECT_EQ(c.Codes(), k.changed ? std::vector<int>{8} : std::vector<int>{});
    }
}

TEST(MultiControlInput, FileChooserBrowsesOnlyOnItsButton)
{
    FakeMultiControl c;
    c.m_textureFolder = "D:\\Old";
    c.m_thumbnailFolder = "D:\\Thumbs";
    c.SetItem(0, "D:\\Old\\a.png", 0, 0, 1, kParamFileChooser, 0);
    c.SetItem(1, "C:\\x.exe", 0, 0, 1, kParamFileChooser, 10);
    c.SetItemCount(2);
    c.Lay();
    c.chooseAnswer = true;
    c.chosenPath = "D:\\New\\b.png";
    c.existing.insert("D:\\Thumbs\\TMB_New_b.png.tmb");
    c.Click(100, c.Item(0).rect.top + 5);
    EXPECT_TRUE(c.chooseModes.empty());
    c.Click(c.Item(0).rect.right - 5, c.Item(0).rect.top + 5);
    EXPECT_EQ(c.chooseModes, std::vector<int>{0});
    EXPECT_STREQ(c.GetItemLabel(0), "D:\\New\\b.png");
    EXPECT_EQ(c.GetItemValue(0), 1);
    EXPECT_STREQ(c.m_textureFolder, "D:\\New");
    EXPECT_EQ(c.deleted, std::vector<std::string>{"D:\\Thumbs\\TMB_New_b.png.tmb"});
    EXPECT_EQ(c.m_pressedItem, -1);
    EXPECT_EQ(c.Codes(), std::vector<int>{8});

    // Cancelled: nothing changes.
    c.chooseAnswer = false;
    c.Click(c.Item(1).rect.right - 5, c.Item(1).rect.top + 5);
    EXPECT_EQ(c.chooseModes, (std::vector<int>{0, 10}));
    EXPECT_STREQ(c.GetItemLabel(1), "C:\\x.exe");
    EXPECT_EQ(c.GetItemValue(1), 0);
}

TEST(MultiControlInput, ScrollStripClicksAndThumbDrags)
{
    FakeMultiControl c;
    c.client = RECT{0, 0, 300, 300};
    for (int i = 0; i < 14; ++i)
        c.SetItem(i, "s", 10, 0, 100, kParamSlider, 0);
    c.SetItemCount(14);  // 560 high: lowest -260, thumb 40
    c.Lay();
    ASSERT_EQ(c.m_lowestScroll, -260);
    c.Click(295, 280);  // below the thumb: track 260
    EXPECT_EQ(c.m_scrollOffset, (int)((280 - 20) / 260.0 * -260));
    EXPECT_TRUE(c.m_draggingThumb);
    c.MouseMove(POINT{295, 20});
    EXPECT_EQ(c.m_scrollOffset, 0);
    c.Release();
    EXPECT_FALSE(c.m_draggingThumb);
    EXPECT_TRUE(c.notes.empty());
}

}  // namespace
