// Build step: writes the step pages' program-folder data beside the program: the HDR and
// tone-mapping pages' pictures and presets and the Files pane's HDR file picture.
#include "frame/PaneDefaultData.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argc > 0 ? argv[0] : "make_pane_data");
        return 2;
    }
    CString error;
    if (!WritePaneDefaultData(argv[1], error) || !WriteHdrFilePicture(argv[1], error)) {
        std::fprintf(stderr, "%s\n", (const char*)error);
        return 1;
    }
    return 0;
}
