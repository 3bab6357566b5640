// Windows: the heap's own large allocations are used as they come.
#include "ToneMapBodiesInternal.h"

void tonemap::AdviseLargeBuffer(void*, size_t) {}
