// Captions of generated list entries and the first MDI child id.
#include "toolkit/commandbars/controls/XTPControlListRules.h"

#include <gtest/gtest.h>

// The number shown is start + index + 1, and its last digit is the mnemonic, so the tenth entry
// gets 0. Each ampersand in a name is doubled, or the menu would take it for a mnemonic.
TEST(ControlListRules, RecentFileCaptions)
{
    struct Case {
        const char* name;
        int start, index;
        const char* expected;
    };
    const Case cases[] = {
        {"a.hdr", 0, 0, "&1 a.hdr"},
        {"Tom & Jerry.jpg", 0, 1, "&2 Tom && Jerry.jpg"},
        {"&&x", 0, 2, "&3 &&&&x"},
        {"tenth.jpg", 0, 9, "&0 tenth.jpg"},
        {"shifted.jpg", 4, 0, "&5 shifted.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(XTPRecentFileCaption(c.name, c.start, c.index), c.expected);
    }
}

TEST(ControlListRules, WindowCaptionsAndFirstChildId)
{
    EXPECT_STREQ(XTPWindowListCaption(1, "Doc"), "&1 Doc");
    // Three characters of "&2 " plus the name, cut from 300 to 256.
    EXPECT_EQ(XTPWindowListCaption(2, CString('x', 300)).GetLength(), 3 + 256);
    struct Case {
        UINT active, current, expected;
    };
    // An active id moves the base to 1 from 1 up to 14 and to 0x8000 up to 0x800E; 0, 15 and
    // 0x800F keep the current one.
    const Case cases[] = {
        {5, 0xFF00, 1},          {14, 0xFF00, 1},      {15, 0xFF00, 0xFF00},
        {0x8003, 0xFF00, 0x8000}, {0x800E, 1, 0x8000}, {0x800F, 1, 1},
        {0, 0x8000, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        EXPECT_EQ(XTPFirstMdiChildId(c.active, c.current), c.expected);
    }
}
