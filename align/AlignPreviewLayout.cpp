/*
 * Works out the rectangles, text and crop position that painting and dragging need, from the
 * arguments alone and without any stored state. ReferenceExtent places the reference in the
 * window, and OutsideBands takes such a rectangle to find the area around it. The crop position
 * counts from the reference's centre, so it is subtracted wherever a place in the window is
 * wanted.
 */
#include "align/AlignPreviewLayout.h"

#include <cstdio>

CRect ReferenceExtent(int displayWidth, int displayHeight, int shownX, int shownY,
                      int referenceWidth, int referenceHeight)
{
    // A display width of 800, shownX 100 and a reference width of 4000 give 400 - 100 - 2000 =
    // -1700, so reference column 1700 lies at the window's left edge.
    const int left = displayWidth / 2 - shownX - referenceWidth / 2;
    const int top = displayHeight / 2 - shownY - referenceHeight / 2;
    return CRect(left, top, left + referenceWidth, top + referenceHeight);
}

std::vector<CRect> OutsideBands(const CRect& extent, int clientWidth, int clientHeight)
{
    std::vector<CRect> bands;
    if (extent.left > 0)
        bands.emplace_back(0, 0, extent.left, clientHeight);
    if (extent.right < clientWidth)
        bands.emplace_back(extent.right, 0, clientWidth, clientHeight);
    // These bands span the full width and overlap the side bands in the corners, which is harmless
    // for a plain fill.
    if (extent.top > 0)
        bands.emplace_back(0, 0, clientWidth, extent.top);
    if (extent.bottom < clientHeight)
        bands.emplace_back(0, extent.bottom, clientWidth, clientHeight);
    return bands;
}

void MarkerCross(int displayWidth, int displayHeight, int markerX, int markerY, int shownX,
                 int shownY, CRect& vertical, CRect& horizontal)
{
    const int mx = displayWidth / 2 + markerX - shownX;
    const int my = displayHeight / 2 + markerY - shownY;
    vertical = CRect(mx - kCrossHalfThickness, my - kCrossHalfLength, mx + kCrossHalfThickness,
                     my + kCrossHalfLength);
    horizontal = CRect(mx - kCrossHalfLength, my - kCrossHalfThickness, mx + kCrossHalfLength,
                       my + kCrossHalfThickness);
}

CString MeanDifferenceText(float meanDifference)
{
    // The negated test also sends a NaN to the empty text.
    if (!(meanDifference > 0.0f))
        return CString();
    char text[64];
    std::snprintf(text, sizeof text, " %.3f", meanDifference);
    return CString(text);
}

CPoint DragCropFor(const CPoint& startCrop, const CPoint& startPoint, const CPoint& mouse)
{
    // Moving the mouse 30 to the right lowers the crop's x by 30, which shifts the view left and
    // the picture right.
    return CPoint(startCrop.x + startPoint.x - mouse.x, startCrop.y + startPoint.y - mouse.y);
}
