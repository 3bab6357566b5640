// Typed, named, two-way persistence of toolkit objects, over an archive (values in sequence)
// or the registry (a key per section, a value per name).
#pragma once

#include "WinTypes.h"
#include "platform/base/CArchive.h"
#include "platform/base/CList.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

// Moves the state of toolkit objects to or from storage through one set of calls, with m_loading
// deciding the direction, so the same exchange code serves both saving and loading. The archive
// form puts values one after another and ignores names, so loading must repeat the calls in the
// order used for storing. The registry form finds values by name, opens its key on first use and
// can fall back to defaults. Nested objects go through GetSection, whose result takes its settings
// from the parent by InitSection.
class CXTPPropExchangeEnumerator;
class CMemFile;

// Value type codes.
enum XTPPropType : WORD {
    // The code tells ExchangeProp what the untyped value pointer points at. A code that does not
    // match the variable moves the wrong number of bytes: kPropShort moves 2 and kPropLong 4.
    kPropShort = 2,
    kPropLong = 3,
    kPropFloat = 4,
    kPropDouble = 5,
    kPropCurrency = 6,
    kPropString = 8,
    kPropBool = 11,
    kPropByte = 17,
    // The value is a CString as for kPropString, but the default is a plain const char*, not a
    // CString*.
    kPropText = 30,
    kPropRect = 100,
    kPropSize = 101,
};

class CXTPPropExchange {
public:
    CXTPPropExchange() = default;
    virtual ~CXTPPropExchange() = default;
    CXTPPropExchange(const CXTPPropExchange&) = delete;
    CXTPPropExchange& operator=(const CXTPPropExchange&) = delete;

    // A null defaultValue means there is no default: the registry then stores the value whatever
    // it is, and a load that finds nothing returns FALSE with the value untouched.
    virtual BOOL ExchangeProp(const char* name, WORD type, void* value,
                              const void* defaultValue) = 0;
    // When loading in the archive and registry forms, a null *data asks for a malloc'ed buffer,
    // which the caller must free, and *size receives its length. Otherwise *size is the capacity
    // of the caller's buffer; it is not changed to the loaded length, and a larger blob gives
    // FALSE.
    virtual BOOL ExchangeBlob(const char* name, BYTE** data, DWORD* size);
    virtual BOOL ExchangeClass(const char* name, CRuntimeClass*& cls, CRuntimeClass* baseClass);
    virtual BOOL ExchangeObjectInstance(CObject*& object, CRuntimeClass* baseClass);
    // Pair each call with ReleaseArchive: the registry form writes the archive's bytes only there.
    // When loading, it answers null for a missing or empty value.
    virtual CArchive* GetArchive(const char* name);
    virtual void ReleaseArchive(const char* name, CArchive* archive);
    // The archive and registry forms return a new object that the caller owns. A registry section
    // borrows its parent's key, so the parent must stay alive and unemptied while the section is
    // in use.
    virtual CXTPPropExchange* GetSection(const char* name) = 0;
    virtual void EmptySection() { m_emptied = TRUE; }
    virtual void WriteCount(DWORD count);
    virtual DWORD ReadCount();
    virtual void Write(const char* name, const void* data, UINT length);
    virtual UINT Read(const char* name, void* buffer, UINT length);
    // The archive form answers FALSE because its values have no names: leaving one out would shift
    // every value read after it.
    virtual BOOL SkipsDefaultValues() { return TRUE; }
    virtual BOOL CanStoreBlobs() { return FALSE; }
    virtual BOOL OnBeforeExchange();
    virtual CXTPPropExchangeEnumerator* GetEnumerator(const char* prefix);

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    BOOL ExchangeSchema();
    BOOL ExchangeObject(const char* name, CObject* object);

    void* m_owner = nullptr;
    BOOL m_loading = FALSE;
    UINT m_schema = 8;
    BOOL m_isSection = FALSE;
    BOOL m_emptied = FALSE;
    // Set at the first attempt to open the registry key, whether or not it succeeds.
    BOOL m_prepared = FALSE;
    BOOL m_useDefaults = TRUE;

protected:
    // Hands owner, schema, emptied and use-defaults on to a new section.
    void InitSection(CXTPPropExchange* section);
};

