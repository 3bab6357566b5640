// Keyboard order over hide flags and flags, key actions by orientation, mnemonic matching.
#include "toolkit/commandbars/ControlNavigation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace {

// Checks keyboard navigation as pure functions over hand-built data, with no window involved. The
// tests hold tables of inputs and expected answers and run each row under SCOPED_TRACE, so a
// failure names its row. Item lists start either fully hidden or plain, and single entries are
// then changed to isolate one rule. Results are indices, with -1 for no match.
std::vector<ControlNavItem> Hidden(int count)
{
    std::vector<ControlNavItem> items(count);
    for (ControlNavItem& item : items)
        item.hideFlags = 0x01;
    return items;
}

char Upper(char c)
{
    // The cast matters because toupper is undefined for a negative char, which a letter above 127
    // can be.
    return (char)std::toupper((unsigned char)c);
}

}  // namespace

TEST(ControlNavigation, NextControl)
{
    auto allHidden = Hidden(5);
    auto oneAt3 = Hidden(5);
    // Index 3 is the only reachable item, so each search over this list has to end there whatever
    // its start or direction.
    oneAt3[3].hideFlags = 0;
    std::vector<ControlNavItem> plain(4);
    auto scrolled = plain;
    scrolled[1].hideFlags = 0x08;
    auto rare = plain;
    rare[1].hideFlags = 0x20;
    auto noKeys = plain;
    noKeys[1].flags = 0x02;
    auto temporary = plain;
    temporary[1].temporary = TRUE;
    struct Case {
        const char* name;
        const std::vector<ControlNavItem>* items;
        int start, step;
        BOOL k, t, r;
        int expected;
    };
    // The three BOOLs before the expected index switch on skipping: no-keyboard items, temporary
    // items, and items with hide flag 0x20. The paired rows differ only in that flag, so "rarely
    // used" gives 2 with it and 1 without. Hide flag 0x08 does not block an item. Stepping back
    // from -1 begins at the last index: in the five-item list 4 is hidden, so the answer is 3.
    const Case cases[] = {
        {"empty", nullptr, -1, 1, TRUE, FALSE, TRUE, -1},
        {"all hidden", &allHidden, -1, 1, TRUE, FALSE, TRUE, -1},
        {"one visible from -1", &oneAt3, -1, 1, TRUE, FALSE, TRUE, 3},
        {"one visible from 0", &oneAt3, 0, 1, TRUE, FALSE, TRUE, 3},
        {"one visible from 4 wraps", &oneAt3, 4, 1, TRUE, FALSE, TRUE, 3},
        {"one visible from itself", &oneAt3, 3, 1, TRUE, FALSE, TRUE, 3},
        {"one visible backwards", &oneAt3, 1, -1, TRUE, FALSE, TRUE, 3},
        {"backwards from -1 starts at the last", &plain, -1, -1, TRUE, FALSE, TRUE, 3},
        {"backwards from -1 never wraps", &oneAt3, -1, -1, TRUE, FALSE, TRUE, 3},
        {"forwards wraps", &plain, 3, 1, TRUE, FALSE, TRUE, 0},
        {"backwards wraps", &plain, 0, -1, TRUE, FALSE, TRUE, 3},
        {"scrolled out is reachable", &scrolled, 0, 1, TRUE, FALSE, TRUE, 1},
        {"rarely used skipped", &rare, 0, 1, TRUE, FALSE, TRUE, 2},
        {"rarely used reachable", &rare, 0, 1, TRUE, FALSE, FALSE, 1},
        {"no-keyboard skipped", &noKeys, 0, 1, TRUE, FALSE, TRUE, 2},
        {"no-keyboard reachable", &noKeys, 0, 1, FALSE, FALSE, TRUE, 1},
        {"temporary skipped", &temporary, 0, 1, TRUE, TRUE, TRUE, 2},
        {"temporary reachable", &temporary, 0, 1, TRUE, FALSE, TRUE, 1},
    };
    const std::vector<ControlNavItem> none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null items pointer in the table stands for the empty list, where no index exists and
        // -1 is expected.
        EXPECT_EQ(NextControlIndex(c.items ? *c.items : none, c.start, c.step, c.k, c.t, c.r),
                  c.expected);
    }
    // With nothing else reachable, a hidden start comes back to itself.
    auto startHidden = Hidden(3);
    EXPECT_EQ(NextControlIndex(startHidden, 1, 1, TRUE, FALSE, TRUE), 1);
}

TEST(ControlNavigation, KeyActionsByOrientation)
{
    struct Case {
        UINT key;
        int horizontal, horizontalRtl, vertical, verticalRtl;
    };
    // The RTL columns swap the answers of 0x25 and 0x27: 1 and 0 become 0 and 1 when horizontal, 2
    // and 3 become 3 and 2 when vertical. 0x26 and 0x28 change with the orientation but not with
    // RTL. A key that does not navigate gives -1.
    const Case cases[] = {
        {0x1B, 4, 4, 4, 4}, {0x23, 7, 7, 7, 7}, {0x24, 6, 6, 6, 6}, {0x25, 1, 0, 2, 3},
        {0x26, 2, 2, 1, 1}, {0x27, 0, 1, 3, 2}, {0x28, 3, 3, 0, 0}, {'A', -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(NavigationKeyAction(c.key, TRUE, FALSE), c.horizontal);
        EXPECT_EQ(NavigationKeyAction(c.key, TRUE, TRUE), c.horizontalRtl);
        EXPECT_EQ(NavigationKeyAction(c.key, FALSE, FALSE), c.vertical);
        EXPECT_EQ(NavigationKeyAction(c.key, FALSE, TRUE), c.verticalRtl);
    }
}

TEST(ControlNavigation, MnemonicsAndFirstLetters)
{
    struct Case {
        const char* name;
        std::vector<CString> captions;
        char key;
        int expected;
        BOOL ambiguous;
    };
    // A mnemonic match beats a first-letter match, so 'F' picks "Sa&fe" over "Fit". First letters
    // count only for captions without a mnemonic, which is why "F&ind" does not answer to 'F'. An
    // & at the end marks no letter, so "Fit&" still matches by its first one.
    const Case cases[] = {
        {"one mnemonic", {"&Edit", "&File", "&View"}, 'F', 1, FALSE},
        {"two mnemonics: the first, ambiguous", {"&Find", "&Edit", "&Format"}, 'F', 0, TRUE},
        {"lower-case mnemonic", {"&edit", "&file"}, 'F', 1, FALSE},
        {"trailing & matches by first letter", {"Open", "Fit&"}, 'F', 1, FALSE},
        {"two first letters: ambiguous", {"Fit", "Fill"}, 'F', 0, TRUE},
        {"mnemonic wins over first letter", {"Fit", "Sa&fe"}, 'F', 1, FALSE},
        {"nothing", {"&Open", "Save"}, 'X', -1, FALSE},
        {"mnemonic on another letter hides the first", {"F&ind"}, 'F', -1, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1, which is neither TRUE nor FALSE, makes the check below fail if the
        // function leaves the output unset.
        BOOL ambiguous = -1;
        EXPECT_EQ(FindAccelIndex(c.captions, c.key, Upper, ambiguous), c.expected);
        EXPECT_EQ(ambiguous, c.ambiguous);
    }
    // An & with nothing after it yields 0, while an earlier valid one still counts: "A&B&" gives
    // 'B'.
    EXPECT_EQ(CaptionMnemonic("Save&"), 0);
    EXPECT_EQ(CaptionMnemonic("A&B&"), 'B');
}
