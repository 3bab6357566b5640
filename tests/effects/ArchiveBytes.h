// Test helpers: an object's archive form as bytes, and loading an object from bytes.
#pragma once

#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include <vector>

template <typename T>
std::vector<BYTE> StoreToBytes(T& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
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
