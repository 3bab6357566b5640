// Build step: writes the program folder's effect pictures ("Modules"), the export chime
// "done.wav" and the manual "help.pdf" made from the help pages.
#include "frame/EffectPictures.h"
#include "frame/ExportChime.h"
#include "frame/ManualPdf.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds the program folder's files one after another, and main stops at the first failure.
// Pictures and manual pages report through the shared error text, while files written here report
// by name. Exit code 2 means wrong arguments, 1 a failed step and 0 success.
bool WriteBytesToFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    // If the open fails the stream is in a failed state, the write does nothing and the result is
    // false.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        // argc can be 0, and argv[0] is then null, hence the fixed name.
        std::fprintf(stderr, "usage: %s <program folder> <help folder>\n", argc > 0 ? argv[0] : "make_program_files");
        return 2;
    }
    const std::string folder = argv[1];
    CString error;
    if (!WriteModuleIcons((folder + "/Modules").c_str(), error)) {
        std::fprintf(stderr, "%s\n", (const char*)error);
        return 1;
    }
    if (!WriteBytesToFile(folder + "/done.wav", MakeChimeWave())) {
        std::fprintf(stderr, "cannot write %s/done.wav\n", folder.c_str());
        return 1;
    }
    std::vector<ManualPage> pages;
    if (!BuildManualFromHelp(argv[2], pages, error)) {
        std::fprintf(stderr, "%s\n", (const char*)error);
        return 1;
    }
    if (!WriteBytesToFile(folder + "/help.pdf", MakeManualPdf("ZELIM 6 User Manual", pages))) {
        std::fprintf(stderr, "cannot write %s/help.pdf\n", folder.c_str());
        return 1;
    }
    return 0;
}
