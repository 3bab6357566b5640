// The bar list of one save or load of command bars: each bar listed once, popup bars numbered
// as they are listed, and found again by their number when popup controls are linked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class XTPCommandBarLinks {
public:
    // Lists a bar: FALSE when it is already listed. A bar that is not a toolbar takes the
    // counter as its number (returned through id) and the counter moves on.
    bool Add(const void* bar, bool isToolbar, std::uint32_t& counter, std::uint32_t& id);
    // Lists a loaded bar under the number it was saved with.
    void AddLoaded(const void* bar, std::uint32_t id);
    // The bar of that number, or null (0 is never a popup bar's number).
    const void* Find(std::uint32_t id) const;
    bool Contains(const void* bar) const;
    int GetCount() const { return (int)m_entries.size(); }
    const void* GetAt(int index) const { return m_entries[(size_t)index].bar; }

private:
    struct Entry {
        const void* bar;
        std::uint32_t id;
    };
    std::vector<Entry> m_entries;
};
