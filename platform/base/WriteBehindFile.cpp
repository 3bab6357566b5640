/*
 * Gathers the caller's bytes in m_fill and swaps each full block into m_flight, which a second
 * thread writes and flushes. m_busy says whose m_flight is: the thread's while set, the caller's
 * once cleared, with m_mutex guarding the change and m_changed announcing it. Position, length and
 * the caller's failure flags are kept without the lock, so calls belong on one thread at a time.
 * Seeks that move and reads first drain both blocks, because they use the FILE directly.
 */
#include "platform/base/WriteBehindFile.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t FileTell(FILE* file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

bool FileSeek(FILE* file, int64_t offset, int origin)
{
#ifdef _WIN32
    return _fseeki64(file, offset, origin) == 0;
#else
    return fseeko(file, off_t(offset), origin) == 0;
#endif
}

}  // namespace

WriteBehindFile::WriteBehindFile(FILE* file, std::function<bool()> look,
                                 std::chrono::milliseconds interval)
    : m_file(file), m_look(std::move(look)), m_interval(interval)
{
    // A stream that cannot seek (a pipe) is written on from where it is.
    const int64_t here = FileTell(m_file);
    if (here >= 0 && FileSeek(m_file, 0, SEEK_END)) {
        const int64_t end = FileTell(m_file);
        // A stream that cannot be put back where it was starts out failed, so nothing is written
        // at the wrong place.
        m_failed = end < 0 || !FileSeek(m_file, here, SEEK_SET);
        m_pos = uint64_t(here);
        m_end = uint64_t(std::max(end, here));
    }
    m_fill.reserve(WriteBehindFile::kBlock);
    m_flight.reserve(WriteBehindFile::kBlock);
    m_thread = std::thread([this] { Run(); });
}

WriteBehindFile::~WriteBehindFile() { Close(); }

void WriteBehindFile::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A stalled disk holds the thread in its write for as long as it likes: the caller goes
        // on looking meanwhile, whatever ended the write.
        while (!m_changed.wait_for(lock, m_interval, [this] { return !m_busy; })) {
            // Released during the look, so the thread can take the lock and clear m_busy.
            lock.unlock();
            LookWhileClosing();
            lock.lock();
        }
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void WriteBehindFile::LookWhileClosing()
{
    if (!m_look)
        return;
    try {
        m_look();
    } catch (...) {
        // Closing runs on every way out, an exception's too: the wait goes on without looks.
        m_look = nullptr;
    }
}

void WriteBehindFile::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_quit; });
        // m_busy is tested before quitting, so a block already handed over is still written.
        if (!m_busy)
            return;
        lock.unlock();
        const bool ok = std::fwrite(m_flight.data(), 1, m_flight.size(), m_file) == m_flight.size() &&
                        std::fflush(m_file) == 0;
        lock.lock();
        // Stays set after a later good write; the caller learns of it in its next WaitIdle, not in
        // the Write that filled the block.
        m_writeFailed = m_writeFailed || !ok;
        m_busy = false;
        m_changed.notify_all();
    }
}

bool WriteBehindFile::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_changed.wait_for(lock, m_interval, [this] { return !m_busy; })) {
        lock.unlock();
        const bool go = !m_look || m_look();
        lock.lock();
        if (!go) {
            m_stopped = true;
            return false;
        }
    }
    if (m_writeFailed)
        m_failed = true;
    return !m_failed;
}

bool WriteBehindFile::Hand()
{
    if (m_closed)
        return false;
    if (m_fill.empty())
        return true;
    if (!WaitIdle())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The buffers change places without copying; the block already written comes back as
        // m_fill and is emptied below.
        m_flight.swap(m_fill);
        m_busy = true;
    }
    m_changed.notify_all();
    m_fill.clear();
    return true;
}

bool WriteBehindFile::Write(const void* data, size_t n)
{
    if (m_closed)
        return false;
    const auto* from = static_cast<const unsigned char*>(data);
    while (n && Ok()) {
        // With 262,000 bytes in the 262,144-byte block and n = 1,000, 144 go in, the block is
        // handed over and 856 start the next.
        const size_t take = std::min(n, WriteBehindFile::kBlock - m_fill.size());
        m_fill.insert(m_fill.end(), from, from + take);
        from += take;
        n -= take;
        m_pos += take;
        m_end = std::max(m_end, m_pos);
        if (m_fill.size() == WriteBehindFile::kBlock && !Hand())
            break;
    }
    return Ok();
}

bool WriteBehindFile::Drain()
{
    // Hand waits just for the block before, so the second wait covers the one it has handed over.
    return Ok() && Hand() && WaitIdle();
}

bool WriteBehindFile::Seek(int64_t offset, int origin)
{
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(m_pos) : int64_t(m_end);
    // With m_end at 1,000, SEEK_END and -1,000 gives 0, while -1,001 is refused without marking
    // the file failed.
    if ((origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) || (offset < 0 && -offset > base))
        return false;
    const uint64_t to = uint64_t(base + offset);
    if (to == m_pos)
        return Ok();
    if (!Drain() || !FileSeek(m_file, int64_t(to), SEEK_SET)) {
        m_failed = true;
        return false;
    }
    m_pos = to;
    return true;
}

size_t WriteBehindFile::Read(void* dst, size_t n)
{
    if (!Drain())
        return 0;
    const size_t got = std::fread(dst, 1, n, m_file);
    m_pos += got;
    // A read leaves the stream ready for a read; a write after it needs a seek between.
    if (!FileSeek(m_file, int64_t(m_pos), SEEK_SET))
        m_failed = true;
    return got;
}
