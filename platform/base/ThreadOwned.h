// Per-thread state with a destructor, safe on every kind of thread.
#pragma once

// The calling thread's T, made on its first use there and deleted when the thread ends.
//
// Use it instead of a thread_local whose type has a destructor. The Windows build's emulated
// thread storage can free a thread's block before the destructors of its thread_local objects
// run (seen on threads started by CreateThread once std::thread had been used), so those
// destructors read freed memory and, now and then, crash at thread exit.
//
// T should be a type of its own (a struct in the user's anonymous namespace): each type has one
// slot per thread.
template <class T> T& ThreadOwned();

namespace thread_owned {

using Deleter = void (*)(void*);

int NewSlot();
// The calling thread's object in slot, or null.
void* Get(int slot);
// Gives the calling thread's slot an object, deleted with deleter when the thread ends.
void Set(int slot, void* object, Deleter deleter);

}  // namespace thread_owned

template <class T> T& ThreadOwned()
{
    static const int slot = thread_owned::NewSlot();
    if (void* object = thread_owned::Get(slot))
        return *static_cast<T*>(object);
    T* made = new T();
    thread_owned::Set(slot, made, [](void* p) { delete static_cast<T*>(p); });
    return *made;
}
