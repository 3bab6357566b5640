// A file written from a thread of its own: the bytes, seeks and reads come out as a plain file's
// would; a stalled disk leaves the caller looking at its box, and a Cancel there ends the write;
// the close after a Cancel or an early way out goes on looking until the disk gives the thread
// back; a disk that refuses the bytes fails the write.
#include "platform/base/WriteBehindFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

using namespace std::chrono_literals;

std::vector<unsigned char> Pattern(size_t n, unsigned seed)
{
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + seed) >> 3);
    return bytes;
}

std::vector<unsigned char> Contents(FILE* file)
{
    std::fseek(file, 0, SEEK_END);
    std::vector<unsigned char> bytes(size_t(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    return bytes;
}

// A writer's sequence: a header with a length field left empty, pieces of odd sizes across
// several blocks, the field filled in, a look back at what was written, and more behind it.
TEST(WriteBehindFile, WritesSeeksAndReadsAsAPlainFile)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> expected;
    {
        WriteBehindFile out(file, nullptr);
        const std::vector<unsigned char> header = {'H', 'D', 0, 0, 0, 0};
        ASSERT_TRUE(out.Write(header.data(), header.size()));
        expected = header;
        const std::vector<unsigned char> body = Pattern(11'000'001, 7);
        for (size_t at = 0; at < body.size();) {
            const size_t n = std::min<size_t>(body.size() - at, 777'777);
            ASSERT_TRUE(out.Write(body.data() + at, n));
            at += n;
        }
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(out.Tell(), expected.size());
        EXPECT_EQ(out.Length(), expected.size());

        const unsigned char length[4] = {0x12, 0x34, 0x56, 0x78};
        ASSERT_TRUE(out.Seek(2, SEEK_SET));
        ASSERT_TRUE(out.Write(length, 4));
        std::memcpy(expected.data() + 2, length, 4);
        EXPECT_EQ(out.Tell(), 6u);

        unsigned char back[8] = {};
        ASSERT_TRUE(out.Seek(-8, SEEK_END));
        ASSERT_EQ(out.Read(back, 8), 8u);
        EXPECT_EQ(0, std::memcmp(back, expected.data() + expected.size() - 8, 8));
        EXPECT_EQ(out.Tell(), expected.size());

        const std::vector<unsigned char> tail = Pattern(5'000'000, 3);
        ASSERT_TRUE(out.Write(tail.data(), tail.size()));
        expected.insert(expected.end(), tail.begin(), tail.end());
        ASSERT_TRUE(out.Drain());
        EXPECT_EQ(out.Length(), expected.size());
    }
    EXPECT_TRUE(Contents(file) == expected);
    std::fclose(file);
}

FILE* PipeForWriting(int& readEnd)
{
    int ends[2];
#ifdef _WIN32
    if (_pipe(ends, 64 * 1024, _O_BINARY) != 0)
        return nullptr;
    readEnd = ends[0];
    return _fdopen(ends[1], "wb");
#else
    if (::pipe(ends) != 0)
        return nullptr;
    readEnd = ends[0];
    return ::fdopen(ends[1], "wb");
#endif
}

long ReadFrom(int fd, void* buffer, unsigned n)
{
#ifdef _WIN32
    return _read(fd, buffer, n);
#else
    return long(::read(fd, buffer, n));
#endif
}

// A pipe that nobody reads stands for a disk that holds the write back: the caller's next block
// waits for it, looking every interval, and the third look says stop.
TEST(WriteBehindFile, AStalledDiskLeavesTheCallerLookingUntilItsCancel)
{
    int readEnd = -1;
    FILE* file = PipeForWriting(readEnd);
    ASSERT_NE(file, nullptr);
    int looks = 0;
    std::thread reader;
    {
        WriteBehindFile out(file, [&] { return ++looks < 3; }, 10ms);
        const std::vector<unsigned char> block = Pattern(WriteBehindFile::kBlock, 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(out.Write(block.data(), block.size()));  // handed to the thread at once
        EXPECT_FALSE(out.Write(block.data(), block.size()));
        EXPECT_FALSE(out.Write(block.data(), 1)) << "a stopped write stays stopped";
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(looks, 3);
        EXPECT_TRUE(out.Stopped());
        EXPECT_FALSE(out.Drain());
        // The disk comes back: the block in hand is written, and the file can close.
        reader = std::thread([readEnd] {
            std::vector<char> sink(1 << 16);
            while (ReadFrom(readEnd, sink.data(), unsigned(sink.size())) > 0) {
            }
        });
    }
    std::fclose(file);
    reader.join();
}

// A block stalled in the thread cannot be taken back: whether the write was cancelled or left
// early (an error or an exception on its way out), the close waits for it and looks every
// interval meanwhile, so the box keeps answering. The reader drains the pipe only after the close
// has looked a few times (or, should it never look, after a while, so the test ends).
TEST(WriteBehindFile, ItsCloseLooksUntilAStalledBlockIsWritten)
{
    constexpr int kCloseLooks = 5;
    struct Case {
        const char* name;
        int stopAtLook;  // 0: the look never stops the write
    };
    for (const Case& c : {Case{"cancelled", 3}, Case{"left early", 0}}) {
        SCOPED_TRACE(c.name);
        int readEnd = -1;
        FILE* file = PipeForWriting(readEnd);
        ASSERT_NE(file, nullptr);
        std::atomic<int> looks{0};
        int looksBeforeClose = 0;
        std::atomic<bool> drained{false};
        std::thread reader;
        {
            WriteBehindFile out(file, [&] {
                const int n = ++looks;
                return c.stopAtLook == 0 || n < c.stopAtLook;
            }, 10ms);
            const std::vector<unsigned char> block = Pattern(WriteBehindFile::kBlock, 2);
            EXPECT_TRUE(out.Write(block.data(), block.size()));
            if (c.stopAtLook)
                EXPECT_FALSE(out.Write(block.data(), block.size()));
            looksBeforeClose = looks;
            reader = std::thread([&, readEnd] {
                const auto start = std::chrono::steady_clock::now();
                while (looks < looksBeforeClose + kCloseLooks &&
                       std::chrono::steady_clock::now() - start < 3s)
                    std::this_thread::sleep_for(1ms);
                drained = true;
                std::vector<char> sink(1 << 16);
                while (ReadFrom(readEnd, sink.data(), unsigned(sink.size())) > 0) {
                }
            });
        }
        EXPECT_TRUE(drained) << "the close came back before the disk took the block";
        EXPECT_GE(looks - looksBeforeClose, kCloseLooks) << "the close waited without looking";
        std::fclose(file);
        reader.join();
    }
}

// A stream that takes no bytes (opened for reading) fails the write at the drain at the latest,
// and every call after it.
TEST(WriteBehindFile, ADiskThatRefusesTheBytesFailsTheWrite)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "write-behind-refused.bin";
    {
        FILE* make = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(make, nullptr);
        std::fclose(make);
    }
    FILE* file = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    {
        WriteBehindFile out(file, nullptr);
        const std::vector<unsigned char> bytes = Pattern(size_t(9) << 20, 5);
        out.Write(bytes.data(), bytes.size());
        EXPECT_FALSE(out.Drain());
        EXPECT_FALSE(out.Ok());
        EXPECT_FALSE(out.Stopped()) << "a failure is not a Cancel";
        EXPECT_FALSE(out.Write(bytes.data(), 1));
    }
    std::fclose(file);
    std::filesystem::remove(path);
}

}  // namespace
