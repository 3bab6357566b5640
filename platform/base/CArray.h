// The framework's growable array. Indexes outside the array raise CInvalidArgException.
#pragma once

#include "WinTypes.h"
#include "platform/base/CException.h"

#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

// Wraps a std::vector: index arguments are checked up front, and growth runs through Guard, which
// translates allocation failures. Elements are contiguous, so a reference or GetData pointer held
// across a growing call may dangle.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
    // A vector of bool packs its elements into bits, so it could not supply the TYPE& and TYPE*
    // handed out below.
    static_assert(!std::is_same_v<TYPE, bool>, "use BOOL elements");

public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    virtual ~CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised (zero for plain types); growBy is only a hint.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            AfxThrowInvalidArgException();
        Guard([&] { m_items.resize(static_cast<size_t>(newSize)); });
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_items[Check(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_items[Check(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_items[Check(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_items[Check(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_items[Check(index)]; }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    // data() of an empty vector need not be null, so the empty case is spelled out.
    TYPE* GetData() { return m_items.empty() ? nullptr : m_items.data(); }
    const TYPE* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }

    // Grows the array when index lies past its end.
    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0)
            AfxThrowInvalidArgException();
        TYPE copy(element);   // element may refer into the array
        // With 2 elements, SetAtGrow(5, x) makes the size 6 and leaves elements 2 to 4
        // value-initialised.
        if (index >= GetSize())
            SetSize(index + 1);
        m_items[static_cast<size_t>(index)] = std::move(copy);
    }
    INT_PTR Add(ARG_TYPE element)
    {
        TYPE copy(element);
        Guard([&] { m_items.push_back(std::move(copy)); });
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        // Position of the first appended element; for an empty src it equals the unchanged size.
        INT_PTR first = GetSize();
        // A vector must not insert a range of itself, since growth would invalidate the source
        // iterators.
        if (&src == this) {
            std::vector<TYPE> copy(m_items);
            Guard([&] { m_items.insert(m_items.end(), copy.begin(), copy.end()); });
        } else {
            Guard([&] { m_items.insert(m_items.end(), src.m_items.begin(), src.m_items.end()); });
        }
        return first;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            Guard([&] { m_items = src.m_items; });
    }

    // Inserts count copies at index; an index past the end grows the array first.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            AfxThrowInvalidArgException();
        // Returns before any growth, so a count of 0 leaves the size alone even for an index past
        // the end.
        if (count == 0)
            return;
        TYPE copy(element);
        // Size 2 with index 5 and count 3 grows to 5, then inserts, ending at 8. An index equal to
        // the size simply appends.
        if (index > GetSize())
            SetSize(index);
        Guard([&] {
            m_items.insert(m_items.begin() + index, static_cast<size_t>(count), copy);
        });
    }
    void InsertAt(INT_PTR startIndex, const CArray* src)
    {
        if (!src || startIndex < 0)
            AfxThrowInvalidArgException();
        if (src->IsEmpty())
            return;
        // Taken before any resizing, so src may be this array.
        std::vector<TYPE> copy(src->m_items);
        if (startIndex > GetSize())
            SetSize(startIndex);
        Guard([&] { m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end()); });
    }
    // Later elements shift down.
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        // index + count may equal the size, which drops the tail.
        if (index < 0 || count < 0 || index + count > GetSize())
            AfxThrowInvalidArgException();
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    size_t Check(INT_PTR index) const
    {
        // The size itself is out of range too. The sign is tested before the cast, which would
        // turn -1 into a huge value.
        if (index < 0 || index >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }
    // Allocation failures surface as the framework's memory exception.
    template <class F>
    static void Guard(F&& f)
    {
        // length_error comes from a size beyond the vector's max_size. Other exceptions from
        // copying a TYPE pass through unchanged.
        try {
            f();
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }

    std::vector<TYPE> m_items;
};
