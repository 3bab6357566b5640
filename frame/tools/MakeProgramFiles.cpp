// Build step: writes the program folder's effect pictures ("Modules"), the export chime
// "done.wav" and the manual "help.pdf" made from the help pages.
#include "ProgramFolderFiles.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <help folder>\n", argc > 0 ? argv[0] : "make_program_files");
        return 2;
    }
    const std::string folder = argv[1];
    CString error;
    if (!WriteModuleIcons((folder + "/Modules").c_str(), error)) {
        std::fprintf(stderr, "%s\n", (const char*)error);
        return 1;
    }
    if (!WriteBytesToFile((folder + "/done.wav").c_str(), MakeChimeWave())) {
        std::fprintf(stderr, "cannot write %s/done.wav\n", folder.c_str());
        return 1;
    }
    std::vector<ManualPage> pages;
    if (!BuildManualFromHelp(argv[2], pages, error)) {
        std::fprintf(stderr, "%s\n", (const char*)error);
        return 1;
    }
    if (!WriteBytesToFile((folder + "/help.pdf").c_str(), MakeManualPdf("ZELIM 6 User Manual", pages))) {
        std::fprintf(stderr, "cannot write %s/help.pdf\n", folder.c_str());
        return 1;
    }
    return 0;
}
