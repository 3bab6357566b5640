// Unique temporary names: a per-process random part and a counter, created exclusively.
#include "image/TempFiles.h"

#include <atomic>
#include <cstdio>
#include <random>

// Joins folder and stem with nothing between them, so folder must already end in its separator,
// and tries up to 16 names.
CString CreateUniqueTempFile(const CString& folder, const char* stem)
{
    static const unsigned long long kProcessPart = [] {
        std::random_device rd;
        return (static_cast<unsigned long long>(rd()) << 32) ^ rd();
    }();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        CString path;
        path.Format("%s%s-%llx-%x.tmp", folder.GetString(), stem, kProcessPart,
                    counter.fetch_add(1));
        // A name already taken costs one attempt; the next pass draws a new counter value.
        if (CreateFileExclusive(path))
            return path;
    }
    return CString();
}
