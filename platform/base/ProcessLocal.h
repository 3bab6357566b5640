// The framework's process-local and thread-local data: an object made by its accessor on first
// use and deleted when its holder goes (at exit) or, per thread, when the thread ends.
#pragma once

#include "WinTypes.h"
#include "platform/base/CException.h"

#include <mutex>
#include <new>
#include <vector>

class CNoTrackObject {
public:
    virtual ~CNoTrackObject() = default;
};

template <class TYPE> class CProcessLocal {
public:
    CProcessLocal() = default;
    CProcessLocal(const CProcessLocal&) = delete;
    CProcessLocal& operator=(const CProcessLocal&) = delete;
    ~CProcessLocal() { delete m_data; }

    // The object, made on the first call; the framework's memory exception when it cannot be.
    TYPE* GetData()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_data) {
            m_data = new (std::nothrow) TYPE;
            if (!m_data)
                AfxThrowMemoryException();
        }
        return m_data;
    }
    TYPE* operator->() { return GetData(); }
    BOOL IsCreated() const { return m_data != nullptr; }

private:
    std::mutex m_lock;
    TYPE* m_data = nullptr;
};

// Per-thread objects of every CThreadLocal, deleted with their holder.
class ThreadLocalSlots {
public:
    static CNoTrackObject*& Slot(const void* owner);
    static void Forget(const void* owner);
};

template <class TYPE> class CThreadLocal {
public:
    CThreadLocal() = default;
    CThreadLocal(const CThreadLocal&) = delete;
    CThreadLocal& operator=(const CThreadLocal&) = delete;
    ~CThreadLocal() { ThreadLocalSlots::Forget(this); }

    TYPE* GetData()
    {
        if (CNoTrackObject* made = ThreadLocalSlots::Slot(this))
            return static_cast<TYPE*>(made);
        // Made before the slot is looked up again: its constructor may add slots of its own.
        TYPE* made = new (std::nothrow) TYPE;
        if (!made)
            AfxThrowMemoryException();
        ThreadLocalSlots::Slot(this) = made;
        return made;
    }
    TYPE* operator->() { return GetData(); }
};
