// Shortcut texts: modifiers and key names with and without the system's names, the priority
// among several accelerators, a kept text, and upper-casing.
#include "toolkit/commandbars/CXTPShortcutManager.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The system names of an English layout, as the key-name query gives them.
class FakeNames : public CXTPKeyNameSource {
public:
    CString GetKeyName(UINT key) const override
    {
        static const std::map<UINT, const char*> names = {
            {0x11, "CTRL"}, {0x10, "SHIFT"}, {0x12, "ALT"}, {'S', "S"}, {0x21, "PAGE UP"},
            {0x74, "F5"}, {'R', "R"}, {0x03, "BREAK-NAME"},
        };
        auto it = names.find(key);
        // An unknown key gives an empty name, which sends the manager to its built-in names: 0x2D
        // is not listed and still formats as "Ins".
        return it == names.end() ? CString() : CString(it->second);
    }
};

// Every test here runs twice, once with the fake names and once with a null source. The manager is
// a shared instance, so the earlier source is put back before `m_names` is destroyed.
class ShortcutTexts : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_old = CXTPShortcutManager::Instance()->SetKeyNameSource(GetParam() ? &m_names : nullptr);
    }
    void TearDown() override { CXTPShortcutManager::Instance()->SetKeyNameSource(m_old); }

    FakeNames m_names;
    const CXTPKeyNameSource* m_old = nullptr;
};

}  // namespace

TEST_P(ShortcutTexts, FormatsEntries)
{
    const bool system = GetParam();
    struct Case {
        XTPAccelEntry accel;
        const char* withSystem;
        const char* fallbackOnly;
        int priority;
    };
    // Priority is 4 without modifiers, 3 with Ctrl, 2 with Alt and 1 with Shift; Ctrl+Shift counts
    // as 3, so Ctrl outranks Shift. Without the virtual-key flag the key is a character: 'k' stays
    // lower case, 27 adds nothing after the plus sign, and 0 drops the plus sign as well. Key 0x03
    // reads "Break" even though the fake source offers another name.
    const Case cases[] = {
        {{kAccelVirtKey | kAccelControl | kAccelShift, 'S', 1}, "Ctrl+Shift+S", "Ctrl+Shift+S", 3},
        {{kAccelVirtKey, 0x74, 1}, "F5", "F5", 4},
        {{kAccelVirtKey | kAccelAlt, 0x21, 1}, "Alt+Page up", "Alt+Page Up", 2},
        {{kAccelVirtKey | kAccelShift, 0x2D, 1}, "Shift+Ins", "Shift+Ins", 1},
        {{kAccelVirtKey | kAccelControl, 0x03, 1}, "Ctrl+Break", "Ctrl+Break", 3},
        {{kAccelControl, 0, 1}, "Ctrl", "Ctrl", 3},
        {{kAccelControl, 'k', 1}, "Ctrl+k", "Ctrl+k", 3},
        {{kAccelControl, 27, 1}, "Ctrl+", "Ctrl+", 3},
        {{kAccelVirtKey, 0x07, 1}, "", "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withSystem);
        int priority = 0;
        const CString text =
            CXTPShortcutManager::Instance()->FormatAccelerator(&c.accel, &priority);
        EXPECT_STREQ(text, system ? c.withSystem : c.fallbackOnly);
        EXPECT_EQ(priority, c.priority);
    }
}

TEST_P(ShortcutTexts, ChoosesByPriorityAndKeepsAMatchingText)
{
    // Command 10 has Ctrl+R at priority 3 and F5 at 4, so F5 wins although it comes second.
    // Command 11 has Alt+R at 2 and Ctrl+R at 3, so Ctrl+R wins.
    const XTPAccelEntry table[] = {
        {kAccelVirtKey | kAccelControl, 'R', 10}, {kAccelVirtKey, 0x74, 10},
        {kAccelVirtKey | kAccelAlt, 'R', 11},     {kAccelVirtKey | kAccelControl, 'R', 11},
    };
    CXTPShortcutManager* manager = CXTPShortcutManager::Instance();
    CString text;
    EXPECT_TRUE(manager->FindInTable(table, 4, 10, text));
    EXPECT_STREQ(text, "F5");
    // The text is input as well as output, so it is emptied to make the choice depend on priority
    // alone.
    text.Empty();
    EXPECT_TRUE(manager->FindInTable(table, 4, 11, text));
    EXPECT_STREQ(text, "Ctrl+R");
    text = "Ctrl+R";
    EXPECT_TRUE(manager->FindInTable(table, 4, 10, text));
    EXPECT_STREQ(text, "Ctrl+R") << "a text that is one of the command's is kept";
    text = "Something";
    EXPECT_FALSE(manager->FindInTable(table, 4, 99, text));
    // A command without an accelerator clears the text, so a stale shortcut cannot remain.
    EXPECT_TRUE(text.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(KeyNames, ShortcutTexts, ::testing::Values(true, false));

TEST(ShortcutManager, KeyNameHelpers)
{
    EXPECT_STREQ(XTPNormaliseKeyName("CTRL"), "Ctrl");
    // Only the first letter of the whole name is raised, which is why the system's "PAGE UP" reads
    // "Page up" while the built-in name is "Page Up".
    EXPECT_STREQ(XTPNormaliseKeyName("page up"), "Page up");
    EXPECT_STREQ(XTPNormaliseKeyName("NUM 5"), "Num 5");
    EXPECT_STREQ(XTPNormaliseKeyName("5"), "5");
    EXPECT_STREQ(XTPFallbackKeyName(0x7B), "F12");
    EXPECT_STREQ(XTPFallbackKeyName(0xFE), "Oem Clear");
    // A key without a built-in name gives a null pointer, not an empty string, so callers have to
    // check before using it.
    EXPECT_EQ(XTPFallbackKeyName(0xFF), nullptr);
    EXPECT_EQ(CXTPShortcutManager::ToUpper('f'), 'F');
    EXPECT_EQ(CXTPShortcutManager::ToUpper('7'), '7');
}
