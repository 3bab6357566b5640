// Splits a row range over the machine's cores.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

// A non-owning reference to the caller's band function: unlike std::function it never
// allocates, so splitting rows cannot fail for want of memory. Valid for the call it is
// passed to.
template <class Signature>
class RowBody;
template <class... Args>
class RowBody<void(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, RowBody>>>
    RowBody(F&& body)
        : m_body(const_cast<void*>(static_cast<const void*>(std::addressof(body)))),
          m_call([](void* b, Args... args) {
              (*static_cast<std::remove_reference_t<F>*>(b))(args...);
          })
    {
    }
    void operator()(Args... args) const { m_call(m_body, args...); }

private:
    void* m_body;
    void (*m_call)(void*, Args...);
};

// body(y0, y1) handles rows [y0, y1). Bands never share a row, and the split depends only on
// height, width and minPixels, never on the cores or timing, so a kernel that writes only its own rows gives
// the same bytes for any number of cores. Calls made from inside a band run on that thread.
// minPixels is the least work a band gets, in pixels of the given width. An exception a band
// lets out reaches the caller once every band has ended.
void ParallelRows(int height, RowBody<void(int y0, int y1)> body, int width = 1,
                  int minPixels = 16384);

// The same split, with the band index for per-band partial results (histograms, sums) that
// the caller merges in band order afterwards.
int ParallelBandCount(int height, int width = 1, int minPixels = 16384);
void ParallelRowsIndexed(int height, RowBody<void(int band, int y0, int y1)> body,
                         int width = 1, int minPixels = 16384);

// While one lives, the work this thread splits over the cores looks up (calls look) at most
// every interval: while the bands run on the workers (this thread takes none then, however long
// a band is), between the bands where it runs them itself (one thread), and after each split.
// The rows and their bands are the same as without it. A look may let a box's messages
// through: what it splits in turn runs on this thread, without looks. Nests; the innermost is
// used. A look may throw to stop the work (a Cancel): the split it looked from begins no more
// bands, and the exception reaches its caller once the running bands have ended.
class ScopedRowLooks {
public:
    static constexpr std::chrono::milliseconds kInterval{100};

    explicit ScopedRowLooks(std::function<void()> look, std::chrono::milliseconds interval = kInterval);
    ~ScopedRowLooks();
    ScopedRowLooks(const ScopedRowLooks&) = delete;
    ScopedRowLooks& operator=(const ScopedRowLooks&) = delete;

    // Looks when the interval has passed since the last look (or the start), never from inside
    // a look; the splitting calls it.
    void LookIfDue();
    std::chrono::milliseconds Interval() const { return m_interval; }
    // The innermost of this thread, as the splitting would find it; null inside a band or a look,
    // or while looks are hidden.
    static ScopedRowLooks* Current();
    // When the next look is due: the interval after the last look (or the start).
    std::chrono::steady_clock::time_point NextDue() const { return m_last + m_interval; }

private:
    std::function<void()> m_look;
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_last;
    ScopedRowLooks* m_outer;
    bool m_looking = false;
};

// Serial work between splits looks up as a split does: the innermost ScopedRowLooks of this
// thread looks when its interval has passed. Nothing without one, inside a band or a look, or
// while looks are hidden. A look's exception (a Cancel) reaches the caller.
void LookIfDue();

// While one lives, the work this thread does looks up to no ScopedRowLooks made before it (those
// made after it look as usual): work that a window procedure does for a message dispatched in
// the middle of other work must not run that work's look, which may throw through the system's
// window code.
class HiddenRowLooks {
public:
    HiddenRowLooks();
    ~HiddenRowLooks();
    HiddenRowLooks(const HiddenRowLooks&) = delete;
    HiddenRowLooks& operator=(const HiddenRowLooks&) = delete;

private:
    ScopedRowLooks* m_hidden;
};

// bytes from src to dst (not overlapping), split over the cores in bands of a megabyte or more,
// so that the split looks up between them and the fresh pages of a large block are first
// touched on several threads. The same bytes as memcpy.
void ParallelCopy(void* dst, const void* src, size_t bytes);

// How many splits of rows have begun outside any band, since the process started: what runs
// between two looks can be counted in splits.
long long ParallelSplitCount();

// Worker count used by ParallelRows; 1 forces serial execution (tests, benchmarks).
int ParallelThreadCount();
void SetParallelThreadCount(int threads);
