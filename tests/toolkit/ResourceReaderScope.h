// Resources the icon store reads, supplied by the test instead of the program's module.
#pragma once

#include "toolkit/common/CXTPImageManager.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

// While it lives the store's resource reader answers from Resources(), by (type, ID), and
// nothing else; the old reader comes back and the resources are forgotten when it goes.
class ResourceReaderScope {
public:
    using Bytes = std::vector<BYTE>;

    ResourceReaderScope() : m_old(XTPSetResourceDataReader(Read)) {}
    ~ResourceReaderScope()
    {
        XTPSetResourceDataReader(m_old);
        Resources().clear();
    }
    ResourceReaderScope(const ResourceReaderScope&) = delete;
    ResourceReaderScope& operator=(const ResourceReaderScope&) = delete;

    static std::map<std::pair<UINT_PTR, UINT>, Bytes>& Resources()
    {
        static std::map<std::pair<UINT_PTR, UINT>, Bytes> resources;
        return resources;
    }

    // A toolbar layout (type 241): version 1, the image size, the count, the command IDs.
    static Bytes ToolBarLayout(std::vector<WORD> ids, WORD cx, WORD cy)
    {
        std::vector<WORD> words = {1, cx, cy, static_cast<WORD>(ids.size())};
        words.insert(words.end(), ids.begin(), ids.end());
        Bytes bytes(words.size() * 2);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    }

private:
    static BOOL Read(UINT id, LPCSTR type, const void** data, DWORD* size)
    {
        auto it = Resources().find({reinterpret_cast<UINT_PTR>(type), id});
        if (it == Resources().end())
            return FALSE;
        *data = it->second.data();
        *size = static_cast<DWORD>(it->second.size());
        return TRUE;
    }

    XTPResourceDataReader m_old;
};
