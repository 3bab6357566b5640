// Injected allocation failures for the engine tests: the test program's global operator new
// counts allocations and fails a chosen one, the way an exhausted heap would.
#pragma once

#include <cstddef>
#include <functional>

// While it lives, allocation number `index` from now on (0 the first, counted over every thread)
// fails: operator new raises std::bad_alloc, the nothrow forms return null. Later allocations
// succeed again.
class ScopedAllocationFailure {
public:
    explicit ScopedAllocationFailure(long index);
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;

    // Whether the failing allocation was reached.
    bool Triggered() const;
};

// While it lives, records the largest allocation asked for, and makes every request above
// `cap` bytes fail as out of memory (so a runaway request is seen without being served).
class ScopedAllocationWatch {
public:
    explicit ScopedAllocationWatch(std::size_t cap);
    ~ScopedAllocationWatch();
    ScopedAllocationWatch(const ScopedAllocationWatch&) = delete;
    ScopedAllocationWatch& operator=(const ScopedAllocationWatch&) = delete;

    std::size_t Largest() const;
};

// Runs op once per allocation it makes, each time failing a different one (0, 1, 2, ...), until
// a run no longer reaches its failure; check runs after each op with allocation working again,
// and is told whether that run met its failure and whether op let an exception out. Returns the
// number of runs that met one.
long ForEachAllocationFailure(const std::function<void()>& op,
                              const std::function<void(long index, bool failed, bool threw)>& check,
                              long maxRuns = 20000);
