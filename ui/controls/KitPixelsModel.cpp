/*
 * Paints the two-tone background that shows behind bitmap content, switching tone by counting
 * pixels along rows and columns.
 */
#include "ui/controls/KitPixelsModel.h"

void FillKitCheckerboard(BYTE* bits, int width, int height, const BYTE light[3], const BYTE dark[3])
{
    if (!bits || width <= 0 || height <= 0)
        return;
    const int s = width / 8;
    bool rowLight = true;
    int rowCounter = 0;
    for (int j = 0; j < height; ++j) {
        if (++rowCounter > s) {
            rowLight = !rowLight;
            rowCounter = 0;
        }
        bool isLight = rowLight;
        int colCounter = 0;
        for (int x = 0; x < width; ++x) {
            // Resetting to 0 after the switch makes later squares one pixel longer: at width 80,
            // tones change at columns 10, 21 and 32.
            if (++colCounter > s) {
                isLight = !isLight;
                colCounter = 0;
            }
            const BYTE* c = isLight ? light : dark;
            BYTE* p = KitPixel(bits, width, x, j);
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
}
