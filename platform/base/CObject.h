// The framework's root object and its run-time class records: kind tests, dynamic creation,
// the process's list of classes that can be found by name, and the schema of stored classes.
#pragma once

#include "WinTypes.h"

class CArchive;
class CObject;

// A stored class's schema with this bit set accepts any stored schema when loading.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that are never stored
    CObject* (*m_pfnCreateObject)();  // null unless dynamically creatable
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;  // link in the class list, null until registered

    // A new object, or null when the class is not creatable or memory runs out.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that exact (case-sensitive) name, or null.
    static CRuntimeClass* FromName(const char* className);
    // The archive form of a class: 16-bit schema, 16-bit name length, the name's bytes.
    void Store(CArchive& ar) const;
    // Reads that form; null when the name is too long or not registered. schemaOut gets the
    // stored schema.
    static CRuntimeClass* Load(CArchive& ar, UINT* schemaOut);
};

// Adds a class to the process's class list (under the list's lock); adding twice does nothing.
void AfxClassInit(CRuntimeClass* cls);
// Removes every class added after the first count (tests restore the list with it).
int AfxClassListCount();
void AfxClassListTruncate(int count);

class CObject {
public:
    static CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar) {}

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name)                                                                      \
public:                                                                                            \
    static CRuntimeClass class##name;                                                              \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name)                                                                    \
    DECLARE_DYNAMIC(name)                                                                          \
    static CObject* CreateObject();

#define DECLARE_SERIAL(name)                                                                       \
    DECLARE_DYNCREATE(name)                                                                        \
    friend CArchive& operator>>(CArchive& ar, name*& object);

// Constant-initialised: no class is registered by static construction; AfxClassInit does that.
#define IMPLEMENT_RUNTIMECLASS(name, base, schema, create)                                         \
    CRuntimeClass name::class##name = {                                                            \
        #name, sizeof(name), schema, create, RUNTIME_CLASS(base), nullptr};                        \
    CRuntimeClass* name::GetRuntimeClass() const                                                   \
    {                                                                                              \
        return RUNTIME_CLASS(name);                                                                \
    }

#define IMPLEMENT_DYNAMIC(name, base) IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(name, base)                                                            \
    CObject* name::CreateObject()                                                                  \
    {                                                                                              \
        return new name;                                                                           \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, name::CreateObject)

#define IMPLEMENT_SERIAL(name, base, schema)                                                       \
    CObject* name::CreateObject()                                                                  \
    {                                                                                              \
        return new name;                                                                           \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS(name, base, schema, name::CreateObject)                                 \
    CArchive& operator>>(CArchive& ar, name*& object)                                              \
    {                                                                                              \
        object = static_cast<name*>(ar.ReadObject(RUNTIME_CLASS(name)));                           \
        return ar;                                                                                 \
    }
