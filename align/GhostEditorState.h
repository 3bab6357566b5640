// The ghost-mask editor's state the document owns, without its windows: one pair image per
// exposure (colours plus the mask byte), the reference pair, the brush, zoom and detection
// values, and whether a mask changed since the editor opened.
#pragma once

#include <memory>
#include <vector>

class CISImageEx;
class CPtrArray;
class IYesNoSink;

struct GhostEditorState {
    std::vector<std::unique_ptr<CISImageEx>> Pairs;  // one per record; owned
    CISImageEx* ReferencePair = nullptr;
    int BrushSize = 60;
    double Zoom = 1.0;
    int Scope = 150;  // the last "Identify Ghosts" values
    int MaskShape = 100;
    int Threshold = 150;
    int ProcessAll = 1;
    int Changed = 0;  // a mask was painted, cleared, feathered, merged or detected

    GhostEditorState();
    ~GhostEditorState();
    std::vector<CISImageEx*> PairPointers() const;
    int IndexOf(const CISImageEx* pair) const;  // -1 when not listed
    int ReferenceIndex() const { return IndexOf(ReferencePair); }

    // One pair image per record; the reference pair is the last flagged record's, else the
    // first. False when memory runs out.
    bool Build(const CPtrArray& records);
    void ClearMask(int index);
    bool CopyMergeMask(int current, IYesNoSink* ask);
    void MarkChanged() { Changed = 1; }
    // Finishes the masks and hands them to the records.
    void HandOver(const CPtrArray& records);
};
