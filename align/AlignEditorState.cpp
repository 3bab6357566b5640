// The editor state's pair list and the hand-over of the working alignment to and from records.
#include "align/AlignEditorState.h"

#include "align/IAlignEditorHooks.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"

CString PairTitle(const CString& fileName)
{
    // ReverseFind gives -1 when there is no backslash, so Mid starts at 0 and keeps the whole
    // name.
    CString name = fileName.Mid(fileName.ReverseFind('\\') + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

void AlignEditorState::AllocateCrops(int width, int height)
{
    CropWidth = width > 0 ? width : 0;
    CropHeight = height > 0 ? height : 0;
    const size_t bytes = size_t(CropWidth) * CropHeight * 3;
    ReferenceCrop.assign(bytes, 0);
    CurrentCrop.assign(bytes, 0);
}

void AlignEditorState::BuildPairs()
{
    // Both lists are filled in step, so one index, SelectedPair, serves the title and the record.
    PairNames.clear();
    PairImages.clear();
    Reference = SourceImages ? ChooseReference(*SourceImages) : nullptr;
    if (Reference) {
        const CString referenceName = PairTitle(Reference->FileName);
        for (INT_PTR i = 0; i < SourceImages->GetSize(); ++i) {
            auto* rec = RecordAt(*SourceImages, i);
            if (!rec || rec == Reference)
                continue;
            PairNames.push_back(referenceName + " + " + PairTitle(rec->FileName));
            PairImages.push_back(rec);
        }
    }
    SelectedPair = 0;
}

void AlignEditorState::StoreAlignment()
{
    if (!Current)
        return;
    Current->OffsetX = OffsetX;
    Current->OffsetY = OffsetY;
    // The record holds a float, so an angle of 0.1 comes back as about 0.1000000015 on the next
    // selection.
    Current->RotationAngle = float(RotationAngle);
    Current->RotationCentreX = RotationCentreX;
    Current->RotationCentreY = RotationCentreY;
}

bool AlignEditorState::SelectImage()
{
    if (SelectedPair < 0)
        return false;
    // Stored before the upper bound is checked, so an index past the end still saves the edited
    // image, while a negative one returns before this.
    StoreAlignment();
    if (SelectedPair >= int(PairImages.size()) || !PairImages[size_t(SelectedPair)])
        return false;
    // Must follow StoreAlignment, which writes to Current; the other way round the old image's
    // values would land in the new record.
    Current = PairImages[size_t(SelectedPair)];
    OffsetX = Current->OffsetX;
    OffsetY = Current->OffsetY;
    RotationAngle = Current->RotationAngle;
    RotationCentreX = Current->RotationCentreX;
    RotationCentreY = Current->RotationCentreY;
    // Only the current crop is cut, as the reference is the same for every pair and its crop stays
    // valid.
    CropImages(nullptr, Current, false);
    return true;
}

void IAlignEditorHooks::SelectImage(AlignEditorState& state) { state.SelectImage(); }
