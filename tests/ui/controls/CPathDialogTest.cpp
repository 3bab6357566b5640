/*
 * Exercises CPathDialog's folder rules, first on plain strings and then on real folders below a
 * temporary root. The fixture registers a recording message sink with the engine services, so a
 * test sets the user's answer beforehand and reads back the messages afterwards. Each folder test
 * therefore checks up to three things: the returned code, the state of the disk and the messages
 * shown. The sink registration is shared state, set before each fixture test and cleared after it.
 */
#include "ui/controls/CPathDialog.h"

#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Stands in for the message box: it keeps each text and type in call order and returns at once
// with the preset answer. The default agrees to creation, so only a test of refusal has to change
// it.
class PickerQuestions : public IMessageSink {
public:
    int ShowMessage(const char* text, UINT type) override
    {
        texts.emplace_back(text);
        types.push_back(type);
        return answer;
    }
    std::vector<std::string> texts;
    std::vector<UINT> types;
    int answer = IDYES;
};

// A fresh folder; Win() names a path in it the way the picker takes it (drive and backslashes).
class PickerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps runs apart, so folders left by one run don't make a "missing"
        // folder exist in another.
        m_root = (std::filesystem::temp_directory_path() /
                  ("zelim-picker-" + std::to_string(std::random_device{}())))
                     .string();
        std::filesystem::create_directories(m_root);
        Services().messages = &questions;
    }
    void TearDown() override
    {
        // The services hold a pointer to a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        Services().messages = nullptr;
        // With an error code, a failed removal doesn't throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // A path in the folder as the picker takes it: a drive and backslashes (natively the
    // drive stands for the root).
    std::string Win(const std::string& relative = "") const
    {
        // For example, root /tmp/p with "out/batch" becomes C:\tmp\p\out\batch. A root that
        // already has a drive, such as D:\p, keeps it and gets no second one.
        std::string path = m_root + (relative.empty() ? "" : "/" + relative);
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path.size() > 1 && path[1] == ':' ? path : "C:" + path;
    }
    bool IsFolder(const std::string& relative) const
    {
        std::error_code ec;
        return std::filesystem::is_directory(std::filesystem::path(m_root) / relative, ec);
    }
    PickerQuestions questions;
    std::string m_root;
};

}  // namespace

TEST(PathDialogRules, FolderNames)
{
    struct Case {
        const char* name;
        // A dot is accepted inside a name (x.y) but not at either end, and the same ends refuse
        // blanks.
        int valid;
    } cases[] = {{"New Folder", 1}, {"a", 1}, {"x.y", 1},     {"", 0},      {" a", 0},
                 {"a ", 0},          {"\ta", 0}, {"data.", 0}, {".git", 0}, {"a|b", 0},
                 {"a\"b", 0},        {"a*", 0},  {"a/b", 0},   {"c:", 0},   {"a<b>", 0},
                 {"why?", 0},        {"a\\b", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CPathDialog::IsValidFolderName(c.name), c.valid);
    }
    EXPECT_EQ(CPathDialog::IsValidFolderName(nullptr), 0);
}

TEST(PathDialogRules, CheckOnlyPathShapes)
{
    // The drive prefix has 3 characters, so 3 + 256 = 259 is the longest path accepted and 3 + 257
    // = 260 is the first one refused.
    const std::string long259 = "C:\\" + std::string(256, 'a');
    const std::string long260 = "C:\\" + std::string(257, 'a');
    struct Case {
        std::string path;
        int code;
    } cases[] = {{"", kFolderInvalid},          {"abc", kFolderInvalid},
                 {"C:", kFolderInvalid},        {"C:\\", kFolderOk},
                 {"C:\\a\\b c", kFolderOk},     {"C:\\a\\", kFolderInvalid},
                 {"C:\\a\\x|y", kFolderInvalid}, {"C:\\data.", kFolderInvalid},
                 {"\\\\server\\share", kFolderOk}, {"1:\\a", kFolderInvalid},
                 {"C:/a", kFolderInvalid},      {long259, kFolderOk},
                 {long260, kFolderInvalid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CPathDialog::CreateFolderPath(c.path.c_str(), 1), c.code);
    }
    EXPECT_EQ(CPathDialog::CreateFolderPath(nullptr, 1), kFolderInvalid);
}

