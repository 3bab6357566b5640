// The final image as an uncompressed 16-bit RGB TIFF: a fixed little-endian header, one strip.
#pragma once

#include "WinTypes.h"

class WriteProgress;

constexpr int kTiff16HeaderSize = 1136;
// Most pixels whose strip length (6 bytes a pixel) fits the format's 32-bit byte count.
constexpr unsigned long long kTiff16MaxPixels = 715827882ull;

// Clears header (kTiff16HeaderSize bytes) and fills the directories and values for the size.
void BuildTiff16Header(BYTE* header, int width, int height);

// samples: width x height x 3 values, top-down, R G B interleaved. Returns 1 when the complete
// file stands at path; 0 when there are no samples, the size does not fit the format (with a
// message) or the file could not be written, and then the file that stood at path before is
// untouched. With progress, the rows are reported to it as they go to the file, and a stop it
// asks for ends the write the same way.
int WriteTiff16(const char* path, const WORD* samples, int width, int height,
                WriteProgress* progress = nullptr);
