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
