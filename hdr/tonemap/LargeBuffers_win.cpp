// Windows: the heap's own large allocations are used as they come.
#include "hdr/tonemap/ToneMapBodiesInternal.h"

void tonemap::AdviseLargeBuffer(void*, size_t) {}
