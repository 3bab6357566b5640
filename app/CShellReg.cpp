// The exchange file: mark, title, the entries, and a closing zero.
#include "app/CShellReg.h"

#include "platform/base/ArchiveFile.h"

#include <memory>

// Owns heap records through an array of untyped pointers and writes them to an archive. The
// destructor frees them through RemoveAll, which casts each back to ShellRegEntry so that its
// strings are destroyed too.
CShellReg::~CShellReg()
{
    RemoveAll();
}

void CShellReg::RemoveAll()
{
    for (INT_PTR i = 0; i < Entries.GetSize(); ++i)
        delete static_cast<ShellRegEntry*>(Entries.GetAt(i));
    Entries.RemoveAll();
}

void CShellReg::AddPair(CString key, CString value)
{
    auto entry = std::make_unique<ShellRegEntry>();
    entry->Key = key.MakeUpper();
    entry->Value = value;
    // The unique_ptr keeps ownership until Add has returned, so the record is freed if Add throws.
    Entries.Add(entry.get());
    entry.release();
}

BOOL CShellReg::Save(const char* path) const
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    return ArchiveFile(file, CArchive::store, [this](CArchive& ar) {
        // The count precedes the entries, which tells a reader how many follow.
        ar << int32_t(kShellRegMark) << CString(kShellRegTitle) << int32_t(Entries.GetSize());
        for (INT_PTR i = 0; i < Entries.GetSize(); ++i) {
            const auto* entry = static_cast<const ShellRegEntry*>(Entries.GetAt(i));
            ar << entry->Key << entry->Value << entry->Number << int32_t(entry->Integer);
        }
        ar << int32_t(0);
    });
}
