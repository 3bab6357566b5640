/*
 * Turns a writer's row counts into positions on a progress sink, and the sink's Cancel into a
 * false return. Report, Look and KeepAnswering share the time of the last look, which keeps their
 * visits to the sink an interval apart, except for the first and for the first report to reach the
 * total. Once m_stopped is set it stays set, and only KeepAnswering still touches the sink.
 */
#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <atomic>

namespace {

// Each WriteProgress copies this when it is built, so a change does not reach a write already
// under way.
std::atomic<long long> g_lookIntervalMs{WriteProgress::kLookInterval.count()};

}  // namespace

WriteProgress::WriteProgress(IProgressSink* sink)
    : m_sink(sink), m_interval(std::chrono::milliseconds(g_lookIntervalMs.load()))
{
    if (m_sink)
        m_sink->SetRange(0, kSteps);
}

bool WriteProgress::Report(unsigned long long done, unsigned long long total)
{
    if (!m_sink || m_stopped)
        return !m_stopped;
    // Kept even when the report is passed over below, so Look repeats the newest count and not the
    // last one shown.
    m_lastDone = done;
    m_lastTotal = total;
    const auto now = std::chrono::steady_clock::now();
    // The last rows are looked at once; the pieces of a write after them keep to the interval.
    const bool last = done >= total && !m_lookedAtTheEnd;
    if (m_looked && !last && now - m_lastLook < m_interval)
        return true;
    m_looked = true;
    m_lookedAtTheEnd = m_lookedAtTheEnd || done >= total;
    m_lastLook = now;
    const unsigned long long span = (unsigned long long)(m_partTo - m_partFrom);
    // With a part of [100, 1000], 50 of 200 rows give 50 * 900 / 200 = 225, so the bar stands at
    // 325. A zero total leaves it at the part's start.
    const unsigned long long at = total ? std::min(done, total) * span / total : 0;
    m_sink->SetPos(m_partFrom + int(at));
    if (m_sink->CheckCancelButton())
        m_stopped = true;
    return !m_stopped;
}

bool WriteProgress::Look()
{
    if (!m_stopped)
        return Report(m_lastDone, m_lastTotal);
    KeepAnswering();
    return false;
}

void WriteProgress::KeepAnswering()
{
    if (!m_sink)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_looked && now - m_lastLook < m_interval)
        return;
    m_looked = true;
    m_lastLook = now;
    if (!m_saidCancelling && m_stopped) {
        m_sink->SetStatus(kCancellingStatus);
        m_saidCancelling = true;
    }
    // A second press changes nothing: the write is already ending.
    m_sink->CheckCancelButton();
}

void WriteProgress::SetPart(int from, int to)
{
    m_partFrom = std::clamp(from, 0, kSteps);
    // Holding the end at or above the start keeps the span in Report from going negative before
    // its unsigned cast.
    m_partTo = std::clamp(to, m_partFrom, kSteps);
    // The next part's last rows are looked at too.
    m_lookedAtTheEnd = false;
}

BOOL WriteProgress::Thunk(void* context, UINT done, UINT total)
{
    return static_cast<WriteProgress*>(context)->Report(done, total) ? TRUE : FALSE;
}

void WriteProgress::WaitThunk(void* context)
{
    static_cast<WriteProgress*>(context)->KeepAnswering();
}

std::chrono::milliseconds WriteProgress::SetLookInterval(std::chrono::milliseconds interval)
{
    return std::chrono::milliseconds(g_lookIntervalMs.exchange(interval.count()));
}

std::chrono::milliseconds WriteProgress::LookInterval()
{
    return std::chrono::milliseconds(g_lookIntervalMs.load());
}

bool ParallelRowsReported(int height, RowBody<void(int, int)> body, int width,
                          WriteProgress* progress)
{
    // At width 1024 a band is 262144 / 1024 = 256 rows; a very wide picture still gets one row at
    // a time.
    const int rows = int(std::clamp<long long>(kReportedBandPixels / std::max(width, 1), 1,
                                               std::max(height, 1)));
    for (int y0 = 0; y0 < height; y0 += rows) {
        const int y1 = std::min(height, y0 + rows);
        // ParallelRows counts from 0 within the band, so y0 is added to give body rows of the
        // whole picture.
        ParallelRows(y1 - y0, [&](int a, int b) { body(y0 + a, y0 + b); }, width);
        if (progress && !progress->Report((unsigned long long)y1, (unsigned long long)height))
            return false;
    }
    return true;
}
