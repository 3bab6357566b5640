// Favourite folders: the file's bytes, duplicates, damaged files, the strip's hit tests and
// its animations.
#include "browser/FavouriteFolders.h"

#include "tests/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the bytes as they are on disk; on Windows, text mode would turn CR LF into LF
// and stop at a 0x1A byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(FavouriteFoldersTest, TwoTenCharacterPathsMakeFourPlusElevenPlusElevenBytes)
{
    BrowserTempFolder dir;
    const std::string file = dir.Path("browseravg.fav");
    FavouriteFolders favs;
    favs.SetFile(file.c_str());
    EXPECT_EQ(FavouriteFolders::AddResult::Added, favs.Add("D:\\Photo\\a", 300, POINT{}));
    EXPECT_EQ(FavouriteFolders::AddResult::Added, favs.Add("D:\\Photo\\b", 300, POINT{}));
    // No save is requested anywhere in this test: Add has already written the list itself.
    const std::string bytes = ReadAll(file);
    ASSERT_EQ(26u, bytes.size());
    // The count is a 4-byte little-endian number and each path follows one length byte, 0x0A for
    // 10 characters. The literal is split after \x0A because D is a hex digit and would be read
    // into the escape. The explicit 26 is needed because the count holds zero bytes, at which a
    // plain C string would end.
    EXPECT_EQ(std::string("\x02\x00\x00\x00\x0A" "D:\\Photo\\a" "\x0A" "D:\\Photo\\b", 26), bytes);

    FavouriteFolders reread;
    reread.SetFile(file.c_str());
    EXPECT_TRUE(reread.ReadWrite(TRUE));
    ASSERT_EQ(2, reread.Count());
    EXPECT_EQ("D:\\Photo\\b", reread[1]);
}

