// A full disk for the tests: files stop growing at a chosen size, so writes past it fail the way
// they fail when the disk fills up.
#pragma once

#include <cstdint>

// While it lives, no file the program writes can grow past `bytes` bytes; a write that would
// fails. Active() is false where the system offers no such limit (the test then skips).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    bool m_active = false;
    uint64_t m_saved = 0;
    void (*m_savedSignal)(int) = nullptr;
};
