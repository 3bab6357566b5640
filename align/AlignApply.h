// Rendering every exposure's alignment at full working size when the editor hands over.
#pragma once

#include "align/AlignEditorState.h"
#include "align/IAlignEditorHooks.h"

// The alignment of every record except the reference rendered at full size. needNewHDR is the
// document's flag, set to 1.
int ApplyAlignment8(AlignEditorState& state, const SourceImage* reference, SourceImage* exposure);
int ApplyAlignment16(AlignEditorState& state, const SourceImage* reference,
                     SourceImage* exposure);
void ApplyAlignmentToAll(AlignEditorState& state, IAlignEditorHooks& hooks, int* needNewHDR);
