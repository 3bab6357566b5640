// Where each thread's bag of ThreadOwned objects is kept in the Windows build.
#pragma once

#include "platform/base/ThreadOwnedInternal.h"

#include "WinTypes.h"

#include <atomic>

namespace thread_owned {

// A slot for each thread's bag, deleted as the thread ends. A fiber-local slot comes first: its
// callback runs at the end of every kind of thread, outside the emulated thread storage. A
// process can run out of those; then a thread-local slot of the system's holds the bags and the
// image's thread-detach callback deletes them. Without either, each thread keeps one bag to the
// process's end.
class ThreadBagSlot {
public:
    using FiberSlotAllocator = DWORD(WINAPI*)(PFLS_CALLBACK_FUNCTION);
    using ThreadSlotAllocator = DWORD(WINAPI*)();
    enum class Kind { Fiber, Thread, Kept };

    explicit ThreadBagSlot(FiberSlotAllocator allocateFiberSlot = ::FlsAlloc,
                           ThreadSlotAllocator allocateThreadSlot = ::TlsAlloc);
    // Frees the slot with the calling thread's bag; a fiber slot deletes every thread's.
    ~ThreadBagSlot();
    ThreadBagSlot(const ThreadBagSlot&) = delete;
    ThreadBagSlot& operator=(const ThreadBagSlot&) = delete;

    Bag& ThisThreadsBag();
    Kind GetKind() const;

private:
    Bag* Stored() const;
    bool Store(Bag* bag) const;

    DWORD m_fiberSlot = FLS_OUT_OF_INDEXES;
    DWORD m_threadSlot = TLS_OUT_OF_INDEXES;
    std::atomic<bool> m_keptAny{false};
};

}  // namespace thread_owned
