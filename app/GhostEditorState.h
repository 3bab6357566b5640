// The ghost-mask editor's state without its window: the pair images (colour plus mask byte),
// the reference pair and whether a mask was changed since the editor opened.
#pragma once

#include "image/CISImageEx.h"

#include <memory>
#include <vector>

class CPtrArray;
class IYesNoSink;

struct GhostEditorState {
    std::vector<std::unique_ptr<CISImageEx>> Images;
    int ReferenceIndex = 0;
    int Changed = 0;  // set by painting, detection, copy/merge and clear

    // One pair image per record; false when memory runs out.
    bool Build(const CPtrArray& records);
    std::vector<CISImageEx*> ImagePointers() const;
    void ClearMask(int index);
    bool CopyMergeMask(int current, IYesNoSink* ask);
    // Painting and detection change a pair image directly and report it here.
    void MarkChanged() { Changed = 1; }
    // Finishes the masks and hands them to the records.
    void HandOver(const CPtrArray& records);
};
