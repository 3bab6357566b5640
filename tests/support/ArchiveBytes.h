// Test helpers: what an archive writer stores, as bytes, and loading an object from bytes.
#pragma once

#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include <functional>
#include <vector>

// The bytes write() stores through a closed archive.
inline std::vector<BYTE> StoreWith(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

template <typename T>
std::vector<BYTE> StoreToBytes(T& object)
{
    return StoreWith([&](CArchive& ar) { object.Serialize(ar); });
}

// Returns false when loading raised an archive exception.
template <typename T>
bool LoadFromBytes(T& object, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}
