// Temporary files of the image objects: the system's temporary folder and names no other
// thread or process uses at the same time.
#pragma once

#include "platform/base/CString.h"

// The temporary folder with its trailing separator; false when the system gives none.
bool GetTempFolder(CString& folder);

// folder + stem + a unique part + ".tmp"; the file is created empty so no one else takes the
// name. Empty on failure.
CString CreateUniqueTempFile(const CString& folder, const char* stem);

// Creates path, failing when it exists already (the per-build half).
bool CreateFileExclusive(const char* path);

// Moves from over to, replacing a file standing there (the per-build half).
bool MoveFileOver(const char* from, const char* to);

// A file written through a temporary beside its target, so that a failed or cut-short write never
// touches the file already standing there:
//     ReplacingFile out(path);
//     if (out.TempPath().IsEmpty() || !Write(out.TempPath()) || !out.Commit()) return failure;
// The temporary is removed unless Commit succeeds.
class ReplacingFile {
public:
    explicit ReplacingFile(const char* target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Empty when no temporary could be made in the target's folder (missing or refused).
    const CString& TempPath() const { return m_temp; }
    // Moves the complete temporary over the target; false leaves the target as it was.
    bool Commit();

private:
    CString m_target;
    CString m_temp;
    bool m_committed = false;
};
