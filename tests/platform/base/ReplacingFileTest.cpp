// ReplacingFile: the file at the target changes only on a complete, committed write.
#include "platform/base/TempFiles.h"

#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks writing a file through a temporary that takes the target's place on Commit. Each test
// works in a fresh folder, writes to the path that TempPath gives, then commits or lets the object
// go out of scope. Afterwards it reads the target and counts the folder's entries to see whether a
// temporary remains.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is read or committed.
    std::ofstream(path, std::ios::binary) << text;
}

class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::ProcessTempPath(std::string("replacing-") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, which would upset the entry counts.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Files in the folder besides the target: a temporary left behind shows here.
    size_t Entries() const
    {
        // The target is counted too, so a result of 1 means that it stands alone.
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {}));
    }

    fs::path m_dir;
};

TEST_F(ReplacingFileTest, CommitReplacesTheOldFile)
{
    const fs::path target = m_dir / "picture.jpg";
    WriteAll(target, "old");
    {
        ReplacingFile out(target.string().c_str());
        ASSERT_FALSE(out.TempPath().IsEmpty());
        // A temporary beside its target is on the same volume, so it can take the target's place
        // by a rename, without copying data.
        EXPECT_EQ(fs::path(out.TempPath().GetString()).parent_path(), m_dir);
        WriteAll(out.TempPath().GetString(), "new picture");
        EXPECT_EQ(ReadAll(target), "old");
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(ReadAll(target), "new picture");
    EXPECT_EQ(Entries(), 1u);
    // The finished file is an ordinary one, not as private as its temporary was.
    const fs::path plain = m_dir / "plain.jpg";
    WriteAll(plain, "x");
    EXPECT_EQ(fs::status(target).permissions(), fs::status(plain).permissions());
}

TEST_F(ReplacingFileTest, AnUncommittedWriteLeavesTheOldFileAndNoTemporary)
{
    const fs::path target = m_dir / "picture.jpg";
    WriteAll(target, "old");
    {
        // No Commit follows: the destructor at the end of the block has to discard the
        // half-written file.
        ReplacingFile out(target.string().c_str());
        WriteAll(out.TempPath().GetString(), "half");
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplacingFileTest, RefusedTargetsLeaveNothingBehind)
{
    // A folder standing at the target cannot be replaced by a file.
    const fs::path folder = m_dir / "taken.jpg";
    fs::create_directory(folder);
    {
        ReplacingFile out(folder.string().c_str());
        ASSERT_FALSE(out.TempPath().IsEmpty());
        WriteAll(out.TempPath().GetString(), "data");
        // The failed Commit leaves cleaning up to this object at the latest, so the folder is
        // counted after the block. The one entry left is the directory itself.
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Entries(), 1u);

    // No temporary can be made in a folder that does not exist. An empty TempPath tells the caller
    // so before it writes, and Commit then reports failure.
    ReplacingFile missing((m_dir / "no-such-folder" / "a.jpg").string().c_str());
    EXPECT_TRUE(missing.TempPath().IsEmpty());
    EXPECT_FALSE(missing.Commit());

    ReplacingFile empty("");
    EXPECT_TRUE(empty.TempPath().IsEmpty());
    EXPECT_FALSE(empty.Commit());
}

} // namespace
