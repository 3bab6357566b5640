// The main view's document-side rules: which dropped files become inputs, what an item dropped
// from a list does, and when the zoom commands act.
#pragma once

#include "platform/base/CString.h"

#include <vector>

class CZELIMDoc;

// Any drop marks the project modified; the accepted paths replace the pending files and, in
// step 0, the Files pane is told to add them. Returns the number accepted.
int TakeDroppedFiles(CZELIMDoc& doc, const std::vector<CString>& paths);
// An item dragged out of a list and released over the view: in step 4 the effect pane adds its
// chosen effect as the top layer. The answer is always 1.
int TakeDroppedItem(CZELIMDoc& doc);
// Zoom commands act in step 4, and in step 2 while the ghost-mask editor exists.
bool ZoomCommandsEnabled(const CZELIMDoc& doc);
