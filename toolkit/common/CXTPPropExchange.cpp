// The exchange's base behaviour, typed helpers and the section enumerator.
#include "toolkit/common/CXTPPropExchange.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Moves typed values between variables and a named store, with one set of calls for both loading
// and storing. The typed helpers reduce each value to a pointer, a type tag and an optional
// default for ExchangeProp. Blobs, class names, counts and the schema are built on those helpers,
// while ExchangeObject serializes through an archive instead. The enumerator walks numbered
// sections: GetPosition settles the count and must come first, then GetNext opens one section per
// call until the position is null.
BOOL ExchangeInt(CXTPPropExchange* px, const char* name, int* value)
{
    return px->ExchangeProp(name, kPropLong, value, nullptr);
}

BOOL ExchangeIntDefault(CXTPPropExchange* px, const char* name, int* value, int defaultValue)
{
    return px->ExchangeProp(name, kPropLong, value, &defaultValue);
}

BOOL ExchangeBool(CXTPPropExchange* px, const char* name, BOOL* value, BOOL defaultValue)
{
    return px->ExchangeProp(name, kPropBool, value, &defaultValue);
}

BOOL ExchangeString(CXTPPropExchange* px, const char* name, CString* value)
{
    return px->ExchangeProp(name, kPropText, value, nullptr);
}

// The default travels as a plain C string although the value is a CString, so ExchangeProp has to
// treat the two pointers differently for text.
BOOL ExchangeStringDefault(CXTPPropExchange* px, const char* name, CString* value,
                           const char* defaultValue)
{
    return px->ExchangeProp(name, kPropText, value, defaultValue);
}

// The default's address is that of the parameter, so it is valid only during the call.
BOOL ExchangeSize(CXTPPropExchange* px, const char* name, SIZE* value, SIZE defaultValue)
{
    return px->ExchangeProp(name, kPropSize, value, &defaultValue);
}

BOOL ExchangeRect(CXTPPropExchange* px, const char* name, RECT* value, const RECT* defaultValue)
{
    return px->ExchangeProp(name, kPropRect, value, defaultValue);
}

BOOL CXTPPropExchange::ExchangeSchema()
{
    // The exchange works on an int, so the unsigned member goes through a local copy and is
    // written back in both directions.
    int schema = static_cast<int>(m_schema);
    BOOL ok = ExchangeIntDefault(this, "Schema", &schema, 8);
    m_schema = static_cast<UINT>(schema);
    return ok;
}

BOOL CXTPPropExchange::OnBeforeExchange()
{
    m_prepared = TRUE;
    return TRUE;
}

// The settings are copied, not shared: a later change in the parent, such as the temporary
// m_useDefaults in ExchangeClass, does not reach an open section.
void CXTPPropExchange::InitSection(CXTPPropExchange* section)
{
    section->m_owner = m_owner;
    section->m_schema = m_schema;
    section->m_emptied = m_emptied;
    section->m_useDefaults = m_useDefaults;
    section->m_isSection = TRUE;
}

// Two capital letters a byte: 'A' + low nibble, 'A' + high nibble.
BOOL CXTPPropExchange::ExchangeBlob(const char* name, BYTE** data, DWORD* size)
{
    CString text;
    if (IsStoring()) {
        // The byte 0x2F becomes "PC": low nibble 15 gives 'P', high nibble 2 gives 'C'. Loading
        // reverses it as 15 | (2 << 4) = 47.
        for (DWORD i = 0; i < *size; ++i) {
            text += static_cast<char>('A' + ((*data)[i] & 15));
            text += static_cast<char>('A' + ((*data)[i] >> 4));
        }
        return ExchangeStringDefault(this, name, &text, "");
    }
    if (!ExchangeStringDefault(this, name, &text, ""))
        return FALSE;
    // Two letters make a byte, so an odd last letter is ignored.
    const DWORD bytes = static_cast<DWORD>(text.GetLength() / 2);
    // A null pointer asks for a buffer, which the caller then owns and releases with free. At
    // least one byte is allocated, so null can only mean that memory ran out, even for an empty
    // blob.
    if (!*data) {
        *data = static_cast<BYTE*>(std::malloc(bytes ? bytes : 1));
        if (!*data)
            return FALSE;
        *size = bytes;
    } else if (*size < bytes) {
        // A buffer that is too small fails before anything is copied into it.
        return FALSE;
    }
    // The mask keeps each value within a nibble even when the text holds characters outside 'A' to
    // 'P'.
    for (DWORD i = 0; i < bytes; ++i)
        (*data)[i] =
            static_cast<BYTE>(((text[2 * i] - 'A') & 15) | (((text[2 * i + 1] - 'A') & 15) << 4));
    return TRUE;
}

BOOL CXTPPropExchange::ExchangeClass(const char* name, CRuntimeClass*& cls,
                                     CRuntimeClass* baseClass)
{
    CString className = cls ? cls->m_lpszClassName : "";
    const char* baseName = baseClass ? baseClass->m_lpszClassName : "";
    // Storing writes the class name with the base class's name as the default.
    if (IsStoring())
        return ExchangeStringDefault(this, name, &className, baseName);
    CString loaded;
    // Defaults are switched on for this one read and then put back, because a missing name is not
    // an error here: it selects baseClass below.
    const BOOL useDefaults = m_useDefaults;
    m_useDefaults = TRUE;
    ExchangeStringDefault(this, name, &loaded, "");
    m_useDefaults = useDefaults;
    if (loaded.IsEmpty()) {
        cls = baseClass;
        return TRUE;
    }
    // Finds only classes registered with MFC's runtime class information. An unknown name leaves
    // cls null and returns FALSE.
    cls = CRuntimeClass::FromName(loaded);
    return cls != nullptr;
}

