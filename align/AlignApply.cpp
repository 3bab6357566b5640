// The editor's hand-over: every exposure's aligned buffers rendered from its alignment.
#include "align/AlignApply.h"

#include "align/AlignTransform.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"

int ApplyAlignment8(AlignEditorState& state, const SourceImage* reference, SourceImage* exposure)
{
    if (!exposure)
        return 0;
    // TransformImage8 receives only the two records and not the state, so the working values must
    // be in the record before the call when exposure is the current image.
    state.StoreAlignment();
    if (reference)
        TransformImage8(*reference, exposure);
    // The result only tells whether there was a record: without a reference nothing is rendered
    // and 1 is still returned.
    return 1;
}

int ApplyAlignment16(AlignEditorState& state, const SourceImage* reference,
                     SourceImage* exposure)
{
    if (!exposure)
        return 0;
    state.StoreAlignment();
    if (reference)
        TransformImage16(*reference, exposure);
    return 1;
}

void ApplyAlignmentToAll(AlignEditorState& state, IAlignEditorHooks& hooks, int* needNewHDR)
{
    state.StoreAlignment();
    if (needNewHDR)
        *needNewHDR = 1;
    const INT_PTR count = state.SourceImages ? state.SourceImages->GetSize() : 0;
    hooks.ProgressBegin("Processing", int(count));
    for (INT_PTR i = 0; i < count; ++i) {
        auto* rec = RecordAt(*state.SourceImages, i);
        // The other exposures are aligned to the reference, so it keeps its own buffers.
        if (rec && rec == state.Reference)
            continue;
        if (rec && rec->Is16Bit) {
            if (!ApplyAlignment16(state, state.Reference, rec))
                break;
            // A 16-bit record that also carries 8-bit pixels has both buffers rendered, so the two
            // show the same alignment.
            if (rec->Rgb8)
                ApplyAlignment8(state, state.Reference, rec);
        } else if (!ApplyAlignment8(state, state.Reference, rec)) {
            break;  // a null record ends the loop; the rest keep their buffers
        }
        // rec cannot be null here, since a null record fails ApplyAlignment8 and leaves the loop.
        hooks.ProgressStatus(rec->FileName);
    }
    hooks.ProgressEnd();
}
