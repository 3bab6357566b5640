#include "platform/base/WriteProgress.h"

#include <algorithm>

WriteProgress::WriteProgress(IProgressSink* sink) : m_sink(sink)
{
    if (m_sink)
        m_sink->SetRange(0, kSteps);
}

bool WriteProgress::Report(unsigned long long done, unsigned long long total)
{
    if (!m_sink || m_stopped)
        return !m_stopped;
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
