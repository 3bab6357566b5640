// The ending tests on paths.
#include "image/names/FileEndings.h"

#include <cctype>
#include <cstring>

// Both name tests reduce a path to its last four characters, so a listed ending must be four
// lower-case characters to match.
bool PathEndsWith(const char* path, std::initializer_list<const char*> endings)
{
    const size_t length = path ? std::strlen(path) : 0;
    // Stops null and short paths before length - 4 can wrap.
    if (length < 4)
        return false;
    char tail[5] = {};
    for (int i = 0; i < 4; ++i)
        tail[i] = char(std::tolower((unsigned char)path[length - 4 + i]));
    for (const char* ending : endings)
        if (std::strcmp(tail, ending) == 0)
            return true;
    return false;
}

bool IsHDRFileName(const char* path)
{
    // "a.hdri" leaves the tail "hdri", hence no dot there.
    return PathEndsWith(path, {".hdr", "hdri", ".qvh"});
}

bool IsAcceptedDropPath(const char* path)
{
    return PathEndsWith(path, {".jpg", ".png", ".bmp", ".tif", ".tga", ".pcx", ".psd"});
}
