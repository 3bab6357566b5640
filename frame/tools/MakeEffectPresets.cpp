// Writes the program folder's default effect presets, their pictures and the shared picture.
#include "frame/DefaultEffectPresets.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    CString error;
    if (!WriteDefaultEffectPresets(argv[1], error)) {
        std::fprintf(stderr, "%s\n", (const char*)error);
        return 1;
    }
    return 0;
}