TEST_F(PickerFixture, AskedCreationMakesEveryMissingLevel)
{
    // Both levels are missing, yet one question naming the full path must cover them.
    const std::string path = Win("New Folder/inner");
    EXPECT_EQ(CPathDialog::CheckFolder(path.c_str(), 1), kFolderOk);
    EXPECT_TRUE(IsFolder("New Folder/inner"));
    // This has to stop the test on failure, because the next lines index the first entry.
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], "The folder:\n\n" + path +
                                      "\n\ndoes not exist. Do you want the folder to be created?");
    EXPECT_EQ(questions.types[0], UINT(MB_YESNO | MB_ICONQUESTION));

    // Now it exists: no question.
    EXPECT_EQ(CPathDialog::CheckFolder(path.c_str(), 1), kFolderOk);
    EXPECT_EQ(questions.texts.size(), 1u);
}

TEST_F(PickerFixture, DeclinedCreationMakesNothing)
{
    questions.answer = IDNO;
    EXPECT_EQ(CPathDialog::CheckFolder(Win("declined").c_str(), 1), kFolderDeclined);
    EXPECT_FALSE(IsFolder("declined"));
    EXPECT_EQ(questions.texts.size(), 1u);
}

TEST_F(PickerFixture, InvalidAndUncreatableFoldersAreReported)
{
    // A file where a folder should be: the folder can not be created.
    std::FILE* f = std::fopen((std::filesystem::path(m_root) / "taken").string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    // 300 characters exceed the 259 limit whatever the length of the root.
    const std::string tooLong = Win(std::string(300, 'n'));
    struct Case {
        std::string path;
        int code;
        const char* ending;
    } cases[] = {{Win("bar|name"), kFolderInvalid, "\n\nis invalid. Please reenter."},
                 {Win("data."), kFolderInvalid, "\n\nis invalid. Please reenter."},
                 {Win("trail") + "\\", kFolderInvalid, "\n\nis invalid. Please reenter."},
                 {tooLong, kFolderInvalid, "\n\nis invalid. Please reenter."},
                 {Win("taken/sub"), kFolderCannotCreate,
                  "\n\ncan not be created. Please double check."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The recorder outlives each case, so without this the count of one below would fail from
        // the second case on.
        questions.texts.clear();
        // With 0 the single message is already the failure report, even for taken/sub, so no
        // creation question came before it.
        EXPECT_EQ(CPathDialog::CheckFolder(c.path.c_str(), 0), c.code);
        ASSERT_EQ(questions.texts.size(), 1u);
        EXPECT_EQ(questions.texts[0], "The folder:\n\n" + c.path + c.ending);
    }
    EXPECT_FALSE(IsFolder("bar|name"));
    // CheckFolder refuses the final backslash instead of trimming it, so no folder may appear
    // under the trimmed name.
    EXPECT_FALSE(IsFolder("trail"));
}

TEST_F(PickerFixture, EnsureFolderExistsCreatesWithoutAsking)
{
    EXPECT_EQ(CPathDialog::EnsureFolderExists(Win("out/batch").c_str()), kFolderOk);
    EXPECT_TRUE(IsFolder("out/batch"));
    // A final backslash is dropped first, so the same folder passes again.
    EXPECT_EQ(CPathDialog::EnsureFolderExists((Win("out/batch") + "\\").c_str()), kFolderOk);
    // A drive and colon become the drive root.
    EXPECT_EQ(CPathDialog::EnsureFolderExists("C:"), kFolderOk);
    // Checked before the empty path below, which is the one call here that is expected to show a
    // message.
    EXPECT_TRUE(questions.texts.empty());
    EXPECT_EQ(CPathDialog::EnsureFolderExists(""), kFolderInvalid);
    EXPECT_EQ(questions.texts.size(), 1u);
}
