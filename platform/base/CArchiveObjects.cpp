// The archive's object and class tags and its object map.
#include "platform/base/CArchive.h"

#include "platform/base/CObject.h"

#include <new>

namespace {

// 16-bit tags: 0 null, 0xFFFF a new class follows, 0x8000 | index an earlier class, a plain
// index an earlier object; 0x7FFF announces a 32-bit tag (bit 31 marks a class).
constexpr WORD kNullTag = 0;
// Bit 15 is set here too, so ReadClass decodes this tag as a class and has to compare the raw tag
// before it takes the rest for an index.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;

}  // namespace

void CArchive::CheckMapRoom() const
{
    if (m_mapCount >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
}

DWORD CArchive::NextIndex()
{
    CheckMapRoom();
    return m_mapCount++;
}

void CArchive::WriteIndex(DWORD index, DWORD bigFlag)
{
    // The short form stops below 0x7FFF: that value announces the long form, and with the class
    // bit added it would equal 0xFFFF. Class 5 goes out as 0x8005, object 40000 as 0x7FFF followed
    // by 0x00009C40.
    if (index < kBigObjectTag) {
        *this << static_cast<WORD>(index | (bigFlag ? kClassTag : 0));
    } else {
        *this << kBigObjectTag;
        *this << static_cast<DWORD>(index | bigFlag);
    }
}

void CArchive::MapObject(const CObject* object)
{
    if (IsStoring()) {
        // NextIndex is evaluated before the map entry is made, so a full map throws without
        // leaving an entry at index 0.
        if (object && !m_storeMap.count(object))
            m_storeMap[object] = NextIndex();
        return;
    }
    // Slot 0 is a placeholder that keeps index 0 meaning null, so real entries start at 1.
    if (m_loadArray.empty())
        m_loadArray.push_back({nullptr, false, 0});
    CheckMapRoom();
    m_loadArray.push_back({const_cast<CObject*>(object), false, 0});
    ++m_mapCount;
}

UINT CArchive::GetObjectSchema()
{
    // Good for one use: the schema is replaced by -1, so a second call from the same Serialize
    // gets no version.
    UINT schema = m_schema;
    m_schema = static_cast<UINT>(-1);
    return schema;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    if (!cls || cls->m_wSchema == 0xFFFF)
        Throw(CArchiveException::badClass);
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        WriteIndex(it->second, kBigClassTag);
        return;
    }
    *this << kNewClassTag;
    cls->Store(*this);
    // Numbered after Store, just as ReadClass adds its slot after Load; changing the order on one
    // side alone would shift the later indexes.
    m_storeMap[cls] = NextIndex();
}

// Returns a class, or null with *objectTag set when the stream holds an object index or the null
// tag. A caller that passes no objectTag accepts classes only.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
    if (m_loadArray.empty())
        m_loadArray.push_back({nullptr, false, 0});
    WORD tag;
    *this >> tag;
    DWORD obTag;
    // Both forms end up as one 32-bit tag: 0x8005 becomes 0x80000005, and 0x0005 stays 5.
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    if (!(obTag & kBigClassTag)) {
        if (!objectTag)
            Throw(CArchiveException::badClass);
        *objectTag = obTag;
        return nullptr;
    }
    CRuntimeClass* cls;
    UINT stored;
    if (tag == kNewClassTag) {
        cls = CRuntimeClass::Load(*this, &stored);
        if (!cls)
            Throw(CArchiveException::badClass);
        // A class without VERSIONABLE_SCHEMA needs an exact match; with it, any stored number
        // passes and Serialize has to deal with the difference.
        if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != stored &&
            !(cls->m_wSchema & VERSIONABLE_SCHEMA))
            Throw(CArchiveException::badSchema);
        CheckMapRoom();
        m_loadArray.push_back({cls, true, stored});
        ++m_mapCount;
    } else {
        DWORD index = obTag & ~kBigClassTag;
        // An index past the map, or one naming an object, is corrupt data.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
            Throw(CArchiveException::badIndex);
        cls = static_cast<CRuntimeClass*>(m_loadArray[index].item);
        stored = m_loadArray[index].schema;
    }
    if (requested && !cls->IsDerivedFrom(requested))
        Throw(CArchiveException::badClass);
    if (schema)
        *schema = stored;
    return cls;
}

void CArchive::SerializeClass(const CRuntimeClass* cls)
{
    if (IsStoring())
        WriteClass(cls);
    else
        ReadClass(cls, &m_schema);
}

void CArchive::WriteObject(const CObject* object)
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        WriteIndex(it->second, 0);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Mapped before Serialize runs, so a cycle leading back to this object writes its index
    // instead of recursing for ever.
    m_storeMap[object] = NextIndex();
    const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* cls = ReadClass(requested, &schema, &obTag);
    if (!cls) {
        if (obTag == 0)
            return nullptr;
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            Throw(CArchiveException::badIndex);
        CObject* object = static_cast<CObject*>(m_loadArray[obTag].item);
        if (!object || (requested && !object->IsKindOf(requested)))
            Throw(CArchiveException::badClass);
        return object;
    }
    if (!cls->m_pfnCreateObject)
        Throw(CArchiveException::badClass);
    CObject* object = cls->CreateObject();
    if (!object)
        AfxThrowMemoryException();
    // The slot the object is about to take. In a fresh archive the first class gets 1 and its
    // object 2. MapObject runs before Serialize so that references back to the object can find it.
    size_t slot = m_loadArray.size();
    try {
        MapObject(object);
        // Nested reads reset m_schema to -1, so Serialize has to call GetObjectSchema before it
        // reads further objects.
        m_schema = schema;
        object->Serialize(*this);
    } catch (...) {
        // The half-read object goes; later references to its index find null.
        if (slot < m_loadArray.size())
            m_loadArray[slot].item = nullptr;
        delete object;
        throw;
    }
    m_schema = static_cast<UINT>(-1);
    return object;
}
