// Windows has no per-process file-size limit: the full-disk tests skip there.
#include "tests/support/FileSizeLimit.h"

ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t) {}

ScopedFileSizeLimit::~ScopedFileSizeLimit() = default;
