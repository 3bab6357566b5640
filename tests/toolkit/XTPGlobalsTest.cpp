// The toolkit's globals: built in table order, released in reverse; the sticker table.
#include "toolkit/common/XTPGlobals.h"

#include "tests/toolkit/XTPGlobalsTableOrder.h"

#include "toolkit/commandbars/CXTPShortcutManager.h"
#include "platform/base/ProcessLocal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(XTPGlobalsTest, BuiltInOrderReleasedInReverse)
{
    std::vector<std::string> log;
    XTPExitList exits;
    exits.SetLog(&log);
    {
        XTPGlobals globals(exits);
        ASSERT_NE(globals.stickers, nullptr);
        EXPECT_EQ(globals.stickers[4].offset.x, 30);
        EXPECT_EQ(globals.stickers[9].source.bottom, 109);
        EXPECT_EQ(globals.stickers[10].source.right, 43);
        // An object made on first use registers after the table: it goes first.
        exits.Register("first use", [] {});
    }
    std::vector<std::string> built, released;
    for (const std::string& line : log)
        (line.rfind("build ", 0) == 0 ? built : released)
            .push_back(line.substr(line.find(' ') + 1));
    exits.RunAll();
    for (const std::string& line : log)
        if (line.rfind("exit ", 0) == 0)
            released.push_back(line.substr(5));
    // Rows in table order (rows that need the system join only on Windows).
    std::vector<std::string> portable;
    for (const std::string& name : built)
        if (name == "UxTheme table" || name == "empty text" || name == "theme manager" ||
            name == "shortcut manager" || name == "sticker table" || name == "window map")
            portable.push_back(name);
    EXPECT_EQ(portable,
              (std::vector<std::string>{"UxTheme table", "empty text", "theme manager",
                                        "shortcut manager", "sticker table", "window map"}));
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.front(), "first use");
    // Exit routines run in the reverse of the build order of the objects that have one.
    std::vector<std::string> withExit(released.begin() + 1, released.end());
    std::vector<std::string> expected;
    for (auto it = built.rbegin(); it != built.rend(); ++it)
        if (std::find(withExit.begin(), withExit.end(), *it) != withExit.end())
            expected.push_back(*it);
    EXPECT_EQ(withExit, expected);
    EXPECT_EQ(exits.GetCount(), 0u);
}

// The process's own table, built before the tests started: its rows in table order (the rows
// this program links), and their exit routines registered in the same order, ahead of the
// objects made on first use.
TEST(XTPGlobalsTest, ProcessTableBuiltInTableOrder)
{
    XTPGetGlobals();
    const std::vector<std::string>& built = XTPProcessExits().GetBuiltNames();
    const std::vector<std::string>& order = XTPGlobalsTableOrder();
    std::vector<std::string> inOrder;
    for (const std::string& row : order)
        if (std::count(built.begin(), built.end(), row) > 0)
            inOrder.push_back(row);
    EXPECT_EQ(built, inOrder) << "each row once, in table order";
    for (const char* row : {"UxTheme table", "empty text", "theme manager", "sticker table",
                            "recent colours", "window map"})
        EXPECT_EQ(std::count(built.begin(), built.end(), row), 1) << row;

    std::vector<std::string> withExit;
    for (const std::string& row : XTPGlobalsRowsWithExit())
        if (std::count(built.begin(), built.end(), row) > 0)
            withExit.push_back(row);
    const std::vector<std::string> pending = XTPProcessExits().GetPendingNames();
    ASSERT_GE(pending.size(), withExit.size());
    EXPECT_EQ(std::vector<std::string>(pending.begin(), pending.begin() + withExit.size()),
              withExit);
}

TEST(XTPGlobalsTest, ShortcutManagerIsTheTablesProcessLocal)
{
    CProcessLocal<CXTPShortcutManager>* local = XTPGetGlobals().shortcutManager;
    ASSERT_NE(local, nullptr);
    CXTPShortcutManager* manager = CXTPShortcutManager::Instance();
    EXPECT_TRUE(local->IsCreated());
    EXPECT_EQ(manager, local->GetData());
    EXPECT_EQ(CXTPShortcutManager::Instance(), manager);
}