TEST(FavouriteFoldersTest, DuplicateBlinksAndWritesNothingWhileCaseMakesANewOne)
{
    BrowserTempFolder dir;
    const std::string file = dir.Path("f.fav");
    FavouriteFolders favs;
    favs.SetFile(file.c_str());
    favs.Add("D:\\x\\", 300, POINT{});
    // With the file gone, a write by the duplicate Add would show up as the file existing again.
    std::filesystem::remove(file);
    EXPECT_EQ(FavouriteFolders::AddResult::Blinking, favs.Add("D:\\x\\", 300, POINT{}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(1, favs.Count());
    EXPECT_EQ(0, favs.m_blinkTab);
    EXPECT_EQ(10, favs.m_blinkCountdown);
    EXPECT_EQ(200, favs.TimerInterval());
    EXPECT_EQ(FavouriteFolders::AddResult::AlreadyBlinking, favs.Add("D:\\x\\", 300, POINT{}));
    int ticks = 0;
    while (favs.m_blinkCountdown > 0) {
        favs.Tick();
        ++ticks;
    }
    EXPECT_EQ(10, ticks);

    // Paths are compared with case, so this is a second entry beside "D:\x\", and the lower-case
    // drive letter below matches neither.
    EXPECT_EQ(FavouriteFolders::AddResult::Added, favs.Add("D:\\X\\", 300, POINT{}));
    EXPECT_EQ(2, favs.Count());
    EXPECT_EQ("x", favs.Label(0));
    EXPECT_EQ("X", favs.Label(1));
    EXPECT_TRUE(favs.Contains("D:\\X\\"));
    EXPECT_FALSE(favs.Contains("d:\\x\\"));
}

TEST(FavouriteFoldersTest, DamagedFileOpensWithWhatItHolds)
{
    BrowserTempFolder dir;
    struct Case {
        const char* name;
        // Lengths are given explicitly to keep the zero bytes. In the first case 14 also takes in
        // the literal's closing zero, so the last string promises 5 bytes and only 3 follow; it is
        // dropped and the two whole strings before it stay.
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"cut in the last string", std::string("\x03\x00\x00\x00\x02" "ab" "\x02" "cd" "\x05" "ef", 14),
         {"ab", "cd"}},
        {"count beyond the strings", std::string("\x09\x00\x00\x00\x01" "a", 6), {"a"}},
        {"count 0", std::string("\x00\x00\x00\x00", 4), {}},
        {"cut count", std::string("\x01\x00", 2), {}},
        {"empty file", std::string(), {}},
        {"negative count", std::string("\xFF\xFF\xFF\xFF\x01" "a", 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Path("damaged.fav");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadWrite opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        FavouriteFolders favs;
        favs.SetFile(file.c_str());
        // Damage still counts as a successful read, even for an empty file; FALSE is kept for a
        // file that is not there, as checked after the loop.
        EXPECT_TRUE(favs.ReadWrite(TRUE));
        ASSERT_EQ(int(c.expected.size()), favs.Count());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c.expected[i], favs[int(i)].GetString());
    }
    FavouriteFolders missing;
    missing.SetFile(dir.Path("none.fav").c_str());
    EXPECT_FALSE(missing.ReadWrite(TRUE));
    EXPECT_EQ(0, missing.Count());
}

TEST(FavouriteFoldersTest, TabsHitTestAndRemovalSinksForSixteenTicks)
{
    BrowserTempFolder dir;
    FavouriteFolders favs;
    favs.SetFile(dir.Path("f.fav").c_str());
    favs.Add("C:\\a\\", 300, POINT{});
    favs.Add("C:\\b\\", 300, POINT{});
    // Ends the second tab's fly-in at once, so the hit tests and the removal start from a strip at
    // rest.
    favs.m_newTabCountdown = 0;
    const int bottom = 300;
    struct Case {
        POINT pt;
        int tab;
    } cases[] = {{{10, 299}, 0}, {{85, 290}, 1}, {{10, 284}, -1}, {{10, 285}, 0},
                 {{170, 295}, -1} /* right of the last tab */};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        EXPECT_EQ(c.tab, favs.TabAt(c.pt, bottom));
    }
    EXPECT_FALSE(favs.BeginRemove(POINT{170, 295}, bottom));
    ASSERT_TRUE(favs.BeginRemove(POINT{85, 295}, bottom));
    EXPECT_EQ(35, favs.TimerInterval());
    favs.Tick();
    EXPECT_EQ(1 + 284, favs.TabRect(1, bottom, 300).top);   // sinking out of the strip
    // Starts at 1 for the tick already made above. That tick moved the tab 1 px, and the strip is
    // 16 px high (284 to 300), which fits the 16 ticks expected. The entry leaves the list when
    // m_removeTab returns to -1.
    int ticks = 1;
    while (favs.m_removeTab != -1) {
        favs.Tick();
        ++ticks;
    }
    EXPECT_EQ(16, ticks);
    EXPECT_EQ(1, favs.Count());
    // A second object reads the file to prove that the finished removal was also saved.
    FavouriteFolders reread;
    reread.SetFile(favs.File());
    reread.ReadWrite(TRUE);
    EXPECT_EQ(1, reread.Count());
}

TEST(FavouriteFoldersTest, NewTabFliesInFromTheOrigin)
{
    FavouriteFolders favs;
    favs.Add("C:\\a\\", 300, POINT{400, 100});
    RECT r = favs.TabRect(0, 300, 300);
    EXPECT_EQ(400, r.left);    // d = 1: at the origin, 200 wide
    EXPECT_EQ(600, r.right);
    EXPECT_EQ(100, r.bottom);
    favs.Tick();
    EXPECT_EQ(260, favs.m_newTabCountdown);
    while (favs.m_newTabCountdown > 0)
        favs.Tick();
    // Once the countdown has run out the origin no longer matters: tab 0 rests 16 px above the
    // bottom edge passed in.
    r = favs.TabRect(0, 300, 300);
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(79, r.right);
    EXPECT_EQ(284, r.top);
}
