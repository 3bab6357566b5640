// Seeded random images and thread-count switching for the kernel tests.
#pragma once

#include "WinTypes.h"
#include "platform/base/ParallelRows.h"

#include <cstdint>
#include <random>
#include <vector>

inline std::vector<BYTE> RandomBytes(size_t count, uint32_t seed, int low = 0, int high = 255)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(low, high);
    std::vector<BYTE> v(count);
    for (BYTE& b : v)
        b = static_cast<BYTE>(dist(rng));
    return v;
}

// Forces a thread count for its lifetime.
class ScopedThreadCount {
public:
    explicit ScopedThreadCount(int threads) { SetParallelThreadCount(threads); }
    ~ScopedThreadCount() { SetParallelThreadCount(0); }
};
