// Row splitting over a small pool of persistent worker threads.
#include "platform/base/ParallelRows.h"

#include "platform/base/CoreCount.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The band count depends only on the work, never on the cores, so per-band partial results
// merged in band order are the same on any machine.
constexpr long long kMaxBands = 64;

thread_local bool t_insideBand = false;
thread_local ScopedRowLooks* t_looks = nullptr;
std::atomic<int> g_threadOverride{0};
std::atomic<long long> g_splits{0};

int HardwareThreads()
{
    static const int n = AvailableCores();
    return n;
}

// Workers wait for a job; the caller takes part, and the job is done when every band is.
class RowPool {
public:
    static RowPool& Instance()
    {
        static RowPool pool;
        return pool;
    }

    // With looks, the caller leaves the bands to as many workers as there are threads and
    // only looks while they run, so a long band never holds its looks back; without workers
    // it looks between the bands it runs.
    void Run(int bands, RowBody<void(int)> band, int threads, ScopedRowLooks* looks)
    {
        std::unique_lock<std::mutex> runLock(m_runMutex);  // one parallel job at a time
        const int wanted = looks ? std::min(threads, bands) : threads - 1;
        // Workers that cannot be started (no memory, no threads) leave the work to fewer.
        try {
            EnsureWorkers(wanted);
        } catch (...) {
        }
        const int workers = std::min(wanted, static_cast<int>(m_workers.size()));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &band;
            m_bands = bands;
            m_next = 0;
            m_pending = bands;
            m_active = workers;
            ++m_generation;
        }
        m_wake.notify_all();
        std::exception_ptr lookFailure;
        // The bands go on meanwhile and reference the caller's frame: they end first. A look
        // that throws (a Cancel) stops the job: no band begins after it.
        // Held without allocating: the job is already out to the workers.
        const auto lookNow = [&] {
            try {
                looks->LookIfDue();
            } catch (...) {
                if (!lookFailure)
                    lookFailure = std::current_exception();
                DropBandsNotBegun();
            }
        };
        const RowBody<void()> look(lookNow);
        if (!looks || workers == 0)
            Work(looks ? &look : nullptr);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (looks) {
            // Until the next look is due, not for an interval: a wait that ends a little early
            // would otherwise put the look off by a whole interval.
            while (!m_done.wait_until(lock, looks->NextDue(), [&] { return m_pending == 0; })) {
                lock.unlock();
                look();
                lock.lock();
            }
        } else {
            m_done.wait(lock, [&] { return m_pending == 0; });
        }
        m_job = nullptr;
        // A band's exception (out of memory) reaches the caller, as it would without threads.
        std::exception_ptr failure = std::exchange(m_failure, nullptr);
        lock.unlock();
        if (failure)
            std::rethrow_exception(failure);
        if (lookFailure)
            std::rethrow_exception(lookFailure);
    }

private:
    ~RowPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (auto& t : m_workers)
            t.join();
    }

    void DropBandsNotBegun()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending -= m_bands - m_next;
        m_next = m_bands;
        if (m_pending == 0)
            m_done.notify_all();
    }

    void EnsureWorkers(int count)
    {
        while (static_cast<int>(m_workers.size()) < count) {
            int index = static_cast<int>(m_workers.size());
            m_workers.emplace_back([this, index] { WorkerLoop(index); });
        }
    }

    void WorkerLoop(int index)
    {
        unsigned seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_quit || (m_generation != seen && index < m_active); });
                if (m_quit)
                    return;
                seen = m_generation;
            }
            Work();
        }
    }

    // afterBand: called on this thread after each band it ran.
    void Work(const RowBody<void()>* afterBand = nullptr)
    {
        t_insideBand = true;
        for (;;) {
            int b;
            const RowBody<void(int)>* job;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_job || m_next >= m_bands)
                    break;
                b = m_next++;
                job = m_job;
            }
            std::exception_ptr failure;
            try {
                (*job)(b);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (failure && !m_failure)
                    m_failure = failure;
                if (--m_pending == 0)
                    m_done.notify_all();
            }
            if (afterBand)
                (*afterBand)();
        }
        t_insideBand = false;
    }

    std::mutex m_runMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_workers;
    const RowBody<void(int)>* m_job = nullptr;
    std::exception_ptr m_failure;   // the first exception a band of the job let out
    int m_bands = 0;
    int m_next = 0;
    int m_pending = 0;
    int m_active = 0;
    unsigned m_generation = 0;
    bool m_quit = false;
};

}  // namespace

