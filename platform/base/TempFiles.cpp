// Unique temporary names: a per-process random part and a counter, created exclusively.
#include "platform/base/TempFiles.h"

#include <atomic>
#include <cstdio>
#include <random>

CString CreateUniqueTempFile(const CString& folder, const char* stem)
{
    // Made once, on the first call, and shared by later ones; two calls in a process differ by the
    // counter alone.
    static const unsigned long long kProcessPart = [] {
        std::random_device rd;
        return (static_cast<unsigned long long>(rd()) << 32) ^ rd();
    }();
    static std::atomic<unsigned> counter{0};
    // Each attempt takes a new counter value, so a name already taken is passed over; a folder
    // that refuses the file fails all 16.
    for (int attempt = 0; attempt < 16; ++attempt) {
        CString path;
        path.Format("%s%s-%llx-%x.tmp", folder.GetString(), stem, kProcessPart,
                    counter.fetch_add(1));
        if (CreateFileExclusive(path))
            return path;
    }
    return CString();
}

ReplacingFile::ReplacingFile(const char* target) : m_target(target ? target : "")
{
    if (m_target.IsEmpty())
        return;
    int cut = -1;
    // For "a/b.png" cut ends as 1, giving "a/" and "b.png"; with no separator it stays -1 and the
    // folder is empty.
    for (int i = 0; i < m_target.GetLength(); ++i)
        if (m_target[i] == '/' || m_target[i] == '\\')
            cut = i;
    // Same folder as the target: the final move is then a rename within one volume.
    const CString folder = m_target.Left(cut + 1);
    const CString name = m_target.Mid(cut + 1);
    if (!name.IsEmpty())
        m_temp = CreateUniqueTempFile(folder, name + ".");
}

ReplacingFile::~ReplacingFile()
{
    // A failed Commit leaves m_committed false, so its temporary is removed here too.
    if (!m_committed && !m_temp.IsEmpty())
        std::remove(m_temp);
}

bool ReplacingFile::Commit()
{
    if (m_temp.IsEmpty() || m_committed)
        return false;
    m_committed = MoveFileOver(m_temp, m_target);
    return m_committed;
}