BOOL ExchangeInt(CXTPPropExchange* px, const char* name, int* value);
BOOL ExchangeIntDefault(CXTPPropExchange* px, const char* name, int* value, int defaultValue);
BOOL ExchangeBool(CXTPPropExchange* px, const char* name, BOOL* value, BOOL defaultValue);
BOOL ExchangeString(CXTPPropExchange* px, const char* name, CString* value);
BOOL ExchangeStringDefault(CXTPPropExchange* px, const char* name, CString* value,
                           const char* defaultValue);
BOOL ExchangeSize(CXTPPropExchange* px, const char* name, SIZE* value, SIZE defaultValue);
BOOL ExchangeRect(CXTPPropExchange* px, const char* name, RECT* value, const RECT* defaultValue);

class CXTPPropExchangeArchive : public CXTPPropExchange {
public:
    explicit CXTPPropExchangeArchive(CArchive& archive);

    BOOL ExchangeProp(const char* name, WORD type, void* value, const void* defaultValue) override;
    BOOL ExchangeBlob(const char* name, BYTE** data, DWORD* size) override;
    BOOL ExchangeClass(const char* name, CRuntimeClass*& cls, CRuntimeClass* baseClass) override;
    BOOL ExchangeObjectInstance(CObject*& object, CRuntimeClass* baseClass) override;
    CArchive* GetArchive(const char*) override { return &m_ar; }
    void ReleaseArchive(const char*, CArchive*) override {}
    CXTPPropExchange* GetSection(const char* name) override;
    void WriteCount(DWORD count) override;
    DWORD ReadCount() override;
    void Write(const char* name, const void* data, UINT length) override;
    UINT Read(const char* name, void* buffer, UINT length) override;
    BOOL SkipsDefaultValues() override { return FALSE; }
    BOOL CanStoreBlobs() override { return TRUE; }

    // Sections refer to this same archive, so they share its position, and it must outlive them
    // all.
    CArchive& m_ar;
};

class CXTPPropExchangeRegistry : public CXTPPropExchange {
public:
    CXTPPropExchangeRegistry(BOOL loading, HKEY parent, const char* sectionPath);
    ~CXTPPropExchangeRegistry() override;

    BOOL ExchangeProp(const char* name, WORD type, void* value, const void* defaultValue) override;
    BOOL ExchangeBlob(const char* name, BYTE** data, DWORD* size) override;
    CArchive* GetArchive(const char* name) override;
    void ReleaseArchive(const char* name, CArchive* archive) override;
    CXTPPropExchange* GetSection(const char* name) override;
    void EmptySection() override;
    BOOL CanStoreBlobs() override { return TRUE; }
    BOOL OnBeforeExchange() override;

    // Owned and closed by this object, while m_parentKey is borrowed and not closed here.
    HKEY m_sectionKey = nullptr;
    HKEY m_parentKey;
    CString m_sectionPath;

private:
    BOOL ApplyDefault(WORD type, void* value, const void* defaultValue);
    struct ArchiveHold;
    // Held by pointer because each CArchive keeps the address of the file beside it, which must
    // not move when the vector grows.
    std::vector<std::unique_ptr<ArchiveHold>> m_archives;
};

class CXTPPropExchangeEnumerator {
public:
    CXTPPropExchangeEnumerator(CXTPPropExchange* container, const char* prefix)
        : m_exchange(container), m_prefix(prefix)
    {
    }
    virtual ~CXTPPropExchangeEnumerator() = default;

    // Non-zero when there are items.
    virtual POSITION GetPosition(DWORD count = 0, BOOL useCountFunctions = TRUE);
    // The next item's section (the caller deletes it).
    virtual CXTPPropExchange* GetNext(POSITION& pos);

    CXTPPropExchange* m_exchange;
    CString m_prefix;
    DWORD m_count = 0;
};
