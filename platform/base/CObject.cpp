// Run-time class records and the process's class list.
#include "platform/base/CObject.h"

#include "platform/base/CArchive.h"

#include <cstring>
#include <mutex>
#include <new>

namespace {

// The class list, newest first, as the framework keeps it.
struct ClassList {
    std::mutex lock;
    CRuntimeClass* head = nullptr;
    int count = 0;
};

// The list is built on the first call, so a class registered during static initialization finds it
// ready whatever the order of the source files.
ClassList& Classes()
{
    static ClassList list;
    return list;
}

// Longest class name the archive form accepts, as the framework's reader does.
constexpr WORD kMaxClassName = 64;

}  // namespace

// Having no base, this record ends the walk in IsDerivedFrom; having no creation function, it
// makes CreateObject return null.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF,
                                       nullptr,   nullptr,         nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

// Null means either that the class has no creation function or that memory ran out. Other
// exceptions from the constructor pass through.
CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts with the class itself, so a class counts as derived from itself. A null base matches
    // nothing and gives FALSE.
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass)
        if (cls == base)
            return TRUE;
    return FALSE;
}

void AfxClassInit(CRuntimeClass* cls)
{
    ClassList& list = Classes();
    std::lock_guard<std::mutex> hold(list.lock);
    // Registering a record twice must do nothing: linking the head to itself would turn the list
    // into an endless loop. The list runs through the records themselves, so a record has to
    // outlive its membership.
    for (CRuntimeClass* c = list.head; c; c = c->m_pNextClass)
        if (c == cls)
            return;
    cls->m_pNextClass = list.head;
    list.head = cls;
    ++list.count;
}

int AfxClassListCount()
{
    ClassList& list = Classes();
    std::lock_guard<std::mutex> hold(list.lock);
    return list.count;
}

void AfxClassListTruncate(int count)
{
    ClassList& list = Classes();
    std::lock_guard<std::mutex> hold(list.lock);
    // Drops the newest classes first. With a count of 5 noted earlier and three classes registered
    // since, truncating to 5 removes just those three.
    while (list.count > count && list.head) {
        CRuntimeClass* c = list.head;
        list.head = c->m_pNextClass;
        c->m_pNextClass = nullptr;
        --list.count;
    }
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    ClassList& list = Classes();
    std::lock_guard<std::mutex> hold(list.lock);
    // The newest registration wins when two classes share a name.
    for (CRuntimeClass* c = list.head; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return c;
    return nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    // The stored form is schema, length, then the characters without a terminating zero; Load
    // reads them in the same order.
    WORD length = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* schemaOut)
{
    WORD schema = 0;
    WORD length = 0;
    ar >> schema >> length;
    // Set before the name is checked, so the caller gets the schema even when the result is null.
    if (schemaOut)
        *schemaOut = schema;
    // At most 63 characters pass, which leaves a zero at the end of the cleared array for
    // FromName. A longer name is refused with its characters still unread in the archive.
    if (length >= kMaxClassName)
        return nullptr;
    char name[kMaxClassName] = {};
    if (ar.Read(name, length) != length)
        return nullptr;
    return FromName(name);
}
