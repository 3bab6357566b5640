// The framework's hash map: a fixed bucket table (17 by default), new entries at the head of
// their bucket, walked bucket by bucket. Callers rely on that walking order ("map order").
#pragma once

#include "WinTypes.h"
#include "platform/base/CList.h"
#include "platform/base/CString.h"

#include <new>
#include <type_traits>

// The framework's hashes: integers and handles shifted right by 4 bits; text by h * 33 + c.
template <class ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    // Dropping the low 4 bits makes neighbouring values collide: the keys 0 to 15 all hash to 0
    // and share a bucket. The result also decides the walking order, so changing the shift would
    // reorder every walk over such a map.
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<DWORD_PTR>(key) >> 4);
}

inline UINT HashText(const char* key)
{
    UINT hash = 0;
    // The shift and add is hash * 33, with unsigned wraparound on long text. "ab" gives 97 * 33 +
    // 98 = 3299, which is bucket 1 of 17. The BYTE cast keeps characters above 127 positive where
    // char is signed, so the hash is the same on every platform.
    while (*key)
        hash = (hash << 5) + hash + static_cast<BYTE>(*key++);
    return hash;
}
// The general template would hash the address of the text; this one hashes its characters, so
// equal strings in different places get equal hashes.
template <> inline UINT HashKey<const char*>(const char* key)
{
    return HashText(key);
}
// CMap names HashKey<ARG_KEY> explicitly, so the reference type needs a specialization of its own
// beside the one for CString by value.
template <> inline UINT HashKey<const CString&>(const CString& key)
{
    return HashText(key.GetString());
}
template <> inline UINT HashKey<CString>(CString key)
{
    return HashText(key.GetString());
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap {
public:
    static constexpr UINT kDefaultHashTableSize = 17;

    // blockSize is the framework's node allocation hint; nodes are allocated one by one here.
    explicit CMap(INT_PTR blockSize = 10) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    virtual ~CMap() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return m_tableSize; }
    // Only while the map is empty; the table itself is made on the first insertion.
    void InitHashTable(UINT size)
    {
        // Entries are placed by hash % m_tableSize, so a new size would make existing ones
        // unfindable. A map emptied by RemoveKey still has its table, which is dropped here so
        // that the next insertion makes one of the new size.
        if (m_count == 0 && size > 0) {
            delete[] m_table;
            m_table = nullptr;
            m_tableSize = size;
        }
    }

    // value is written only when the key is found; otherwise it keeps what the caller put there.
    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const Assoc* assoc = Find(key);
        if (!assoc)
            return FALSE;
        value = assoc->value;
        return TRUE;
    }
    // Inserts a missing key with a value-initialized VALUE (0 for numbers, null for pointers), so
    // even reading through it can enlarge the map. Lookup tests for a key without adding it.
    VALUE& operator[](ARG_KEY key)
    {
        if (Assoc* assoc = Find(key))
            return assoc->value;
        if (!m_table) {
            m_table = new (std::nothrow) Assoc*[m_tableSize]();
            if (!m_table)
                AfxThrowMemoryException();
        }
        Assoc* assoc = new (std::nothrow) Assoc{nullptr, HashKey<ARG_KEY>(key), KEY(key), VALUE()};
        if (!assoc)
            AfxThrowMemoryException();
        Assoc*& head = m_table[assoc->hash % m_tableSize];
        // Going in at the head sets the map order: of two keys in one bucket, the later one is
        // visited first. Assigning to an existing key leaves its place unchanged.
        assoc->next = head;
        head = assoc;
        ++m_count;
        return assoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_table)
            return FALSE;
        // link points at the pointer that leads to the current entry, either the bucket slot or
        // the previous entry's next, so the first entry of a bucket needs no special case.
        Assoc** link = &m_table[HashKey<ARG_KEY>(key) % m_tableSize];
        for (; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        if (m_table) {
            for (UINT i = 0; i < m_tableSize; ++i) {
                for (Assoc* a = m_table[i]; a;) {
                    // next is read before the delete, because the entry's memory is gone after it.
                    Assoc* next = a->next;
                    delete a;
                    a = next;
                }
            }
            delete[] m_table;
            m_table = nullptr;
        }
        m_count = 0;
    }

    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : ToPosition(FirstFrom(0)); }
    // pos must not be null. It has already moved on when this returns, so the entry just delivered
    // may be removed, but removing the one pos now names would break the walk.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        Assoc* assoc = reinterpret_cast<Assoc*>(pos);
        key = assoc->key;
        value = assoc->value;
        // At the end of a chain the search resumes in the following bucket: from an entry in
        // bucket 3 it starts at 4. The stored hash gives the bucket without hashing the key again.
        Assoc* next = assoc->next ? assoc->next : FirstFrom(assoc->hash % m_tableSize + 1);
        pos = ToPosition(next);
    }

private:
    struct Assoc {
        Assoc* next;
        UINT hash;
        KEY key;
        VALUE value;
    };
    // Assoc is not derived from PositionTag, so the conversion is a plain reinterpretation, and
    // only GetNextAssoc turns it back.
    static POSITION ToPosition(Assoc* a) { return reinterpret_cast<POSITION>(a); }
    Assoc* Find(ARG_KEY key) const
    {
        if (!m_table)
            return nullptr;
        for (Assoc* a = m_table[HashKey<ARG_KEY>(key) % m_tableSize]; a; a = a->next)
            if (a->key == key)
                return a;
        return nullptr;
    }
    Assoc* FirstFrom(UINT bucket) const
    {
        // With no table, or past the last bucket, the result is null, which ends a walk.
        for (; m_table && bucket < m_tableSize; ++bucket)
            if (m_table[bucket])
                return m_table[bucket];
        return nullptr;
    }

    Assoc** m_table = nullptr;
    UINT m_tableSize = kDefaultHashTableSize;
    INT_PTR m_count = 0;
};

// The framework's untyped map of pointers.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    explicit CMapPtrToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
