// The classic drop shadows without windows: darkness of each pixel, where a strip goes, how it
// joins its neighbour and which part of it stays visible.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"

// Darkness 0-255 of pixel (x, y) of a strip w x h, counted from the popup's edge.
int XTShadowDarkness(BOOL bottom, int x, int y, int w, int h);
// The strip beside an owner rectangle; empty for an empty owner.
CRect XTShadowStripRect(BOOL bottom, const RECT& owner, int depth);
// This strip moved to join a neighbour of the other orientation (unchanged when it does not
// touch it).
CRect XTShadowJoin(BOOL bottom, const RECT& mine, const RECT& other);
// The part of a window (screen rectangle) that the exclude rectangle (screen) covers, in window
// coordinates; FALSE when they do not meet.
BOOL XTShadowCutOut(const RECT& window, const RECT& exclude, CRect& cut);
