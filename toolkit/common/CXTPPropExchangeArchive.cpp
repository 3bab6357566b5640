// The exchange over a framework archive: values in sequence, names ignored.
#include "toolkit/common/CXTPPropExchange.h"

#include <cstdlib>
#include <cstring>

// Carries each value through the CArchive at its current position and takes the direction from the
// archive itself. Names and defaults are ignored, so storing and loading must make the same calls
// with the same types in the same order. Sections are further exchanges over the same archive, and
// their values lie inline among the parent's. Damaged or short data mostly surfaces as an archive
// exception rather than as a FALSE result.
CXTPPropExchangeArchive::CXTPPropExchangeArchive(CArchive& archive) : m_ar(archive)
{
    m_loading = archive.IsLoading();
}

namespace {

template <class T> void Exchange(CArchive& ar, void* value)
{
    if (ar.IsStoring())
        ar << *static_cast<T*>(value);
    else
        ar >> *static_cast<T*>(value);
}

// Rectangles and sizes travel as raw bytes; a short read is the end of the file.
void ExchangeRaw(CArchive& ar, void* value, UINT bytes)
{
    if (ar.IsStoring()) {
        ar.Write(value, bytes);
        return;
    }
    // Sixteen bytes hold the larger of the two types, a RECT. Reading into the buffer first leaves
    // the caller's value unchanged when the data runs short.
    BYTE buffer[16] = {};
    if (ar.Read(buffer, bytes) != bytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::memcpy(value, buffer, bytes);
}

}  // namespace

BOOL CXTPPropExchangeArchive::ExchangeProp(const char*, WORD type, void* value, const void*)
{
    OnBeforeExchange();
    switch (type) {
    case kPropShort: Exchange<SHORT>(m_ar, value); break;
    case kPropLong: Exchange<LONG>(m_ar, value); break;
    case kPropFloat: Exchange<float>(m_ar, value); break;
    case kPropDouble: Exchange<double>(m_ar, value); break;
    case kPropCurrency:
        // The 8-byte value travels as two 32-bit halves, the one at the lower address first.
        Exchange<DWORD>(m_ar, value);
        Exchange<DWORD>(m_ar, static_cast<DWORD*>(value) + 1);
        break;
    case kPropString:
    case kPropText: Exchange<CString>(m_ar, value); break;
    case kPropBool: Exchange<LONG>(m_ar, value); break;
    case kPropByte: Exchange<BYTE>(m_ar, value); break;
    case kPropRect: ExchangeRaw(m_ar, value, 16); break;
    case kPropSize: ExchangeRaw(m_ar, value, 8); break;
    default: break;
    }
    return TRUE;
}

BOOL CXTPPropExchangeArchive::ExchangeBlob(const char*, BYTE** data, DWORD* size)
{
    OnBeforeExchange();
    if (IsStoring()) {
        m_ar.WriteCount(*size);
        if (*size)
            m_ar.Write(*data, *size);
        return TRUE;
    }
    const ULONGLONG count = m_ar.ReadCount();
    // The count can be 64 bits wide but is narrowed to 32 below; without this test 0x100000000
    // would turn into 0.
    if (count > 0xFFFFFFFFull)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // A size past the archive's end is refused before anything is allocated.
    m_ar.CheckAvailable(count);
    // An empty blob still allocates one byte, since malloc(0) may return null and would look like
    // a failure.
    if (!*data) {
        *data = static_cast<BYTE*>(std::malloc(count ? static_cast<size_t>(count) : 1));
        if (!*data)
            return FALSE;
        *size = static_cast<DWORD>(count);
    } else if (*size < count) {
        return FALSE;
    }
    return m_ar.Read(*data, static_cast<UINT>(count)) == count;
}

BOOL CXTPPropExchangeArchive::ExchangeClass(const char*, CRuntimeClass*& cls,
                                            CRuntimeClass* baseClass)
{
    OnBeforeExchange();
    if (IsStoring()) {
        m_ar.WriteClass(cls);
        return TRUE;
    }
    UINT schema = m_schema;
    cls = m_ar.ReadClass(baseClass, &schema);
    // The schema read along with the class replaces the current one, so what is loaded next
    // through this exchange sees the version the data was stored with.
    m_schema = schema;
    return cls != nullptr;
}

BOOL CXTPPropExchangeArchive::ExchangeObjectInstance(CObject*& object, CRuntimeClass* baseClass)
{
    if (!CXTPPropExchange::ExchangeObjectInstance(object, baseClass))
        return FALSE;
    // Enters the object in the archive's map so that later references to it can be resolved. This
    // happens in both directions, which keeps the map's numbering the same when storing and
    // loading.
    m_ar.MapObject(object);
    return TRUE;
}

CXTPPropExchange* CXTPPropExchangeArchive::GetSection(const char*)
{
    // No name or marker is written for a section, so opening one does not move the archive's
    // position.
    auto* section = new CXTPPropExchangeArchive(m_ar);
    InitSection(section);
    return section;
}

void CXTPPropExchangeArchive::WriteCount(DWORD count)
{
    m_ar.WriteCount(count);
}

DWORD CXTPPropExchangeArchive::ReadCount()
{
    return static_cast<DWORD>(m_ar.ReadCount());
}

void CXTPPropExchangeArchive::Write(const char*, const void* data, UINT length)
{
    m_ar.Write(data, length);
}

UINT CXTPPropExchangeArchive::Read(const char*, void* buffer, UINT length)
{
    return m_ar.Read(buffer, length);
}
