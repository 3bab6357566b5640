// Reads the EXIF orientation of a JPEG straight from the file: only a file whose first segment
// is an EXIF APP1 counts, and any irregularity gives 0.
#pragma once

#include "WinTypes.h"

#include <cstdio>

class CJpegOrientation {
public:
    CJpegOrientation();
    virtual ~CJpegOrientation();
    CJpegOrientation(const CJpegOrientation&) = delete;
    CJpegOrientation& operator=(const CJpegOrientation&) = delete;

    // 1 to 8 as found in IFD0, or 0.
    int ReadOrientation(const char* path);

    FILE* File = nullptr;
    BYTE* Buffer = nullptr;   // 65536 bytes: holds the largest APP1 payload
    int ReadError = 0;        // the file did not open or a read ran past its end

private:
    BYTE ReadByte();
    WORD ReadWord();
    void Close();
};
