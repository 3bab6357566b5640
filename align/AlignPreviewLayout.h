// Geometry of the alignment preview's painting: where the reference lies in the window, the
// black bands outside it, the rotation-centre cross and the mean-difference text.
#pragma once

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

#include <vector>

constexpr int kCrossHalfLength = 15;
constexpr int kCrossHalfThickness = 1;

// The reference's extent in window coordinates for a display of displayWidth x displayHeight
// showing the crop position (shownX, shownY) of a reference of referenceWidth x referenceHeight.
CRect ReferenceExtent(int displayWidth, int displayHeight, int shownX, int shownY,
                      int referenceWidth, int referenceHeight);

// The parts of a clientWidth x clientHeight window outside the extent: left and right bands,
// then full-width bands above and below. Empty bands are left out.
std::vector<CRect> OutsideBands(const CRect& extent, int clientWidth, int clientHeight);

// The two bars of the cross (right and bottom edges exclusive) around the marker.
void MarkerCross(int displayWidth, int displayHeight, int markerX, int markerY, int shownX,
                 int shownY, CRect& vertical, CRect& horizontal);

// " %.3f" of a positive mean difference, else nothing.
CString MeanDifferenceText(float meanDifference);

// The crop position a drag asks for: the picture follows the mouse.
CPoint DragCropFor(const CPoint& startCrop, const CPoint& startPoint, const CPoint& mouse);
