// Wrapper objects made on demand for handles that have no object of their own (CWnd::FromHandle,
// CDC::FromHandle). A caller may keep such a wrapper while the window procedure it got it in runs,
// even across nested messages, so a wrapper is freed only once every window procedure that was
// handed it has returned. Wrappers handed out outside any window procedure stay while their
// handle is alive.
#pragma once

#include "WinTypes.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

// How many framework window procedures of this thread are running (nested sends, modal loops).
int FwDispatchDepth();

template <typename Handle, typename Object>
class TempHandleMap {
public:
    // Past this many wrappers, those of dead handles made outside window procedures are dropped.
    static constexpr size_t kPruneThreshold = 64;

    // The wrapper of handle, made by make() when there is none.
    template <typename Make, typename IsAlive>
    Object* Get(Handle handle, Make make, IsAlive isAlive)
    {
        const int depth = FwDispatchDepth();
        auto it = m_entries.find(handle);
        if (it != m_entries.end()) {
            it->second.depth = std::min(it->second.depth, depth);
            return it->second.object.get();
        }
        if (m_entries.size() >= kPruneThreshold)
            PruneDead(isAlive);
        Entry& entry = m_entries[handle];
        entry.object = make();
        entry.depth = depth;
        return entry.object.get();
    }

    // Frees the wrappers that only window procedures deeper than depth were handed; those have
    // all returned when the dispatch depth is back at depth.
    void Release(int depth)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->second.depth > depth ? m_entries.erase(it) : std::next(it);
    }

    size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        std::unique_ptr<Object> object;
        int depth = 0;  // the shallowest dispatch depth it was handed out at
    };

    // Only wrappers handed out outside window procedures, whose handle is gone: a running window
    // procedure may still hold any other, even of a handle that is gone.
    template <typename IsAlive>
    void PruneDead(IsAlive isAlive)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->second.depth == 0 && !isAlive(it->first) ? m_entries.erase(it) : std::next(it);
    }

    std::unordered_map<Handle, Entry> m_entries;
};

// Frees the temporary device-context wrappers of window procedures deeper than depth.
void ReleaseTemporaryDCs(int depth);
