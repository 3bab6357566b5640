// The Effects step's rules between the layer list and the layer stack: badge texts, rows and
// stack places, clip markers and the visibility walk over clipped layers.
#pragma once

#include "platform/base/CString.h"

class CLayer;
class CLayerMaster;

// The badge of a blend mode: "%d." and three letters of its name ("18.HUE", "15.PN "); empty for
// Normal and for modes without a name.
CString LayerBadgeText(int blendMode);

// Row 0 is the top of the stack: the stack index a row of `count` rows shows.
inline int StackIndexOfRow(int count, int row) { return count - 1 - row; }

// The MoveLayer arguments for a row dragged from `sourceRow` to the boundary above
// `insertionRow` (count: the boundary below the last row).
struct LayerMove {
    int from;
    int to;
};
inline LayerMove DraggedRowMove(int count, int sourceRow, int insertionRow)
{
    return {count - sourceRow - 1, count - insertionRow};
}

// The clip marker of a layer's row. A clip flag the stack no longer allows is cleared, and so is
// a mask layer's: 1 or 2 for a mask layer over a source or other layer, 20 for a clipped layer,
// 0 otherwise.
int UpdateClipMarker(CLayerMaster& stack, CLayer& layer);

// Sets the visible flag of the layer at stackIndex and of the clipped layers directly above it,
// up to the first layer that is not clipped (empty slots are passed over).
void SetVisibleWithClippedAbove(CLayerMaster& stack, int stackIndex, int visible);

// Whether "Clip To Layer" may be used on a layer of this type.
bool LayerTypeCanClip(int type);
