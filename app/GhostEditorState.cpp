/*
 * Carries the pair images of a ghost-mask edit from the merge records and back. Build comes first,
 * as the other steps work on its Images and ReferenceIndex. Edits raise Changed, which only a new
 * Build clears.
 */
#include "GhostEditorState.h"

#include "align/GhostMasks.h"

bool GhostEditorState::Build(const CPtrArray& records)
{
    Images.clear();
    Changed = 0;
    if (!BuildPairImages(records, Images))
        return false;
    ReferenceIndex = ReferencePairIndex(records);
    if (ReferenceIndex < 0)
        ReferenceIndex = 0;
    return true;
}

std::vector<CISImageEx*> GhostEditorState::ImagePointers() const
{
    std::vector<CISImageEx*> out;
    for (const auto& image : Images)
        out.push_back(image.get());
    return out;
}

void GhostEditorState::ClearMask(int index)
{
    if (index < 0 || index >= (int)Images.size())
        return;
    ::ClearMask(Images[index].get());
    Changed = 1;
}

bool GhostEditorState::CopyMergeMask(int current, IYesNoSink* ask)
{
    if (!::CopyMergeMask(ImagePointers(), ReferenceIndex, current, ask))
        return false;
    Changed = 1;
    return true;
}

void GhostEditorState::HandOver(const CPtrArray& records)
{
    // The reference pair's masks are prepared before the hand-over, which passes on all pairs.
    if (ReferenceIndex >= 0 && ReferenceIndex < (int)Images.size())
        PrepareMasks(Images[ReferenceIndex].get());
    HandOverMasks(ImagePointers(), records);
}
