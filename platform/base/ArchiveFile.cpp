#include "platform/base/ArchiveFile.h"

bool ArchiveFile(CFile& file, UINT mode, const std::function<void(CArchive&)>& body)
{
    try {
        CArchive ar(&file, mode | CArchive::bNoFlushOnDelete, CArchive::kDefaultBufferSize);
        body(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // A short file, or a write that did not finish (a full disk).
        file.Abort();
        e->Delete();
        return false;
    }
    return true;
}