int ParallelThreadCount()
{
    int forced = g_threadOverride.load();
    return forced > 0 ? forced : HardwareThreads();
}

long long ParallelSplitCount() { return g_splits.load(); }

void SetParallelThreadCount(int threads) { g_threadOverride.store(std::max(0, threads)); }

int ParallelBandCount(int height, int width, int minPixels)
{
    if (height <= 0)
        return 0;
    const long long pixels = static_cast<long long>(height) * std::max(width, 1);
    return static_cast<int>(std::max<long long>(
        1, std::min<long long>({kMaxBands, height, pixels / std::max(minPixels, 1)})));
}

void ParallelRowsIndexed(int height, RowBody<void(int, int, int)> body, int width,
                         int minPixels)
{
    const int bands = ParallelBandCount(height, width, minPixels);
    auto band = [&](int b) {
        int y0 = static_cast<int>(static_cast<long long>(height) * b / bands);
        int y1 = static_cast<int>(static_cast<long long>(height) * (b + 1) / bands);
        if (y0 < y1)
            body(b, y0, y1);
    };
    ScopedRowLooks* looks = t_insideBand ? nullptr : t_looks;
    if (!t_insideBand)
        ++g_splits;
    const int threads = std::min(ParallelThreadCount(), bands);
    if (threads <= 1 || t_insideBand) {
        for (int b = 0; b < bands; ++b) {
            {
                // A band run here is a band as on a worker: what it splits or looks for runs
                // without looks.
                const struct InBand {
                    bool outer = std::exchange(t_insideBand, true);
                    ~InBand() { t_insideBand = outer; }
                } inBand;
                band(b);
            }
            if (looks)
                looks->LookIfDue();
        }
        return;
    }
    RowPool::Instance().Run(bands, band, threads, looks);
    // Short jobs one after another hold the thread as long as one long one.
    if (looks)
        looks->LookIfDue();
}

ScopedRowLooks::ScopedRowLooks(std::function<void()> look, std::chrono::milliseconds interval)
    : m_look(std::move(look)), m_interval(interval), m_last(std::chrono::steady_clock::now()),
      m_outer(std::exchange(t_looks, this))
{
}

ScopedRowLooks::~ScopedRowLooks() { t_looks = m_outer; }

void ScopedRowLooks::LookIfDue()
{
    if (m_looking || std::chrono::steady_clock::now() - m_last < m_interval)
        return;
    // What the look splits runs on this thread: the pool's job is this thread's own.
    struct Looking {
        ScopedRowLooks& looks;
        bool inside;
        explicit Looking(ScopedRowLooks& l) : looks(l), inside(std::exchange(t_insideBand, true))
        {
            looks.m_looking = true;
        }
        ~Looking()
        {
            t_insideBand = inside;
            looks.m_looking = false;
            looks.m_last = std::chrono::steady_clock::now();
        }
    } looking(*this);
    m_look();
}

ScopedRowLooks* ScopedRowLooks::Current() { return t_insideBand ? nullptr : t_looks; }

void LookIfDue()
{
    if (!t_insideBand && t_looks)
        t_looks->LookIfDue();
}

HiddenRowLooks::HiddenRowLooks() : m_hidden(std::exchange(t_looks, nullptr)) {}

HiddenRowLooks::~HiddenRowLooks() { t_looks = m_hidden; }

void ParallelCopy(void* dst, const void* src, size_t bytes)
{
    // Rows of 64 kB counted as bytes wide, each band at least a megabyte.
    constexpr size_t kRowBytes = size_t(1) << 16;
    constexpr int kBandBytes = 1 << 20;
    const size_t rows = (bytes + kRowBytes - 1) / kRowBytes;
    auto* to = static_cast<char*>(dst);
    const auto* from = static_cast<const char*>(src);
    ParallelRows(int(rows), [&](int y0, int y1) {
        const size_t begin = size_t(y0) * kRowBytes;
        const size_t end = std::min(bytes, size_t(y1) * kRowBytes);
        std::memcpy(to + begin, from + begin, end - begin);
    }, int(kRowBytes), kBandBytes);
}

void ParallelRows(int height, RowBody<void(int, int)> body, int width, int minPixels)
{
    ParallelRowsIndexed(
        height, [&](int, int y0, int y1) { body(y0, y1); }, width, minPixels);
}
