/*
 * Holds the pair images while masks are edited and carries them between the records and the mask
 * functions. Build comes first and fills Pairs in record order; HandOver relies on that order to
 * return each mask to its record. ReferencePair points into Pairs without owning anything.
 */
#include "align/GhostEditorState.h"

#include "align/GhostMasks.h"
#include "image/CISImageEx.h"

GhostEditorState::GhostEditorState() = default;
GhostEditorState::~GhostEditorState() = default;

std::vector<CISImageEx*> GhostEditorState::PairPointers() const
{
    std::vector<CISImageEx*> out;
    for (const auto& p : Pairs)
        out.push_back(p.get());
    return out;
}

int GhostEditorState::IndexOf(const CISImageEx* pair) const
{
    for (size_t i = 0; i < Pairs.size(); ++i)
        if (Pairs[i].get() == pair)
            return int(i);
    return -1;
}

bool GhostEditorState::Build(const CPtrArray& records)
{
    Pairs.clear();
    // Reset together with Pairs, which owned its target; it stays null if building fails.
    ReferencePair = nullptr;
    Changed = 0;
    if (!BuildPairImages(records, Pairs))
        return false;
    const int reference = ReferencePairIndex(records);
    if (!Pairs.empty()) {
        const bool listed = reference >= 0 && reference < int(Pairs.size());
        ReferencePair = Pairs[listed ? size_t(reference) : 0].get();
    }
    return true;
}

void GhostEditorState::ClearMask(int index)
{
    if (index < 0 || index >= int(Pairs.size()))
        return;
    ::ClearMask(Pairs[size_t(index)].get());
    Changed = 1;
}

bool GhostEditorState::CopyMergeMask(int current, IYesNoSink* ask)
{
    if (!::CopyMergeMask(PairPointers(), ReferenceIndex(), current, ask))
        return false;
    Changed = 1;
    return true;
}

void GhostEditorState::HandOver(const CPtrArray& records)
{
    // Must come before the hand-over: an emptied reference mask leaves its record without one.
    PrepareMasks(ReferencePair);
    HandOverMasks(PairPointers(), records);
}
