// The dock bar's arithmetic over plain values: laying out the rows of toolbars along a dock
// bar, and the bar array in which a null ends a row (inserting, removing, stretched bars).
// Pure: no window. Along the row is x, across it y; vertical dock bars transpose.
#pragma once

#include "WinTypes.h"
#include "platform/base/CSize.h"

#include <functional>
#include <vector>

// One toolbar of a row, in the row's list order.
struct XTPDockRowBar {
    int preferred = 0;  // preferred start along the row
    BOOL canHide = FALSE;  // may shrink by hiding controls
};

// Where a bar ended up.
struct XTPDockRowPlace {
    int left = 0;  // start along
    int length = 0;  // extent along it was laid out for
    int across = 0;  // offset of its row from the first row's origin
    CSize size;  // its size for that length (along x across)
};

// The bar's size (along, across) for a length.
using XTPDockMeasure = std::function<CSize(int bar, int length)>;

// Lays out one row of bars for the available length; bars that do not fit go to rows behind
// it. Returns the summed thickness; places holds one entry per bar.
int XTPLayoutDockRows(const std::vector<XTPDockRowBar>& bars, int length,
                      const XTPDockMeasure& measure, std::vector<XTPDockRowPlace>& places);

// The bar array: null entries end rows; the first entry is a null.
using XTPDockBarArray = std::vector<void*>;

// Inserts bar for a point at coordinate c across the dock bar; farEdge gives a bar's far edge
// across (bottom or right) or -1 when it is not visible. Returns the index of the bar.
int XTPDockArrayInsert(XTPDockBarArray& bars, void* bar, int c,
                       const std::function<int(void*)>& farEdge);
// Appends the bar in a new last row; its index.
int XTPDockArrayAppend(XTPDockBarArray& bars, void* bar);
// The index of bar, skipping one index; -1 when absent.
int XTPDockArrayFind(const XTPDockBarArray& bars, const void* bar, int skip = -1);
// Removes the bar's entry (skipping one index); an emptied row goes too. FALSE when absent.
BOOL XTPDockArrayRemove(XTPDockBarArray& bars, const void* bar, int skip = -1);
// Gives every stretched bar a row of its own.
void XTPDockArraySeparateStretched(XTPDockBarArray& bars, const std::function<bool(void*)>& stretched);
