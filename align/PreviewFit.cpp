/*
 * Fits a picture into a box by trying the full width first, then the full height.
 */
#include "align/PreviewFit.h"

bool FitPreviewSize(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight, int& width,
                    int& height)
{
    width = height = 0;
    if (sourceWidth <= 0 || sourceHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return false;
    const double ratio = double(sourceHeight) / sourceWidth;
    int c = boxWidth;
    int e = static_cast<int>(c * ratio);
    if (e > boxHeight) {
        e = boxHeight;
        c = static_cast<int>(boxHeight / ratio);
    }
    // Truncation can leave a side at 0: 1000 x 1 in a 100 x 100 box gives 100 x 0.
    if (c <= 0 || e <= 0)
        return false;
    width = c;
    height = e;
    return true;
}
