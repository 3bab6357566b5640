// A share of a progress box's bar.
#include "platform/base/ProgressShare.h"

#include <algorithm>

ProgressShare::ProgressShare(IProgressSink& outer, int from, int to)
    : m_outer(outer), m_from(from), m_to(to)
{
}

void ProgressShare::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_position = lower;
}

// A position outside the run's range stays at the share's nearer end; an empty range is done.
int ProgressShare::SetPos(int position)
{
    const int previous = m_position;
    m_position = position;
    const long long span = (long long)m_upper - m_lower;
    long long outer = m_to;
    if (span > 0)
        outer = m_from + (long long)(m_to - m_from) *
                             std::clamp<long long>((long long)position - m_lower, 0, span) / span;
    m_outer.SetPos(int(outer));
    return previous;
}
