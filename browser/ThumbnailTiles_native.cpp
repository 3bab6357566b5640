// Natively there is no text drawing; tiles keep their colours and lines.
#include "browser/ThumbnailCache.h"

void DrawTileText(CISImageEx&, const char*, int, int) {}
