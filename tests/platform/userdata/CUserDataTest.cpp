/*
 * Exercises CUserData against real folders: building paths, listing, sorting and copying files,
 * and filling a user's sub-folder from the defaults in the program folder. A version number, the
 * Sync value, is stored for each sub-folder name; a request for a sub-folder compares it with the
 * content version to decide whether defaults are copied. Static helpers are tested in scratch
 * folders. The UserSubfolders fixture, built only outside Windows, redirects HOME to a temporary
 * folder and plants defaults in the program folder. Sync values last as long as the process, so
 * tests that share a sub-folder name also share its value.
 */
#include "platform/userdata/CUserData.h"
#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
    // Makes sure there is a last character to index below.
    ASSERT_GT(folder.GetLength(), 1);
    EXPECT_EQ(folder[folder.GetLength() - 1], kPathSeparator);
    EXPECT_TRUE(fs::is_directory(std::string(folder)));
    EXPECT_STREQ(data.GetProgramFolderPath("hdrfile.jpg"), folder + "hdrfile.jpg");
    // Asking for a path only builds the string and does not create the folder.
    EXPECT_FALSE(fs::exists(std::string(data.GetProgramFolderPath("Textures-never-made"))));
}


TEST(CUserData, PathPieces)
{
    // Only one trailing backslash is removed, so a path ending in two keeps one. The file name is
    // whatever follows the last backslash: the whole text if there is none, and empty if the path
    // ends in one.
    struct Case {
        const char* path;
        const char* withoutBackslash;
        const char* fileName;
    } cases[] = {
        {"C:\\", "C:", ""},
        {"", "", ""},
        {"C:\\Docs\\ZELIM6", "C:\\Docs\\ZELIM6", "ZELIM6"},
        {"D:\\x\\a.wpr", "D:\\x\\a.wpr", "a.wpr"},
        {"plain.txt", "plain.txt", "plain.txt"},
        {"D:\\x\\\\", "D:\\x\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(CUserData::RemoveTrailingBackslash(c.path), c.withoutBackslash);
        EXPECT_STREQ(CUserData::FileNameOf(c.path), c.fileName);
    }
}

// A folder of its own under the temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name) : path(testsupport::ProcessTempPath(name))
    {
        // Leftovers of an earlier run would otherwise count as listed or copied files.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder()
    {
        // The overload taking an error code does not throw on a file system error, which matters
        // in a destructor, where an escaping exception ends the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call looks for it.
    void Write(const char* name, const char* text) const { std::ofstream(path / name) << text; }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string Read(const char* name) const
    {
        std::ifstream in(path / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Full(const char* name) const { return (path / name).string(); }
    fs::path path;
};

TEST(CUserData, ListFilesMatchesTheExtensionWithoutCaseAndSortsByUpperCase)
{
    ScratchFolder folder("userdata-list");
    // "b.wp" guards against matching only the start of the extension, and "c.WPR" against
    // comparing case.
    for (const char* name : {"b.wpr", "A.wpr", "c.WPR", "note.txt", "b.wp"})
        folder.Write(name, "x");
    fs::create_directory(folder.path / "d.wpr");  // a folder is never listed
    CStringArray files;
    files.Add("Z:\\kept\\first");  // the array is not emptied, and takes part in the sort
    const std::string base = folder.path.string() + std::string(1, kPathSeparator);
    CUserData::ListFiles(base.c_str(), "wpr", files, TRUE);
    // Three matching files plus the entry that was there before the call.
    ASSERT_EQ(files.GetSize(), 4);
    EXPECT_EQ(std::string(files[0]), folder.Full("A.wpr"));
    EXPECT_EQ(std::string(files[1]), folder.Full("b.wpr"));
    EXPECT_EQ(std::string(files[2]), folder.Full("c.WPR"));
    EXPECT_STREQ(files[3], "Z:\\kept\\first");

    CStringArray all;
    // Here the folder is given without a trailing separator, unlike the call above, and both forms
    // must work. "*" finds the five files but not the folder d.wpr. Only the count is checked, as
    // no sorting was asked for.
    CUserData::ListFiles(folder.path.string().c_str(), "*", all, FALSE);
    EXPECT_EQ(all.GetSize(), 5);
}

TEST(CUserData, SortKeepsNamesThatDifferOnlyInCaseInTheirOrder)
{
    CStringArray files;
    for (const char* name : {"x\\b", "x\\B", "x\\a", "x\\A", "x\\b"})
        files.Add(name);
    // The folder has nothing to list, so the call serves purely to sort the five entries already
    // in the array. Names equal in upper case keep their order of arrival: b, B, b stay as they
    // were, after a, A.
    CUserData::ListFiles(testsupport::ProcessTempPath("userdata-none").string().c_str(), "none",
                         files, TRUE);
    const char* expected[] = {"x\\a", "x\\A", "x\\b", "x\\B", "x\\b"};
    ASSERT_EQ(files.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(files[i], expected[i]) << i;
}

TEST(CUserData, CopyFolderFilesKeepsOrReplacesExistingFiles)
{
    ScratchFolder from("userdata-from"), to("userdata-to");
    from.Write("a.txt", "new a");
    from.Write("b.txt", "new b");
    fs::create_directory(from.path / "sub");
    to.Write("a.txt", "old a");
    // With FALSE an existing target file wins and only missing ones are copied; the TRUE call
    // below replaces it. Sub-folders are skipped, and the target may be given with or without a
    // trailing separator.
    CUserData::CopyFolderFiles(from.path.string().c_str(), to.path.string().c_str(), FALSE);
    EXPECT_EQ(to.Read("a.txt"), "old a");
    EXPECT_EQ(to.Read("b.txt"), "new b");
    EXPECT_FALSE(fs::exists(to.path / "sub"));
    const std::string withSeparator = to.path.string() + std::string(1, kPathSeparator);
    CUserData::CopyFolderFiles(from.path.string().c_str(), withSeparator.c_str(), TRUE);
    EXPECT_EQ(to.Read("a.txt"), "new a");
    // A missing source copies nothing and reports nothing.
    CUserData::CopyFolderFiles((from.path / "missing").string().c_str(), to.path.string().c_str(),
                               TRUE);
}

#if !defined(_WIN32)

// Gives an empty string when the file cannot be opened, so tests that care whether a file is there
// ask fs::exists instead.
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
        // Copied at once, because the pointer from getenv may no longer be valid after the setenv
        // below.
        m_oldHome = home ? home : "";
        // The process id keeps test processes running side by side out of each other's folders.
        m_home = fs::temp_directory_path() / ("zelim-userdata-" + std::to_string(::getpid()));
        fs::create_directories(m_home);
        setenv("HOME", m_home.c_str(), 1);
        m_defaults = std::string(CUserData("ZELIM6", 100).GetProgramFolderPath("UserDataTestDefaults"));
        // Files already in such a folder would mix with the planted defaults and change what the
        // tests find.
        ASSERT_FALSE(fs::exists(m_defaults));
        fs::create_directory(m_defaults);
        std::ofstream(m_defaults / "a.txt") << "default a";
        std::ofstream(m_defaults / "b.txt") << "default b";
        fs::create_directory(m_defaults / "nested");  // sub-folders are not copied
    }
    void TearDown() override
    {
        // A HOME that was unset comes back as an empty one. GetDocumentsFolder answers the same
        // for both.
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
    // 0 stands for no stored value. The test depends on that state, so within one process it has
    // to come before the others that sync this name.
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 0);
    EXPECT_STREQ(data.GetSubfolderPath(name), user.c_str());
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 100);
    EXPECT_EQ(ReadFile(user / "a.txt"), "default a");
    EXPECT_TRUE(fs::exists(user / "b.txt"));
    EXPECT_FALSE(fs::exists(user / "nested"));

    // Second use: nothing copied again.
    fs::remove(user / "a.txt");
    // The stored 100 equals the content version and the folder exists, so a default the user
    // removed stays removed.
    data.GetSubfolderPath(name);
    EXPECT_FALSE(fs::exists(user / "a.txt"));

    // Deleted by the user: made and filled again, the value unchanged.
    fs::remove_all(user);
    // A missing folder triggers the full copy even though the stored value is already current.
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
    // One below the content version, as if an older release had filled the folder. The next
    // request adds only missing files and then stores 100.
    UserDataOs::WriteSyncValue(name, 99);
    CUserData data("ZELIM6", 100);
    data.GetSubfolderPath(name);
    EXPECT_EQ(ReadFile(user / "a.txt"), "mine");
    EXPECT_EQ(ReadFile(user / "b.txt"), "default b");
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 100);
    // The stored value is now 100, so asking for 100 has nothing to do and returns 0, while the
    // higher 101 returns 1.
    EXPECT_EQ(data.SyncSubfolder(100, name), 0);
    EXPECT_EQ(data.SyncSubfolder(101, name), 1);
}

// Having no defaults to copy is no error: the folder is made and the value stored just as after a
// real copy.
TEST_F(UserSubfolders, MissingDefaultsStillMakeTheFolder)
{
    CUserData data("ZELIM6", 100);
    const CString path = data.GetSubfolderPath("NoDefaultsHere");
    EXPECT_TRUE(fs::is_directory(std::string(path)));
    EXPECT_EQ(UserDataOs::ReadSyncValue("NoDefaultsHere"), 100);
}


// HOME is returned as it stands when it has text. Unset and empty both fall back to the same root.
TEST(CUserData, DocumentsFolderFallsBackToTheDriveRoot)
{
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    setenv("HOME", "/some/where", 1);
    EXPECT_STREQ(CUserData::GetDocumentsFolder(), "/some/where");
    unsetenv("HOME");
    EXPECT_STREQ(CUserData::GetDocumentsFolder(), "C:\\");
    setenv("HOME", "", 1);
    EXPECT_STREQ(CUserData::GetDocumentsFolder(), "C:\\");
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(UserSubfolders, EdgeCasesOfTheSubfolderOperations)
{
    enum Operation { kSubfolder, kUserFile };
    using Files = std::map<std::string, std::string>;
    // One row describes the state before a single call and the state expected after it. Rows with
    // userFiles need folderBefore set, since opening a file for writing does not create its
    // folder.
    struct Case {
        const char* title;
        int syncBefore;  // 0: absent
        bool folderBefore;
        Files userFiles;
        Operation op;
        int syncAfter;
        Files expected;
    } cases[] = {
        {"Sync absent: value set, defaults copied", 0, false, {}, kSubfolder, 100,
         {{"a.txt", "default a"}, {"b.txt", "default b"}}},
        {"Sync absent, folder there: defaults added, the user's kept", 0, true,
         {{"a.txt", "mine"}}, kSubfolder, 100, {{"a.txt", "mine"}, {"b.txt", "default b"}}},
        {"Sync 100, folder deleted: rebuilt, value kept", 100, false, {}, kSubfolder, 100,
         {{"a.txt", "default a"}, {"b.txt", "default b"}}},
        {"Sync 100, folder there: nothing copied", 100, true, {{"own.txt", "o"}}, kSubfolder,
         100, {{"own.txt", "o"}}},
        {"Sync 99 with a changed file: new defaults, changed file kept", 99, true,
         {{"a.txt", "changed"}}, kSubfolder, 100, {{"a.txt", "changed"}, {"b.txt", "default b"}}},
        {"GetUserFilePath: folder made, no copy, no Sync", 0, false, {}, kUserFile, 0, {}},
        {"GetUserFilePath keeps what is there", 7, true, {{"t.png", "p"}}, kUserFile, 7,
         {{"t.png", "p"}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case has a sub-folder name of its own: the Sync values live as long as the process.
        const std::string name = "UserDataCase" + std::to_string(index++);
        const fs::path defaults = std::string(CUserData("ZELIM6", 100).GetProgramFolderPath(name.c_str()));
        // The recursive copy below fails on files that already exist, so remains of an earlier run
        // have to go first.
        fs::remove_all(defaults);
        fs::copy(m_defaults, defaults, fs::copy_options::recursive);
        const fs::path user = m_home / "ZELIM6" / name;
        if (c.folderBefore)
            fs::create_directories(user);
        for (const auto& [file, text] : c.userFiles)
            std::ofstream(user / file) << text;
        // A row with 0 skips the write, which leaves the value truly absent for this fresh name.
        if (c.syncBefore)
            UserDataOs::WriteSyncValue(name.c_str(), c.syncBefore);

        CUserData data("ZELIM6", 100);
        // GetSubfolderPath syncs before it answers, whereas GetUserFilePath only makes the folder.
        // That is why a stored 7 stays 7 in the last row despite the content version of 100.
        const CString answer = c.op == kSubfolder ? data.GetSubfolderPath(name.c_str())
                                                  : data.GetUserFilePath(name.c_str());
        EXPECT_EQ(std::string(answer), user.string());
        EXPECT_EQ(UserDataOs::ReadSyncValue(name.c_str()), c.syncAfter);
        // The map compares names and contents together, so both a lost file and an extra one fail
        // the row. The nested default folder would be an extra entry too.
        Files found;
        for (const auto& entry : fs::directory_iterator(user))
            found[entry.path().filename().string()] = ReadFile(entry.path());
        EXPECT_EQ(found, c.expected);
        // TearDown removes only the fixture's own defaults, so each row clears its copy in the
        // program folder. The user folders disappear with m_home.
        fs::remove_all(defaults);
    }
}

TEST_F(UserSubfolders, EmptyUserFileNameGivesTheDataFolderWithASeparator)
{
    CUserData data("ZELIM6", 100);
    const CString path = data.GetUserFilePath("");
    // An empty name leaves the joining separator at the end, whereas a named folder is returned
    // without one.
    EXPECT_EQ(std::string(path), (m_home / "ZELIM6").string() + "/");
    EXPECT_TRUE(fs::is_directory(m_home / "ZELIM6"));
    EXPECT_TRUE(fs::is_empty(m_home / "ZELIM6"));
    // A documents folder ending in a separator is joined with a single one.
    setenv("HOME", (m_home.string() + "/").c_str(), 1);
    // Compared as strings, since a doubled separator could go unnoticed when comparing paths.
    EXPECT_EQ(std::string(data.GetUserFilePath("Thumbnails")), (m_home / "ZELIM6" / "Thumbnails").string());
}

TEST_F(UserSubfolders, ListSubfolderFilesSyncsThenListsSorted)
{
    const char* name = "UserDataTestDefaults";
    UserDataOs::WriteSyncValue(name, 0);  // other tests of the process synced it
    // These go into the program folder only, so they can appear in the list only if the sync
    // copies them before listing.
    for (const char* file : {"b.wpr", "A.wpr", "c.WPR"})
        std::ofstream(m_defaults / file) << "w";
    CUserData data("ZELIM6", 100);
    CStringArray files;
    const CString folder = data.ListSubfolderFiles(name, "wpr", files);
    const fs::path user = m_home / "ZELIM6" / name;
    EXPECT_EQ(std::string(folder), user.string());
    // The fixture's a.txt and b.txt are copied as well, but the extension filter leaves them out.
    // The paths returned point into the user's folder, not to the defaults.
    ASSERT_EQ(files.GetSize(), 3);
    EXPECT_EQ(std::string(files[0]), (user / "A.wpr").string());
    EXPECT_EQ(std::string(files[1]), (user / "b.wpr").string());
    EXPECT_EQ(std::string(files[2]), (user / "c.WPR").string());
    EXPECT_EQ(UserDataOs::ReadSyncValue(name), 100);
}

#endif

}  // namespace
