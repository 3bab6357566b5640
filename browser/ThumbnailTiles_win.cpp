// Tile texts drawn by the imaging library's text drawing.
#include "browser/ThumbnailCache.h"

void DrawTileText(CISImageEx& tile, const char* text, int x, int y)
{
    tile.DrawText(text, "Arial", 12, x, y, RGB(255, 255, 255));
}
