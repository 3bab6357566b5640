// The rectangle arithmetic of the drag-and-dock context: following the mouse, the nearest edge
// to dock at and the shape of the attach frame.
#pragma once

#include "WinTypes.h"

// Moves rect by the least offset that brings point inside; the right and bottom edges count
// as inside.
void XTPAdjustRectangle(RECT& rect, POINT point);

// The side (0 left, 1 right, 2 top, 3 bottom) whose edge of rect is nearest to point and
// closer than 20 pixels, or -1. Inside: the point lies in rect; outside: within 20 pixels
// around it, beyond the edge. Ties keep the earlier of top, bottom, left, right.
int XTPNearestDockingEdge(const RECT& rect, POINT point, bool inside);

// How far the attach frame's tab reaches below its main part.
int XTPAttachTabHeight(const RECT& rect);

// The attach frame's main part and tab.
void XTPAttachFrameParts(const RECT& rect, RECT& main, RECT& tab);

// A floating rectangle above the screen's top comes down to top 0.
void XTPClampFloatingTop(RECT& rect);
