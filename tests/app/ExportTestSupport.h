// Folders, pictures, outside readers and write failures for the export writer tests.
#pragma once

#include "image/CQuickBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

// Named apart from the other folders' helpers: on Windows every engine test shares one program.
namespace exporttest {

using FileBytes = std::vector<uint8_t>;

// A fresh folder under the system temporary folder, removed with everything in it.
class ExportFolder {
public:
    ExportFolder();
    ~ExportFolder();
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;
    std::string Path(const std::string& name) const;
    // Names in the folder, sorted: a temporary left behind shows here.
    std::vector<std::string> Names() const;

private:
    std::string m_dir;
};

FileBytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const FileBytes& bytes);

// Top-down R, G, B of a smooth pattern with some noise, seeded.
std::vector<uint8_t> MakeRgb(int width, int height, unsigned seed);
// A display bitmap holding those pixels.
void MakeBitmap(CQuickBitmap& bitmap, int width, int height, unsigned seed);

// The resolution a JPEG states, read from its bytes: the JFIF header's unit (-1 without the
// header; 1 per inch) and density, and the resolution tags of the EXIF main (IFD0) and thumbnail
// (IFD1) directories (0 where a tag is missing; unit 2 per inch).
struct JpegResolutions {
    int jfifUnit = -1, jfifX = 0, jfifY = 0;
    struct Directory {
        bool present = false;
        double x = 0, y = 0;
        int unit = 0;
    } main, thumbnail;
};
JpegResolutions ReadJpegResolutions(const FileBytes& jpeg);
// Both EXIF directories (the picture's and its thumbnail's) state dpi per inch.
void ExpectExifDensity(const JpegResolutions& r, int dpi);

// An outside program, found on the path (absent under Wine).
bool HaveTool(const char* name);
// Runs a shell command; its standard output and error, and the exit status in status.
std::string RunTool(const std::string& command, int* status = nullptr);
// Quotes a path for the shell.
std::string Quoted(const std::string& path);

// Files written while the object lives fail past `bytes` (a full disk, as far as a writer can
// tell). Active() is false where the system offers no such limit.
class WriteLimit {
public:
    explicit WriteLimit(uint64_t bytes);
    ~WriteLimit();
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    uint64_t m_old = 0;
};

}  // namespace exporttest

using namespace exporttest;
