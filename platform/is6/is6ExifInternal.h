// The EXIF reader's state, shared by the reader and the writer that copies from it.
#pragma once

#include "platform/is6/is6Files.h"

#include <libexif/exif-data.h>

struct Is6ExifReader {
    ExifData* data = nullptr;
};
