// Row splitting: every row once, and the same bytes whatever the number of threads.
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

// A row-local kernel plus a per-band float sum, merged in band order.
struct Result {
    std::vector<uint8_t> pixels;
    float sum = 0;
};

Result RunKernel(int width, int height, int threads)
{
    SetParallelThreadCount(threads);
    std::vector<uint8_t> src(size_t(width) * height);
    std::mt19937 rng(7);
    for (auto& v : src)
        v = uint8_t(rng());
    Result r;
    r.pixels.assign(src.size(), 0);
    std::vector<float> bandSums(ParallelBandCount(height, width, 1000), 0.f);
    ParallelRowsIndexed(
        height,
        [&](int band, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < width; ++x) {
                    uint8_t v = src[size_t(y) * width + x];
                    r.pixels[size_t(y) * width + x] = uint8_t(255 - v);
                    bandSums[band] += v * 0.001f;
                }
        },
        width, 1000);
    for (float s : bandSums)
        r.sum += s;
    SetParallelThreadCount(0);
    return r;
}

TEST(ParallelRows, SameBytesOnOneTwoAndEightThreads)
{
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 1}, {1, 97}, {333, 211}, {1024, 768}};
    for (auto s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        Result one = RunKernel(s.width, s.height, 1);
        for (int threads : {2, 8}) {
            Result many = RunKernel(s.width, s.height, threads);
            EXPECT_EQ(one.pixels, many.pixels);
            EXPECT_EQ(one.sum, many.sum);  // exact: same bands, merged in the same order
        }
    }
}

TEST(ParallelRows, VisitsEveryRowOnceAndNestsSerially)
{
    SetParallelThreadCount(8);
    std::vector<int> hits(5000, 0);
    std::vector<int> nested(5000, 0);
    ParallelRows(
        5000,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                ++hits[y];
            // A call from inside a band runs on this thread and still covers its range.
            ParallelRows(y1 - y0, [&](int a, int b) {
                for (int y = a; y < b; ++y)
                    ++nested[y0 + y];
            });
        },
        100, 1000);
    SetParallelThreadCount(0);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), 5000);
    EXPECT_EQ(std::count(nested.begin(), nested.end(), 1), 5000);
}

TEST(ParallelRows, EmptyRangeRunsNothing)
{
    int calls = 0;
    ParallelRows(0, [&](int, int) { ++calls; });
    ParallelRows(-3, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ParallelBandCount(0), 0);
}

}  // namespace

// Bands that run out of memory, on the worker threads too: the exception reaches the caller
// after every band ended, and the pool goes on working.
TEST(ParallelRows, ABandsExceptionReachesTheCaller)
{
    SetParallelThreadCount(4);
    std::atomic<int> rows{0};
    EXPECT_THROW(ParallelRows(
                     64,
                     [&](int y0, int y1) {
                         rows += y1 - y0;
                         throw std::bad_alloc();
                     },
                     1, 1),
                 std::bad_alloc);
    EXPECT_EQ(rows.load(), 64);
    rows = 0;
    ParallelRows(64, [&](int y0, int y1) { rows += y1 - y0; }, 1, 1);
    EXPECT_EQ(rows.load(), 64);
    SetParallelThreadCount(0);
}

namespace {

// Under looks, the calling thread looks up however long the whole split takes: with workers
// it leaves every band to them and only looks, alone it looks between the bands it runs; what a
// look splits runs on the looking thread at once; the rows come out as without looks.
TEST(ParallelRows, LooksComeFromTheCallerBetweenLongBands)
{
    const struct {
        int threads, rows;
    } cases[] = {{1, 4}, {2, 8}, {4, 16}};
    for (const auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.rows << " rows");
        SetParallelThreadCount(c.threads);
        const std::thread::id caller = std::this_thread::get_id();
        int looks = 0, nestedRows = 0;
        bool elsewhere = false;
        std::atomic<int> callerRows{0};
        std::vector<int> rows(size_t(c.rows), 0);
        {
            ScopedRowLooks scope(
                [&] {
                    ++looks;
                    elsewhere = elsewhere || std::this_thread::get_id() != caller;
                    ParallelRows(10, [&](int a, int b) { nestedRows += b - a; });
                },
                std::chrono::milliseconds(20));
            // A band of a row takes two intervals.
            ParallelRows(c.rows, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(40));
                    rows[size_t(y)] += y + 1;
                }
                if (std::this_thread::get_id() == caller)
                    callerRows += y1 - y0;
            }, 1, 1);
        }
        SetParallelThreadCount(0);
        EXPECT_EQ(callerRows.load(), c.threads == 1 ? c.rows : 0);
        EXPECT_GE(looks, 3);
        EXPECT_FALSE(elsewhere);
        EXPECT_EQ(nestedRows, 10 * looks);
        for (int y = 0; y < c.rows; ++y)
            EXPECT_EQ(rows[size_t(y)], y + 1);
    }
}

}  // namespace

