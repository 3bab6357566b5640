// The exchange over the registry: a key per section, a typed value per name.
#include "toolkit/common/CXTPPropExchange.h"

#include "toolkit/common/XTPRegistryStore.h"
#include "platform/base/CMemFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives the byte count for raw copies and comparisons. The string types give 0 because they are
// CString objects and must be handled before any raw copy.
UINT TypeSize(WORD type)
{
    switch (type) {
    case kPropShort: return 2;
    case kPropLong:
    case kPropFloat:
    case kPropBool: return 4;
    case kPropDouble:
    case kPropCurrency:
    case kPropSize: return 8;
    case kPropByte: return 1;
    case kPropRect: return 16;
    default: return 0;
    }
}

bool IsText(WORD type)
{
    return type == kPropString || type == kPropText;
}

// The two string types differ in what the default points at, so each has its own comparison. Other
// types compare byte by byte; a double of -0.0 therefore differs from a default of 0.0 and is
// stored.
bool EqualsDefault(WORD type, const void* value, const void* defaultValue)
{
    if (value == defaultValue)
        return true;
    if (type == kPropString)
        return *static_cast<const CString*>(value) == *static_cast<const CString*>(defaultValue);
    if (type == kPropText)
        return *static_cast<const CString*>(value) == static_cast<const char*>(defaultValue);
    return std::memcmp(value, defaultValue, TypeSize(type)) == 0;
}

// The value's text up to its terminator or its stored length, whichever comes first.
CString TextOf(const std::vector<BYTE>& data)
{
    // Registry text need not end in a terminator, so the size test keeps the scan inside the data.
    size_t length = 0;
    while (length < data.size() && data[length])
        ++length;
    return CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(length));
}

}  // namespace

// The member order matters: destruction runs in reverse, so the archive goes before the file it
// uses, and the file before the bytes it may be attached to.
struct CXTPPropExchangeRegistry::ArchiveHold {
    std::vector<BYTE> bytes;
    CMemFile file;
    std::unique_ptr<CArchive> archive;
    explicit ArchiveHold(UINT grow) : file(grow) {}
};

// No key is opened here; that waits for OnBeforeExchange.
CXTPPropExchangeRegistry::CXTPPropExchangeRegistry(BOOL loading, HKEY parent,
                                                   const char* sectionPath)
    : m_parentKey(parent), m_sectionPath(sectionPath)
{
    m_loading = loading;
}

CXTPPropExchangeRegistry::~CXTPPropExchangeRegistry()
{
    // An archive that was not given back through ReleaseArchive is dropped here, and its contents
    // do not reach the registry.
    m_archives.clear();
    XTPRegCloseKey(m_sectionKey);
}

BOOL CXTPPropExchangeRegistry::OnBeforeExchange()
{
    // A section made from a parent whose key did not open gets a null parent key. It then loads
    // defaults and refuses to store, and so do the sections below it.
    if (!m_parentKey)
        return FALSE;
    if (!m_prepared) {
        // Set before the attempt, so a key that fails to open is not tried again for each value.
        // EmptySection clears the flag.
        m_prepared = TRUE;
        m_sectionKey =
            XTPRegCreateKey(m_parentKey, m_sectionPath, IsLoading() ? kXTPKeyRead : kXTPKeyWrite);
    }
    return m_sectionKey != nullptr;
}

BOOL CXTPPropExchangeRegistry::ApplyDefault(WORD type, void* value, const void* defaultValue)
{
    if (!defaultValue || !m_useDefaults)
        return FALSE;
    // The branches follow EqualsDefault in how they read the default. The last one skips the copy
    // when the caller passes the variable itself as its default, because memcpy must not be given
    // overlapping memory.
    if (type == kPropString)
        *static_cast<CString*>(value) = *static_cast<const CString*>(defaultValue);
    else if (type == kPropText)
        *static_cast<CString*>(value) = static_cast<const char*>(defaultValue);
    else if (value != defaultValue)
        std::memcpy(value, defaultValue, TypeSize(type));
    return TRUE;
}

