// The alignment editor's keyboard and jump rules and its picture while the user drags.
#pragma once

#include "WinTypes.h"

struct AlignEditorState;

enum class NudgeKey { Left, Right, Up, Down };

// Arrow-key nudge of the current alignment: Shift turns Left and Right into a 0.1-degree turn
// (Up and Down ignore it), Ctrl moves by 10, else by 1. Marks the alignment changed. False
// (nothing changed) before an image is selected.
bool NudgeAlignment(AlignEditorState& state, NudgeKey key, bool shift, bool ctrl);

enum class JumpTarget { Center, LeftTop, RightTop, LeftBottom, RightBottom };

// The crop position that shows a corner (or the centre) of a w x h reference in a W x H display.
void JumpCropPosition(JumpTarget target, int displayWidth, int displayHeight, int referenceWidth,
                      int referenceHeight, int& cropX, int& cropY);

// The picture while dragging: the reference crop alone, with the current image's full-strength
// ghost-mask pixels tinted red. display is CropWidth x CropHeight x 3.
void DragFramePicture(const AlignEditorState& state, BYTE* display);
