// Small owners for portable resources: each releases its handle when it leaves scope.
#pragma once

#include "WinTypes.h"

#include <cstdio>
#include <utility>

// Generic movable, non-copyable owner; Free is a function object releasing a non-null T.
template <typename T, typename Free>
class ScopedResource {
public:
    ScopedResource() = default;
    explicit ScopedResource(T value) : m_value(value) {}
    ~ScopedResource() { Reset(); }
    ScopedResource(const ScopedResource&) = delete;
    ScopedResource& operator=(const ScopedResource&) = delete;
    ScopedResource(ScopedResource&& other) noexcept : m_value(other.release()) {}
    ScopedResource& operator=(ScopedResource&& other) noexcept
    {
        if (this != &other)
            Reset(other.release());
        return *this;
    }

    T get() const { return m_value; }
    T release() { return std::exchange(m_value, T{}); }
    void Reset(T value = T{})
    {
        T old = std::exchange(m_value, value);
        if (old)
            Free{}(old);
    }
    explicit operator bool() const { return m_value != T{}; }

private:
    T m_value{};
};

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
struct GlobalFreer {
    void operator()(HGLOBAL mem) const { GlobalFree(mem); }
};

using ScopedFile = ScopedResource<FILE*, FileCloser>;        // stdio file
using ScopedGlobal = ScopedResource<HGLOBAL, GlobalFreer>;   // GlobalAlloc memory
