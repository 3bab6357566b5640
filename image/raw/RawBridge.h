// Camera RAW files through LibRaw: 16-bit or 8-bit RGB, camera name and exposure bias, thumbnail.
// Every call opens, decodes and closes its file with decoder state of its own, so the browser
// thread may extract thumbnails while the interface thread decodes.
#pragma once

#include "WinTypes.h"

// Tonal modes of RawDecodeRgb16; any other value is linear.
constexpr int kRawModeLinear = 0;
constexpr int kRawModeScaled = 1;   // white point to full scale
constexpr int kRawModeCurve = 2;    // Rec. 709 gamma curve

// Results of RawExtractThumbnail.
constexpr int kRawThumbNone = 0;
constexpr int kRawThumbJpegWritten = 1;
constexpr int kRawThumbOtherForm = 3;

// Buffers returned here are the caller's, to free with delete[]: width x height x 3 samples,
// R, G, B, rows top-down, in the final orientation. width and height are set only on success.

// userFlip above 0 replaces the file's orientation (flip code 0-7, or 90, 180, 270 degrees).
// wantPreview of 1 or more also makes the 8-bit curve rendering for RawGetPreview8.
WORD* RawDecodeRgb16(const char* path, int& width, int& height, int mode, int userFlip,
                     int wantPreview);

// Hands over the preview of the last RawDecodeRgb16 call (null when it made none or failed).
// Interface thread only, right after RawDecodeRgb16.
BYTE* RawGetPreview8();

// 8-bit rendering through the gamma curve in the file's own orientation.
BYTE* RawDecodeAuto8(const char* path, int& width, int& height);

// Identifies the file only. Copies make and model (at most 63 characters each; buffers of 256)
// and returns the exposure bias in EV; on failure returns 0 and leaves both buffers untouched.
float RawReadCameraInfo(const char* path, char* make, char* model);

// Writes the embedded JPEG thumbnail to outputPath (replacing it): kRawThumbJpegWritten;
// kRawThumbOtherForm for a thumbnail in another form (nothing written); kRawThumbNone otherwise,
// including when the output cannot be created or written (an existing output then stays).
int RawExtractThumbnail(const char* path, const char* outputPath);