BOOL CXTPPropExchangeRegistry::ExchangeProp(const char* name, WORD type, void* value,
                                            const void* defaultValue)
{
    if (IsStoring()) {
        if (!OnBeforeExchange())
            return FALSE;
        // A value equal to its default is removed rather than written. If 5 was saved earlier and
        // the value is now the default 3, leaving the old entry would bring 5 back on the next
        // load. After EmptySection the old entries have been dropped with the tree, so the
        // deletion is skipped.
        if (defaultValue && EqualsDefault(type, value, defaultValue)) {
            if (!m_emptied)
                XTPRegDeleteValue(m_sectionKey, name);
            return TRUE;
        }
        // Large enough for a rectangle: four numbers of up to 11 characters and three separators
        // of 2 make 50, plus the terminator.
        char text[64];
        switch (type) {
        case kPropShort:
        case kPropLong:
        case kPropBool:
        case kPropByte:
            // The size is that of the type, not always 4: a kPropByte passes 1 byte and a
            // kPropShort 2. The loading side accepts these shorter lengths.
            return XTPRegSetValue(m_sectionKey, name, kXTPRegDword, value, TypeSize(type));
        case kPropFloat:
        case kPropDouble:
            return XTPRegSetValue(m_sectionKey, name, kXTPRegBinary, value, TypeSize(type));
        case kPropString:
        case kPropText: {
            const CString& s = *static_cast<const CString*>(value);
            // The length counts the terminator, as is usual for registry text.
            return XTPRegSetValue(m_sectionKey, name, kXTPRegSz, s.GetString(),
                                  static_cast<DWORD>(s.GetLength() + 1));
        }
        case kPropRect: {
            const RECT& r = *static_cast<const RECT*>(value);
            // A rectangle with left 10, top 20, right 110 and bottom 70 becomes "10, 20, 110, 70",
            // the form the loading branch parses.
            std::snprintf(text, sizeof(text), "%i, %i, %i, %i", static_cast<int>(r.left),
                          static_cast<int>(r.top), static_cast<int>(r.right),
                          static_cast<int>(r.bottom));
            return XTPRegSetValue(m_sectionKey, name, kXTPRegSz, text,
                                  static_cast<DWORD>(std::strlen(text) + 1));
        }
        case kPropSize: {
            const SIZE& s = *static_cast<const SIZE*>(value);
            std::snprintf(text, sizeof(text), "%i, %i", static_cast<int>(s.cx),
                          static_cast<int>(s.cy));
            return XTPRegSetValue(m_sectionKey, name, kXTPRegSz, text,
                                  static_cast<DWORD>(std::strlen(text) + 1));
        }
        default: return FALSE;
        }
    }

    // Without a key the load can still succeed through the default; the result is FALSE only when
    // there is no usable default.
    if (!OnBeforeExchange())
        return ApplyDefault(type, value, defaultValue);
    std::vector<BYTE> data;
    DWORD stored = 0;
    switch (type) {
    case kPropShort:
    case kPropLong:
    case kPropBool:
    case kPropByte: {
        // More than 4 bytes would overrun the word below, so such a value counts as missing.
        if (!XTPRegQueryValue(m_sectionKey, name, &stored, data) || data.size() > 4)
            return ApplyDefault(type, value, defaultValue);
        // A 1- or 2-byte value fills only its bytes of a zeroed word.
        BYTE word[4] = {};
        std::memcpy(word, data.data(), data.size());
        // Only the low bytes are taken, and nothing is sign-extended. A stored 300 (2C 01 00 00)
        // read as kPropByte gives 44, and a 2-byte -1 read as kPropLong gives 65535.
        std::memcpy(value, word, TypeSize(type));
        return TRUE;
    }
    case kPropString:
    case kPropText:
    case kPropRect:
    case kPropSize: {
        if (!XTPRegQueryValue(m_sectionKey, name, &stored, data))
            return ApplyDefault(type, value, defaultValue);
        const CString text = TextOf(data);
        if (IsText(type)) {
            *static_cast<CString*>(value) = text;
            return TRUE;
        }
        int n[4] = {};
        if (type == kPropSize) {
            if (std::sscanf(text, "%i, %i", &n[0], &n[1]) != 2)
                return ApplyDefault(type, value, defaultValue);
            *static_cast<SIZE*>(value) = {n[0], n[1]};
        } else {
            // All four numbers must parse before the value is assigned, so "10, 20" yields the
            // default and not a half-filled rectangle.
            if (std::sscanf(text, "%i, %i, %i, %i", &n[0], &n[1], &n[2], &n[3]) != 4)
                return ApplyDefault(type, value, defaultValue);
            *static_cast<RECT*>(value) = {n[0], n[1], n[2], n[3]};
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CXTPPropExchangeRegistry::ExchangeBlob(const char* name, BYTE** data, DWORD* size)
{
    if (!OnBeforeExchange())
        return FALSE;
    if (IsStoring())
        return XTPRegSetValue(m_sectionKey, name, kXTPRegBinary, *data, *size);
    std::vector<BYTE> stored;
    DWORD type = 0;
    if (!XTPRegQueryValue(m_sectionKey, name, &type, stored))
        return FALSE;
    // The caller's null pointer is replaced by a malloc'ed buffer, at least one byte long so that
    // an empty value does not look like a failed allocation.
    if (!*data) {
        *data = static_cast<BYTE*>(std::malloc(stored.empty() ? 1 : stored.size()));
        if (!*data)
            return FALSE;
        *size = static_cast<DWORD>(stored.size());
    } else if (*size < stored.size()) {
        return FALSE;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!stored.empty())
        std::memcpy(*data, stored.data(), stored.size());
    return TRUE;
}

CArchive* CXTPPropExchangeRegistry::GetArchive(const char* name)
{
    // When storing, the archive writes to a growing memory file and the registry is not touched
    // until ReleaseArchive. When loading, the value's bytes are fetched first and the file is laid
    // over them.
    auto hold = std::make_unique<ArchiveHold>(IsLoading() ? 0 : 1024);
    if (IsLoading()) {
        DWORD type = 0;
        if (!OnBeforeExchange() || !XTPRegQueryValue(m_sectionKey, name, &type, hold->bytes) ||
            hold->bytes.empty())
            return nullptr;
        // The file reads straight from the hold's bytes, so that vector must not change while the
        // archive is in use.
        hold->file.Attach(hold->bytes.data(), static_cast<UINT>(hold->bytes.size()));
        hold->archive = std::make_unique<CArchive>(&hold->file, CArchive::load, 4096);
    } else {
        hold->archive = std::make_unique<CArchive>(&hold->file, CArchive::store, 4096);
    }
    // Taken before the move, which leaves hold null.
    CArchive* ar = hold->archive.get();
    m_archives.push_back(std::move(hold));
    return ar;
}

void CXTPPropExchangeRegistry::ReleaseArchive(const char* name, CArchive* archive)
{
    // The archive pointer is the search key; one that is not in the list is ignored.
    for (auto it = m_archives.begin(); it != m_archives.end(); ++it) {
        ArchiveHold& hold = **it;
        if (hold.archive.get() != archive)
            continue;
        if (archive->IsStoring()) {
            try {
                // Moves what is still in the archive's 4096-byte buffer into the memory file.
                // Without it the length below would miss the tail of the data.
                archive->Flush();
                const UINT length = static_cast<UINT>(hold.file.GetLength());
                std::vector<BYTE> bytes(length);
                // Writing left the position at the end, where a read would return nothing.
                hold.file.SeekToBegin();
                hold.file.Read(bytes.data(), length);
                BYTE* p = bytes.data();
                DWORD size = length;
                ExchangeBlob(name, &p, &size);
            } catch (CException* e) {
                // The exception is freed and goes no further, so the archive is still released
                // below.
                e->Delete();
            }
        }
        // Abort lets go of the file without flushing, so destroying the archive afterwards does
        // not write to it again.
        archive->Abort();
        // This destroys the hold along with the archive and invalidates the iterator, hence the
        // immediate return.
        m_archives.erase(it);
        return;
    }
}

CXTPPropExchange* CXTPPropExchangeRegistry::GetSection(const char* name)
{
    // The child is given this section's key as its parent, so the key must be opened first. If
    // that fails, the child receives null and works without storage.
    OnBeforeExchange();
    auto* section = new CXTPPropExchangeRegistry(IsLoading(), m_sectionKey, name);
    InitSection(section);
    return section;
}

void CXTPPropExchangeRegistry::EmptySection()
{
    CXTPPropExchange::EmptySection();
    // The handle is closed before its tree is deleted. Sections obtained earlier still carry this
    // closed handle as their parent key, so get sections only after emptying.
    XTPRegCloseKey(m_sectionKey);
    m_sectionKey = nullptr;
    if (m_parentKey)
        XTPRegDeleteTree(m_parentKey, m_sectionPath);
    // Lets the next exchange create and open the key afresh.
    m_prepared = FALSE;
}
