// Windows: global blocks come from the process heap as they are.
#include "platform/is6/is6FilesInternal.h"

void is6::AdviseLargeBlock(void*, size_t) {}
