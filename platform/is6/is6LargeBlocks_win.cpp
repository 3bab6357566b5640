// Windows: global blocks come from the process heap as they are.
#include "is6FilesInternal.h"

void is6::AdviseLargeBlock(void*, size_t) {}
