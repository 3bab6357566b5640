// Replaces the global operator new and delete of the test program (all non-aligned forms) so
// that ScopedAllocationFailure can make one allocation fail.
#include "tests/support/AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// -1 means no failure is armed. Any value from 0 up is the number of the allocation that must
// fail.
std::atomic<long> g_failAt{-1};
std::atomic<long> g_count{0};
std::atomic<bool> g_triggered{false};
std::atomic<std::size_t> g_cap{0};   // 0: not watching
std::atomic<std::size_t> g_largest{0};

// Shared by all the operator new forms below. The watch's cap is tested first, so a request
// refused there does not advance g_count.
void* Allocate(std::size_t size, bool nothrow)
{
    if (const std::size_t cap = g_cap.load(std::memory_order_acquire)) {
        std::size_t seen = g_largest.load();
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has recorded one at least as large.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
        if (size > cap) {
            if (nothrow)
                return nullptr;
            throw std::bad_alloc();
        }
    }
    if (g_failAt.load(std::memory_order_acquire) >= 0) {
        // fetch_add returns the count before the increment, so index 0 fails the first allocation.
        // The count then moves past the index and later requests succeed.
        const long n = g_count.fetch_add(1);
        if (n == g_failAt.load()) {
            g_triggered = true;
            if (nothrow)
                return nullptr;
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, which would pass for an exhausted heap, so an empty request asks
    // for one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p && !nothrow)
        throw std::bad_alloc();
    return p;
}

}  // namespace

ScopedAllocationFailure::ScopedAllocationFailure(long index)
{
    g_count = 0;
    g_triggered = false;
    // Stored last with release order: a thread that reads the new index also sees the counter and
    // flag reset.
    g_failAt.store(index, std::memory_order_release);
}

ScopedAllocationFailure::~ScopedAllocationFailure()
{
    g_failAt.store(-1, std::memory_order_release);
}

bool ScopedAllocationFailure::Triggered() const
{
    return g_triggered;
}

ScopedAllocationWatch::ScopedAllocationWatch(std::size_t cap)
{
    g_largest = 0;
    // A cap of 0 would switch the watch off, so it becomes 1.
    g_cap.store(cap ? cap : 1, std::memory_order_release);
}

ScopedAllocationWatch::~ScopedAllocationWatch()
{
    g_cap.store(0, std::memory_order_release);
}

std::size_t ScopedAllocationWatch::Largest() const
{
    return g_largest;
}

long ForEachAllocationFailure(const std::function<void()>& op,
                              const std::function<void(long, bool, bool)>& check, long maxRuns)
{
    long failed = 0;
    for (long index = 0; index < maxRuns; ++index) {
        bool triggered;
        bool threw = false;
        {
            // The inner scope disarms the failure before check runs, so Triggered() is read inside
            // it.
            ScopedAllocationFailure failure(index);
            try {
                op();
            } catch (...) {
                threw = true;
            }
            triggered = failure.Triggered();
        }
        check(index, triggered, threw);
        // With an op that makes 3 allocations, runs 0 to 2 fail, run 3 completes untouched and the
        // result is 3.
        if (!triggered)
            break;
        ++failed;
    }
    return failed;
}

void* operator new(std::size_t size) { return Allocate(size, false); }
void* operator new[](std::size_t size) { return Allocate(size, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, true);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
