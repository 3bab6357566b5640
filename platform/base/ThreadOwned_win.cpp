// The thread's bag in a fiber-local slot, whose callback runs as the thread ends on every kind
// of thread, outside the emulated thread storage; the fallbacks when the process has no such
// slot left.
#include "platform/base/ThreadBagSlot_win.h"

namespace thread_owned {

namespace {

// The thread-local slots whose bags the detach callback deletes, each as its index plus one.
std::atomic<DWORD> g_threadSlots[8];

// Last resort: the thread's bag, never deleted. A plain pointer: the emulated storage may be
// gone at the thread's end, but nothing reads it then.
thread_local Bag* t_keptBag = nullptr;

void WINAPI OnFiberSlotEnd(void* bag)
{
    if (bag)
        DeleteBag(static_cast<Bag*>(bag));
}

bool RegisterThreadSlot(DWORD slot)
{
    for (std::atomic<DWORD>& entry : g_threadSlots) {
        DWORD empty = 0;
        if (entry.compare_exchange_strong(empty, slot + 1))
            return true;
    }
    return false;
}

void UnregisterThreadSlot(DWORD slot)
{
    for (std::atomic<DWORD>& entry : g_threadSlots) {
        DWORD registered = slot + 1;
        if (entry.compare_exchange_strong(registered, 0))
            return;
    }
}

void DeleteThreadSlotBag(DWORD slot)
{
    if (auto* bag = static_cast<Bag*>(::TlsGetValue(slot))) {
        // A destructor that reaches for the bag meanwhile finds the one being emptied.
        DeleteBag(bag);
        ::TlsSetValue(slot, nullptr);
    }
}

void NTAPI OnImageThreadEvent(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_THREAD_DETACH)
        return;
    for (std::atomic<DWORD>& entry : g_threadSlots)
        if (const DWORD registered = entry.load())
            DeleteThreadSlotBag(registered - 1);
}

}  // namespace

// The loader calls the image's callbacks in this section as each thread ends.
extern "C" __attribute__((used, section(".CRT$XLF")))
const PIMAGE_TLS_CALLBACK zelim_thread_owned_detach = OnImageThreadEvent;

ThreadBagSlot::ThreadBagSlot(FiberSlotAllocator allocateFiberSlot,
                             ThreadSlotAllocator allocateThreadSlot)
{
    m_fiberSlot = allocateFiberSlot(OnFiberSlotEnd);
    if (m_fiberSlot != FLS_OUT_OF_INDEXES)
        return;
    m_threadSlot = allocateThreadSlot();
    if (m_threadSlot != TLS_OUT_OF_INDEXES && !RegisterThreadSlot(m_threadSlot)) {
        ::TlsFree(m_threadSlot);
        m_threadSlot = TLS_OUT_OF_INDEXES;
    }
    if (m_threadSlot == TLS_OUT_OF_INDEXES)
        ::OutputDebugStringA("ThreadOwned: no fiber or thread slot left; each thread's objects "
                             "stay to the process's end\n");
}

ThreadBagSlot::~ThreadBagSlot()
{
    if (m_fiberSlot != FLS_OUT_OF_INDEXES) {
        ::FlsFree(m_fiberSlot);
    } else if (m_threadSlot != TLS_OUT_OF_INDEXES) {
        UnregisterThreadSlot(m_threadSlot);
        DeleteThreadSlotBag(m_threadSlot);
        ::TlsFree(m_threadSlot);
    }
}

ThreadBagSlot::Kind ThreadBagSlot::GetKind() const
{
    if (m_fiberSlot != FLS_OUT_OF_INDEXES)
        return Kind::Fiber;
    return m_threadSlot != TLS_OUT_OF_INDEXES ? Kind::Thread : Kind::Kept;
}

Bag* ThreadBagSlot::Stored() const
{
    if (m_fiberSlot != FLS_OUT_OF_INDEXES)
        return static_cast<Bag*>(::FlsGetValue(m_fiberSlot));
    if (m_threadSlot != TLS_OUT_OF_INDEXES)
        return static_cast<Bag*>(::TlsGetValue(m_threadSlot));
    return nullptr;
}

bool ThreadBagSlot::Store(Bag* bag) const
{
    if (m_fiberSlot != FLS_OUT_OF_INDEXES)
        return ::FlsSetValue(m_fiberSlot, bag) != FALSE;
    if (m_threadSlot != TLS_OUT_OF_INDEXES)
        return ::TlsSetValue(m_threadSlot, bag) != FALSE;
    return false;
}

Bag& ThreadBagSlot::ThisThreadsBag()
{
    if (Bag* bag = Stored())
        return *bag;
    // A bag that could not be stored is the thread's for good, never one per call.
    if (m_keptAny && t_keptBag)
        return *t_keptBag;
    auto* bag = new Bag;
    if (!Store(bag)) {
        t_keptBag = bag;
        m_keptAny = true;
    }
    return *bag;
}

Bag& ThisThreadsBag()
{
    // Never deleted: threads may still end while the process exits.
    static ThreadBagSlot* const slot = new ThreadBagSlot();
    return slot->ThisThreadsBag();
}

}  // namespace thread_owned
