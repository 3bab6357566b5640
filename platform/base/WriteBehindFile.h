// A file written from a thread of its own, a block at a time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A system that holds writes back while it flushes other files can stall a write for seconds.
// Here the stall falls on the writing thread: the caller only copies its bytes into a block, and
// while it waits for the block before to be written, it looks (at its progress box) every
// interval, so the box and the system's questions are still answered and a Cancel is heard.
//
// After a Cancel or a failure the block in flight cannot be taken back: Close (and the
// destructor) wait for it, still looking every interval, so the box keeps answering until the
// disk gives the thread back and the caller can close and remove the file.
//
// The caller owns the FILE and must not use it directly while this lives, except after Drain
// and before the next Write, or after Close. Seeks, reads and the position go through here: a
// seek to where the file already is, as an appending writer asks, costs no wait.
class WriteBehindFile {
public:
    // Small enough that its fresh pages cost little on a file of a few megabytes, large enough
    // that the hand-overs cost nothing beside the disk.
    static constexpr size_t kBlock = size_t(256) << 10;

    // look: called about every interval while the caller waits for the disk; false stops the
    // write (it fails, and Stopped() says why). While Close waits, its answer no longer counts.
    WriteBehindFile(FILE* file, std::function<bool()> look,
                    std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // Closes: every way out of a writer waits for its thread, looking.
    ~WriteBehindFile();
    WriteBehindFile(const WriteBehindFile&) = delete;
    WriteBehindFile& operator=(const WriteBehindFile&) = delete;

    // False once a write failed or the look stopped it, and from then on.
    bool Write(const void* data, size_t n);
    // Everything handed over is in the file, and the FILE's own buffer flushed.
    bool Drain();
    // origin: SEEK_SET, SEEK_CUR or SEEK_END.
    bool Seek(int64_t offset, int origin);
    uint64_t Tell() const { return m_pos; }
    uint64_t Length() const { return m_end; }
    size_t Read(void* dst, size_t n);
    // Ends the thread once the block it holds is written, looking while it waits; what was not
    // handed over yet is dropped (Drain first to keep it). Writes after it fail.
    void Close();

    bool Ok() const { return !m_failed && !m_stopped; }
    bool Stopped() const { return m_stopped; }

private:
    // Hands the filled block to the thread once the one before is written.
    bool Hand();
    // Waits, looking, until the thread has no block; false when the look stopped it.
    bool WaitIdle();
    void Run();
    // The look while Close waits: a look that throws is not asked again.
    void LookWhileClosing();

    FILE* m_file;
    std::function<bool()> m_look;
    std::chrono::milliseconds m_interval;
    std::vector<unsigned char> m_fill;    // the caller's block
    std::vector<unsigned char> m_flight;  // the thread's
    uint64_t m_pos = 0;
    uint64_t m_end = 0;
    bool m_failed = false;
    bool m_stopped = false;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_busy = false;         // m_flight waits to be written, or is being written
    bool m_writeFailed = false;  // set by the thread
    bool m_quit = false;
    bool m_closed = false;
    std::thread m_thread;
};
