/*
 * Checks that CUserData builds paths under the program folder and fills a user's subfolder from
 * default content of the same name. The subfolder tests share a fixture that points HOME at a
 * scratch folder and creates the defaults, so GetSubfolderPath works on real files. ReadSyncValue
 * and WriteSyncValue reach the recorded version directly, to see whether a copy was booked or to
 * stage an older state. Those tests are built only off Windows, as they use setenv and getpid.
 */
#include "app/CUserData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

TEST(CUserData, ProgramFolderPaths)
{
    CUserData data("ZELIM6", 100);
    EXPECT_EQ(data.ContentVersion, 100);
    EXPECT_STREQ(data.FolderName, "ZELIM6");
    const CString folder = data.GetProgramFolderPath("");
    ASSERT_GT(folder.GetLength(), 1);
    EXPECT_EQ(folder[folder.GetLength() - 1], kPathSeparator);
    EXPECT_TRUE(fs::is_directory(std::string(folder)));
    EXPECT_STREQ(data.GetProgramFolderPath("hdrfile.jpg"), folder + "hdrfile.jpg");
    // Asking for a program path only composes it, so a name that does not exist stays absent,
    // unlike GetSubfolderPath, which makes its folder.
    EXPECT_FALSE(fs::exists(std::string(data.GetProgramFolderPath("Textures-never-made"))));
}

#if !defined(_WIN32)

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A documents folder of its own ($HOME) and default content in the program folder.
class UserSubfolders : public testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("HOME");
        // getenv gives null when HOME is unset, and a std::string must not be built from null.
        m_oldHome = home ? home : "";
        m_home = fs::temp_directory_path() / ("zelim-userdata-" + std::to_string(::getpid()));
        fs::create_directories(m_home);
        setenv("HOME", m_home.c_str(), 1);
        m_defaults = std::string(CUserData("ZELIM6", 100).GetProgramFolderPath("UserDataTestDefaults"));
        ASSERT_FALSE(fs::exists(m_defaults));
        fs::create_directory(m_defaults);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test copies it.
        std::ofstream(m_defaults / "a.txt") << "default a";
        std::ofstream(m_defaults / "b.txt") << "default b";
        fs::create_directory(m_defaults / "nested");  // sub-folders are not copied
    }
    void TearDown() override
    {
        setenv("HOME", m_oldHome.c_str(), 1);
        fs::remove_all(m_home);
        fs::remove_all(m_defaults);
    }

    fs::path m_home, m_defaults;
    std::string m_oldHome;
};

TEST_F(UserSubfolders, FirstUseCopiesDefaultsOnceAndRebuildsADeletedFolder)
{
    const char* name = "UserDataTestDefaults";
    const fs::path user = m_home / "ZELIM6" / name;
    CUserData data("ZELIM6", 100);
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 0);
    EXPECT_STREQ(data.GetSubfolderPath(name), user.c_str());
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 100);
    EXPECT_EQ(ReadFile(user / "a.txt"), "default a");
    EXPECT_TRUE(fs::exists(user / "b.txt"));
    EXPECT_FALSE(fs::exists(user / "nested"));

    // Second use: nothing copied again.
    fs::remove(user / "a.txt");
    data.GetSubfolderPath(name);
    EXPECT_FALSE(fs::exists(user / "a.txt"));

    // Deleted by the user: made and filled again, the value unchanged.
    fs::remove_all(user);
    data.GetSubfolderPath(name);
    EXPECT_EQ(ReadFile(user / "a.txt"), "default a");
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 100);
}

TEST_F(UserSubfolders, ARaisedVersionAddsDefaultsAndKeepsTheUsersFiles)
{
    const char* name = "UserDataTestDefaults";
    const fs::path user = m_home / "ZELIM6" / name;
    fs::create_directories(user);
    std::ofstream(user / "a.txt") << "mine";
    // A recorded 99 is below the document's 100, which makes the defaults due: b.txt is added,
    // while the existing a.txt wins over the default.
    UserDataOs::WriteSyncValue(name, 99);
    CUserData data("ZELIM6", 100);
    data.GetSubfolderPath(name);
    EXPECT_EQ(ReadFile(user / "a.txt"), "mine");
    EXPECT_EQ(ReadFile(user / "b.txt"), "default b");
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 100);
    // 100 is already recorded, so nothing is due and the result is 0; 101 is newer and gives 1.
    EXPECT_EQ(data.SyncSubfolder(100, name), 0);
    EXPECT_EQ(data.SyncSubfolder(101, name), 1);
}

TEST_F(UserSubfolders, MissingDefaultsStillMakeTheFolder)
{
    CUserData data("ZELIM6", 100);
    const CString path = data.GetSubfolderPath("NoDefaultsHere");
    EXPECT_TRUE(fs::is_directory(std::string(path)));
    EXPECT_EQ(UserDataOs::ReadSyncValue("NoDefaultsHere"), 100);
}

#endif

}  // namespace
