// The source record's reset.
#include "align/SourceImage.h"

void SourceImage::Reset()
{
    Is16Bit = 0;
    Rgb8 = nullptr;
    Rgb16 = nullptr;
    FileName.Empty();
    OffsetX = 0;
    OffsetY = 0;
    RotationCentreX = 0;
    RotationCentreY = 0;
    RotationAngle = 0.0f;
    GhostMask = nullptr;
    SpareText1.Empty();
    SpareText2.Empty();
    AlignedRgb8 = nullptr;
    AlignedRgb16 = nullptr;
    // The aligned size is cleared together with the aligned buffers, so that no size is left
    // describing pixels the record no longer has.
    AlignedWidth = 0;
    AlignedHeight = 0;
}