namespace {

struct Stop {};

// A look that throws (a Cancel) stops the split it looked from: no band begins after it, the
// ones running end, the exception reaches the caller, and the pool takes the next split whole.
TEST(ParallelRows, ALookThatThrowsStopsTheBandsNotBegun)
{
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        SetParallelThreadCount(threads);
        std::atomic<int> begun{0}, ended{0};
        int looks = 0;
        {
            ScopedRowLooks scope(
                [&] {
                    if (++looks == 2)
                        throw Stop{};
                },
                std::chrono::milliseconds(10));
            EXPECT_THROW(ParallelRows(64, [&](int, int) {
                ++begun;
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                ++ended;
            }, 1, 1), Stop);
        }
        EXPECT_GE(looks, 2);
        EXPECT_EQ(begun.load(), ended.load());
        // Two looks come within a few bands per thread; the rest are dropped.
        EXPECT_LE(begun.load(), 4 * threads + 4);
        std::atomic<int> rows{0};
        ParallelRows(64, [&](int y0, int y1) { rows += y1 - y0; }, 1, 1);
        EXPECT_EQ(rows.load(), 64);
    }
    SetParallelThreadCount(0);
}

}  // namespace

namespace {

// Serial work between splits looks as a split does: when due, from this thread, outside bands and
// looks; a window procedure's work (hidden looks) never runs the looks made before it, those it
// makes itself look as usual.
TEST(ParallelRows, SerialWorkLooksWhenDueAndNeverUnderHiddenLooks)
{
    SetParallelThreadCount(1);
    int looks = 0;
    LookIfDue();  // none made: nothing to run
    {
        ScopedRowLooks scope([&] { ++looks; }, std::chrono::milliseconds(0));
        LookIfDue();
        EXPECT_EQ(looks, 1);
        int inBands = 0;
        ParallelRows(4, [&](int, int) {
            const int before = looks;
            LookIfDue();
            inBands += looks - before;
        }, 1, 1);
        EXPECT_EQ(inBands, 0) << "a band looked";
        EXPECT_EQ(looks, 1 + 4) << "the split did not look after each of its bands";
        {
            const HiddenRowLooks hidden;
            LookIfDue();
            ParallelRows(4, [](int, int) {}, 1, 1);
            EXPECT_EQ(looks, 5) << "looked through hidden looks";
            int inner = 0;
            ScopedRowLooks own([&] { ++inner; }, std::chrono::milliseconds(0));
            LookIfDue();
            EXPECT_EQ(inner, 1);
        }
        LookIfDue();
        EXPECT_EQ(looks, 6) << "the looks did not come back after the hidden part";
    }
    {
        ScopedRowLooks scope([&] { ++looks; }, std::chrono::hours(1));
        LookIfDue();
        EXPECT_EQ(looks, 6) << "looked before the interval passed";
    }
    LookIfDue();
    EXPECT_EQ(looks, 6);
    SetParallelThreadCount(0);
}

// A copy split over the cores gives memcpy's bytes at awkward sizes, and a large one looks
// between its bands on one thread at least once a band (a band is a megabyte or more).
TEST(ParallelRows, ParallelCopyIsMemcpyAndLooksBetweenBands)
{
    std::mt19937 rng(11);
    for (const size_t bytes : {size_t(0), size_t(1), size_t(65535), size_t(65537),
                               size_t(3 << 20) + 7, size_t(9 << 20) + 1}) {
        SCOPED_TRACE(bytes);
        std::vector<uint8_t> src(bytes), dst(bytes, 0xCD);
        for (auto& v : src)
            v = uint8_t(rng());
        for (const int threads : {1, 4}) {
            SetParallelThreadCount(threads);
            std::fill(dst.begin(), dst.end(), uint8_t(0xCD));
            int looks = 0;
            {
                ScopedRowLooks scope([&] { ++looks; }, std::chrono::milliseconds(0));
                ParallelCopy(dst.data(), src.data(), bytes);
            }
            EXPECT_EQ(dst, src);
            if (threads == 1)
                EXPECT_GE(looks, int(bytes >> 20)) << "fewer looks than megabytes";
        }
        SetParallelThreadCount(0);
    }
}

}  // namespace