// Handles only the choice of class and the creation of the object; its contents are not exchanged
// here. When storing, the object is left alone.
BOOL CXTPPropExchange::ExchangeObjectInstance(CObject*& object, CRuntimeClass* baseClass)
{
    CRuntimeClass* cls = object ? object->GetRuntimeClass() : nullptr;
    if (!ExchangeClass("Class", cls, baseClass))
        return FALSE;
    if (IsStoring())
        return TRUE;
    // The old pointer is overwritten without a delete, so a caller that owns an object must keep
    // track of it before loading.
    object = nullptr;
    // Stored data names the class: only one of the base class is made.
    if (!cls || (baseClass && !cls->IsDerivedFrom(baseClass)))
        return FALSE;
    // Gives null for a class that does not support dynamic creation, which is reported as FALSE.
    object = cls->CreateObject();
    return object != nullptr;
}

// The base has no archive to offer, which makes ExchangeObject return FALSE.
CArchive* CXTPPropExchange::GetArchive(const char*)
{
    return nullptr;
}

void CXTPPropExchange::ReleaseArchive(const char*, CArchive*) {}

void CXTPPropExchange::WriteCount(DWORD count)
{
    int value = static_cast<int>(count);
    ExchangeIntDefault(this, "Count", &value, 0);
}

// The value starts at zero, so a read that leaves it untouched counts as no items.
DWORD CXTPPropExchange::ReadCount()
{
    int value = 0;
    ExchangeIntDefault(this, "Count", &value, 0);
    return static_cast<DWORD>(value);
}

void CXTPPropExchange::Write(const char* name, const void* data, UINT length)
{
    // ExchangeBlob serves both directions and takes a writable pointer; while storing it only
    // reads through it, so the const data is not changed.
    BYTE* bytes = static_cast<BYTE*>(const_cast<void*>(data));
    DWORD size = length;
    ExchangeBlob(name, &bytes, &size);
}

UINT CXTPPropExchange::Read(const char* name, void* buffer, UINT length)
{
    // The buffer must not be null, since ExchangeBlob would then allocate one that the caller
    // never sees.
    BYTE* bytes = static_cast<BYTE*>(buffer);
    DWORD size = length;
    return ExchangeBlob(name, &bytes, &size) ? size : 0;
}

// The caller owns the enumerator and must delete it. It works on this exchange, which has to
// outlive it.
CXTPPropExchangeEnumerator* CXTPPropExchange::GetEnumerator(const char* prefix)
{
    return new CXTPPropExchangeEnumerator(this, prefix);
}

BOOL CXTPPropExchange::ExchangeObject(const char* name, CObject* object)
{
    CArchive* ar = GetArchive(name);
    if (!ar)
        return FALSE;
    BOOL ok = TRUE;
    // These three MFC exceptions become a FALSE result. Each is freed with Delete, and control
    // still reaches ReleaseArchive so that the archive is given back.
    try {
        object->Serialize(*ar);
    } catch (CArchiveException* e) {
        e->Delete();
        ok = FALSE;
    } catch (CFileException* e) {
        e->Delete();
        ok = FALSE;
    } catch (CMemoryException* e) {
        e->Delete();
        ok = FALSE;
    }
    ReleaseArchive(name, ar);
    return ok;
}

POSITION CXTPPropExchangeEnumerator::GetPosition(DWORD count, BOOL useCountFunctions)
{
    m_count = count;
    if (!m_exchange)
        return nullptr;
    // Without the count functions the count goes straight through the "Count" value; otherwise
    // ReadCount or WriteCount handles it. On loading, the stored count replaces the one passed in.
    if (!useCountFunctions) {
        int value = static_cast<int>(count);
        ExchangeIntDefault(m_exchange, "Count", &value, 0);
        m_count = static_cast<DWORD>(value);
    } else if (m_exchange->IsLoading()) {
        m_count = m_exchange->ReadCount();
    } else {
        m_exchange->WriteCount(count);
    }
    // Positions are indexes starting at 1, because a null position has to mean the end.
    return m_count ? reinterpret_cast<POSITION>(1) : nullptr;
}

// Needs a non-null position. With a count of 3, position 3 opens the section named prefix plus 2,
// and since 4 > 3 the position then becomes null.
CXTPPropExchange* CXTPPropExchangeEnumerator::GetNext(POSITION& pos)
{
    const UINT_PTR index = reinterpret_cast<UINT_PTR>(pos);
    char name[300];
    // A name that does not fit is cut at 299 characters.
    std::snprintf(name, sizeof(name), "%s%i", m_prefix.GetString(), static_cast<int>(index - 1));
    CXTPPropExchange* section = m_exchange->GetSection(name);
    const UINT_PTR next = index + 1;
    pos = next > m_count ? nullptr : reinterpret_cast<POSITION>(next);
    return section;
}
