/*
 * Reads the system's menu font and returns it with the caller's height and optional weight.
 */
#include "ui/controls/KitFonts.h"

LOGFONTA MenuLogFont(int height, int weight)
{
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = 340;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0);
    ncm.lfMenuFont.lfHeight = height;
    if (weight >= 0)
        ncm.lfMenuFont.lfWeight = weight;
    return ncm.lfMenuFont;
}
