#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <atomic>

namespace {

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
    const auto now = std::chrono::steady_clock::now();
    // The last rows are looked at once; the pieces of a write after them keep to the interval.
    const bool last = done >= total && !m_lookedAtTheEnd;
    if (m_looked && !last && now - m_lastLook < m_interval)
        return true;
    m_looked = true;
    m_lookedAtTheEnd = m_lookedAtTheEnd || done >= total;
    m_lastLook = now;
    const unsigned long long at = total ? std::min(done, total) * kSteps / total : 0;
    m_sink->SetPos(int(at));
    if (m_sink->CheckCancelButton())
        m_stopped = true;
    return !m_stopped;
}

BOOL WriteProgress::Thunk(void* context, UINT done, UINT total)
{
    return static_cast<WriteProgress*>(context)->Report(done, total) ? TRUE : FALSE;
}

std::chrono::milliseconds WriteProgress::SetLookInterval(std::chrono::milliseconds interval)
{
    return std::chrono::milliseconds(g_lookIntervalMs.exchange(interval.count()));
}

std::chrono::milliseconds WriteProgress::LookInterval()
{
    return std::chrono::milliseconds(g_lookIntervalMs.load());
}
