// The small image preview's fitting of a picture into its inner box.
#pragma once

// The largest size with the source's aspect that fits a box of boxWidth x boxHeight: the full
// box width, or the full height when the width-led height would not fit. False (and 0 x 0) for
// an empty source or box, which the preview shows as an empty display.
bool FitPreviewSize(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight, int& width,
                    int& height);
