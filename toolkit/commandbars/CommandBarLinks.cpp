// The bar list of a save or load.
#include "toolkit/commandbars/CommandBarLinks.h"

// Keeps the bars of one save or load in a flat list that is searched from the front, with Contains
// ensuring that each pointer is listed once.
bool XTPCommandBarLinks::Contains(const void* bar) const
{
    for (const Entry& e : m_entries)
        if (e.bar == bar)
            return true;
    return false;
}

bool XTPCommandBarLinks::Add(const void* bar, bool isToolbar, std::uint32_t& counter,
                             std::uint32_t& id)
{
    if (!bar || Contains(bar))
        return false;
    id = 0;
    if (!isToolbar)
        id = counter++;
    m_entries.push_back({bar, id});
    return true;
}

void XTPCommandBarLinks::AddLoaded(const void* bar, std::uint32_t id)
{
    if (bar && !Contains(bar))
        m_entries.push_back({bar, id});
}

const void* XTPCommandBarLinks::Find(std::uint32_t id) const
{
    // Toolbars listed by Add carry 0, so without this check a lookup of 0 would return the first
    // of them.
    if (id == 0)
        return nullptr;
    for (const Entry& e : m_entries)
        if (e.id == id)
            return e.bar;
    return nullptr;
}
