/*
 * Turns arrow keys and jump commands into numbers and builds the picture shown during a drag,
 * working on AlignEditorState without a window. A nudge changes only the working alignment, which
 * reaches the image's record later through StoreAlignment. A jump hands the crop position back by
 * reference, so the caller has to store it and cut new crops. The drag picture reuses the
 * reference crop already cut and reads the current record's ghost mask, without composing the two
 * images.
 */
#include "align/AlignEditorRules.h"

#include "align/AlignEditorState.h"
#include "image/SourceImage.h"

#include <cstring>

bool NudgeAlignment(AlignEditorState& state, NudgeKey key, bool shift, bool ctrl)
{
    if (!state.Current)
        return false;
    const int step = ctrl ? 10 : 1;
    switch (key) {
    case NudgeKey::Left:
        // Shift is tested before the step is used, so Ctrl does not enlarge a turn.
        if (shift)
            state.RotationAngle -= 0.1;
        else
            state.OffsetX -= step;
        break;
    case NudgeKey::Right:
        if (shift)
            state.RotationAngle += 0.1;
        else
            state.OffsetX += step;
        break;
    case NudgeKey::Up: state.OffsetY -= step; break;
    case NudgeKey::Down: state.OffsetY += step; break;
    }
    state.AlignmentChanged = 1;  // leaving the step must apply the nudge
    return true;
}

void JumpCropPosition(JumpTarget target, int displayWidth, int displayHeight, int referenceWidth,
                      int referenceHeight, int& cropX, int& cropY)
{
    // An 800 wide display and a 4000 wide reference give 400 - 2000 = -1600, the crop position at
    // which CropImages starts cutting at column 0.
    const int left = displayWidth / 2 - referenceWidth / 2;
    const int top = displayHeight / 2 - referenceHeight / 2;
    switch (target) {
    case JumpTarget::Center: cropX = 0; cropY = 0; break;
    case JumpTarget::LeftTop: cropX = left; cropY = top; break;
    case JumpTarget::RightTop: cropX = -left; cropY = top; break;
    case JumpTarget::LeftBottom: cropX = left; cropY = -top; break;
    case JumpTarget::RightBottom: cropX = -left; cropY = -top; break;
    }
}

void DragFramePicture(const AlignEditorState& state, BYTE* display)
{
    const size_t bytes = size_t(state.CropWidth) * state.CropHeight * 3;
    if (!display || !bytes || state.ReferenceCrop.size() < bytes)
        return;
    std::memcpy(display, state.ReferenceCrop.data(), bytes);
    const SourceImage* current = state.Current;
    const SourceImage* reference = state.Reference;
    if (!current || !current->GhostMask || !reference)
        return;
    const int w = reference->Width;
    const int h = reference->Height;
    const int maskWidth = current->AlignedWidth;
    const int maskHeight = current->AlignedHeight;
    for (int row = 0; row < state.CropHeight; ++row) {
        // The same centring as in CropImages, so each mask pixel falls on the reference pixel it
        // belongs to.
        const int y = state.CropY + h / 2 - state.CropHeight / 2 + row;
        if (y < 0 || y >= h || y >= maskHeight)
            continue;
        for (int col = 0; col < state.CropWidth; ++col) {
            const int x = state.CropX + w / 2 - state.CropWidth / 2 + col;
            if (x < 0 || x >= w || x >= maskWidth)
                continue;
            if (current->GhostMask[size_t(y) * maskWidth + x] != 255)
                continue;
            BYTE* p = display + (size_t(row) * state.CropWidth + col) * 3;
            // Averaging with 255 lifts the first channel while the others are halved: (100, 100,
            // 100) becomes (177, 50, 50).
            p[0] = BYTE((p[0] + 255) / 2);
            p[1] = BYTE(p[1] / 2);
            p[2] = BYTE(p[2] / 2);
        }
    }
}
