// CMemFile and CFile: growth, seeking, attached buffers and the file exceptions.
#include "platform/base/CMemFile.h"

#include "tests/platform/base/FrameworkTestSupport.h"

#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(CMemFileTest, GrowsSeeksAndZeroFillsGaps)
{
    CMemFile file(16);
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    // Seeking past the end is allowed. The write at 10 then extends the file to 11 bytes, and the
    // gap from 6 to 9 must read as zeros.
    EXPECT_EQ(file.Seek(10, CFile::begin), 10u);
    file.Write("Z", 1);
    EXPECT_EQ(file.GetLength(), 11u);
    char back[16] = {};
    file.SeekToBegin();
    EXPECT_EQ(file.Read(back, sizeof(back)), 11u);
    EXPECT_EQ(0, std::memcmp(back, "abcdef\0\0\0\0Z", 11));
    // Reading at the end returns 0 bytes and does not throw.
    EXPECT_EQ(file.Read(back, 1), 0u);

    EXPECT_EQ(file.Seek(-1, CFile::end), 10u);
    EXPECT_EQ(file.Seek(-10, CFile::current), 0u);
    // The position is 0 here, so one step back would be negative and must be refused.
    EXPECT_EQ(CaughtCause<CFileException>([&] { file.Seek(-1, CFile::current); }),
              CFileException::badSeek);

    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    // Without this seek the write would start at position 0, over "abc", and the length would be
    // 40000 instead of 40003.
    file.Seek(0, CFile::end);
    file.Write(std::string(40000, 'x').data(), 40000);
    EXPECT_EQ(file.GetLength(), 40003u);

    // Saved first because Detach leaves the file empty with length 0.
    ULONGLONG length = file.GetLength();
    // Detach passes ownership of the block to the caller, who releases it with std::free.
    BYTE* bytes = file.Detach();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(0, std::memcmp(bytes, "abc", 3));
    EXPECT_EQ(bytes[length - 1], 'x');
    std::free(bytes);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFileTest, AttachedBuffers)
{
    BYTE fixed[4] = {1, 2, 3, 4};
    // Attached without a growth step, the whole buffer counts as contents at once, so the length
    // is 4 before any write.
    CMemFile file(fixed, sizeof(fixed));
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(2, CFile::begin);
    // Writes straight into the caller's array and leaves the position at 4, so the next byte would
    // need growth.
    file.Write("\x09\x09", 2);
    EXPECT_EQ(fixed[3], 9);
    // A fixed buffer cannot grow.
    EXPECT_EQ(CaughtCause<CMemoryException>([&] { file.Write("!", 1); }), 0);

    // A growable attachment starts empty and moves out when it outgrows the block.
    BYTE small[2] = {7, 7};
    CMemFile growing;
    growing.Attach(small, sizeof(small), 8);
    EXPECT_EQ(growing.GetLength(), 0u);
    growing.Write("abcde", 5);
    // Five bytes do not fit into two, so the data goes to a new block and the caller's array keeps
    // its old contents.
    EXPECT_EQ(small[0], 7);
    char back[5];
    growing.SeekToBegin();
    EXPECT_EQ(growing.Read(back, 5), 5u);
    EXPECT_EQ(0, std::memcmp(back, "abcde", 5));
}

TEST(CFileTest, OpenFailuresAndExceptions)
{
    std::string missing =
        (std::filesystem::path(testing::TempDir()) / "no_such_dir" / "file.bin").string();
    CFile file;
    CFileException error;
    // Open reports failure by returning false, and fills in the exception object if one is given.
    // The constructor and Remove have no such result and throw instead.
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
    // The directory is missing as well as the file, so either cause is a fair answer.
    EXPECT_TRUE(error.m_cause == CFileException::fileNotFound ||
                error.m_cause == CFileException::badPath);
    EXPECT_STREQ(error.m_strFileName, missing.c_str());
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead));

    EXPECT_GT(CaughtCause<CFileException>([&] { CFile f(missing.c_str(), CFile::modeRead); }), 0);
    EXPECT_GT(CaughtCause<CFileException>([&] { CFile::Remove(missing.c_str()); }), 0);
}

TEST(CFileTest, ReadWriteSeekAndNames)
{
    std::string path = testsupport::ProcessTempPath("cfile_test.dat").string();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetPosition(), 10u);
        EXPECT_EQ(file.GetLength(), 10u);
        EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
        char four[4];
        EXPECT_EQ(file.Read(four, 4), 4u);
        EXPECT_EQ(0, std::memcmp(four, "6789", 4));
        EXPECT_EQ(file.Read(four, 4), 0u);
        // The position is 10 after the last read, so this would lead to -10.
        EXPECT_EQ(CaughtCause<CFileException>([&] { file.Seek(-20, CFile::current); }),
                  CFileException::badSeek);
        file.SetLength(5);
        EXPECT_EQ(file.GetLength(), 5u);
        EXPECT_STREQ(file.GetFileName(), "cfile_test.dat");
        EXPECT_STREQ(file.GetFilePath(), path.c_str());
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    {
        // Create without truncation keeps the contents.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        // The 5 bytes are what SetLength left above. The next block opens with modeCreate but
        // without modeNoTruncate, and that empties the file.
        EXPECT_EQ(file.GetLength(), 5u);
    }
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    CFile::Remove(path.c_str());
    CFile file;
    // Opening without modeCreate must fail now, which shows that Remove deleted the file.
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
}

} // namespace
